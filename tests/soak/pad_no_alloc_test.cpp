// A pad's play frames take no heap either: the game's input read through SDL's own
// key states and event polls, which fold in a pad held right and left, firing, and
// its Back pressed. The pad is SDL2's virtual joystick, so this runs on sdl12-compat
// only; on classic SDL a pad can only be offered by a preload (tests/gamepad).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/soak/alloc_counter.h"
#include "tests/soak/soak_game.h"
#include "tests/soak/soak_platform.h"
#include "tests/support/sdl2_virtual_pad.h"

namespace soak {
namespace {

constexpr int PAD_COUNTED_FRAMES = 200;
constexpr int FRAMES_A_WAY = 20;  // the stick's lean changes side this often
constexpr int PAD_FRAMES_PER_PRESENT = 10;
constexpr int PAD_MOST_TITLE_PASSES = 10;
constexpr int BACK = 4;  // SDL2's game-controller layout

TEST(PadFrames, TouchNoHeap) {
    void* library = quarvixLoadedSdl2();
    if (library == nullptr) {
        GTEST_SKIP() << "classic SDL: no virtual pad in process (tests/gamepad plays one)";
    }
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);  // the dummy window never has focus
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);      // so that Back is known
    QuarvixVirtualDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = QUARVIX_SDL2_VIRTUAL_DESC_VERSION;
    desc.type = QUARVIX_SDL2_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Quarvix soak controller";
    QuarvixSdl2 sdl2;
    void* pad = quarvixAttachVirtualPad(&sdl2, library, &desc, "pad_no_alloc_test");

    SoakGame game(1000);
    const Platform sdl = sdlPlatform();
    sdl.startPads();
    platform.keyState = sdl.keyState;
    platform.pollEvent = sdl.pollEvent;
    sdl2.setButton(pad, 0, 1);
    for (int pass = 0; pass < PAD_MOST_TITLE_PASSES && gameState != Playing; ++pass) {
        runPass();
    }
    ASSERT_EQ(gameState, Playing) << "button 0 held did not leave the title";
    presentEvery(PAD_FRAMES_PER_PRESENT);
    // The first frame draws every picture for the first time: the no-alloc test's case.
    runPass();

    AllocationCounts total{0, 0, 0};
    int framesUsingHeap = 0;
    int leftmost = ship->rect().x, rightmost = ship->rect().x;
    for (int frame = 0; frame < PAD_COUNTED_FRAMES; ++frame) {
        // SDL2's own calls, outside the counted pass: the pad is the player's hand.
        if (frame % FRAMES_A_WAY == 0) {
            sdl2.setAxis(pad, 0, (frame / FRAMES_A_WAY) % 2 == 0 ? 32767 : -32767);
        }
        if (frame == PAD_COUNTED_FRAMES - 1) {
            sdl2.setButton(pad, BACK, 1);
        }
        const AllocationCounts used = gameHeapUseInPass();
        framesUsingHeap += used.allocations != 0 || used.releases != 0 ? 1 : 0;
        total += used;
        leftmost = std::min<int>(leftmost, ship->rect().x);
        rightmost = std::max<int>(rightmost, ship->rect().x);
    }
    EXPECT_EQ(framesUsingHeap, 0) << total.allocations << " allocations and " << total.releases
                                  << " releases in " << PAD_COUNTED_FRAMES << " frames ("
                                  << allocationCountingMethod() << ")";
    // The pad was really read: the ship went both ways, and Back asked for the end.
    EXPECT_GE(rightmost - leftmost, FRAMES_A_WAY * 8);
    EXPECT_TRUE(quitRequested);
}

}  // namespace
}  // namespace soak
