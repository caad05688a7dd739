// Start-up of SDL and the display, the main loop around it, and the exit handler
// through which every end passes once SDL is up.
#include <cstdio>
#include <cstdlib>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"

void startGame() {
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        std::printf("Can't init the SDL: %s", SDL_GetError());
        std::exit(1);
    }
    std::atexit(cleanup);

    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, VIDEO_FLAGS);
    if (screen == nullptr) {
        std::printf("Can't switch the video mode: %s", SDL_GetError());
        std::exit(1);
    }
    black = SDL_MapRGB(screen->format, 0, 0, 0);
    colourKey = SDL_MapRGB(screen->format, 255, 0, 255);
    // sdl12-compat hands over the display uninitialised where the classic library
    // clears it; clearing it here makes an early screenshot the same on both.
    SDL_FillRect(screen, nullptr, black);
    SDL_SetClipRect(screen, nullptr);
    SDL_WM_SetCaption("Quarvix - GFX and Code by Morvash", nullptr);
    SDL_ShowCursor(SDL_DISABLE);
    // Once the display is up, so that a pad changes nothing before it: no message,
    // no status, no step moved.
    platform.startPads();
    gameState = Title;
    loadSplash();
}

int runGame() {
    startGame();
    // The end request is honoured only between passes: a begun pass always finishes.
    while (!quitRequested) {
        runPass();
    }
    return 0;
}

void cleanup() {
    switch (gameState) {
        case Title:
            freeSplash();
            break;
        case Playing:
            teardownPlay();
            break;
        case Loading:
            break;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Quit();
}
