// The tests' own random numbers (SplitMix64): a fixed seed gives the same sequence on
// every machine, and the game's rand() sequence, which the rules depend on, is left
// untouched.
#ifndef QUARVIX_TESTS_SUPPORT_SPLIT_MIX_H
#define QUARVIX_TESTS_SUPPORT_SPLIT_MIX_H

#include <cstdint>

struct SplitMix {
    std::uint64_t state;  // the seed, then the generator's state
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number below n.
    std::uint32_t below(std::uint64_t n) { return static_cast<std::uint32_t>(next() % n); }
};

#endif
