// One pass of the main loop: drain the events, run the current state's frame,
// then hold the pass to its 40 ms by busy-waiting on the tick count.
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"

namespace {
SDL_Event event;  // one record, reused by every poll
}

void saveScreenshot() {
    // A file that can't be written gives no message: the player only loses the picture.
    SDL_RWops* file = SDL_RWFromFile("screenshot.bmp", "wb");
    if (file != nullptr) {
        SDL_SaveBMP_RW(screen, file, 1);
    }
}

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                quitRequested = true;
            } else if (e.key.keysym.sym == SDLK_F5) {
                saveScreenshot();
            }
            break;
        case SDL_QUIT:
            quitRequested = true;
            break;
        default:
            break;
    }
}

void paceFrame() {
    // Unsigned difference: the wait keeps its length when the tick counter wraps.
    while (static_cast<Uint32>(platform.ticks() - frameStart) < FRAME_TIME_MS) {
    }
}

void passWork() {
    frameStart = platform.ticks();
    // The whole queue is drained even after a quit request: every event counts this pass.
    while (platform.pollEvent(&event) != 0) {
        handleEvent(event);
    }
    switch (gameState) {
        case Title:
            titleFrame();
            break;
        case Loading:
            enterPlay();
            break;
        case Playing:
            playFrame();
            break;
    }
}

void runPass() {
    passWork();
    paceFrame();
}
