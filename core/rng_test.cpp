#include "core/rng.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

struct Range {
    int lo, hi;
};

// Small, single-value, negative, wide, whole-int and near-half ranges; the last one
// (2^31 + 1 values) rejects about half the draws, so the redraw path is taken often.
const std::vector<Range> kRanges = {
    {1, 6}, {0, 0}, {-5, 5}, {1, 1000000}, {INT_MIN, INT_MAX}, {0, INT_MAX}, {-1073741824, 1073741824}};

// Fixed numbers for seed 12848 (uniform) and seed 7 (four draws from each range in turn):
// the same under every compiler and standard library.
TEST(Rng, GoldenSequences) {
    core::Rng u(12848);
    for (double want : {0.76037463694403307, 0.30569880671916089, 0.79258767890153448, 0.37486861694052748})
        EXPECT_EQ(u.uniform(), want);
    core::Rng r(7);
    const std::vector<std::vector<int>> want = {{5, 6, 2, 1},
                                                {0, 0, 0, 0},
                                                {-5, -3, -5, 4},
                                                {944389, 424476, 38382, 572791},
                                                {-1039473851, -1414067199, -1326952028, -302915266},
                                                {645579172, 718599854, 119865204, 2009064026},
                                                {-602310440, -437738619, -524608928, 980883782}};
    for (std::size_t k = 0; k < want.size(); ++k)
        for (int w : want[k])
            EXPECT_EQ(r.between(kRanges[k].lo, kRanges[k].hi), w) << "range " << k;
    EXPECT_EQ(r.between(3, 2), 3); // an empty range gives lo and draws nothing
    core::Rng fresh(7);
    for (std::size_t k = 0; k < want.size(); ++k)
        for (int i = 0; i < 4; ++i)
            fresh.between(kRanges[k].lo, kRanges[k].hi);
    EXPECT_TRUE(r == fresh);
}

TEST(Rng, StaysInRange) {
    core::Rng r(99);
    for (int i = 0; i < 20000; ++i) {
        const double u = r.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const int k = r.between(-3, 4);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 4);
    }
}

#if defined(__GLIBCXX__)
// The numbers the standard distributions gave with libstdc++, where the programs' results were
// first made: the written-out conversions must reproduce them draw for draw, interleaved.
TEST(Rng, MatchesLibstdcxxDistributions) {
    for (std::uint32_t seed : {12848u, 1u, 2024u}) {
        core::Rng r(seed);
        std::array<std::uint32_t, 12> words;
        words.fill(seed);
        std::seed_seq seq(words.begin(), words.end());
        std::mt19937 g(seq);
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(r.uniform(), std::uniform_real_distribution<double>(0.0, 1.0)(g)) << seed << " " << i;
            const Range& k = kRanges[static_cast<std::size_t>(i) % kRanges.size()];
            ASSERT_EQ(r.between(k.lo, k.hi), std::uniform_int_distribution<int>(k.lo, k.hi)(g))
                << seed << " " << i;
        }
    }
}
#endif

} // namespace
