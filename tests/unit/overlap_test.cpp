// The overlap test behind every collision.
#include <gtest/gtest.h>

#include <ostream>

#include "play/sprite.h"
#include "tests/unit/wave_fixture.h"

namespace {

constexpr auto r = wave::makeRect;

struct OverlapCase {
    const char* name;
    SDL_Rect a;
    SDL_Rect b;
    bool expected;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, IsInclusiveAndSymmetric) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(overlaps(c.a, c.b), c.expected);
    EXPECT_EQ(overlaps(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(
        OverlapCase{"CornerContact", r(0, 0, 10, 10), r(10, 10, 5, 5), true},
        OverlapCase{"OneColumnApart", r(0, 0, 10, 10), r(11, 0, 5, 5), false},
        OverlapCase{"OneRowApart", r(0, 0, 10, 10), r(0, 11, 5, 5), false},
        OverlapCase{"PointInsideInclusiveExtent", r(5, 5, 0, 0), r(0, 0, 5, 5), true},
        OverlapCase{"PointJustOutside", r(6, 5, 0, 0), r(0, 0, 5, 5), false},
        OverlapCase{"Nested", r(2, 2, 3, 3), r(0, 0, 10, 10), true},
        // 32760 + 100 lies past 16 bits: a wrapped sum would be negative and miss.
        OverlapCase{"SumPastSixteenBits", r(32760, 0, 100, 10), r(32767, 0, 1, 1), true},
        OverlapCase{"NegativeCoordinates", r(-20, -20, 10, 10), r(-10, -10, 5, 5), true},
        // w and h are unsigned: 40000 wide reaches x = 30000, not back to x = -25536.
        OverlapCase{"WidthPastSignedRange", r(0, 0, 40000, 10), r(30000, 0, 5, 5), true},
        OverlapCase{"HeightPastSignedRange", r(0, 0, 10, 40000), r(0, 30000, 5, 5), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return p.param.name; });

}  // namespace
