// SDL's answers to the platform table.
#include "shell/platform.h"

namespace {

Uint32 sdlTicks() {
    return SDL_GetTicks();
}
void sdlDelay(Uint32 ms) {
    SDL_Delay(ms);
}
int sdlPollEvent(SDL_Event* event) {
    return SDL_PollEvent(event);
}
Uint8* sdlKeyState() {
    return SDL_GetKeyState(nullptr);
}
Uint8 sdlRelativeMouse(int* dx, int* dy) {
    return SDL_GetRelativeMouseState(dx, dy);
}
int sdlFlip(SDL_Surface* surface) {
    return SDL_Flip(surface);
}

}  // namespace

Platform sdlPlatform() {
    return Platform{sdlTicks, sdlDelay, sdlPollEvent, sdlKeyState, sdlRelativeMouse, sdlFlip};
}

Platform platform = sdlPlatform();
