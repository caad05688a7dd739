// setenv() as POSIX has it, which the Windows C library lacks, for the test programs
// that set SDL's variables for themselves (forced into their sources with -include).
#ifndef QUARVIX_WINDOWS_POSIX_SETENV_H
#define QUARVIX_WINDOWS_POSIX_SETENV_H

#ifdef __cplusplus
extern "C" {
#endif

// Sets the variable name to value, replacing an earlier value only when overwrite is
// non-zero; 0 on success, -1 on failure.
int setenv(const char* name, const char* value, int overwrite);

#ifdef __cplusplus
}
#endif

#endif
