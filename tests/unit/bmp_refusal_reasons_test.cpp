// What a player is told about a refused picture file: the loader prints the reason
// that the file's row of the shared table (tests/hostile/hostile_cases.cpp) gives,
// after the file's path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tests/hostile/hostile_cases.h"

namespace {

// The line a player sees for each refused file of the table, read from a file as the
// game reads it: the path, then the row's reason, on standard error.
TEST(RefusalReason, LoaderPrintsThePathAndTheReasonOnOneLine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    const std::string path = ::testing::TempDir() + "quarvix-refused.bmp";
    for (const RefusedFile& row : refusedFiles()) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // An empty file has no data pointer to hand to fwrite.
        ASSERT_TRUE(row.bytes.empty() ||
                    std::fwrite(row.bytes.data(), 1, row.bytes.size(), f) == row.bytes.size());
        std::fclose(f);
        ::testing::internal::CaptureStderr();
        SDL_Surface* picture = loadCheckedBmp(path.c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), path + ": " + row.reason + "\n")
            << row.name;
        EXPECT_EQ(picture, nullptr) << row.name;
        SDL_FreeSurface(picture);
    }
    std::remove(path.c_str());

    const std::string missing = ::testing::TempDir() + "quarvix-none/ship.bmp";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadCheckedBmp(missing.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              missing + ": missing; put a BMP picture of that name there\n");
    SDL_Quit();
}

}  // namespace
