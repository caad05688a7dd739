// A run's record as bytes (a run file) and as base64url text (a link's fragment),
// and back. The controls are packed by an adaptive binary range coder whose context
// is the previous pass's controls: no library, the same bytes on every build.
//
// The bytes: "QVR" and the format number; the version string (length, characters);
// the whole length; the build tag; the end (passes, score, lives, how); the packed
// controls; a CRC-32 of everything before it. Decoding trusts none of it: every
// length and count is bounded before use and every fault has its own error.
#ifndef QUARVIX_RUNS_RUN_CODEC_H
#define QUARVIX_RUNS_RUN_CODEC_H

#include <cstddef>

#include "runs/run_record.h"

constexpr Uint8 RUN_FORMAT = 1;               // the layout above; another number is another layout
constexpr std::size_t RUN_MAX_BYTES = 65536;  // a record's bytes, at most
constexpr std::size_t RUN_MAX_TEXT = (RUN_MAX_BYTES + 2) / 3 * 4;  // its text, at most
constexpr std::size_t RUN_MAX_MESSAGE = 256;                       // a message, its NUL included

enum class RunError {
    None = 0,
    Empty,         // nothing at all (or only a link's address and white space)
    NotBase64,     // text with a character base64url has not
    NotARun,       // bytes that don't start as a run
    TooShort,      // fewer bytes than the smallest run
    TooLarge,      // more than RUN_MAX_BYTES (or its text)
    OtherVersion,  // another format, or another game version: named in the message
    OtherBuild,    // the same version, another build (changed code or pictures)
    CutShort,      // fewer bytes than the record says it has
    Damaged,       // the check does not match: bytes changed
    OutOfRange,    // a field beyond its bound (passes, score, lives, how, a length)
    Malformed,     // the check matches but the fields don't add up (trailing bytes, controls)
};

// What a decoder could read of a record's origin before it failed; empty when nothing.
struct RunOrigin {
    char version[RUN_MAX_VERSION + 1] = {};
    Uint64 tag = 0;
    bool known = false;  // version (and, for OtherBuild, tag) were read
};

// The record's bytes into out; their count, or 0 when they don't fit in capacity.
std::size_t encodeRun(const RunRecord& record, Uint8* out, std::size_t capacity);

// The record as base64url text (no padding), NUL-terminated in out; its length
// without the NUL, or 0 when it doesn't fit in capacity.
std::size_t encodeRunText(const RunRecord& record, char* out, std::size_t capacity);

// Reads a record from its bytes into out. Anything but None leaves out cleared.
// origin, when not null, gets the record's version and tag when they could be read.
RunError decodeRun(const Uint8* bytes, std::size_t size, RunRecord& out, RunOrigin* origin);

// Reads a record from text: a whole link (everything up to its last '#' is skipped)
// or the fragment alone; white space anywhere is skipped (a link broken over lines).
RunError decodeRunText(const char* text, std::size_t length, RunRecord& out, RunOrigin* origin);

// Reads a run file's contents: a record's bytes, or a link saved as text.
RunError decodeRunFile(const Uint8* bytes, std::size_t size, RunRecord& out, RunOrigin* origin);

// The plain message for an error, NUL-terminated in out (RUN_MAX_MESSAGE is enough);
// OtherVersion and OtherBuild name the record's version and build and this one's.
void runErrorMessage(RunError error, const RunOrigin& origin, char* out, std::size_t capacity);

// How a run ended, for a player, as a verb phrase that follows "the run": e.g. "ended
// in game over after 4500 passes (3:00), with score 12500 and 0 lives", NUL-terminated
// in out.
void describeRunEnd(const RunEnd& end, char* out, std::size_t capacity);

// The plain message for a playback that did not end as its record: both ends described.
void endMismatchMessage(const RunEnd& recorded, const RunEnd& seen, char* out,
                        std::size_t capacity);

// The plain message for a playback that had not ended when its record's passes ran out.
void unendedMessage(const RunEnd& recorded, char* out, std::size_t capacity);

// The error's short name, e.g. "other-version", for logs and tests.
const char* runErrorName(RunError error);

#endif
