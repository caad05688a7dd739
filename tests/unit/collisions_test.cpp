// The collision pass: bullets against the top edge and the enemies, then enemies
// against the bottom edge and the ship.
#include <gtest/gtest.h>

#include <ostream>
#include "play/collisions.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/support/rules.h"
#include "tests/unit/wave_fixture.h"

namespace {

using namespace wave;

using CollisionTest = WaveTest;

// The pass is expected to try bullets and enemies in slot order: the bullet in slot 2 clears both
// enemies before the one in slot 5 is tried, and the enemy in slot 3 gets the first free
// explosion, the one in slot 7 the next.
TEST_F(CollisionTest, OneBulletDestroysEveryEnemyItOverlaps) {
    // Two explosions still running: the new ones take slots 1 and 3.
    for (int slot : {0, 2}) {
        explosions[slot].setActive(1);
        explosions[slot].setPosition(0, 0);
        // Frame 5 marks these two as already running, so a kill that restarted one of them would
        // show as frame 0 in the last checks.
        explosions[slot].frameIndex = 5;
    }
    // Enemies are 40 x 30, so these two cover x 100 to 139, y 200 to 229 and x 120 to 159, y 215
    // to 244. The first bullet's corner at (130, 225) lies in both; the third enemy is far from
    // either bullet.
    placeEnemy(3, 100, 200);
    placeEnemy(7, 120, 215);
    placeEnemy(9, 300, 100);
    Sprite& first = placeBullet(2, 130, 225);
    // Overlaps both enemies too, but finds them destroyed already.
    Sprite& second = placeBullet(5, 125, 228);

    checkCollisions();

    EXPECT_FALSE(enemies[3].isActive());
    EXPECT_FALSE(enemies[7].isActive());
    EXPECT_TRUE(enemies[9].isActive());
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    // Two kills at 500 each; the bullet's second hit in the same pass pays in full.
    EXPECT_EQ(ship->score(), 1000);
    EXPECT_EQ(ship->lives(), START_LIVES);

    EXPECT_TRUE(explosions[1].isActive());
    EXPECT_EQ(explosions[1].rect().x, 100);
    EXPECT_EQ(explosions[1].rect().y, 200);
    EXPECT_EQ(explosions[1].frameIndex, 0);
    EXPECT_TRUE(explosions[3].isActive());
    EXPECT_EQ(explosions[3].rect().x, 120);
    EXPECT_EQ(explosions[3].rect().y, 215);
    EXPECT_EQ(explosions[3].frameIndex, 0);
    // Two kills start two explosions and no more, so the next free slot stays unused.
    EXPECT_FALSE(explosions[4].isActive());
    EXPECT_EQ(explosions[0].frameIndex, 5);
    EXPECT_EQ(explosions[2].frameIndex, 5);
}

struct TopEdgeCase {
    const char* name;
    int picture;  // bullet picture; its height is the limit
    int bulletY;
    bool enemyPresent;  // an enemy at (100, 0) that the bullet overlaps
    bool bulletActive;
    bool enemyActive;
    int score;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const TopEdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletTopEdgeTest : public WaveTest, public ::testing::WithParamInterface<TopEdgeCase> {};

// A bullet whose y is less than its picture's height is retired before it is tried against
// enemies, so it can neither destroy one nor score.
TEST_P(BulletTopEdgeTest, RetiredBulletHarmsNoEnemy) {
    const TopEdgeCase& c = GetParam();
    if (c.enemyPresent) {
        placeEnemy(0, 100, 0);
    }
    Sprite& bullet = placeBullet(0, 110, c.bulletY, c.picture);

    checkCollisions();

    // A retired bullet and one that hit are both inactive; the enemy's state and the score tell
    // the two apart.
    EXPECT_EQ(bullet.isActive() != 0, c.bulletActive);
    if (c.enemyPresent) {
        EXPECT_EQ(enemies[0].isActive() != 0, c.enemyActive);
    }
    EXPECT_EQ(ship->score(), c.score);
}

// With picture 0, y = 9 is below the limit of 10 and retires the bullet, while y = 10 lets it hit.
// Picture 2 at y = 13 is retired though 13 would pass picture 0's limit, so the limit must follow
// the bullet's own picture. Rows without an enemy never have their enemyActive value read.
INSTANTIATE_TEST_SUITE_P(Cases, BulletTopEdgeTest,
                         ::testing::Values(
                             // Bullet picture 0 is 10 high, picture 2 is 14 high.
                             TopEdgeCase{"OneAboveItsHeight", 0, 9, true, false, true, 0},
                             TopEdgeCase{"AtItsHeightHits", 0, 10, true, false, false, 500},
                             TopEdgeCase{"AtItsHeightAloneStays", 0, 10, false, true, false, 0},
                             TopEdgeCase{"PartlyAboveTheScreen", 0, -3, true, false, true, 0},
                             TopEdgeCase{"TallerPictureOneAbove", 2, 13, true, false, true, 0},
                             TopEdgeCase{"TallerPictureAtItsHeight", 2, 14, false, true, false, 0}),
                         [](const ::testing::TestParamInfo<TopEdgeCase>& p) {
                             return p.param.name;
                         });

struct ShipContactCase {
    const char* name;
    int enemyX;
    int enemyY;
    bool enemyActive;
    // Lives, speed and count are the values expected after the pass.
    int lives;
    int speed;
    int count;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ShipContactCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyBottomAndShipTest : public WaveTest,
                               public ::testing::WithParamInterface<ShipContactCase> {};

// The ship stands at (300, 456), 32 x 24, its bottom on the last row; enemies are 40 x 30.
TEST_P(EnemyBottomAndShipTest, LosesALifeOnlyWhileOnScreen) {
    const ShipContactCase& c = GetParam();
    // Speed 7 and count 30 must come through unchanged when there is no contact; a contact sets
    // them to 4 and 0.
    enemySpeed = 7;
    spawnCount = 30;
    placeEnemy(4, c.enemyX, c.enemyY);

    checkCollisions();

    EXPECT_EQ(enemies[4].isActive() != 0, c.enemyActive);
    EXPECT_EQ(ship->lives(), c.lives);
    EXPECT_EQ(enemySpeed, c.speed);
    EXPECT_EQ(spawnCount, c.count);
    EXPECT_EQ(ship->score(), 0);
}

// An enemy at y = 450 ends at 450 + 30 = 480, still on the display, and can cost a life. At 451 it
// is past the bottom and is removed first, so it costs nothing even over the ship. At y = 426 its
// bottom edge is 456, equal to the ship's top, and that already counts as touching; 425 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyBottomAndShipTest,
    ::testing::Values(ShipContactCase{"LastRowOnScreenTouchingShip", 310, 450, false, 5, 4, 0},
                      ShipContactCase{"OnePixelPastBottomOverShip", 310, 451, false, 6, 7, 30},
                      ShipContactCase{"LastRowOnScreenAwayFromShip", 100, 450, true, 6, 7, 30},
                      ShipContactCase{"FarPastBottom", 100, 600, false, 6, 7, 30},
                      ShipContactCase{"BottomEdgeOnShipTop", 310, 426, false, 5, 4, 0},
                      ShipContactCase{"OneRowAboveShip", 310, 425, true, 6, 7, 30}),
    [](const ::testing::TestParamInfo<ShipContactCase>& p) { return p.param.name; });

// Both contacts count in one pass, taking lives from 1 to -1: the pass does not stop at zero.
// Speed ends at 4 from 9 just as it does from 7, so it is set to a fixed value, not lowered by a
// step.
TEST_F(CollisionTest, EveryEnemyTouchingTheShipTakesALife) {
    ship->setLives(1);
    enemySpeed = 9;
    spawnCount = 13;
    placeEnemy(1, 305, 440);
    placeEnemy(4, 315, 445);

    checkCollisions();

    EXPECT_EQ(ship->lives(), -1);
    EXPECT_EQ(enemySpeed, 4);
    EXPECT_EQ(spawnCount, 0);
    EXPECT_FALSE(enemies[1].isActive());
    EXPECT_FALSE(enemies[4].isActive());
}

// Bullets are handled before the ship, so the enemy is already inactive when contact is checked.
// Swapping the two halves of the pass would cost a life and reset speed and count here.
TEST_F(CollisionTest, EnemyShotWhileTouchingTheShipScoresAndCostsNoLife) {
    enemySpeed = 7;
    spawnCount = 12;
    placeEnemy(2, 310, 440);
    Sprite& bullet = placeBullet(0, 320, 430);

    checkCollisions();

    EXPECT_FALSE(enemies[2].isActive());
    EXPECT_FALSE(bullet.isActive());
    EXPECT_EQ(ship->score(), 500);
    EXPECT_EQ(ship->lives(), START_LIVES);
    EXPECT_EQ(enemySpeed, 7);
    EXPECT_EQ(spawnCount, 12);
    EXPECT_TRUE(explosions[0].isActive());
    EXPECT_EQ(explosions[0].rect().x, 310);
    EXPECT_EQ(explosions[0].rect().y, 440);
}

TEST_F(CollisionTest, KillWithEveryExplosionRunningStillCountsInFull) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        explosions[i].setActive(1);
        // Each explosion gets its own x, so one that was moved to the new kill would show.
        explosions[i].setPosition(static_cast<Sint16>(i), 0);
        explosions[i].frameIndex = 3;
    }
    // The kill brings the score to exactly 10000, where the second bullet picture begins.
    ship->setScore(9500);
    placeEnemy(0, 100, 100);
    Sprite& bullet = placeBullet(0, 110, 110);

