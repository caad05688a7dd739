// The display of the headless browser build (the replay driver under node): the
// 8-bit surface alone, with no canvas, no events and no pointer.
#include "web/sdl_layer.h"
#include "web/web_display.h"

namespace {
SDL_Surface* display = nullptr;
}  // namespace

SDL_Surface* webDisplay() {
    return display;
}

void webFileClosed() {}

int webPortInit(Uint32) {
    return 0;
}

int webShowCursor(int toggle) {
    return toggle;
}

SDL_Surface* webSetVideoMode(int width, int height, int, Uint32) {
    if (display == nullptr) {
        display = webNewDisplay(width, height);
    }
    return display;
}

int webFlip(SDL_Surface*) {
    return 0;
}
