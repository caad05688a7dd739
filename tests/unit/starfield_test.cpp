// The starfield: where initStars puts the stars, how each layer falls and wraps, and
// what drawStars writes into surfaces of each depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "display/starfield.h"
#include "shell/shell_public.h"
#include "tests/support/sdl_spy.h"
#include "tests/unit/wave_fixture.h"

namespace {

using namespace wave;

using StarfieldTest = WaveTest;

void clearStarfield() {
    std::memset(Starfield, 0, sizeof Starfield);
}

struct ColourCase {
    const char* name;
    int bpp;
    Uint32 colours[STAR_LAYER_COUNT];
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class InitStarsTest : public WaveTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(InitStarsTest, TakesPositionsFromRandInTurnAndGivesEachLayerItsGrey) {
    const ColourCase& c = GetParam();
    SDL_Surface* surface = c.bpp == 8 ? screen : makeSurface(640, 480, 0, c.bpp);
    const unsigned seed = 2024;
    std::srand(seed);
    std::vector<int> r;
    for (int n = 0; n < 240; ++n) {
        r.push_back(std::rand());
    }
    std::srand(seed);

    initStars(surface);

    // Index by index, layers 0, 1, 2 at each, x then y for each star.
    int n = 0;
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            const Star& star = Starfield[layer][i];
            EXPECT_EQ(star.x, r[n] % 640) << "layer " << layer << " star " << i;
            EXPECT_EQ(star.y, r[n + 1] % 480) << "layer " << layer << " star " << i;
            EXPECT_GE(star.x, 0);
            EXPECT_LE(star.x, 639);
            EXPECT_GE(star.y, 0);
            EXPECT_LE(star.y, 479);
            EXPECT_EQ(star.colour, c.colours[layer]) << "layer " << layer << " star " << i;
            n += 2;
        }
    }
    if (surface != screen) {
        SDL_FreeSurface(surface);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitStarsTest,
    ::testing::Values(
        // 3-3-2 palette: the nearest entries to greys 100 and 150 are (109, 109, 85)
        // and (146, 146, 170).
        ColourCase{"PaletteDisplay", 8, {109, 146, 255}},
        // 5-6-5: grey 100 is (12, 25, 12), grey 150 is (18, 37, 18).
        ColourCase{"HighColour",
                   16,
                   {(12u << 11) | (25u << 5) | 12u, (18u << 11) | (37u << 5) | 18u, 0xFFFFu}},
        // 8-8-8: every level exact.
        ColourCase{"TrueColour", 32, {0x646464u, 0x969696u, 0xFFFFFFu}}),
    [](const ::testing::TestParamInfo<ColourCase>& p) { return p.param.name; });

struct WrapCase {
    const char* name;
    int layer;
    int start;
    std::vector<int> next;  // y after each of the following moves
};

// Failures name the case rather than dump its bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class StarWrapTest : public WaveTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(StarWrapTest, RestartsOnRowZeroInItsColumn) {
    const WrapCase& c = GetParam();
    clearStarfield();
    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            Starfield[layer][i].x = 3 * i + layer;
        }
    }
    Starfield[c.layer][7].y = c.start;
    for (size_t step = 0; step < c.next.size(); ++step) {
        moveStars();
        EXPECT_EQ(Starfield[c.layer][7].y, c.next[step]) << "after move " << step + 1;
    }
    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            EXPECT_EQ(Starfield[layer][i].x, 3 * i + layer);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StarWrapTest,
                         ::testing::Values(WrapCase{"Layer0From478", 0, 478, {479, 0, 1}},
                                           WrapCase{"Layer0From0", 0, 0, {1, 2}},
                                           WrapCase{"Layer1From477", 1, 477, {479, 0, 2}},
                                           WrapCase{"Layer1From478", 1, 478, {0, 2}},
                                           WrapCase{"Layer1From479", 1, 479, {0}},
                                           WrapCase{"Layer2From476", 2, 476, {479, 0, 3}},
                                           WrapCase{"Layer2From477", 2, 477, {0, 3}},
                                           WrapCase{"Layer2From478", 2, 478, {0}},
                                           WrapCase{"Layer2From479", 2, 479, {0}}),
                         [](const ::testing::TestParamInfo<WrapCase>& p) { return p.param.name; });

