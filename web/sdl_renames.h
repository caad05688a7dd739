// Included before every source of the game in the browser builds (-include): points
// the game's SDL calls at the browser layer of web/sdl_layer.h, so that the game's
// own files stay as they are on the desktop.
#ifndef QUARVIX_WEB_SDL_RENAMES_H
#define QUARVIX_WEB_SDL_RENAMES_H

#include <SDL.h>

#include "web/sdl_layer.h"

#define SDL_Init webInit
#define SDL_WasInit webWasInit
#define SDL_Quit webQuit
#define SDL_ShowCursor webShowCursor
#define SDL_SetVideoMode webSetVideoMode
#define SDL_Flip webFlip
#define SDL_MapRGB webMapRGB
#define SDL_FillRect webFillRect
#define SDL_SetClipRect webSetClipRect
#define SDL_FreeSurface webFreeSurface
#define SDL_SetAlpha webSetAlpha
#define SDL_SetColorKey webSetColorKey
#define SDL_UpperBlit webUpperBlit
#define SDL_DisplayFormat webDisplayFormat
#define SDL_CreateRGBSurface webCreateRGBSurface
#define SDL_LockSurface webLockSurface
#define SDL_UnlockSurface webUnlockSurface
#define SDL_LoadBMP_RW webLoadBMP_RW
#define SDL_SaveBMP_RW webSaveBMP_RW
#define SDL_RWFromFile webRWFromFile
#define SDL_RWFromMem webRWFromMem
#define SDL_GetRelativeMouseState webGetRelativeMouseState
#define SDL_PollEvent webPollEvent

#endif
