#include "core/mt19937.h"

#include <array>
#include <random>

#include <gtest/gtest.h>

namespace {

// The same words as the standard engine over several renewals of the state, for a plain seed
// and for the twelve-word seed sequences the programs use.
TEST(Mt19937, SameWordsAsTheStandardEngine) {
    for (const std::uint32_t s : {5489u, 12848u, 1u, 0xffffffffu}) {
        std::array<std::uint32_t, 12> words;
        words.fill(s);
        std::seed_seq q1(words.begin(), words.end()), q2(words.begin(), words.end());
        core::Mt19937 ours(q1);
        std::mt19937 std_engine(q2);
        core::Mt19937 plain(s);
        std::mt19937 std_plain(s);
        for (int i = 0; i < 5 * core::Mt19937::kN + 3; ++i) {
            ASSERT_EQ(ours(), std_engine()) << "seed " << s << " word " << i;
            ASSERT_EQ(plain(), std_plain()) << "seed " << s << " word " << i;
        }
    }
}

// The 10000th word of the default seeding, as the standard fixes it.
TEST(Mt19937, TenThousandthWord) {
    core::Mt19937 g;
    for (int i = 1; i < 10000; ++i)
        g();
    EXPECT_EQ(g(), 4123659995u);
}

} // namespace
