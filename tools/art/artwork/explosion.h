// The explosion sheet: twelve 50 x 50 pictures in one row, played left to right.
#ifndef QUARVIX_ARTWORK_EXPLOSION_H
#define QUARVIX_ARTWORK_EXPLOSION_H

#include <memory>

#include "canvas.h"

constexpr int EXPLOSION_FRAMES = 12;
constexpr int EXPLOSION_SIZE = 50;

std::unique_ptr<Canvas> drawExplosionSheet();

#endif
