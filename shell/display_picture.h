// A picture file read for the 8-bit display: the same pixels on both SDL 1.2
// libraries, whatever colour depth and alpha channel the file has.
#ifndef QUARVIX_SHELL_DISPLAY_PICTURE_H
#define QUARVIX_SHELL_DISPLAY_PICTURE_H

#include <SDL.h>

// Reads path as loadCheckedBmp does, with any alpha channel switched off (see-through
// play pixels come from the colour key alone) and 32-bit pixels turned into 24-bit
// ones; every other picture keeps its file's format. Null, after a line on stderr
// saying why, when no picture can be had. The caller owns the result.
SDL_Surface* loadDisplayPicture(const char* path);

// The same for a picture already read by the checked loader, which it takes over:
// the picture itself, or its 24-bit copy; null (the picture freed) when there is no
// memory for the copy.
SDL_Surface* readyDisplayPicture(SDL_Surface* picture);

#endif
