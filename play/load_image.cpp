// The loader of every play picture.
#include <cstdio>

#include "play/play_public.h"
#include "shell/display_picture.h"

SDL_Surface* loadImage(const char* path) {
    SDL_Surface* loaded = loadDisplayPicture(path);
    if (loaded == nullptr) {
        return nullptr;
    }
    // Converted once here so that no blit of a play frame converts pixels.
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        std::fprintf(stderr, "%s: not enough memory to convert it\n", path);
    }
    return converted;
}
