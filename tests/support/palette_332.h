// SDL's default palette of an 8-bit display, worked out from its rule rather than
// asked of SDL: index bits rrrgggbb, each field widened to 0..255 by repeating its
// bits. Tests hold what SDL shows against it.
#ifndef QUARVIX_TESTS_SUPPORT_PALETTE_332_H
#define QUARVIX_TESTS_SUPPORT_PALETTE_332_H

#include <SDL.h>

inline SDL_Color paletteColour(int index) {
    int r = index & 0xE0;
    r |= r >> 3 | r >> 6;
    int g = (index << 3) & 0xE0;
    g |= g >> 3 | g >> 6;
    int b = index & 0x03;
    b |= b << 2;
    b |= b << 4;
    return SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 0};
}

#endif
