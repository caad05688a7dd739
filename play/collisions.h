// The collision pass of every play frame: it settles bullets, enemies, the top and
// bottom edges and the ship, after all moves and before anything is drawn.
#ifndef QUARVIX_PLAY_COLLISIONS_H
#define QUARVIX_PLAY_COLLISIONS_H

constexpr int POINTS_PER_KILL = 500;            // points for each enemy a bullet destroys
constexpr int POINTS_PER_BULLET_LEVEL = 10000;  // points between two bullet pictures

// Bullets against the top edge and the enemies, then enemies against the bottom
// edge and the ship: points, explosions, lives and the speed reset.
void checkCollisions();

#endif
