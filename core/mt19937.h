// The 32-bit Mersenne Twister (MT19937) as a uniform random bit generator: the same sequence as
// std::mt19937 for the same seeding, with 32-bit state words and the state renewed four words
// at a time, about three times faster than the standard library's engine, whose state words are
// 64 bits wide here. The bootstrap studies draw hundreds of millions of words.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace core {

class Mt19937 {
  public:
    using result_type = std::uint32_t;
    static constexpr int kN = 624; // state words
    static constexpr int kM = 397; // the word that each renewal takes in besides its neighbour

    Mt19937() { seed(5489u); }
    explicit Mt19937(std::uint32_t s) { seed(s); }
    explicit Mt19937(std::seed_seq& q) { seed(q); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    // Seeding as std::mt19937's seed(value).
    void seed(std::uint32_t s) {
        x_[0] = s;
        for (int i = 1; i < kN; ++i)
            x_[i] = 1812433253u * (x_[i - 1] ^ (x_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        p_ = kN;
    }

    // Seeding as std::mt19937's seed(seq): 624 words from the sequence; a state whose 19937
    // significant bits are all zero becomes 2^31 in its first word.
    void seed(std::seed_seq& q) {
        q.generate(x_.begin(), x_.end());
        bool zero = (x_[0] & kUpper) == 0;
        for (int i = 1; zero && i < kN; ++i)
            zero = x_[i] == 0;
        if (zero)
            x_[0] = kUpper;
        p_ = kN;
    }

    result_type operator()() {
        if (p_ >= kN)
            renew();
        std::uint32_t y = x_[p_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    bool operator==(const Mt19937&) const = default;

  private:
    static constexpr std::uint32_t kUpper = 0x80000000u;
    static constexpr std::uint32_t kLower = 0x7fffffffu;
    static constexpr std::uint32_t kMatrix = 0x9908b0dfu;

    // One word of the renewal: word i from its own upper bit, the next word's lower bits and
    // word `far` (i + 397 around the state).
    static std::uint32_t twist(std::uint32_t own, std::uint32_t next, std::uint32_t far) {
        const std::uint32_t y = (own & kUpper) | (next & kLower);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrix);
    }

    // Words i .. i + 3 at once: word i + 4 and word far + 3 are still to be renewed or were
    // renewed at least 227 words before, so the four are independent.
    void twist4(int i, int far) {
        using V = std::uint32_t __attribute__((vector_size(16)));
        V own, next, f;
        std::memcpy(&own, &x_[i], sizeof own);
        std::memcpy(&next, &x_[i + 1], sizeof next);
        std::memcpy(&f, &x_[far], sizeof f);
        const V y = (own & kUpper) | (next & kLower);
        const V r = f ^ (y >> 1) ^ ((V{} - (y & 1u)) & kMatrix);
        std::memcpy(&x_[i], &r, sizeof r);
    }

    void renew() {
        int i = 0;
        for (; i + 4 <= kN - kM; i += 4)
            twist4(i, i + kM);
        for (; i < kN - kM; ++i)
            x_[i] = twist(x_[i], x_[i + 1], x_[i + kM]);
        for (; i + 4 <= kN - 1; i += 4)
            twist4(i, i + kM - kN);
        for (; i < kN - 1; ++i)
            x_[i] = twist(x_[i], x_[i + 1], x_[i + kM - kN]);
        x_[kN - 1] = twist(x_[kN - 1], x_[0], x_[kM - 1]);
        p_ = 0;
    }

    std::array<std::uint32_t, kN> x_{};
    int p_ = kN;
};

} // namespace core
