#include "series/sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "series/options.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

// Appends a series to the store; a negative width is a missing ring holding |width| as estimate.
void add_series(const std::string& name, int first, const std::vector<double>& widths, int pith,
                double pithr) {
    const int i = testsupport::append_series(name, first, static_cast<int>(widths.size()), pith, pithr);
    for (int k = 1; k <= detdata::yr(i); ++k) {
        const double w = widths[static_cast<std::size_t>(k - 1)];
        detdata::x(testsupport::ring_pos(i, k)) = w < 0 ? -w : w;
        detdata::xok(testsupport::ring_pos(i, k)) = w < 0 ? 0 : 1;
    }
}

std::vector<int> order() {
    std::vector<int> r;
    for (int k = 1; k <= detdata::nc; ++k)
        r.push_back(detdata::tre(k));
    return r;
}

class Sort : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
    // Three trees: 1 a short core near the pith, 2 a short fast core far from the pith,
    // 3 a long slow core near the pith.
    static void three_trees() {
        add_series("B", 1900, {1, 1, 1, 1, 1}, 1899, 0.1);
        add_series("A", 1950, {2, 2, 2}, 1800, 50.0);
        add_series("C", 1890, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1889, 3.0);
    }
};

TEST_F(Sort, OrdersByEveryCodeWithAndWithoutPithOffset) {
    struct Case {
        int tst, poo;
        std::vector<int> order;
        std::vector<double> keys;
    };
    const std::vector<Case> cases = {
        {2, 2, {2, 1, 3}, {3, 5, 8}},          // rings
        {2, 1, {1, 3, 2}, {6, 9, 153}},        // age at the last ring from the pith
        {3, 2, {3, 1, 2}, {4, 5, 6}},          // sum of widths
        {3, 1, {1, 3, 2}, {5.1, 7, 56}},       // plus pith offset distance
        {5, 2, {2, 1, 3}, {0, 1, 2}},          // names
        {5, 1, {2, 1, 3}, {0, 1, 2}},          // names ignore the pith offset
        {6, 2, {3, 1, 2}, {1890, 1900, 1950}}, // first year
        {6, 1, {2, 3, 1}, {1800, 1889, 1899}}, // pith year
        {7, 2, {3, 1, 2}, {1897, 1904, 1952}}, // last year
        {7, 1, {3, 1, 2}, {1897, 1904, 1952}},
    };
    three_trees();
    for (const Case& c : cases) {
        SCOPED_TRACE("tst " + std::to_string(c.tst) + " poo " + std::to_string(c.poo));
        detdata::tst = c.tst;
        detdata::poo = c.poo;
        stand::tree_sort();
        EXPECT_EQ(order(), c.order);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(detdata::tso(k), c.keys[static_cast<std::size_t>(k - 1)], 1e-12);
    }
}

TEST_F(Sort, NotSortedKeepsStoreOrderAndKeys) {
    three_trees();
    detdata::tst = 1;
    detdata::tre(1) = 3, detdata::tre(2) = 1, detdata::tre(3) = 2;
    detdata::tso(1) = 7, detdata::tso(2) = 8, detdata::tso(3) = -1;
    stand::tree_sort();
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(detdata::tso(1), 7);
    EXPECT_EQ(detdata::tso(2), 8);
    EXPECT_EQ(detdata::tso(3), -1);
}

TEST_F(Sort, EqualNamesEndInReverseOrder) {
    add_series("B", 1900, {1, 1}, 1899, 0.1);
    add_series("A", 1900, {1, 1}, 1899, 0.1);
    add_series("B", 1900, {1, 1}, 1899, 0.1);
    detdata::tst = 5;
    stand::tree_sort();
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(detdata::tso(1), 0);
    EXPECT_EQ(detdata::tso(2), 1);
    EXPECT_EQ(detdata::tso(3), 1);
}

TEST_F(Sort, NamesCompareBlanksIncluded) {
    add_series("AB", 1900, {1}, 1899, 0.1); // "AB" + blanks sorts after "A B"
    add_series("A B", 1900, {1}, 1899, 0.1);
    add_series("A", 1900, {1}, 1899, 0.1); // blanks sort before letters
    detdata::tst = 5;
    stand::tree_sort();
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1}));
}

