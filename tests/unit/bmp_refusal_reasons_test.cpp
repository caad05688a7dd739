// What a player is told about a refused picture: the loader prints the reason after
// the file's path. (Each refused file's reason is a row of the shared table,
// tests/hostile/hostile_cases.cpp, checked in checked_bmp_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/checked_bmp.h"
#include "tests/support/bmp_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes picture(std::uint16_t bits, std::uint32_t compression = bmp::BI_RGB) {
    bmp::Layout l;
    l.bitsPerPixel = bits;
    l.compression = compression;
    return bmp::fileBytes(l);
}

// The line a player sees: the path, then the reason, on standard error.
TEST(RefusalReason, LoaderPrintsThePathAndTheReasonOnOneLine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    const std::string path = ::testing::TempDir() + "quarvix-rle.bmp";
    const Bytes rle = picture(8, bmp::BI_RLE8);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(rle.data(), 1, rle.size(), f), rle.size());
    std::fclose(f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadCheckedBmp(path.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              path + ": run-length compressed BMP; save it uncompressed\n");
    std::remove(path.c_str());

    const std::string missing = ::testing::TempDir() + "quarvix-none/ship.bmp";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadCheckedBmp(missing.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              missing + ": missing; put a BMP picture of that name there\n");
    SDL_Quit();
}

}  // namespace
