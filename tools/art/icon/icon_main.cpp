// Makes one square desktop icon from the game's own ship picture:
//   quarvix_icon SHIP.BMP SIZE OUT.PNG
// The ship is scaled with nearest-neighbour sampling, by a whole factor whenever it
// fits at least once, so its pixels stay sharp squares; it is centred, and its
// magenta background and the margin around it become transparent.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tools/art/icon/png_writer.h"

namespace {

constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 1024;

// Where the ship lands on the square icon, and how much it grows or shrinks.
struct Placement {
    int scaleNum;  // scaleNum / scaleDen icon pixels a source pixel
    int scaleDen;
    int offsetX;
    int offsetY;
};

Placement place(int size, int w, int h) {
    const int longest = w > h ? w : h;
    Placement p{};
    if (size >= longest) {
        p.scaleNum = size / longest;
        p.scaleDen = 1;
    } else {
        p.scaleNum = size;
        p.scaleDen = longest;
    }
    p.offsetX = (size - w * p.scaleNum / p.scaleDen) / 2;
    p.offsetY = (size - h * p.scaleNum / p.scaleDen) / 2;
    return p;
}

std::vector<std::uint8_t> makeIcon(SDL_Surface* rgb, int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4, 0);
    const Placement p = place(size, rgb->w, rgb->h);
    const int scaledW = rgb->w * p.scaleNum / p.scaleDen;
    const int scaledH = rgb->h * p.scaleNum / p.scaleDen;
    const Uint8* pixels = static_cast<const Uint8*>(rgb->pixels);
    for (int y = 0; y < scaledH; ++y) {
        const int sy = y * p.scaleDen / p.scaleNum;
        for (int x = 0; x < scaledW; ++x) {
            const int sx = x * p.scaleDen / p.scaleNum;
            Uint32 value;
            SDL_memcpy(&value, pixels + sy * rgb->pitch + sx * 4, 4);
            Uint8 r, g, b;
            SDL_GetRGB(value, rgb->format, &r, &g, &b);
            if (r == 255 && g == 0 && b == 255) {
                continue;  // the game's transparent colour
            }
            std::uint8_t* o =
                &out[(static_cast<std::size_t>(y + p.offsetY) * size + (x + p.offsetX)) * 4];
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = 255;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quarvix_icon SHIP.BMP SIZE OUT.PNG\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < MIN_SIZE || size > MAX_SIZE) {
        std::fprintf(stderr, "quarvix_icon: size must be %d to %d\n", MIN_SIZE, MAX_SIZE);
        return 2;
    }
    SDL_Surface* loaded = loadCheckedBmp(argv[1]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "quarvix_icon: can't read %s\n", argv[1]);
        return 1;
    }
    // Whatever the file's own format, read its pixels as 32-bit values.
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x000000FF,
                                            0x0000FF00, 0x00FF0000, 0);
    if (rgb == nullptr || SDL_BlitSurface(loaded, nullptr, rgb, nullptr) != 0) {
        std::fprintf(stderr, "quarvix_icon: can't convert %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> png = encodePng(size, size, makeIcon(rgb, size));
    const bool written = !png.empty() && writeFile(argv[3], png);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    if (!written) {
        std::fprintf(stderr, "quarvix_icon: can't write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
