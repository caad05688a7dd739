// The game brought up inside the test process the way its start-up brings it up,
// under SDL's dummy video driver, with plain test pictures (and a title picture) in
// a temporary working directory and the scripted platform in `platform`. Tests then
// drive it one main-loop pass at a time with runPass().
#ifndef QUARVIX_TESTS_SOAK_SOAK_GAME_H
#define QUARVIX_TESTS_SOAK_SOAK_GAME_H

#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/soak/soak_random.h"
#include "tests/unit/play_fixture.h"

namespace soak {

class SoakGame {
  public:
    // The clock starts at startTicks; the game is on its title.
    explicit SoakGame(Uint32 startTicks);
    // The exit handler's work (teardown, SDL shut down), and SDL's platform back.
    ~SoakGame();
    SoakGame(const SoakGame&) = delete;
    SoakGame& operator=(const SoakGame&) = delete;

    // Runs title passes on random input until one finds space or the left button
    // held, then the Loading pass; checks each change of state on the way and the
    // ship's start position. *loadingStart is the clock at the Loading pass's start.
    ::testing::AssertionResult playFromTitle(Random& random, Uint32* loadingStart);

  private:
    PlayPictureDir pictures;
};

}  // namespace soak

#endif
