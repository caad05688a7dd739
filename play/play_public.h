// What the play state offers the shell and the display: its set-up, its frame,
// its teardown, and the pictures and objects it owns from set-up to teardown.
#ifndef QUARVIX_PLAY_PLAY_PUBLIC_H
#define QUARVIX_PLAY_PLAY_PUBLIC_H

#include <SDL.h>

#include "play/explosion.h"
#include "play/ship.h"
#include "play/sprite.h"

constexpr int BULLET_IMAGE_COUNT = 4;
constexpr Uint32 GAME_OVER_DELAY_MS = 1000;

// Pictures in the display format with the magenta colour key; null until loaded.
extern SDL_Surface* numsImage;
extern SDL_Surface* scoreImage;
extern SDL_Surface* livesImage;
extern SDL_Surface* shipImage;
extern SDL_Surface* bulletImages[BULLET_IMAGE_COUNT];
extern SDL_Surface* enemyImage;
extern SDL_Surface* destructionsImage;

extern Ship* ship;             // the player's ship
extern Sprite* enemies;        // POOL_SIZE enemies
extern Explosion* explosions;  // POOL_SIZE explosions

// Reads a BMP and converts it to the display format; null when no picture can be
// had from the file. Sets no colour key. The caller owns the result.
SDL_Surface* loadImage(const char* path);

// The Loading pass: switches to Playing, loads every play picture (exit 1 with the
// picture's message on failure) and creates the ship, the pools and the starfield.
void enterPlay();

// One frame of play: game-over test, all updates, then all drawing and one flip.
void playFrame();

// Releases whatever of the play state exists, also after a failed set-up.
void teardownPlay();

#endif
