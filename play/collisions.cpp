// The collision pass of every play frame.
#include <algorithm>

#include "play/collisions.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/shell_public.h"

namespace {

// The bullet picture for a score: a new one every 10,000 points, the fourth from 30,000 on.
SDL_Surface* bulletImageForScore(int score) {
    return bulletImages[std::min(score / POINTS_PER_BULLET_LEVEL, BULLET_IMAGE_COUNT - 1)];
}

void bulletsAgainstEnemies() {
    Sprite* bullets = ship->bullets();
    for (int b = 0; b < POOL_SIZE; ++b) {
        Sprite& bullet = bullets[b];
        if (!bullet.isActive()) {
            continue;
        }
        // Retired as soon as its top edge comes within its own height of the top.
        if (bullet.rect().y < bullet.rect().h) {
            bullet.setActive(0);
            continue;
        }
        // The scan goes on after a hit: one bullet destroys every enemy it overlaps.
        for (int e = 0; e < POOL_SIZE; ++e) {
            Sprite& enemy = enemies[e];
            if (!enemy.isActive() || !overlaps(bullet.rect(), enemy.rect())) {
                continue;
            }
            bullet.setActive(0);
            ship->setScore(ship->score() + POINTS_PER_KILL);
            enemy.setActive(0);
            spawnExplosion(enemy.rect().x, enemy.rect().y);
            ship->setBulletImage(bulletImageForScore(ship->score()));
        }
    }
}

void enemiesAgainstBottomAndShip() {
    for (int e = 0; e < POOL_SIZE; ++e) {
        Sprite& enemy = enemies[e];
        if (!enemy.isActive()) {
            continue;
        }
        if (enemy.rect().y + enemy.rect().h > screen->h) {
            enemy.setActive(0);
            continue;
        }
        // No protection after a hit: every enemy that touches takes a life.
        if (overlaps(ship->rect(), enemy.rect())) {
            enemySpeed = START_ENEMY_SPEED;
            spawnCount = 0;
            enemy.setActive(0);
            ship->setLives(ship->lives() - 1);
        }
    }
}

}  // namespace

void checkCollisions() {
    // Bullets first: an enemy that meets a bullet and the ship in one frame scores.
    bulletsAgainstEnemies();
    enemiesAgainstBottomAndShip();
}
