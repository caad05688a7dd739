// A fresh empty file of a test's own in TMPDIR (as ctest or the developer sets it,
// /tmp otherwise), so that tests running side by side never share one.
#ifndef QUARVIX_TESTS_SUPPORT_TEMP_FILE_H
#define QUARVIX_TESTS_SUPPORT_TEMP_FILE_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The new file's path, named stem-XXXXXX; empty when it can't be made.
inline std::string makeTempFile(const std::string& stem) {
    std::string name = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd == -1) {
        return "";
    }
    close(fd);
    return name;
}

#endif
