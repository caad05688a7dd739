// Explosions: a 12-picture animation of 50 x 50 pictures from one sheet, one picture
// a play frame, left where an enemy was destroyed. They take no part in collisions.
#ifndef QUARVIX_PLAY_EXPLOSION_H
#define QUARVIX_PLAY_EXPLOSION_H

#include <SDL.h>

#include "play/sprite.h"

constexpr int EXPLOSION_FRAMES = 12;  // pictures on the sheet, shown left to right
constexpr int EXPLOSION_SIZE = 50;    // pixels, each side of one picture

class Explosion : public Sprite {
  public:
    // A free explosion at picture 0, its source 50 x 50 at the sheet's top row.
    Explosion();
    // Draws the current picture onto dst and advances; after the last picture it
    // frees the slot and rewinds to picture 0 without drawing.
    void drawFrame(SDL_Surface* dst);
    int frame() const { return frameIndex; }

    SDL_Rect sourceRect;  // the part of the sheet drawn; x is set before each draw
    int frameIndex;       // next picture to draw, 0 to 12; 0 while free
};

// Allocates the explosion pool over destructionsImage, each 50 x 50. Exits with a
// message when the memory can't be had.
void createExplosions();

// Starts an explosion with its top-left corner at (x, y) pixels in the first free
// slot; a full pool shows none.
void spawnExplosion(int x, int y);

// Draws every active explosion onto the display.
void drawExplosions();

#endif
