// The head-up display: lives at the top left and score at the top right, each a
// label picture followed by a number drawn from the 5-pixel digit sheet.
#ifndef QUARVIX_DISPLAY_HUD_H
#define QUARVIX_DISPLAY_HUD_H

#include <SDL.h>

constexpr int GLYPH_ADVANCE = 5;        // pixels from one character to the next
constexpr int DIGIT_CELL_STRIDE = 5;    // pixels between digit cells on the sheet
constexpr int HUD_TOP = 5;              // row of every element's top edge
constexpr int LIVES_NUMBER_X = 30;      // column of the lives number
constexpr int SCORE_LABEL_INSET = 100;  // score label starts this far left of the right edge
constexpr int SCORE_NUMBER_INSET = 50;  // score number starts this far left of the right edge
constexpr int NUMBER_TEXT_SIZE = 12;    // "%d" of any 32-bit int with its terminator

extern SDL_Rect scoreLabelRect;  // where the score label is drawn
extern SDL_Rect livesLabelRect;  // where the lives label is drawn
extern char numberText[NUMBER_TEXT_SIZE];

// Places the two labels for the current display.
void setHudLabelRects();

// The number of characters before the terminator.
int textLength(const char* text);

// Draws text with numsImage, its first character's top-left at (x, y) pixels.
// Digits are drawn; a space is skipped; any other character repeats the last
// digit drawn in this call, or nothing.
void drawNumber(SDL_Surface* destination, int x, int y, const char* text);

// The labels and numbers of the ship's lives and score, on the display.
void drawHud();

#endif
