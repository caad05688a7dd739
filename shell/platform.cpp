// SDL's answers to the platform table, with the first gamepad folded into the keys.
#include "shell/platform.h"

#include <cstdlib>
#include <cstring>

#include "shell/pad_controls.h"

namespace {

SDL_Joystick* pad = nullptr;  // the pad opened at start-up, or none
bool padStandard = false;     // its buttons are numbered as SDL2's game controllers
bool backHeld = false;        // Back was down at the last look: one Escape per press
Uint8 padKeys[SDLK_LAST];     // SDL's key states with what the pad holds

// sdl12-compat (which calls itself 1.2.50 or later) presents every pad in SDL2's
// game-controller layout when this hint is set; no call of SDL 1.2 says so.
bool standardLayoutAsked() {
    const SDL_version* linked = SDL_Linked_Version();
    const char* hint = std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    const bool set = hint != nullptr && *hint != '\0' && std::strcmp(hint, "0") != 0 &&
                     std::strcmp(hint, "false") != 0;
    return set && linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

// The pad, unless there is none or SDL has been shut down since it was opened.
SDL_Joystick* livePad() {
    return pad != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0 ? pad : nullptr;
}

PadControls readPad(SDL_Joystick* joystick) {
    PadReading r;
    r.standardLayout = padStandard;
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        r.stickX = SDL_JoystickGetAxis(joystick, 0);
        r.stickY = SDL_JoystickGetAxis(joystick, 1);
    }
    if (SDL_JoystickNumHats(joystick) >= 1) {
        r.hat = SDL_JoystickGetHat(joystick, 0);
    }
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons && i < PAD_BUTTONS_READ; ++i) {
        if (SDL_JoystickGetButton(joystick, i) != 0) {
            r.buttons |= Uint32{1} << i;
        }
    }
    return padControls(r);
}

// A press of Back since the last look, reported once.
bool backPressed() {
    SDL_Joystick* joystick = livePad();
    const bool held = joystick != nullptr && readPad(joystick).back;
    const bool pressed = held && !backHeld;
    backHeld = held;
    return pressed;
}

Uint32 sdlTicks() {
    return SDL_GetTicks();
}
void sdlDelay(Uint32 ms) {
    SDL_Delay(ms);
}
int sdlPollEvent(SDL_Event* event) {
    if (SDL_PollEvent(event) != 0) {
        return 1;
    }
    // Once SDL's queue is empty its pad state is current: Back comes last, as Escape.
    if (!backPressed()) {
        return 0;
    }
    std::memset(event, 0, sizeof *event);
    event->type = SDL_KEYDOWN;
    event->key.state = SDL_PRESSED;
    event->key.keysym.sym = SDLK_ESCAPE;
    return 1;
}
Uint8* sdlKeyState() {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    SDL_Joystick* joystick = livePad();
    if (joystick == nullptr) {
        return keys;
    }
    std::memset(padKeys, 0, sizeof padKeys);
    std::memcpy(padKeys, keys, static_cast<size_t>(count < SDLK_LAST ? count : SDLK_LAST));
    holdPadKeys(readPad(joystick), padKeys);
    return padKeys;
}
Uint8 sdlRelativeMouse(int* dx, int* dy) {
    return SDL_GetRelativeMouseState(dx, dy);
}
int sdlFlip(SDL_Surface* surface) {
    return SDL_Flip(surface);
}
void sdlStartPads() {
    pad = nullptr;
    backHeld = false;
    // Apart from the video, and never fatal: without it the game plays on the keys.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) {
        return;
    }
    pad = SDL_JoystickOpen(0);
    padStandard = standardLayoutAsked();
}

}  // namespace

Platform sdlPlatform() {
    return Platform{sdlTicks,         sdlDelay, sdlPollEvent, sdlKeyState,
                    sdlRelativeMouse, sdlFlip,  sdlStartPads};
}

Platform platform = sdlPlatform();
