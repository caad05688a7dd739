// The loader of every play picture.
#include "play/play_public.h"
#include "shell/checked_bmp.h"

SDL_Surface* loadImage(const char* path) {
    SDL_Surface* loaded = loadCheckedBmp(path);
    if (loaded == nullptr) {
        return nullptr;
    }
    // Converted once here so that no blit of a play frame converts pixels.
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}
