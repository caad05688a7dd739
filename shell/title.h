// The title screen: one full-screen picture shown until the player holds space
// or the left mouse button.
#ifndef QUARVIX_SHELL_TITLE_H
#define QUARVIX_SHELL_TITLE_H

#include <SDL.h>

// The title picture in its file's own format, with no colour key; null until loaded.
extern SDL_Surface* splashImage;

// Loads "images/splash.bmp" or ends the program with status 1.
void loadSplash();

// One title pass: leaves for Loading when space or the left button is held,
// otherwise draws the picture and flips.
void titleFrame();

// Releases the title picture, if there is one.
void freeSplash();

#endif
