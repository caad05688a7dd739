// Explosions: the pool, the twelve pictures one per frame, the slot's release, and
// the blit's clipping at the edges of the display.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "play/explosion.h"
#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/support/sdl_spy.h"
#include "tests/unit/wave_fixture.h"

namespace {

using namespace wave;

// The display with sheet pictures painted where the rules put them.
class ExpectedExplosions : public ExpectedScreen {
  public:
    void picture(int k, int x, int y) {
        for (int row = 0; row < EXPLOSION_SIZE; ++row) {
            for (int column = 0; column < EXPLOSION_SIZE; ++column) {
                put(x + column, y + row, explosionSheetColour(k, column, row));
            }
        }
    }
};

using ExplosionTest = WaveTest;

TEST_F(ExplosionTest, PoolStartsFreeOnTheSheet) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        const Explosion& e = explosions[i];
        EXPECT_FALSE(e.isActive()) << i;
        EXPECT_EQ(e.frameIndex, 0) << i;
        EXPECT_EQ(e.image, destructionsImage) << i;
        EXPECT_EQ(e.rect().w, 50) << i;
        EXPECT_EQ(e.rect().h, 50) << i;
        EXPECT_EQ(e.sourceRect.y, 0) << i;
        EXPECT_EQ(e.sourceRect.w, 50) << i;
        EXPECT_EQ(e.sourceRect.h, 50) << i;
    }
}

TEST_F(ExplosionTest, ShowsTwelvePicturesThenFreesItsSlot) {
    spawnExplosion(100, 200);
    Explosion& e = explosions[0];
    ASSERT_TRUE(e.isActive());
    EXPECT_EQ(e.rect().x, 100);
    EXPECT_EQ(e.rect().y, 200);
    EXPECT_EQ(e.frameIndex, 0);

    // Picture 0 in the frame it starts, picture k in the k-th frame after.
    for (int k = 0; k < 12; ++k) {
        clearScreen();
        drawExplosions();
        EXPECT_EQ(e.sourceRect.x, 50 * k) << "frame " << k;
        EXPECT_EQ(e.frameIndex, k + 1);
        EXPECT_TRUE(e.isActive()) << "frame " << k;
        ExpectedExplosions expected;
        expected.picture(k, 100, 200);
        EXPECT_TRUE(expected.matches()) << "frame " << k;
        EXPECT_EQ(e.rect().x, 100);
        EXPECT_EQ(e.rect().y, 200);
    }

    // The thirteenth call frees the slot and draws nothing.
    clearScreen();
    resetSdlCallCounts();
    drawExplosions();
    EXPECT_FALSE(e.isActive());
    EXPECT_EQ(e.frameIndex, 0);
    EXPECT_EQ(sdlCallCounts.blits, 0);
    EXPECT_TRUE(ExpectedScreen().matches());

    // The slot's next explosion starts again from picture 0.
    spawnExplosion(300, 100);
    ASSERT_TRUE(e.isActive());
    clearScreen();
    drawExplosions();
    EXPECT_EQ(e.sourceRect.x, 0);
    ExpectedExplosions again;
    again.picture(0, 300, 100);
    EXPECT_TRUE(again.matches());
}

TEST_F(ExplosionTest, SixteenthWhileFifteenRunIsNotShown) {
    // Fifteen places that don't overlap, in five columns and three rows.
    auto placeX = [](int i) { return (i % 5) * 120; };
    auto placeY = [](int i) { return (i / 5) * 120; };
    for (int i = 0; i < POOL_SIZE; ++i) {
        spawnExplosion(placeX(i), placeY(i));
    }
    for (int frame = 0; frame < 3; ++frame) {
        drawExplosions();
    }

    spawnExplosion(560, 400);

    for (int i = 0; i < POOL_SIZE; ++i) {
        ASSERT_TRUE(explosions[i].isActive()) << i;
        EXPECT_EQ(explosions[i].rect().x, placeX(i)) << i;
        EXPECT_EQ(explosions[i].rect().y, placeY(i)) << i;
        EXPECT_EQ(explosions[i].frameIndex, 3) << i;
    }
    clearScreen();
    drawExplosions();
    ExpectedExplosions expected;
    for (int i = 0; i < POOL_SIZE; ++i) {
        expected.picture(3, placeX(i), placeY(i));
    }
    EXPECT_TRUE(expected.matches());
}

