// The soak's own random numbers. The game draws its star positions and launch
// columns from the standard library's rand(), and its sequence must stay the game's:
// the soak's input comes from the tests' own generator with a fixed seed, so every
// run of the soak plays exactly the same game.
#ifndef QUARVIX_TESTS_SOAK_SOAK_RANDOM_H
#define QUARVIX_TESTS_SOAK_SOAK_RANDOM_H

#include <cstdint>

#include "tests/support/split_mix.h"

namespace soak {

class Random {
  public:
    explicit Random(std::uint64_t seed) : mix{seed} {}

    std::uint64_t next() { return mix.next(); }
    // A number from lo to hi, both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // True perMille times in a thousand.
    bool chance(int perMille) { return between(0, 999) < perMille; }

  private:
    SplitMix mix;
};

}  // namespace soak

#endif
