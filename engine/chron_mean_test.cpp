#include "engine/chron_mean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "series/options.h"
#include "series/store.h"
#include "testing/index_setup.h"

namespace {

using detdata::xcrn;
using detdata::xcsd;

using testsupport::add_series;
using testsupport::set_span;

class ChronMean : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
    // Years 2000..2004 with 0, 1, 3, 4 and 4 present rings: 2003 holds 1, 2, 3, 6 and 2004
    // four rings of 1.5.
    static void depth_set() {
        add_series(2000, {-9, 2.0, 1, 1, 1.5});
        add_series(2002, {2, 2, 1.5});
        add_series(2002, {3, 3, 1.5});
        add_series(2003, {6, 1.5});
        set_span(1);
    }
};

TEST_F(ChronMean, ArithmeticMeanWithDepthAndSpread) {
    depth_set();
    xcrn(9000, 12) = 5; // cleared over the whole column
    stand::arith_mean(detdata::dx);
    const double mean[] = {0, 2, 2, 3, 1.5};
    const double sd[] = {0, 0, 0, std::sqrt(14.0 / 3.0), std::sqrt(0.001 / 3.0)};
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(xcrn(p, 12), mean[p - 1], 1e-12);
        EXPECT_NEAR(xcsd(p, 12), sd[p - 1], 1e-12);
    }
    EXPECT_EQ(xcrn(9000, 12), 0.0);
}

TEST_F(ChronMean, BiweightMeanWithFewRings) {
    depth_set();
    stand::robust_mean(detdata::dx);
    // No ring: 1.0; one ring: its value; 2..5 rings: median and 1.5 x MAD.
    const double loc[] = {1.0, 2.0, 2.0, 2.5, 1.5};
    const double scale[] = {0, 0, 1.5, 1.5, 0};
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(xcrn(p, 12), loc[p - 1], 1e-12);
        EXPECT_NEAR(xcsd(p, 12), scale[p - 1], 1e-12);
    }
}

TEST_F(ChronMean, GroupMeansFillTheirColumns) {
    add_series(2000, {1, 2, 3, 4}, 1);
    add_series(2000, {3, 4, 5, 6}, 1);
    add_series(2001, {10, -9, 30}, 2);
    set_span(2);
    xcrn(1, 12) = 7;
    stand::arith_means();
    EXPECT_EQ(xcrn(1, 12), 0.0); // column 12 waits for the overall mean
    const double g1[] = {2, 3, 4, 5};
    const double g2[] = {0, 10, 0, 30};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_NEAR(xcrn(p, 1), g1[p - 1], 1e-12);
        EXPECT_NEAR(xcrn(p, 2), g2[p - 1], 1e-12);
        EXPECT_EQ(xcsd(p, 1), 0.0); // two rings: no spread
    }

    xcrn.fill(-5);
    stand::robust_means();
    // Over each group's own rows only: group 2 covers rows 2..4, its missing year reads 1.0.
    EXPECT_NEAR(xcrn(1, 1), 2.0, 1e-12);
    EXPECT_NEAR(xcsd(1, 1), 1.5, 1e-12); // two values 1 and 3: 0.75 x 2
    EXPECT_EQ(xcrn(1, 2), -5);
    EXPECT_NEAR(xcrn(2, 2), 10.0, 1e-12);
    EXPECT_NEAR(xcrn(3, 2), 1.0, 1e-12);
    EXPECT_EQ(xcrn(1, 12), -5);
}

TEST_F(ChronMean, CombinedChronologySpreadOnlyForSeveralCurves) {
    struct Case {
        int src, bfc;
        bool changes;
    };
    depth_set();
    for (const Case c : {Case{2, 2, true}, Case{3, 4, true}, Case{1, 2, false}, Case{2, 1, false}}) {
        SCOPED_TRACE(c.src * 10 + c.bfc);
        detdata::src = c.src;
        detdata::bfc = c.bfc;
        xcsd.fill(-1);
        stand::crn_sdev();
        if (!c.changes) {
            EXPECT_EQ(xcsd(4, 12), -1);
            continue;
        }
        EXPECT_EQ(xcsd(3, 12), 0.0); // 3 rings
        EXPECT_NEAR(xcsd(4, 12), std::sqrt(14.0 / 3.0), 1e-12);
        EXPECT_EQ(xcsd(5, 12), 0.0); // identical values: no floor
    }
    // Five rings of 0.11: the sum of squares cancels to just below zero; the spread is 0.
    detdata::nc = 0;
    for (int i = 0; i < 5; ++i)
        add_series(2000, {0.11});
    set_span(1);
    detdata::src = detdata::bfc = 2;
    xcsd(1, 12) = -1;
    stand::crn_sdev();
    EXPECT_EQ(xcsd(1, 12), 0.0);
}

