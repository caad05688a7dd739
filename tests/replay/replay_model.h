// An independent model of the game's rules, from which a replay test works out what
// the real game must log and show pass by pass: the clock of the fake platform,
// the main loop, the title, the play set-up, steering and the reload rule, launches,
// falls, the collision pass, explosions, the starfield and the head-up display, and
// the drawing of every picture with SDL 1.2's clipping and write-back of the
// destination rectangle. It knows the test pictures, so it paints the display too.
// Its numbers are the tests' copy of the rules (tests/support/rules.h), not the game's.
//
// Random numbers: the C library's rand() after srand(1), which the C standard makes
// the same sequence as a generator that was never seeded; the model takes them in
// the order the game does (240 for the stars, then one a launch).
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_MODEL_H
#define QUARVIX_TESTS_REPLAY_REPLAY_MODEL_H

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/replay/replay_pictures.h"
#include "tests/support/rules.h"

// One pass of input, as the replay script gives it.
struct ScriptPass {
    std::set<std::string> hold;  // key names held: left right up down space f5 ...
    int dx = 0;
    int dy = 0;
    int buttons = 0;
    std::vector<std::string> events;  // "escape", "f5", "quit" or another key name
};

using Frame = std::vector<Uint8>;  // 640 x 480 palette indices, row by row

using rule::DISPLAY_H;
using rule::DISPLAY_W;

class GameModel {
  public:
    GameModel(const PictureSet& pictures, Uint32 startMs);

    // Runs the script the way the game must, through to the program's end.
    void run(const std::vector<ScriptPass>& passes);

    // The log the replay driver must write, without its library and palette lines.
    const std::vector<std::string>& log() const { return lines; }
    // The display as flipped in each pass that flipped.
    const std::map<long, Frame>& flippedFrames() const { return flips; }
    // The display at each screenshot, by pass and count within the pass (from 1). A
    // screenshot taken before the first flip has an empty frame: nothing has been drawn,
    // and what a fresh display holds is up to the library (sdl12-compat leaves it
    // uninitialised).
    const std::map<std::pair<long, int>, Frame>& screenshots() const { return shots; }
    // The rand() values, the first 240 of them the stars'.
    int randValue(std::size_t i) const { return randomValues.at(i); }

  private:
    struct Sprite {
        int picture = 0;
        SDL_Rect rect = {0, 0, 0, 0};
        bool active = false;
    };
    struct Explosion {
        SDL_Rect rect = {0, 0, 0, 0};
        bool active = false;
        int frameIndex = 0;
    };
    struct Star {
        int x;
        int y;
        Uint8 colour;
    };

    void enterPlay(Uint32 t);
    void playFrame(const ScriptPass& in, Uint32 t);
    void controlShip(const ScriptPass& in, Uint32 t);
    void spawnEnemy(Uint32 t);  // the launch, by the game's name for it
    void checkCollisions();
    void moveStars();
    void drawFrame();
    void drawNumber(int x, int y, int value);
    // SDL_UpperBlit of a picture (whole, or through the source rectangle) onto the
    // display at dst, with its clipping and write-back.
    void blit(int picture, const SDL_Rect* source, SDL_Rect* dst);
    std::string flipLine(long pass, Uint32 t) const;
    std::string endLine(long pass) const;

    PictureSet pictures;
    std::vector<int> randomValues;
    std::size_t nextRandom = 0;
    Uint32 clock;
    Uint32 delayed = 0;
    int gameState = rule::TITLE;
    long flipCount = 0;
    bool playSetUp = false;
    Frame display;
    std::vector<std::string> lines;
    std::map<long, Frame> flips;
    std::map<std::pair<long, int>, Frame> shots;

    SDL_Rect ship = {0, 0, 0, 0};
    int lives = 0;
    int score = 0;
    int bulletPicture = BULLET1;
    Uint32 lastShot = 0;
    Sprite bullets[rule::POOL];
    Sprite enemies[rule::POOL];
    Explosion explosions[rule::POOL];
    int enemySpeed = rule::START_SPEED;
    int spawnCount = 0;
    Uint32 lastSpawnTime = 0;  // the launch timer
    Star stars[rule::STAR_LAYERS][rule::STARS_PER_LAYER] = {};
    SDL_Rect livesLabel = {0, 0, 0, 0};
    SDL_Rect scoreLabel = {0, 0, 0, 0};
};

#endif
