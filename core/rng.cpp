#include "core/rng.h"

#include <array>
#include <cmath>

namespace core {

void Rng::reseed(std::uint32_t seed) {
    std::array<std::uint32_t, 12> words;
    words.fill(seed);
    std::seed_seq seq(words.begin(), words.end());
    g_.seed(seq);
}

int Rng::between(int lo, int hi) {
    if (hi < lo) // no values: lo, and no draw
        return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    if (span == 0xFFFFFFFFu) // the whole int range: one draw as it comes
        return static_cast<int>(static_cast<std::int64_t>(lo) + draw());
    // The draw times the number of values; the high word is the result. A low word below
    // 2^32 mod n marks one of the draws that would make some results more likely: draw again.
    const auto n = static_cast<std::uint32_t>(span + 1);
    std::uint64_t product = std::uint64_t{draw()} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            product = std::uint64_t{draw()} * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(product >> 32));
}

} // namespace core