TEST_F(Sort, GrowthRateAgainstTheMeanTree) {
    // Without pith offset: means by age 2, 1, 2 give expected radii 2, 3, 5; the missing ring
    // of tree 2 (estimate 5) stays out of the means but counts in its size.
    add_series("T1", 1900, {1, 1}, 1898, 2.0);
    add_series("T2", 1900, {3, -5, 2}, 1899, 3.0);
    detdata::poo = 2;
    core::Vec1<double> key(2);
    stand::growth_rate(key);
    EXPECT_NEAR(key(1), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(key(2), 10.0 / 5.0, 1e-12);
    // With pith offset: tree 1 starts at age 3 and spreads 2 mm over ages 1 and 2, tree 2
    // starts at age 2 and puts 3 mm at age 1. Means 2, 2, 1, 1.5: radius 6.5 at age 4.
    detdata::poo = 1;
    stand::growth_rate(key);
    EXPECT_NEAR(key(1), 4.0 / 6.5, 1e-12);
    EXPECT_NEAR(key(2), 13.0 / 6.5, 1e-12);
    detdata::tst = 4;
    stand::tree_sort();
    EXPECT_EQ(order(), (std::vector<int>{1, 2}));
    EXPECT_NEAR(detdata::tso(2), 2.0, 1e-12);
}

TEST_F(Sort, GrowthRateAgesBeyondTheTablesShareItsLastRow) {
    // A pith 6000 years before the first ring puts both rings of OLD, and the pith offset
    // shares of ages past the table, in the table's last row.
    const int cap = detdata::max_classes();
    add_series("OLD", 7000, {1, 3}, 1000, 0.0);
    add_series("YOUNG", 7000, {2, 2}, 6999, 0.0);
    detdata::poo = 1;
    core::Vec1<double> key(2);
    stand::growth_rate(key);
    // Means: age 1 0, ages 2 and 3 1 (YOUNG's rings with OLD's zero shares), last row 4 over
    // 2 rings + (6000 - cap + 1) shares.
    const double last = 4.0 / (2 + 6000 - cap + 1);
    EXPECT_NEAR(key(1), 4.0 / (2.0 + last), 1e-12);
    EXPECT_NEAR(key(2), 4.0 / 2.0, 1e-12);
}

TEST_F(Sort, PairSortReversesTies) {
    core::Vec1<double> key(5);
    core::Vec1<int> idx(5);
    const double in[] = {2, 1, 2, 1, 3};
    for (int k = 1; k <= 5; ++k)
        key(k) = in[k - 1];
    stand::pair_sort(5, key, idx);
    const double sorted[] = {1, 1, 2, 2, 3};
    const int perm[] = {4, 2, 3, 1, 5};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(key(k), sorted[k - 1]);
        EXPECT_EQ(idx(k), perm[k - 1]);
    }
}

TEST_F(Sort, PairSortKeepsTheSelectionOrderWithANonNumber) {
    // 2, NaN, 1: the first largest of 1..3 is 2 (NaN is never larger), then NaN of 1..2.
    core::Vec1<double> key(3);
    core::Vec1<int> idx(3);
    key(1) = 2;
    key(2) = std::nan("");
    key(3) = 1;
    stand::pair_sort(3, key, idx);
    EXPECT_EQ(key(1), 1.0);
    EXPECT_TRUE(std::isnan(key(2)));
    EXPECT_EQ(key(3), 2.0);
    EXPECT_EQ(idx(1), 3);
    EXPECT_EQ(idx(2), 2);
    EXPECT_EQ(idx(3), 1);
}

TEST_F(Sort, PairSortLargerSetAscendsAndPermutes) {
    const int n = 200;
    core::Vec1<double> key(n), orig(n);
    core::Vec1<int> idx(n);
    for (int k = 1; k <= n; ++k)
        key(k) = orig(k) = (k * 37) % 23; // many ties
    stand::pair_sort(n, key, idx);
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(key(k), orig(idx(k)));
        if (k > 1) {
            ASSERT_LE(key(k - 1), key(k));
            if (key(k - 1) == key(k)) {
                EXPECT_GT(idx(k - 1), idx(k)); // ties reversed
            }
        }
    }
}

} // namespace
