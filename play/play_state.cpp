// The play state: set-up, the fixed order of one play frame, and teardown.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "display/hud.h"
#include "display/starfield.h"
#include "play/collisions.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"

SDL_Surface* numsImage = nullptr;
SDL_Surface* scoreImage = nullptr;
SDL_Surface* livesImage = nullptr;
SDL_Surface* shipImage = nullptr;
SDL_Surface* bulletImages[BULLET_IMAGE_COUNT] = {};
SDL_Surface* enemyImage = nullptr;
SDL_Surface* destructionsImage = nullptr;

Ship* ship = nullptr;
Sprite* enemies = nullptr;
Explosion* explosions = nullptr;

namespace {

// Loads one play picture with the magenta colour key, or ends the program with message.
SDL_Surface* loadKeyedImage(const char* path, const char* message) {
    SDL_Surface* image = loadImage(path);
    if (image == nullptr) {
        std::printf("%s", message);
        std::exit(1);
    }
    SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, colourKey);
    return image;
}

void freeSurface(SDL_Surface*& surface) {
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

// SDL readies a keyed picture for blits onto the display (its run-length encoding
// and blit map) at the first such blit, allocating as it goes. Each picture is
// blitted once now and the display put back as it was, so that no play frame
// allocates; without a copy of the display the first frames do that work instead.
void primePictures() {
    SDL_Surface* saved = SDL_DisplayFormat(screen);
    if (saved == nullptr) {
        return;
    }
    SDL_Surface* pictures[] = {
        numsImage,       scoreImage,      livesImage,      shipImage,  bulletImages[0],
        bulletImages[1], bulletImages[2], bulletImages[3], enemyImage, destructionsImage,
    };
    for (SDL_Surface* picture : pictures) {
        SDL_Rect at = {0, 0, 0, 0};
        SDL_UpperBlit(picture, nullptr, screen, &at);
    }
    SDL_UpperBlit(saved, nullptr, screen, nullptr);
    SDL_FreeSurface(saved);
}

}  // namespace

void enterPlay() {
    // Set first, so that a failed load below ends the program in Playing and the
    // exit handler tears down what was made.
    gameState = Playing;
    numsImage = loadKeyedImage("images/nums.bmp", "Can't load number image!");
    scoreImage = loadKeyedImage("images/score.bmp", "Can't load score image!");
    setHudLabelRects();
    livesImage = loadKeyedImage("images/lives.bmp", "Can't load lives image!");
    shipImage = loadKeyedImage("images/ship.bmp", "Can't load player image!");
    for (int n = 1; n <= BULLET_IMAGE_COUNT; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "images/bullet%d.bmp", n);
        bulletImages[n - 1] = loadKeyedImage(path, "Can't load bullet image!");
    }
    enemyImage = loadKeyedImage("images/enemy.bmp", "Can't load enemy image!");
    destructionsImage = loadKeyedImage("images/destructions.bmp", "Can't load destructions image!");

    ship = new (std::nothrow) Ship(shipImage, bulletImages[0]);
    if (ship == nullptr) {
        std::printf("Can't allocate the player!");
        std::exit(1);
    }
    // Plus, not minus: the ship starts half its width right of the middle, as it always has.
    const int x = screen->w / 2 + ship->rect().w / 2;
    const int y = screen->h - ship->rect().h;
    ship->setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));

    createEnemies();
    initStars(screen);
    createExplosions();
    primePictures();
}

void playFrame() {
    if (ship->lives() <= 0) {
        platform.delay(GAME_OVER_DELAY_MS);
        std::exit(0);
    }
    controlShip();
    spawnEnemy();
    moveEnemies();
    checkCollisions();
    moveStars();

    // Back to front: everything is drawn where this frame's updates left it.
    SDL_FillRect(screen, nullptr, black);
    drawStars(screen);
    ship->drawBullets(screen);
    ship->draw(screen);
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (enemies[i].isActive()) {
            enemies[i].draw(screen);
        }
    }
    drawExplosions();
    drawHud();
    platform.flip(screen);
}

void teardownPlay() {
    delete ship;
    ship = nullptr;
    delete[] enemies;
    enemies = nullptr;
    delete[] explosions;
    explosions = nullptr;
    freeSurface(numsImage);
    freeSurface(scoreImage);
    freeSurface(livesImage);
    freeSurface(shipImage);
    for (SDL_Surface*& image : bulletImages) {
        freeSurface(image);
    }
    freeSurface(enemyImage);
    freeSurface(destructionsImage);
}
