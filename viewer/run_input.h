// A run named on the command line, read into the record: from a file, or from a link
// or its text. Files are written here too.
#ifndef QUARVIX_VIEWER_RUN_INPUT_H
#define QUARVIX_VIEWER_RUN_INPUT_H

#include <cstddef>

#include "runs/run_codec.h"

// Why a named run could not be had: a codec error, or a file that could not be read.
struct RunInputResult {
    RunError error = RunError::None;
    bool unreadable = false;  // the file could not be opened or read
    RunOrigin origin;
};

// Reads the run named by what: a file when one opens by that name, or when the name
// has a character no link's text has ('.', '/' or '\\', without a '#'); else a link.
RunInputResult readNamedRun(const char* what, RunRecord& out);

// The message for a result, NUL-terminated in out; name is what was asked for.
void runInputMessage(const RunInputResult& result, const char* name, char* out,
                     std::size_t capacity);

// Writes the record's bytes to path; false when the file could not be written.
bool saveRun(const RunRecord& record, const char* path);

#endif
