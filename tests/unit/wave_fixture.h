// A headless display, in-memory play pictures and a hand-driven clock for the tests
// of the enemy wave, the collisions, the explosions, the starfield and the HUD.
//
// WaveTest::SetUp opens the game's 640 x 480 x 8 display under the dummy driver,
// makes every play picture in memory (8 bits, the display's palette, so a blit copies
// palette indices unchanged and a pixel read back is the index written), creates the
// ship at (SHIP_X, SHIP_Y), the enemy and explosion pools and the HUD label rectangles,
// and resets the wave's globals. The clock is the fake platform's, standing at 1000
// (fake::now) until a test moves it or gives it a step (fake::step).
// TearDown releases it all through the game's own teardown and restores `platform`.
#ifndef QUARVIX_TESTS_UNIT_WAVE_FIXTURE_H
#define QUARVIX_TESTS_UNIT_WAVE_FIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "play/sprite.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_display.h"

namespace wave {

// Picture sizes, chosen so that no two are alike.
constexpr int ENEMY_W = 40;
constexpr int ENEMY_H = 30;
constexpr int SHIP_W = 32;
constexpr int SHIP_H = 24;
constexpr int SHIP_X = 300;
constexpr int SHIP_Y = 480 - SHIP_H;
constexpr int BULLET_W[4] = {4, 6, 8, 2};
constexpr int BULLET_H[4] = {10, 12, 14, 6};
constexpr int NUMS_W = 50;
constexpr int NUMS_H = 7;
constexpr int SCORE_LABEL_W = 60;
constexpr int LIVES_LABEL_W = 40;
constexpr int LABEL_H = 10;

// Palette indices of the solid pictures; 0 is the cleared display.
constexpr Uint8 ENEMY_COLOUR = 250;
constexpr Uint8 SHIP_COLOUR = 251;
constexpr Uint8 SCORE_LABEL_COLOUR = 252;
constexpr Uint8 LIVES_LABEL_COLOUR = 253;

// The explosion sheet: every picture k, every 5-column block and each half of the
// rows have an index of their own, so a pixel tells which part of which picture it is.
Uint8 explosionSheetColour(int picture, int column, int row);

// The digit sheet: column c (0 to 49) is index 30 + c on every row, so digit d's
// glyph column j is 30 + 5 d + j.
Uint8 digitSheetColour(int column);

// The 8-bit pixel at (x, y).
Uint8 pixel8(SDL_Surface* surface, int x, int y);
void setPixel8(SDL_Surface* surface, int x, int y, Uint8 value);

// Every byte of the surface's rows, padding included.
std::vector<Uint8> surfaceBytes(SDL_Surface* surface);

SDL_Rect makeRect(int x, int y, int w, int h);

// What the display should hold: black, with pixels painted where the rules put them,
// clipped to the display; later paint covers earlier.
class ExpectedScreen {
  public:
    ExpectedScreen();
    // Paints one pixel; off the display it is dropped, as the blit's clipping would.
    void put(int x, int y, Uint8 colour);
    // Whether the display holds exactly this; on failure, how many pixels differ and
    // the first of them.
    ::testing::AssertionResult matches() const;

  private:
    std::vector<Uint8> pixels;
};

class WaveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Takes enemy slot `slot` at (x, y), whatever the pool's order.
    Sprite& placeEnemy(int slot, int x, int y);
    // Takes bullet slot `slot` at (x, y) with bullet picture `picture`.
    Sprite& placeBullet(int slot, int x, int y, int picture = 0);
    void freeAllEnemies();
    void clearScreen();
};

}  // namespace wave

#endif
