// Pattern pictures and display contents for the shell and title tests.
#include "tests/unit/shell_screen.h"

#include "shell/shell_public.h"
#include "tests/unit/play_fixture.h"

namespace {

// Turns a seed into contents that can be computed again, so a test draws with a seed and later
// counts the pixels that deviate. One formula gives a palette index for each position: the picture
// builder stores that index's colour, the display filler stores the index itself, and both
// counters compare against it. The display must be open with an 8-bit palette, since indices are
// written one byte per pixel.
SDL_Color paletteColour(Uint8 index) {
    return screen->format->palette->colors[index];
}

Uint32 readPixel(SDL_Surface* s, int x, int y) {
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        default:
            return *reinterpret_cast<const Uint32*>(p);
    }
}

}  // namespace

Uint8 patternIndex(int seed, int x, int y) {
    // Seed 1 at (20, 17) gives 20 + 119 + 31 + 1 = 171, and seed 2 gives 203. The last term
    // changes from one 16 x 16 block to the next; without it another seed would only shift the
    // same pattern sideways.
    return static_cast<Uint8>((x + 7 * y + 31 * seed + (x / 16) * (y / 16) * seed) & 0xFF);
}

SDL_Surface* makePatternPicture(int seed, int w, int h) {
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_LockSurface(picture);
    for (int y = 0; y < h; ++y) {
        Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = paletteColour(patternIndex(seed, x, y));
            // The red mask 0xFF0000 puts blue in the lowest byte, which comes first in memory on a
            // little-endian machine.
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    SDL_UnlockSurface(picture);
    return picture;
}

void fillScreenWithPattern(int seed) {
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        Uint8* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w; ++x) {
            row[x] = patternIndex(seed, x, y);
        }
    }
    SDL_UnlockSurface(screen);
}

long screenMismatches(int seed, int w, int h, bool inside) {
    long mismatches = 0;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            // Comparing with `inside` picks the region: for a 64 x 48 rectangle, (64, 0) is
            // counted only when inside is false.
            if ((x < w && y < h) == inside && screenPixel(x, y) != patternIndex(seed, x, y)) {
                ++mismatches;
            }
        }
    }
    return mismatches;
}

long bmpMismatches(const char* path, int seed) {
    SDL_Surface* shot = SDL_LoadBMP(path);
    if (shot == nullptr) {
        return -1;
    }
    long mismatches = -1;
    if (shot->w == screen->w && shot->h == screen->h) {
        mismatches = 0;
        SDL_LockSurface(shot);
        for (int y = 0; y < shot->h; ++y) {
            for (int x = 0; x < shot->w; ++x) {
                Uint8 r, g, b;
                // Colours are compared, not indices, because the file's pixel format may differ
                // from the display's.
                SDL_GetRGB(readPixel(shot, x, y), shot->format, &r, &g, &b);
                const SDL_Color want = paletteColour(patternIndex(seed, x, y));
                if (r != want.r || g != want.g || b != want.b) {
                    ++mismatches;
                }
            }
        }
        SDL_UnlockSurface(shot);
    }
    SDL_FreeSurface(shot);
    return mismatches;
}
