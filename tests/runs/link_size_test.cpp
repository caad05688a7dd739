// A link holds a run of ordinary play in at most the room a chat message or a link
// shortener gives: 3 minutes in 2,000 characters, 10 minutes in 5,000. Printed too,
// for docs/runs.md; the page's benchmark measures runs played in the page.
#include <gtest/gtest.h>

#include <string>

#include "runs/run_codec.h"
#include "tests/runs/ordinary_play.h"

namespace link_size {
namespace {

constexpr std::size_t MOST_FOR_3_MINUTES = 2000;
constexpr std::size_t MOST_FOR_10_MINUTES = 5000;

RunRecord record;

struct SizeCase {
    Uint32 minutes;
    std::size_t most;  // characters; 0: printed, not bounded
};

TEST(LinkSize, OrdinaryPlayFitsInAMessage) {
    const std::string address = "https://quarvix.example/#";
    for (const SizeCase c : {SizeCase{1, 0}, SizeCase{3, MOST_FOR_3_MINUTES},
                             SizeCase{10, MOST_FOR_10_MINUTES}, SizeCase{30, 0}}) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            fillRecord(record, ordinaryPlay(passesIn(c.minutes), seed), 0, 1);
            std::string text(RUN_MAX_TEXT, '\0');
            text.resize(encodeRunText(record, &text[0], text.size()));
            ASSERT_FALSE(text.empty());
            const std::size_t link = address.size() + text.size();
            std::printf("%2u min (seed %u): %zu characters of link\n",
                        static_cast<unsigned>(c.minutes), static_cast<unsigned>(seed), link);
            if (c.most != 0) {
                EXPECT_LE(link, c.most) << c.minutes << " minutes, seed " << seed;
            }
        }
    }
}

TEST(LinkSize, HoldsHalfAnHourOfPlay) {
    EXPECT_GE(RUN_MAX_PASSES, passesIn(30));
}

}  // namespace
}  // namespace link_size
