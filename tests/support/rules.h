// The game's rules as the tests write them down: one copy, read by every test oracle
// (the replay model, the soak, the unit tests' and the scenarios' expectations, the
// pad's shot check). On purpose not the game's constants, so that a change to the
// game alone fails the tests and the failure names the number here it no longer meets;
// a change to a rule is made here and in the game (docs/rules.md lists the places).
#ifndef QUARVIX_TESTS_SUPPORT_RULES_H
#define QUARVIX_TESTS_SUPPORT_RULES_H

#include <SDL.h>

namespace rule {
constexpr int TITLE = 0;  // the states, by the numbers the replay log shows
constexpr int LOADING = 1;
constexpr int PLAYING = 2;
constexpr int DISPLAY_W = 640;
constexpr int DISPLAY_H = 480;
constexpr Uint32 PASS_MS = 40;               // a pass lasts at least this long
constexpr Uint32 GAME_OVER_PAUSE_MS = 1000;  // the pause before the end, no lives left
constexpr int POOL = 15;                     // slots of each pool: bullets, enemies, explosions
constexpr int START_LIVES = 6;
constexpr int SHIP_STEP = 8;                 // pixels a frame the ship moves each way
constexpr int MOUSE_STEER = 2;               // relative motion, pixels, that steers
constexpr Uint32 RELOAD_MS = 400;            // a shot needs more than this since the last
constexpr int BULLET_STEP = 8;               // pixels a frame a bullet rises
constexpr Uint32 LAUNCH_MS = 600;            // a launch needs more than this since the last
constexpr int START_SPEED = 4;               // pixels a frame the enemies fall, at first
constexpr int LAUNCHES_PER_SPEED_STEP = 25;  // every so many launches they fall 1 faster
constexpr int POINTS_PER_KILL = 500;
constexpr int POINTS_PER_BULLET_PICTURE = 10000;  // a new bullet picture every so many points
constexpr int BULLET_PICTURES = 4;
constexpr int STAR_LAYERS = 3;  // layer n falls n + 1 pixels a frame
constexpr int STARS_PER_LAYER = 40;
constexpr int STARS_W = 640;  // the starfield's own bounds, pixels
constexpr int STARS_H = 480;
constexpr Uint8 STAR_GREYS[STAR_LAYERS] = {100, 150, 255};
constexpr int EXPLOSION_SIDE = 50;  // pixels of each square explosion picture
constexpr int EXPLOSION_PICTURES = 12;
constexpr int HUD_Y = 5;                     // top row of the labels and the numbers
constexpr int SCORE_LABEL_FROM_RIGHT = 100;  // pixels from the display's right edge
constexpr int SCORE_FROM_RIGHT = 50;
constexpr int LIVES_X = 30;
constexpr int GLYPH_ADVANCE = 5;  // pixels from one character of a number to the next
constexpr int GLYPH_CELL = 5;     // pixels from one digit's cell of the sheet to the next
constexpr int DIGIT_CELLS = 10;   // cells in the sheet's width
// The least waits that fire and that launch, for the tests that step the clock by one.
constexpr Uint32 RELOADED_MS = RELOAD_MS + 1;
constexpr Uint32 LAUNCHABLE_MS = LAUNCH_MS + 1;
}  // namespace rule

#endif
