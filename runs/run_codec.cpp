// The record's bytes and text, both ways. A decoder reads the fields in the order they
// can be trusted: the magic and format first, then the length and the check over it
// all, and only then the fields the check vouches for, each against its bound.
#include "runs/run_codec.h"

#include <cstring>

#include "play/collisions.h"
#include "play/ship.h"
#include "play/sprite.h"
#include "runs/base64url.h"
#include "runs/build_identity.h"
#include "runs/control_packing.h"
#include "runs/crc32.h"
#include "runs/record_bytes.h"

namespace {

constexpr Uint8 MAGIC[3] = {'Q', 'V', 'R'};
constexpr std::size_t CHECK_BYTES = 4;

// Static: a record's bytes and text are too large for some stacks (the page's).
Uint8 packed[RUN_MAX_BYTES];
// Shared by encodeRunText, which puts the bytes here before turning them into text, and
// decodeRunText, which does the reverse. Neither may run while the other is using it.
Uint8 decodedBytes[RUN_MAX_BYTES];
char strippedText[RUN_MAX_TEXT];

// Must agree with ByteWriter::varint, since encodeRun works out the record's length from it before
// writing: 127 takes one byte, 128 takes two.
std::size_t varintLength(Uint32 value) {
    std::size_t n = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++n;
    }
    return n;
}

// The most a run of passes can score: every bullet of the pool a kill in every pass.
Uint32 scoreBound(Uint32 passes) {
    return static_cast<Uint32>(POINTS_PER_KILL) * POOL_SIZE * passes;
}

bool isTextByte(Uint8 c) {
    return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The version as the record holds it, when it is printable text.
void noteVersion(const Uint8* version, std::size_t length, RunOrigin& origin) {
    // One unprintable character leaves origin as it was, with known still false. The caller has
    // already bounded length to RUN_MAX_VERSION, which leaves room for the NUL.
    for (std::size_t i = 0; i < length; ++i) {
        if (version[i] < 0x20 || version[i] >= 0x7F) {
            return;
        }
    }
    std::memcpy(origin.version, version, length);
    origin.version[length] = '\0';
    origin.known = length > 0;
}

// The fields the check vouches for, from the tag on.
RunError readBody(ByteReader& body, std::size_t bodyEnd, RunRecord& out, RunOrigin& origin) {
    // The tag goes into origin before anything can fail, so an OtherBuild message can name the
    // build.
    origin.tag = body.word64();
    const Uint32 passes = body.varint();
    const Uint32 scorePlusOne = body.varint();
    const Uint8 lives = body.byte();
    const Uint8 how = body.byte();
    const Uint32 packedLength = body.varint();
    // One check covers all five reads above, because a reader past its end returns zeros and
    // remembers it.
    if (body.overran()) {
        return RunError::Malformed;
    }
    // Version and build are compared before the ranges: the bounds below are this build's own, so
    // a run from another build is reported as such and not as damaged.
    if (std::strcmp(origin.version, buildVersion()) != 0) {
        return RunError::OtherVersion;
    }
    if (origin.tag != buildTag()) {
        return RunError::OtherBuild;
    }
    // The score is stored plus one, so that -1 (no play yet) becomes 0; hence the + 1 on the
    // bound. passes is checked first, so scoreBound only sees a count within RUN_MAX_PASSES.
    if (passes == 0 || passes > RUN_MAX_PASSES || scorePlusOne > scoreBound(passes) + 1 ||
        lives > START_LIVES || how > static_cast<Uint8>(RunEndKind::GameOver) ||
        packedLength > RUN_MAX_BYTES) {
        return RunError::OutOfRange;
    }
    // Points into the record's own bytes, without a copy, so those bytes must stay in place until
    // the unpacking is done.
    const Uint8* controls = body.bytes(packedLength);
    // The packed controls must end exactly where the check begins, and unpacking must use all of
    // them. Only the bound on passes above keeps unpackControls from writing beyond what a record
    // may hold.
    if (controls == nullptr || body.offset() != bodyEnd ||
        !unpackControls(controls, packedLength, passes, out.controls)) {
        return RunError::Malformed;
    }
    std::memcpy(out.version, origin.version, sizeof out.version);
    out.tag = origin.tag;
    out.end.passes = passes;
    out.end.score = static_cast<Sint32>(scorePlusOne) - 1;
    out.end.lives = lives;
    out.end.how = static_cast<RunEndKind>(how);
    return RunError::None;
}

RunError readRecord(const Uint8* bytes, std::size_t size, RunRecord& out, RunOrigin& origin) {
    if (size == 0) {
        return RunError::Empty;
    }
    if (size > RUN_MAX_BYTES) {
        return RunError::TooLarge;
    }
    // Only the bytes present are compared, so a file holding just "QV" passes here and is reported
    // as TooShort, not as NotARun.
    const std::size_t magicSeen = size < sizeof MAGIC ? size : sizeof MAGIC;
    if (std::memcmp(bytes, MAGIC, magicSeen) != 0) {
        return RunError::NotARun;
    }
    ByteReader header(bytes, size);
    header.bytes(sizeof MAGIC);
    const Uint8 format = header.byte();
    const Uint8 versionLength = header.byte();
    if (header.overran()) {
        return RunError::TooShort;
    }
    if (versionLength > RUN_MAX_VERSION) {
        // Another format may lay out this byte differently, so an impossible length there says
        // nothing about damage.
        return format != RUN_FORMAT ? RunError::OtherVersion : RunError::OutOfRange;
    }
    const Uint8* version = header.bytes(versionLength);
    if (version == nullptr) {
        return RunError::TooShort;
    }
    // Noted before the format is judged, so that the OtherVersion message can name the version.
    noteVersion(version, versionLength, origin);
    if (format != RUN_FORMAT) {
        return RunError::OtherVersion;
    }
    const Uint32 total = header.varint();
    if (header.overran()) {
        return RunError::TooShort;
    }
    // The lower bound keeps total - CHECK_BYTES from wrapping below and leaves the header wholly
    // in front of the check.
    if (total > RUN_MAX_BYTES || total < header.offset() + CHECK_BYTES) {
        return RunError::OutOfRange;
    }
    if (size < total) {
        return RunError::CutShort;
    }
    if (size > total) {
        return RunError::Malformed;
    }
    ByteReader check(bytes + total - CHECK_BYTES, CHECK_BYTES);
    // The check covers every byte before its own four, header included.
    if (check.word32() != crc32(bytes, total - CHECK_BYTES)) {
        return RunError::Damaged;
    }
    // A second reader that ends where the check starts, so no field can run into it; it skips the
    // header already read.
    ByteReader body(bytes, total - CHECK_BYTES);
    body.bytes(header.offset());
    return readBody(body, total - CHECK_BYTES, out, origin);
}

}  // namespace

