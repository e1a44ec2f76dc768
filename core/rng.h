// Repeatable random numbers: the standard Mersenne Twister (std::mt19937, whose output the
// standard fixes) seeded from twelve equal words, so a given seed gives the same sequence on
// every run. The conversions to reals and ranges are written out here rather than taken from the
// standard distributions, whose algorithms differ between standard libraries: every bootstrap,
// permutation test and demo data set is the same whichever library the programs are built with.
#pragma once

#include <cstdint>
#include <random>

namespace core {

class Rng {
  public:
    explicit Rng(std::uint32_t seed = 12848) { reseed(seed); }
    void reseed(std::uint32_t seed);
    // Uniform deviate in [0, 1): two 32-bit draws, (first + second * 2^32) / 2^64 rounded to
    // double, a result that rounds up to 1 replaced by the largest double below 1.
    double uniform();
    // Uniform integer in lo .. hi (inclusive; lo when hi < lo): one draw scaled by the range
    // (multiply-and-shift), redrawn while it would favour some values.
    int between(int lo, int hi);
    // The same state: both give the same numbers from here on.
    bool operator==(const Rng&) const = default;

  private:
    std::uint32_t draw() { return static_cast<std::uint32_t>(g_()); }
    std::mt19937 g_;
};

} // namespace core
