// The ship, its bullets and the control step.
#include "play/ship.h"

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

Ship::Ship(SDL_Surface* picture, SDL_Surface* firstBulletImage) {
    points = 0;
    livesLeft = START_LIVES;
    lastShotTime = platform.ticks();
    setImage(picture);
    bulletImage = firstBulletImage;
    clearPool(bulletPool);
}

void Ship::fire() {
    const Uint32 now = platform.ticks();
    if (static_cast<Uint32>(now - lastShotTime) <= RELOAD_TIME_MS) {
        return;
    }
    Sprite* bullet = firstFreeSlot(bulletPool);
    if (bullet == nullptr) {
        return;
    }
    bullet->setImage(bulletImage);
    // The halvings drop their remainders: centred to within half a pixel each.
    const int x = rectangle.x + rectangle.w / 2 - bullet->rect().w / 2;
    const int y = rectangle.y - bullet->rect().h;
    bullet->setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
    bullet->setActive(1);
    lastShotTime = platform.ticks();
}

void Ship::moveBullets() {
    for (Sprite& bullet : bulletPool) {
        if (bullet.isActive()) {
            bullet.move(0, -BULLET_SPEED);
        }
    }
}

void Ship::drawBullets(SDL_Surface* destination) {
    for (Sprite& bullet : bulletPool) {
        if (bullet.isActive()) {
            bullet.draw(destination);
        }
    }
}

void controlShip() {
    int dx = 0;
    int dy = 0;
    mouseButtons = platform.relativeMouse(&dx, &dy);
    keyState = platform.keyState();
    SDL_Rect& r = ship->rect();

    // Each direction is its own step under its own bound, reading the rectangle as
    // the step before left it; a key and a mouse push in one direction count once.
    if (keyState[SDLK_LEFT] != 0 || dx <= -MOUSE_THRESHOLD) {
        if (r.x > SHIP_STEP) {
            ship->move(-SHIP_STEP, 0);
        }
    }
    if (keyState[SDLK_RIGHT] != 0 || dx >= MOUSE_THRESHOLD) {
        if (r.x + r.w < screen->w - SHIP_STEP) {
            ship->move(SHIP_STEP, 0);
        }
    }
    // The upper half of the display stays closed to the ship.
    if (keyState[SDLK_UP] != 0 || dy <= -MOUSE_THRESHOLD) {
        if (r.y > screen->h / 2 + SHIP_STEP) {
            ship->move(0, -SHIP_STEP);
        }
    }
    if (keyState[SDLK_DOWN] != 0 || dy >= MOUSE_THRESHOLD) {
        if (r.y + r.h < screen->h - SHIP_STEP) {
            ship->move(0, SHIP_STEP);
        }
    }
    if (keyState[SDLK_SPACE] != 0 || (mouseButtons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0) {
        ship->fire();
    }
    ship->moveBullets();
}
