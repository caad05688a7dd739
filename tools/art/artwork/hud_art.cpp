// The 4 x 7 face of the head-up display, shaded from pale yellow at the top to
// orange at the foot so it stands apart from the grey and white stars.
#include "hud_art.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "palette.h"

namespace {

// A table of hand-drawn glyphs is painted into two kinds of strip: the ten digits in order, and a
// label spelling a given text. Both strips place one glyph every DIGIT_CELL columns through
// drawHudGlyph, which looks the character up and colours it by row, so digits and labels share the
// same shading. Pixels not marked '#' keep the TRANSPARENT fill of the new canvas.
struct HudGlyph {
    char c;
    const char* rows[HUD_GLYPH_HEIGHT];
};

// clang-format off
const HudGlyph FACE[] = {
    {'0', {".##.", "#..#", "#.##", "#..#", "##.#", "#..#", ".##."}},
    {'1', {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"}},
    {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'C', {".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."}},
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'I', {"###.", ".#..", ".#..", ".#..", ".#..", ".#..", "###."}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    {'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
    {'V', {"#..#", "#..#", "#..#", "#..#", "#..#", ".##.", ".##."}},
};
// clang-format on

const char* const* hudGlyph(char c) {
    // The rows returned point into FACE, which lasts as long as the program, so callers neither
    // copy nor free them.
    for (const HudGlyph& glyph : FACE) {
        if (glyph.c == c) {
            return glyph.rows;
        }
    }
    // Stopping here means hudGlyph returns only real rows, and drawHudGlyph needs no null check.
    std::fprintf(stderr, "artwork: the HUD face has no '%c'\n", c);
    std::exit(1);
}

// Top rows pale, the middle gold, the foot orange.
Uint8 rowColour(int row) {
    // Rows 0 and 1 are pale, 2 to 4 gold, 5 and 6 orange.
    if (row < 2) {
        return nearestIndex(255, 255, 170);
    }
    if (row < 5) {
        return nearestIndex(255, 219, 0);
    }
    return nearestIndex(255, 146, 0);
}

void drawHudGlyph(Canvas& canvas, int x, char c) {
    const char* const* rows = hudGlyph(c);
    for (int row = 0; row < HUD_GLYPH_HEIGHT; ++row) {
        // Only columns 0 to 3 are read, matching the four characters of each row string.
        for (int column = 0; column < DIGIT_CELL - 1; ++column) {
            if (rows[row][column] == '#') {
                canvas.set(x + column, row, rowColour(row));
            }
        }
    }
}

}  // namespace

std::unique_ptr<Canvas> drawDigitSheet() {
    // The sheet is 50 x 7: digit 7 starts at column 35 and leaves column 39 clear.
    auto sheet = std::make_unique<Canvas>(10 * DIGIT_CELL, HUD_GLYPH_HEIGHT, TRANSPARENT);
    for (int digit = 0; digit < 10; ++digit) {
        drawHudGlyph(*sheet, digit * DIGIT_CELL, static_cast<char>('0' + digit));
    }
    return sheet;
}

std::unique_ptr<Canvas> drawLabel(const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    // The gap after the last letter is dropped, so five letters take 5 * 5 - 1 = 24 columns. text
    // needs at least one character for the width to be positive.
    auto label = std::make_unique<Canvas>(length * DIGIT_CELL - 1, HUD_GLYPH_HEIGHT, TRANSPARENT);
    for (int i = 0; i < length; ++i) {
        drawHudGlyph(*label, i * DIGIT_CELL, text[i]);
    }
    return label;
}
