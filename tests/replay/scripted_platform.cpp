// The scripted platform: the virtual clock and the per-pass input described in the header.
#include "tests/replay/scripted_platform.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

namespace scripted {

namespace {

// Where the pass is: draining its events, doing its frame's work, or pacing (which
// also covers the next pass's first read, taken before its first poll).
enum class Phase { Drain, Work, Pace };

// A frame that never reports its end would make the pace loop spin for ever.
constexpr long MAX_WORK_READS = 1000000;

// All the scripted answers share this one object. The phase runs Pace, Drain, Work and back to
// Pace: beginPass() enters Drain, the first poll to find the queue empty enters Work, and a flip
// or a finished frame returns to Pace. Starting in Pace with pass -1 makes the very first poll
// open pass 0.
struct State {
    std::vector<PassInput> script;
    Uint32 clock = 0;
    Uint32 start = 0;       // the current pass's start
    Uint32 paceTarget = 0;  // where the pace loop's reads move the clock
    Phase phase = Phase::Pace;
    long pass = -1;
    GameState stateAtDrain = Title;
    bool flipped = false;
    long workReads = 0;
    Uint32 delayed = 0;
    long flips = 0;
    long libraryFlipEvery = 1;
    Uint8 keys[SDLK_LAST] = {};
    int dx = 0;
    int dy = 0;
    Uint8 buttons = 0;
    std::deque<SDL_Event> queue;
    std::function<void(SDL_Surface*)> flipHook;
    std::function<void(long)> passHook;
    std::function<void()> pollHook;
};

State& state() {
    static State s;
    return s;
}

// True when a is earlier than b on the wrapping clock.
bool earlier(Uint32 a, Uint32 b) {
    // The subtraction wraps, and its sign gives the order: 0xFFFFFFF0 is earlier than 0x10,
    // because the difference 0xFFFFFFE0 is -32 as a signed number. This holds only while the two
    // times lie less than 2^31 ms apart.
    return static_cast<Sint32>(a - b) < 0;
}

bool frameWorkDone() {
    const State& s = state();
    return s.flipped || (s.stateAtDrain == Title && gameState == Loading) ||
           (s.stateAtDrain == Loading && explosions != nullptr);
}

void beginPass() {
    State& s = state();
    ++s.pass;
    s.start = s.clock;
    s.flipped = false;
    s.workReads = 0;
    s.phase = Phase::Drain;
    PassInput input;
    // With a script of three entries, passes 0 to 2 read their entry, pass 3 gets only the quit
    // event, and pass 4 onwards keep the empty default input.
    if (s.pass < static_cast<long>(s.script.size())) {
        input = s.script[static_cast<std::size_t>(s.pass)];
    } else if (s.pass == static_cast<long>(s.script.size())) {
        input.events.push_back(quitEvent());
    }
    s.paceTarget = s.start + (input.lengthMs < FRAME_TIME_MS ? FRAME_TIME_MS : input.lengthMs);
    // Cleared in place, since the game may hold the pointer from scriptedKeyState(); without this,
    // keys of the last pass would stay down.
    for (Uint8& key : s.keys) {
        key = 0;
    }
    for (SDLKey key : input.keys) {
        s.keys[key] = 1;
    }
    s.dx = input.dx;
    s.dy = input.dy;
    s.buttons = input.buttons;
    s.queue.assign(input.events.begin(), input.events.end());
    if (s.passHook) {
        s.passHook(s.pass);
    }
}

// In Drain and Work the clock is returned unmoved. When a read finds the frame done, the same call
// goes on to the Pace step, so that read already returns the pace target.
Uint32 scriptedTicks() {
    State& s = state();
    if (s.phase == Phase::Work) {
        if (frameWorkDone()) {
            s.phase = Phase::Pace;
        } else if (++s.workReads > MAX_WORK_READS) {
            std::fprintf(stderr, "scripted platform: pass %ld never finished its work\n", s.pass);
            std::abort();
        }
    }
    // The clock is never set back: if a delay has carried it from 1000 to 1050 and the target is
    // 1040, it stays at 1050 and the next pass starts there.
    if (s.phase == Phase::Pace && earlier(s.clock, s.paceTarget)) {
        s.clock = s.paceTarget;
    }
    return s.clock;
}

void scriptedDelay(Uint32 ms) {
    State& s = state();
    s.clock += ms;
    s.delayed += ms;
}

int scriptedPollEvent(SDL_Event* event) {
    State& s = state();
    if (s.phase == Phase::Pace) {
        beginPass();
    }
    // Runs after beginPass(), so a hook that asks for passNumber() on a pass's first poll gets the
    // new pass.
    if (s.pollHook) {
        s.pollHook();
    }
    if (s.phase == Phase::Drain && !s.queue.empty()) {
        *event = s.queue.front();
        s.queue.pop_front();
        return 1;
    }
    if (s.phase == Phase::Drain) {
        s.phase = Phase::Work;
        // Saved only once the drain is over, so that a state change made while handling events is
        // not taken for the frame's own work in frameWorkDone().
        s.stateAtDrain = gameState;
    }
    return 0;
}

Uint8* scriptedKeyState() {
    return state().keys;
}

Uint8 scriptedRelativeMouse(int* dx, int* dy) {
    State& s = state();
    if (dx != nullptr) {
        *dx = s.dx;
    }
    if (dy != nullptr) {
        *dy = s.dy;
    }
    // Like SDL's count, the motion is used up by the read, with or without outputs.
    s.dx = 0;
    s.dy = 0;
    return s.buttons;
}

int scriptedFlip(SDL_Surface* surface) {
    State& s = state();
    // Flag, phase and count are set before the hook runs, so flipCount() in a hook includes this
    // flip. A hook should read the time with now(): a read through the platform table would
    // already move the clock to the pace target.
    s.flipped = true;
    s.phase = Phase::Pace;
    ++s.flips;
    if (s.flipHook) {
        s.flipHook(surface);
    }
    // With 3, flips 3, 6, 9 and so on reach SDL; the test for a positive value also keeps 0 out of
    // the remainder. A skipped flip returns 0, which is SDL_Flip's value for success.
    if (s.libraryFlipEvery > 0 && s.flips % s.libraryFlipEvery == 0) {
        return SDL_Flip(surface);
    }
    return 0;
}

}  // namespace

SDL_Event keyDown(SDLKey key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event quitEvent() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    event.quit.type = SDL_QUIT;
    return event;
}

void install(std::vector<PassInput> script, Uint32 startMs) {
    State& s = state();
    // Resets the hooks, counters and flip interval too, so hooks and setLibraryFlipEvery() must be
    // set after install().
    s = State{};
    s.script = std::move(script);
    s.clock = startMs;
    // Makes reads before the first poll return startMs. Left at 0, the target would count as later
    // than a start such as 0xFFFFFFF0, and the first read would jump the clock to 0.
    s.paceTarget = startMs;
    platform = Platform{scriptedTicks,    scriptedDelay,         scriptedPollEvent,
                        scriptedKeyState, scriptedRelativeMouse, scriptedFlip};
}

void setFlipHook(std::function<void(SDL_Surface*)> hook) {
    state().flipHook = std::move(hook);
}
void setPassHook(std::function<void(long)> hook) {
    state().passHook = std::move(hook);
}
void setPollHook(std::function<void()> hook) {
    state().pollHook = std::move(hook);
}
void setLibraryFlipEvery(long n) {
    state().libraryFlipEvery = n;
}

Uint32 now() {
    return state().clock;
}
long passNumber() {
    return state().pass;
}
Uint32 passStart() {
    return state().start;
}
Uint32 delayedMs() {
    return state().delayed;
}
long flipCount() {
    return state().flips;
}
// The closing quit pass is not counted, so its pass number equals this value.
long scriptLength() {
    return static_cast<long>(state().script.size());
}

}  // namespace scripted
