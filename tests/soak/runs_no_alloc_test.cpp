// A recorded play frame, and one played back from its record, take no heap either: the
// runs' table around the soak's scripted input (every control held, the mouse moving,
// the left button now and then) notes each pass in its fixed record, and answers the
// playback from it. Frames are whole passes, the pace included; the flips' share is
// set apart as in the other no-alloc tests.
#include <gtest/gtest.h>

#include "play/play_public.h"
#include "runs/run_platform.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/soak/alloc_counter.h"
#include "tests/soak/soak_game.h"
#include "tests/soak/soak_platform.h"

namespace soak {
namespace {

constexpr int RECORDED_FRAMES = 300;
constexpr int RUNS_FRAMES_PER_PRESENT = 10;  // see presentEvery()

// One pass as the viewer and the page run it, and the heap it used outside the flip.
AllocationCounts heapUseInRunPass() {
    const AllocationCounts before = allocationCounts();
    const AllocationCounts flipsBefore = heapUseInFlips();
    beginRunPass();
    passWork();
    endRunPassWork();
    paceFrame();
    const AllocationCounts inFlip = heapUseInFlips() - flipsBefore;
    const AllocationCounts used = allocationCounts() - before;
    return {used.allocations - inFlip.allocations, used.releases - inFlip.releases,
            used.liveBytes - inFlip.liveBytes};
}

// Passes of random input; the number that used the heap.
int framesUsingHeap(Random& random, int frames, AllocationCounts& total) {
    int count = 0;
    for (int frame = 0; frame < frames; ++frame) {
        queueEvent(motionEvent(random.between(-5, 5), random.between(-5, 5)));
        if (random.chance(100)) {
            const bool down = (buttonsHeld() & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0;
            queueEvent(
                buttonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
        }
        ship->setLives(START_LIVES);  // no game over within the counted passes
        const AllocationCounts used = heapUseInRunPass();
        count += used.allocations != 0 || used.releases != 0 ? 1 : 0;
        total += used;
    }
    return count;
}

TEST(RecordedFrames, TouchNoHeapRecordedOrPlayedBack) {
    SoakGame game(1000);
    Random random(13);
    Uint32 loadingStart = 0;
    ASSERT_TRUE(game.playFromTitle(random, &loadingStart));
    for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE}) {
        if (!keyHeld(key)) {
            queueEvent(keyEvent(SDL_KEYDOWN, key));
        }
    }
    const Platform scripted = platform;
    startRecording(scripted);
    heapUseInRunPass();  // the first draw of every picture: the no-alloc test's case
    presentEvery(RUNS_FRAMES_PER_PRESENT);

    AllocationCounts recorded{0, 0, 0};
    EXPECT_EQ(framesUsingHeap(random, RECORDED_FRAMES, recorded), 0)
        << recorded.allocations << " allocations and " << recorded.releases << " releases in "
        << RECORDED_FRAMES << " recorded frames (" << allocationCountingMethod() << ")";
    EXPECT_EQ(runPassesBegun(), static_cast<Uint32>(RECORDED_FRAMES + 1));
    EXPECT_EQ(runRecord.controls[RECORDED_FRAMES], RUN_CONTROLS) << "every control was held";

    finishRecording(RunEndKind::EndRequest, ship->score(), ship->lives());
    startPlaying(scripted);
    AllocationCounts played{0, 0, 0};
    EXPECT_EQ(framesUsingHeap(random, RECORDED_FRAMES, played), 0)
        << played.allocations << " allocations and " << played.releases << " releases in "
        << RECORDED_FRAMES << " played-back frames (" << allocationCountingMethod() << ")";
    platform = scripted;
}

}  // namespace
}  // namespace soak
