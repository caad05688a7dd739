// Reading a BMP picture file that comes from outside the program.
// SDL 1.2's own loaders accept some headers that later make a blit read outside
// the pixel buffer, or that take gigabytes to load; these are refused beforehand.
#ifndef QUARVIX_SHELL_PICTURE_CHECK_CHECKED_BMP_H
#define QUARVIX_SHELL_PICTURE_CHECK_CHECKED_BMP_H

#include <SDL.h>

#include <cstddef>
#include <string>

constexpr int MAX_BMP_SIDE = 4096;  // pixels; far above any picture the game can show

// bytes; the largest file a well-formed header can describe: a square of the largest side at
// 32 bits, with room for the longest header, a full palette and some slack.
constexpr std::size_t MAX_BMP_FILE_BYTES = std::size_t{MAX_BMP_SIDE} * MAX_BMP_SIDE * 4 + 64 * 1024;

// Why the first bytes of a BMP file of fileSize bytes are refused, in a player's words
// and with what to do about it; empty when they are well-formed.
std::string bmpHeaderProblem(const Uint8* header, std::size_t headerBytes, long fileSize);

// True when the first bytes of a BMP file of fileSize bytes describe a picture
// that both SDL 1.2 libraries read the same way and that fits in the file.
bool bmpHeaderIsWellFormed(const Uint8* header, std::size_t headerBytes, long fileSize);

// Checks the header of the size bytes of a BMP file in memory and, when well-formed, has
// SDL_LoadBMP_RW decode them from a copy; a paletted picture with a header longer than
// 40 bytes is handed over rewritten with the 40-byte header. Null for a refused
// picture, with the reason in why when given; the picture keeps its file's format.
SDL_Surface* loadCheckedBmpFromMemory(const Uint8* bytes, std::size_t size,
                                      std::string* why = nullptr);

// Reads the whole file at path and loads it as loadCheckedBmpFromMemory does. It reads
// with stdio rather than an SDL file stream, as errno tells a missing file (what a
// player is most likely to meet) from one that can't be opened. Null for a missing,
// unreadable, too large or refused file, after a line on stderr: the path and why.
SDL_Surface* loadCheckedBmp(const char* path);

#endif