struct CycleCase {
    const char* name;
    int layer;
    int start;
    int firstReturn;  // moves until the star is first back on row 0
    int cycle;        // moves from then on between visits of row 0
};

// Failures name the case rather than dump its bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class StarCycleTest : public WaveTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(StarCycleTest, AfterItsFirstReturnRepeatsOnRowsOfItsSpeed) {
    const CycleCase& c = GetParam();
    clearStarfield();
    int& y = Starfield[c.layer][0].y;
    y = c.start;
    int moves = 0;
    do {
        moveStars();
        ++moves;
    } while (y != 0 && moves <= 1000);
    ASSERT_EQ(moves, c.firstReturn);

    const int speed = c.layer + 1;
    for (int n = 1; n <= c.cycle; ++n) {
        moveStars();
        if (n < c.cycle) {
            ASSERT_EQ(y, speed * n) << "move " << n << " of the cycle";
        }
    }
    EXPECT_EQ(y, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarCycleTest,
                         ::testing::Values(CycleCase{"Layer0", 0, 5, 475, 480},
                                           CycleCase{"Layer1FromOddRow", 1, 1, 240, 240},
                                           CycleCase{"Layer2", 2, 5, 159, 160}),
                         [](const ::testing::TestParamInfo<CycleCase>& p) { return p.param.name; });

// Stars in distinct places, each with a colour of its own whose upper bits are set,
// except three pairs that share a pixel.
void placeStarsForDrawing() {
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            const Uint32 n = static_cast<Uint32>(1 + 3 * i + layer);  // 1 to 120
            Star& star = Starfield[layer][i];
            star.x = 639 - (3 * i + layer);
            star.y = 12 * i + 4 * layer;
            star.colour = 0xA5000000u | (n * 0x0101u);
        }
    }
    Starfield[0][0].x = 0;
    Starfield[0][0].y = 0;
    Starfield[2][STARS_PER_LAYER - 1].x = 639;
    Starfield[2][STARS_PER_LAYER - 1].y = 479;
    // Same index: layer 2 is written after layer 1.
    Starfield[1][10].x = Starfield[2][10].x = 300;
    Starfield[1][10].y = Starfield[2][10].y = 200;
    // Layer 2 at index 20 is written before layer 0 at index 21.
    Starfield[2][20].x = Starfield[0][21].x = 5;
    Starfield[2][20].y = Starfield[0][21].y = 6;
    // Layer 0 is written before layer 2 at the same index.
    Starfield[0][30].x = Starfield[2][30].x = 7;
    Starfield[0][30].y = Starfield[2][30].y = 300;
}

// The byte offset of element (x, y) when a row is stride elements long.
size_t elementOffset(const Star& star, int stride, int bytesPerPixel) {
    return static_cast<size_t>((star.y * stride + star.x) * bytesPerPixel);
}

template <typename Pixel>
void expectStarsWritten(SDL_Surface* surface, const std::vector<Uint8>& before) {
    const int bytes = static_cast<int>(sizeof(Pixel));
    const int stride = surface->pitch / bytes;
    std::vector<Uint8> expected = before;
    auto write = [&](const Star& star) {
        const Pixel value = static_cast<Pixel>(star.colour);
        std::memcpy(&expected[elementOffset(star, stride, bytes)], &value, sizeof value);
    };
    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            write(Starfield[layer][i]);
        }
    }
    // The pixels two stars share show the one written later.
    write(Starfield[2][10]);
    write(Starfield[0][21]);
    write(Starfield[2][30]);

    const std::vector<Uint8> after = surfaceBytes(surface);
    int changedPixels = 0;
    for (size_t offset = 0; offset < after.size(); offset += sizeof(Pixel)) {
        if (std::memcmp(&after[offset], &before[offset], sizeof(Pixel)) != 0) {
            ++changedPixels;
        }
    }
    EXPECT_EQ(changedPixels, 120 - 3);
    EXPECT_TRUE(after == expected);
    for (size_t offset = 0; offset < after.size(); ++offset) {
        if (after[offset] != expected[offset]) {
            ADD_FAILURE() << "first wrong byte at " << offset << " (row "
                          << offset / static_cast<size_t>(surface->pitch) << ")";
            break;
        }
    }
}

