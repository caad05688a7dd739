// The browser's answers to the SDL 1.2 calls that its own SDL port gets wrong for
// this game: an 8-bit display with SDL 1.2's default palette, colour keys, the
// clipped rectangle written back by a blit, picture conversion, BMP files read and
// written, and streams over memory and files. Emscripten's port keeps input, time
// and the canvas. Declared under names of their own; web/sdl_renames.h points the
// game's calls at them.
#ifndef QUARVIX_WEB_SDL_LAYER_H
#define QUARVIX_WEB_SDL_LAYER_H

#include <SDL.h>

// The port's headers lack this one, though its JavaScript side has it.
extern "C" Uint8* SDL_GetKeyState(int* numkeys);

int webInit(Uint32 flags);
Uint32 webWasInit(Uint32 flags);
void webQuit();
int webShowCursor(int toggle);
// A software display of width x height pixels at 8 bits per pixel with SDL 1.2's
// default 3-3-2 palette, whatever bpp and flags ask; null when one is already set.
SDL_Surface* webSetVideoMode(int width, int height, int bpp, Uint32 flags);
// Shows the display on the page (headless builds: does nothing). 0.
int webFlip(SDL_Surface* screen);

Uint32 webMapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);
int webFillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour);
SDL_bool webSetClipRect(SDL_Surface* surface, const SDL_Rect* rect);
void webFreeSurface(SDL_Surface* surface);
int webSetAlpha(SDL_Surface* surface, Uint32 flags, Uint8 alpha);
int webSetColorKey(SDL_Surface* surface, int flags, Uint32 key);
// SDL 1.2's blit: clips to the source and to dst's clip rectangle and writes the
// clipped rectangle back into dstRect (w = h = 0 when nothing is drawn).
int webUpperBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);
// A copy in the display's format (8 bits, its palette), no colour key; null before a display.
SDL_Surface* webDisplayFormat(SDL_Surface* surface);
// An 8-bit surface with the default palette, or a 24- or 32-bit one with red, green and
// blue masks 0xFF0000, 0x00FF00 and 0x0000FF and no alpha; null for anything else.
SDL_Surface* webCreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rMask,
                                 Uint32 gMask, Uint32 bMask, Uint32 aMask);
int webLockSurface(SDL_Surface* surface);
void webUnlockSurface(SDL_Surface* surface);

// BMP pictures: 1, 4 and 8 bits become 8-bit surfaces with the file's palette,
// 16, 24 and 32 bits become 32-bit XRGB surfaces, as SDL 1.2 reads them.
SDL_Surface* webLoadBMP_RW(SDL_RWops* src, int freeSrc);
// Writes an 8-bit surface as an 8-bit BMP with its palette; -1 for other depths.
int webSaveBMP_RW(SDL_Surface* surface, SDL_RWops* dst, int freeDst);
// "rb": the whole file read into memory; "wb": a stdio file. Null when it can't be opened.
SDL_RWops* webRWFromFile(const char* path, const char* mode);
SDL_RWops* webRWFromMem(void* mem, int size);

// Relative mouse motion summed over the events drained since the last call, and
// the button mask.
Uint8 webGetRelativeMouseState(int* dx, int* dy);
// SDL_PollEvent, noting mouse motion for webGetRelativeMouseState.
int webPollEvent(SDL_Event* event);

#endif
