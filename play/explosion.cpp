// Explosions and their pool.
#include "play/explosion.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "play/play_public.h"
#include "shell/shell_public.h"

// Leaves picture and position unset; createExplosions and spawnExplosion supply them.
Explosion::Explosion() {
    sourceRect.y = 0;
    sourceRect.w = EXPLOSION_SIZE;
    sourceRect.h = EXPLOSION_SIZE;
    frameIndex = 0;
    setActive(0);
}

void Explosion::drawFrame(SDL_Surface* dst) {
    // Calls 1 to 12 draw pictures 0 to 11; the thirteenth only frees the slot.
    if (frameIndex >= EXPLOSION_FRAMES) {
        setActive(0);
        frameIndex = 0;
        return;
    }
    sourceRect.x = static_cast<Sint16>(frameIndex * EXPLOSION_SIZE);
    // The blit writes the clipped position back: an explosion spawned at x -20 stands at x 0 from
    // its second picture on.
    SDL_UpperBlit(image, &sourceRect, dst, &rectangle);
    ++frameIndex;
}

void createExplosions() {
    explosions = new (std::nothrow) Explosion[POOL_SIZE];
    if (explosions == nullptr) {
        std::printf("Can't allocate explosions!");
        std::exit(1);
    }
    for (int i = 0; i < POOL_SIZE; ++i) {
        explosions[i].setImage(destructionsImage);
        // setImage has just stored the whole sheet's size, so one picture's size must replace it
        // afterwards.
        explosions[i].rect().w = EXPLOSION_SIZE;
        explosions[i].rect().h = EXPLOSION_SIZE;
    }
}

void spawnExplosion(int x, int y) {
    Explosion* explosion = firstFreeSlot(explosions);
    if (explosion == nullptr) {
        return;
    }
    // A free slot always holds picture 0, so every explosion starts from the flash.
    explosion->setActive(1);
    explosion->setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
}

// Runs after checkCollisions in playFrame, so picture 0 appears in the frame of the hit.
void drawExplosions() {
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (explosions[i].isActive()) {
            explosions[i].drawFrame(screen);
        }
    }
}
