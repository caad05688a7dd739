// The tool's own randomness: a fixed-seed generator and smooth lattice noise.
// The game relies on rand()'s sequence, and the pictures must come out the same on
// every run, so nothing here touches rand().
#ifndef QUARVIX_ARTWORK_NOISE_H
#define QUARVIX_ARTWORK_NOISE_H

#include <cstdint>

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

  private:
    std::uint64_t state_;
};

// Smooth noise in [0, 1] over the plane, one field per seed.
double valueNoise(double x, double y, std::uint32_t seed);
// Octaves of valueNoise, each at twice the frequency and half the weight.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves);

#endif
