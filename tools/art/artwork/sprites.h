// The play pictures drawn from text grids: the ship, the enemy and the bullets.
#ifndef QUARVIX_ARTWORK_SPRITES_H
#define QUARVIX_ARTWORK_SPRITES_H

#include <memory>

#include "canvas.h"

constexpr int BULLET_COUNT = 4;

std::unique_ptr<Canvas> drawShip();
std::unique_ptr<Canvas> drawEnemy();
// level 1 to BULLET_COUNT, each stronger than the one before.
std::unique_ptr<Canvas> drawBullet(int level);

#endif
