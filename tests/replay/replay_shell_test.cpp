// Replays of the shell: leaving the title, every way of ending and what cleanup
// leaves, screenshots, failed picture loads, memory errors at every end under
// valgrind, and the project's own pictures. Each runs against both SDL libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/replay/replay_fixture.h"
#include "tests/support/missing_pictures.h"

namespace {

TEST_P(Replay, TitleLeftByTheLeftButtonButNotByOtherButtons) {
    Scenario s;
    s.name = "title-button";
    s.passes.resize(4);
    s.passes[1].buttons = 4;  // right button: stays on the title
    s.passes[2].hold = {"a", "return"};
    s.passes[3].buttons = 1;
    addPasses(s.passes, 2);
    const ReplayResult r = runAndCompare(s);
    EXPECT_FALSE(logFields(r, "flip 2 ").empty());
    EXPECT_EQ(logFields(r, "pass 5 ")["state"], "2");
}

struct EndCase {
    const char* name;
    long passWithEvent;  // 0 title, 1 the start pass, 2 Loading, 3 the first play frame
    std::vector<std::string> events;
    const char* state;   // at the end
    const char* splash;  // still loaded at the end
    bool playSetUp;
};
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

const EndCase endCases[] = {
    {"end-title", 0, {"escape"}, "0", "0", false},
    {"end-starting", 1, {"escape"}, "1", "1", false},
    {"end-loading", 2, {"escape"}, "2", "1", true},
    {"end-playing", 3, {"quit"}, "2", "1", true},
    // The drain goes on after the request: the F5 behind it still saves.
    {"end-then-save", 4, {"quit", "f5", "escape"}, "2", "1", true},
};

using ReplayEnd = ReplayTable<EndCase>;
REPLAY_ROWS(ReplayEnd, endCases);

TEST_P(ReplayEnd, EscapeOrCloseEndsAfterThePassWithCleanupInEveryState) {
    const EndCase& c = row();
    Scenario s;
    s.name = c.name;
    s.passes = titleThenPlay();
    addPasses(s.passes, 5);
    s.passes[static_cast<std::size_t>(c.passWithEvent)].events = c.events;
    const ReplayResult r = runAndCompare(s);

    // The pass with the request runs to its end, wait included; then cleanup.
    auto end = logFields(r, "end ");
    EXPECT_EQ(end["pass"], std::to_string(c.passWithEvent));
    EXPECT_EQ(end["t"], std::to_string(START + 40 * (c.passWithEvent + 1)));
    EXPECT_EQ(end["state"], c.state);
    EXPECT_EQ(end["splash"], c.splash);
    const bool f5 = std::find(c.events.begin(), c.events.end(), "f5") != c.events.end();
    const std::string shot = "shot " + std::to_string(c.passWithEvent) + " 1";
    EXPECT_EQ(std::find(r.log.begin(), r.log.end(), shot) != r.log.end(), f5);
    // A play pass with the request still draws its frame.
    EXPECT_EQ(logFields(r, flipPrefix(c.passWithEvent)).empty(),
              c.passWithEvent < 3 && c.passWithEvent != 0);
    EXPECT_EQ(end["ship"] + end["enemies"] + end["explosions"] + end["pictures"] + end["sdl"],
              "00000");
    // A set-up that ran left its traces: the launch timer, the first star, the label.
    if (c.playSetUp) {
        EXPECT_EQ(end["lastSpawn"], std::to_string(START + 80));
        EXPECT_EQ(end["scoreLabel"], "540,5");
        const int y0 = randValue(1) % 480;
        const int moves = static_cast<int>(c.passWithEvent) - 2;
        EXPECT_EQ(end["star0"],
                  std::to_string(randValue(0) % 640) + "," + std::to_string((y0 + moves) % 480));
    } else {
        EXPECT_EQ(end["lastSpawn"] + " " + end["scoreLabel"], "0 0,0");
    }
}

TEST_P(Replay, F5SavesTheDisplayAsItWasBeforeThePassOnEveryPress) {
    Scenario s;
    s.name = "screenshots";
    s.passes = titleThenPlay();
    s.passes[0].events = {"f5"};  // nothing drawn yet: any picture of the display
    s.passes[1].events = {"f5"};  // the title shown
    addPasses(s.passes, 4);
    ScriptPass twice;
    twice.events = {"f5", "f5"};
    addPasses(s.passes, 1, twice);            // frame 5
    addPasses(s.passes, 3, holding({"f5"}));  // held without presses: no save
    s.capture = {passOfFrame(4)};
    const ReplayResult r = runAndCompare(s);

    std::vector<std::string> shots;
    for (const std::string& line : r.log) {
        if (line.rfind("shot ", 0) == 0) {
            shots.push_back(line);
        }
    }
    const long pass5 = passOfFrame(5);
    EXPECT_EQ(shots, (std::vector<std::string>{"shot 0 1", "shot 1 1",
                                               "shot " + std::to_string(pass5) + " 1",
                                               "shot " + std::to_string(pass5) + " 2"}));
    const std::vector<SDL_Color> title = readScreenshot(r, 1, 1);
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(sameColour(title[0], paletteColour(73)));
    EXPECT_TRUE(sameColour(title[120 * DISPLAY_W + 120], paletteColour(MAGENTA_INDEX)));
    // Both saves of frame 5's pass hold frame 4 as flipped.
    const Frame frame4 = readCapturedFrame(r, passOfFrame(4));
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(frameDifference(readScreenshot(r, pass5, k), frame4,
                                  [](const SDL_Color& a, Uint8 index) {
                                      return sameColour(a, paletteColour(index));
                                  }),
                  "")
            << "save " << k;
    }
}

