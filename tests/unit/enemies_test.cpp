// Enemy launch and fall: the launch timer, the launch column, the speed steps, and
// what the blit's write-back leaves in a slot launched partly left of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "play/collisions.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/support/rules.h"
#include "tests/unit/wave_fixture.h"

namespace {

using namespace wave;

using EnemyTest = WaveTest;

std::vector<int> randValues(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::rand());
    }
    std::srand(seed);
    return values;
}

// A seed whose first rand() % 640 lies strictly between 0 and the enemy's width.
unsigned seedForPartlyLeftLaunch() {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        const int column = std::rand() % SCREEN_WIDTH;
        if (column > 0 && column < ENEMY_W) {
            return seed;
        }
    }
}

int activeEnemies() {
    int n = 0;
    for (int i = 0; i < POOL_SIZE; ++i) {
        n += enemies[i].isActive();
    }
    return n;
}

TEST_F(EnemyTest, CreatedPoolIsFreeAndShowsTheEnemyPicture) {
    delete[] enemies;
    fake::now = 123456;
    createEnemies();
    EXPECT_EQ(lastSpawnTime, 123456u);
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_FALSE(enemies[i].isActive()) << i;
        EXPECT_EQ(enemies[i].image, enemyImage) << i;
        EXPECT_EQ(enemies[i].rect().w, ENEMY_W) << i;
        EXPECT_EQ(enemies[i].rect().h, ENEMY_H) << i;
    }
}

struct TimingCase {
    const char* name;
    Uint32 last;  // lastSpawnTime
    Uint32 now;   // first clock read of the launch
    bool launched;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class LaunchTimingTest : public WaveTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LaunchTimingTest, NeedsMoreThanTheLaunchInterval) {
    const TimingCase& c = GetParam();
    SCOPED_TRACE("the tests' launch interval, rule::LAUNCH_MS = " +
                 std::to_string(rule::LAUNCH_MS) + " (tests/support/rules.h)");
    lastSpawnTime = c.last;
    fake::now = c.now;
    fake::step = 7;  // a second read of the clock answers 7 ms later

    spawnEnemy();

    if (c.launched) {
        EXPECT_TRUE(enemies[0].isActive());
        EXPECT_EQ(enemies[0].rect().y, 0);
        EXPECT_EQ(spawnCount, 1);
        EXPECT_EQ(lastSpawnTime, c.now + 7) << "the time after the launch, read anew";
    } else {
        EXPECT_EQ(activeEnemies(), 0);
        EXPECT_EQ(spawnCount, 0);
        EXPECT_EQ(lastSpawnTime, c.last);
    }
}

// Across the wrap the clock stands half the interval before 2^32 and reads on from 0.
constexpr Uint32 BEFORE_WRAP = 0xFFFFFFFFu - rule::LAUNCH_MS / 2 + 1;
constexpr Uint32 AFTER_WRAP = rule::LAUNCH_MS - rule::LAUNCH_MS / 2;  // the rest of it

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchTimingTest,
    ::testing::Values(TimingCase{"SameTick", 1000, 1000, false},
                      TimingCase{"Exactly", 1000, 1000 + rule::LAUNCH_MS, false},
                      TimingCase{"JustPast", 1000, 1000 + rule::LAUNCHABLE_MS, true},
                      TimingCase{"LongAfter", 1000, 1000 + 150 * rule::LAUNCH_MS, true},
                      TimingCase{"AcrossTheWrapExactly", BEFORE_WRAP, AFTER_WRAP, false},
                      TimingCase{"AcrossTheWrapJustPast", BEFORE_WRAP, AFTER_WRAP + 1, true}),
    [](const ::testing::TestParamInfo<TimingCase>& p) { return p.param.name; });

TEST_F(EnemyTest, FullPoolLaunchesNothingUntilASlotIsFree) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        placeEnemy(i, 10 * i, 100);
    }
    const std::vector<int> r = randValues(77, 1);
    lastSpawnTime = 1000;
    fake::now = 1000 + 1000000;
    enemySpeed = 6;
    spawnCount = 24;  // the next launch would raise the speed

    spawnEnemy();

    EXPECT_EQ(spawnCount, 24);
    EXPECT_EQ(enemySpeed, 6);
    EXPECT_EQ(lastSpawnTime, 1000u);
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_EQ(enemies[i].rect().x, 10 * i);
        EXPECT_EQ(enemies[i].rect().y, 100);
    }

    // The first frame with a free slot launches at once, with the rand() value the
    // refused launch left alone.
    enemies[6].setActive(0);
    spawnEnemy();
    EXPECT_TRUE(enemies[6].isActive());
    EXPECT_EQ(enemies[6].rect().x, r[0] % SCREEN_WIDTH - ENEMY_W);
    EXPECT_EQ(enemies[6].rect().y, 0);
    EXPECT_EQ(spawnCount, 25);
    EXPECT_EQ(enemySpeed, 7);
    EXPECT_EQ(lastSpawnTime, 1000u + 1000000u);
}

