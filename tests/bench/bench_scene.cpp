// The benchmarks' display, platform and worst-case scene.
#include "tests/bench/bench_scene.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_display.h"

namespace {

constexpr int BUSIEST_SCORE = 1234567890;  // ten digits: the widest score there is
constexpr int GAP = 10;                    // pixels between neighbours in the scene

// Lays out POOL_SIZE rectangles of w x h left to right from row y, wrapping as
// needed; returns the first free row below them.
template <typename T>
int layOut(T* pool, int w, int h, int y) {
    int x = GAP;
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (x + w > SCREEN_WIDTH) {
            x = GAP;
            y += h + GAP;
        }
        pool[i].setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
        pool[i].setActive(1);
        x += w + GAP;
    }
    return y + h + GAP;
}

}  // namespace

bool openBenchDisplay() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(QUARVIX_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "can't enter %s\n", QUARVIX_SOURCE_DIR);
        return false;
    }
    try {
        openTestDisplay();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

void closeBenchDisplay() {
    closeTestDisplay();
    platform = sdlPlatform();
}

void useBenchPlatform() {
    fake::install();
    // A second between reads: every shot and launch is due whenever it is asked.
    fake::step = 1000;
    fake::tickReadLimit = 0;
    fake::keys[SDLK_SPACE] = 1;
    fake::presentEvery = 1;  // every flip is SDL's own, as it costs in the game
}

void resetBusiestScene() {
    ship->setScore(BUSIEST_SCORE);
    ship->setLives(START_LIVES);
    // Enemies at the top, falling; bullets well below them, rising; the explosions
    // below those, where nothing collides with them.
    int y = layOut(enemies, enemyImage->w, enemyImage->h, GAP);
    y = layOut(ship->bullets(), bulletImages[BULLET_IMAGE_COUNT - 1]->w,
               bulletImages[BULLET_IMAGE_COUNT - 1]->h, y + 4 * GAP);
    layOut(explosions, EXPLOSION_SIZE, EXPLOSION_SIZE, y);
    for (int i = 0; i < POOL_SIZE; ++i) {
        ship->bullets()[i].setImage(bulletImages[BULLET_IMAGE_COUNT - 1]);
        // Mid-animation: every explosion draws a picture this frame.
        explosions[i].frameIndex = EXPLOSION_FRAMES / 2;
    }
}

namespace {

// A blit writes the clipped rectangle back: a smaller one means part was cut off.
bool drawnWhole(const Sprite& sprite, int w, int h) {
    return sprite.rect().w == w && sprite.rect().h == h;
}

// Still in flight, and drawn whole.
bool inFlight(const Sprite& sprite, int w, int h) {
    return sprite.isActive() != 0 && drawnWhole(sprite, w, h);
}

}  // namespace

bool busiestSceneHeld() {
    const SDL_Surface* bullet = bulletImages[BULLET_IMAGE_COUNT - 1];
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (!inFlight(ship->bullets()[i], bullet->w, bullet->h) ||
            !inFlight(enemies[i], enemyImage->w, enemyImage->h) ||
            !inFlight(explosions[i], EXPLOSION_SIZE, EXPLOSION_SIZE)) {
            return false;
        }
    }
    // The ship has no use for its flag: it is drawn whatever the flag holds.
    return drawnWhole(*ship, shipImage->w, shipImage->h) && ship->lives() == START_LIVES &&
           ship->score() == BUSIEST_SCORE;
}
