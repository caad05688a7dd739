// A hash of what a flip shows, for comparing runs across builds: the surface's
// pixels row by row, without the padding at the end of each row.
#ifndef QUARVIX_RUNS_FRAME_HASH_H
#define QUARVIX_RUNS_FRAME_HASH_H

#include <SDL.h>

// 64-bit FNV-1a over the width * bytes-per-pixel bytes of every row, top to bottom.
// Locks the surface when SDL asks for it.
Uint64 frameHash(SDL_Surface* surface);

// Writes hash as 16 lowercase hexadecimal digits and a NUL into out.
void formatFrameHash(Uint64 hash, char out[17]);

#endif
