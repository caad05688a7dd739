// The game in process for the soak (see soak_game.h).
#include "tests/soak/soak_game.h"

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/soak/soak_input.h"
#include "tests/soak/soak_platform.h"

namespace soak {

namespace {

// Bounds the wait for random input to hold space or the left button, so an input stream that never
// does fails the test instead of looping forever.
constexpr int MOST_TITLE_PASSES = 1000;

std::vector<PlayPicture> picturesWithTitle() {
    std::vector<PlayPicture> pictures = defaultPlayPictures();
    pictures.push_back({"splash.bmp", SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 146});
    return pictures;
}

}  // namespace

// The pictures member is built before this body runs, so the splash picture is already written
// when loadSplash() is called.
SoakGame::SoakGame(Uint32 startTicks) : pictures(picturesWithTitle()) {
    installScriptedPlatform(startTicks);
    openTestDisplay();
    SDL_ShowCursor(SDL_DISABLE);
    quitRequested = false;
    gameState = Title;
    loadSplash();
}

// The pictures member is destroyed only after this body, so it outlasts cleanup().
SoakGame::~SoakGame() {
    cleanup();
    screen = nullptr;
    gameState = Title;
    platform = sdlPlatform();
}

::testing::AssertionResult SoakGame::playFromTitle(Random& random, Uint32* loadingStart) {
    for (int pass = 0; gameState == Title; ++pass) {
        if (pass == MOST_TITLE_PASSES) {
            return ::testing::AssertionFailure()
                   << "still on the title after " << pass << " passes";
        }
        queueRandomInput(random);
        // Read after queuing and before the pass: queuing changes the held state at once, so this
        // is what the pass will find. A key pressed for an earlier pass and not released since
        // still counts.
        const bool start =
            keyHeld(SDLK_SPACE) || (buttonsHeld() & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
        runPass();
        if (gameState != (start ? Loading : Title)) {
            return ::testing::AssertionFailure()
                   << "title pass " << pass << " with start " << (start ? "held" : "not held")
                   << " left state " << gameState;
        }
    }
    queueRandomInput(random);
    *loadingStart = clockNow();
    runPass();
    if (gameState != Playing || ship == nullptr) {
        return ::testing::AssertionFailure() << "the Loading pass left state " << gameState;
    }
    // Half a ship right of the middle, its bottom on the display's bottom edge.
    const SDL_Rect& r = ship->rect();
    // The halves are whole-number divisions: a ship picture 41 pixels wide must start 20 right of
    // the middle.
    if (r.x != SCREEN_WIDTH / 2 + shipImage->w / 2 || r.y != SCREEN_HEIGHT - shipImage->h) {
        return ::testing::AssertionFailure() << "ship starts at (" << r.x << ", " << r.y << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace soak
