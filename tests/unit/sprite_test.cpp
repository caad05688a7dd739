// The sprite record: the blit's clipped write-back into the sprite's own rectangle,
// setImage, 16-bit moves, and the first-free-slot rule of every pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "play/explosion.h"
#include "play/sprite.h"
#include "tests/support/test_display.h"

namespace {

constexpr Uint8 IMAGE_INDEX = 5;  // palette index the test image is filled with

Uint8 pixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x];
}

struct Rect {
    int x, y, w, h;
};

void expectRect(const SDL_Rect& actual, const Rect& expected, const char* when) {
    EXPECT_EQ(actual.x, expected.x) << when;
    EXPECT_EQ(actual.y, expected.y) << when;
    EXPECT_EQ(actual.w, expected.w) << when;
    EXPECT_EQ(actual.h, expected.h) << when;
}

// A 640 x 480 destination like the display and a 40 x 30 image.
class SpriteDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        display = makeSurface(640, 480, 0);
        image = makeSurface(40, 30, IMAGE_INDEX);
    }
    void TearDown() override {
        SDL_FreeSurface(image);
        SDL_FreeSurface(display);
    }
    SDL_Surface* display = nullptr;
    SDL_Surface* image = nullptr;
};

TEST_F(SpriteDrawTest, SetImageTakesTheSizeAndKeepsThePosition) {
    Sprite sprite{};
    sprite.setPosition(7, 9);
    sprite.setImage(image);
    EXPECT_EQ(sprite.image, image);
    expectRect(sprite.rect(), {7, 9, 40, 30}, "after setImage");
}

struct DrawCase {
    const char* name;
    int x, y;          // where the sprite stands before the first draw
    Rect afterFirst;   // its rectangle after one draw
    Rect afterSecond;  // and after a second draw from there
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteDrawClipTest : public SpriteDrawTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SpriteDrawClipTest, WritesTheClippedRectangleBack) {
    const DrawCase& c = GetParam();
    Sprite sprite{};
    sprite.setImage(image);
    sprite.setPosition(static_cast<Sint16>(c.x), static_cast<Sint16>(c.y));
    // The blit's size is the whole image, whatever the rectangle held before.
    sprite.rect().w = 7;
    sprite.rect().h = 7;

    sprite.draw(display);
    expectRect(sprite.rect(), c.afterFirst, "after the first draw");
    if (c.afterFirst.w > 0) {
        EXPECT_EQ(pixelAt(display, c.afterFirst.x, c.afterFirst.y), IMAGE_INDEX)
            << "the image is on the display at the written-back corner";
    }

    sprite.draw(display);
    expectRect(sprite.rect(), c.afterSecond, "after the second draw");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteDrawClipTest,
    ::testing::Values(
        DrawCase{"Inside", 100, 50, {100, 50, 40, 30}, {100, 50, 40, 30}},
        DrawCase{"TouchingTheRightEdge", 600, 450, {600, 450, 40, 30}, {600, 450, 40, 30}},
        // Partly off the left edge: x becomes 0, so the next draw shows the whole image.
        DrawCase{"PartlyOffLeft", -10, 50, {0, 50, 30, 30}, {0, 50, 40, 30}},
        DrawCase{"PartlyOffRight", 630, 50, {630, 50, 10, 30}, {630, 50, 10, 30}},
        DrawCase{"PartlyOffTop", 100, -5, {100, 0, 40, 25}, {100, 0, 40, 30}},
        DrawCase{"PartlyOffBottom", 100, 470, {100, 470, 40, 10}, {100, 470, 40, 10}},
        DrawCase{"PartlyOffTopLeftCorner", -10, -5, {0, 0, 30, 25}, {0, 0, 40, 30}},
        // Nothing visible: w and h become 0, and a negative x still becomes 0.
        DrawCase{"WhollyOffLeft", -50, 50, {0, 50, 0, 0}, {0, 50, 40, 30}},
        DrawCase{"WhollyOffRight", 700, 50, {700, 50, 0, 0}, {700, 50, 0, 0}},
        DrawCase{"WhollyBelow", 100, 480, {100, 480, 0, 0}, {100, 480, 0, 0}},
        DrawCase{"WhollyAbove", 100, -40, {100, 0, 0, 0}, {100, 0, 40, 30}}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return p.param.name; });

struct MoveCase {
    const char* name;
    int x, y;    // start
    int dx, dy;  // move
    int toX, toY;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SpriteMoveTest, AddsInSixteenBitsAndLeavesTheSize) {
    const MoveCase& c = GetParam();
    Sprite sprite{};
    sprite.rect().w = 40;
    sprite.rect().h = 30;
    sprite.setPosition(static_cast<Sint16>(c.x), static_cast<Sint16>(c.y));
    sprite.move(static_cast<Sint16>(c.dx), static_cast<Sint16>(c.dy));
    expectRect(sprite.rect(), {c.toX, c.toY, 40, 30}, "after move");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMoveTest,
    ::testing::Values(MoveCase{"Ordinary", 10, 10, -8, 8, 2, 18},
                      MoveCase{"PastTheTopOfX", 32767, 0, 1, 0, -32768, 0},
                      MoveCase{"PastTheBottomOfX", -32768, 0, -1, 0, 32767, 0},
                      MoveCase{"BulletPastTheBottomOfY", 0, -32766, 0, -8, 0, 32762},
                      MoveCase{"FallPastTheTopOfY", 0, 32765, 0, 4, 0, -32767}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return p.param.name; });

// Pools: slots in use given as a bit mask over the 15 indices.
struct PoolCase {
    const char* name;
    unsigned inUse;
    int expectedSlot;  // -1: the request is dropped
};

// Failures name the case rather than dump its bytes.
void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.name;
}

class PoolTest : public ::testing::TestWithParam<PoolCase> {};

template <typename T>
void checkFirstFreeSlot(const PoolCase& c) {
    T pool[POOL_SIZE];
    clearPool(pool);
    for (int i = 0; i < POOL_SIZE; ++i) {
        pool[i].setActive((c.inUse >> i) & 1u ? 1 : 0);
    }
    T* slot = firstFreeSlot(pool);
    if (c.expectedSlot < 0) {
        EXPECT_EQ(slot, nullptr);
    } else {
        EXPECT_EQ(slot, &pool[c.expectedSlot]);
    }
    // Looking for a slot takes none: the flags are as they were.
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_EQ(pool[i].isActive(), (c.inUse >> i) & 1u) << "slot " << i;
    }
}

TEST_P(PoolTest, TakesTheFirstFreeSlotInIndexOrder) {
    checkFirstFreeSlot<Sprite>(GetParam());
    checkFirstFreeSlot<Explosion>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolTest,
                         ::testing::Values(PoolCase{"Empty", 0x0000, 0},
                                           PoolCase{"SlotZeroInUse", 0x0001, 1},
                                           PoolCase{"SlotsZeroAndTwoInUse", 0x0005, 1},
                                           PoolCase{"AllButSlotZero", 0x7FFE, 0},
                                           PoolCase{"OnlyTheLastFree", 0x3FFF, 14},
                                           PoolCase{"Full", 0x7FFF, -1}),
                         [](const ::testing::TestParamInfo<PoolCase>& p) { return p.param.name; });

TEST(PoolCreation, ClearsEveryFlag) {
    Sprite pool[POOL_SIZE];
    for (Sprite& s : pool) {
        s.setActive(1);
    }
    clearPool(pool);
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_EQ(pool[i].isActive(), 0) << "slot " << i;
    }
}

}  // namespace
