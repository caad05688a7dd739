// What the browser layer's surfaces need from the display side, which the page and
// the headless replay build answer differently.
#ifndef QUARVIX_WEB_WEB_DISPLAY_H
#define QUARVIX_WEB_WEB_DISPLAY_H

#include <SDL.h>

// The display set by webSetVideoMode, or null before it.
SDL_Surface* webDisplay();
// A new 8-bit surface of w x h pixels with the default palette, all index 0; null
// when the memory can't be had. Made by the surfaces' code.
SDL_Surface* webNewDisplay(int w, int h);
// Starts what the browser's own SDL offers for flags: 0, or -1 when it can't.
int webPortInit(Uint32 flags);
// Called whenever a file written through webRWFromFile is closed.
void webFileClosed();

#endif
