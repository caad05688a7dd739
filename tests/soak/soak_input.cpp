// Random player input for the soak (see soak_input.h).
#include "tests/soak/soak_input.h"

#include <SDL.h>

#include "tests/soak/soak_platform.h"

namespace soak {

namespace {

// Keys the game reads, and keys it must ignore.
constexpr SDLKey PLAY_KEYS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE};
constexpr SDLKey OTHER_KEYS[] = {SDLK_a, SDLK_LSHIFT, SDLK_RETURN, SDLK_F4, SDLK_KP5};
constexpr Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};

void toggleKey(SDLKey key) {
    queueEvent(keyEvent(keyHeld(key) ? SDL_KEYUP : SDL_KEYDOWN, key));
}

void toggleButton(Uint8 button) {
    const bool held = (buttonsHeld() & SDL_BUTTON(button)) != 0;
    queueEvent(buttonEvent(held ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN, button));
}

}  // namespace

void queueRandomInput(Random& random) {
    for (SDLKey key : PLAY_KEYS) {
        if (random.chance(120)) {
            toggleKey(key);
        }
    }
    if (random.chance(20)) {
        toggleKey(OTHER_KEYS[random.between(0, 4)]);
    }
    // Mostly small motion around the threshold of 2 pixels, sometimes a fling.
    const int motions = random.chance(300) ? random.between(1, 3) : 0;
    for (int i = 0; i < motions; ++i) {
        const int reach = random.chance(50) ? 300 : 4;
        queueEvent(motionEvent(random.between(-reach, reach), random.between(-reach, reach)));
    }
    if (random.chance(60)) {
        toggleButton(BUTTONS[random.between(0, 2)]);
    }
    if (random.chance(5)) {
        // A wheel notch: SDL 1.2 reports it as a press and release of button 4 or 5.
        const Uint8 wheel = random.chance(500) ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
        queueEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, wheel));
        queueEvent(buttonEvent(SDL_MOUSEBUTTONUP, wheel));
    }
    if (random.chance(3)) {
        SDL_Event focus{};
        focus.type = SDL_ACTIVEEVENT;
        focus.active.gain = static_cast<Uint8>(random.between(0, 1));
        focus.active.state = SDL_APPINPUTFOCUS;
        queueEvent(focus);
    }
}

void queueScreenshotRequest() {
    queueEvent(keyEvent(SDL_KEYDOWN, SDLK_F5));
    queueEvent(keyEvent(SDL_KEYUP, SDLK_F5));
}

}  // namespace soak
