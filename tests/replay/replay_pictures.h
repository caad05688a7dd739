// Test pictures for replays, made so that "which picture is drawn where" can be read
// back from a pixel's palette index.
//
// Every colour is an entry of the display's 3-3-2 palette, so a picture converted to
// the display format keeps exactly the indices it was painted with. Each play picture
// has its last column (of each cell, for the two sheets) in magenta, the colour key,
// so that the colour key's transparency shows in every blit. The title picture has an
// opaque magenta square: it gets no colour key.
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_PICTURES_H
#define QUARVIX_TESTS_REPLAY_REPLAY_PICTURES_H

#include <SDL.h>

#include <array>
#include <string>

#include "tests/support/palette_332.h"

constexpr Uint8 MAGENTA_INDEX = 227;  // (255, 0, 255) in the 3-3-2 palette

// The index of the palette entry nearest to (r, g, b), as SDL_MapRGB finds it.
Uint8 nearestIndex(Uint8 r, Uint8 g, Uint8 b);

enum PictureId {
    SPLASH,
    NUMS,
    SCORE_LABEL,
    LIVES_LABEL,
    SHIP,
    BULLET1,
    BULLET2,
    BULLET3,
    BULLET4,
    ENEMY,
    DESTRUCTIONS,
    PICTURE_COUNT
};

struct TestPicture {
    std::string file;  // under images/
    int w;
    int h;
    Uint8 colour;  // index of the first cell (or of the whole picture)
    int cell;      // width of a cell on a sheet (the cell k has colour + k); 0: one piece
    bool keyed;    // drawn with the magenta colour key
    // The palette index of the picture's pixel (u, v).
    Uint8 pixel(int u, int v) const;
};

using PictureSet = std::array<TestPicture, PICTURE_COUNT>;

// splash 640 x 480; nums 50 x 10 (digit d: index 20 + d); score label 53 x 10; lives
// label 32 x 10; ship 33 x 20; bullets 5 x 8, 7 x 10, 9 x 12, 3 x 6; enemy 30 x 30;
// explosion sheet 600 x 50 (picture k: index 80 + k).
PictureSet standardPictures();

// Writes every picture of the set as a 24-bit BMP into dir/images/.
void writePictures(const PictureSet& set, const std::string& dir);

#endif
