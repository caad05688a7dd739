// SDL's default 8-bit palette and colour picking in it.
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace {

// SDL spreads a 3-bit level over a byte by repeating its bits; 2-bit levels are
// multiples of 85. The two 1.2 libraries agree on these values.
int redGreenLevel(int level) {
    // Level 5, binary 101, gives 160 + 20 + 2 = 182; level 7 gives 255.
    return (level << 5) | (level << 2) | (level >> 1);
}
int blueLevel(int level) {
    return level * 85;
}

Uint8 indexOf(int r, int g, int b) {
    int index = (r << 5) | (g << 2) | b;
    // Only red 7, green 0, blue 3 packs to 227, so no other colour is shifted.
    if (index == TRANSPARENT) {
        index -= 32;  // one red level down: (219, 0, 255)
    }
    return static_cast<Uint8>(index);
}

int nearestLevel(int value, int levels, int (*level)(int)) {
    int best = 0;
    for (int i = 1; i < levels; ++i) {
        // The strict comparison keeps the lower level on a tie: red 18 lies midway between 0 and
        // 36 and becomes 0.
        if (std::abs(level(i) - value) < std::abs(level(best) - value)) {
            best = i;
        }
    }
    return best;
}

// Bayer thresholds in (0, 1).
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int ditheredLevel(double value, int levels, int (*level)(int), double threshold) {
    value = std::clamp(value, 0.0, 255.0);
    int low = 0;
    while (low + 1 < levels && level(low + 1) <= value) {
        ++low;
    }
    // At the top level there is no higher neighbour to round to.
    if (low + 1 >= levels) {
        return low;
    }
    const double fraction = (value - level(low)) / (level(low + 1) - level(low));
    // Red 50 lies between 36 and 73 at fraction 14 / 37, about 0.38. Six of the sixteen thresholds
    // are below that, so six pixels in each 4 x 4 tile take 73 and the others 36.
    return fraction > threshold ? low + 1 : low;
}

}  // namespace

SDL_Color paletteColour(int index) {
    SDL_Color colour;
    colour.r = static_cast<Uint8>(redGreenLevel((index >> 5) & 7));
    colour.g = static_cast<Uint8>(redGreenLevel((index >> 2) & 7));
    colour.b = static_cast<Uint8>(blueLevel(index & 3));
    colour.unused = 0;
    return colour;
}

void setDisplayPalette(SDL_Surface* surface) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = paletteColour(i);
    }
    SDL_SetColors(surface, colours, 0, 256);
}

Uint8 nearestIndex(int r, int g, int b) {
    return indexOf(nearestLevel(r, 8, redGreenLevel), nearestLevel(g, 8, redGreenLevel),
                   nearestLevel(b, 4, blueLevel));
}

double ditherThreshold(int x, int y) {
    // The half step keeps thresholds between 1/32 and 31/32, so a coverage of 0 sets no pixel and
    // a coverage of 1 sets every one.
    return (BAYER[y & 3][x & 3] + 0.5) / 16.0;
}

Uint8 ditheredIndex(double r, double g, double b, int x, int y) {
    // All three channels share one threshold, so equal fractions round the same way within a
    // pixel.
    const double threshold = ditherThreshold(x, y);
    return indexOf(ditheredLevel(r, 8, redGreenLevel, threshold),
                   ditheredLevel(g, 8, redGreenLevel, threshold),
                   ditheredLevel(b, 4, blueLevel, threshold));
}
