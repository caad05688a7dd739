// The plain messages for a run that can't be played, and for a playback's end.
#include <cstdio>

#include "runs/run_codec.h"

void runErrorMessage(RunError, const RunOrigin&, char* out, std::size_t capacity) {
    std::snprintf(out, capacity, "%s", "This run can't be played.");
}

const char* runErrorName(RunError) {
    return "error";
}

void describeRunEnd(const RunEnd&, char* out, std::size_t capacity) {
    std::snprintf(out, capacity, "%s", "");
}

void endMismatchMessage(const RunEnd&, const RunEnd&, char* out, std::size_t capacity) {
    std::snprintf(out, capacity, "%s", "");
}
