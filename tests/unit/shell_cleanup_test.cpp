// The exit handler: what it releases in each state, then the cursor, then SDL.
#include <gtest/gtest.h>

#include <ostream>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/support/fake_platform.h"
#include "tests/support/sdl_spy.h"
#include "tests/unit/play_fixture.h"
#include "tests/unit/shell_screen.h"

namespace {

struct CleanupCase {
    const char* name;
    GameState state;
    bool pictureLoaded;  // the title picture exists when the program ends
    bool freesPicture;
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const CleanupCase& c, std::ostream* os) {
    *os << c.name;
}

class CleanupTest : public ::testing::TestWithParam<CleanupCase> {
  protected:
    void SetUp() override {
        openTestDisplay();
        fake::install();
        SDL_ShowCursor(SDL_DISABLE);  // as start-up leaves it
    }
    void TearDown() override {
        // Our own hold on the picture, and its own if cleanup left it.
        if (held != nullptr) {
            SDL_FreeSurface(held);
        }
        if (splashImage != nullptr) {
            SDL_FreeSurface(splashImage);
            splashImage = nullptr;
        }
        teardownPlay();
        platform = sdlPlatform();
        screen = nullptr;
        gameState = Title;
        quitRequested = false;
        keyState = nullptr;
        mouseButtons = 0;
    }

    // A title picture with one more reference, held by the test: a free shows as the
    // reference count going back to 1.
    void loadPicture() {
        splashImage = makePatternPicture(1, 64, 48);
        held = splashImage;
        ++held->refcount;
    }

    void expectPictureFreed(bool freed) {
        if (held == nullptr) {
            EXPECT_EQ(splashImage, nullptr);
        } else if (freed) {
            EXPECT_EQ(splashImage, nullptr);
            EXPECT_EQ(held->refcount, 1) << "the picture was not freed";
        } else {
            EXPECT_EQ(splashImage, held) << "the picture is kept once the title is left";
            EXPECT_EQ(held->refcount, 2) << "the picture was freed";
        }
    }

    void expectCursorShownThenSdlDown() {
        EXPECT_EQ(sdlShellCalls, "cursor-on quit");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    }

    SDL_Surface* held = nullptr;
    PlayPictureDir dir;  // the play pictures, for the Playing case
};

TEST_P(CleanupTest, ReleasesWhatTheStateHoldsShowsTheCursorAndQuitsSdl) {
    const CleanupCase& c = GetParam();
    if (c.pictureLoaded) {
        loadPicture();
    }
    if (c.state == Playing) {
        enterPlay();
        ASSERT_NE(ship, nullptr);
    }
    gameState = c.state;
    resetSdlShellCalls();
    cleanup();
    expectPictureFreed(c.freesPicture);
    expectCursorShownThenSdlDown();
    // Only Playing holds the play state; teardown leaves none of it behind.
    EXPECT_EQ(ship, nullptr);
    EXPECT_EQ(enemies, nullptr);
    EXPECT_EQ(explosions, nullptr);
    EXPECT_EQ(shipImage, nullptr);
    EXPECT_EQ(destructionsImage, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, CleanupTest,
    ::testing::Values(CleanupCase{"Title", Title, true, true},
                      // The picture could not be loaded: there is nothing to free.
                      CleanupCase{"TitleWithoutPicture", Title, false, false},
                      CleanupCase{"Loading", Loading, true, false},
                      CleanupCase{"Playing", Playing, true, false}),
    [](const ::testing::TestParamInfo<CleanupCase>& p) { return p.param.name; });

TEST_F(CleanupTest, QuitDrainedInThePassThatLeavesTheTitleEndsInLoadingAndFreesNothing) {
    loadPicture();
    fake::setQueue({fake::keyDown(SDLK_ESCAPE)});
    fake::keys[SDLK_SPACE] = 1;
    runPass();
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(gameState, Loading);
    EXPECT_EQ(fake::flips, 0);
    resetSdlShellCalls();
    cleanup();
    expectPictureFreed(false);
    expectCursorShownThenSdlDown();
}

}  // namespace
