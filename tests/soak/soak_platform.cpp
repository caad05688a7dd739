// The soak's scripted platform (see soak_platform.h).
#include "tests/soak/soak_platform.h"

#include <algorithm>
#include <iterator>

#include "shell/platform.h"

namespace soak {

namespace {

constexpr int QUEUE_SIZE = 64;

Uint32 clock;
Uint32 delayed;
Uint32 nextFlipMs;
AllocationCounts flipHeapUse;
int flipsPerPresent;
int flipsSincePresent;
SDL_Event queue[QUEUE_SIZE];
int queueHead;
int queueCount;
Uint8 keys[SDLK_LAST];
Uint8 buttons;
int motionX;
int motionY;

Uint32 readClock() {
    return clock++;
}

void delayFor(Uint32 ms) {
    delayed += ms;
    clock += ms;
}

int pollEvent(SDL_Event* event) {
    if (queueCount == 0) {
        return 0;
    }
    *event = queue[queueHead];
    queueHead = (queueHead + 1) % QUEUE_SIZE;
    --queueCount;
    return 1;
}

Uint8* keyState() {
    return keys;
}

Uint8 relativeMouse(int* dx, int* dy) {
    // As SDL_GetRelativeMouseState: the motion since the last read, then restarted.
    if (dx != nullptr) {
        *dx = motionX;
    }
    if (dy != nullptr) {
        *dy = motionY;
    }
    motionX = 0;
    motionY = 0;
    return buttons;
}

int flip(SDL_Surface* surface) {
    clock += nextFlipMs;
    nextFlipMs = 0;
    if (++flipsSincePresent < flipsPerPresent) {
        return 0;
    }
    flipsSincePresent = 0;
    const AllocationCounts before = allocationCounts();
    const int result = SDL_Flip(surface);
    flipHeapUse += allocationCounts() - before;
    return result;
}

}  // namespace

void installScriptedPlatform(Uint32 startTicks) {
    clock = startTicks;
    delayed = 0;
    nextFlipMs = 0;
    flipHeapUse = AllocationCounts{0, 0, 0};
    flipsPerPresent = 1;
    flipsSincePresent = 0;
    queueHead = 0;
    queueCount = 0;
    std::fill(std::begin(keys), std::end(keys), Uint8{0});
    buttons = 0;
    motionX = 0;
    motionY = 0;
    platform = Platform{readClock, delayFor, pollEvent, keyState, relativeMouse, flip};
}

Uint32 clockNow() {
    return clock;
}

void slowNextFlip(Uint32 ms) {
    nextFlipMs = ms;
}

Uint32 delayedMs() {
    return delayed;
}

void presentEvery(int n) {
    flipsPerPresent = n;
    flipsSincePresent = 0;
}

AllocationCounts heapUseInFlips() {
    return flipHeapUse;
}

bool queueEvent(const SDL_Event& event) {
    if (queueCount == QUEUE_SIZE) {
        return false;
    }
    queue[(queueHead + queueCount) % QUEUE_SIZE] = event;
    ++queueCount;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keys[event.key.keysym.sym] = event.type == SDL_KEYDOWN ? 1 : 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
            buttons = static_cast<Uint8>(buttons | SDL_BUTTON(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            buttons = static_cast<Uint8>(buttons & ~SDL_BUTTON(event.button.button));
            break;
        case SDL_MOUSEMOTION:
            motionX += event.motion.xrel;
            motionY += event.motion.yrel;
            break;
        default:
            break;
    }
    return true;
}

bool keyHeld(SDLKey key) {
    return keys[key] != 0;
}

Uint8 buttonsHeld() {
    return buttons;
}

void pendingMotion(int* dx, int* dy) {
    *dx = motionX;
    *dy = motionY;
}

SDL_Event keyEvent(Uint8 type, SDLKey key) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event buttonEvent(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event motionEvent(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = static_cast<Sint16>(dx);
    event.motion.yrel = static_cast<Sint16>(dy);
    return event;
}

}  // namespace soak
