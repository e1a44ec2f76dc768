#include "engine/chron_mean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/rng.h"
#include "engine/stats.h"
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

// The biweight of one year as the means define it: the present values v of the series in group g
// (every series for 0), in series order, handed to biwgt.
void year_biweight(const core::Vec1<double>& v, int year, int g, double& loc, double& scale) {
    using namespace detdata;
    std::vector<double> vals;
    for (int i = 1; i <= nc; ++i)
        if (fy(i) <= year && year <= ly(i) && (g == 0 || trm(i) == g) &&
            xok(ring_pos(i, year - fy(i) + 1)) == 1)
            vals.push_back(v(ring_pos(i, year - fy(i) + 1)));
    loc = vals.empty() ? 1.0 : vals[0];
    scale = 0.0;
    if (vals.size() > 1)
        stand::biwgt(core::Span1<const double>(vals.data(), static_cast<int>(vals.size())), 7.5,
                     static_cast<int>(vals.size()), loc, scale);
}

TEST_F(ChronMean, BiweightMeansTakeEachYearsValuesOfTheRightSeries) {
    using namespace detdata;
    // 90 series in 3 groups, staggered over about 260 years (many blocks of rows), with missing
    // rings and outliers; ax holds other values than dx.
    core::Rng rng(4);
    for (int i = 1; i <= 90; ++i) {
        const int first = 1700 + (i * 37) % 120 + (i % 3 == 2 ? 60 : 0);
        std::vector<double> v(static_cast<std::size_t>(10 + (i * 13) % 70));
        for (double& e : v)
            e = rng.uniform() < 0.05 ? -9 : 0.4 + rng.uniform() + (rng.uniform() < 0.05 ? 3.0 : 0.0);
        const int s = add_series(first, v, 1 + i % 3);
        for (int k = 1; k <= yr(s); ++k)
            ax(ring_pos(s, k)) = 2.0 * rng.uniform();
    }
    set_span(3);
    xcrn.fill(-5);
    xcsd.fill(-5);
    stand::robust_mean(ax);
    stand::robust_means();
    int years_with_many = 0;
    for (int p = 1; p <= xyr; ++p) {
        SCOPED_TRACE(p);
        double loc = 0, scale = 0;
        year_biweight(ax, xfy + p - 1, 0, loc, scale);
        EXPECT_EQ(xcrn(p, 12), loc);
        EXPECT_EQ(xcsd(p, 12), scale);
        for (int g = 1; g <= 3; ++g) {
            if (p < xfa(g) || p > xla(g)) {
                EXPECT_EQ(xcrn(p, g), -5); // outside the group's own rows
                continue;
            }
            year_biweight(dx, xfy + p - 1, g, loc, scale);
            EXPECT_EQ(xcrn(p, g), loc);
            EXPECT_EQ(xcsd(p, g), scale);
            years_with_many += xnum(p, g) >= 6;
        }
    }
    EXPECT_GT(years_with_many, 100); // the iteration is exercised
    EXPECT_EQ(xcrn(xyr + 1, 12), -5);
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

// Curve tables for the spread tests: over classes 1..8 of groups 1, 2 and 12 a count of 2 and
// a mean of 0.5, so each cell's spread is sqrt(max(S - 0.5, 0.001)) with S the sum of the
// squared values that land in it, and its standard error that over sqrt(2).
void flat_curves(core::Mat1<double>& val, core::Mat1<int>& cnt, core::Mat1<int>& ok, core::Vec1<int>& first,
                 core::Vec1<int>& last) {
    for (int g : {1, 2, 12}) {
        for (int a = 1; a <= 8; ++a) {
            val(a, g) = 0.5;
            cnt(a, g) = 2;
            ok(a, g) = 1;
        }
        first(g) = 1;
        last(g) = 8;
    }
    detdata::cur = 2;
}

// Checks the spread of classes 1..8 of group g against the sums of squares s(1..8).
void expect_spreads(int g, const std::vector<double>& s) {
    for (int a = 1; a <= 8; ++a) {
        SCOPED_TRACE(testing::Message() << "group " << g << " class " << a);
        const double sd = std::sqrt(std::max(s[static_cast<std::size_t>(a - 1)] - 0.5, 0.001));
        EXPECT_NEAR(detdata::mssd(a, g), sd, 1e-12);
        EXPECT_NEAR(detdata::mserr(a, g), sd / std::sqrt(2.0), 1e-12);
    }
}

TEST_F(ChronMean, AgeCurveSpreadCountsAgesFromThePith) {
    using namespace detdata;
    // A: pith 1997, first ring 2000: ages 4, 5 (fx 1, 2). B: pith 1999, first ring 2001, a
    // missing ring that still takes its age: ages 3, 4, (5), 6 (fx 3, 4, -, 5); group 2: C.
    const int a = add_series(2000, {1, 2}, 1);
    const int b = add_series(2001, {3, 4, -9, 5}, 1);
    const int c = add_series(2003, {6}, 2);
    pth(a) = 1997;
    pth(b) = 1999;
    pth(c) = 2002;
    flat_curves(mval, mcnt, mok, sfy, sly);
    poo = 1;
    stand::rcs_sdev();
    expect_spreads(1, {0, 0, 9, 1 + 16, 4, 25, 0, 0});
    expect_spreads(2, {0, 36, 0, 0, 0, 0, 0, 0});
    expect_spreads(12, {0, 36, 9, 17, 4, 25, 0, 0});
    // Without the pith offset every series starts at age 1.
    poo = 2;
    stand::rcs_sdev();
    expect_spreads(1, {1 + 9, 4 + 16, 0, 25, 0, 0, 0, 0});
    expect_spreads(12, {1 + 9 + 36, 20, 0, 25, 0, 0, 0, 0});
}

TEST_F(ChronMean, RadiusClassSpreadRoundsTheRadiusBeforeEachRing) {
    using namespace detdata;
    // A from 1.5 mm with widths 1.0, 0.99, 0.51, 1.2 (missing), 0.3: radii 1.5, 2.5, 3.49, 4.0,
    // 5.2 before the rings give classes 2, 3 (halves away from zero), 3, (4), 5 for fx 1, 2, 4,
    // -, 3. The missing ring's width still counts.
    const int a = add_series(2000, {1, 2, 4, -9, 3}, 1);
    const double wa[] = {1.0, 0.99, 0.51, 1.2, 0.3};
    for (int k = 1; k <= 5; ++k)
        x(ring_pos(a, k)) = wa[k - 1];
    pthr(a) = 1.5;
    // B from 0.2 mm (class 0, counted in class 1) with widths 1.0, 1.35: radii 0.2, 1.2, 2.55
    // give classes 1, 1, 3 for fx 5, 6, 7.
    const int b = add_series(2000, {5, 6, 7}, 2);
    x(ring_pos(b, 1)) = 1.0;
    x(ring_pos(b, 2)) = 1.35;
    x(ring_pos(b, 3)) = 9.0;
    pthr(b) = 0.2;
    flat_curves(dval, dcnt, dok, dfy, dly);
    poo = 1;
    stand::rcs_dsdev();
    expect_spreads(1, {0, 1, 4 + 16, 0, 9, 0, 0, 0});
    expect_spreads(2, {25 + 36, 0, 49, 0, 0, 0, 0, 0});
    expect_spreads(12, {61, 1, 20 + 49, 0, 9, 0, 0, 0});
    // Without the pith offset the radius starts at 1.0 mm: A 1.0, 2.0, 2.99, 3.5, 4.7 give
    // classes 1, 2, 3, (4), 5; B 1.0, 2.0, 3.35 give 1, 2, 3.
    poo = 2;
    stand::rcs_dsdev();
    expect_spreads(1, {1, 4, 16, 0, 9, 0, 0, 0});
    expect_spreads(2, {25, 36, 49, 0, 0, 0, 0, 0});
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

TEST_F(ChronMean, NormalScoresRebuildTheGroupChronologies) {
    using namespace detdata;
    add_series(1990, {0.5, 1.5, 0.9, 1.1, 0.7, 1.3, 1.0}, 1);
    add_series(1991, {1.2, 0.8, -9, 0.95, 1.05}, 2);
    add_series(1990, {0.6, 1.4, 1.25, 0.85}, 1);
    add_series(1992, {1.15, 0.75, 1.0, 0.9, 1.2}, 2);
    set_span(2);
    const int n = ad(nc + 1) - 1;
    const std::vector<double> before(dx.begin(), dx.begin() + n);
    // Present values of the new scores in row p, of group g (every series for 0).
    auto values = [&](int p, int g) {
        std::vector<double> v;
        for (int i = 1; i <= nc; ++i) {
            const int k = xfy + p - fy(i);
            if (k >= 1 && k <= yr(i) && (g == 0 || trm(i) == g) && xok(ring_pos(i, k)) == 1)
                v.push_back(dx(ring_pos(i, k)));
        }
        return v;
    };
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        std::copy(before.begin(), before.end(), dx.begin());
        krb = method;
        xcrn.fill(-5);
        stand::norm_distrib();
        for (int p = 1; p <= xyr; ++p) {
            for (int g : {1, 2, 12}) {
                std::vector<double> v = values(p, g == 12 ? 0 : g);
                if (v.empty())
                    continue;
                SCOPED_TRACE(testing::Message() << "row " << p << " column " << g);
                double want = 0;
                if (method == 1) {
                    for (double e : v)
                        want += e / static_cast<double>(v.size());
                } else {
                    // At most 4 values a year: the median.
                    std::sort(v.begin(), v.end());
                    want = (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
                }
                EXPECT_NEAR(xcrn(p, g), want, 1e-12);
            }
        }
    }
}

// Normal deviates by the polar method as defined: the output array holds the uniforms drawn
// (refilled from the next output place on when fewer than two remain unread) and receives the
// deviates in pairs.
std::vector<double> polar_deviates(int n) {
    core::Rng rng(12848);
    std::vector<double> store(static_cast<std::size_t>(n + 5) + 1); // store[1..n+5]
    int next_out = 1, next_uniform = n + 6;
    while (next_out <= n) {
        double u1 = 0, u2 = 0, w = 1;
        for (int attempt = 1; attempt <= 1000; ++attempt) {
            if (n + 5 - next_uniform + 1 < 2) { // fewer than two unread
                for (int k = next_out; k <= n + 5; ++k)
                    store[static_cast<std::size_t>(k)] = rng.uniform();
                next_uniform = next_out;
            }
            u1 = 2 * store[static_cast<std::size_t>(next_uniform)] - 1;
            u2 = 2 * store[static_cast<std::size_t>(next_uniform + 1)] - 1;
            next_uniform += 2;
            w = u1 * u1 + u2 * u2;
            if (w < 1)
                break;
        }
        store[static_cast<std::size_t>(next_out)] = u1 * std::sqrt(-2 * std::log(w) / w);
        store[static_cast<std::size_t>(next_out + 1)] = u2 * std::sqrt(-2 * std::log(w) / w);
        next_out += 2;
    }
    return store;
}

TEST_F(ChronMean, RandnormRefillsTheUniformsAsDefined) {
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 31, 100, 1001}) {
        SCOPED_TRACE(n);
        core::Vec1<double> out(n + 5);
        stand::randnorm(n, out);
        const std::vector<double> want = polar_deviates(n);
        for (int k = 1; k <= n + 5; ++k)
            ASSERT_EQ(out(k), want[static_cast<std::size_t>(k)]) << k;
    }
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

// The index sort step by step as it is defined (numbered steps as labels), for the order it
// gives equal values.
std::vector<int> index_sort_steps(const std::vector<double>& a_in) {
    const int n = static_cast<int>(a_in.size());
    core::Vec1<double> a(std::max(n, 1));
    core::Vec1<int> idx(std::max(n, 1));
    for (int k = 1; k <= n; ++k) {
        a(k) = a_in[static_cast<std::size_t>(k - 1)];
        idx(k) = k;
    }
    std::vector<std::pair<int, int>> deferred;
    int l = 1, u = n, k = 0, m = 0, q = 0;
    double r = 0.375, t = 0;
    auto key = [&](int pos) { return a(idx(pos)); };
    if (n < 1)
        return {};
step2:
    if (l >= u)
        goto step6;
    if (r <= 0.5898437)
        r += 0.0390625;
    else
        r -= 0.21875;
step3:
    q = l + static_cast<int>(std::floor(r * (u - l)));
    t = key(q);
    if (key(l) > t) {
        std::swap(idx(q), idx(l));
        t = key(q);
    }
    if (key(u) < t) {
        std::swap(idx(q), idx(u));
        t = key(q);
        if (key(l) > t) {
            std::swap(idx(q), idx(l));
            t = key(q);
        }
    }
    k = l;
    m = u;
    for (;;) {
        m = m - 1;
        while (key(m) > t)
            m = m - 1;
        k = k + 1;
        while (key(k) < t)
            k = k + 1;
        if (k > m)
            break;
        std::swap(idx(k), idx(m));
    }
    if (m - l > u - k) {
        deferred.push_back({l, m});
        l = k;
    } else {
        deferred.push_back({k, u});
        u = m;
    }
step5:
    if (u - l >= 11)
        goto step3;
    if (l == 1)
        goto step2;
    for (int p = l + 1; p <= u; ++p) {
        const int v = idx(p);
        int s = p - 1;
        while (a(idx(s)) > a(v)) { // the element before l stops the walk
            idx(s + 1) = idx(s);
            s = s - 1;
        }
        idx(s + 1) = v;
    }
step6:
    if (deferred.empty())
        return std::vector<int>(idx.begin(), idx.begin() + n);
    l = deferred.back().first;
    u = deferred.back().second;
    deferred.pop_back();
    goto step5;
}

TEST_F(ChronMean, QuicksortTieOrderAroundTheInsertionThreshold) {
    core::Rng rng(9);
    for (int n = 1; n <= 40; ++n) {
        for (int kind = 0; kind < 5; ++kind) {
            std::vector<double> a(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                double& e = a[static_cast<std::size_t>(k)];
                switch (kind) {
                case 0:
                    e = (k * 7) % 4; // 3 2 1 0 repeating
                    break;
                case 1:
                    e = k % 2;
                    break;
                case 2:
                    e = 1.0; // all equal
                    break;
                case 3:
                    e = rng.between(1, 3);
                    break;
                default:
                    e = n - k + (k % 3 == 0 ? 0.5 : 0.0); // descending with ties
                    break;
                }
            }
            SCOPED_TRACE(testing::Message() << "n = " << n << " kind " << kind);
            core::Vec1<double> v(n);
            core::Vec1<int> idx(n);
            std::copy(a.begin(), a.end(), v.begin());
            stand::quicksort(n, v, idx);
            EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), index_sort_steps(a));
        }
    }
    // Larger arrays with many ties (deferred ranges at every depth), and one whose left-edge
    // ranges move r six times, the most any input does, so its bound decides the last move.
    std::vector<std::vector<double>> more = {
        {2, 6, 1, 6, 4, 4, 0, 1, 0, 3, 5, 2, 5, 4, 4, 2, 1, 5, 3, 4, 5, 2, 0, 5}};
    for (int n : {100, 257, 1000}) {
        more.emplace_back(static_cast<std::size_t>(n));
        for (double& e : more.back())
            e = rng.between(1, 6);
    }
    for (const std::vector<double>& a : more) {
        const int n = static_cast<int>(a.size());
        core::Vec1<double> v(n);
        core::Vec1<int> idx(n);
        std::copy(a.begin(), a.end(), v.begin());
        stand::quicksort(n, v, idx);
        EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), index_sort_steps(a)) << n;
    }
}

} // namespace
