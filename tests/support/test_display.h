// The one way tests open the game's display and make pictures: SDL's video under the
// dummy driver with the display the game asks for (640 x 480 x 8, the game's own
// flags) in `screen`, and surfaces of any depth in SDL's usual channel layout.
// Free of GoogleTest, so tools and benchmarks use it as well as test programs.
#ifndef QUARVIX_TESTS_SUPPORT_TEST_DISPLAY_H
#define QUARVIX_TESTS_SUPPORT_TEST_DISPLAY_H

#include <SDL.h>

// Starts SDL's video under the dummy driver and opens the game's display into
// `screen`, with `black` and `colourKey` mapped as start-up maps them and the clip
// rectangle the whole display. Throws std::runtime_error with SDL's reason.
void openTestDisplay();
// Shuts SDL down and nulls `screen`.
void closeTestDisplay();

// A w x h software surface of bpp bits (8, 15, 16, 24 or 32), filled with fill (a
// palette index, or a pixel value). An 8-bit one gets the display's palette while the
// display is open, so a blit onto it copies indices unchanged.
SDL_Surface* makeSurface(int w, int h, Uint8 fill = 0, int bpp = 8);

#endif
