// The recording and playing platform table. Both answer the game from one pass's
// controls, so a recorded run and its playback see the very same input.
#include "runs/run_platform.h"

#include <cstring>

#include "play/play_public.h"
#include "play/ship.h"
#include "shell/shell_public.h"

RunRecord runRecord;

namespace {

enum class Mode { Off, Recording, Playing };

Mode mode = Mode::Off;
Platform inner;             // the table that is wrapped
Uint32 begun = 0;           // passes begun
bool working = false;       // between beginRunPass() and endRunPassWork()
Uint32 origin = 0;          // the inner clock at the first pass's start: slot 0
Uint8 controls = 0;         // the current pass's RUN_* bits
bool controlsRead = false;  // recording: the inner input was read this pass
bool quitDue = false;       // a window close is to be handed to the game this pass
bool stopRequested = false;
Uint8 keys[SDLK_LAST];  // what keyState() answers: the pass's controls as keys

constexpr SDLKey CONTROL_KEYS[RUN_CONTROL_BITS] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                                                   SDLK_SPACE};

bool isEndRequest(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE);
}

// The five controls as the game would have read them from the inner table's answers.
Uint8 readInnerControls() {
    int dx = 0;
    int dy = 0;
    const Uint8 mouse = inner.relativeMouse(&dx, &dy);
    const Uint8* held = inner.keyState();
    Uint8 bits = 0;
    bits |= (held[SDLK_LEFT] != 0 || dx <= -MOUSE_THRESHOLD) ? RUN_LEFT : 0;
    bits |= (held[SDLK_RIGHT] != 0 || dx >= MOUSE_THRESHOLD) ? RUN_RIGHT : 0;
    bits |= (held[SDLK_UP] != 0 || dy <= -MOUSE_THRESHOLD) ? RUN_UP : 0;
    bits |= (held[SDLK_DOWN] != 0 || dy >= MOUSE_THRESHOLD) ? RUN_DOWN : 0;
    const bool fire = held[SDLK_SPACE] != 0 || (mouse & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    bits |= fire ? RUN_FIRE : 0;
    return bits;
}

// The pass's controls, read from the inner table once when recording.
void takeControls() {
    if (mode == Mode::Recording && !controlsRead) {
        controlsRead = true;
        controls = readInnerControls();
        runRecord.controls[begun - 1] = controls;
    }
    for (int i = 0; i < RUN_CONTROL_BITS; ++i) {
        keys[CONTROL_KEYS[i]] = (controls >> i) & 1u;
    }
}

Uint32 runTicks() {
    return working ? origin + RUN_SLOT_MS * (begun - 1) : inner.ticks();
}

void runDelay(Uint32 ms) {
    inner.delay(ms);
}

int handQuit(SDL_Event* event) {
    quitDue = false;
    std::memset(event, 0, sizeof *event);
    event->type = SDL_QUIT;
    return 1;
}

int recordingPollEvent(SDL_Event* event) {
    if (inner.pollEvent(event) != 0) {
        return 1;
    }
    return quitDue ? handQuit(event) : 0;
}

int playingPollEvent(SDL_Event* event) {
    // The viewer's own input: its end request stops the playback, F5 still takes a
    // screenshot, and nothing else reaches the game.
    while (inner.pollEvent(event) != 0) {
        if (isEndRequest(*event)) {
            stopRequested = true;
        } else if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F5) {
            return 1;
        }
    }
    return quitDue ? handQuit(event) : 0;
}

Uint8* runKeyState() {
    takeControls();
    return keys;
}

Uint8 runRelativeMouse(int* dx, int* dy) {
    takeControls();
    if (dx != nullptr) {
        *dx = 0;
    }
    if (dy != nullptr) {
        *dy = 0;
    }
    return 0;
}

int runFlip(SDL_Surface* surface) {
    return inner.flip(surface);
}

void runStartPads() {
    inner.startPads();
}

void start(Mode m, const Platform& wrapped) {
    mode = m;
    inner = wrapped;
    begun = 0;
    working = false;
    controls = 0;
    controlsRead = false;
    quitDue = false;
    stopRequested = false;
    std::memset(keys, 0, sizeof keys);
    platform = Platform{
        runTicks,    runDelay,         m == Mode::Recording ? recordingPollEvent : playingPollEvent,
        runKeyState, runRelativeMouse, runFlip,
        runStartPads};
}

}  // namespace

void startRecording(const Platform& wrapped) {
    clearRecord(runRecord);
    start(Mode::Recording, wrapped);
}

void startPlaying(const Platform& wrapped) {
    start(Mode::Playing, wrapped);
}

void beginRunPass() {
    if (begun == 0) {
        origin = inner.ticks();
    }
    ++begun;
    working = true;
    controlsRead = false;
    if (mode == Mode::Recording) {
        controls = 0;
        quitDue = begun >= RUN_MAX_PASSES;
        if (begun <= RUN_MAX_PASSES) {
            runRecord.controls[begun - 1] = 0;
        }
    } else {
        const bool inRecord = begun <= runRecord.end.passes;
        controls = inRecord ? runRecord.controls[begun - 1] : 0;
        quitDue = begun == runRecord.end.passes && runRecord.end.how == RunEndKind::EndRequest;
    }
}

void endRunPassWork() {
    working = false;
}

Uint32 runPassesBegun() {
    return begun;
}

bool runPlaybackDone() {
    return begun >= runRecord.end.passes;
}

bool runStopRequested() {
    return stopRequested;
}

RunEnd endSeen(RunEndKind how) {
    RunEnd end;
    end.passes = begun;
    end.score = ship != nullptr ? ship->score() : -1;
    end.lives = ship != nullptr ? ship->lives() : 0;
    end.how = how;
    return end;
}

void finishRecording(RunEndKind how, Sint32 score, Sint32 lives) {
    runRecord.end.passes = begun < RUN_MAX_PASSES ? begun : RUN_MAX_PASSES;
    runRecord.end.score = score;
    runRecord.end.lives = lives;
    runRecord.end.how = how;
}

bool endMatchesRecord(const RunEnd& seen) {
    const RunEnd& r = runRecord.end;
    return seen.passes == r.passes && seen.score == r.score && seen.lives == r.lives &&
           seen.how == r.how;
}
