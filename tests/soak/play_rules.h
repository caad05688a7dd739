// The game's rules as the soak checks them after every play frame: what must hold
// of any state, and what one frame may change, worked out from how the ship, its
// bullets, the enemies, the explosions and the starfield are meant to behave.
// Timing rules are checked through windows of clock reads: the virtual clock moves
// one millisecond at each read, so a time the game took lies within a few
// milliseconds of the pass's start.
#ifndef QUARVIX_TESTS_SOAK_PLAY_RULES_H
#define QUARVIX_TESTS_SOAK_PLAY_RULES_H

#include <gtest/gtest.h>

#include "tests/soak/play_snapshot.h"

namespace soak {

// What must hold of every state at the end of a play pass.
::testing::AssertionResult stateFollowsRules(const PlaySnapshot& s);

class FrameRules {
  public:
    // shipCreatedAt: the clock at the start of the Loading pass, in which the ship was
    // created and its reload clock started.
    explicit FrameRules(Uint32 shipCreatedAt);

    // What one play frame did, from `before` to `after`, given the input it read.
    // Remembers when the ship may last have fired, for the next frame's check.
    ::testing::AssertionResult frameFollowsRules(const PlaySnapshot& before,
                                                 const PlaySnapshot& after, const PassInput& input);

    long shotsSeen() const { return shots; }
    long launchesSeen() const { return launches; }
    long killsSeen() const { return kills; }
    long livesLostSeen() const { return livesLost; }

  private:
    ::testing::AssertionResult bulletsFollowRules(const PlaySnapshot& before,
                                                  const PlaySnapshot& after, const PassInput& input,
                                                  int frameKills);

    // The last shot's clock read lies in [lastShotEarliest, lastShotLatest].
    Uint32 lastShotEarliest;
    Uint32 lastShotLatest;
    long shots = 0;
    long launches = 0;
    long kills = 0;
    long livesLost = 0;
};

}  // namespace soak

#endif
