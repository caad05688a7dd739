// The player's ship: a sprite that also carries its bullets, its reload clock,
// its lives and its score, and the per-frame control step that steers and fires it.
#ifndef QUARVIX_PLAY_SHIP_H
#define QUARVIX_PLAY_SHIP_H

#include <SDL.h>

#include "play/sprite.h"

constexpr Uint32 RELOAD_TIME_MS = 400;  // a shot needs more than this since the last one
constexpr int START_LIVES = 6;
constexpr Sint16 BULLET_SPEED = 8;  // pixels a frame, upward
constexpr Sint16 SHIP_STEP = 8;     // pixels a frame per direction
constexpr int MOUSE_THRESHOLD = 2;  // pixels of relative motion that count as a push

class Ship : public Sprite {
  public:
    // Score 0, six lives, reload clock started now, the ship's picture, the picture
    // of new bullets, and every bullet slot free. The position is set by the caller.
    Ship(SDL_Surface* picture, SDL_Surface* firstBulletImage);

    // Launches a bullet centred over the ship when more than RELOAD_TIME_MS have
    // passed since the last shot and a bullet slot is free; otherwise does nothing.
    void fire();
    // Every active bullet rises BULLET_SPEED pixels.
    void moveBullets();
    // Every active bullet, in slot order.
    void drawBullets(SDL_Surface* destination);
    // The POOL_SIZE bullet slots, writable.
    Sprite* bullets() { return bulletPool; }
    // The picture of bullets fired from now on; bullets in flight keep theirs.
    void setBulletImage(SDL_Surface* picture) { bulletImage = picture; }
    int lives() const { return livesLeft; }
    void setLives(int value) { livesLeft = value; }
    int score() const { return points; }
    void setScore(int value) { points = value; }

  private:
    Sprite bulletPool[POOL_SIZE];
    SDL_Surface* bulletImage;
    Uint32 lastShotTime;  // ms tick count of the last shot, or of the ship's creation
    int livesLeft;
    int points;
};

// One frame of the player's control: steer by the arrow keys or the mouse within
// the lower half, fire on space or the left button, then move the bullets.
void controlShip();

#endif
