// The Windows viewer's window. SDL 1.2's Windows drivers can't toggle a full-screen
// display, so the display is set anew without SDL_FULLSCREEN, before the first pass,
// and what the game's start-up derived from the old one is derived again as it does:
// its two colours, the cleared display, and the title picture in the new format.
#include <cstdio>
#include <cstdlib>

#include "shell/shell_public.h"
#include "shell/title.h"
#include "viewer/own_window.h"

void showInOwnWindow() {
    // The dummy driver has no windows: the tests' flips stay those of the game's display.
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr ||
        SDL_strcasecmp(driver, "dummy") == 0) {
        return;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP,
                              VIDEO_FLAGS & ~static_cast<Uint32>(SDL_FULLSCREEN));
    if (screen == nullptr) {
        std::printf("Can't switch the video mode: %s", SDL_GetError());
        std::exit(1);
    }
    black = SDL_MapRGB(screen->format, 0, 0, 0);
    colourKey = SDL_MapRGB(screen->format, 255, 0, 255);
    SDL_FillRect(screen, nullptr, black);
    SDL_SetClipRect(screen, nullptr);
    freeSplash();
    loadSplash();
}