TEST_F(ExplosionTest, FreedSlotIsTakenFirstAmongLaterOnes) {
    spawnExplosion(0, 0);
    spawnExplosion(100, 0);
    spawnExplosion(200, 0);
    explosions[1].frameIndex = 12;
    drawExplosions();  // slot 1 ends, slots 0 and 2 go on
    ASSERT_FALSE(explosions[1].isActive());

    spawnExplosion(300, 300);
    spawnExplosion(400, 300);
    EXPECT_EQ(explosions[1].rect().x, 300);
    EXPECT_EQ(explosions[1].frameIndex, 0);
    EXPECT_EQ(explosions[3].rect().x, 400);
    EXPECT_EQ(explosions[3].frameIndex, 0);
    EXPECT_EQ(explosions[0].frameIndex, 1);
    EXPECT_EQ(explosions[2].frameIndex, 1);
}

struct EdgeCase {
    const char* name;
    int x;
    int y;
    SDL_Rect afterFirst;   // the rectangle the first draw writes back
    SDL_Rect afterSecond;  // and the second
};

// Failures name the case rather than dump its bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExplosionEdgeTest : public WaveTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ExplosionEdgeTest, BlitClipsAndWritesBack) {
    const EdgeCase& c = GetParam();
    spawnExplosion(c.x, c.y);
    Explosion& e = explosions[0];

    drawExplosions();
    ExpectedExplosions first;
    first.picture(0, c.x, c.y);
    EXPECT_TRUE(first.matches());
    EXPECT_EQ(e.rect().x, c.afterFirst.x);
    EXPECT_EQ(e.rect().y, c.afterFirst.y);
    EXPECT_EQ(e.rect().w, c.afterFirst.w);
    EXPECT_EQ(e.rect().h, c.afterFirst.h);

    clearScreen();
    drawExplosions();
    ExpectedExplosions second;
    second.picture(1, c.afterFirst.x, c.afterFirst.y);
    EXPECT_TRUE(second.matches());
    EXPECT_EQ(e.rect().x, c.afterSecond.x);
    EXPECT_EQ(e.rect().y, c.afterSecond.y);
    EXPECT_EQ(e.rect().w, c.afterSecond.w);
    EXPECT_EQ(e.rect().h, c.afterSecond.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplosionEdgeTest,
    ::testing::Values(
        EdgeCase{"Inside", 0, 0, makeRect(0, 0, 50, 50), makeRect(0, 0, 50, 50)},
        // The visible part at the left edge, then whole pictures at x 0.
        EdgeCase{"PartlyLeft", -20, 100, makeRect(0, 100, 30, 50), makeRect(0, 100, 50, 50)},
        EdgeCase{"EnemyAtItsLeftmost", -40, 100, makeRect(0, 100, 10, 50),
                 makeRect(0, 100, 50, 50)},
        // Cut at the right or bottom edge, in the same place every frame.
        EdgeCase{"PartlyRight", 610, 100, makeRect(610, 100, 30, 50), makeRect(610, 100, 30, 50)},
        EdgeCase{"PartlyBelow", 100, 450, makeRect(100, 450, 50, 30), makeRect(100, 450, 50, 30)},
        EdgeCase{"BottomRightCorner", 620, 460, makeRect(620, 460, 20, 20),
                 makeRect(620, 460, 20, 20)}),
    [](const ::testing::TestParamInfo<EdgeCase>& p) { return p.param.name; });

}  // namespace
