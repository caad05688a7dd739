// The soak's use of the one fake platform (see soak_platform.h).
#include "tests/soak/soak_platform.h"

#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"

namespace soak {

namespace {

// Running total since the last install; callers subtract two readings to get the share of one
// pass.
AllocationCounts flipHeapUse;

int presentCounted(SDL_Surface* surface) {
    const AllocationCounts before = allocationCounts();
    const int result = SDL_Flip(surface);
    flipHeapUse += allocationCounts() - before;
    return result;
}

}  // namespace

void installScriptedPlatform(Uint32 startTicks) {
    fake::install(fake::Clock::Stepping, startTicks);
    fake::tickReadLimit = 0;  // the game's busy waits read the clock millions of times
    fake::presentEvery = 1;
    fake::present = presentCounted;
    // Starts the flip total afresh, so a second install does not carry over the counts of the
    // first.
    flipHeapUse = AllocationCounts{0, 0, 0};
}

Uint32 clockNow() {
    return fake::now;
}

void slowNextFlip(Uint32 ms) {
    fake::slowNextFlip(ms);
}

Uint32 delayedMs() {
    return fake::delayedMs;
}

void presentEvery(int n) {
    fake::presentEvery = n;
}

AllocationCounts heapUseInFlips() {
    return flipHeapUse;
}

// The flips happen inside runPass(), so their share is the growth of the running flip total over
// the pass. With 5 allocations in the pass, 3 of them in its flip, the result is 2. liveBytes
// comes out negative when the game released more than it took.
AllocationCounts gameHeapUseInPass() {
    const AllocationCounts before = allocationCounts();
    const AllocationCounts flipsBefore = heapUseInFlips();
    runPass();
    const AllocationCounts inFlip = heapUseInFlips() - flipsBefore;
    const AllocationCounts used = allocationCounts() - before;
    return {used.allocations - inFlip.allocations, used.releases - inFlip.releases,
            used.liveBytes - inFlip.liveBytes};
}

bool queueEvent(const SDL_Event& event) {
    return fake::queueAsSdl(event);
}

bool keyHeld(SDLKey key) {
    return fake::keys[key] != 0;
}

Uint8 buttonsHeld() {
    return fake::buttons;
}

// Copies the motion without clearing it, so looking ahead takes nothing from the pass that
// follows.
void pendingMotion(int* dx, int* dy) {
    *dx = fake::motionX;
    *dy = fake::motionY;
}

// Any type other than SDL_KEYDOWN gives a release.
SDL_Event keyEvent(Uint8 type, SDLKey key) {
    return type == SDL_KEYDOWN ? fake::keyDown(key) : fake::keyUp(key);
}

SDL_Event buttonEvent(Uint8 type, Uint8 button) {
    return fake::mouseButton(type, button);
}

SDL_Event motionEvent(int dx, int dy) {
    return fake::mouseMotion(dx, dy);
}

}  // namespace soak
