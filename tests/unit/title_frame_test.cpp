// The title frame: what leaves the title, what doesn't, and how the picture is drawn.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/support/fake_platform.h"
#include "tests/unit/play_fixture.h"
#include "tests/unit/shell_screen.h"

namespace {

using namespace fake;

// Pattern numbers handed to the screen helpers. They have to differ, or an untouched display would
// pass for one with the picture drawn.
constexpr int BEFORE = 1;   // the display's contents before the frame
constexpr int PICTURE = 2;  // the title picture

// Judges the display at the moment of each flip, because its contents after the frame can't tell
// whether the picture was drawn before or after flipping. The display starts out filled with the
// BEFORE pattern, so pixels the frame leaves alone can be recognised.
class TitleFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestDisplay();
        install();
        gameState = Title;
        fillScreenWithPattern(BEFORE);
        // What the display shows at the moment of each flip.
        onFlip = [this](SDL_Surface*) {
            // Reads pictureW and pictureH when the flip happens, not when the handler is set, so a
            // test may call usePicture after SetUp.
            flippedWithPicture.push_back(screenMismatches(PICTURE, pictureW, pictureH, true) == 0);
        };
    }
    // The platform, state and input snapshot are globals that outlive the fixture. After a frame
    // keyState points at the fake's key array, so it is reset along with the rest.
    void TearDown() override {
        platform = sdlPlatform();
        freeSplash();
        closeTestDisplay();
        gameState = Title;
        keyState = nullptr;
        mouseButtons = 0;
    }

    // Call this once per test: splashImage is overwritten without freeing what it held, and
    // TearDown frees just the last picture.
    void usePicture(int w, int h) {
        pictureW = w;
        pictureH = h;
        splashImage = makePatternPicture(PICTURE, w, h);
    }

    int pictureW = 0;
    int pictureH = 0;
    // One entry per flip, in order, for as long as the handler from SetUp is installed.
    std::vector<bool> flippedWithPicture;
};

struct HeldInput {
    const char* name;
    SDLKey key;  // SDLK_UNKNOWN: no key held
    // A mask in SDL's form, one bit per button: left is 1, middle 2 and right 4, so left with
    // right is 5.
    Uint8 buttons;
    bool leaves;
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const HeldInput& c, std::ostream* os) {
    *os << c.name;
}

class TitleInputTest : public TitleFrameTest, public ::testing::WithParamInterface<HeldInput> {};

// Runs a single frame with the input already held, then checks one of two outcomes: either the
// state becomes Loading with no flip and an untouched display, or the title stays and the finished
// picture is flipped once.
TEST_P(TitleInputTest, OnlySpaceOrTheLeftButtonHeldLeavesTheTitle) {
    const HeldInput& c = GetParam();
    usePicture(SCREEN_WIDTH, SCREEN_HEIGHT);
    // SDLK_UNKNOWN is 0, which is a valid index, so without this test the button-only cases would
    // mark an entry of the key array as held.
    if (c.key != SDLK_UNKNOWN) {
        keys[c.key] = 1;
    }
    buttons = c.buttons;
    titleFrame();
    // The snapshot the frame fetched is the one later frames of the pass would read.
    EXPECT_EQ(keyState, keys);
    EXPECT_EQ(mouseButtons, c.buttons);
    if (c.leaves) {
        EXPECT_EQ(gameState, Loading);
        EXPECT_EQ(flips, 0) << "the pass that leaves the title does not flip";
        EXPECT_EQ(screenMismatches(BEFORE, SCREEN_WIDTH, SCREEN_HEIGHT, true), 0)
            << "the pass that leaves the title draws nothing";
    } else {
        EXPECT_EQ(gameState, Title);
        // Has to be fatal: with no flip flippedWithPicture is empty, and reading its first entry
        // below would be out of bounds.
        ASSERT_EQ(flips, 1);
        EXPECT_EQ(lastFlipped, screen);
        EXPECT_TRUE(flippedWithPicture[0]) << "the picture is drawn before the flip";
    }
}

