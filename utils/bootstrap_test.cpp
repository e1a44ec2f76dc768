/*
 * Checks the limits code against references worked out separately: a normal distribution built on
 * erfc, ranks computed from the BCa definitions, and draws repeated with a second generator of the
 * same seed. The tests share the global detdata store, so the fixture resets it before each one; a
 * test then fills series or slots, sets cf where the code reads it, and calls the routine. Where a
 * message is expected, a key is queued for it beforehand and the text is compared afterwards.
 */
#include "utils/bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using testsupport::messages;

// Reference normal distribution: the lower tail from erfc, the quantile by bisection on it.
double phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }
// phi rises with z, so each step moves the end of the bracket on the wrong side of p. 200 halvings
// of a width of 80 go far beyond the precision of a double.
double phi_inv(double p) {
    double lo = -40, hi = 40;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (phi(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The BCa ranks of `value` among sims computed from the definitions.
void bca_ranks(const std::vector<double>& sims, double value, double a, int& ilow, int& ihigh) {
    const int nboot = static_cast<int>(sims.size());
    int less = 0, atmost = 0;
    for (double s : sims) {
        less += s < value;
        atmost += s <= value;
    }
    // The division by 2 is done in integers before the cast, as in biasad. With 500 replicates
    // below the value and none equal, 1001 / 2 gives 500 and z0 is 0.
    const double z0 = phi_inv(static_cast<double>((less + atmost + 1) / 2) / nboot);
    const double za = phi_inv(0.975);
    ilow = static_cast<int>(std::llround(phi(z0 + (z0 - za) / (1 - a * (z0 - za))) * (nboot + 1)));
    ihigh = static_cast<int>(std::llround(phi(z0 + (z0 + za) / (1 - a * (z0 + za))) * (nboot + 1)));
}

// Fixture that gives each test an empty store and an open page, and clears the scripted input
// afterwards so that no leftover key reaches the next test.
class Bootstrap : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
    }
    void TearDown() override { gfx::test::clear_script(); }
    // Queues n spaces, one for each message the test expects; call it before the code that shows
    // them.
    static void keys(int n) { gfx::test::keys(std::string(static_cast<std::size_t>(n), ' ')); }

    // Series of indices: series i covers first(i) .. first(i) + n(i) - 1 with value(i, year).
    template <class F> static void add(int first, int n, F value) {
        // value is called in year order, so a callback that draws random numbers consumes them in
        // a fixed order.
        const int i = testsupport::append_series("", first, n);
        for (int k = 1; k <= n; ++k)
            detdata::dx(detdata::ring_pos(i, k)) = value(i, first + k - 1);
    }
    // Slot s spans first .. last with the chronology value 1 + year / 10000.
    static void slot(int s, int first, int last) {
        using namespace detdata;
        // Row 1 is year first, and each row gets its own value (1906 gives 1.1906), so a limit
        // copied from the wrong row shows up.
        cfy(s) = first, cly(s) = last, cyr(s) = last - first + 1;
        for (int r = 1; r <= cyr(s); ++r)
            crn(r, s) = 1 + (first + r - 1) / 10000.0;
    }
};

TEST_F(Bootstrap, NormalTailAreaAgreesWithReferenceValues) {
    // Published values of the standard normal distribution.
    EXPECT_NEAR(crcsutil::alnorm(1.959964, false), 0.975, 1e-7);
    EXPECT_NEAR(crcsutil::alnorm(-1.0, false), 0.158655253931457, 1e-8);
    EXPECT_NEAR(crcsutil::alnorm(3.0, true), 0.001349898031630, 1e-9);
    EXPECT_DOUBLE_EQ(crcsutil::alnorm(0.0, false), 0.5);
    // The sweep crosses zero and both changes of formula at 1.28, and takes each z with both
    // tails, so the folding of negative z is covered too.
    for (double z = -7.0; z <= 7.0; z += 0.05) {
        SCOPED_TRACE(z);
        // The central approximation (|z| <= 1.28) is good to about 1e-8.
        EXPECT_NEAR(crcsutil::alnorm(z, false), phi(z), 2e-8);
        EXPECT_NEAR(crcsutil::alnorm(z, true), phi(-z), 2e-8);
        if (z > 1.28) { // the tail branch keeps relative accuracy
            EXPECT_NEAR(crcsutil::alnorm(z, true) / phi(-z), 1.0, 1e-6);
        }
    }
    // Far tails: never exactly 0 or 1.
    EXPECT_NEAR(crcsutil::alnorm(10.0, true) / phi(-10.0), 1.0, 1e-6); // upper side computed to 18.66
    // Beyond 7 the lower area is no longer computed and comes out as 1 less the floor, hence the
    // exact comparison. At -7.5 the fold asks for the upper tail instead, which is still computed.
    EXPECT_EQ(crcsutil::alnorm(7.5, false), 1.0 - 1e-15);
    EXPECT_NEAR(crcsutil::alnorm(-7.5, false) / phi(-7.5), 1.0, 1e-6);
    EXPECT_EQ(crcsutil::alnorm(-7.5, true), 1.0 - 1e-15);
    EXPECT_EQ(crcsutil::alnorm(19.0, true), 1e-15);
    EXPECT_EQ(crcsutil::alnorm(-19.0, true), 1.0 - 1e-15);
}

TEST_F(Bootstrap, NormalQuantileAgreesWithReferenceValues) {
    EXPECT_NEAR(crcsutil::ppnd(0.975), 1.959964, 5e-7);
    EXPECT_NEAR(crcsutil::ppnd(0.025), -1.959964, 5e-7);
    EXPECT_NEAR(crcsutil::ppnd(0.95), 1.644854, 5e-7);
    EXPECT_NEAR(crcsutil::ppnd(0.001), -3.090232, 5e-7);
    EXPECT_NEAR(crcsutil::ppnd(0.9), 1.281552, 5e-7);
    EXPECT_EQ(crcsutil::ppnd(0.5), 0.0);
    // Central part (0.08 <= p <= 0.92) to about 1e-9, the tails to a few parts in 1e5.
    for (double p : {0.081, 0.1, 0.2, 0.3, 0.4, 0.45, 0.6, 0.7, 0.8, 0.919}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(crcsutil::ppnd(p), phi_inv(p), 1e-8);
        // The central formula is odd about 0.5; the small tolerance allows for the rounding of 1 -
        // p.
        EXPECT_NEAR(crcsutil::ppnd(p), -crcsutil::ppnd(1 - p), 1e-12);
    }
    // 0.079 and 0.921 lie just outside the central range, so they test the tail formula right at
    // the switch. The ratio is compared because the accuracy there is relative.
    for (double p : {1e-12, 1e-8, 1e-5, 0.001, 0.01, 0.05, 0.079, 0.921, 0.99, 1 - 1e-6}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(crcsutil::ppnd(p) / phi_inv(p), 1.0, 5e-5);
    }
    // p at 0 or 1: the message, then 0 with the fault flagged.
    keys(2);
    bool ok = true;
    EXPECT_EQ(crcsutil::ppnd(0.0, ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(crcsutil::ppnd(1.0, ok), 0.0);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Ppnd - r less than zero ??", "Ppnd - r less than zero ??"}));
}

TEST_F(Bootstrap, BcaRanksAndLimits) {
    // The replicates 1 .. 1000 in a scrambled order.
    std::vector<double> base(1000);
    // With the values 1 .. 1000 a replicate's rank is its value, so a limit can be compared with a
    // rank directly.
    std::iota(base.begin(), base.end(), 1.0);
    std::shuffle(base.begin(), base.end(), std::mt19937(5));
    struct Case {
        double value, a;
    } cases[] = {{500.5, 0.0}, {500.5, 0.1}, {300.5, 0.0}, {640.0, -0.05}, {720.25, 0.03}};
    // The value 640 ties with a replicate: 639 lie below it and 640 at or below, so the count is
    // 1280 / 2 = 640. At 500.5 an acceleration of 0.1 moves the ranks from 25 and 976 to 51 and
    // 994.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.a);
        int il = 0, ih = 0, wl = 0, wh = 0;
        // A fresh copy for each case, since monte overwrites the replicates it takes.
        std::vector<double> sims = base;
        ASSERT_TRUE(
            crcsutil::biasad(c.value, 1000, c.a, core::Span1<const double>(sims.data(), 1000), il, ih));
        bca_ranks(base, c.value, c.a, wl, wh);
        EXPECT_EQ(il, wl);
        EXPECT_EQ(ih, wh);
        double low = 0, high = 0;
        ASSERT_TRUE(crcsutil::monte(c.value, 1000, c.a, core::Span1<double>(sims.data(), 1000), low, high));
        // Rank il of 1 .. 1000 (held within 1 .. 1000), unless the value lies beyond it.
        EXPECT_EQ(low, std::min<double>(std::clamp(il, 1, 1000), c.value));
        EXPECT_EQ(high, std::max<double>(std::clamp(ih, 1, 1000), c.value));
    }
    int il = 0, ih = 0;
    crcsutil::biasad(500.5, 1000, 0.0, core::Span1<const double>(base.data(), 1000), il, ih);
    EXPECT_EQ(il, 25); // nint(0.025 x 1001)
    EXPECT_EQ(ih, 976);

    // Beyond the replicates a limit is the extreme replicate, not whichever comes first.
    std::vector<double> sims = base;
    // One replicate lies below 1.5, so z0 is about -3.09 and zl about -8.14. The lower rank rounds
    // to 0 and monte has to raise it to 1.
    double low = -1, high = -1;
    ASSERT_TRUE(crcsutil::monte(1.5, 1000, 0.0, core::Span1<double>(sims.data(), 1000), low, high));
    EXPECT_EQ(low, 1.0);

    // Every replicate above the value: the message, and no limits.
    keys(1);
    // Restores the replicates that the call above changed. The limits start at -1, a value no
    // replicate has, so a write on failure would show.
    sims = base;
    low = high = -1;
    EXPECT_FALSE(crcsutil::monte(0.5, 1000, 0.0, core::Span1<double>(sims.data(), 1000), low, high));
    EXPECT_EQ(low, -1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Biasad - Sim values below/above average ??"});
}

TEST_F(Bootstrap, ResamplingDrawsWithReplacement) {
    const std::vector<double> x = {3, 5, 7, 11, 13};
    std::vector<double> means(50);
    crcsutil::rng().reseed(99);
    crcsutil::bootstrap(core::Span1<const double>(x.data(), 5), core::Span1<double>(means.data(), 50), 5, 50);
    // Has the same seed as rng() above, so both give the same sequence. The match holds only if
    // bootstrap takes exactly one uniform per value, replicate by replicate.
    core::Rng g(99);
    for (int b = 0; b < 50; ++b) {
        double s = 0;
        for (int j = 0; j < 5; ++j)
            s += x[static_cast<std::size_t>(std::floor(5 * g.uniform()))];
        EXPECT_DOUBLE_EQ(means[static_cast<std::size_t>(b)], s / 5);
    }
}

TEST_F(Bootstrap, LimitsYearByYear) {
    using namespace detdata;
    // Years 1900-1911. Six series cover 1900-1905, one of them ends in 1905 so that 1906-1911
    // have five; in 1902 all indices are equal.
    std::mt19937 g(7);
    std::normal_distribution<double> noise(1.0, 0.2);
    std::vector<std::vector<double>> v(7, std::vector<double>(12));
    for (auto& s : v)
        for (auto& x : s)
            x = noise(g);
    for (int i = 0; i < 5; ++i)
        add(1900, 12, [&](int, int y) { return y == 1902 ? 0.8 : v[i][y - 1900]; });
    // The sixth series stops after 1905, which takes the later years to five, one below kBootMin.
    add(1900, 6, [&](int, int y) { return y == 1902 ? 0.8 : v[5][y - 1900]; });
    cf = 3;
    slot(3, 1900, 1911);
    crcsutil::boots();
    EXPECT_TRUE(messages().empty());
    for (int r = 7; r <= 12; ++r) { // five series: the chronology's value
        EXPECT_EQ(crn(r, 4), crn(r, 3));
        EXPECT_EQ(crn(r, 5), crn(r, 3));
    }
    // With equal indices every replicate equals the mean, so half of the ties are counted, biasad
    // succeeds and both ranks pick the same value.
    EXPECT_DOUBLE_EQ(crn(3, 4), 0.8); // all equal: both limits that value
    EXPECT_DOUBLE_EQ(crn(3, 5), 0.8);
    // Six series: the BCa limits of the mean, against the definitions with the same draws.
    core::Rng draw(crcsutil::kBootSeed);
    // Row r is year 1899 + r. The rows must be taken in order, and w filled in series order,
    // because the draws run on from year to year and pick by position.
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        std::vector<double> w;
        for (int i = 0; i < 6; ++i)
            w.push_back(r == 3 ? 0.8 : v[static_cast<std::size_t>(i)][static_cast<std::size_t>(r - 1)]);
        std::vector<double> sims(1000);
        for (auto& s : sims) {
            double t = 0;
            for (int j = 0; j < 6; ++j)
                t += w[static_cast<std::size_t>(std::floor(6 * draw.uniform()))];
            s = t / 6;
        }
        // The skip comes after the 6000 draws of 1902 on purpose: boots makes them too, and
        // without them rows 4 to 6 would be compared with the wrong replicates.
        if (r == 3)
            continue;
        const double mean = std::accumulate(w.begin(), w.end(), 0.0) / 6;
        double s2 = 0, s3 = 0;
        for (double x : w)
            s2 += (x - mean) * (x - mean), s3 += std::pow(x - mean, 3);
        int il = 0, ih = 0;
        bca_ranks(sims, mean, s3 / (6 * std::pow(s2, 1.5)), il, ih);
        // Ranks count from 1, so the limit of rank il is element il - 1 of the sorted replicates.
        std::sort(sims.begin(), sims.end());
        EXPECT_DOUBLE_EQ(crn(r, 4), sims[static_cast<std::size_t>(il - 1)]);
        EXPECT_DOUBLE_EQ(crn(r, 5), sims[static_cast<std::size_t>(ih - 1)]);
        EXPECT_LT(crn(r, 4), mean);
        EXPECT_GT(crn(r, 5), mean);
    }

    // Run to run the same.
    std::vector<double> first(crn.column(4), crn.column(4) + 12);
    // Spoils a limit and moves the generator to another seed, so the match below shows that boots
    // rewrites the slot and reseeds by itself.
    crn(1, 4) = 0;
    crcsutil::rng().reseed(1);
    crcsutil::boots();
    EXPECT_EQ(std::vector<double>(crn.column(4), crn.column(4) + 12), first);

    // The limits need the two slots after cf.
    cf = 119;
    slot(119, 1900, 1911);
    keys(1);
    // Slot 121 would be past kBankLimit, so boots returns after the message, before it seeds or
    // writes.
    crcsutil::boots();
    EXPECT_EQ(messages(), std::vector<std::string>{"Boots - slot 119 has no slots after it for its limits"});
}

TEST_F(Bootstrap, LimitsCoverTheTrueMean) {
    using namespace detdata;
    // 80 trees over 300 years, indices skewed around a true mean of 1 (lognormal).
    std::mt19937 g(2024);
    std::normal_distribution<double> n01(0.0, 0.3);
    // The mean of exp(N(mu, s)) is exp(mu + s^2 / 2), so mu has to be -0.045 for a spread of 0.3.
    const double shift = -0.3 * 0.3 / 2; // so that the mean of exp(shift + N(0, 0.3)) is 1
    // Series start in 1500, 1501 or 1502 and last 302 years, so they end in 1801 to 1803 and all
    // 80 cover each of the years 1502 to 1801.
    for (int t = 0; t < 80; ++t)
        add(1500 + t % 3, 302, [&](int, int) { return std::exp(shift + n01(g)); });
    cf = 1;
    slot(1, 1502, 1801);
    crcsutil::boots();
    int covered = 0, low = 0, high = 0;
    for (int r = 1; r <= cyr(1); ++r) {
        covered += crn(r, 2) <= 1.0 && 1.0 <= crn(r, 3);
        low += crn(r, 3) < 1.0;
        high += crn(r, 2) > 1.0;
    }
    const double share = static_cast<double>(covered) / cyr(1);
    // For 300 years the bounds admit 274 to 292 covered ones, about the nominal 285.
    EXPECT_GT(share, 0.91);
    EXPECT_LT(share, 0.975);
    EXPECT_LE(low, 15); // misses on either side, not on one
    EXPECT_LE(high, 15);
}

TEST_F(Bootstrap, SmoothedLimits) {
    using namespace detdata;
    for (int n : {600, 1000}) {
        SCOPED_TRACE(n);
        cf = 2;
        std::mt19937 g(static_cast<unsigned>(n));
        std::normal_distribution<double> e(0.0, 0.1);
        std::vector<double> c(static_cast<std::size_t>(n)), lo(c.size()), hi(c.size());
        double prev = 0;
        for (int r = 1; r <= n; ++r) {
            // Each value keeps half of the one before, so the lag-1 correlation is near 0.5 and
            // the narrowing factor differs clearly from the 1 / sqrt(m) of an uncorrelated series.
            prev = 0.5 * prev + e(g);
            crn(r, 2) = c[static_cast<std::size_t>(r - 1)] = 1 + prev;
            crn(r, 3) = lo[static_cast<std::size_t>(r - 1)] = crn(r, 2) - 0.2 - 0.1 * e(g);
            crn(r, 4) = hi[static_cast<std::size_t>(r - 1)] = crn(r, 2) + 0.2 + 0.1 * e(g);
        }
        // bootadjust takes its row count from cyr alone, so the slot's years need not be set.
        cyr(2) = n;
        // Lag-1 correlation of the chronology as it was.
        double ma = 0, mb = 0, sab = 0, saa = 0, sbb = 0;
        // The two runs, rows 1 .. n - 1 and 2 .. n, each have their own mean. The copies are still
        // unsmoothed here, as the correlation requires.
        for (int r = 1; r < n; ++r)
            ma += c[static_cast<std::size_t>(r - 1)], mb += c[static_cast<std::size_t>(r)];
        ma /= n - 1, mb /= n - 1;
        for (int r = 1; r < n; ++r) {
            const double da = c[static_cast<std::size_t>(r - 1)] - ma,
                         db = c[static_cast<std::size_t>(r)] - mb;
            sab += da * db, saa += da * da, sbb += db * db;
        }
        const double r1 = sab / std::sqrt(saa * sbb);
        // 600 / 40 is 15 and is raised to 20, while 1000 / 40 is 25, so the two lengths test both
        // sides of the minimum.
        const int m = n == 600 ? 20 : 25;
        const double f = std::sqrt((1 + r1) / (m * (1 - r1)));
        // Uses the same spline routine as bootadjust, so what is tested is its stiffness, the
        // order of the steps and the scaling, not the spline itself.
        for (auto* s : {&c, &lo, &hi})
            stand::splinet(n, core::Span1<const double>(s->data(), n), m, core::Span1<double>(s->data(), n));
        crcsutil::bootadjust();
        for (int r = 1; r <= n; r += 37) {
            const auto k = static_cast<std::size_t>(r - 1);
            ASSERT_NEAR(crn(r, 2), c[k], 1e-12);
            ASSERT_NEAR(crn(r, 3), f * (lo[k] - c[k]) + c[k], 1e-12);
            ASSERT_NEAR(crn(r, 4), f * (hi[k] - c[k]) + c[k], 1e-12);
        }
    }
    // A lag-1 correlation of 1 leaves the slots as they were.
    cyr(2) = 3;
    // The pairs (1, 2) and (2, 3) lie on a straight line, so the correlation is 1 and bootadjust
    // returns before smoothing.
    crn(1, 2) = 1, crn(2, 2) = 2, crn(3, 2) = 3;
    crn(1, 3) = 0.5;
    crcsutil::bootadjust();
    EXPECT_EQ(crn(1, 3), 0.5);
    EXPECT_EQ(crn(2, 2), 2);
}

TEST_F(Bootstrap, BandIsShadedInBlocksOf125Years) {
    using namespace detdata;
    gfx::axspos(300, 1500);
    gfx::axslen(2000, 1000);
    gfx::graf(1000, 1300, 1000, 50, 0, 3, 0, 1);
    cf = 1;
    slot(1, 1001, 1250);
    // The lower edge falls and the upper one rises with the row, so exchanged edges or a shifted
    // year would fail the comparison.
    for (int r = 1; r <= 250; ++r)
        crn(r, 2) = 1 - r / 1000.0, crn(r, 3) = 2 + r / 1000.0;
    crcsutil::plot_boot(3, 1001);
    const auto& f = gfx::test::fills();
    ASSERT_EQ(f.size(), 3u);
    // 250 years make two full blocks and a remainder of two years, each block starting on the last
    // year of the one before.
    const int first[] = {1001, 1125, 1249}, last[] = {1125, 1249, 1250};
    for (std::size_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const int len = last[b] - first[b] + 1;
        ASSERT_EQ(f[b].x.size(), static_cast<std::size_t>(2 * len));
        EXPECT_EQ(f[b].colour, 3);
        for (int p = 0; p < 2 * len; ++p) {
            double ux = 0, uy = 0;
            gfx::page_to_user(f[b].x[static_cast<std::size_t>(p)], f[b].y[static_cast<std::size_t>(p)], ux,
                              uy);
            // The first len points go forward along the lower limits, the rest back along the
            // upper. In the first block, points 124 and 125 are both 1125 and point 249 is 1001
            // again.
            const int year = p < len ? first[b] + p : last[b] - (p - len);
            const int r = year - 1000;
            ASSERT_NEAR(ux, year, 1e-6);
            ASSERT_NEAR(uy, p < len ? crn(r, 2) : crn(r, 3), 1e-6);
        }
    }
    // Clears the recorded fills so that the counts below are those of the next call.
    gfx::erase();
    slot(1, 1001, 1100);
    crcsutil::plot_boot(5, 1001);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    EXPECT_EQ(gfx::test::fills()[0].x.size(), 200u);
    gfx::erase();
    // Starting inside the chronology leaves 1051 to 1100: 50 years, two points each.
    crcsutil::plot_boot(5, 1051);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    EXPECT_EQ(gfx::test::fills()[0].x.size(), 100u);
}

} // namespace
