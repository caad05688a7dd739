// The title picture: 640 x 480, a space scene with the game's name, its credit
// and how to start and quit.
#ifndef QUARVIX_ARTWORK_SPLASH_H
#define QUARVIX_ARTWORK_SPLASH_H

#include <memory>

#include "canvas.h"

constexpr int SPLASH_WIDTH = 640;
constexpr int SPLASH_HEIGHT = 480;

// The play pictures of the ship, an enemy and a bullet, shown large in the scene.
std::unique_ptr<Canvas> drawSplash(const Canvas& ship, const Canvas& enemy, const Canvas& bullet);

#endif