// SDL 1.2 reports wheel turns as buttons 4 and 5, so they arrive in the same mask as real buttons
// and must not be taken for the left one.
INSTANTIATE_TEST_SUITE_P(
    Held, TitleInputTest,
    ::testing::Values(
        HeldInput{"Nothing", SDLK_UNKNOWN, 0, false}, HeldInput{"Space", SDLK_SPACE, 0, true},
        HeldInput{"LeftButton", SDLK_UNKNOWN, SDL_BUTTON(SDL_BUTTON_LEFT), true},
        HeldInput{"RightButton", SDLK_UNKNOWN, SDL_BUTTON(SDL_BUTTON_RIGHT), false},
        HeldInput{"MiddleButton", SDLK_UNKNOWN, SDL_BUTTON(SDL_BUTTON_MIDDLE), false},
        HeldInput{"WheelUpAndDown", SDLK_UNKNOWN,
                  SDL_BUTTON(SDL_BUTTON_WHEELUP) | SDL_BUTTON(SDL_BUTTON_WHEELDOWN), false},
        HeldInput{"RightAndMiddleButtons", SDLK_UNKNOWN,
                  SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE), false},
        HeldInput{"LeftAmongOtherButtons", SDLK_UNKNOWN,
                  SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_RIGHT), true},
        HeldInput{"SpaceWithRightButton", SDLK_SPACE, SDL_BUTTON(SDL_BUTTON_RIGHT), true},
        HeldInput{"Return", SDLK_RETURN, 0, false}, HeldInput{"Escape", SDLK_ESCAPE, 0, false},
        HeldInput{"KeypadEnter", SDLK_KP_ENTER, 0, false}),
    [](const ::testing::TestParamInfo<HeldInput>& p) { return p.param.name; });

TEST_F(TitleFrameTest, NoKeyButSpaceLeavesTheTitle) {
    usePicture(1, 1);
    onFlip = nullptr;  // hundreds of frames: only the state is of interest here
    for (int k = 0; k < SDLK_LAST; ++k) {
        if (k == SDLK_SPACE) {
            continue;
        }
        keys[k] = 1;
        titleFrame();
        // Released again before the next key, so each frame sees exactly one key held and a
        // failure names the key responsible.
        keys[k] = 0;
        ASSERT_EQ(gameState, Title)
            << "key " << k << " (" << SDL_GetKeyName(SDLKey(k)) << ") left the title";
    }
    // The loop covers 0 to SDLK_LAST - 1 without space, and each of those frames must have flipped
    // once.
    EXPECT_EQ(flips, SDLK_LAST - 1);
}

TEST_F(TitleFrameTest, DrawsAndFlipsInEveryPassAlthoughNothingChanges) {
    usePicture(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int pass = 1; pass <= 3; ++pass) {
        titleFrame();
        EXPECT_EQ(flips, pass);
    }
    EXPECT_EQ(flippedWithPicture, std::vector<bool>(3, true));
    EXPECT_EQ(mouseReads, 3);
    EXPECT_EQ(keyStateReads, 3) << "both are fetched anew by every title frame";
}

TEST_F(TitleFrameTest, HeldStateCountsNotPressesBetweenFrames) {
    usePicture(SCREEN_WIDTH, SCREEN_HEIGHT);
    titleFrame();  // space was tapped and released before this frame: nothing is held
    EXPECT_EQ(gameState, Title);
    keys[SDLK_SPACE] = 1;
    titleFrame();
    EXPECT_EQ(gameState, Loading);
    // The one flip belongs to the first frame; the frame that saw space held left without
    // flipping.
    EXPECT_EQ(flips, 1);
}

struct PictureSize {
    const char* name;
    int w;
    int h;
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const PictureSize& c, std::ostream* os) {
    *os << c.name;
}

class TitlePictureSizeTest : public TitleFrameTest,
                             public ::testing::WithParamInterface<PictureSize> {};

// The two comparisons split the display between them. For the 100 x 50 picture, 5,000 pixels must
// show PICTURE and the other 302,200 must still show BEFORE. For 700 x 20, the top 20 rows are all
// picture and rows 20 to 479 keep their old contents. With DisplaySized and Larger nothing is left
// over, so the second comparison has no pixels to check.
TEST_P(TitlePictureSizeTest, PictureIsDrawnUnscaledAtTheTopLeftAndNothingIsCleared) {
    const PictureSize& c = GetParam();
    usePicture(c.w, c.h);
    titleFrame();
    ASSERT_EQ(flips, 1);
    // A larger picture is cut at the display's edges.
    EXPECT_EQ(screenMismatches(PICTURE, c.w, c.h, true), 0) << "the picture";
    EXPECT_EQ(screenMismatches(BEFORE, c.w, c.h, false), 0) << "the rest of the display";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TitlePictureSizeTest,
    ::testing::Values(PictureSize{"DisplaySized", 640, 480}, PictureSize{"Smaller", 100, 50},
                      PictureSize{"OnePixel", 1, 1}, PictureSize{"NarrowFullHeight", 10, 480},
                      PictureSize{"Larger", 800, 600}, PictureSize{"WiderButShorter", 700, 20}),
    [](const ::testing::TestParamInfo<PictureSize>& p) { return p.param.name; });

}  // namespace
