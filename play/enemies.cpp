// Enemy launch and fall.
#include "play/enemies.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

int enemySpeed = START_ENEMY_SPEED;
int spawnCount = 0;
Uint32 lastSpawnTime = 0;

void createEnemies() {
    enemies = new (std::nothrow) Sprite[POOL_SIZE];
    if (enemies == nullptr) {
        std::printf("Can't allocate enemies!");
        std::exit(1);
    }
    for (int i = 0; i < POOL_SIZE; ++i) {
        enemies[i].setActive(0);
        enemies[i].setImage(enemyImage);
    }
    lastSpawnTime = platform.ticks();
}

void spawnEnemy() {
    if (static_cast<Uint32>(platform.ticks() - lastSpawnTime) <= LAUNCH_INTERVAL_MS) {
        return;
    }
    Sprite* enemy = firstFreeSlot(enemies);
    if (enemy == nullptr) {
        return;
    }
    ++spawnCount;
    if (spawnCount % LAUNCHES_PER_SPEED_STEP == 0) {
        ++enemySpeed;
    }
    // Not rand() mod (W - w): an enemy may start partly or wholly left of the
    // screen, but its right edge never reaches the last column.
    const int x = std::rand() % screen->w - enemyImage->w;
    enemy->setPosition(static_cast<Sint16>(x), 0);
    enemy->setActive(1);
    lastSpawnTime = platform.ticks();
}

void moveEnemies() {
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (enemies[i].isActive()) {
            enemies[i].move(0, static_cast<Sint16>(enemySpeed));
        }
    }
}
