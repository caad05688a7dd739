// The starfield.
#include "display/starfield.h"

#include <cstdlib>

Star Starfield[STAR_LAYER_COUNT][STARS_PER_LAYER];

void initStars(const SDL_Surface* surface) {
    const Uint32 colours[STAR_LAYER_COUNT] = {
        SDL_MapRGB(surface->format, 100, 100, 100),
        SDL_MapRGB(surface->format, 150, 150, 150),
        SDL_MapRGB(surface->format, 255, 255, 255),
    };
    // rand() is never seeded, so every run opens on the same sky.
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            Star& star = Starfield[layer][i];
            star.x = std::rand() % STARFIELD_WIDTH;
            star.y = std::rand() % STARFIELD_HEIGHT;
            star.colour = colours[layer];
        }
    }
}

void moveStars() {
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            Star& star = Starfield[layer][i];
            // The part of the step beyond the bottom row is dropped, not carried over.
            if (star.y >= STARFIELD_HEIGHT - starSpeed(layer)) {
                star.y = 0;
            } else {
                star.y += starSpeed(layer);
            }
        }
    }
}

namespace {

template <typename Pixel>
void plotStars(void* pixels, int stride) {
    Pixel* base = static_cast<Pixel*>(pixels);
    // Later writes win: layer 2 over 1 over 0 at one index, higher indices over lower.
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            const Star& star = Starfield[layer][i];
            base[star.y * stride + star.x] = static_cast<Pixel>(star.colour);
        }
    }
}

}  // namespace

void drawStars(SDL_Surface* surface) {
    const int stride = surface->pitch / surface->format->BytesPerPixel;
    const bool mustLock = SDL_MUSTLOCK(surface);
    // Without the lock the pixels can't be touched; this frame simply has no stars.
    if (mustLock && SDL_LockSurface(surface) != 0) {
        return;
    }
    if (surface->format->BitsPerPixel == 8) {
        plotStars<Uint8>(surface->pixels, stride);
    } else if (surface->format->BitsPerPixel == 16) {
        plotStars<Uint16>(surface->pixels, stride);
    }
    if (mustLock) {
        SDL_UnlockSurface(surface);
    }
}
