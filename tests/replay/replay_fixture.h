// The fixture of the replay scenarios: runs a scenario against one of the two SDL
// libraries (the test parameter) and holds everything it wrote to the model of the
// rules, plus the small helpers the scenarios use for their hand-worked checks.
//
// The clock of the fake platform: pass p starts at start + 40 p, and the clock
// stands still within a pass. With the usual way in (title frame, start pass, Loading
// pass) the ship and the launch timer are made at start + 80, and play frame k runs in
// pass 2 + k at start + 80 + 40 k. So a shot needs RELOAD_FRAMES since the last, and a
// launch LAUNCH_FRAMES: the first frames that are more than the rule's time apart.
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_FIXTURE_H
#define QUARVIX_TESTS_REPLAY_REPLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tests/replay/replay_model.h"
#include "tests/replay/replay_pictures.h"
#include "tests/replay/replay_run.h"

constexpr Uint32 START = 1000;  // the clock at the first pass, unless a scenario says

// The first play frame more than ms after the ship and the launch timer were made;
// also the least number of frames from one shot, or one launch, to the next.
constexpr long firstFrameAfter(Uint32 ms) {
    return static_cast<long>(ms / rule::PASS_MS) + 1;
}
constexpr long RELOAD_FRAMES = firstFrameAfter(rule::RELOAD_MS);
constexpr long LAUNCH_FRAMES = firstFrameAfter(rule::LAUNCH_MS);

// The frame in which an enemy h high, launched in frame `launch` and falling `speed`
// pixels a frame from that frame on, first has its bottom edge on row `row` or below.
long frameReaching(long launch, int speed, int h, int row);

// The pass in which play frame k (from 1) runs.
long passOfFrame(long frame);
// The start of the log line of the flip in that pass.
std::string flipPrefix(long pass);
// Appends n passes with the same input.
void addPasses(std::vector<ScriptPass>& passes, int n, const ScriptPass& in = ScriptPass{});
ScriptPass holding(std::set<std::string> keys);
// "exit status n" or "killed by signal n".
std::string describe(int waitStatus);
bool sameColour(const SDL_Color& a, const SDL_Color& b);
// The palette index at (x, y) of a frame; 0 for a missing frame.
Uint8 at(const Frame& frame, int x, int y);
// The rand() values the game draws: 240 for the stars, then one a launch.
int randValue(std::size_t i);
// Launch j (from 1) puts its enemy at this x: rand() mod 640 minus the enemy's width.
int launchX(int j, int enemyWidth);
// The first play frame whose flip line has field=value, or -1.
long firstFrameWith(const std::vector<std::string>& log, const std::string& field,
                    const std::string& value);

// Counts the pixels that differ and names the first.
template <typename Pixel, typename Expected, typename Same>
std::string frameDifference(const std::vector<Pixel>& actual, const std::vector<Expected>& expected,
                            Same same) {
    if (actual.size() != expected.size()) {
        return "frame missing or of the wrong size";
    }
    long differing = 0;
    std::string first;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!same(actual[i], expected[i])) {
            if (differing++ == 0) {
                first = " first at (" + std::to_string(i % DISPLAY_W) + ", " +
                        std::to_string(i / DISPLAY_W) + ")";
            }
        }
    }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ," + first;
}

void PrintTo(Library library, std::ostream* out);

// Runs the scenario on the library and holds it to the model: exit, log, frames and
// screenshots.
ReplayResult runAndCompare(const Scenario& scenario, Library library);
// The fields of the play state flipped in play frame k.
std::map<std::string, std::string> frameFields(const ReplayResult& r, long k);

// A scenario of its own, run on each library (the test parameter).
class Replay : public ::testing::TestWithParam<Library> {
  protected:
    ReplayResult runAndCompare(const Scenario& scenario) {
        return ::runAndCompare(scenario, GetParam());
    }
};

// A table of scenarios: each row (a struct with a name) is a test of its own on each
// library, named after the row and the library.
template <typename Row>
class ReplayTable : public ::testing::TestWithParam<std::tuple<Row, Library>> {
  protected:
    const Row& row() const { return std::get<0>(this->GetParam()); }
    Library library() const { return std::get<1>(this->GetParam()); }
    ReplayResult runAndCompare(const Scenario& scenario) {
        return ::runAndCompare(scenario, library());
    }
};

template <typename Row>
std::string rowAndLibrary(const ::testing::TestParamInfo<std::tuple<Row, Library>>& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& c : name) {
        if (c == '-' || c == '.') {
            c = '_';
        }
    }
    return name + "_" + libraryName(std::get<1>(info.param));
}

// Instantiates a ReplayTable suite on every row of a table, on both libraries.
#define REPLAY_ROWS(suite, rows)                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                     \
        Rows, suite,                                                              \
        ::testing::Combine(::testing::ValuesIn(rows),                             \
                           ::testing::Values(Library::Classic, Library::Compat)), \
        rowAndLibrary<std::decay_t<decltype(*std::begin(rows))>>)

#endif
