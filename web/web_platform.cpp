// The browser's answers to the platform table.
#include "web/web_platform.h"

#include "web/sdl_layer.h"

namespace {

Uint32 delayed = 0;

Uint32 webTicks() {
    return SDL_GetTicks();
}

void webDelay(Uint32 ms) {
    // Only the game-over pause asks for one, right before the run ends: the page
    // keeps the last frame that long before it says so.
    delayed += ms;
}

Uint8* webKeyState() {
    return SDL_GetKeyState(nullptr);
}

}  // namespace

Uint32 takeDelayedMs() {
    const Uint32 ms = delayed;
    delayed = 0;
    return ms;
}

Platform webPlatform() {
    return Platform{webTicks, webDelay, webPollEvent, webKeyState, webGetRelativeMouseState,
                    webFlip};
}
