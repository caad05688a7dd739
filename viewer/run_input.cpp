// Reading a named run and saving one.
#include "viewer/run_input.h"

#include <cstdio>
#include <cstring>

namespace {

// A file's contents: a record's bytes, or a link saved as text with its address.
constexpr std::size_t MOST_FILE_BYTES = RUN_MAX_TEXT + 4096;
// One byte more than the limit, so that a read that fills the buffer shows the file is too long
// without asking for its size first.
Uint8 fileBytes[MOST_FILE_BYTES + 1];
Uint8 savedBytes[RUN_MAX_BYTES];

// The '#' is tested first because a whole link's address has dots and slashes too: "run.qrun" is a
// path, "a.b/c#xyz" is not.
bool looksLikePath(const char* what) {
    return std::strchr(what, '#') == nullptr &&
           (std::strchr(what, '.') != nullptr || std::strchr(what, '/') != nullptr ||
            std::strchr(what, '\\') != nullptr);
}

}  // namespace

RunInputResult readNamedRun(const char* what, RunRecord& out) {
    RunInputResult result;
    // Opening comes before any look at the name, so an existing file wins even when its name could
    // pass for a link's text.
    std::FILE* file = std::fopen(what, "rb");
    if (file == nullptr && !looksLikePath(what)) {
        result.error = decodeRunText(what, std::strlen(what), out, &result.origin);
        return result;
    }
    if (file == nullptr) {
        // The error stays None here and out is untouched, so callers must test unreadable as well
        // as error.
        result.unreadable = true;
        return result;
    }
    const std::size_t size = std::fread(fileBytes, 1, sizeof fileBytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        result.unreadable = true;
        return result;
    }
    if (size > MOST_FILE_BYTES) {
        clearRecord(out);
        result.error = RunError::TooLarge;
        return result;
    }
    result.error = decodeRunFile(fileBytes, size, out, &result.origin);
    return result;
}

void runInputMessage(const RunInputResult& result, const char* name, char* out,
                     std::size_t capacity) {
    if (result.unreadable) {
        std::snprintf(out, capacity, "Can't read the run file %s.", name);
        return;
    }
    runErrorMessage(result.error, result.origin, out, capacity);
}

bool saveRun(const RunRecord& record, const char* path) {
    const std::size_t size = encodeRun(record, savedBytes, sizeof savedBytes);
    // Leaves before fopen, whose "wb" would empty a file already at path.
    if (size == 0) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(savedBytes, 1, size, file) == size;
    // The file is closed even after a short write, and a failed close counts too, as buffered
    // bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}