    checkCollisions();

    EXPECT_FALSE(enemies[0].isActive());
    EXPECT_FALSE(bullet.isActive());
    EXPECT_EQ(ship->score(), 10000);
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_EQ(explosions[i].rect().x, i);
        EXPECT_EQ(explosions[i].rect().y, 0);
        EXPECT_EQ(explosions[i].frameIndex, 3);
    }
    // The new picture still comes: the next shot has the second one.
    fake::now += rule::RELOADED_MS;
    ship->fire();
    // The bullet that hit has freed slot 0, so the new shot is expected there.
    EXPECT_EQ(ship->bullets()[0].image, bulletImages[1]);
}

struct BulletPictureCase {
    const char* name;
    int scoreBefore;
    int index;  // bulletImages index of the next shot
};

// Failures name the case rather than dump its bytes.
void PrintTo(const BulletPictureCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletPictureTest : public WaveTest,
                          public ::testing::WithParamInterface<BulletPictureCase> {};

// The picture is chosen from the score with the kill's 500 already added, and shows only on the
// next shot fired.
TEST_P(BulletPictureTest, FollowsTheScoreAfterTheKill) {
    const BulletPictureCase& c = GetParam();
    ship->setScore(c.scoreBefore);
    // Anything but a bullet picture, so that a kill that picks none shows.
    ship->setBulletImage(shipImage);
    placeEnemy(0, 100, 100);
    placeBullet(0, 110, 110);

    checkCollisions();
    ASSERT_EQ(ship->score(), c.scoreBefore + 500);

    fake::now += rule::RELOADED_MS;
    ship->fire();
    const Sprite& shot = ship->bullets()[0];
    // Without a new shot, slot 0 would still hold the old bullet and its picture would prove
    // nothing.
    ASSERT_TRUE(shot.isActive());
    EXPECT_EQ(shot.image, bulletImages[c.index]);
}

// The index is the new score divided by 10000, rounded down and held at 3: 9000 + 500 = 9500 gives
// 0, 9500 + 500 = 10000 gives 1, and 99500 + 500 = 100000 still gives 3.
INSTANTIATE_TEST_SUITE_P(Cases, BulletPictureTest,
                         ::testing::Values(BulletPictureCase{"FirstKill", 0, 0},
                                           BulletPictureCase{"NineteenthKill", 9000, 0},
                                           BulletPictureCase{"TwentiethKill", 9500, 1},
                                           BulletPictureCase{"ThirtyNinthKill", 19000, 1},
                                           BulletPictureCase{"FortiethKill", 19500, 2},
                                           BulletPictureCase{"FiftyNinthKill", 29000, 2},
                                           BulletPictureCase{"SixtiethKill", 29500, 3},
                                           BulletPictureCase{"PastThirtyThousand", 30000, 3},
                                           BulletPictureCase{"FarPast", 99500, 3}),
                         [](const ::testing::TestParamInfo<BulletPictureCase>& p) {
                             // GoogleTest builds the test's name from this, so each row's name
                             // must be unique and made of letters, digits or underscores.
                             return p.param.name;
                         });

}  // namespace
