// The title screen.
#include "shell/title.h"

#include <cstdio>
#include <cstdlib>

#include "shell/display_picture.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

SDL_Surface* splashImage = nullptr;

void loadSplash() {
    // Opaque and whole on both libraries; blitted as it is every title pass.
    splashImage = loadDisplayPicture("images/splash.bmp");
    if (splashImage == nullptr) {
        std::printf("Can't load splash screen image!");
        std::exit(1);
    }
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
