// Every play picture of the tree, read as the game reads it, is already in the
// display's format: 8 bits per pixel with the display's own palette, keyed on the
// display's magenta, so the blits of a frame copy its pixels and convert nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/unit/play_fixture.h"

namespace {

const char* const PLAY_PICTURES[] = {
    "nums.bmp",    "score.bmp",   "lives.bmp",   "ship.bmp",  "bullet1.bmp",
    "bullet2.bmp", "bullet3.bmp", "bullet4.bmp", "enemy.bmp", "destructions.bmp",
};

// The tree's own images/, found from this file's place in it: tests/unit/.
std::string treeImage(const std::string& file) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "images" /
            file)
        .string();
}

class RealPicture : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        openTestDisplay();
        image = loadImage(treeImage(GetParam()).c_str());
    }
    void TearDown() override {
        if (image != nullptr) {
            SDL_FreeSurface(image);
        }
        closeTestDisplay();
    }
    SDL_Surface* image = nullptr;
};

TEST_P(RealPicture, IsInTheDisplayFormatWithItsPaletteAndKey) {
    ASSERT_NE(image, nullptr) << treeImage(GetParam());
    // Set as the play state's set-up sets it.
    SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, colourKey);

    const SDL_PixelFormat* mine = image->format;
    const SDL_PixelFormat* display = screen->format;
    EXPECT_EQ(mine->BitsPerPixel, 8);
    EXPECT_EQ(mine->BitsPerPixel, display->BitsPerPixel);
    EXPECT_EQ(mine->BytesPerPixel, display->BytesPerPixel);
    ASSERT_NE(mine->palette, nullptr);
    ASSERT_EQ(mine->palette->ncolors, display->palette->ncolors);
    for (int i = 0; i < display->palette->ncolors; ++i) {
        const SDL_Color a = mine->palette->colors[i];
        const SDL_Color b = display->palette->colors[i];
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "palette entry " << i;
    }
    EXPECT_NE(image->flags & SDL_SRCCOLORKEY, 0u);
    EXPECT_EQ(mine->colorkey, colourKey);
    EXPECT_EQ(colourKey, 227u);  // magenta in the 3-3-2 palette
}

// The proof of "no conversion": blitted onto the black display, every pixel that is
// not the key arrives with its own palette index, and every key pixel leaves black.
TEST_P(RealPicture, BlitsOntoTheDisplayPixelForPixel) {
    ASSERT_NE(image, nullptr) << treeImage(GetParam());
    ASSERT_LE(image->w, SCREEN_WIDTH);
    ASSERT_LE(image->h, SCREEN_HEIGHT);
    // Read before the key is set: run-length encoding takes the pixels over after that.
    std::vector<Uint8> pixels;
    SDL_LockSurface(image);
    for (int y = 0; y < image->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        pixels.insert(pixels.end(), row, row + image->w);
    }
    SDL_UnlockSurface(image);
    SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, colourKey);

    SDL_FillRect(screen, nullptr, black);
    SDL_Rect at = {0, 0, 0, 0};
    SDL_UpperBlit(image, nullptr, screen, &at);
    int wrong = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const Uint8 own = pixels[static_cast<std::size_t>(y * image->w + x)];
            const Uint8 expected = own == colourKey ? static_cast<Uint8>(black) : own;
            wrong += screenPixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels changed by the blit";
}

std::string pictureName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Images, RealPicture, ::testing::ValuesIn(PLAY_PICTURES), pictureName);

}  // namespace
