// The maximum-entropy bootstrap: generator states and draws, quantiles, trimmed means, the index
// sort, the density of a hand-worked series, one replicate computed independently by the test, the
// rank order of replicates, the guards that stop and the driver's refusals.
#include "figures/plot/meboot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/rng.h"
#include "core/stop.h"

namespace {

using V = std::vector<double>;
// The view borrows the vector's storage, so the vector must outlive it and must not be resized
// meanwhile. Element 1 of the view is v[0].
core::Span1<const double> c(const V& v) {
    return core::Span1<const double>(v.data(), static_cast<int>(v.size()));
}

// The text of the stop that f ends with ("" when it returns).
template <class F> std::string stop_text(F f) {
    try {
        f();
    } catch (const core::Stop& s) {
        return s.what();
    }
    return "";
}

// Takes states that have already been advanced and does not step them, so a wrong fraction shows
// up separately from a wrong state.
double frac3(int ix, int iy, int iz) {
    const double s = ix / 30269.0 + iy / 30307.0 + iz / 30323.0;
    return s - std::floor(s);
}

TEST(MeRandom, StatesAndDraws) {
    struct Case {
        int ix, iy, iz; // state before
        int nx, ny, nz; // state after, worked by hand
    } cases[] = {
        {1, 1, 1, 171, 172, 170},
        {171, 172, 170, 29241, 29584, 28900},                         // 171^2, 172^2, 170^2 below the moduli
        {-1, -1, -1, 30269 - 171, 30307 - 172, 30323 - 170},          // a negative remainder is raised
        {30268, 30306, 30322, 30269 - 171, 30307 - 172, 30323 - 170}, // m - 1 acts as -1
    };
    for (const auto& k : cases) {
        // Copies, because random advances the state through its references and the table row is
        // const.
        int ix = k.ix, iy = k.iy, iz = k.iz;
        const double u = plot::random(ix, iy, iz);
        EXPECT_EQ(ix, k.nx);
        EXPECT_EQ(iy, k.ny);
        EXPECT_EQ(iz, k.nz);
        EXPECT_DOUBLE_EQ(u, frac3(k.nx, k.ny, k.nz)) << k.ix;
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    int ix = 1, iy = 1, iz = 1;
    // The three terms add up to about 0.0169, so nothing is cut off and the draw must equal the
    // plain sum, checked here without frac3.
    EXPECT_DOUBLE_EQ(plot::random(ix, iy, iz), 171.0 / 30269 + 172.0 / 30307 + 170.0 / 30323);
}

TEST(MeXintrp, QuantilesAndGuards) {
    // Five places of capacity, of which most cases use three points. The trailing zeros lie beyond
    // np and would spoil the result if they were read.
    const V t = {1, 4, 9, 0, 0};
    struct Case {
        double p, want;
    } cases[] = {{0.5, 4}, {0.25, 2.5}, {0.9, 8}, {0.0, 1}, {-1, 1}, {1.0, 9}, {2.0, 9}};
    // For p = 0.9 the position is 0.9 * 2 = 1.8, which gives 4 + 0.8 * (9 - 4) = 8. Values of p
    // outside 0 to 1 are held at the end points.
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(plot::xintrp(5, 3, c(t), k.p), k.want) << k.p;
    // With np = 2 the 9 no longer counts: 1 + 0.75 * (4 - 1) = 3.25.
    EXPECT_DOUBLE_EQ(plot::xintrp(5, 2, c(t), 0.75), 3.25);
    // One point has no neighbour to join and six exceed the capacity of five. A table that fills
    // the capacity exactly is accepted.
    EXPECT_EQ(stop_text([&] { plot::xintrp(5, 1, c(t), 0.5); }), "In xintrp nx =          1");
    EXPECT_EQ(stop_text([&] { plot::xintrp(5, 6, c(t), 0.5); }), "In xintrp nx =          6");
    EXPECT_EQ(stop_text([&] { plot::xintrp(5, 5, c(t), 0.5); }), "");
}

TEST(MeTrimmed, PositionsMeansAndGuards) {
    // With powers of two, positions ilo to ihi sum to 2^ihi - 2^(ilo - 1), so a bound that is off
    // by one changes the mean. Positions 2 to 9 give 512 - 2 = 510.
    V xs;
    for (int k = 0; k < 10; ++k)
        xs.push_back(std::pow(2.0, k)); // 1, 2, 4, ..., 512
    struct Case {
        double clo, chi;
        int ilo, ihi;
        double tm;
    } cases[] = {
        {0.1, 0.9, 2, 9, 510.0 / 8},                             // positions 2 to 9 of 10
        {0.0, 1.0, 1, 10, 102.3},    {0.3, 0.6, 4, 6, 56.0 / 3}, // trunc(3.3) + 1 to trunc(6.6)
        {0.0, 0.05, 0, 0, 0.0},                                  // below 1/11
        {0.95, 1.0, 0, 0, 0.0},                                  // above 10/11
        {0.5, 0.5, 0, 0, 0.0},                                   // no position between 6 and 5
    };
    for (const auto& k : cases) {
        // Starting from -1 proves that the cases with an empty range really write their zeros.
        int ilo = -1, ihi = -1;
        double tm = -1;
        plot::trimmed(10, c(xs), k.clo, k.chi, ilo, ihi, tm);
        EXPECT_EQ(ilo, k.ilo) << k.clo << " " << k.chi;
        EXPECT_EQ(ihi, k.ihi) << k.clo << " " << k.chi;
        EXPECT_DOUBLE_EQ(tm, k.tm) << k.clo << " " << k.chi;
    }
    int ilo = 0, ihi = 0;
    double tm = 0;
    // Each of these four calls breaks just one condition, so the text identifies the guard that
    // fired.
    EXPECT_EQ(stop_text([&] { plot::trimmed(0, c(xs), 0.1, 0.9, ilo, ihi, tm); }),
              "in trimmed nx =              0");
    EXPECT_EQ(stop_text([&] { plot::trimmed(10, c(xs), -0.5, 0.9, ilo, ihi, tm); }),
              "in trimmed clo = -0.5000000E+00");
    EXPECT_EQ(stop_text([&] { plot::trimmed(10, c(xs), 0.1, 1.5, ilo, ihi, tm); }),
              "in trimmed chi =  0.1500000E+01");
    EXPECT_EQ(stop_text([&] { plot::trimmed(10, c(xs), 0.6, 0.4, ilo, ihi, tm); }),
              "in trimmed clo > chi. see?  0.6000000E+00 0.4000000E+00");
    // Every comparison with NaN is false, so only a guard written as a negated range test catches
    // it. The test asks for some stop and leaves the printed form of NaN open.
    EXPECT_NE(stop_text([&] { plot::trimmed(10, c(xs), std::nan(""), 0.9, ilo, ihi, tm); }), "");
}

TEST(MeSortrx, SortsEveryLengthWithTies) {
    core::Rng rng(5);
    // Up to 9 entries only the insertion pass works; from 10 on the partitioning runs as well, so
    // these lengths cover both sides of the switch.
    for (int n = 1; n <= 40; ++n) {
        // Random values with many ties, a descending run and all equal.
        std::vector<V> inputs(3, V(static_cast<std::size_t>(n)));
        for (int t = 0; t < n; ++t) {
            inputs[0][static_cast<std::size_t>(t)] = std::floor(rng.uniform() * 6);
            inputs[1][static_cast<std::size_t>(t)] = n - t;
            inputs[2][static_cast<std::size_t>(t)] = 3;
        }
        for (const V& x : inputs) {
            const V before = x;
            std::vector<int> idx(static_cast<std::size_t>(n));
            plot::sortrx(n, c(x), core::Span1<int>(idx.data(), n));
            EXPECT_EQ(x, before);
            // The result must be a permutation of 1..n. The assertion ends the test otherwise, so
            // the loop below never subscripts x with a bad position.
            std::vector<int> seen = idx;
            std::sort(seen.begin(), seen.end());
            std::vector<int> all(static_cast<std::size_t>(n));
            std::iota(all.begin(), all.end(), 1);
            ASSERT_EQ(seen, all) << n;
            // Compares values instead of positions, because tied entries may come out in either
            // order. The positions are 1-based, hence the - 1.
            for (int t = 1; t < n; ++t)
                ASSERT_LE(x[static_cast<std::size_t>(idx[static_cast<std::size_t>(t - 1)] - 1)],
                          x[static_cast<std::size_t>(idx[static_cast<std::size_t>(t)] - 1)])
                    << n << " at " << t;
        }
    }
}

// A series of 11 years whose changes between neighbouring years are 101, 100, 3, 3, 4, ..., 9:
// their 10-90 % trimmed mean is (3 + 4 + ... + 9 + 100) / 8 = 17.75.
const V kSeries = {101, 0, 100, 103, 106, 110, 115, 121, 128, 136, 145};
// Must match the number of values in kSeries, since the views and result arrays below are sized by
// it.
constexpr int kN = 11;

TEST(MeSetup, DensityOfAHandWorkedSeries) {
    std::vector<int> ord(kN);
    V means(kN), z(kN - 1);
    double zlo = 0, zhi = 0;
    plot::mesetup(kN, core::Span1<int>(ord.data(), kN), zlo, zhi, c(kSeries),
                  core::Span1<double>(means.data(), kN), core::Span1<double>(z.data(), kN - 1));
    EXPECT_EQ(ord, (std::vector<int>{2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The smallest value 0 less the trimmed mean 17.75; the upper limit is the largest value 145
    // plus the same amount.
    EXPECT_DOUBLE_EQ(zlo, -17.75);
    EXPECT_DOUBLE_EQ(zhi, 162.75);
    EXPECT_EQ(z, (V{50, 100.5, 102, 104.5, 108, 112.5, 118, 124.5, 132, 140.5}));
    EXPECT_DOUBLE_EQ(means[0], 25);      // 0.75 * 0 + 0.25 * 100
    EXPECT_DOUBLE_EQ(means[1], 75.25);   // 0.25 * 0 + 0.5 * 100 + 0.25 * 101
    EXPECT_DOUBLE_EQ(means[2], 101.25);  // 0.25 * 100 + 0.5 * 101 + 0.25 * 103
    EXPECT_DOUBLE_EQ(means[10], 142.75); // 0.25 * 136 + 0.75 * 145
    // One year has no changes to trim.
    const V one = {5};
    // With n = 1 there are zero changes, and trimmed stops on that count before mesetup reaches
    // the means, which would need a second sorted value.
    std::vector<int> o1(1);
    V m1(1), z1(1);
    EXPECT_EQ(stop_text([&] {
                  plot::mesetup(1, core::Span1<int>(o1.data(), 1), zlo, zhi, c(one),
                                core::Span1<double>(m1.data(), 1), core::Span1<double>(z1.data(), 1));
              }),
              "in trimmed nx =              0");
}

TEST(MeBoot, ReplicateEqualsTheTestsOwnComputation) {
    // The hand-worked density of kSeries, and the state (1, 1, 1).
    const std::vector<int> ord = {2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11};
    const V z = {50, 100.5, 102, 104.5, 108, 112.5, 118, 124.5, 132, 140.5};
    V means(kN);
    {
        // Sorts the values themselves instead of going through ord, so these means do not depend
        // on the index sort.
        V xs = kSeries;
        std::sort(xs.begin(), xs.end());
        means[0] = 0.75 * xs[0] + 0.25 * xs[1];
        for (int t = 1; t < kN - 1; ++t)
            means[static_cast<std::size_t>(t)] =
                (xs[static_cast<std::size_t>(t - 1)] + 2 * xs[static_cast<std::size_t>(t)] +
                 xs[static_cast<std::size_t>(t + 1)]) /
                4;
        means[kN - 1] = 0.25 * xs[kN - 2] + 0.75 * xs[kN - 1];
    }
    const double zlo = -17.75, zhi = 162.75;
    int ix = 1, iy = 1, iz = 1;
    V out(kN);
    plot::meboot(kN, zlo, zhi, c(means), core::Span1<double>(out.data(), kN), c(z),
                 core::Span1<const int>(ord.data(), kN), ix, iy, iz);

    // The test's own draw: states by 64-bit products, value at u n intervals from zlo.
    long long a = 1, b = 1, d = 1;
    V q;
    // The n + 1 = 12 interval limits in ascending order, matching the quantile table that meboot
    // builds.
    const V pts = [&] {
        V p = {zlo};
        p.insert(p.end(), z.begin(), z.end());
        p.push_back(zhi);
        return p;
    }();
    for (int t = 0; t < kN; ++t) {
        a = a * 171 % 30269;
        b = b * 172 % 30307;
        d = d * 170 % 30323;
        const double s = a / 30269.0 + b / 30307.0 + d / 30323.0, u = s - std::floor(s);
        // Each interval holds probability 1/n, so the whole part of u * n picks the interval and
        // the fraction is the place within it. The first draw, u of about 0.0169, gives about
        // 0.186 and falls in interval 0.
        const double pos = u * kN;
        const int k = static_cast<int>(pos);
        double v = pts[static_cast<std::size_t>(k)] +
                   (pos - k) * (pts[static_cast<std::size_t>(k + 1)] - pts[static_cast<std::size_t>(k)]);
        // The shift moves the interval's midpoint onto its mean: 25 - (-17.75 + 50) / 2 = 8.875.
        // At the upper end it is 142.75 - (162.75 + 140.5) / 2 = -8.875.
        if (k == 0)
            v += means[0] - (zlo + z[0]) / 2;
        if (k == kN - 1)
            v += means[kN - 1] - (zhi + z[kN - 2]) / 2;
        q.push_back(v);
    }
    // The draws are matched by rank, not by the order drawn: the t-th smallest belongs at position
    // ord[t] of the replicate.
    std::sort(q.begin(), q.end());
    for (int t = 0; t < kN; ++t)
        EXPECT_NEAR(out[static_cast<std::size_t>(ord[static_cast<std::size_t>(t)] - 1)],
                    q[static_cast<std::size_t>(t)], 1e-9)
            << t;
    // Equal states show that the replicate used exactly kN draws, which matters because the next
    // replicate carries on from here.
    EXPECT_EQ(ix, static_cast<int>(a));
    EXPECT_EQ(iy, static_cast<int>(b));
    EXPECT_EQ(iz, static_cast<int>(d));
}

TEST(MeBoot, ReplicatesKeepTheSeriesRankOrder) {
    core::Rng rng(11);
    for (const bool increasing : {false, true}) {
        const int n = 200;
        V x(n);
        // Neighbouring terms of 0.01 t^2 differ by at least 0.01, well above the noise scaled by
        // 0.001, so the series keeps rising.
        for (int t = 0; t < n; ++t)
            x[static_cast<std::size_t>(t)] =
                increasing ? 0.01 * t * t + rng.uniform() * 0.001 : rng.uniform() * 3;
        std::vector<int> ord(n);
        V means(n), z(n), out(n);
        double zlo = 0, zhi = 0;
        plot::mesetup(n, core::Span1<int>(ord.data(), n), zlo, zhi, c(x),
                      core::Span1<double>(means.data(), n), core::Span1<double>(z.data(), n));
        int ix = 12848, iy = 13079, iz = 22085;
        // The state is not reset between rounds, so each replicate comes from fresh draws.
        for (int rep = 0; rep < 5; ++rep) {
            plot::meboot(n, zlo, zhi, c(means), core::Span1<double>(out.data(), n), c(z),
                         core::Span1<const int>(ord.data(), n), ix, iy, iz);
            if (increasing)
                EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
            // Only strictly ordered pairs are checked, since tied values may take their draws
            // either way round. Equal draws are allowed, hence LE.
            for (int s = 0; s < n; ++s)
                for (int t = 0; t < n; ++t)
                    if (x[static_cast<std::size_t>(s)] < x[static_cast<std::size_t>(t)])
                        ASSERT_LE(out[static_cast<std::size_t>(s)], out[static_cast<std::size_t>(t)])
                            << s << " " << t;
            // Returning the series unchanged would pass the order checks above, so this rules it
            // out.
            EXPECT_NE(out, x);
        }
    }
}

TEST(MeCalc, RefusesLengthsOutsideTwoToOneThousand) {
    std::vector<std::string> shown;
    core::set_message_display([&](const std::string& t) { shown.push_back(t); });
    core::Rng rng(3);
    V x(1001);
    for (double& v : x)
        v = 1 + rng.uniform();
    // The lengths are 1, 0, 1001, 2 and 1000: both limits and their outer neighbours. x holds 1001
    // values, so the third case is refused for its length and not for missing data.
    struct Case {
        int first, last;
        bool refused;
    } cases[] = {{1700, 1700, true}, {1700, 1699, true}, {1, 1001, true}, {1, 2, false}, {1, 1000, false}};
    for (const auto& k : cases) {
        shown.clear();
        // mecalc hands back no result, so what can be observed is that it does not stop and how
        // many messages it shows.
        EXPECT_EQ(stop_text([&] { plot::mecalc(k.first, k.last, c(x)); }), "") << k.last;
        EXPECT_EQ(shown.size(), k.refused ? 1u : 0u) << k.last;
    }
    // A series shorter than its span of years is refused too.
    shown.clear();
    plot::mecalc(1, 10, core::Span1<const double>(x.data(), 5));
    EXPECT_EQ(shown.size(), 1u);
    // The display function refers to the local vector shown, so it must be replaced before that
    // vector goes out of scope.
    core::set_message_display({});
}

} // namespace
