// A gamepad in the keys' terms: which of the arrow keys, space and Escape a pad's
// reading holds. The numbers here are those of the controls table in
// docs/controls.md, which also gives the page's, and a test holds all three together.
#ifndef QUARVIX_SHELL_PAD_CONTROLS_H
#define QUARVIX_SHELL_PAD_CONTROLS_H

#include <SDL.h>

// How far the stick must lean before it steers: 0.3 of the axis (32767), rounded
// down, beyond which on either side. Worn sticks rest off centre.
constexpr int PAD_DEAD_ZONE = 9830;

// The bottom face button, on every pad: fires and leaves the title.
constexpr int PAD_FIRE_BUTTON = 0;

// Buttons as SDL2's game controllers number them, which sdl12-compat presents when
// SDL12COMPAT_USE_GAME_CONTROLLERS is set. Only in this layout is Back known.
constexpr int STANDARD_BACK = 4;
constexpr int STANDARD_DPAD_UP = 11;
constexpr int STANDARD_DPAD_DOWN = 12;
constexpr int STANDARD_DPAD_LEFT = 13;
constexpr int STANDARD_DPAD_RIGHT = 14;

// The first 32 buttons are read; no layout numbers one of ours higher.
constexpr int PAD_BUTTONS_READ = 32;

// One reading of a pad.
struct PadReading {
    Sint16 stickX = 0;             // left stick across, right positive
    Sint16 stickY = 0;             // left stick down, down positive
    Uint8 hat = SDL_HAT_CENTERED;  // the first hat's SDL_HAT_* bits; centred without one
    Uint32 buttons = 0;            // bit i set while button i is down
    bool standardLayout = false;   // buttons numbered as SDL2's game controllers
};

// What the reading holds.
struct PadControls {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool fire = false;  // space
    bool back = false;  // Escape
};

PadControls padControls(const PadReading& reading);

// Marks the arrow keys and space that the controls hold as held in keys (indexed by
// SDLK_*); keys the pad does not hold keep their state.
void holdPadKeys(const PadControls& controls, Uint8* keys);

#endif
