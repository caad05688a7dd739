// The title screen.
#include "shell/title.h"

#include <cstdio>
#include <cstdlib>

#include "shell/checked_bmp.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

SDL_Surface* splashImage = nullptr;

void loadSplash() {
    splashImage = loadCheckedBmp("images/splash.bmp");
    if (splashImage == nullptr) {
        std::printf("Can't load splash screen image!");
        std::exit(1);
    }
    // sdl12-compat gives 32-bit and alpha-masked pictures an alpha channel that SDL 1.2
    // never gives them; switched off, the title is drawn whole and opaque on both.
    SDL_SetAlpha(splashImage, 0, SDL_ALPHA_OPAQUE);
}

void titleFrame() {
    // Reading the motion here also restarts SDL's count of it, so the first play
    // frame sees only motion made after the title.
    mouseButtons = platform.relativeMouse(nullptr, nullptr);
    keyState = platform.keyState();
    // Held state, not presses: a tap between two title passes goes unseen.
    if (keyState[SDLK_SPACE] != 0 || (mouseButtons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0) {
        gameState = Loading;
        return;
    }
    SDL_UpperBlit(splashImage, nullptr, screen, nullptr);
    platform.flip(screen);
}

void freeSplash() {
    if (splashImage != nullptr) {
        SDL_FreeSurface(splashImage);
        splashImage = nullptr;
    }
}
