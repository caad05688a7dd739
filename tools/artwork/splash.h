// The title picture: 640 x 480, a space scene with the game's name, its credit
// and how to start and quit.
#ifndef QUARVIX_ARTWORK_SPLASH_H
#define QUARVIX_ARTWORK_SPLASH_H

#include <memory>

#include "canvas.h"

constexpr int SPLASH_WIDTH = 640;
constexpr int SPLASH_HEIGHT = 480;

// ship: the play picture of the ship, shown large in the scene.
std::unique_ptr<Canvas> drawSplash(const Canvas& ship);

#endif