std::size_t encodeRun(const RunRecord& record, Uint8* out, std::size_t capacity) {
    std::size_t versionLength = 0;
    // Stops at the array's end too, in case the version has no NUL; the test below then refuses a
    // version that is too long.
    while (versionLength < sizeof record.version && record.version[versionLength] != '\0') {
        ++versionLength;
    }
    const RunEnd& end = record.end;
    if (versionLength > RUN_MAX_VERSION || end.passes == 0 || end.passes > RUN_MAX_PASSES ||
        end.score < -1) {
        return 0;
    }
    const std::size_t packedLength =
        packControls(record.controls, end.passes, packed, sizeof packed);
    if (packedLength == 0) {
        return 0;
    }
    // The whole length includes its own field, whose length depends on it.
    const std::size_t fixed = sizeof MAGIC + 2 + versionLength + 8 + varintLength(end.passes) +
                              varintLength(static_cast<Uint32>(end.score + 1)) + 2 +
                              varintLength(static_cast<Uint32>(packedLength)) + packedLength +
                              CHECK_BYTES;
    // Tries a one-byte length field first and grows until the total agrees with itself. With fixed
    // = 126 the total is 127 at once; with fixed = 127 it starts at 128, needs two bytes and
    // settles at 129.
    std::size_t total = fixed + 1;
    while (fixed + varintLength(static_cast<Uint32>(total)) != total) {
        total = fixed + varintLength(static_cast<Uint32>(total));
    }
    // Refused before the first write, so a record that doesn't fit leaves out untouched.
    if (total > RUN_MAX_BYTES || total > capacity) {
        return 0;
    }
    ByteWriter w(out, capacity);
    w.bytes(MAGIC, sizeof MAGIC);
    w.byte(RUN_FORMAT);
    w.byte(static_cast<Uint8>(versionLength));
    w.bytes(reinterpret_cast<const Uint8*>(record.version), versionLength);
    w.varint(static_cast<Uint32>(total));
    w.word64(record.tag);
    w.varint(end.passes);
    w.varint(static_cast<Uint32>(end.score + 1));
    w.byte(static_cast<Uint8>(end.lives));
    w.byte(static_cast<Uint8>(end.how));
    w.varint(static_cast<Uint32>(packedLength));
    w.bytes(packed, packedLength);
    // Must come last: it sums what out holds so far, which is all but the check itself.
    w.word32(crc32(out, w.size()));
    return w.overran() ? 0 : w.size();
}

