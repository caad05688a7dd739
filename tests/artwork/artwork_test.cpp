// The committed pictures under images/: that they are exactly what the artwork tool
// draws, that the game's 8-bit display takes them without changing a pixel, that
// magenta appears only where a play picture is meant to be see-through, and that
// the sheets and labels have the layouts the game draws them by.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "shell/shell_public.h"
#include "tests/support/test_display.h"

namespace {

constexpr Uint8 MAGENTA_INDEX = 227;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string committed(const std::string& name) {
    return std::string(IMAGES_DIR) + "/" + name;
}

Surface load(const std::string& path) {
    return Surface(loadCheckedBmp(path.c_str()));
}

Uint8 pixel(const SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x];
}

bool opaque(const SDL_Surface* surface, int x, int y) {
    return pixel(surface, x, y) != MAGENTA_INDEX;
}

int opaqueCount(const SDL_Surface* surface, int left, int top, int width, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            count += opaque(surface, x, y) ? 1 : 0;
        }
    }
    return count;
}

// The colours that SDL's 8-bit display maps onto the colour key's palette entry.
bool nearMagenta(const SDL_Color& c) {
    return c.r >= 224 && c.g <= 31 && c.b >= 192;
}

SDL_Color colourAt(const SDL_Surface* surface, int x, int y) {
    return surface->format->palette->colors[pixel(surface, x, y)];
}

// The game's display, as every picture is shown on it.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { openTestDisplay(); }
    void TearDown() override { closeTestDisplay(); }
};

const char* const ALL_PICTURES[] = {
    "splash.bmp", "ship.bmp",         "bullet1.bmp", "bullet2.bmp", "bullet3.bmp", "bullet4.bmp",
    "enemy.bmp",  "destructions.bmp", "nums.bmp",    "lives.bmp",   "score.bmp",
};
// Pictures whose shape is solid: a see-through pixel inside one is a hole.
const char* const SOLID_SPRITES[] = {"ship.bmp",    "bullet1.bmp", "bullet2.bmp",
                                     "bullet3.bmp", "bullet4.bmp", "enemy.bmp"};

std::string pictureName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    return name.substr(0, name.find('.'));
}

// ---------------------------------------------------------------------------
// The committed set is the tool's output.

class RegeneratedPicture : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        output = std::string(SCRATCH_DIR) + "/out-" + std::to_string(getpid());
        std::filesystem::remove_all(output);
        std::filesystem::create_directories(output);
        const std::string command = std::string("'") + ARTWORK_TOOL + "' '" + output + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override { std::filesystem::remove_all(output); }
    std::string output;
};

