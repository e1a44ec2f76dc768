/*
 * Checks weighted slopes, trend lines, chronology tilting, normalising and the splitting of trees
 * into halves against hand-worked results. The numeric routines take plain vectors, wrapped as
 * spans by two small helpers, and hand results back through reference arguments or output spans.
 * The chronology and tree tests instead fill the shared detdata arrays, call the routine and read
 * back those arrays or a flag table. That shared state is why the fixture resets the data before
 * each test.
 */
#include "utils/slopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "series/options.h"
#include "series/sort.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using core::Span1;

// Taking a const reference lets a test pass a temporary vector, which lives only until the end of
// the full call expression, so the span must not be kept beyond it. The writable helper below
// accepts only named vectors.
template <class T> Span1<const T> in(const std::vector<T>& v) {
    return Span1<const T>(v.data(), int(v.size()));
}
template <class T> Span1<T> out(std::vector<T>& v) { return Span1<T>(v.data(), int(v.size())); }

class Slopes : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
};

TEST_F(Slopes, WeightedSlope) {
    struct Case {
        std::vector<double> y;
        std::vector<int> w;
        double slope;
    } cases[] = {
        {{2, 4, 6}, {1, 1, 1}, 2.0},
        {{2, 4, 6}, {1, 0, 1}, 2.0},
        {{2, 40, 6}, {1, 0, 1}, 2.0},      // a zero weight drops the value
        {{1, 5, 3}, {2, 1, 1}, 14.0 / 11}, // centre 7/4: 3.5 / 2.75
        {{3, 1, 4, 1, 5}, {1, 1, 1, 1, 1}, 0.4},
    };
    for (const auto& c : cases) {
        // Starting from -7, a value no case expects, shows that the routine really stored a slope.
        double s = -7;
        crcsutil::det_slope(int(c.y.size()), in(c.y), in(c.w), s);
        EXPECT_NEAR(s, c.slope, 1e-14);
    }
    // No weight, or one position: the slope stays as it was.
    double s = -7;
    crcsutil::det_slope(3, in(std::vector<double>{1, 2, 3}), in(std::vector<int>{0, 0, 0}), s);
    EXPECT_EQ(s, -7);
    crcsutil::det_slope(3, in(std::vector<double>{1, 2, 3}), in(std::vector<int>{0, 4, 0}), s);
    EXPECT_EQ(s, -7);
}

TEST_F(Slopes, WeightedTrendLine) {
    std::vector<double> fit(3);
    double slope = 0, icpt = 0, zero = 99;
    // The line passes through the weighted means: icpt = 2.5 - 14/11 x 1.75 = 3/11, zero = -icpt /
    // slope = -3/14, and position 3 gives 42/11 + 3/11 = 45/11.
    crcsutil::trendw(3, in(std::vector<double>{1, 5, 3}), out(fit), in(std::vector<int>{2, 1, 1}), slope,
                     icpt, zero);
    EXPECT_NEAR(slope, 14.0 / 11, 1e-14);
    EXPECT_NEAR(icpt, 3.0 / 11, 1e-14); // weighted means 2.5 and 1.75
    EXPECT_NEAR(zero, -3.0 / 14, 1e-14);
    EXPECT_NEAR(fit[2], 45.0 / 11, 1e-13);

    std::vector<double> y(20);
    for (int i = 1; i <= 20; ++i)
        y[std::size_t(i - 1)] = i - 10;
    // Positions count from 1, so y = i - 10 has intercept -10 at position 0 and crosses zero at
    // 10.
    fit.assign(20, 0);
    crcsutil::trendw(20, in(y), out(fit), in(std::vector<int>(20, 3)), slope, icpt, zero);
    EXPECT_NEAR(slope, 1, 1e-13);
    EXPECT_NEAR(icpt, -10, 1e-12);
    EXPECT_NEAR(zero, 10, 1e-12);
    EXPECT_NEAR(fit[0], -9, 1e-12);

    zero = 99;
    crcsutil::trendw(4, in(std::vector<double>{2, 2, 2, 2}), out(fit), in(std::vector<int>{1, 1, 1, 1}),
                     slope, icpt, zero);
    EXPECT_EQ(slope, 0);
    EXPECT_EQ(icpt, 2);
    EXPECT_EQ(zero, 99); // a flat line crosses nowhere

    // Fresh markers are needed because the earlier calls left results in these variables; with no
    // weight at all, both slope and fit must keep them.
    slope = icpt = 5;
    fit.assign(20, 0);
    crcsutil::trendw(3, in(y), out(fit), in(std::vector<int>{0, 0, 0}), slope, icpt, zero);
    EXPECT_EQ(slope, 5);
    EXPECT_EQ(fit[0], 0);
}

