// An 8-bit picture in the display palette that the artwork is drawn into, and
// the text grids that small sprites are written in.
#ifndef QUARVIX_ARTWORK_CANVAS_H
#define QUARVIX_ARTWORK_CANVAS_H

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

class Canvas {
  public:
    Canvas(int width, int height, Uint8 fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Outside the picture, set does nothing and get answers TRANSPARENT.
    void set(int x, int y, Uint8 index);
    Uint8 get(int x, int y) const;
    // Copies every pixel of source that is not TRANSPARENT, its corner at (x, y),
    // each source pixel as a scale x scale block.
    void stamp(const Canvas& source, int x, int y, int scale = 1);
    // Writes the picture as an 8-bit BMP carrying the display palette.
    bool save(const std::string& path) const;

  private:
    int width_;
    int height_;
    SDL_Surface* surface_;
};

// One character of a text grid and the colour it stands for.
struct Ink {
    char symbol;
    int r, g, b;
};

// Rows of equal length; '.' is transparent, every other character is looked up in
// inks. A grid that is ragged or uses an unknown character is a mistake in the
// source: the tool says so and stops.
std::vector<std::string> checkedGrid(std::initializer_list<const char*> rows);
void drawGrid(Canvas& canvas, int x, int y, const std::vector<std::string>& grid,
              std::initializer_list<Ink> inks);

#endif
