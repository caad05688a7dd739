// How a playback's end is told: every end reads as a sentence after "the run", and
// the message for a playback that ended otherwise names both ends in those words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/ship.h"
#include "runs/run_codec.h"

namespace run_messages {
namespace {

// A run of MINUTES:SECONDS of slots, and the words that tell that much time.
struct Length {
    int minutes;
    int seconds;
    // The product is taken in int before the division, so a slot left unfinished is dropped. The
    // longest time here, 31:59, is 1919 seconds or 1919000 ms, well within an int.
    Uint32 passes() const {
        return static_cast<Uint32>((minutes * 60 + seconds) * 1000 / RUN_SLOT_MS);
    }
    // Seconds under ten get a leading zero and minutes don't: {0, 2} is told as "0:02" and {31,
    // 59} as "31:59".
    std::string said() const {
        return "after " + std::to_string(passes()) + " passes (" + std::to_string(minutes) + ":" +
               (seconds < 10 ? "0" : "") + std::to_string(seconds) + ")";
    }
};

struct EndCase {
    const char* name;
    RunEndKind how;
    Length length;
    Sint32 score;  // -1: before play
    Sint32 lives;
    std::string expected;
};

// Each expected text is a bare clause, without "the run" before it or a full stop after it, so
// that the mismatch test can join the same texts into whole sentences. That test picks its cases
// by index, so the order of the rows matters.
std::vector<EndCase> endCases() {
    const Length threeMinutes{3, 0};
    const Length short_{0, 2};
    const Length long_{31, 59};
    return {
        {"game over", RunEndKind::GameOver, threeMinutes, 12500, 0,
         "ended in game over " + threeMinutes.said() + ", with score 12500 and 0 lives"},
        {"quit in play", RunEndKind::EndRequest, long_, 500, START_LIVES,
         "was ended by the player " + long_.said() + ", with score 500 and " +
             std::to_string(START_LIVES) + " lives"},
        {"quit on the title", RunEndKind::EndRequest, short_, -1, 0,
         "was ended by the player " + short_.said() + ", before play"},
    };
}

RunEnd endOf(const EndCase& c) {
    RunEnd end;
    end.how = c.how;
    end.passes = c.length.passes();
    end.score = c.score;
    end.lives = c.lives;
    return end;
}

// The return builds a std::string from the buffer before the buffer goes out of scope, so the
// caller holds its own copy.
std::string described(const RunEnd& end) {
    char out[RUN_MAX_MESSAGE];
    describeRunEnd(end, out, sizeof out);
    return out;
}

TEST(RunMessages, TellsEveryEndAsAVerbPhrase) {
    for (const EndCase& c : endCases()) {
        EXPECT_EQ(described(endOf(c)), c.expected) << c.name;
    }
}

// The recorded end is the first argument and the end reached in the playback the second; swapping
// them would swap the two clauses.
TEST(RunMessages, NameBothEndsOfAPlaybackThatEndedOtherwise) {
    const std::vector<EndCase> cases = endCases();
    char out[RUN_MAX_MESSAGE];
    endMismatchMessage(endOf(cases[0]), endOf(cases[1]), out, sizeof out);
    EXPECT_EQ(std::string(out), "This playback did not end as the run did: the run " +
                                    cases[0].expected + "; the playback " + cases[1].expected +
                                    ".");
    unendedMessage(endOf(cases[2]), out, sizeof out);
    EXPECT_EQ(std::string(out), "This playback did not end as the run did: the run " +
                                    cases[2].expected + "; the playback was still going.");
}

}  // namespace
}  // namespace run_messages
