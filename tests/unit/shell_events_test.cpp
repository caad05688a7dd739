// One pass of the main loop as the events of its drain make it: what ends the game,
// what saves a screenshot, and that a pass always runs its frame and its wait.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/support/fake_platform.h"
#include "tests/unit/play_fixture.h"
#include "tests/unit/shell_screen.h"

namespace {

using namespace fake;

constexpr int BEFORE_PASS = 1;  // the pattern on the display when a pass begins
constexpr int SPLASH = 2;       // the title picture's pattern
constexpr Uint32 PASS_START = 5000;

// A pass on the title, in a working directory of its own, with nothing held.
class ShellPassTest : public ::testing::Test {
  protected:
    explicit ShellPassTest(std::vector<PlayPicture> pictures = {}) : dir(pictures) {}

    void SetUp() override {
        openTestDisplay();
        install();
        now = PASS_START;
        gameState = Title;
        quitRequested = false;
        splashImage = makePatternPicture(SPLASH, SCREEN_WIDTH, SCREEN_HEIGHT);
        fillScreenWithPattern(BEFORE_PASS);
    }
    void TearDown() override {
        platform = sdlPlatform();
        freeSplash();
        closeTestDisplay();
        gameState = Title;
        quitRequested = false;
        keyState = nullptr;
        mouseButtons = 0;
        frameStart = 0;
    }

    // The pass ran its state's frame and then waited its 40 ms.
    void expectFrameAndWaitRan(int expectedFlips) {
        EXPECT_EQ(flips, expectedFlips);
        EXPECT_EQ(frameStart, PASS_START);
        EXPECT_EQ(lastTick, PASS_START + FRAME_TIME_MS);
        EXPECT_EQ(queued(), 0) << "the whole queue is drained";
    }

    static bool screenshotExists() { return std::filesystem::exists("screenshot.bmp"); }

