// The wave tests' display, pictures and clock.
#include "tests/unit/wave_fixture.h"

#include <cstdlib>
#include <cstring>

#include "display/hud.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_display.h"

namespace wave {

// Colours blocks of 5 columns by 25 rows, giving each 50 x 50 picture 20 values of its own:
// picture 0 uses 1 to 20, picture 11 uses 221 to 240. None is 0, the colour of the cleared screen,
// so a wrong picture or offset shows up.
Uint8 explosionSheetColour(int picture, int column, int row) {
    return static_cast<Uint8>(1 + 20 * picture + 2 * (column / 5) + row / 25);
}

// Depends on the column alone, so a digit cut from the wrong place differs. Values stay distinct
// up to column 225; column 226 would wrap to 0.
Uint8 digitSheetColour(int column) {
    return static_cast<Uint8>(30 + column);
}

Uint8 pixel8(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x];
}

void setPixel8(SDL_Surface* surface, int x, int y, Uint8 value) {
    static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x] = value;
}

// Copies whole rows of pitch bytes, padding included, so a stray write past the visible width is
// caught too. Offsets into the result must use the pitch, not the width.
std::vector<Uint8> surfaceBytes(SDL_Surface* surface) {
    const Uint8* bytes = static_cast<const Uint8*>(surface->pixels);
    return std::vector<Uint8>(bytes, bytes + surface->pitch * surface->h);
}

SDL_Rect makeRect(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

// The order matters: the pictures are made before the ship, whose constructor is given two of
// them.
void WaveTest::SetUp() {
    openTestDisplay();
    // The pixel helpers here address one byte per pixel, so a display of another depth ends the
    // test at once.
    ASSERT_EQ(screen->format->BitsPerPixel, 8);
    clearScreen();

    fake::install(fake::Clock::Stepping, 1000);
    fake::step = 0;

    enemyImage = makeSurface(ENEMY_W, ENEMY_H, ENEMY_COLOUR);
    shipImage = makeSurface(SHIP_W, SHIP_H, SHIP_COLOUR);
    for (int i = 0; i < BULLET_IMAGE_COUNT; ++i) {
        bulletImages[i] = makeSurface(BULLET_W[i], BULLET_H[i], static_cast<Uint8>(240 + i));
    }
    destructionsImage = makeSurface(12 * 50, 50, 0);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 12 * 50; ++x) {
            // For example, x = 130 is column 30 of picture 2: 53 in the upper 25 rows and 54
            // below.
            setPixel8(destructionsImage, x, y, explosionSheetColour(x / 50, x % 50, y));
        }
    }
    numsImage = makeSurface(NUMS_W, NUMS_H, 0);
    for (int y = 0; y < NUMS_H; ++y) {
        for (int x = 0; x < NUMS_W; ++x) {
            setPixel8(numsImage, x, y, digitSheetColour(x));
        }
    }
    scoreImage = makeSurface(SCORE_LABEL_W, LABEL_H, SCORE_LABEL_COLOUR);
    livesImage = makeSurface(LIVES_LABEL_W, LABEL_H, LIVES_LABEL_COLOUR);

    enemySpeed = START_ENEMY_SPEED;
    spawnCount = 0;
    ship = new Ship(shipImage, bulletImages[0]);
    ship->setPosition(SHIP_X, SHIP_Y);
    createEnemies();
    createExplosions();
    setHudLabelRects();
}

// Puts the shared globals back, so a test's speed, spawn count or fake clock doesn't leak into the
// next one.
void WaveTest::TearDown() {
    teardownPlay();
    enemySpeed = START_ENEMY_SPEED;
    spawnCount = 0;
    lastSpawnTime = 0;
    platform = sdlPlatform();
    closeTestDisplay();
}

// Returns the pool's own sprite, not a copy, so changes made through it act on the slot. The image
// stays as it was.
Sprite& WaveTest::placeEnemy(int slot, int x, int y) {
    Sprite& enemy = enemies[slot];
    enemy.setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
    enemy.setActive(1);
    return enemy;
}

Sprite& WaveTest::placeBullet(int slot, int x, int y, int picture) {
    Sprite& bullet = ship->bullets()[slot];
    // Also sets the rectangle's size from the chosen picture, so collision and drawing use that
    // picture's width and height.
    bullet.setImage(bulletImages[picture]);
    bullet.setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
    bullet.setActive(1);
    return bullet;
}

void WaveTest::freeAllEnemies() {
    for (int i = 0; i < POOL_SIZE; ++i) {
        enemies[i].setActive(0);
    }
}

void WaveTest::clearScreen() {
    SDL_FillRect(screen, nullptr, 0);
}

ExpectedScreen::ExpectedScreen() : pixels(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {}

// Points off the display are dropped, so a test can describe a partly visible sprite without
// clipping it first. A later put replaces an earlier one, so call it in drawing order.
void ExpectedScreen::put(int x, int y, Uint8 colour) {
    if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) {
        pixels[y * SCREEN_WIDTH + x] = colour;
    }
}

::testing::AssertionResult ExpectedScreen::matches() const {
    int wrong = 0;
    int firstX = 0;
    int firstY = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The display is addressed by its pitch, while the expected pixels are packed at
            // SCREEN_WIDTH per row.
            if (pixel8(screen, x, y) != pixels[y * SCREEN_WIDTH + x]) {
                if (wrong == 0) {
                    firstX = x;
                    firstY = y;
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << wrong << " pixels differ, the first at (" << firstX << ", " << firstY
           << "): " << int{pixel8(screen, firstX, firstY)} << " instead of "
           << int{pixels[firstY * SCREEN_WIDTH + firstX]};
}

}  // namespace wave
