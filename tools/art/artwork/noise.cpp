// SplitMix64 for sequences and a hashed lattice for noise.
#include "noise.h"

#include <cmath>

// Random steps a 64-bit state and scrambles it, so equal seeds give equal sequences. The noise
// functions keep no state: they hash lattice corners, blend between them and sum octaves.
std::uint64_t Random::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::unit() {
    // The top 53 bits fit a double exactly; dividing by 2^53 keeps the result below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap predictably.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x8DA6B343ull ^
                      static_cast<std::uint64_t>(y) * 0xD8163841ull ^ seed * 0xCB1AB31Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double smooth(double t) {
    // The slope is zero at 0 and 1, so neighbouring cells join without a crease.
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

double valueNoise(double x, double y, std::uint32_t seed) {
    // Floor keeps offsets positive: -0.3 lies in cell -1 at 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy, seed) * (1 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    // Three octaves weigh 0.875 in total; dividing restores [0, 1]. octaves must be at least 1.
    return sum / total;
}
