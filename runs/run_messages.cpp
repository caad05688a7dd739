// The plain messages for a run that can't be played, and for a playback's end. The
// page shows the same words: it asks the same code for them.
#include <cstdio>
#include <cstring>

#include "runs/build_identity.h"
#include "runs/run_codec.h"

namespace {

// One row for each RunError: name is what runErrorName returns, message what runErrorMessage
// copies out. The rows for OtherVersion and OtherBuild need only their names, as their messages
// are built from the record's origin.
struct ErrorText {
    RunError error;
    const char* name;
    const char* message;
};

// Every error but the two that name versions, which are written out below.
constexpr ErrorText TEXTS[] = {
    {RunError::None, "none", "The run can be played."},
    {RunError::Empty, "empty", "There is no run in this link or file."},
    {RunError::NotBase64, "not-base64",
     "This link is not a Quarvix run: it holds characters that no run's link has."},
    {RunError::NotARun, "not-a-run", "This is not a Quarvix run."},
    {RunError::TooShort, "too-short", "This run is cut short: too little of it is left to read."},
    {RunError::TooLarge, "too-large", "This is too large to be a Quarvix run."},
    {RunError::OtherVersion, "other-version", ""},
    {RunError::OtherBuild, "other-build", ""},
    {RunError::CutShort, "cut-short",
     "This run is cut short: the end of the link or file is missing."},
    {RunError::Damaged, "damaged", "This run is damaged: its check does not match what it holds."},
    {RunError::OutOfRange, "out-of-range",
     "This run is damaged: it holds a value that no run can have."},
    {RunError::Malformed, "malformed", "This run is damaged: its parts do not fit together."},
};

// Finds the row by its error value, so a known error gets its own text wherever its row stands.
const ErrorText& textOf(RunError error) {
    for (const ErrorText& t : TEXTS) {
        if (t.error == error) {
            return t;
        }
    }
    // Reached only by a value that has no row. The index relies on TEXTS keeping the order of
    // RunError: Malformed is 11 in the enum and its row is the twelfth. A new error needs its row
    // in the same place.
    return TEXTS[static_cast<int>(RunError::Malformed)];
}

void otherVersionMessage(const RunOrigin& origin, char* out, std::size_t capacity) {
    // The same version can still end up here, because readRecord also returns OtherVersion when
    // only the format number differs. Naming two equal versions as different would make no sense
    // to a player.
    if (origin.known && std::strcmp(origin.version, buildVersion()) == 0) {
        std::snprintf(out, capacity,
                      "This run was recorded by another build of Quarvix %s, whose runs are "
                      "laid out differently: it plays only in the build that recorded it.",
                      origin.version);
    } else if (origin.known) {
        std::snprintf(out, capacity,
                      "This run was recorded by Quarvix %s, and this is Quarvix %s: it plays "
                      "only in Quarvix %s.",
                      origin.version, buildVersion(), origin.version);
    } else {
        // The record's version could not be noted: it was empty, too long or held unprintable
        // characters. Only this build's version can be named.
        std::snprintf(out, capacity,
                      "This run was recorded by another version of Quarvix, and this is "
                      "Quarvix %s: it plays only in the version that recorded it.",
                      buildVersion());
    }
}

void otherBuildMessage(const RunOrigin& origin, char* out, std::size_t capacity) {
    // Room for 16 hexadecimal digits and the NUL that formatTag writes.
    char theirs[17];
    char ours[17];
    formatTag(origin.tag, theirs);
    formatTag(buildTag(), ours);
    // origin.version is used without looking at known, because readBody returns OtherBuild only
    // after the versions compared equal and the tag was read. The two versions shown are then the
    // same, and the tags tell the builds apart.
    std::snprintf(out, capacity,
                  "This run was recorded by Quarvix %s build %s, and this is Quarvix %s build "
                  "%s: their game or pictures differ, so it plays only in the build that "
                  "recorded it.",
                  origin.version, theirs, buildVersion(), ours);
}

}  // namespace

void runErrorMessage(RunError error, const RunOrigin& origin, char* out, std::size_t capacity) {
    if (error == RunError::OtherVersion) {
        otherVersionMessage(origin, out, capacity);
    } else if (error == RunError::OtherBuild) {
        otherBuildMessage(origin, out, capacity);
    } else {
        // The text goes through "%s", so a percent sign in a message would be printed and not
        // taken as a format.
        std::snprintf(out, capacity, "%s", textOf(error).message);
    }
}

// The pointer is to a string constant, so the caller may keep it and must not free it.
const char* runErrorName(RunError error) {
    return textOf(error).name;
}

// A verb phrase, so that every reader can put a subject in front of it ("the run ...",
// "a run that ...") and have a sentence.
void describeRunEnd(const RunEnd& end, char* out, std::size_t capacity) {
    // Multiplied before dividing, so that whole seconds are lost only once, at the end. The
    // header's 4500 passes come to 180 seconds, printed as 3:00.
    const Uint32 seconds = end.passes * RUN_SLOT_MS / 1000;
    const char* how =
        end.how == RunEndKind::GameOver ? "ended in game over" : "was ended by the player";
    // endSeen gives a score of -1 when there is no ship; lives would mean nothing then, so neither
    // is shown.
    if (end.score < 0) {
        std::snprintf(out, capacity, "%s after %u passes (%u:%02u), before play", how,
                      static_cast<unsigned>(end.passes), static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
        return;
    }
    // The casts give each argument the exact type its format letter expects, which a variadic call
    // doesn't convert by itself.
    std::snprintf(out, capacity, "%s after %u passes (%u:%02u), with score %d and %d lives", how,
                  static_cast<unsigned>(end.passes), static_cast<unsigned>(seconds / 60),
                  static_cast<unsigned>(seconds % 60), static_cast<int>(end.score),
                  static_cast<int>(end.lives));
}

void endMismatchMessage(const RunEnd& recorded, const RunEnd& seen, char* out,
                        std::size_t capacity) {
    // Each end gets half a message's room; snprintf cuts what is longer and still ends it with a
    // NUL.
    char expected[RUN_MAX_MESSAGE / 2];
    char played[RUN_MAX_MESSAGE / 2];
    describeRunEnd(recorded, expected, sizeof expected);
    describeRunEnd(seen, played, sizeof played);
    // The order matters: the record's end comes first, then what the playback reached.
    std::snprintf(out, capacity,
                  "This playback did not end as the run did: the run %s; the playback %s.",
                  expected, played);
}

void unendedMessage(const RunEnd& recorded, char* out, std::size_t capacity) {
    char expected[RUN_MAX_MESSAGE / 2];
    // Only the recorded end is described, since a playback still going has no end to compare.
    describeRunEnd(recorded, expected, sizeof expected);
    std::snprintf(out, capacity,
                  "This playback did not end as the run did: the run %s; the playback was "
                  "still going.",
                  expected);
}
