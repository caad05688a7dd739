// The head-up display's lettering: the digit sheet and the two labels, in one
// 4 x 7 face so numbers and labels read as one line.
#ifndef QUARVIX_ARTWORK_HUD_ART_H
#define QUARVIX_ARTWORK_HUD_ART_H

#include <memory>

#include "canvas.h"

// The game draws digit d from columns 5d to 5d + 4 and advances 5 pixels a
// character: each glyph is 4 wide and the fifth column stays clear.
constexpr int DIGIT_CELL = 5;
constexpr int HUD_GLYPH_HEIGHT = 7;

std::unique_ptr<Canvas> drawDigitSheet();
// text in the capitals the face has (those of LIVES and SCORE).
std::unique_ptr<Canvas> drawLabel(const char* text);

#endif
