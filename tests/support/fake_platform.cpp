// The one fake platform (see fake_platform.h).
#include "tests/support/fake_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

namespace fake {

Clock clockKind = Clock::Stepping;
Uint32 now = 0;
Uint32 step = 1;
long tickReads = 0;
Uint32 lastTick = 0;
long tickReadLimit = 1000000;
long delays = 0;
Uint32 delayedMs = 0;

Uint8 keys[SDLK_LAST] = {};
Uint8 buttons = 0;
int motionX = 0;
int motionY = 0;
long keyStateReads = 0;
long mouseReads = 0;
long polls = 0;

long flips = 0;
SDL_Surface* lastFlipped = nullptr;
int presentEvery = 0;
std::function<int(SDL_Surface*)> present;

std::function<void(long)> beforePoll;
std::function<void(long)> onPass;
std::function<void(SDL_Surface*)> onFlip;

namespace {

// The waiting events fill `count` slots from `head` on, wrapping at QUEUE_SIZE: with head 62 and
// count 3 they lie in slots 62, 63 and 0.
SDL_Event ring[QUEUE_SIZE];
int head = 0;
int count = 0;
Uint32 nextFlipMs = 0;

// Passes: where the current one is, and what the virtual clock makes of it.
const std::vector<PassInput>* script = nullptr;
long pass = -1;
bool drainOver = true;  // the next poll begins a pass
bool workOver = true;   // the pace loop's reads may move the virtual clock
Uint32 start = 0;
Uint32 paceTarget = 0;
// The game state when the latest drain ended; frameWorkDone() compares it with the present one to
// see what the pass's work has changed.
GameState stateAtDrain = Title;
long workReads = 0;
// A frame that never reports its end would make the pace loop spin for ever.
constexpr long MAX_WORK_READS = 1000000;

// True when a is earlier than b on the wrapping clock.
bool earlier(Uint32 a, Uint32 b) {
    // The unsigned difference read as signed stays right across the wrap: 0xFFFFFFF0 against 0x10
    // gives -32, so it is earlier. This holds while the two are less than 2^31 ms apart.
    return static_cast<Sint32>(a - b) < 0;
}

// The last two cases stand in for the flip that those passes never make. Testing gameState alone
// would not do: the Loading pass starts in Loading, with its work still ahead.
bool frameWorkDone() {
    return workOver || (stateAtDrain == Title && gameState == Loading) ||
           (stateAtDrain == Loading && explosions != nullptr);
}

Uint32 ticks() {
    ++tickReads;
    if (clockKind == Clock::Virtual) {
        if (!drainOver || !frameWorkDone()) {
            if (drainOver && ++workReads > MAX_WORK_READS) {
                std::fprintf(stderr, "fake platform: pass %ld never finished its work\n", pass);
                std::abort();
            }
        } else if (earlier(now, paceTarget)) {
            // Only ever forwards. With a target of 140, a clock that a slow flip has taken to 155
            // stays there, and the next pass starts at 155.
            now = paceTarget;
        }
        lastTick = now;
        return now;
    }
    // Exactly tickReadLimit reads are answered; the next one throws and leaves `now` as it was.
    if (tickReadLimit > 0 && tickReads > tickReadLimit) {
        throw RunawayWait{};
    }
    lastTick = now;
    now += step;
    return lastTick;
}

void delay(Uint32 ms) {
    ++delays;
    delayedMs += ms;
    now += ms;
}

// Runs inside the first poll of a pass, before that poll is answered, so the pass's first event
// can already be its answer.
void beginPass() {
    ++pass;
    start = now;
    workOver = false;
    workReads = 0;
    static const PassInput nothing;
    static PassInput closing = [] {
        PassInput in;
        in.events.push_back(windowClose());
        return in;
    }();
    // Without a script the length is -1, which no pass number matches, so `nothing` is chosen.
    // With 3 scripted passes, 0 to 2 come from the script, 3 closes the window and later ones are
    // empty.
    const long length = script == nullptr ? -1 : static_cast<long>(script->size());
    const PassInput& input = pass < length    ? (*script)[static_cast<std::size_t>(pass)]
                             : pass == length ? closing
                                              : nothing;
    paceTarget = start + (input.lengthMs < FRAME_TIME_MS ? FRAME_TIME_MS : input.lengthMs);
    // Without a script, the keys, motion, buttons and events that a test has set are left alone.
    if (script != nullptr) {
        std::memset(keys, 0, sizeof keys);
        for (SDLKey key : input.keys) {
            keys[key] = 1;
        }
        motionX = input.dx;
        motionY = input.dy;
        buttons = input.buttons;
        clearQueue();
        for (const SDL_Event& e : input.events) {
            // Plain queue(), not queueAsSdl(): the held state comes from the script's own fields,
            // and key or motion events must not change it.
            if (!queue(e)) {
                std::fprintf(stderr, "fake platform: more than %d events in pass %ld\n", QUEUE_SIZE,
                             pass);
                std::abort();
            }
        }
    }
    if (onPass) {
        onPass(pass);
    }
}

int pollEvent(SDL_Event* event) {
    if (drainOver) {
        drainOver = false;
        beginPass();
    }
    // Called before the queue is looked at, so an event the hook adds to an empty queue is
    // returned by this same poll.
    if (beforePoll) {
        beforePoll(polls);
    }
    ++polls;
    if (count > 0) {
        *event = ring[head];
        head = (head + 1) % QUEUE_SIZE;
        --count;
        return 1;
    }
    // The empty answer ends the drain: tick reads now count as work, and the next poll begins a
    // new pass.
    drainOver = true;
    stateAtDrain = gameState;
    return 0;
}

Uint8* keyState() {
    ++keyStateReads;
    return keys;
}

Uint8 relativeMouse(int* dx, int* dy) {
    ++mouseReads;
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

// The fake game has no pads: its input is the script's alone.
void startPads() {}

// The slow-frame time is added before the hook runs, so onFlip sees the later clock but a `flips`
// that leaves this flip out. With presentEvery 3, flips 3, 6 and 9 are presented and their result
// is returned; the others return 0.
int flip(SDL_Surface* surface) {
    now += nextFlipMs;
    nextFlipMs = 0;
    workOver = true;
    if (onFlip) {
        onFlip(surface);
    }
    ++flips;
    lastFlipped = surface;
    if (presentEvery > 0 && flips % presentEvery == 0) {
        return present(surface);
    }
    return 0;
}

}  // namespace

// Holds for one flip; a second call before it replaces the time and does not add to it.
void slowNextFlip(Uint32 ms) {
    nextFlipMs = ms;
}

bool queue(const SDL_Event& event) {
    if (count == QUEUE_SIZE) {
        return false;
    }
    ring[(head + count) % QUEUE_SIZE] = event;
    ++count;
    return true;
}

// An event refused by a full queue leaves the held state unchanged too, so the two stay in step.
bool queueAsSdl(const SDL_Event& event) {
    if (!queue(event)) {
        return false;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keys[event.key.keysym.sym] = event.type == SDL_KEYDOWN ? 1 : 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_BUTTON turns a button number into its bit: with left held (1), pressing button 3
            // adds 4 and gives 5.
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

// On false, the first QUEUE_SIZE events stay queued.
bool setQueue(const std::vector<SDL_Event>& events) {
    clearQueue();
    for (const SDL_Event& e : events) {
        if (!queue(e)) {
            return false;
        }
    }
    return true;
}

int queued() {
    return count;
}

void clearQueue() {
    head = 0;
    count = 0;
}

// Call it after install(), which drops the script. The pass count isn't restarted, so a script set
// in mid-run is entered at the next pass's number, not at its first row.
void useScript(const std::vector<PassInput>* passes) {
    script = passes;
}

long passNumber() {
    return pass;
}

Uint32 passStart() {
    return start;
}

long scriptLength() {
    return script == nullptr ? 0 : static_cast<long>(script->size());
}

void install(Clock kind, Uint32 startMs) {
    clockKind = kind;
    now = startMs;
    step = 1;
    tickReads = 0;
    lastTick = startMs;
    tickReadLimit = 1000000;
    delays = 0;
    delayedMs = 0;
    nextFlipMs = 0;
    std::memset(keys, 0, sizeof keys);
    buttons = 0;
    motionX = 0;
    motionY = 0;
    keyStateReads = 0;
    mouseReads = 0;
    clearQueue();
    polls = 0;
    script = nullptr;
    pass = -1;
    drainOver = true;
    // With both flags set and paceTarget at startMs, virtual clock reads before the first poll
    // return startMs and aren't counted as work.
    workOver = true;
    start = startMs;
    paceTarget = startMs;
    stateAtDrain = Title;
    workReads = 0;
    flips = 0;
    lastFlipped = nullptr;
    presentEvery = 0;
    present = SDL_Flip;
    beforePoll = nullptr;
    onPass = nullptr;
    onFlip = nullptr;
    // The entries are matched by position, so their order must follow the fields of Platform.
    platform = Platform{ticks, delay, pollEvent, keyState, relativeMouse, flip, startPads};
}

SDL_Event ofType(Uint32 type) {
    SDL_Event e;
    // Clears the whole union, so fields that the helpers below don't set read as 0.
    std::memset(&e, 0, sizeof e);
    e.type = static_cast<decltype(e.type)>(type);
    return e;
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
    // The event's fields hold 16 bits, so motion must lie within -32768 to 32767.
    e.motion.xrel = static_cast<Sint16>(dx);
    e.motion.yrel = static_cast<Sint16>(dy);
    return e;
}

// `button` is a button number, not a mask; any type but SDL_MOUSEBUTTONDOWN gives the released
// state.
SDL_Event mouseButton(Uint32 type, Uint8 button) {
    SDL_Event e = ofType(type);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace fake
