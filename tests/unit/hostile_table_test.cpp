// The good kinds of the hostile picture files: the hostile runs hand each row to the
// real binary on both libraries; here each row goes straight to the header check (as
// the loader calls it, with at most 138 header bytes) and the checked loader, so a
// row that either gets wrong fails in a unit test, with the row's name, before any
// binary runs. (The refused rows are checked in checked_bmp_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tests/hostile/hostile_cases.h"
#include "tests/support/test_display.h"

// Failures name the row rather than dump its bytes (beside the type, for lookup).
void PrintTo(const PictureFile& f, std::ostream* out) {
    *out << f.name;
}

namespace {

std::string rowName(const ::testing::TestParamInfo<PictureFile>& info) {
    return info.param.name;
}

class HostileRow : public ::testing::TestWithParam<PictureFile> {
  protected:
    void SetUp() override { openTestDisplay(); }
    void TearDown() override { closeTestDisplay(); }
    SDL_Surface* load(std::string* why) {
        const std::vector<std::uint8_t>& bytes = GetParam().bytes;
        return loadCheckedBmpFromMemory(bytes.data(), bytes.size(), why);
    }
};

using GoodKind = HostileRow;

TEST_P(GoodKind, PassesTheHeaderCheckAndLoads) {
    const std::vector<std::uint8_t>& bytes = GetParam().bytes;
    EXPECT_TRUE(bmpHeaderIsWellFormed(bytes.data(), std::min<std::size_t>(bytes.size(), 138),
                                      static_cast<long>(bytes.size())));
    std::string why;
    SDL_Surface* picture = load(&why);
    ASSERT_NE(picture, nullptr) << why;
    EXPECT_GT(picture->w, 0);
    EXPECT_GT(picture->h, 0);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Hostile, GoodKind, ::testing::ValuesIn(goodKinds()), rowName);

}  // namespace
