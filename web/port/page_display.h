// The page's canvas: SDL's 8-bit display shown through its palette after each flip.
#ifndef QUARVIX_WEB_PORT_PAGE_DISPLAY_H
#define QUARVIX_WEB_PORT_PAGE_DISPLAY_H

#include <SDL.h>

// Shows the surface's pixels, through its palette, on the page's canvas (Module.canvas),
// which must be as large as the surface; surfaces larger than the display are cut.
void showFrame(SDL_Surface* surface);

#endif
