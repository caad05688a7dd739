// The checked loader's two doors: bytes in memory and a file read whole with stdio.
// Both take what the header check takes and refuse a file too large for any
// well-formed picture, the file door before it is read to its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/bmp_file_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CheckedBmpDoors : public BmpFileTest {};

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
    write(bmp::fileBytes(paletted()));
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_BMP_FILE_BYTES + 1)), 0);
    EXPECT_EQ(loadCheckedBmp(path.c_str()), nullptr);
    // At the limit itself the same file still loads.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_BMP_FILE_BYTES)), 0);
    SDL_Surface* s = loadCheckedBmp(path.c_str());
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);
}

// The same limit at the memory door: a file of exactly the largest size loads, one
// byte more is refused for its size, though its header is as well-formed.
TEST_F(CheckedBmpDoors, MemoryTakesTheLargestFileAndRefusesOneByteMore) {
    Bytes file = bmp::fileBytes(paletted());
    file.resize(MAX_BMP_FILE_BYTES + 1);  // zeros after the pixels
    std::string why;
    SDL_Surface* s = loadCheckedBmpFromMemory(file.data(), file.size(), &why);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(why.rfind("larger than any BMP", 0), 0u) << why;
    SDL_FreeSurface(s);
    why.clear();
    s = loadCheckedBmpFromMemory(file.data(), MAX_BMP_FILE_BYTES, &why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->w, 7);
    EXPECT_EQ(s->h, 5);
    SDL_FreeSurface(s);
}

}  // namespace
