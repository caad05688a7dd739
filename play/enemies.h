// The enemy wave: 15 sprites sharing one picture, launched one at a time from the
// top edge and falling at one common speed that rises every 25th launch. The
// collision pass that hits them is in play/collisions.h.
#ifndef QUARVIX_PLAY_ENEMIES_H
#define QUARVIX_PLAY_ENEMIES_H

#include <SDL.h>

constexpr Uint32 LAUNCH_INTERVAL_MS = 600;  // a launch needs more than this since the last
constexpr int START_ENEMY_SPEED = 4;        // pixels a frame, downward
constexpr int LAUNCHES_PER_SPEED_STEP = 25;

extern int enemySpeed;        // pixels every active enemy falls a frame
extern int spawnCount;        // launches since the start or since the ship was last hit
extern Uint32 lastSpawnTime;  // the launch timer: ms of the last launch, or of createEnemies

// Allocates the enemy pool, every slot free and showing enemyImage, and starts the
// launch timer. Exits with a message when the memory can't be had.
void createEnemies();

// The launch: at most one enemy, at a random column of the top edge.
void spawnEnemy();

// Every active enemy falls enemySpeed pixels.
void moveEnemies();

#endif
