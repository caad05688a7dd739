// Test pictures: palette, layout and BMP writing.
#include "tests/replay/replay_pictures.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

// Tries all 256 palette entries and keeps the one with the smallest squared distance over the
// three channels. Only a strictly smaller distance replaces the best, so a tie goes to the lowest
// index; -1 marks that nothing has been compared yet.
Uint8 nearestIndex(Uint8 r, Uint8 g, Uint8 b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const SDL_Color c = paletteColour(i);
        const long d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<Uint8>(best);
}

Uint8 TestPicture::pixel(int u, int v) const {
    if (!keyed) {
        // The title picture: an opaque magenta square on its colour.
        return u >= 100 && u < 150 && v >= 100 && v < 150 ? MAGENTA_INDEX : colour;
    }
    if (cell > 0) {
        // With cells 5 wide and colour 20, u = 12 lies in cell 2 and gives 22, while u = 14 is
        // that cell's last column and gives magenta.
        return u % cell == cell - 1 ? MAGENTA_INDEX : static_cast<Uint8>(colour + u / cell);
    }
    // The keyed column follows w, so a test that widens a picture moves it to the new right edge.
    return u == w - 1 ? MAGENTA_INDEX : colour;
}

// Rows must stay in PictureId order, because callers index the set by those values.
PictureSet standardPictures() {
    return PictureSet{{
        {"splash.bmp", 640, 480, 73, 0, false},
        {"nums.bmp", 50, 10, 20, 5, true},
        {"score.bmp", 53, 10, 41, 0, true},
        {"lives.bmp", 32, 10, 40, 0, true},
        {"ship.bmp", 33, 20, 50, 0, true},
        {"bullet1.bmp", 5, 8, 60, 0, true},
        {"bullet2.bmp", 7, 10, 61, 0, true},
        {"bullet3.bmp", 9, 12, 62, 0, true},
        {"bullet4.bmp", 3, 6, 63, 0, true},
        {"enemy.bmp", 30, 30, 70, 0, true},
        {"destructions.bmp", 600, 50, 80, 50, true},
    }};
}

void writePictures(const PictureSet& set, const std::string& dir) {
    std::filesystem::create_directories(dir + "/images");
    for (const TestPicture& p : set) {
        // BMP rows are padded to a multiple of 4 bytes: 53 pixels take 159 bytes, rounded up to
        // 160. The padding stays zero from the buffer's initial fill.
        const int rowBytes = (p.w * 3 + 3) / 4 * 4;
        const int dataBytes = rowBytes * p.h;
        std::vector<Uint8> file(54 + static_cast<std::size_t>(dataBytes), 0);
        // Stores the low byte first, as BMP requires, whatever the host's byte order.
        auto put32 = [&file](std::size_t at, Uint32 v) {
            for (int i = 0; i < 4; ++i) {
                file[at + static_cast<std::size_t>(i)] = static_cast<Uint8>(v >> (8 * i));
            }
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, static_cast<Uint32>(file.size()));
        // Pixel data starts after the 14-byte file header and the 40-byte info header. Header
        // fields not set here stay 0, which for compression means plain RGB.
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<Uint32>(p.w));
        put32(22, static_cast<Uint32>(p.h));
        file[26] = 1;
        file[28] = 24;
        put32(34, static_cast<Uint32>(dataBytes));
        // Rows bottom-up, pixels blue, green, red.
        for (int v = 0; v < p.h; ++v) {
            // A positive height means the bottom row comes first, so v = 0 lands in the file's
            // last row.
            const std::size_t row = 54 + static_cast<std::size_t>((p.h - 1 - v) * rowBytes);
            for (int u = 0; u < p.w; ++u) {
                const SDL_Color c = paletteColour(p.pixel(u, v));
                const std::size_t at = row + static_cast<std::size_t>(u * 3);
                file[at] = c.b;
                file[at + 1] = c.g;
                file[at + 2] = c.r;
            }
        }
        std::ofstream out(dir + "/images/" + p.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
        if (!out) {
            throw std::runtime_error("can't write " + p.file);
        }
    }
}
