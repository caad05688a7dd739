// What the application shell offers the rest of the game: the display surface,
// its two mapped colours, the game state and the input snapshot of the current pass.
#ifndef QUARVIX_SHELL_SHELL_PUBLIC_H
#define QUARVIX_SHELL_SHELL_PUBLIC_H

#include <SDL.h>

enum GameState : Sint32 {
    Title = 0,    // the title picture is shown until the player asks to start
    Loading = 1,  // the next pass sets up play
    Playing = 2,  // the game runs
};

constexpr int SCREEN_WIDTH = 640;   // pixels
constexpr int SCREEN_HEIGHT = 480;  // pixels
constexpr int SCREEN_BPP = 8;       // bits per pixel: mapped colours are palette indices
constexpr Uint32 VIDEO_FLAGS = SDL_HWSURFACE | SDL_HWACCEL | SDL_DOUBLEBUF | SDL_FULLSCREEN;
constexpr Uint32 FRAME_TIME_MS = 40;  // shortest pass: at most 25 passes a second

extern SDL_Surface* screen;  // the display; SDL owns it
extern Uint32 black;         // (0, 0, 0) in the display's format
extern Uint32 colourKey;     // (255, 0, 255) in the display's format: transparent in play pictures
extern GameState gameState;  // Title at start
extern bool quitRequested;   // Escape or window close seen; never cleared
extern Uint32 frameStart;    // tick count (ms) at the start of the current pass
extern Uint8* keyState;      // key states fetched by the current frame, indexed by SDLK_*
extern Uint8 mouseButtons;   // button mask fetched by the current frame; bit 0 is the left button

// Starts SDL and the display, shows the title and runs the main loop.
// Returns 0 when the loop ends; fatal start-up failures exit(1) instead.
int runGame();

// Start-up alone: SDL, the display, its colours, the exit handler and the title
// picture, in Title. Fatal failures exit(1) with their message.
void startGame();

// One pass of the main loop: its work, then the wait.
void runPass();

// The work of one pass, without its wait: frameStart, the events, the current
// state's frame. A loop that is paced from outside (the browser's) calls this alone.
void passWork();

// Busy-waits until FRAME_TIME_MS have passed since frameStart (unsigned difference).
void paceFrame();

// Handles one drained event: Escape and window close request the end, F5 saves a screenshot.
void handleEvent(const SDL_Event& event);

// Writes the display as "screenshot.bmp" in the working directory; failures are silent.
void saveScreenshot();

// The exit handler: releases what the current state holds, shows the cursor, shuts SDL down.
void cleanup();

#endif
