// Readying a picture file for blits onto the 8-bit display.
#include "shell/display_picture.h"

#include <cstdio>

#include "shell/picture_check/checked_bmp.h"

namespace {

// Both libraries blit 32-bit pixels onto the 8-bit display in wrong colours, mostly
// one colour for the whole picture; from 24-bit pixels they get every colour right.
SDL_Surface* to24Bits(SDL_Surface* picture) {
    SDL_Surface* converted = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 24,
                                                  0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (converted != nullptr && SDL_BlitSurface(picture, nullptr, converted, nullptr) != 0) {
        SDL_FreeSurface(converted);
        converted = nullptr;
    }
    return converted;
}

}  // namespace

SDL_Surface* readyDisplayPicture(SDL_Surface* picture) {
    // sdl12-compat gives 32-bit and alpha-masked pictures an alpha channel that classic
    // SDL 1.2 never gives them, and blends by it; switched off, both copy the pixels.
    SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
    if (picture->format->BitsPerPixel != 32) {
        return picture;
    }
    SDL_Surface* converted = to24Bits(picture);
    SDL_FreeSurface(picture);
    return converted;
}

SDL_Surface* loadDisplayPicture(const char* path) {
    SDL_Surface* picture = loadCheckedBmp(path);
    if (picture == nullptr) {
        return nullptr;
    }
    SDL_Surface* ready = readyDisplayPicture(picture);
    if (ready == nullptr) {
        std::fprintf(stderr, "%s: not enough memory to convert it\n", path);
    }
    return ready;
}