    PlayPictureDir dir;
};

struct DrainCase {
    const char* name;
    std::vector<SDL_Event> events;
    bool quits;
    bool savesScreenshot;
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const DrainCase& c, std::ostream* os) {
    *os << c.name;
}

class DrainTest : public ShellPassTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(DrainTest, QuitAndScreenshotComeFromTheirEventsOnlyAndThePassStillRuns) {
    const DrainCase& c = GetParam();
    setQueue(c.events);
    runPass();
    EXPECT_EQ(quitRequested, c.quits);
    EXPECT_EQ(screenshotExists(), c.savesScreenshot);
    if (c.savesScreenshot) {
        // Saved while draining, before this pass's title frame drew over the display.
        EXPECT_EQ(bmpMismatches("screenshot.bmp", BEFORE_PASS), 0);
    }
    // Nothing is held, so the title stays whatever the events were, and it drew.
    EXPECT_EQ(gameState, Title);
    expectFrameAndWaitRan(1);
    EXPECT_EQ(screenMismatches(SPLASH, SCREEN_WIDTH, SCREEN_HEIGHT, true), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, DrainTest,
    ::testing::Values(
        DrainCase{"NoEvents", {}, false, false},
        DrainCase{"Escape", {keyDown(SDLK_ESCAPE)}, true, false},
        DrainCase{"WindowClose", {windowClose()}, true, false},
        DrainCase{"EscapeAmongOtherEvents",
                  {mouseMotion(3, 4), keyDown(SDLK_ESCAPE), keyUp(SDLK_ESCAPE), keyDown(SDLK_a)},
                  true,
                  false},
        DrainCase{"F5", {keyDown(SDLK_F5)}, false, true},
        // Draining goes on after a quit request.
        DrainCase{"WindowCloseThenF5", {windowClose(), keyDown(SDLK_F5)}, true, true},
        DrainCase{"EscapeThenF5", {keyDown(SDLK_ESCAPE), keyDown(SDLK_F5)}, true, true},
        DrainCase{"ReleasesOfEscapeAndF5", {keyUp(SDLK_ESCAPE), keyUp(SDLK_F5)}, false, false},
        DrainCase{"OtherKeysPressed",
                  {keyDown(SDLK_SPACE), keyDown(SDLK_RETURN), keyDown(SDLK_q), keyDown(SDLK_F4),
                   keyDown(SDLK_F6), keyDown(SDLK_LEFT), keyDown(SDLK_LALT)},
                  false,
                  false},
        DrainCase{"MouseMotionAndButtons",
                  {mouseMotion(-20, 7), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
                   mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
                   mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                   mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE)},
                  false,
                  false},
        DrainCase{"FocusExposeResizeAndUserEvents",
                  {ofType(SDL_ACTIVEEVENT), ofType(SDL_VIDEOEXPOSE), ofType(SDL_VIDEORESIZE),
                   ofType(SDL_USEREVENT), ofType(SDL_SYSWMEVENT)},
                  false,
                  false}),
    [](const ::testing::TestParamInfo<DrainCase>& p) { return p.param.name; });

TEST_F(ShellPassTest, TwoF5InOneDrainSaveTwiceEachTheDisplayOfItsMoment) {
    setQueue({keyDown(SDLK_F5), keyDown(SDLK_F5)});
    long firstSave = -2;
    beforePoll = [&](long pollsBefore) {
        if (pollsBefore == 1) {  // the first F5 has been handled
            firstSave = bmpMismatches("screenshot.bmp", BEFORE_PASS);
            std::remove("screenshot.bmp");
            fillScreenWithPattern(3);
        }
    };
    runPass();
    EXPECT_EQ(firstSave, 0);
    ASSERT_TRUE(screenshotExists()) << "the second F5 saved nothing";
    EXPECT_EQ(bmpMismatches("screenshot.bmp", 3), 0);
    expectFrameAndWaitRan(1);
}

TEST_F(ShellPassTest, F5OverwritesAnEarlierScreenshot) {
    {
        std::FILE* old = std::fopen("screenshot.bmp", "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("an older file that is much shorter than a screenshot", old);
        std::fclose(old);
    }
    setQueue({keyDown(SDLK_F5)});
    runPass();
    EXPECT_EQ(bmpMismatches("screenshot.bmp", BEFORE_PASS), 0);
}

TEST_F(ShellPassTest, ScreenshotThatCantBeWrittenIsSilentlyLost) {
    // A directory in the file's place: opening it for writing fails even for root.
    std::filesystem::create_directory("screenshot.bmp");
    setQueue({keyDown(SDLK_F5), keyDown(SDLK_ESCAPE)});
    ::testing::internal::CaptureStdout();
    runPass();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(std::filesystem::is_directory("screenshot.bmp"));
    EXPECT_TRUE(quitRequested);
    expectFrameAndWaitRan(1);
}

TEST_F(ShellPassTest, QuitRequestStaysSetThroughLaterPasses) {
    setQueue({keyDown(SDLK_ESCAPE)});
    runPass();
    ASSERT_TRUE(quitRequested);
    now = PASS_START;
    runPass();
    EXPECT_TRUE(quitRequested) << "nothing clears the request";
}

// The Loading and Playing passes, with the play pictures in the working directory.
class ShellPlayPassTest : public ShellPassTest {
  protected:
    ShellPlayPassTest() : ShellPassTest(defaultPlayPictures()) {}
    void TearDown() override {
        teardownPlay();
        ShellPassTest::TearDown();
    }
};

TEST_F(ShellPlayPassTest, EscapeInTheLoadingPassStillSetsUpPlayAndWaits) {
    gameState = Loading;
    setQueue({keyDown(SDLK_ESCAPE)});
    runPass();
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(gameState, Playing);
    EXPECT_NE(ship, nullptr);
    EXPECT_NE(enemies, nullptr);
    EXPECT_NE(explosions, nullptr);
    // The Loading pass draws nothing: the display still shows what it showed before.
    expectFrameAndWaitRan(0);
    EXPECT_EQ(screenMismatches(BEFORE_PASS, SCREEN_WIDTH, SCREEN_HEIGHT, true), 0);
}

TEST_F(ShellPlayPassTest, APlayingPassRunsOnePlayFrame) {
    gameState = Loading;
    runPass();
    ASSERT_EQ(gameState, Playing);
    now = PASS_START;
    runPass();
    EXPECT_EQ(gameState, Playing);
    expectFrameAndWaitRan(1);
    EXPECT_EQ(lastFlipped, screen);
}

}  // namespace
