#include "core/rng.h"

#include <array>

namespace core {

void Rng::reseed(std::uint32_t seed) {
    std::array<std::uint32_t, 12> words;
    words.fill(seed);
    std::seed_seq seq(words.begin(), words.end());
    g_.seed(seq);
}

double Rng::uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(g_); }

int Rng::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }

} // namespace core
