// The drawing surface of the artwork tool.
#include "canvas.h"

#include <cstdio>
#include <cstdlib>

#include "palette.h"

// A canvas owns one 8-bit SDL surface from construction to destruction, and all drawing reaches
// its pixels through set, which clips at the edges. stamp copies between canvases through get and
// set, and drawGrid turns text rows into coloured pixels, so either may hang over a border. A
// surface that can't be made, a ragged grid or an unknown character ends the process, while a
// failed save is reported to the caller.
Canvas::Canvas(int width, int height, Uint8 fill)
    : width_(width),
      height_(height),
      surface_(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0)) {
    if (surface_ == nullptr) {
        std::fprintf(stderr, "artwork: no surface of %d x %d: %s\n", width, height, SDL_GetError());
        std::exit(1);
    }
    setDisplayPalette(surface_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            set(x, y, fill);
        }
    }
}

Canvas::~Canvas() {
    SDL_FreeSurface(surface_);
}

void Canvas::set(int x, int y, Uint8 index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // The row offset uses pitch, the bytes per row, because SDL may pad rows beyond width_.
    static_cast<Uint8*>(surface_->pixels)[y * surface_->pitch + x] = index;
}

Uint8 Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return TRANSPARENT;
    }
    return static_cast<const Uint8*>(surface_->pixels)[y * surface_->pitch + x];
}

void Canvas::stamp(const Canvas& source, int x, int y, int scale) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const Uint8 index = source.get(sx, sy);
            if (index == TRANSPARENT) {
                continue;
            }
            // With scale 3 and x = 10, y = 0, source pixel (2, 1) fills columns 16 to 18 and rows
            // 3 to 5.
            for (int by = 0; by < scale; ++by) {
                for (int bx = 0; bx < scale; ++bx) {
                    set(x + sx * scale + bx, y + sy * scale + by, index);
                }
            }
        }
    }
}

bool Canvas::save(const std::string& path) const {
    return SDL_SaveBMP(surface_, path.c_str()) == 0;
}

std::vector<std::string> checkedGrid(std::initializer_list<const char*> rows) {
    std::vector<std::string> grid(rows.begin(), rows.end());
    // An empty grid skips the loop, so front() is not reached without a row.
    for (const std::string& row : grid) {
        if (row.size() != grid.front().size()) {
            std::fprintf(stderr, "artwork: ragged grid row \"%s\"\n", row.c_str());
            std::exit(1);
        }
    }
    return grid;
}

void drawGrid(Canvas& canvas, int x, int y, const std::vector<std::string>& grid,
              std::initializer_list<Ink> inks) {
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            const char symbol = grid[row][column];
            if (symbol == '.') {
                continue;
            }
            const Ink* found = nullptr;
            // The search runs to the end, so the last of two inks with the same symbol wins.
            for (const Ink& ink : inks) {
                if (ink.symbol == symbol) {
                    found = &ink;
                }
            }
            if (found == nullptr) {
                std::fprintf(stderr, "artwork: no ink for '%c'\n", symbol);
                std::exit(1);
            }
            canvas.set(x + static_cast<int>(column), y + static_cast<int>(row),
                       nearestIndex(found->r, found->g, found->b));
        }
    }
}
