#include "core/portable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>; // key, position before the sort
bool by_key(const Item& a, const Item& b) { return a.first < b.first; }

// n items with keys 0 .. keys-1 from a fixed linear congruential sequence.
std::vector<Item> tied_items(int n, int keys, std::uint32_t seed) {
    std::vector<Item> v;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v.push_back({static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(keys)), i});
    }
    return v;
}

// Forty items on five keys: the order of the ties is fixed on every standard library.
TEST(PortableSort, GoldenOrderOfTies) {
    std::vector<Item> v = tied_items(40, 5, 1);
    core::portable_sort(v.begin(), v.end(), by_key);
    const std::vector<int> want = {35, 5,  22, 8,  18, 14, 1,  39, 37, 26, 23, 21, 17, 15,
                                   9,  16, 11, 33, 7,  32, 24, 30, 28, 27, 0,  2,  3,  31,
                                   13, 6,  29, 4,  25, 20, 34, 19, 36, 10, 38, 12};
    std::vector<int> got;
    for (const Item& it : v)
        got.push_back(it.second);
    EXPECT_EQ(got, want);
}

// Sorted and a permutation for every size around the run length, in every key density.
TEST(PortableSort, SortsEverySize) {
    for (int n : {0, 1, 2, 3, 15, 16, 17, 33, 100, 1000})
        for (int keys : {1, 3, 1000}) {
            std::vector<Item> v = tied_items(n, keys, 7);
            core::portable_sort(v.begin(), v.end(), by_key);
            ASSERT_TRUE(std::is_sorted(v.begin(), v.end(), by_key)) << n << " " << keys;
            std::vector<int> pos;
            for (const Item& it : v)
                pos.push_back(it.second);
            std::sort(pos.begin(), pos.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(pos[static_cast<std::size_t>(i)], i) << n << " " << keys;
        }
}

#if defined(__GLIBCXX__)
// The demo data were first sorted with libstdc++'s std::sort: the same order of ties.
TEST(PortableSort, TiesAsLibstdcxxSort) {
    for (int n : {10, 16, 17, 40, 200, 3000})
        for (int keys : {2, 5, 50})
            for (std::uint32_t seed : {1u, 2u, 99u}) {
                std::vector<Item> a = tied_items(n, keys, seed), b = a;
                core::portable_sort(a.begin(), a.end(), by_key);
                std::sort(b.begin(), b.end(), by_key);
                ASSERT_EQ(a, b) << n << " " << keys << " " << seed;
            }
}
#endif

} // namespace
