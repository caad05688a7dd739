// Tells whether a picture of the display (the game's screenshot, or a capture of the
// X screen) shows the title picture as the game's 8-bit display shows it.
//
//   title_pixels_match PICTURE SHOT   exit 0 when every pixel of SHOT, which must be
//                                     640 x 480, has the colour the display gives the
//                                     title picture there; 1 when some differ
//   title_pixels_match --drawn SHOT   exit 0 when SHOT has a pixel that isn't black
//   title_pixels_match --find PICTURE SHOT
//                                     prints "x y", where the picture lies in SHOT as
//                                     the display draws it (magenta see-through), and
//                                     exits 0 when it lies there once; 1 otherwise
//
// Exit 2 when a file can't be read. The display has SDL's 3-3-2 palette: index bits
// rrrgggbb, each field widened by repeating its bits. A true-colour picture lands on
// the index made of the top bits of its colour; a paletted one on the palette entry
// nearest to each of its colours (smallest sum of squared differences, the lowest
// index on a tie), which is how SDL maps one palette onto another.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/palette_332.h"

namespace {

constexpr int DISPLAY_W = 640;
constexpr int DISPLAY_H = 480;

struct Rgb {
    int r, g, b;
};

Rgb displayColour(int index) {
    const SDL_Color c = paletteColour(index);
    return Rgb{c.r, c.g, c.b};
}

int nearestIndex(Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const Rgb p = displayColour(i);
        const long d = long{p.r - c.r} * (p.r - c.r) + long{p.g - c.g} * (p.g - c.g) +
                       long{p.b - c.b} * (p.b - c.b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Uint32 valueAt(SDL_Surface* s, int x, int y) {
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 value = 0;
    for (int i = 0; i < bpp; ++i) {
        value |= Uint32{p[i]} << (8 * i);  // BMP surfaces are little-endian in memory
    }
    return value;
}

Rgb colourOf(SDL_Surface* s, Uint32 value) {
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return Rgb{r, g, b};
}

Rgb pixelAt(SDL_Surface* s, int x, int y) {
    return colourOf(s, valueAt(s, x, y));
}

// The colours the display shows for a picture's pixels. A paletted picture has at most
// 256 pixel values: each one's nearest display colour is searched for once, not once
// for every pixel, where the search was most of a comparison's time.
class OnDisplay {
  public:
    explicit OnDisplay(SDL_Surface* picture) : picture_(picture) {
        const SDL_Palette* palette = picture->format->palette;
        if (palette != nullptr) {
            colours_ = palette->ncolors < 256 ? palette->ncolors : 256;
        }
        for (int value = 0; value < colours_; ++value) {
            nearest_[static_cast<std::size_t>(value)] =
                displayColour(nearestIndex(colourOf(picture, static_cast<Uint32>(value))));
        }
    }

    // The colour the display shows for the picture's pixel at (x, y).
    Rgb at(int x, int y) const {
        if (picture_->format->palette != nullptr) {
            const Uint32 value = valueAt(picture_, x, y);
            if (value < static_cast<Uint32>(colours_)) {
                return nearest_[value];
            }
            return displayColour(nearestIndex(colourOf(picture_, value)));
        }
        const Rgb c = pixelAt(picture_, x, y);
        return displayColour((c.r & 0xE0) | (c.g & 0xE0) >> 3 | c.b >> 6);
    }

  private:
    SDL_Surface* picture_;
    int colours_ = 0;
    std::array<Rgb, 256> nearest_{};
};

SDL_Surface* load(const char* path) {
    SDL_Surface* s = SDL_LoadBMP(path);
    if (s == nullptr) {
        std::printf("can't read %s: %s\n", path, SDL_GetError());
    }
    return s;
}

int drawn(const char* shotPath) {
    SDL_Surface* shot = load(shotPath);
    if (shot == nullptr) {
        return 2;
    }
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            const Rgb c = pixelAt(shot, x, y);
            if (c.r != 0 || c.g != 0 || c.b != 0) {
                SDL_FreeSurface(shot);
                return 0;
            }
        }
    }
    std::printf("%s is all black\n", shotPath);
    SDL_FreeSurface(shot);
    return 1;
}

int compare(SDL_Surface* picture, SDL_Surface* shot, const char* shotPath);

int match(const char* picturePath, const char* shotPath) {
    SDL_Surface* picture = load(picturePath);
    SDL_Surface* shot = load(shotPath);
    int verdict = 2;
    if (picture != nullptr && shot != nullptr) {
        verdict = compare(picture, shot, shotPath);
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(shot);
    return verdict;
}

int compare(SDL_Surface* picture, SDL_Surface* shot, const char* shotPath) {
    if (shot->w != DISPLAY_W || shot->h != DISPLAY_H) {
        std::printf("%s is %d x %d, not the display's 640 x 480\n", shotPath, shot->w, shot->h);
        return 1;
    }
    const OnDisplay shown(picture);
    long differ = 0;
    long compared = 0;
    for (int y = 0; y < DISPLAY_H && y < picture->h; ++y) {
        for (int x = 0; x < DISPLAY_W && x < picture->w; ++x) {
            const Rgb want = shown.at(x, y);
            const Rgb got = pixelAt(shot, x, y);
            ++compared;
            if (got.r != want.r || got.g != want.g || got.b != want.b) {
                if (differ == 0) {
                    std::printf("first difference at (%d, %d): %d,%d,%d where %d,%d,%d belongs\n",
                                x, y, got.r, got.g, got.b, want.r, want.g, want.b);
                }
                ++differ;
            }
        }
    }
    std::printf("%ld of %ld pixels differ\n", differ, compared);
    return differ == 0 ? 0 : 1;
}

bool same(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

int findPicture(SDL_Surface* picture, SDL_Surface* shot) {
    std::vector<Rgb> shown(static_cast<std::size_t>(shot->w * shot->h));
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            shown[static_cast<std::size_t>(y * shot->w + x)] = pixelAt(shot, x, y);
        }
    }
    struct Dot {
        int x, y;
        Rgb c;
    };
    const OnDisplay picturesShown(picture);
    std::vector<Dot> dots;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (!same(pixelAt(picture, x, y), Rgb{255, 0, 255})) {
                dots.push_back(Dot{x, y, picturesShown.at(x, y)});
            }
        }
    }
    int found = 0;
    for (int y = 0; y + picture->h <= shot->h; ++y) {
        for (int x = 0; x + picture->w <= shot->w; ++x) {
            bool all = true;
            for (const Dot& d : dots) {
                if (!same(shown[static_cast<std::size_t>((y + d.y) * shot->w + x + d.x)], d.c)) {
                    all = false;
                    break;
                }
            }
            if (all) {
                std::printf("%d %d\n", x, y);
                ++found;
            }
        }
    }
    return found == 1 ? 0 : 1;
}

int find(const char* picturePath, const char* shotPath) {
    SDL_Surface* picture = load(picturePath);
    SDL_Surface* shot = load(shotPath);
    int verdict = 2;
    if (picture != nullptr && shot != nullptr) {
        verdict = findPicture(picture, shot);
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(shot);
    return verdict;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--drawn") == 0) {
        return drawn(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--find") == 0) {
        return find(argv[2], argv[3]);
    }
    if (argc == 3) {
        return match(argv[1], argv[2]);
    }
    std::printf("usage: title_pixels_match PICTURE SHOT | --drawn SHOT | --find PICTURE SHOT\n");
    return 2;
}
