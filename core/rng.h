// Repeatable random numbers: the Mersenne Twister (the standard's mt19937 sequence) seeded from
// twelve equal words, so a given seed gives the same sequence on every run.
#pragma once

#include <cstdint>
#include <random>

#include "core/mt19937.h"

namespace core {

class Rng {
  public:
    explicit Rng(std::uint32_t seed = 12848) { reseed(seed); }
    void reseed(std::uint32_t seed);
    // Uniform deviate in [0, 1).
    double uniform();
    // Uniform integer in lo .. hi (inclusive).
    int between(int lo, int hi);
    Mt19937& engine() { return g_; }
    // The same state: both give the same numbers from here on.
    bool operator==(const Rng&) const = default;

  private:
    Mt19937 g_;
};

} // namespace core