TEST_F(Slopes, TiltOfABankChronology) {
    using namespace detdata;
    cf = 4;
    // Restores the input before each call, since crn_slope overwrites crn in place. Row 4 has
    // depth 0, so it adds nothing to pivot or mean but is still rescaled.
    auto set = [] {
        cfy(4) = 1900, cyr(4) = 4, cly(4) = 1903;
        const double v[] = {1, 2, 3, 4};
        const int d[] = {1, 2, 1, 0};
        for (int r = 1; r <= 4; ++r)
            crn(r, 4) = v[r - 1], num(r, 4) = d[r - 1];
    };
    // Window 1901-1902: pivot (2 x 2 + 3 x 1) / 4 = 1.75 (the window over the whole depth);
    // factors 0.925, 1.025, 1.125, 1.225; depth-weighted mean then 2.1.
    set();
    // The factor of row r is 1 + 0.1 x (r - 1.75), so row 1 gets 0.925. The mean is (0.925 + 2 x
    // 2.05 + 3.375) / 4 = 2.1.
    crcsutil::crn_slope(1901, 1902, 0.1);
    const double want[] = {0.925, 2.05, 3.375, 4.9};
    for (int r = 1; r <= 4; ++r)
        EXPECT_NEAR(crn(r, 4), want[r - 1] / 2.1, 1e-14);
    // A window reaching past the chronology is cut to it.
    set();
    crcsutil::crn_slope(1800, 2100, 0.0);
    for (int r = 1; r <= 4; ++r)
        EXPECT_NEAR(crn(r, 4), r / 2.0, 1e-14); // slope 0: only divided by the mean 8 / 4
    // No depth: unchanged.
    set();
    for (int r = 1; r <= 4; ++r)
        num(r, 4) = 0;
    crcsutil::crn_slope(1900, 1903, 0.1);
    EXPECT_EQ(crn(2, 4), 2);
}

TEST_F(Slopes, MeansDeviationsAndZScores) {
    // The inputs are sums, sums of squares and counts: 14 - 6 x 6 / 3 = 2, over 3 - 1, gives a
    // deviation of 1.
    std::vector<double> mean(3), sd(3);
    crcsutil::norm2(3, in(std::vector<double>{6, 5, 3}), in(std::vector<double>{14, 25, 10}),
                    in(std::vector<int>{3, 1, 0}), out(mean), out(sd));
    EXPECT_DOUBLE_EQ(mean[0], 2);
    EXPECT_DOUBLE_EQ(sd[0], 1); // (14 - 12) / 2
    EXPECT_DOUBLE_EQ(mean[1], 5);
    EXPECT_DOUBLE_EQ(sd[1], std::sqrt(0.001)); // no spread: 0.001 over 1
    EXPECT_DOUBLE_EQ(mean[2], 3);              // count 0 taken as 1
    EXPECT_DOUBLE_EQ(sd[2], 1);

    std::vector<double> z(5);
    double m = 0, s = 0;
    crcsutil::norm1(5, in(std::vector<double>{1, 2, 3, 4, 5}), out(z), m, s);
    EXPECT_DOUBLE_EQ(m, 3);
    EXPECT_DOUBLE_EQ(s, std::sqrt(2.5));
    EXPECT_DOUBLE_EQ(z[0], -2 / std::sqrt(2.5));
    crcsutil::norm1(5, in(std::vector<double>{7, 7, 7, 7, 7}), out(z), m, s);
    EXPECT_DOUBLE_EQ(s, std::sqrt(0.001 / 4));
    EXPECT_EQ(z[4], 0);
    crcsutil::norm1(1, in(std::vector<double>{7}), out(z), m, s);
    EXPECT_DOUBLE_EQ(s, std::sqrt(0.001));
}

TEST_F(Slopes, HalvesByGrowthRateAgeAndSize) {
    using namespace detdata;
    poo = 2;
    // Seven trees: ages 30, 70, 10, 50, 20, 60, 40 rings; ring width by tree.
    const int age[] = {30, 70, 10, 50, 20, 60, 40};
    const double width[] = {1.0, 0.2, 3.0, 0.9, 0.5, 0.4, 0.6};
    for (int t = 0; t < 7; ++t) {
        const int i = testsupport::append_series("T" + std::to_string(t + 1), 1900, age[t]);
        for (int k = 1; k <= age[t]; ++k) {
            x(ring_pos(i, k)) = width[t];
            xok(ring_pos(i, k)) = 1;
        }
    }
    // Filling with 9 makes stale entries visible, as the sort should leave only its own flags.
    core::Mat1<int> flags(kSeriesCap, crcsutil::kSplitCols, 9);
    crcsutil::ea_bfmsort(flags);
    auto members = [&](int col) {
        std::vector<int> r;
        for (int i = 1; i <= kSeriesCap; ++i)
            if (flags(i, col) == 1)
                r.push_back(i);
        return r;
    };
    EXPECT_EQ(members(3), (std::vector<int>{1, 3, 5})); // youngest: 10, 20, 30
    EXPECT_EQ(members(4), (std::vector<int>{2, 4, 6})); // oldest: 50, 60, 70
    // Sizes 30, 14, 30, 45, 10, 24, 24: the smaller half 10, 14 and one of the 24s.
    EXPECT_EQ(members(5).size(), 3u);
    // Trees 6 and 7 tie at 24, so only the two certain members are checked by number, and the
    // third just through the count.
    EXPECT_EQ(flags(5, 5) + flags(2, 5), 2);
    EXPECT_EQ(members(6), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(flags(9, 1), 0); // the table was cleared
    // Growth rate: the halves at the two ends of the growth-rate order.
    tst = 4;
    stand::tree_sort();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(flags(tre(i), 2), 1);
        EXPECT_EQ(flags(tre(8 - i), 1), 1);
    }
    EXPECT_EQ(members(1).size() + members(2).size(), 6u);
    EXPECT_EQ(flags(tre(4), 1) + flags(tre(4), 2), 0); // the middle tree in neither
    // The split leaves tst at 3 whatever it held before, so a caller relying on another value must
    // set it again.
    tst = 0;
    crcsutil::ea_bfmsort(flags);
    EXPECT_EQ(tst, 3);
}

} // namespace
