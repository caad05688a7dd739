// The scrolling background of play: three layers of 40 single-pixel stars that fall
// at 1, 2 and 3 pixels a frame, the slower layers dimmer.
#ifndef QUARVIX_DISPLAY_STARFIELD_H
#define QUARVIX_DISPLAY_STARFIELD_H

#include <SDL.h>

constexpr int STAR_LAYER_COUNT = 3;
constexpr int STARS_PER_LAYER = 40;
constexpr int STARFIELD_WIDTH = 640;   // pixels; columns are 0 to 639
constexpr int STARFIELD_HEIGHT = 480;  // pixels; rows are 0 to 479

struct Star {
    int x;          // column, fixed after set-up
    int y;          // row, growing as the star falls
    Uint32 colour;  // pixel value in the display's format
};

// Indexed [layer][index]; all zero until initStars.
extern Star Starfield[STAR_LAYER_COUNT][STARS_PER_LAYER];

// Speed of a layer in pixels a frame: 1, 2 or 3.
constexpr int starSpeed(int layer) {
    return layer + 1;
}

// Maps the three greys into surface's format and scatters the stars with the
// program's first 240 rand() values.
void initStars(const SDL_Surface* surface);

// Every star falls its layer's speed; one that would leave starts again on row 0.
void moveStars();

// Writes every star straight into surface's pixels; 8 and 16 bits per pixel only.
void drawStars(SDL_Surface* surface);

#endif
