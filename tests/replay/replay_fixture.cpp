// The replay fixture and helpers.
#include "tests/replay/replay_fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "tests/replay/log_difference.h"

// Plays a scenario through the model and through the real game, then reports where exit status,
// output, log, frames and screenshots part. The model runs first, and the game's run is held to
// the log and pictures it stored. Checks carry on after a failure, so one run can show several
// differences. The small helpers turn play frames, counted from 1, into passes, rows and random
// values; passOfFrame and firstFrameWith convert in opposite directions and must keep the same
// offset.
long passOfFrame(long frame) {
    return FIRST_PLAY_PASS - 1 + frame;
}

// The closing space keeps pass 1 from also matching the line of pass 19.
std::string flipPrefix(long pass) {
    return "flip " + std::to_string(pass) + " ";
}

void addPasses(std::vector<ScriptPass>& passes, int n, const ScriptPass& in) {
    passes.insert(passes.end(), static_cast<std::size_t>(n), in);
}

ScriptPass holding(std::set<std::string> keys) {
    ScriptPass in;
    in.hold = std::move(keys);
    return in;
}

std::string describe(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
    }
    return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void PrintTo(Library library, std::ostream* out) {
    *out << libraryName(library);
}

Uint8 at(const Frame& frame, int x, int y) {
    // Pixels lie row by row, so (x, y) must be inside the display; only a missing frame is caught
    // here.
    return frame.empty() ? 0 : frame[static_cast<std::size_t>(y * DISPLAY_W + x)];
}

int randValue(std::size_t i) {
    // Drawn once, on first use, and kept, so a later rand() elsewhere can't shift the sequence; an
    // index past 399 throws.
    static const std::vector<int> values = [] {
        std::srand(1);  // the sequence of a generator never seeded
        std::vector<int> v;
        for (int n = 0; n < 400; ++n) {
            v.push_back(std::rand());
        }
        return v;
    }();
    return values.at(i);
}

int launchX(int j, int enemyWidth) {
    // The stars use values 0 to 239, so launch 1 reads value 240.
    return randValue(239 + static_cast<std::size_t>(j)) % 640 - enemyWidth;
}

long frameReaching(long launch, int speed, int h, int row) {
    // The launch frame already moves the enemy, so n moves end in frame launch - 1 + n, with n
    // rounded up. Launch 10, speed 4, height 30 and row 480 need 450 / 4, so 113 moves and frame
    // 122.
    return launch - 1 + (row - h + speed - 1) / speed;
}

long firstFrameWith(const std::vector<std::string>& log, const std::string& field,
                    const std::string& value) {
    for (const std::string& line : log) {
        // The spaces on both sides make the match whole: score=1 doesn't find score=10, and the
        // last field of a line isn't found.
        if (line.rfind("flip ", 0) == 0 &&
            line.find(" " + field + "=" + value + " ") != std::string::npos) {
            return std::atol(line.c_str() + 5) - (FIRST_PLAY_PASS - 1);
        }
    }
    return -1;
}

namespace {

void checkLibrary(const ReplayResult& result, Library library) {
    // Classic SDL's releases stay below 1.2.50; sdl12-compat counts on from there.
    EXPECT_EQ(result.library.rfind("1.2.", 0), 0u) << result.library;
    const int patch = std::atoi(result.library.c_str() + 4);
    if (library == Library::Classic) {
        EXPECT_LT(patch, 50) << result.library;
    } else {
        EXPECT_GE(patch, 50) << result.library;
    }
    if (!result.palette.empty()) {
        // A fatal check, as the loop below reads 256 entries; it leaves only this function.
        ASSERT_EQ(result.palette.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            EXPECT_TRUE(sameColour(result.palette[static_cast<std::size_t>(i)], paletteColour(i)))
                << "palette entry " << i;
        }
    }
}

void compareLogs(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    const std::string difference = logDifference(actual, expected);
    if (!difference.empty()) {
        ADD_FAILURE() << difference;
    }
}

}  // namespace

ReplayResult runAndCompare(const Scenario& scenario, Library library) {
    GameModel model(scenario.pictures, scenario.startMs);
    model.run(scenario.passes);
    ReplayResult result = runReplay(scenario, library);
    SCOPED_TRACE(scenario.name + " on " + libraryName(library));
    EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0)
        << describe(result.waitStatus) << "\nstderr: " << result.stderrText;
    EXPECT_EQ(result.stdoutText, "");
    checkLibrary(result, library);
    compareLogs(result.log, model.log());
    for (long pass : scenario.capture) {
        const auto expected = model.flippedFrames().find(pass);
        // A pass may flip nothing, as the loading pass does; asking for its frame fails the test
        // rather than passing unseen.
        if (expected == model.flippedFrames().end()) {
            ADD_FAILURE() << "the model flips no frame in pass " << pass;
            continue;
        }
        EXPECT_EQ(frameDifference(readCapturedFrame(result, pass), expected->second,
                                  [](Uint8 a, Uint8 b) { return a == b; }),
                  "")
            << "frame of pass " << pass << ", against the model's drawing in " << MODEL_SOURCE;
    }
    for (const auto& [key, frame] : model.screenshots()) {
        // F5 before the first flip leaves the model no picture to compare, so the game's file must
        // only hold some pixels.
        if (frame.empty()) {
            EXPECT_FALSE(readScreenshot(result, key.first, key.second).empty())
                << "screenshot " << key.second << " of pass " << key.first;
            continue;
        }
        // The file holds colours and the model palette indices, so each index is looked up before
        // comparing.
        EXPECT_EQ(frameDifference(readScreenshot(result, key.first, key.second), frame,
                                  [](const SDL_Color& a, Uint8 index) {
                                      return sameColour(a, paletteColour(index));
                                  }),
                  "")
            << "screenshot " << key.second << " of pass " << key.first
            << ", against the model's drawing in " << MODEL_SOURCE;
    }
    return result;
}

std::map<std::string, std::string> frameFields(const ReplayResult& r, long k) {
    return logFields(r, flipPrefix(passOfFrame(k)));
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, Replay,
                         ::testing::Values(Library::Classic, Library::Compat),
                         [](const ::testing::TestParamInfo<Library>& param) {
                             return std::string(libraryName(param.param));
                         });
