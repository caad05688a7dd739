// The browser's answers to the platform table: the page's input (web/page/input.js) read
// once a pass, the pass's slot on the game's clock, and SDL's 8-bit display shown on
// the canvas.
#include "web/port/web_platform.h"

#include <emscripten.h>

#include "shell/shell_public.h"
#include "web/port/page_display.h"

namespace {

// The controls in the order web/page/input.js reports them, and the key each stands for
// (the button is the mouse's left one, not a key).
constexpr int CONTROL_COUNT = 8;
constexpr int BUTTON_CONTROL = 7;
constexpr SDLKey CONTROL_KEYS[CONTROL_COUNT] = {SDLK_LEFT,  SDLK_RIGHT,  SDLK_UP, SDLK_DOWN,
                                                SDLK_SPACE, SDLK_ESCAPE, SDLK_F5, SDLK_UNKNOWN};
constexpr int MAX_EDGES = 16;  // key-down edges kept from one read to the next

Uint8 keys[SDLK_LAST];  // what keyState() answers, indexed by SDLK_*
Uint8 held[CONTROL_COUNT];
Uint8 buttons = 0;
int motion[2] = {0, 0};  // x, y in display pixels not yet read by the game
int taken[2] = {0, 0};   // x, y read from the page by the last takeInput()
Uint8 edges[MAX_EDGES];  // indices into CONTROL_KEYS, oldest first
int edgeCount = 0;
int edgeNext = 0;
bool f5Handed = false;  // an F5 key-down handed to the game since the last takeF5Handed()

Uint32 delayed = 0;
Uint32 slotMs = 0;       // what ticks() answers in the current pass
double clockOffset = 0;  // ms taken off emscripten_get_now() for the game's clock
double stoppedAt = 0;    // the game's clock when it was stopped
bool stopped = false;

// Fills held, taken and edges from window.quarvixInput.take(); the number of edges.
EM_JS(int, quarvixTakePageInput, (Uint8 * heldOut, int* motionOut, Uint8* edgesOut, int maxEdges), {
    const input = typeof window != 'undefined' ? window['quarvixInput'] : undefined;
    if (!input)
        return 0;
    const names = [ 'left', 'right', 'up', 'down', 'space', 'escape', 'f5', 'button' ];
    const s = input['take']();
    for (let i = 0; i < names.length; i++)
        HEAPU8[heldOut + i] = s['held'][names[i]] ? 1 : 0;
    HEAP32[motionOut >> 2] = s['dx'];
    HEAP32[(motionOut >> 2) + 1] = s['dy'];
    const n = Math.min(s['edges'].length, maxEdges);
    for (let i = 0; i < n; i++)
        HEAPU8[edgesOut + i] = names.indexOf(s['edges'][i]);
    return n;
});

Uint32 webTicks() {
    return slotMs;
}

void webDelay(Uint32 ms) {
    // Only the game-over pause asks for one, right before the run ends: the page
    // keeps the last frame that long before it says so.
    delayed += ms;
}

int webPollEvent(SDL_Event* event) {
    if (edgeNext >= edgeCount) {
        return 0;
    }
    *event = SDL_Event{};
    event->type = SDL_KEYDOWN;
    event->key.type = SDL_KEYDOWN;
    event->key.state = SDL_PRESSED;
    event->key.keysym.sym = CONTROL_KEYS[edges[edgeNext++]];
    f5Handed = f5Handed || event->key.keysym.sym == SDLK_F5;
    return 1;
}

Uint8* webKeyState() {
    return keys;
}

Uint8 webRelativeMouse(int* dx, int* dy) {
    if (dx != nullptr) {
        *dx = motion[0];
    }
    if (dy != nullptr) {
        *dy = motion[1];
    }
    motion[0] = 0;
    motion[1] = 0;
    return buttons;
}

// The page reads pads itself (web/page/gamepad.js) and holds the same controls.
void webStartPads() {}

int webFlip(SDL_Surface* surface) {
    const int status = SDL_Flip(surface);
    showFrame(surface);
    return status;
}

}  // namespace

void takeInput() {
    edgeCount = quarvixTakePageInput(held, taken, edges, MAX_EDGES);
    edgeNext = 0;
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        if (i != BUTTON_CONTROL) {
            keys[CONTROL_KEYS[i]] = held[i];
        }
    }
    buttons = held[BUTTON_CONTROL] != 0 ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
    motion[0] += taken[0];
    motion[1] += taken[1];
}

void setPassSlot(unsigned long pass) {
    // Unsigned arithmetic wraps at 2^32 ms as SDL's ticks do; the game takes differences.
    slotMs = static_cast<Uint32>(pass) * FRAME_TIME_MS;
}

bool takeF5Handed() {
    const bool handed = f5Handed;
    f5Handed = false;
    return handed;
}

double gameNow() {
    return stopped ? stoppedAt : emscripten_get_now() - clockOffset;
}

void stopClock() {
    if (!stopped) {
        stoppedAt = gameNow();
        stopped = true;
    }
}

void startClock() {
    if (stopped) {
        clockOffset = emscripten_get_now() - stoppedAt;
        stopped = false;
    }
}

Uint32 takeDelayedMs() {
    const Uint32 ms = delayed;
    delayed = 0;
    return ms;
}

Platform webPlatform() {
    return Platform{webTicks,         webDelay, webPollEvent, webKeyState,
                    webRelativeMouse, webFlip,  webStartPads};
}