TEST_P(RegeneratedPicture, MatchesTheCommittedOnePixelForPixel) {
    const Surface fresh = load(output + "/" + GetParam());
    const Surface kept = load(committed(GetParam()));
    ASSERT_TRUE(fresh) << "the tool did not write a readable " << GetParam();
    ASSERT_TRUE(kept) << "images/ has no readable " << GetParam();
    ASSERT_EQ(fresh->w, kept->w);
    ASSERT_EQ(fresh->h, kept->h);
    ASSERT_EQ(kept->format->BitsPerPixel, 8);
    ASSERT_EQ(fresh->format->BitsPerPixel, 8);
    for (int i = 0; i < 256; ++i) {
        const SDL_Color a = fresh->format->palette->colors[i];
        const SDL_Color b = kept->format->palette->colors[i];
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "palette entry " << i;
    }
    int differing = 0;
    for (int y = 0; y < kept->h; ++y) {
        for (int x = 0; x < kept->w; ++x) {
            differing += pixel(fresh.get(), x, y) != pixel(kept.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "rerun the artwork tool into images/";
}

INSTANTIATE_TEST_SUITE_P(Artwork, RegeneratedPicture, ::testing::ValuesIn(ALL_PICTURES),
                         pictureName);

// ---------------------------------------------------------------------------
// The display takes every picture unchanged.

class DisplayedPicture : public DisplayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DisplayedPicture, IsAnEightBitBmpWithThePlainHeaderAndTheDisplayPalette) {
    std::ifstream file(committed(GetParam()), std::ios::binary);
    char header[18] = {};
    ASSERT_TRUE(file.read(header, sizeof header));
    const int infoSize =
        static_cast<unsigned char>(header[14]) | static_cast<unsigned char>(header[15]) << 8;
    EXPECT_EQ(infoSize, 40);

    const Surface picture = load(committed(GetParam()));
    ASSERT_TRUE(picture) << GetParam();
    ASSERT_EQ(picture->format->BitsPerPixel, 8);
    const SDL_Palette* mine = picture->format->palette;
    const SDL_Palette* display = screen->format->palette;
    ASSERT_EQ(mine->ncolors, 256);
    for (int i = 0; i < 256; ++i) {
        const SDL_Color a = mine->colors[i];
        const SDL_Color b = display->colors[i];
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b)
            << "entry " << i << " is (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b)
            << "), the display has (" << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ")";
    }
}

TEST_P(DisplayedPicture, KeepsEveryPixelThroughTheDisplayFormat) {
    const Surface picture = load(committed(GetParam()));
    ASSERT_TRUE(picture);
    const Surface converted(SDL_DisplayFormat(picture.get()));
    ASSERT_TRUE(converted) << SDL_GetError();
    ASSERT_EQ(converted->w, picture->w);
    ASSERT_EQ(converted->h, picture->h);
    int changed = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            changed += pixel(converted.get(), x, y) != pixel(picture.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Artwork, DisplayedPicture, ::testing::ValuesIn(ALL_PICTURES), pictureName);

// The title keeps its file's format and is converted by every blit.
TEST_F(DisplayTest, TitleBlitsOntoTheDisplayUnchanged) {
    const Surface splash = load(committed("splash.bmp"));
    ASSERT_TRUE(splash);
    ASSERT_EQ(splash->w, 640);
    ASSERT_EQ(splash->h, 480);
    SDL_FillRect(screen, nullptr, 0);
    ASSERT_EQ(SDL_BlitSurface(splash.get(), nullptr, screen, nullptr), 0);
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            changed += pixel(screen, x, y) != pixel(splash.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 0);
}

// ---------------------------------------------------------------------------
// Magenta means see-through, and nothing else.

// A play picture's near-magenta pixels are all the colour key itself, so the
// display's mapping cannot turn a colour of the art into a hole. Every picture but
// the smallest bullets is shaped, so it must have see-through pixels too: one
// drawn on a solid background would show as a box.
struct KeyedCase {
    const char* name;
    bool shaped;
};

const KeyedCase KEYED_PICTURES[] = {
    {"ship.bmp", true},         {"bullet1.bmp", false}, {"bullet2.bmp", true},
    {"bullet3.bmp", true},      {"bullet4.bmp", true},  {"enemy.bmp", true},
    {"destructions.bmp", true}, {"nums.bmp", true},     {"lives.bmp", true},
    {"score.bmp", true},
};

std::string keyedName(const ::testing::TestParamInfo<KeyedCase>& info) {
    const std::string name = info.param.name;
    return name.substr(0, name.find('.'));
}

class KeyedPicture : public ::testing::TestWithParam<KeyedCase> {};

TEST_P(KeyedPicture, UsesNearMagentaOnlyAsTheColourKey) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const Surface picture = load(committed(GetParam().name));
    ASSERT_TRUE(picture);
    int strays = 0;
    int keyed = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const SDL_Color c = colourAt(picture.get(), x, y);
            if (!nearMagenta(c)) {
                continue;
            }
            if (pixel(picture.get(), x, y) == MAGENTA_INDEX && c.r == 255 && c.g == 0 &&
                c.b == 255) {
                ++keyed;
            } else {
                ++strays;
            }
        }
    }
    EXPECT_EQ(strays, 0);
    if (GetParam().shaped) {
        EXPECT_GT(keyed, 0) << "drawn on a solid background";
    }
    EXPECT_LT(keyed, picture->w * picture->h) << "nothing is drawn";
}

INSTANTIATE_TEST_SUITE_P(Artwork, KeyedPicture, ::testing::ValuesIn(KEYED_PICTURES), keyedName);

TEST(TitlePicture, HasNoNearMagentaPixel) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const Surface splash = load(committed("splash.bmp"));
    ASSERT_TRUE(splash);
    int found = 0;
    for (int y = 0; y < splash->h; ++y) {
        for (int x = 0; x < splash->w; ++x) {
            found += nearMagenta(colourAt(splash.get(), x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 0);
}

// In a solid sprite every see-through pixel reaches the border through other
// see-through pixels; one walled in by the art is a hole the stars show through.
class SolidSprite : public ::testing::TestWithParam<const char*> {};

TEST_P(SolidSprite, HasNoHoles) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const Surface sprite = load(committed(GetParam()));
    ASSERT_TRUE(sprite);
    const int w = sprite->w;
    const int h = sprite->h;
    std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
    std::queue<std::pair<int, int>> open;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || reached[y * w + x] ||
            opaque(sprite.get(), x, y)) {
            return;
        }
        reached[y * w + x] = true;
        open.emplace(x, y);
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_TRUE(opaque(sprite.get(), x, y) || reached[y * w + x])
                << "hole at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Artwork, SolidSprite, ::testing::ValuesIn(SOLID_SPRITES), pictureName);

// ---------------------------------------------------------------------------
// Layouts the game relies on.

class Layout : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

// Twelve 50 x 50 pictures, shown left to right: each has something in it, and the
// last is the nearly spent smoke.
TEST_F(Layout, ExplosionSheetHoldsTwelveCellsFadingOut) {
    const Surface sheet = load(committed("destructions.bmp"));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->w, 600);
    ASSERT_EQ(sheet->h, 50);
    int fullest = 0;
    std::vector<int> counts;
    for (int cell = 0; cell < 12; ++cell) {
        counts.push_back(opaqueCount(sheet.get(), cell * 50, 0, 50, 50));
        EXPECT_GT(counts.back(), 0) << "cell " << cell << " is empty";
        fullest = std::max(fullest, counts.back());
    }
    EXPECT_LT(counts.back(), 50 * 50 / 20) << "the last picture should be nearly empty";
    EXPECT_LT(counts.back() * 4, fullest);
    EXPECT_LT(counts.back(), counts[10]) << "the smoke should thin to the end";
}

