// The platform stand-ins used by the shell and title tests.
#include "tests/unit/shell_fakes.h"

#include <cstring>

#include "shell/platform.h"

namespace shellfake {

// Plain globals hold both the script a test writes and the counts it reads back. The functions
// working on them are reached through the table that install() assigns to `platform`, so the code
// under test runs unchanged. Because install() also wipes the clock, queue, keys and hooks, a test
// calls it first and sets its script afterwards.
Uint32 nextTick = 0;
Uint32 tickStep = 1;
long tickReads = 0;
Uint32 lastTick = 0;
long tickReadLimit = 1000000;

std::deque<SDL_Event> events;
long polls = 0;
std::function<void(long)> beforePoll;

Uint8 keys[SDLK_LAST] = {};
Uint8 buttons = 0;
int keyStateReads = 0;
int mouseReads = 0;

int flips = 0;
SDL_Surface* lastFlipped = nullptr;
std::function<void(SDL_Surface*)> onFlip;

int delays = 0;

namespace {

Uint32 ticks() {
    ++tickReads;
    // With a limit of 3, reads 1 to 3 succeed and the fourth throws. The throw comes before the
    // clock moves, so lastTick still holds the last value handed out.
    if (tickReads > tickReadLimit) {
        throw RunawayWait{};
    }
    lastTick = nextTick;
    nextTick += tickStep;
    return lastTick;
}

void delay(Uint32) {
    ++delays;
}

int pollEvent(SDL_Event* event) {
    // The hook runs before the queue is checked, so an event it pushes onto an empty queue is
    // returned by this same poll.
    if (beforePoll) {
        beforePoll(polls);
    }
    ++polls;
    if (events.empty()) {
        return 0;
    }
    *event = events.front();
    events.pop_front();
    return 1;
}

Uint8* keyState() {
    ++keyStateReads;
    // This is the live array, not a copy: a key changed later shows through a pointer obtained
    // earlier.
    return keys;
}

Uint8 relativeMouse(int* dx, int* dy) {
    ++mouseReads;
    if (dx != nullptr) {
        *dx = 0;
    }
    if (dy != nullptr) {
        *dy = 0;
    }
    return buttons;
}

int flip(SDL_Surface* surface) {
    if (onFlip) {
        onFlip(surface);
    }
    ++flips;
    lastFlipped = surface;
    return 0;
}

}  // namespace

void install() {
    nextTick = 0;
    tickStep = 1;
    tickReads = 0;
    lastTick = 0;
    tickReadLimit = 1000000;
    events.clear();
    polls = 0;
    beforePoll = nullptr;
    std::memset(keys, 0, sizeof keys);
    buttons = 0;
    keyStateReads = 0;
    mouseReads = 0;
    flips = 0;
    lastFlipped = nullptr;
    onFlip = nullptr;
    delays = 0;
    platform = Platform{ticks, delay, pollEvent, keyState, relativeMouse, flip};
}

SDL_Event keyDown(SDLKey key) {
    SDL_Event e = ofType(SDL_KEYDOWN);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event keyUp(SDLKey key) {
    SDL_Event e = ofType(SDL_KEYUP);
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event windowClose() {
    return ofType(SDL_QUIT);
}

SDL_Event mouseMotion(int dx, int dy) {
    SDL_Event e = ofType(SDL_MOUSEMOTION);
    e.motion.xrel = static_cast<Sint16>(dx);
    e.motion.yrel = static_cast<Sint16>(dy);
    return e;
}

SDL_Event mouseButton(Uint8 type, Uint8 button) {
    SDL_Event e = ofType(type);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event ofType(Uint8 type) {
    SDL_Event e;
    // Clears the whole union, so fields the builders above don't set read as 0 instead of stack
    // leftovers.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

}  // namespace shellfake