TEST_P(Replay, ProjectPicturesLoadAndPlay) {
    const char* files[] = {"splash.bmp",  "nums.bmp",    "score.bmp",       "lives.bmp",
                           "ship.bmp",    "bullet1.bmp", "bullet2.bmp",     "bullet3.bmp",
                           "bullet4.bmp", "enemy.bmp",   "destructions.bmp"};
    for (const char* file : files) {
        if (!std::filesystem::exists(std::string(PROJECT_IMAGES_DIR) + "/" + file)) {
            GTEST_SKIP() << "the project's images/ has no " << file << " yet";
        }
    }
    Scenario s;
    s.name = "project-pictures";
    s.imagesFrom = PROJECT_IMAGES_DIR;
    s.passes = titleThenPlay();
    addPasses(s.passes, 60, holding({"space", "left"}));
    const ReplayResult r = runReplay(s, GetParam());
    EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0)
        << describe(r.waitStatus) << "\nstdout: " << r.stdoutText;
    EXPECT_EQ(r.stdoutText, "");
    EXPECT_FALSE(frameFields(r, 60).empty());
    EXPECT_EQ(logFields(r, "end ")["pass"], std::to_string(passOfFrame(61)));
}

// A row of the shared table of missing pictures, with what the rules give for a replay:
// a title picture ends the run before the first pass, a Loading one in the Loading pass
// (pass 2, state Loading), and the score label is set once its picture has loaded.
struct LoadFailure {
    std::string name;
    MissingPicture picture;
    long endPass;  // -1: before the first pass
    std::string state;
    std::string scoreLabel;
};

void PrintTo(const LoadFailure& c, std::ostream* out) {
    *out << c.name;
}

std::vector<LoadFailure> loadFailureRows() {
    std::vector<LoadFailure> rows;
    bool scoreLoaded = false;
    for (const MissingPicture& p : missingPictures()) {
        rows.push_back({"missing-" + p.stem, p, p.readByTitle ? -1L : 2L, p.readByTitle ? "0" : "2",
                        scoreLoaded ? "540,5" : "0,0"});
        scoreLoaded = scoreLoaded || p.stem == "score";
    }
    return rows;
}

const std::vector<LoadFailure> loadFailures = loadFailureRows();

using ReplayMissing = ReplayTable<LoadFailure>;
REPLAY_ROWS(ReplayMissing, loadFailures);

TEST_P(ReplayMissing, MissingPictureEndsWithItsMessageAndStatus1AfterTeardown) {
    const LoadFailure& c = row();
    Scenario s;
    s.name = c.name;
    s.missing = {c.picture.file};
    s.passes = titleThenPlay();
    addPasses(s.passes, 3);
    const ReplayResult r = runReplay(s, library());
    EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 1)
        << describe(r.waitStatus) << "\nstderr: " << r.stderrText;
    EXPECT_EQ(r.stdoutText, c.picture.message);
    // The load fails within its pass, before the wait: the clock is the pass's start.
    auto end = logFields(r, "end ");
    EXPECT_EQ(end["pass"], std::to_string(c.endPass));
    EXPECT_EQ(end["t"], std::to_string(START + 40 * std::max(0L, c.endPass)));
    EXPECT_EQ(end["state"], c.state);
    EXPECT_EQ(end["ship"] + end["enemies"] + end["explosions"] + end["pictures"] + end["sdl"],
              "00000");
    EXPECT_EQ(end["scoreLabel"], c.scoreLabel);
}

struct ValgrindCase {
    const char* name;
    long passWithEscape;  // -1: none
    const char* missing;  // nullptr: none
    int status;
};
void PrintTo(const ValgrindCase& c, std::ostream* out) {
    *out << c.name;
}

// Every way the program ends, checked for memory errors in the game and in each
// library: Escape on the title, in the Loading pass and in play, a failed load, and
// game over (a wide ship that every enemy touches).
const ValgrindCase valgrindCases[] = {
    {"vg-title", 0, nullptr, 0},      {"vg-loading", 2, nullptr, 0},
    {"vg-playing", 20, nullptr, 0},   {"vg-missing", -1, "enemy.bmp", 1},
    {"vg-game-over", -1, nullptr, 0},
};

using ReplayValgrind = ReplayTable<ValgrindCase>;
REPLAY_ROWS(ReplayValgrind, valgrindCases);

TEST_P(ReplayValgrind, EveryEndIsFreeOfMemoryErrorsUnderValgrind) {
    const ValgrindCase& c = row();
    Scenario s;
    s.name = c.name;
    s.underValgrind = true;
    s.libraryFlipEvery = 10;
    s.passes = titleThenPlay();
    if (c.missing != nullptr) {
        s.missing = {c.missing};
    }
    if (std::string(c.name) == "vg-game-over") {
        s.pictures[SHIP].w = 600;
        addPasses(s.passes, 230, holding({"left", "space"}));
    } else {
        addPasses(s.passes, 20, holding({"space"}));
    }
    if (c.passWithEscape >= 0) {
        s.passes[static_cast<std::size_t>(c.passWithEscape)].events = {"escape"};
    }
    const ReplayResult r = runReplay(s, library());
    EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == c.status)
        << describe(r.waitStatus) << "\nvalgrind: " << r.stderrText;
    EXPECT_FALSE(logFields(r, "end ").empty()) << "the run did not reach its end";
}

}  // namespace