TEST_F(ChronMean, AgeCurveSpreadWithFloorAndClamping) {
    using namespace detdata;
    // Group 1 tree: fx 1, 4 at ages 1, 2; group 2 tree: fx 3 at age 1.
    add_series(2000, {1, 4}, 1);
    add_series(2000, {3}, 2);
    poo = 2;
    cur = 2;
    auto curve = [](int a, int g, int n, double mean) {
        mcnt(a, g) = n;
        mval(a, g) = mean;
        mok(a, g) = 1;
    };
    curve(1, 1, 1, 1.0);
    curve(2, 1, 1, 4.0);
    curve(1, 2, 1, 3.0);
    curve(1, 12, 2, 2.0);
    curve(2, 12, 1, 4.0);
    sfy(1) = sfy(2) = sfy(12) = 1;
    sly(1) = sly(12) = 2;
    sly(2) = 1;
    mssd(3000, 1) = 9; // cleared
    stand::rcs_sdev();
    const double floor1 = std::sqrt(0.001);
    EXPECT_NEAR(mssd(1, 1), floor1, 1e-12);
    EXPECT_NEAR(mserr(1, 1), floor1, 1e-12);
    EXPECT_NEAR(mssd(1, 12), std::sqrt(2.0), 1e-12); // values 1 and 3
    EXPECT_NEAR(mserr(1, 12), 1.0, 1e-12);
    EXPECT_NEAR(mssd(2, 12), floor1, 1e-12);
    EXPECT_EQ(mssd(3000, 1), 0.0);

    // With the pith offset, ages past the table land in its last row.
    nc = 0;
    const int cap = max_classes();
    const int i = add_series(7000, {2, 4}, 1);
    pth(i) = 1000;
    poo = 1;
    cur = 1;
    curve(cap, 1, 2, 3.0);
    curve(cap, 12, 2, 3.0);
    sfy(1) = sfy(12) = sly(1) = sly(12) = cap;
    stand::rcs_sdev();
    EXPECT_NEAR(mssd(cap, 1), std::sqrt(2.0), 1e-12);
}

TEST_F(ChronMean, RadiusClassSpreadRoundsHalvesUpAndClampsClassZero) {
    using namespace detdata;
    // Radius from 0.2 mm: classes 0 (clamped to 1), 1, 2 for fx 1, 3, 5.
    const int a = add_series(2000, {1, 3, 5}, 1);
    x(ad(a)) = x(ad(a) + 1) = x(ad(a) + 2) = 1.0;
    pthr(a) = 0.2;
    // Radius from 0.5 mm: classes 1, 2, 3 (halves away from zero) for fx 2, 2, 2.
    const int b = add_series(2000, {2, 2, 2}, 2);
    x(ad(b)) = x(ad(b) + 1) = x(ad(b) + 2) = 1.0;
    pthr(b) = 0.5;
    poo = 1;
    cur = 2;
    auto curve = [](int d, int g, int n, double mean) {
        dcnt(d, g) = n;
        dval(d, g) = mean;
        dok(d, g) = 1;
    };
    curve(1, 1, 2, 2.0);
    curve(2, 1, 1, 5.0);
    curve(1, 2, 1, 2.0);
    curve(2, 2, 1, 2.0);
    curve(3, 2, 1, 2.0);
    dfy(1) = dfy(2) = dfy(12) = 1;
    dly(1) = 2;
    dly(2) = dly(12) = 3;
    stand::rcs_dsdev();
    EXPECT_NEAR(mssd(1, 1), std::sqrt(2.0), 1e-12); // fx 1 and 3 in class 1
    EXPECT_NEAR(mserr(1, 1), 1.0, 1e-12);
    EXPECT_NEAR(mssd(2, 1), std::sqrt(0.001), 1e-12);
    EXPECT_NEAR(mserr(3, 2), std::sqrt(0.001), 1e-12);
    EXPECT_EQ(mserr(3, 12), 0.0); // no curve value at class 3 of curve 12 (dok 0)
}

