// Relative mouse motion as SDL 1.2 reports it, which the browser's SDL lacks: the
// motion of the drained events summed until the game reads it.
#include "web/sdl_layer.h"

namespace {
int motionX = 0;  // pixels of relative motion drained since the last read
int motionY = 0;
}  // namespace

int webPollEvent(SDL_Event* event) {
    const int got = SDL_PollEvent(event);
    if (got != 0 && event->type == SDL_MOUSEMOTION) {
        motionX += event->motion.xrel;
        motionY += event->motion.yrel;
    }
    return got;
}

Uint8 webGetRelativeMouseState(int* dx, int* dy) {
    if (dx != nullptr) {
        *dx = motionX;
    }
    if (dy != nullptr) {
        *dy = motionY;
    }
    motionX = 0;
    motionY = 0;
    return static_cast<Uint8>(SDL_GetMouseState(nullptr, nullptr));
}
