// The shell's globals: one instance each for the whole run.
#include "shell/shell_public.h"

SDL_Surface* screen = nullptr;
Uint32 black = 0;
Uint32 colourKey = 0;
GameState gameState = Title;
bool quitRequested = false;
Uint32 frameStart = 0;
Uint8* keyState = nullptr;
Uint8 mouseButtons = 0;
