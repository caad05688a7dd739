// Reading a BMP picture file that comes from outside the program.
// SDL 1.2's own loaders accept some headers that later make a blit read outside
// the pixel buffer, or that take gigabytes to load; these are refused beforehand.
#ifndef QUARVIX_SHELL_CHECKED_BMP_H
#define QUARVIX_SHELL_CHECKED_BMP_H

#include <SDL.h>

#include <cstddef>

constexpr int MAX_BMP_SIDE = 4096;  // pixels; far above any picture the game can show

// True when the first bytes of a BMP file of fileSize bytes describe a picture
// that both SDL 1.2 libraries read the same way and that fits in the file.
bool bmpHeaderIsSound(const Uint8* header, std::size_t headerBytes, long fileSize);

// Opens path with mode "rb", checks its header and, when sound, reads it with
// SDL_LoadBMP_RW (which closes the stream). Null for a missing, unreadable or
// refused file; the picture keeps its file's format.
SDL_Surface* loadCheckedBmp(const char* path);

#endif
