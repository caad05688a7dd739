// The display's 256 colours (SDL's default 8-bit palette: 3 bits red, 3 green,
// 2 blue) and the ways the artwork picks among them. Drawing only in these colours
// means the game's conversion to the display format changes no pixel.
#ifndef QUARVIX_ARTWORK_PALETTE_H
#define QUARVIX_ARTWORK_PALETTE_H

#include <SDL.h>

// Magenta, the colour key of every play picture. It is the only entry whose colour
// falls in the near-magenta box, so art that never uses it never punches a hole.
constexpr Uint8 TRANSPARENT = 227;

// The colour SDL gives palette entry index.
SDL_Color paletteColour(int index);

// Gives an 8-bit surface the display's palette.
void setDisplayPalette(SDL_Surface* surface);

// The entry closest to (r, g, b), channel by channel; never TRANSPARENT, so art
// asked for magenta gets a slightly bluer violet instead.
Uint8 nearestIndex(int r, int g, int b);

// As nearestIndex, but each channel rounded up or down by a 4 x 4 ordered-dither
// threshold at (x, y), so smooth gradients survive the few levels per channel.
Uint8 ditheredIndex(double r, double g, double b, int x, int y);

// The 4 x 4 ordered-dither threshold at (x, y), in (0, 1): a coverage above it
// sets the pixel, so a fading coverage dissolves evenly.
double ditherThreshold(int x, int y);

#endif
