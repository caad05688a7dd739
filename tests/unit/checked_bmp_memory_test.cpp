// The checked loader's two doors: bytes in memory and a file read whole with stdio.
// Both take what the header check takes, and a file too large for any well-formed picture
// is refused before it is read to its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CheckedBmpDoors : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        path = makeTempFile("quarvix-bmp");
        ASSERT_NE(path, "");
    }
    void TearDown() override {
        std::remove(path.c_str());
        SDL_Quit();
    }
    std::string path;
};

bmp::Layout paletted() {
    bmp::Layout l;
    l.infoSize = 40;
    l.bitsPerPixel = 8;
    l.width = 7;
    l.height = 5;
    return l;
}

TEST_F(CheckedBmpDoors, MemoryTakesAWellFormedFileAndRefusesItCutShort) {
    const Bytes file = bmp::fileBytes(paletted());
    SDL_Surface* s = loadCheckedBmpFromMemory(file.data(), file.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 7);
    EXPECT_EQ(s->h, 5);
    EXPECT_EQ(s->format->BitsPerPixel, 8);
    SDL_FreeSurface(s);
    // One byte short of its last row, and so short that no header is left.
    EXPECT_EQ(loadCheckedBmpFromMemory(file.data(), file.size() - 1), nullptr);
    EXPECT_EQ(loadCheckedBmpFromMemory(file.data(), 10), nullptr);
    EXPECT_EQ(loadCheckedBmpFromMemory(file.data(), 0), nullptr);
}

TEST_F(CheckedBmpDoors, FileLargerThanAnyWellFormedPictureIsRefused) {
    // A well-formed header followed by more bytes than the largest picture needs.
    const Bytes file = bmp::fileBytes(paletted());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_BMP_FILE_BYTES + 1)), 0);
    EXPECT_EQ(loadCheckedBmp(path.c_str()), nullptr);
    // At the limit itself the same file still loads.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_BMP_FILE_BYTES)), 0);
    SDL_Surface* s = loadCheckedBmp(path.c_str());
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);
}

}  // namespace
