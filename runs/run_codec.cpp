// The record's bytes and text, both ways. (Being written: encoding is not there yet.)
#include "runs/run_codec.h"

std::size_t encodeRun(const RunRecord&, Uint8*, std::size_t) {
    return 0;
}

std::size_t encodeRunText(const RunRecord&, char*, std::size_t) {
    return 0;
}

RunError decodeRun(const Uint8*, std::size_t, RunRecord& out, RunOrigin*) {
    clearRecord(out);
    return RunError::Malformed;
}

RunError decodeRunText(const char*, std::size_t, RunRecord& out, RunOrigin*) {
    clearRecord(out);
    return RunError::Malformed;
}

RunError decodeRunFile(const Uint8*, std::size_t, RunRecord& out, RunOrigin*) {
    clearRecord(out);
    return RunError::Malformed;
}
