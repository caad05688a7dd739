// Copies of the play state and the pending input (see play_snapshot.h).
#include "tests/soak/play_snapshot.h"

#include "play/enemies.h"
#include "play/play_public.h"
#include "play/ship.h"
#include "tests/soak/play_rules.h"
#include "tests/soak/soak_platform.h"
#include "tests/support/rules.h"

namespace soak {

namespace {

// Keeps the picture as a pointer, because the rules tell pictures apart by address.
SpriteState spriteState(const Sprite& sprite) {
    return {sprite.isActive() != 0, sprite.rect(), sprite.image};
}

}  // namespace

// Needs a live ship, which it dereferences unchecked.
PlaySnapshot takeSnapshot() {
    PlaySnapshot s{};
    s.score = ship->score();
    s.lives = ship->lives();
    s.shipRect = ship->rect();
    // Free slots are copied too, each under its own index: the frame rules compare slot i before
    // and after, and look for the lowest free one.
    for (int i = 0; i < POOL_SIZE; ++i) {
        s.bullets[i] = spriteState(ship->bullets()[i]);
        s.enemies[i] = spriteState(enemies[i]);
        const Explosion& e = explosions[i];
        s.explosions[i] = {e.isActive() != 0, e.rect(), e.image, e.frameIndex};
    }
    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            s.stars[layer][i] = Starfield[layer][i];
        }
    }
    s.enemySpeed = enemySpeed;
    s.spawnCount = spawnCount;
    s.lastSpawnTime = lastSpawnTime;
    return s;
}

PassInput takePassInput() {
    int dx = 0;
    int dy = 0;
    pendingMotion(&dx, &dy);
    const bool leftButton = (buttonsHeld() & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    // The tests' mouse threshold, not the game's: a step the game takes on a smaller
    // motion is then one that wasn't asked for.
    return {clockNow(),
            keyHeld(SDLK_LEFT) || dx <= -rule::MOUSE_STEER,
            keyHeld(SDLK_RIGHT) || dx >= rule::MOUSE_STEER,
            keyHeld(SDLK_UP) || dy <= -rule::MOUSE_STEER,
            keyHeld(SDLK_DOWN) || dy >= rule::MOUSE_STEER,
            keyHeld(SDLK_SPACE) || leftButton};
}

}  // namespace soak
