// The title's lettering: a 5 x 7 bitmap font, drawn by hand.
#ifndef QUARVIX_ARTWORK_FONT_H
#define QUARVIX_ARTWORK_FONT_H

constexpr int FONT_WIDTH = 5;
constexpr int FONT_HEIGHT = 7;
constexpr int FONT_ADVANCE = 6;  // glyph plus one column of space

// The seven rows of c, '#' where the glyph is set; null for a character the
// font lacks.
const char* const* fontGlyph(char c);

// Width in font pixels of text set with FONT_ADVANCE, without the last gap.
int textWidth(const char* text);

#endif