// Digit d is cut from columns 5d to 5d + 4 and characters advance 5 pixels, so the
// fifth column of each cell is the gap between neighbours.
TEST_F(Layout, DigitSheetHasTenDistinctGlyphsWithAGapColumn) {
    const Surface nums = load(committed("nums.bmp"));
    ASSERT_TRUE(nums);
    ASSERT_EQ(nums->w, 50);
    EXPECT_GE(nums->h, 7);
    EXPECT_LE(nums->h, 8);
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_GT(opaqueCount(nums.get(), digit * 5, 0, 4, nums->h), 0) << digit;
        EXPECT_EQ(opaqueCount(nums.get(), digit * 5 + 4, 0, 1, nums->h), 0)
            << "digit " << digit << " touches its neighbour";
        for (int other = 0; other < digit; ++other) {
            bool same = true;
            for (int y = 0; y < nums->h; ++y) {
                for (int x = 0; x < 4; ++x) {
                    same = same && pixel(nums.get(), digit * 5 + x, y) ==
                                       pixel(nums.get(), other * 5 + x, y);
                }
            }
            EXPECT_FALSE(same) << digit << " looks like " << other;
        }
    }
}

// The lives number starts at column 30 and the score number 50 columns after its
// label: each label ends before its number, with a column to spare.
TEST_F(Layout, LabelsEndBeforeTheirNumbersInTheDigitsLettering) {
    const Surface nums = load(committed("nums.bmp"));
    const Surface lives = load(committed("lives.bmp"));
    const Surface score = load(committed("score.bmp"));
    ASSERT_TRUE(nums && lives && score);
    EXPECT_LE(lives->w, 28);
    EXPECT_LE(score->w, 49);
    EXPECT_EQ(lives->h, nums->h);
    EXPECT_EQ(score->h, nums->h);
}

// The game fires a bullet centred on the ship's nose and retires it once its y is
// less than its height: bullets stay narrow and short, centre exactly on the ship,
// and each level carries more fire than the one before.
TEST_F(Layout, BulletsAreSmallCentredAndGrowStronger) {
    const Surface ship = load(committed("ship.bmp"));
    ASSERT_TRUE(ship);
    int previous = 0;
    for (int level = 1; level <= 4; ++level) {
        const Surface bullet = load(committed("bullet" + std::to_string(level) + ".bmp"));
        ASSERT_TRUE(bullet) << level;
        EXPECT_LE(bullet->w, 12) << level;
        EXPECT_LE(bullet->h, 16) << level;
        EXPECT_EQ((ship->w - bullet->w) % 2, 0) << "bullet " << level << " sits off-centre";
        const int ink = opaqueCount(bullet.get(), 0, 0, bullet->w, bullet->h);
        EXPECT_GT(ink, previous) << "bullet " << level << " is no stronger than the last";
        previous = ink;
    }
}

// Ship and enemy are of a size and told apart by colour: most of the enemy is in
// colours the ship never uses.
TEST_F(Layout, ShipAndEnemyAreAlikeInSizeAndUnlikeInColour) {
    const Surface ship = load(committed("ship.bmp"));
    const Surface enemy = load(committed("enemy.bmp"));
    ASSERT_TRUE(ship && enemy);
    for (const SDL_Surface* sprite : {ship.get(), enemy.get()}) {
        EXPECT_GE(sprite->w, 28);
        EXPECT_LE(sprite->w, 40);
        EXPECT_GE(sprite->h, 20);
        EXPECT_LE(sprite->h, 32);
    }
    bool shipUses[256] = {};
    for (int y = 0; y < ship->h; ++y) {
        for (int x = 0; x < ship->w; ++x) {
            shipUses[pixel(ship.get(), x, y)] = true;
        }
    }
    int shared = 0;
    int total = 0;
    for (int y = 0; y < enemy->h; ++y) {
        for (int x = 0; x < enemy->w; ++x) {
            if (opaque(enemy.get(), x, y)) {
                ++total;
                shared += shipUses[pixel(enemy.get(), x, y)] ? 1 : 0;
            }
        }
    }
    EXPECT_LT(shared * 4, total);
}

}  // namespace