TEST_F(EnemyTest, LaunchTakesTheLowestFreeSlot) {
    placeEnemy(0, 0, 100);
    placeEnemy(1, 0, 100);
    placeEnemy(3, 0, 100);
    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    EXPECT_TRUE(enemies[2].isActive());
    EXPECT_EQ(enemies[2].rect().y, 0);
    EXPECT_EQ(activeEnemies(), 4);
}

TEST_F(EnemyTest, LaunchColumnIsRandModWidthMinusEnemyWidth) {
    const int launches = 400;
    const std::vector<int> r = randValues(12345, launches);
    for (int i = 0; i < launches; ++i) {
        fake::now += rule::LAUNCHABLE_MS;
        freeAllEnemies();
        spawnEnemy();
        const SDL_Rect& at = enemies[0].rect();
        ASSERT_EQ(at.x, r[i] % 640 - ENEMY_W) << "launch " << i;
        ASSERT_EQ(at.y, 0) << "launch " << i;
        ASSERT_LE(at.x + ENEMY_W, 639) << "launch " << i;
        ASSERT_GE(at.x, -ENEMY_W) << "launch " << i;
    }
}

class SpeedStepTest : public WaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpeedStepTest, Every25thLaunchFallsOneFaster) {
    if (GetParam()) {
        // Count from a hit: a fast wave, then an enemy on the ship.
        enemySpeed = 9;
        spawnCount = 40;
        placeEnemy(0, SHIP_X, SHIP_Y - 20);
        checkCollisions();
        ASSERT_EQ(enemySpeed, 4);
        ASSERT_EQ(spawnCount, 0);
    }
    for (int n = 1; n <= 50; ++n) {
        fake::now += rule::LAUNCHABLE_MS;
        freeAllEnemies();
        spawnEnemy();
        moveEnemies();
        const int expected = n < 25 ? 4 : (n < 50 ? 5 : 6);
        ASSERT_EQ(spawnCount, n);
        ASSERT_EQ(enemySpeed, expected) << "launch " << n;
        ASSERT_EQ(enemies[0].rect().y, expected) << "launch " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(FromStartAndFromHit, SpeedStepTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "AfterAHit" : "FromTheStart";
                         });

// Only a hit slows the wave down: a player who is never hit meets ever faster enemies.
TEST_F(EnemyTest, SpeedHasNoCeiling) {
    for (int n = 1; n <= 1000; ++n) {
        fake::now += rule::LAUNCHABLE_MS;
        freeAllEnemies();
        spawnEnemy();
    }
    moveEnemies();
    ASSERT_EQ(spawnCount, 1000);
    EXPECT_EQ(enemySpeed, 4 + 1000 / 25);
    EXPECT_EQ(enemies[0].rect().y, 4 + 1000 / 25);
}

TEST_F(EnemyTest, AfterAHitEveryFallingEnemyMovesFour) {
    enemySpeed = 8;
    spawnCount = 20;
    placeEnemy(0, 100, 50);
    placeEnemy(5, 200, 100);
    placeEnemy(10, SHIP_X, SHIP_Y - 30);  // on the ship after its fall
    moveEnemies();
    EXPECT_EQ(enemies[0].rect().y, 58);
    checkCollisions();
    ASSERT_FALSE(enemies[10].isActive());
    ASSERT_EQ(ship->lives(), START_LIVES - 1);
    ASSERT_EQ(enemySpeed, 4);
    for (int frame = 1; frame <= 3; ++frame) {
        moveEnemies();
        EXPECT_EQ(enemies[0].rect().y, 58 + 4 * frame);
        EXPECT_EQ(enemies[5].rect().y, 108 + 4 * frame);
        EXPECT_EQ(enemies[0].rect().x, 100);
    }
}

TEST_F(EnemyTest, LaunchPartlyLeftIsDrawnClippedThenWholeAtTheLeftEdge) {
    const unsigned seed = seedForPartlyLeftLaunch();
    const int column = randValues(seed, 1)[0] % SCREEN_WIDTH;  // 1 to 39

    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    moveEnemies();
    Sprite& enemy = enemies[0];
    ASSERT_EQ(enemy.rect().x, column - ENEMY_W);
    ASSERT_EQ(enemy.rect().y, 4);
    checkCollisions();
    enemy.draw(screen);
    EXPECT_EQ(enemy.rect().x, 0);
    EXPECT_EQ(enemy.rect().y, 4);
    EXPECT_EQ(enemy.rect().w, column);
    EXPECT_EQ(enemy.rect().h, ENEMY_H);
    EXPECT_EQ(pixel8(screen, column - 1, 4), ENEMY_COLOUR);
    EXPECT_EQ(pixel8(screen, column, 4), 0);

    clearScreen();
    moveEnemies();
    checkCollisions();
    enemy.draw(screen);
    EXPECT_EQ(enemy.rect().x, 0);
    EXPECT_EQ(enemy.rect().y, 8);
    EXPECT_EQ(enemy.rect().w, ENEMY_W);
    EXPECT_EQ(pixel8(screen, ENEMY_W - 1, 8), ENEMY_COLOUR);
    EXPECT_EQ(pixel8(screen, ENEMY_W, 8), 0);
}

TEST_F(EnemyTest, SlotFreedAfterAClippedDrawLaunchesWithTheClippedSize) {
    const unsigned seed = seedForPartlyLeftLaunch();
    const std::vector<int> r = randValues(seed, 2);
    const int column = r[0] % SCREEN_WIDTH;  // 1 to 39: the clipped width

    // Frame 1: launched partly left, drawn clipped.
    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    moveEnemies();
    checkCollisions();
    enemies[0].draw(screen);
    ASSERT_EQ(enemies[0].rect().w, column);

    // Frame 2: shot down before it is drawn again.
    moveEnemies();
    Sprite& killer = placeBullet(0, 0, 20);
    checkCollisions();
    ASSERT_FALSE(enemies[0].isActive());
    ASSERT_FALSE(killer.isActive());
    EXPECT_EQ(enemies[0].rect().w, column);

    // Frame 3: the slot is launched again, still as narrow as its last draw left it;
    // the column comes from the picture's width all the same.
    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    moveEnemies();
    const int x = r[1] % SCREEN_WIDTH - ENEMY_W;
    ASSERT_TRUE(enemies[0].isActive());
    ASSERT_EQ(enemies[0].rect().x, x);
    ASSERT_EQ(enemies[0].rect().y, 4);
    EXPECT_EQ(enemies[0].rect().w, column);
    EXPECT_EQ(enemies[0].rect().h, ENEMY_H);
    // Inside the picture's width but beyond the clipped one: no hit.
    Sprite& miss = placeBullet(1, x + column + 1, 10);
    checkCollisions();
    EXPECT_TRUE(enemies[0].isActive());
    EXPECT_TRUE(miss.isActive());
    EXPECT_EQ(ship->score(), 500);
    // On the clipped width's edge: a hit.
    miss.setActive(0);
    placeBullet(2, x + column, 10);
    checkCollisions();
    EXPECT_FALSE(enemies[0].isActive());
    EXPECT_EQ(ship->score(), 1000);
}

TEST_F(EnemyTest, FirstDrawOfTheNewLaunchRestoresTheSize) {
    const unsigned seed = seedForPartlyLeftLaunch();
    const std::vector<int> r = randValues(seed, 2);
    const int column = r[0] % SCREEN_WIDTH;

    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    moveEnemies();
    enemies[0].draw(screen);
    enemies[0].setActive(0);
    fake::now += rule::LAUNCHABLE_MS;
    spawnEnemy();
    ASSERT_EQ(enemies[0].rect().w, column);
    moveEnemies();
    enemies[0].draw(screen);
    const int x = r[1] % SCREEN_WIDTH - ENEMY_W;
    EXPECT_EQ(enemies[0].rect().x, x < 0 ? 0 : x);
    EXPECT_EQ(enemies[0].rect().w, x < 0 ? ENEMY_W + x : ENEMY_W);
    EXPECT_EQ(enemies[0].rect().h, ENEMY_H);
}

}  // namespace
