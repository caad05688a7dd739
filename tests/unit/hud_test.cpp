// The digit text and the head-up display: which glyph lands where, what is cut at
// the edges, what draws nothing, and the order in which the four elements cover
// one another.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "display/hud.h"
#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/support/sdl_spy.h"
#include "tests/unit/wave_fixture.h"

namespace {

using namespace wave;

// The display with glyphs and solid labels painted where the rules put them.
class ExpectedHud : public ExpectedScreen {
  public:
    void glyph(int digit, int x, int y) {
        for (int row = 0; row < NUMS_H; ++row) {
            for (int column = 0; column < 5; ++column) {
                put(x + column, y + row, digitSheetColour(5 * digit + column));
            }
        }
    }

    void solid(int x, int y, int w, int h, Uint8 colour) {
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                put(x + column, y + row, colour);
            }
        }
    }
};

struct Glyph {
    int x;
    int digit;
};

struct TextCase {
    const char* name;
    int x;
    int y;
    const char* text;
    std::vector<Glyph> glyphs;  // all at row y
    int blits;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawNumberTest : public WaveTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DrawNumberTest, DrawsEachGlyphAtItsPosition) {
    const TextCase& c = GetParam();
    resetSdlCallCounts();

    drawNumber(screen, c.x, c.y, c.text);

    ExpectedHud expected;
    for (const Glyph& g : c.glyphs) {
        expected.glyph(g.digit, g.x, c.y);
    }
    EXPECT_TRUE(expected.matches());
    EXPECT_EQ(sdlCallCounts.blits, c.blits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawNumberTest,
    ::testing::Values(
        TextCase{"ScoreZero", 590, 5, "0", {{590, 0}}, 1},
        TextCase{"FiveHundred", 590, 5, "500", {{590, 5}, {595, 0}, {600, 0}}, 3},
        TextCase{"EveryDigit",
                 0,
                 100,
                 "0123456789",
                 {{0, 0},
                  {5, 1},
                  {10, 2},
                  {15, 3},
                  {20, 4},
                  {25, 5},
                  {30, 6},
                  {35, 7},
                  {40, 8},
                  {45, 9}},
                 10},
        // The minus sign comes before any digit: nothing at 30.
        TextCase{"LivesMinusOne", 30, 5, "-1", {{35, 1}}, 1},
        TextCase{"LoneMinus", 30, 5, "-", {}, 0},
        TextCase{"SpaceKeepsItsPlace", 100, 50, "4 2", {{100, 4}, {110, 2}}, 2},
        TextCase{"LeadingSpace", 100, 50, " 9", {{105, 9}}, 1},
        TextCase{"FullStopRepeatsTheDigit", 100, 50, "7.", {{100, 7}, {105, 7}}, 2},
        TextCase{"EachFullStopRepeatsTheLastDigit",
                 100,
                 50,
                 "3.8.",
                 {{100, 3}, {105, 3}, {110, 8}, {115, 8}},
                 4},
        TextCase{"EmptyText", 100, 50, "", {}, 0}, TextCase{"LeftOfTheSurface", -1, 50, "5", {}, 0},
        TextCase{"AboveTheSurface", 100, -1, "5", {}, 0},
        // At the width or height the position passes; the blit's clipping draws nothing.
        TextCase{"AtTheWidth", 640, 50, "5", {}, 1}, TextCase{"AtTheHeight", 100, 480, "5", {}, 1},
        TextCase{"PastTheWidth", 641, 50, "5", {}, 0},
        TextCase{"PastTheHeight", 100, 481, "5", {}, 0},
        TextCase{"TenDigitsEndAtTheRightEdge",
                 590,
                 5,
                 "1234567890",
                 {{590, 1},
                  {595, 2},
                  {600, 3},
                  {605, 4},
                  {610, 5},
                  {615, 6},
                  {620, 7},
                  {625, 8},
                  {630, 9},
                  {635, 0}},
                 10},
        TextCase{"EleventhDigitIsCut",
                 590,
                 5,
                 "12345678901",
                 {{590, 1},
                  {595, 2},
                  {600, 3},
                  {605, 4},
                  {610, 5},
                  {615, 6},
                  {620, 7},
                  {625, 8},
                  {630, 9},
                  {635, 0}},
                 11},
        TextCase{"GlyphCutAtTheRightEdge", 637, 5, "8", {{637, 8}}, 1},
        TextCase{"GlyphCutAtTheBottom", 100, 476, "3", {{100, 3}}, 1}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return p.param.name; });

TEST(TextLengthTest, CountsCharactersBeforeTheTerminator) {
    EXPECT_EQ(textLength(""), 0);
    EXPECT_EQ(textLength("7"), 1);
    EXPECT_EQ(textLength("12 4."), 5);
    EXPECT_EQ(textLength("-2147483648"), 11);
    const char withInnerTerminator[] = {'4', '2', '\0', '9', '\0'};
    EXPECT_EQ(textLength(withInnerTerminator), 2);
}

struct HudCase {
    const char* name;
    int score;
    int lives;
    std::vector<Glyph> scoreGlyphs;
    std::vector<Glyph> livesGlyphs;
    const char* livesText;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const HudCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawHudTest : public WaveTest, public ::testing::WithParamInterface<HudCase> {};

// The test labels are wider than the game's: the score label (60 wide at 540) reaches
// over the first two columns of glyphs of the score, and the lives label (40 wide at
// 0) lies under the lives number at 30.
TEST_P(DrawHudTest, LaterElementsCoverEarlierOnes) {
    const HudCase& c = GetParam();
    ship->setScore(c.score);
    ship->setLives(c.lives);

    drawHud();

    ExpectedHud expected;
    expected.solid(0, 5, LIVES_LABEL_W, LABEL_H, LIVES_LABEL_COLOUR);
    for (const Glyph& g : c.scoreGlyphs) {
        expected.glyph(g.digit, g.x, 5);
    }
    expected.solid(540, 5, SCORE_LABEL_W, LABEL_H, SCORE_LABEL_COLOUR);
    for (const Glyph& g : c.livesGlyphs) {
        expected.glyph(g.digit, g.x, 5);
    }
    EXPECT_TRUE(expected.matches());
    EXPECT_EQ(livesLabelRect.x, 0);
    EXPECT_EQ(livesLabelRect.y, 5);
    EXPECT_EQ(scoreLabelRect.x, 540);
    EXPECT_EQ(scoreLabelRect.y, 5);
    EXPECT_STREQ(numberText, c.livesText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawHudTest,
    ::testing::Values(HudCase{"Playing",
                              12500,
                              6,
                              {{590, 1}, {595, 2}, {600, 5}, {605, 0}, {610, 0}},
                              {{30, 6}},
                              "6"},
                      HudCase{"LastFrame", 0, -1, {{590, 0}}, {{35, 1}}, "-1"},
                      HudCase{"LargestScore",
                              2147483647,
                              10,
                              {{590, 2},
                               {595, 1},
                               {600, 4},
                               {605, 7},
                               {610, 4},
                               {615, 8},
                               {620, 3},
                               {625, 6},
                               {630, 4},
                               {635, 7}},
                              {{30, 1}, {35, 0}},
                              "10"}),
    [](const ::testing::TestParamInfo<HudCase>& p) { return p.param.name; });

TEST_F(WaveTest, WiderDigitSheetKeepsFivePixelCellStartsAndAdvance) {
    // 60 wide: a cell is 6 columns wide, but cells still start 5 apart and text still
    // advances 5, so each glyph reaches one column into the next cell and the next
    // character covers that column.
    SDL_FreeSurface(numsImage);
    numsImage = makeSurface(60, NUMS_H, 0);
    for (int y = 0; y < NUMS_H; ++y) {
        for (int x = 0; x < 60; ++x) {
            setPixel8(numsImage, x, y, digitSheetColour(x));
        }
    }

    drawNumber(screen, 100, 20, "12");

    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(pixel8(screen, 100 + column, 20), digitSheetColour(5 + column));
    }
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(pixel8(screen, 105 + column, 20), digitSheetColour(10 + column));
    }
    EXPECT_EQ(pixel8(screen, 111, 20), 0);
    EXPECT_EQ(pixel8(screen, 99, 20), 0);
}

}  // namespace
