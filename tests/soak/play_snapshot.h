// Everything of the play state that the soak's rule checks look at, copied at the
// end of a pass, and the input the game could read during the next pass.
#ifndef QUARVIX_TESTS_SOAK_PLAY_SNAPSHOT_H
#define QUARVIX_TESTS_SOAK_PLAY_SNAPSHOT_H

#include <SDL.h>

#include "display/starfield.h"
#include "play/sprite.h"

namespace soak {

struct SpriteState {
    bool active;
    SDL_Rect rect;
    const SDL_Surface* image;
};

struct ExplosionState {
    bool active;
    SDL_Rect rect;
    const SDL_Surface* image;
    int frameIndex;
};

struct PlaySnapshot {
    int score;
    int lives;
    SDL_Rect shipRect;
    SpriteState bullets[POOL_SIZE];
    SpriteState enemies[POOL_SIZE];
    ExplosionState explosions[POOL_SIZE];
    Star stars[STAR_LAYER_COUNT][STARS_PER_LAYER];
    int enemySpeed;
    int spawnCount;
    Uint32 lastSpawnTime;
};

// The play state as it is now; play must have been entered.
PlaySnapshot takeSnapshot();

// What a pass about to run will read: the clock at its start, and the steering and
// fire requests held on the keyboard or pending from the mouse.
struct PassInput {
    Uint32 startTicks;
    bool left, right, up, down, fire;
};

// The scripted platform's state, as the next pass will find it.
PassInput takePassInput();

}  // namespace soak

#endif
