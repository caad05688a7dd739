// The platform table as SDL answers it, held against SDL itself: every other test
// replaces these entries, so only here would a slip in them (the mouse's x and y
// swapped, a key state of the wrong table, an event lost) show.
#include <gtest/gtest.h>

#include "shell/platform.h"
#include "tests/unit/play_fixture.h"

namespace {

class SdlPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestDisplay();
        sdl = sdlPlatform();
    }
    void TearDown() override { closeTestDisplay(); }
    Platform sdl{};
};

struct Warp {
    const char* name;
    Uint16 x, y;  // where the mouse is warped to, pixels
    int dx, dy;   // the motion the next read reports
};
void PrintTo(const Warp& w, std::ostream* out) {
    *out << w.name;
}

class SdlMouse : public SdlPlatform, public ::testing::WithParamInterface<Warp> {};

// Classic SDL's dummy driver turns a warp into relative motion from where the mouse
// was, which starts at (0, 0); sdl12-compat's does not move the mouse at all.
TEST_P(SdlMouse, RelativeMouseReportsAWarpAsMotionAcrossAndDown) {
    if (SDL_Linked_Version()->patch >= 50) {
        GTEST_SKIP() << "only classic SDL's dummy driver moves the mouse on a warp";
    }
    int dx = -1;
    int dy = -1;
    sdl.relativeMouse(&dx, &dy);  // whatever start-up left
    SDL_WarpMouse(200, 100);
    SDL_PumpEvents();
    sdl.relativeMouse(&dx, &dy);
    ASSERT_EQ(dx, 200);
    ASSERT_EQ(dy, 100);
    const Warp& w = GetParam();
    SDL_WarpMouse(w.x, w.y);
    SDL_PumpEvents();
    const Uint8 held = sdl.relativeMouse(&dx, &dy);
    EXPECT_EQ(dx, w.dx) << "across";
    EXPECT_EQ(dy, w.dy) << "down";
    EXPECT_EQ(held, 0);
    // Read once, the motion is gone.
    sdl.relativeMouse(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

INSTANTIATE_TEST_SUITE_P(Warps, SdlMouse,
                         ::testing::Values(Warp{"right_only", 230, 100, 30, 0},
                                           Warp{"down_only", 200, 107, 0, 7},
                                           Warp{"left_and_up", 150, 90, -50, -10},
                                           Warp{"right_and_down", 203, 140, 3, 40}),
                         [](const ::testing::TestParamInfo<Warp>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(SdlPlatform, PollEventHandsOverWhatSdlQueuedInOrder) {
    SDL_Event e;
    while (sdl.pollEvent(&e) == 1) {
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_F5;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    ASSERT_EQ(sdl.pollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_F5);
    ASSERT_EQ(sdl.pollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
    EXPECT_EQ(sdl.pollEvent(&e), 0);
}

TEST_F(SdlPlatform, KeyStateIsSdlsOwnTable) {
    EXPECT_EQ(sdl.keyState(), SDL_GetKeyState(nullptr));
}

TEST_F(SdlPlatform, TicksAreSdlsClock) {
    const Uint32 before = SDL_GetTicks();
    const Uint32 read = sdl.ticks();
    const Uint32 after = SDL_GetTicks();
    EXPECT_LE(read - before, after - before);
}

}  // namespace
