// The soak's own random numbers. The game draws its star positions and launch
// columns from the standard library's rand(), and its sequence must stay the game's:
// the soak's input comes from this separate generator (SplitMix64) with a fixed seed,
// so every run of the soak plays exactly the same game.
#ifndef QUARVIX_TESTS_SOAK_SOAK_RANDOM_H
#define QUARVIX_TESTS_SOAK_SOAK_RANDOM_H

#include <cstdint>

namespace soak {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from lo to hi, both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // True perMille times in a thousand.
    bool chance(int perMille) { return between(0, 999) < perMille; }

  private:
    std::uint64_t state;
};

}  // namespace soak

#endif
