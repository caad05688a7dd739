// No play frame takes or gives back heap memory, even the busiest: 15 bullets, 15
// enemies and 15 explosions in flight, the 120 stars, and a ten-digit score. Before
// each counted frame every free slot is filled again at a random place (partly off
// the edges, over each other and over the ship, near the top and the bottom), so
// that each frame fires into a full pool, kills with the explosion pool full,
// retires bullets and enemies at the edges, takes lives and draws clipped sprites.
// Frames are whole main-loop passes with no F5 (a screenshot is no part of a play
// frame); what SDL does inside the flip is set apart (see soak_platform.h).
#include <gtest/gtest.h>

#include <algorithm>

#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/soak/alloc_counter.h"
#include "tests/soak/soak_game.h"
#include "tests/soak/soak_platform.h"

namespace soak {
namespace {

constexpr int COUNTED_FRAMES = 500;
constexpr int TEN_DIGIT_SCORE = 1234567500;
constexpr int FRAMES_PER_PRESENT = 10;  // see presentEvery()

template <typename T>
int activeCount(const T* pool) {
    int n = 0;
    for (int i = 0; i < POOL_SIZE; ++i) {
        n += pool[i].isActive() ? 1 : 0;
    }
    return n;
}

class BusiestFrames : public ::testing::Test {
  protected:
    BusiestFrames() : game(0xFFFFFFFFu - 2000), random(7) {}

    void SetUp() override {
        Uint32 loadingStart = 0;
        ASSERT_TRUE(game.playFromTitle(random, &loadingStart));
        // Every control held at once: steering both ways and firing into a full pool.
        for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE}) {
            if (!keyHeld(key)) {
                queueEvent(keyEvent(SDL_KEYDOWN, key));
            }
        }
    }

    // Fills every free slot, each bullet with one of the four pictures, and sets the
    // score back to ten digits and the lives to six.
    void fillEveryPool() {
        Sprite* bullets = ship->bullets();
        for (int i = 0; i < POOL_SIZE; ++i) {
            if (!bullets[i].isActive()) {
                bullets[i].setImage(bulletImages[i % BULLET_IMAGE_COUNT]);
                bullets[i].setPosition(static_cast<Sint16>(random.between(-4, 636)),
                                       static_cast<Sint16>(random.between(0, 470)));
                bullets[i].setActive(1);
            }
            if (!enemies[i].isActive()) {
                enemies[i].setPosition(static_cast<Sint16>(random.between(-enemyImage->w, 609)),
                                       static_cast<Sint16>(random.between(0, 470)));
                enemies[i].setActive(1);
            }
            if (!explosions[i].isActive()) {
                explosions[i].rect().w = 50;
                explosions[i].rect().h = 50;
                explosions[i].setPosition(static_cast<Sint16>(random.between(-40, 630)),
                                          static_cast<Sint16>(random.between(-40, 470)));
                explosions[i].frameIndex = random.between(0, 11);
                explosions[i].setActive(1);
            }
        }
        ship->setScore(TEN_DIGIT_SCORE);
        ship->setLives(6);
    }

    // One busiest pass; what the game allocated and released in it, the flip's
    // share set apart.
    AllocationCounts busiestPass() {
        fillEveryPool();
        queueEvent(motionEvent(random.between(-5, 5), random.between(-5, 5)));
        EXPECT_EQ(activeCount(ship->bullets()), POOL_SIZE);
        EXPECT_EQ(activeCount(enemies), POOL_SIZE);
        EXPECT_EQ(activeCount(explosions), POOL_SIZE);
        return gameHeapUseInPass();
    }

    SoakGame game;
    Random random;
};

// The first play frame draws the ship, the labels and the digits for the first
// time; with every pool full it also draws all four bullet pictures, the enemy and
// the explosion sheet for the first time. That must not allocate either: whatever
// SDL needs to blit a picture has to be made ready when the picture is loaded.
TEST_F(BusiestFrames, TheFirstDrawOfEveryPictureTouchesNoHeap) {
    const AllocationCounts used = busiestPass();
    EXPECT_EQ(used.allocations, 0u) << allocationCountingMethod();
    EXPECT_EQ(used.releases, 0u);
}

TEST_F(BusiestFrames, TouchNoHeap) {
    // Every picture's first draw is the business of the test above.
    busiestPass();
    presentEvery(FRAMES_PER_PRESENT);
    AllocationCounts total{0, 0, 0};
    int framesUsingHeap = 0;
    int mostScore = 0;
    for (int frame = 0; frame < COUNTED_FRAMES; ++frame) {
        const AllocationCounts used = busiestPass();
        framesUsingHeap += used.allocations != 0 || used.releases != 0 ? 1 : 0;
        total += used;
        mostScore = std::max(mostScore, ship->score());
    }
    EXPECT_EQ(framesUsingHeap, 0) << total.allocations << " allocations and " << total.releases
                                  << " releases in " << COUNTED_FRAMES << " frames ("
                                  << allocationCountingMethod() << ")";
    // The frames really were busy: kills were made on top of the ten-digit score.
    EXPECT_GT(mostScore, TEN_DIGIT_SCORE);
    const AllocationCounts flips = heapUseInFlips();
    std::printf("busiest frames: %d passes, %llu allocations in the game, %llu inside SDL_Flip\n",
                COUNTED_FRAMES, static_cast<unsigned long long>(total.allocations),
                static_cast<unsigned long long>(flips.allocations));
}

}  // namespace
}  // namespace soak
