// The wait that holds every pass of the main loop to 40 ms, on a clock that moves
// only when it is read.
#include <gtest/gtest.h>

#include <ostream>

#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"

namespace {

struct PaceCase {
    const char* name;
    Uint32 start;        // frameStart
    Uint32 firstRead;    // what the clock says when the wait begins
    Uint32 step;         // how far the clock moves between two reads
    Uint32 lastRead;     // the reading at which the wait must end
    long expectedReads;  // readings taken, the last one included
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PaceFrameTest : public ::testing::TestWithParam<PaceCase> {
  protected:
    void SetUp() override {
        fake::install();
        fake::tickReadLimit = 100000;
    }
    void TearDown() override {
        platform = sdlPlatform();
        frameStart = 0;
    }
};

TEST_P(PaceFrameTest, EndsAtTheFirstReadingFortyMsAfterTheStart) {
    const PaceCase& c = GetParam();
    frameStart = c.start;
    fake::now = c.firstRead;
    fake::step = c.step;
    try {
        paceFrame();
    } catch (const fake::RunawayWait&) {
        FAIL() << "the wait was still going after " << fake::tickReadLimit << " readings";
    }
    EXPECT_EQ(fake::lastTick, c.lastRead);
    EXPECT_EQ(fake::tickReads, c.expectedReads);
    EXPECT_EQ(frameStart, c.start) << "the wait must not move the start of the pass";
    // A busy wait: no sleep, and nothing but the clock is touched.
    EXPECT_EQ(fake::delays, 0);
    EXPECT_EQ(fake::polls, 0);
    EXPECT_EQ(fake::flips, 0);
}

constexpr Uint32 WRAP = 0xFFFFFFFFu;  // the last tick count before the counter wraps to 0

INSTANTIATE_TEST_SUITE_P(
    Cases, PaceFrameTest,
    ::testing::Values(
        // A pass that took 10 ms waits for readings 1010 .. 1040.
        PaceCase{"PassTookTenMs", 1000, 1010, 1, 1040, 31},
        PaceCase{"PassTookNoTime", 1000, 1000, 1, 1040, 41},
        PaceCase{"PassTook39Ms", 1000, 1039, 1, 1040, 2},
        PaceCase{"PassTookExactly40Ms", 1000, 1040, 1, 1040, 1},
        // An overrun is not made up: one look at the clock and the next pass begins.
        PaceCase{"PassTook50Ms", 1000, 1050, 1, 1050, 1},
        PaceCase{"PassTookSeconds", 1000, 61000, 1, 61000, 1},
        // A coarse clock: 1000, 1007, ..., 1035 are short of 40; 1042 is the first past.
        PaceCase{"ClockMovesSevenMsAtATime", 1000, 1000, 7, 1042, 7},
        PaceCase{"StartAtZero", 0, 10, 1, 40, 31},
        // Started 5 ms before the wrap: 2^32 - 5 + 40 is 35 after it.
        PaceCase{"StartFiveMsBeforeWrapWaitEndsAfterIt", WRAP - 4, 5, 1, 35, 31},
        PaceCase{"StartFiveMsBeforeWrapWaitCrossesIt", WRAP - 4, WRAP - 4, 1, 35, 41},
        PaceCase{"StartFiveMsBeforeWrapOverranPastIt", WRAP - 4, 45, 1, 45, 1},
        PaceCase{"StartOnTheLastTickBeforeWrap", WRAP, WRAP, 1, 39, 41},
        // Just short of 40 when the reading is taken on the far side of the wrap.
        PaceCase{"StartBeforeWrapReadingAt39", WRAP - 4, 34, 1, 35, 2}),
    [](const ::testing::TestParamInfo<PaceCase>& p) { return p.param.name; });

}  // namespace
