// The test display and the surface maker (see test_display.h).
#include "tests/support/test_display.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "shell/shell_public.h"

// Opens and closes a windowless display and makes filled surfaces for tests. The display lives in
// the global screen, which makeSurface reads for its palette, so open the display before making
// 8-bit surfaces that must share its colours.
void openTestDisplay() {
    // Must come before SDL_Init, which picks the video driver; the 1 replaces a value already in
    // the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, VIDEO_FLAGS);
    if (screen == nullptr) {
        // Copied before SDL_Quit, so the reason doesn't depend on SDL's error text outliving the
        // shutdown.
        const std::string why = std::string("SDL_SetVideoMode: ") + SDL_GetError();
        SDL_Quit();
        throw std::runtime_error(why);
    }
    black = SDL_MapRGB(screen->format, 0, 0, 0);
    colourKey = SDL_MapRGB(screen->format, 255, 0, 255);
    SDL_SetClipRect(screen, nullptr);
}

void closeTestDisplay() {
    SDL_Quit();
    // SDL_Quit has freed the display surface; null keeps makeSurface from reading its palette
    // afterwards.
    screen = nullptr;
}

SDL_Surface* makeSurface(int w, int h, Uint8 fill, int bpp) {
    SDL_Surface* surface = nullptr;
    switch (bpp) {
        case 8:
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
            if (surface != nullptr && screen != nullptr && screen->format->palette != nullptr) {
                const SDL_Palette* palette = screen->format->palette;
                SDL_SetColors(surface, palette->colors, 0, palette->ncolors);
            }
            break;
        case 15:
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 15, 0x7C00, 0x03E0, 0x001F, 0);
            break;
        case 16:
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
            break;
        case 24:
            surface =
                SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
            break;
        default:
            surface =
                SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
            break;
    }
    if (surface != nullptr) {
        // The byte is the whole pixel value: 0xFF at 16 bits gives 0x00FF, full blue with a little
        // green, not white.
        SDL_FillRect(surface, nullptr, fill);
    }
    return surface;
}