TEST_F(StarfieldTest, EightBitSurfaceGetsTheLowByteOfEachStar) {
    // 641 wide: rows are padded to 644 bytes, so the stride is not the width.
    SDL_Surface* surface = makeSurface(641, 480, 0, 8);
    ASSERT_GT(surface->pitch, 641);
    SDL_FillRect(surface, nullptr, 200);  // no star's low byte
    placeStarsForDrawing();
    const std::vector<Uint8> before = surfaceBytes(surface);

    drawStars(surface);

    expectStarsWritten<Uint8>(surface, before);
    SDL_FreeSurface(surface);
}

TEST_F(StarfieldTest, SixteenBitSurfaceGetsTheLowSixteenBitsOfEachStar) {
    SDL_Surface* surface = makeSurface(641, 480, 0, 16);
    ASSERT_GT(surface->pitch, 2 * 641);
    SDL_FillRect(surface, nullptr, 0x1234);
    placeStarsForDrawing();
    const std::vector<Uint8> before = surfaceBytes(surface);

    drawStars(surface);

    expectStarsWritten<Uint16>(surface, before);
    SDL_FreeSurface(surface);
}

struct DepthCase {
    const char* name;
    int bpp;
    bool runLengthEncoded;  // makes SDL_MUSTLOCK hold
    bool starsWritten;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class StarDepthTest : public WaveTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(StarDepthTest, WritesOnlyAtEightOrSixteenBitsAndLocksWhenItMust) {
    const DepthCase& c = GetParam();
    SDL_Surface* surface = makeSurface(640, 480, 0, c.bpp);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BitsPerPixel, c.bpp);
    SDL_FillRect(surface, nullptr, 200);  // no star's low byte or low 16 bits
    placeStarsForDrawing();
    const std::vector<Uint8> before = surfaceBytes(surface);
    if (c.runLengthEncoded) {
        // Encoded at its first blit; from then on it must be locked to be touched.
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
        SDL_Surface* target = makeSurface(640, 480, 0, c.bpp);
        SDL_BlitSurface(surface, nullptr, target, nullptr);
        SDL_FreeSurface(target);
        if (!SDL_MUSTLOCK(surface)) {
            SDL_FreeSurface(surface);
            GTEST_SKIP() << "this SDL library keeps no surface run-length encoded";
        }
    } else {
        ASSERT_FALSE(SDL_MUSTLOCK(surface));
    }
    resetSdlCallCounts();

    drawStars(surface);

    const int lockCalls = c.runLengthEncoded ? 1 : 0;
    EXPECT_EQ(sdlCallCounts.locks, lockCalls);
    EXPECT_EQ(sdlCallCounts.unlocks, lockCalls);
    EXPECT_EQ(surface->locked, 0);
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    if (c.starsWritten) {
        if (c.bpp == 8) {
            expectStarsWritten<Uint8>(surface, before);
        } else {
            expectStarsWritten<Uint16>(surface, before);
        }
    } else {
        EXPECT_TRUE(surfaceBytes(surface) == before) << "no pixel may change";
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarDepthTest,
                         ::testing::Values(DepthCase{"Eight", 8, false, true},
                                           DepthCase{"EightEncoded", 8, true, true},
                                           DepthCase{"Sixteen", 16, false, true},
                                           DepthCase{"SixteenEncoded", 16, true, true},
                                           // Two bytes a pixel, but not 16 bits: no stars.
                                           DepthCase{"Fifteen", 15, false, false},
                                           DepthCase{"FifteenEncoded", 15, true, false},
                                           DepthCase{"TwentyFour", 24, false, false},
                                           DepthCase{"ThirtyTwo", 32, false, false},
                                           DepthCase{"ThirtyTwoEncoded", 32, true, false}),
                         [](const ::testing::TestParamInfo<DepthCase>& p) { return p.param.name; });

}  // namespace
