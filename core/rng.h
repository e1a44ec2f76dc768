// Repeatable random numbers: the Mersenne Twister (the sequence the standard fixes for
// std::mt19937, core/mt19937.h) seeded from twelve equal words, so a given seed gives the same
// sequence on every run. The conversions to reals and ranges are written out here rather than
// taken from the standard distributions, whose algorithms differ between standard libraries:
// every bootstrap, permutation test and demo data set is the same whichever library the
// programs are built with.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/mt19937.h"

namespace core {

class Rng {
  public:
    explicit Rng(std::uint32_t seed = 12848) { reseed(seed); }
    void reseed(std::uint32_t seed);
    // Uniform deviate in [0, 1): two 32-bit draws, (first + second * 2^32) / 2^64 rounded to
    // double, a result that rounds up to 1 replaced by the largest double below 1. Inline: the
    // bootstraps draw it hundreds of millions of times.
    double uniform() {
        constexpr double two32 = 4294967296.0;
        // The order of the two draws and the rounding of the sum fix the sequence; keep both.
        double sum = static_cast<double>(g_());
        sum += static_cast<double>(g_()) * two32;
        const double u = sum / (two32 * two32);
        return u < 1.0 ? u : std::nextafter(1.0, 0.0);
    }
    // Uniform integer in lo .. hi (inclusive; lo when hi < lo): one draw scaled by the range
    // (multiply-and-shift), redrawn while it would favour some values.
    int between(int lo, int hi);
    // The same state: both give the same numbers from here on.
    bool operator==(const Rng&) const = default;

  private:
    std::uint32_t draw() { return g_(); }
    Mt19937 g_;
};

} // namespace core
