// Pictures and display contents for the shell and title tests, all drawn from the
// display's own palette so that every pixel has one exact index to expect.
// Needs the display open (openTestDisplay of the play fixture).
#ifndef QUARVIX_TESTS_UNIT_SHELL_SCREEN_H
#define QUARVIX_TESTS_UNIT_SHELL_SCREEN_H

#include <SDL.h>

// The palette index that pattern `seed` puts at (x, y); seeds give different contents.
Uint8 patternIndex(int seed, int x, int y);

// A w x h picture at 24 bits per pixel, as pictures come from files, whose pixel at
// (x, y) is the display's palette colour patternIndex(seed, x, y). The caller owns it.
SDL_Surface* makePatternPicture(int seed, int w, int h);

// Writes pattern `seed` straight into the display's pixels.
void fillScreenWithPattern(int seed);

// Display pixels that differ from pattern `seed` inside the w x h rectangle at the
// top-left corner (inside == true) or outside it (inside == false).
long screenMismatches(int seed, int w, int h, bool inside);

// Pixels of the BMP at path whose decoded colour is not the display's palette colour
// of pattern `seed`; -1 when the file can't be read or isn't display-sized.
long bmpMismatches(const char* path, int seed);

#endif