std::size_t encodeRunText(const RunRecord& record, char* out, std::size_t capacity) {
    const std::size_t size = encodeRun(record, decodedBytes, sizeof decodedBytes);
    return size == 0 ? 0 : toBase64url(decodedBytes, size, out, capacity);
}

RunError decodeRun(const Uint8* bytes, std::size_t size, RunRecord& out, RunOrigin* origin) {
    RunOrigin own;
    RunOrigin& o = origin != nullptr ? *origin : own;
    // Cleared first, so a failure never shows the version or tag of an earlier decode.
    o = RunOrigin{};
    clearRecord(out);
    const RunError error = readRecord(bytes, size, out, o);
    if (error != RunError::None) {
        // readBody can fail after unpackControls has written some controls, so out is cleared
        // again.
        clearRecord(out);
    }
    return error;
}

RunError decodeRunText(const char* text, std::size_t length, RunRecord& out, RunOrigin* origin) {
    if (origin != nullptr) {
        *origin = RunOrigin{};
    }
    clearRecord(out);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Ends just after the last '#', or stays 0 when there is none and the text is the fragment
        // alone.
        start = text[i] == '#' ? i + 1 : start;
    }
    std::size_t kept = 0;
    for (std::size_t i = start; i < length; ++i) {
        if (isSpace(text[i])) {
            continue;
        }
        if (!inAlphabet(text[i])) {
            return RunError::NotBase64;
        }
        // Tested before the store, and only for characters that count: white space of any length
        // can't make a run too large.
        if (kept == sizeof strippedText) {
            return RunError::TooLarge;
        }
        strippedText[kept++] = text[i];
    }
    if (kept == 0) {
        return RunError::Empty;
    }
    // Four characters carry three bytes, so a single one left over holds six bits, less than a
    // byte: the text has lost its end.
    if (kept % 4 == 1) {
        return RunError::CutShort;
    }
    std::size_t size = 0;
    bool loose = false;
    if (!fromBase64url(strippedText, kept, decodedBytes, sizeof decodedBytes, &size, &loose)) {
        return RunError::TooLarge;
    }
    // Loose bits in the last character: a link cut short, which the record's length
    // tells, or a character altered, which must not play.
    const RunError error = decodeRun(decodedBytes, size, out, origin);
    // decodeRun has filled out by now, so it must be cleared; any other error is kept, as it says
    // more about what happened.
    if (loose && error == RunError::None) {
        clearRecord(out);
        return RunError::Damaged;
    }
    return error;
}

RunError decodeRunFile(const Uint8* bytes, std::size_t size, RunRecord& out, RunOrigin* origin) {
    // A link's text can't be taken for bytes here: the magic "QVR" in base64url reads "UVZS".
    if (size >= sizeof MAGIC && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0) {
        return decodeRun(bytes, size, out, origin);
    }
    // One byte that is no text means some other binary file, reported as NotARun; decodeRunText
    // would have called it NotBase64. An empty file passes the loop and comes back from
    // decodeRunText as Empty.
    for (std::size_t i = 0; i < size; ++i) {
        if (!isTextByte(bytes[i])) {
            if (origin != nullptr) {
                *origin = RunOrigin{};
            }
            clearRecord(out);
            return RunError::NotARun;
        }
    }
    return decodeRunText(reinterpret_cast<const char*>(bytes), size, out, origin);
}
