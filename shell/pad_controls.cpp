// A gamepad's reading in the keys' terms.
#include "shell/pad_controls.h"

namespace {

bool pressed(const PadReading& reading, int button) {
    // The unsigned one keeps the shift defined up to button 31; a button number of 32 or more must
    // not be passed.
    return (reading.buttons & (Uint32{1} << button)) != 0;
}

// A d-pad button that exists only in the standard layout.
bool standardPressed(const PadReading& reading, int button) {
    // In other layouts these numbers may belong to unrelated buttons, so they are ignored there.
    return reading.standardLayout && pressed(reading, button);
}

}  // namespace

PadControls padControls(const PadReading& r) {
    PadControls c;
    // The comparisons are strict: a lean of -9830 is still at rest, -9831 steers. Stick, hat and
    // d-pad are merged, so left and right can both come out held.
    c.left = r.stickX < -PAD_DEAD_ZONE || (r.hat & SDL_HAT_LEFT) != 0 ||
             standardPressed(r, STANDARD_DPAD_LEFT);
    c.right = r.stickX > PAD_DEAD_ZONE || (r.hat & SDL_HAT_RIGHT) != 0 ||
              standardPressed(r, STANDARD_DPAD_RIGHT);
    c.up = r.stickY < -PAD_DEAD_ZONE || (r.hat & SDL_HAT_UP) != 0 ||
           standardPressed(r, STANDARD_DPAD_UP);
    c.down = r.stickY > PAD_DEAD_ZONE || (r.hat & SDL_HAT_DOWN) != 0 ||
             standardPressed(r, STANDARD_DPAD_DOWN);
    c.fire = pressed(r, PAD_FIRE_BUTTON);
    c.back = standardPressed(r, STANDARD_BACK);
    return c;
}

// Back has no entry in the table, so the caller must act on it separately.
void holdPadKeys(const PadControls& c, Uint8* keys) {
    const struct {
        bool held;
        SDLKey key;
    } holds[] = {
        {c.left, SDLK_LEFT}, {c.right, SDLK_RIGHT}, {c.up, SDLK_UP},
        {c.down, SDLK_DOWN}, {c.fire, SDLK_SPACE},
    };
    for (const auto& h : holds) {
        if (h.held) {
            keys[h.key] = 1;
        }
    }
}