TEST_F(ChronMean, NormalScoresKeepRanksAndRepeat) {
    using namespace detdata;
    add_series(1990, {0.5, 1.5, 0.9, 1.1, 0.7, 1.3, 1.0});
    add_series(1992, {1.2, 0.8, -9, 0.95, 1.05});
    set_span(1);
    krb = 1;
    const int n = ad(nc + 1) - 1;
    std::vector<double> before(dx.begin(), dx.begin() + n);
    stand::norm_distrib();
    std::vector<double> first(dx.begin(), dx.begin() + n);
    // The r-th smallest index holds the r-th smallest of the n deviates.
    core::Vec1<double> dev(n + 5);
    stand::randnorm(n, dev);
    std::vector<double> sorted_dev(dev.begin(), dev.begin() + n);
    std::sort(sorted_dev.begin(), sorted_dev.end());
    std::vector<int> rank(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        rank[static_cast<std::size_t>(k)] = k;
    std::sort(rank.begin(), rank.end(), [&](int a, int b) { return before[a] < before[b]; });
    for (int r = 0; r < n; ++r)
        EXPECT_EQ(first[static_cast<std::size_t>(rank[r])], sorted_dev[static_cast<std::size_t>(r)]);
    // The chronology is taken again from the scores: 1990 has one ring.
    EXPECT_EQ(xcrn(1, 12), first[0]);
    EXPECT_NEAR(xcrn(3, 12), (first[2] + first[7]) / 2, 1e-12);
    // A second run from the same indices gives the same scores.
    std::copy(before.begin(), before.end(), dx.begin());
    stand::norm_distrib();
    EXPECT_EQ(std::vector<double>(dx.begin(), dx.begin() + n), first);
}

TEST_F(ChronMean, RandnormUsesRoomForFiveMore) {
    core::Vec1<double> out(8); // n + 5
    stand::randnorm(3, out);
    for (int k = 5; k <= 8; ++k) {
        EXPECT_GE(out(k), 0.0); // uniforms left behind
        EXPECT_LT(out(k), 1.0);
    }
    core::Vec1<double> again(8);
    stand::randnorm(3, again);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(out(k), again(k));

    const int n = 20001; // odd: out(n + 1) is written too
    core::Vec1<double> big(n + 5);
    stand::randnorm(n, big);
    double s = 0, ss = 0;
    for (int k = 1; k <= n; ++k) {
        s += big(k);
        ss += big(k) * big(k);
    }
    EXPECT_NEAR(s / n, 0.0, 0.03);
    EXPECT_NEAR(std::sqrt(ss / n), 1.0, 0.03);
}

TEST_F(ChronMean, QuicksortOrdersWithoutTouchingValues) {
    for (int n : {0, 1, 2, 11, 12, 13, 500}) {
        SCOPED_TRACE(n);
        core::Vec1<double> a(std::max(n, 1));
        core::Vec1<int> idx(std::max(n, 1));
        for (int k = 1; k <= n; ++k)
            a(k) = ((k * 7919) % 101) / 10.0; // ties and no order
        const core::Vec1<double> copy = a;
        stand::quicksort(n, a, idx);
        std::vector<int> seen;
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(a(k), copy(k));
            seen.push_back(idx(k));
            if (k > 1) {
                ASSERT_LE(a(idx(k - 1)), a(idx(k)));
            }
        }
        std::sort(seen.begin(), seen.end());
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(seen[static_cast<std::size_t>(k - 1)], k);
    }
    // Already sorted, reversed and constant inputs.
    const int n = 300;
    core::Vec1<double> up(n), down(n), flat(n, 1.0);
    core::Vec1<int> idx(n);
    for (int k = 1; k <= n; ++k) {
        up(k) = k;
        down(k) = -k;
    }
    stand::quicksort(n, up, idx);
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(idx(k), k);
    stand::quicksort(n, down, idx);
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(idx(k), n + 1 - k);
    stand::quicksort(n, flat, idx);
    std::vector<int> seen(idx.begin(), idx.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), n);
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(ChronMean, QuicksortGivesEqualValuesTheOrderOfItsPartitioning) {
    // Values 3 2 1 0 repeating: 14 values take the insertion pass of a right-hand part, 30 also
    // a deferred range; ties come out neither stable nor reversed.
    struct Case {
        int n;
        std::vector<int> idx;
    };
    const std::vector<Case> cases = {
        {14, {4, 8, 12, 3, 11, 7, 10, 6, 14, 2, 9, 5, 13, 1}},
        {30, {24, 8,  28, 12, 16, 20, 4,  3,  19, 11, 23, 27, 15, 7, 22,
              18, 26, 14, 30, 6,  2,  10, 25, 29, 21, 17, 1,  9,  5, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        core::Vec1<double> a(c.n);
        core::Vec1<int> idx(c.n);
        for (int k = 1; k <= c.n; ++k)
            a(k) = (k * 7) % 4;
        stand::quicksort(c.n, a, idx);
        EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), c.idx);
    }
}

} // namespace
