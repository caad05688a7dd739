// The overlap test behind every collision.
#include <gtest/gtest.h>

#include <ostream>

#include "play/sprite.h"
#include "tests/unit/wave_fixture.h"

namespace {

constexpr auto rect = wave::makeRect;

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
        OverlapCase{"CornerContact", rect(0, 0, 10, 10), rect(10, 10, 5, 5), true},
        OverlapCase{"OneColumnApart", rect(0, 0, 10, 10), rect(11, 0, 5, 5), false},
        OverlapCase{"OneRowApart", rect(0, 0, 10, 10), rect(0, 11, 5, 5), false},
        OverlapCase{"PointInsideInclusiveExtent", rect(5, 5, 0, 0), rect(0, 0, 5, 5), true},
        OverlapCase{"PointJustOutside", rect(6, 5, 0, 0), rect(0, 0, 5, 5), false},
        OverlapCase{"Nested", rect(2, 2, 3, 3), rect(0, 0, 10, 10), true},
        // 32760 + 100 lies past 16 bits: a wrapped sum would be negative and miss.
        OverlapCase{"SumPastSixteenBits", rect(32760, 0, 100, 10), rect(32767, 0, 1, 1), true},
        OverlapCase{"NegativeCoordinates", rect(-20, -20, 10, 10), rect(-10, -10, 5, 5), true},
        // w and h are unsigned: 40000 wide reaches x = 30000, not back to x = -25536.
        OverlapCase{"WidthPastSignedRange", rect(0, 0, 40000, 10), rect(30000, 0, 5, 5), true},
        OverlapCase{"HeightPastSignedRange", rect(0, 0, 10, 40000), rect(0, 30000, 5, 5), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return p.param.name; });

}  // namespace
