#include "engine/stabilise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/index_setup.h"

namespace {

using StabiliseSeries = std::vector<double>;

// Series are appended with measurements x and indices dx both set to their values; -9 marks a
// missing ring.
using testsupport::add_series;
using testsupport::set_span;

// Correlation of a(1..n) and b(1..n), two passes.
double correlation(core::Span1<const double> a, core::Span1<const double> b, int n) {
    double ma = 0, mb = 0;
    for (int k = 1; k <= n; ++k) {
        ma += a(k);
        mb += b(k);
    }
    ma /= n;
    mb /= n;
    double saa = 0, sbb = 0, sab = 0;
    for (int k = 1; k <= n; ++k) {
        saa += (a(k) - ma) * (a(k) - ma);
        sbb += (b(k) - mb) * (b(k) - mb);
        sab += (a(k) - ma) * (b(k) - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

bool constant(core::Span1<const double> a, int n) {
    for (int k = 2; k <= n; ++k)
        if (a(k) != a(1))
            return false;
    return true;
}

// RBAR pair by pair over each common span of 21 years or more, leaving out the pairs with a
// series that holds one value over the span; 0 and 0 without pairs.
void naive_rbar(const core::Vec1<double>& v, double& r, double& sd) {
    using namespace detdata;
    double s = 0, s2 = 0;
    int c = 0;
    for (int i = 1; i <= nc; ++i)
        for (int j = i + 1; j <= nc; ++j) {
            const int first = std::max(fy(i), fy(j)), last = std::min(ly(i), ly(j));
            const int n = last - first + 1;
            if (n < 21)
                continue;
            const core::Span1<const double> a(v, ad(i) + first - fy(i), n), b(v, ad(j) + first - fy(j), n);
            if (constant(a, n) || constant(b, n))
                continue;
            const double rr = correlation(a, b, n);
            s += rr;
            s2 += rr * rr;
            ++c;
        }
    r = c > 0 ? s / c : 0.0;
    sd = c > 1 ? std::sqrt((s2 - r * s) / (c - 1)) : 0.0;
}

// Common signal plus own noise around 1, spans staggered from `first` by `step` years.
void signal_set(int nser, int len, int step, double own) {
    const int span = len + step * nser;
    core::Vec1<double> e(span + nser * len + 5);
    stand::randnorm(span + nser * len, e);
    for (int i = 0; i < nser; ++i) {
        StabiliseSeries v(static_cast<std::size_t>(len));
        for (int t = 0; t < len; ++t)
            v[t] = 1.0 + 0.2 * e(i * step + t + 1) + own * e(span + i * len + t + 1);
        add_series(1500 + i * step, v);
    }
    set_span();
}

std::vector<double> column12() {
    return std::vector<double>(detdata::xcrn.column(12), detdata::xcrn.column(12) + detdata::xyr);
}

void moments(const std::vector<double>& c, double& mean, double& sd) {
    double s = 0;
    int n = 0;
    for (int p = 1; p <= detdata::xyr; ++p)
        if (detdata::cok(p, 12) == 1) {
            s += c[static_cast<std::size_t>(p - 1)];
            ++n;
        }
    mean = s / n;
    double q = 0;
    for (int p = 1; p <= detdata::xyr; ++p)
        if (detdata::cok(p, 12) == 1)
            q += (c[static_cast<std::size_t>(p - 1)] - mean) * (c[static_cast<std::size_t>(p - 1)] - mean);
    sd = std::sqrt(q / (n - 1));
}

// Step 2 of the stabilisation on chronology c (years 1..xyr of column 12) with R-bar rb: each
// year's departure from the mean scaled by sqrt(n / ((n - 1) rb + 1)), years without data 1.0,
// then the mean and standard deviation over the years with data restored.
std::vector<double> stabilised(const std::vector<double>& c, double rb) {
    using namespace detdata;
    double mu1, sd1;
    moments(c, mu1, sd1);
    std::vector<double> v(c.size());
    for (int p = 1; p <= xyr; ++p) {
        const double n = xnum(p, 12);
        v[p - 1] = cok(p, 12) == 1 ? mu1 + (c[p - 1] - mu1) * std::sqrt(n / ((n - 1) * rb + 1)) : 1.0;
    }
    double mu2, sd2;
    moments(v, mu2, sd2);
    for (double& x : v)
        x = (x - mu2) / sd2 * sd1 + mu1;
    return v;
}

// The indices' departures from their own s-year splines.
core::Vec1<double> high_pass(int s) {
    using namespace detdata;
    core::Vec1<double> h(pool_used());
    for (int i = 1; i <= nc; ++i) {
        const auto d = rings(std::as_const(dx), i);
        const auto o = rings(h, i);
        stand::splinet(yr(i), d, s, o);
        for (int k = 1; k <= yr(i); ++k)
            o(k) = d(k) - o(k);
    }
    return h;
}

class Stabilise : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
    void TearDown() override { stand::detail::rbar_threading = {}; }
};

TEST_F(Stabilise, LevelAndChangePairs) {
    core::Vec1<double> v(6);
    core::Vec1<int> ok(6, 1);
    const double in[] = {1, 3, 3, 0.5, 2, 4};
    for (int k = 1; k <= 6; ++k)
        v(k) = in[k - 1];
    ok(5) = 0; // pairs (0.5, 2) and (2, 4) are dropped; (3, 3) has no change
    core::Vec1<double> a(5), b(5);
    int m = 0;
    stand::mndf(v, ok, 6, m, a, b, 1);
    ASSERT_EQ(m, 2);
    EXPECT_NEAR(a(1), std::log(2.0), 1e-15);
    EXPECT_NEAR(b(1), std::log(2.0), 1e-15);
    EXPECT_NEAR(a(2), std::log(1.75), 1e-15);
    EXPECT_NEAR(b(2), std::log(2.5), 1e-15);
    stand::mndf(v, ok, 6, m, a, b, 2);
    ASSERT_EQ(m, 2);
    EXPECT_NEAR(a(1), std::log(3.0), 1e-15);
    EXPECT_NEAR(a(2), std::log(0.5), 1e-15);
    stand::mndf(v, ok, 1, m, a, b, 1);
    EXPECT_EQ(m, 0);
}

TEST_F(Stabilise, PearsonWithRegressionLine) {
    const double x[] = {1, 2, 3}, y[] = {1, 3, 2}, line[] = {3, 5, 7};
    double r, a, b;
    stand::pearsn(core::Span1<const double>(x, 3), core::Span1<const double>(y, 3), 3, r, a, b);
    EXPECT_NEAR(r, 0.5, 1e-15);
    EXPECT_NEAR(b, 0.5, 1e-15);
    EXPECT_NEAR(a, 1.0, 1e-15);
    stand::pearsn(core::Span1<const double>(x, 3), core::Span1<const double>(line, 3), 3, r, a, b);
    EXPECT_NEAR(r, 1.0, 1e-15);
    EXPECT_NEAR(b, 2.0, 1e-15);
    EXPECT_NEAR(a, 1.0, 1e-14);
}

// A series whose absolute changes are c * level^beta (level = the later value), moving up and
// down in a fixed pattern so that the levels vary.
StabiliseSeries spread_series(double beta, double c) {
    const int moves[] = {1, 1, -1, 1, 1, -1, -1, 1, -1, 1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1};
    StabiliseSeries v = {2.0};
    for (int dir : moves) {
        const double prev = v.back();
        // Solve L - dir * c * L^beta = prev for L by bisection.
        double lo = dir > 0 ? prev : prev * 0.1, hi = dir > 0 ? prev * 10 : prev;
        for (int it = 0; it < 200; ++it) {
            const double mid = (lo + hi) / 2;
            if (mid - dir * c * std::pow(mid, beta) - prev > 0)
                hi = mid;
            else
                lo = mid;
        }
        v.push_back((lo + hi) / 2);
    }
    return v;
}

TEST_F(Stabilise, PowerTransformExponentFromSpreadVersusLevel) {
    struct Case {
        double beta;
        double p; // 0 is a logarithm
    };
    const std::vector<Case> cases = {{1.0, 0.0}, {0.5, 0.5}, {0.96, 0.0}, {0.9, 0.1}, {-0.5, 1.0}};
    for (const Case& c : cases)
        add_series(1800, spread_series(c.beta, 0.3));
    stand::trnfrm();
    for (int i = 1; i <= static_cast<int>(cases.size()); ++i) {
        const Case& c = cases[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(c.beta);
        const StabiliseSeries v = spread_series(c.beta, 0.3);
        const double lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
        auto f = [&](double x) { return c.p > 0 ? std::pow(x, c.p) : std::log(x); };
        const double tlo = f(lo), thi = f(hi);
        for (int k = 1; k <= static_cast<int>(v.size()); ++k)
            ASSERT_NEAR(detdata::tx(detdata::ad(i) + k - 1),
                        (f(v[k - 1]) - tlo) * (hi - lo) / (thi - tlo) + lo, 1e-9)
                << k;
    }
}

TEST_F(Stabilise, PowerTransformLeavesLevelFreeSeriesAndRepeats) {
    using namespace detdata;
    // Changes of 0.5 whatever the level: no slope, exponent 1, values kept.
    const StabiliseSeries flat = {2.0, 2.5, 3.0, 2.5, 3.0, 3.5, 3.0, 2.5};
    add_series(1800, flat);
    // A measurement of 0 counts as 0.01: exponent 1 then maps 0.01..1.5 back onto 0..1.5.
    add_series(1800, {0, 0.5, 1.0, 1.5});
    // A constant series keeps its values.
    add_series(1800, {1.5, 1.5, 1.5});
    stand::trnfrm();
    for (int k = 1; k <= 8; ++k)
        EXPECT_NEAR(tx(k), flat[k - 1], 1e-12);
    EXPECT_NEAR(tx(ad(2)), 0.0, 1e-12);
    EXPECT_NEAR(tx(ad(2) + 1), (0.5 - 0.01) * 1.5 / 1.49, 1e-12);
    EXPECT_NEAR(tx(ad(3)), 1.5, 0);
    const std::vector<double> once(tx.begin(), tx.begin() + ad(4) - 1);
    stand::trnfrm();
    EXPECT_EQ(std::vector<double>(tx.begin(), tx.begin() + ad(4) - 1), once);
}

TEST_F(Stabilise, RbarTakesPairsOfAtLeast21Years) {
    using namespace detdata;
    core::Vec1<double> e(200);
    stand::randnorm(190, e);
    auto series = [&](int from, int n) {
        StabiliseSeries v(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            v[k] = 1.0 + 0.3 * e(from + k) + 0.01 * k;
        return v;
    };
    add_series(1900, series(1, 61));   // A 1900-1960
    add_series(1941, series(70, 60));  // B 1941-2000: 20 years with A
    add_series(1940, series(130, 60)); // C 1940-1999: 21 years with A
    double r = 0, sd = 0;
    stand::rbar(dx, r, sd);
    double rac, rbc, a, b;
    stand::pearsn(core::Span1<const double>(dx, ad(1) + 40, 21), core::Span1<const double>(dx, ad(3), 21), 21,
                  rac, a, b);
    stand::pearsn(core::Span1<const double>(dx, ad(2), 59), core::Span1<const double>(dx, ad(3) + 1, 59), 59,
                  rbc, a, b);
    EXPECT_NEAR(r, (rac + rbc) / 2, 1e-12);
    EXPECT_NEAR(sd, std::sqrt((rac * rac + rbc * rbc - r * (rac + rbc)) / 1.0), 1e-12);

    // Only the 20-year pair: no pair qualifies, R-bar 0 (never a non-number).
    nc = 0;
    add_series(1900, series(1, 61));
    add_series(1941, series(70, 60));
    stand::rbar(dx, r, sd);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(sd, 0.0);

    // A series constant over its span has no correlation with the others and is left out.
    nc = 0;
    add_series(1900, series(1, 61));
    add_series(1900, std::vector<double>(61, 1.0));
    add_series(1940, series(130, 60));
    stand::rbar(dx, r, sd);
    stand::pearsn(core::Span1<const double>(dx, ad(1) + 40, 21), core::Span1<const double>(dx, ad(3), 21), 21,
                  rac, a, b);
    EXPECT_NEAR(r, rac, 1e-12);
    EXPECT_EQ(sd, 0.0);
}

TEST_F(Stabilise, RbarAgreesWithPairByPairOnLargerSets) {
    // Several blocks of series, the larger set shared among threads; nser 0: 300 series of
    // mixed starts and lengths, many within another's span or ending before another starts.
    for (int nser : {300, 530, 0}) {
        SCOPED_TRACE(nser);
        detdata::nc = 0;
        if (nser > 0) {
            signal_set(nser, 40, 1, 0.3);
        } else {
            core::Vec1<double> e(300 * 200 + 405);
            stand::randnorm(300 * 200 + 400, e);
            for (int i = 0; i < 300; ++i) {
                const int start = (i * 37) % 200, len = 15 + (i * 53) % 180;
                StabiliseSeries v(static_cast<std::size_t>(len));
                for (int t = 0; t < len; ++t)
                    v[t] = 1.0 + 0.2 * e(start + t + 1) + 0.3 * e(400 + i * 200 + t + 1);
                add_series(1500 + start, v);
            }
            set_span();
        }
        double r = 0, sd = 0, rn = 0, sdn = 0;
        stand::rbar(detdata::dx, r, sd);
        naive_rbar(detdata::dx, rn, sdn);
        EXPECT_NEAR(r, rn, 1e-10);
        EXPECT_NEAR(sd, sdn, 1e-10);
        EXPECT_GT(r, 0.1);
    }
}

// Two blocks of 128 series whose years meet in exactly 21 (then 20) years: every series of the
// first block ends by 1960 and several in 1960, every one of the second starts in 1940 (1941) or
// later; the pairs across the blocks count only with 21 years, as pair by pair.
TEST_F(Stabilise, RbarAcrossTwoBlocksMeetingInTwentyOneYears) {
    core::Vec1<double> e(300 * 140 + 205);
    stand::randnorm(300 * 140 + 200, e);
    for (const int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        detdata::nc = 0;
        auto add = [&](int i, int first, int last) {
            StabiliseSeries v(static_cast<std::size_t>(last - first + 1));
            for (int y = first; y <= last; ++y)
                v[static_cast<std::size_t>(y - first)] =
                    1.0 + 0.3 * e(y - 1879) + 0.3 * e(200 + i * 140 + y - 1879);
            add_series(first, v);
        };
        for (int s = 0; s < 128; ++s) {
            const int first = 1880 + (s * 7) % 40;
            add(s, first, s % 3 == 0 ? 1955 : 1960);
        }
        for (int s = 0; s < 128; ++s)
            add(128 + s, 1940 + shift + (s % 3 == 0 ? 0 : (s * 11) % 30), 2010);
        set_span();
        double r = 0, sd = 0, rn = 0, sdn = 0;
        stand::rbar(detdata::dx, r, sd);
        naive_rbar(detdata::dx, rn, sdn);
        EXPECT_NEAR(r, rn, 1e-12);
        EXPECT_NEAR(sd, sdn, 1e-12);
    }
}

TEST_F(Stabilise, RbarLeavesOutPairsConstantOverTheirSpanByTheirValues) {
    using namespace detdata;
    // C varies around 1e6 for 30 years, then holds 5.0 over the 31 years it shares with A and B
    // (sums over C's whole span leave a residue there that is no spread); A and B correlate.
    // Then C varies by 1e-3 over that stretch: a true spread, far below the residue.
    for (const double wobble : {0.0, 1e-3}) {
        SCOPED_TRACE(wobble);
        nc = 0;
        StabiliseSeries c(61), a(61), b(61);
        for (int k = 0; k < 61; ++k) {
            c[k] = k < 30 ? 1e6 + 1e5 * std::sin(1.3 * k) : 5.0 + wobble * std::sin(2.1 * k);
            a[k] = 1 + 0.3 * std::sin(0.7 * k) + 0.002 * k * k;
            b[k] = a[k] + 0.05 * std::cos(2.9 * k);
        }
        add_series(1900, c);
        add_series(1930, a);
        add_series(1930, b);
        double r = 0, sd = 0, rn = 0, sdn = 0;
        stand::rbar(dx, r, sd);
        naive_rbar(dx, rn, sdn);
        EXPECT_NEAR(r, rn, 1e-9);
        EXPECT_NEAR(sd, sdn, 1e-9);
        if (wobble == 0.0) {
            // Only A with B.
            EXPECT_NEAR(r, correlation(rings(std::as_const(dx), 2), rings(std::as_const(dx), 3), 61), 1e-12);
            EXPECT_GT(r, 0.999);
            EXPECT_EQ(sd, 0.0);
        }
    }
}

TEST_F(Stabilise, RbarIsTheSameWhateverItsThreads) {
    signal_set(300, 40, 1, 0.3); // three blocks of pairs
    auto& threading = stand::detail::rbar_threading;
    threading.threads = 1;
    double r1 = 0, sd1 = 0;
    stand::rbar(detdata::dx, r1, sd1);
    for (int t : {2, 3, 8}) {
        threading.threads = t;
        double r = 0, sd = 0;
        stand::rbar(detdata::dx, r, sd);
        EXPECT_EQ(r, r1) << t;
        EXPECT_EQ(sd, sd1) << t;
    }
    // A thread that cannot be started leaves its share to the others, down to the caller alone.
    std::mutex mu;
    std::set<std::thread::id> ran;
    threading.on_block = [&](int) {
        const std::lock_guard<std::mutex> lock(mu);
        ran.insert(std::this_thread::get_id());
    };
    threading.threads = 3;
    for (int fails : {0, 2}) {
        SCOPED_TRACE(fails);
        threading.fail_start = [fails](int t) { return fails == 0 || t == fails; };
        ran.clear();
        double r = 0, sd = 0;
        stand::rbar(detdata::dx, r, sd);
        EXPECT_EQ(r, r1);
        EXPECT_EQ(sd, sd1);
        if (fails == 0) {
            EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
        }
        EXPECT_LE(ran.size(), 2u);
    }
}

TEST_F(Stabilise, RbarPassesAnExceptionInItsWorkOnToTheCaller) {
    signal_set(300, 40, 1, 0.3);
    auto& threading = stand::detail::rbar_threading;
    threading.on_block = [](int b) {
        if (b == 2)
            throw std::runtime_error("block 2");
    };
    for (int t : {1, 3}) {
        threading.threads = t;
        double r = 0, sd = 0;
        try {
            stand::rbar(detdata::dx, r, sd);
            ADD_FAILURE() << t << " threads: no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "block 2");
        }
    }
    threading.on_block = nullptr;
    double r = 0, sd = 0, rn = 0, sdn = 0;
    stand::rbar(detdata::dx, r, sd);
    naive_rbar(detdata::dx, rn, sdn);
    EXPECT_NEAR(r, rn, 1e-10);
}

TEST_F(Stabilise, StabilisationAppliesTheDepthFactorAndKeepsMeanAndSpread) {
    using namespace detdata;
    signal_set(12, 60, 7, 0.3); // depths from 1 to 9
    xok(ad(1) + 3) = 0;         // year 1503 has no ring
    set_span();
    ASSERT_EQ(cok(4, 12), 0);
    stand::arith_mean(dx);
    const std::vector<double> before = column12();
    double rb, sd;
    stand::rbar(dx, rb, sd);
    ASSERT_GT(rb, 0.1);
    double mu1, sd1;
    moments(before, mu1, sd1);
    // Expected from the depth factor, then the mean and spread restored.
    std::vector<double> v(before.size());
    for (int p = 1; p <= xyr; ++p) {
        const double n = xnum(p, 12);
        v[p - 1] = cok(p, 12) == 1 ? mu1 + (before[p - 1] - mu1) * std::sqrt(n / ((n - 1) * rb + 1)) : 1.0;
    }
    double mu2, sd2;
    moments(v, mu2, sd2);
    stand::stabvar();
    const std::vector<double> after = column12();
    for (int p = 1; p <= xyr; ++p)
        ASSERT_NEAR(after[p - 1], (v[p - 1] - mu2) / sd2 * sd1 + mu1, 1e-12) << p;
    double mu3, sd3;
    moments(after, mu3, sd3);
    EXPECT_NEAR(mu3, mu1, 1e-12);
    EXPECT_NEAR(sd3, sd1, 1e-12);
}

TEST_F(Stabilise, StabilisationLeavesTheChronologyWhenNothingToDo) {
    using namespace detdata;
    struct Case {
        const char* what;
        void (*fill)();
    };
    const Case cases[] = {
        {"perfectly correlated series: factor 1",
         [] {
             core::Vec1<double> e(100);
             stand::randnorm(90, e);
             for (int i = 0; i < 4; ++i) {
                 StabiliseSeries v(40);
                 for (int t = 0; t < 40; ++t)
                     v[t] = 1.0 + 0.3 * e(i * 10 + t + 1);
                 add_series(1700 + i * 10, v);
             }
         }},
        {"negative RBAR",
         [] {
             StabiliseSeries a(30), b(30);
             for (int t = 0; t < 30; ++t) {
                 a[t] = 1.0 + 0.2 * std::sin(t);
                 b[t] = 1.0 - 0.2 * std::sin(t);
             }
             add_series(1700, a);
             add_series(1700, b);
             add_series(1720, StabiliseSeries(5, 1.1));
         }},
        {"pairs overlapping 20 years only",
         [] {
             StabiliseSeries a(40);
             for (int t = 0; t < 40; ++t)
                 a[t] = 1.0 + 0.2 * std::sin(t);
             add_series(1700, a);
             add_series(1720, a);
         }},
        {"constant chronology with a positive RBAR",
         [] {
             // Ten series of one shape and one of ten times the opposite shape: RBAR 35/55,
             // the mean exactly 1 every year.
             StabiliseSeries a(30), b(30);
             for (int t = 0; t < 30; ++t) {
                 const double s = t % 3 - 1;
                 a[t] = 1.0 + 0.125 * s;
                 b[t] = 1.0 - 1.25 * s;
             }
             for (int i = 0; i < 10; ++i)
                 add_series(1700, a);
             add_series(1700, b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nc = 0;
        c.fill();
        set_span();
        stand::arith_mean(dx);
        const std::vector<double> before = column12();
        stand::stabvar();
        const std::vector<double> after = column12();
        for (int p = 1; p <= xyr; ++p) {
            ASSERT_TRUE(std::isfinite(after[p - 1])) << p;
            ASSERT_NEAR(after[p - 1], before[p - 1], 1e-12) << p;
        }
    }
}

TEST_F(Stabilise, HighFrequencyStabilisationKeepsTheLowFrequencies) {
    using namespace detdata;
    // Each series wanders on its own over about 80 years, so R-bar of the indices is well below
    // R-bar of their departures from s-year splines: the latter must be the one used, with the
    // series smoothed at stiffness s as the chronology is.
    for (int s : {20, 30}) {
        SCOPED_TRACE(s);
        testsupport::reset_data();
        const int nser = 12, len = 80, step = 9, span = len + step * nser;
        core::Vec1<double> e(span + nser * len + nser + 5);
        stand::randnorm(span + nser * len + nser, e);
        for (int i = 0; i < nser; ++i) {
            const double phase = 3.0 * e(span + nser * len + i + 1);
            StabiliseSeries v(static_cast<std::size_t>(len));
            for (int t = 0; t < len; ++t)
                v[t] = 1.0 + 0.2 * e(i * step + t + 1) + 0.2 * e(span + i * len + t + 1) +
                       0.4 * std::sin(2 * M_PI * t / 80 + phase);
            add_series(1500 + i * step, v);
        }
        set_span();
        stand::arith_mean(dx);
        const std::vector<double> before = column12();
        double rb_high, rb_index, sd;
        naive_rbar(high_pass(s), rb_high, sd);
        naive_rbar(dx, rb_index, sd);
        ASSERT_GT(rb_high - rb_index, 0.1);
        core::Vec1<double> lf(xyr);
        stand::spline_miss(xyr, core::Span1<const double>(before.data(), xyr), s, lf,
                           core::Span1<const int>::column(cok, 12, xyr));
        std::vector<double> hf0(before.size());
        for (int p = 1; p <= xyr; ++p)
            hf0[p - 1] = before[p - 1] - lf(p);
        const std::vector<double> want = stabilised(hf0, rb_high);

        stand::stabvar2(s);
        const std::vector<double> after = column12();
        std::vector<double> hf1(before.size());
        double change = 0;
        for (int p = 1; p <= xyr; ++p) {
            ASSERT_NEAR(after[p - 1], want[p - 1] + lf(p), 1e-12) << p;
            hf1[p - 1] = after[p - 1] - lf(p);
            change = std::max(change, std::fabs(after[p - 1] - before[p - 1]));
        }
        double m0, s0, m1, s1;
        moments(hf0, m0, s0);
        moments(hf1, m1, s1);
        EXPECT_NEAR(m1, m0, 1e-12);
        EXPECT_NEAR(s1, s0, 1e-12);
        EXPECT_GT(change, 1e-2); // the high frequencies did change
    }
}

TEST_F(Stabilise, HighFrequencyStabilisationNeedsRbarOf1e9) {
    using namespace detdata;
    // A and B over 40 years, built so that their departures from 30-year splines correlate by
    // exactly `target`; C shares only 11 years with them, so it adds depth but no pair.
    const int len = 40;
    auto smooth_out = [&](const StabiliseSeries& v) {
        StabiliseSeries g(v.size());
        stand::splinet(len, core::Span1<const double>(v.data(), len), 30, core::Span1<double>(g.data(), len));
        StabiliseSeries h(v.size());
        double m = 0;
        for (int k = 0; k < len; ++k)
            m += (h[k] = v[k] - g[k]) / len;
        for (double& x : h)
            x -= m;
        return h;
    };
    auto dot = [&](const StabiliseSeries& a, const StabiliseSeries& b) {
        double q = 0;
        for (int k = 0; k < len; ++k)
            q += a[k] * b[k];
        return q;
    };
    StabiliseSeries a(len), b0(len), c(16);
    for (int t = 0; t < len; ++t) {
        a[t] = 1 + 0.3 * std::sin(1.1 * t) + 0.2 * std::cos(2.3 * t);
        b0[t] = 1 + 0.25 * std::sin(0.5 * t + 1) + 0.15 * std::cos(2.9 * t);
    }
    for (int t = 0; t < 16; ++t)
        c[t] = 1 + 0.2 * std::sin(1.7 * t);
    const StabiliseSeries ha = smooth_out(a), hb0 = smooth_out(b0);
    const double beta = dot(hb0, ha) / dot(ha, ha);
    StabiliseSeries hperp(len);
    for (int k = 0; k < len; ++k)
        hperp[k] = hb0[k] - beta * ha[k];
    for (const double target : {5e-10, 1.5e-9}) {
        SCOPED_TRACE(target);
        testsupport::reset_data();
        const double gamma = target * std::sqrt(dot(hperp, hperp) / dot(ha, ha));
        StabiliseSeries b(len);
        for (int k = 0; k < len; ++k)
            b[k] = b0[k] + (gamma - beta) * a[k];
        add_series(1700, a);
        add_series(1700, b);
        add_series(1729, c);
        set_span();
        double rb, sd;
        naive_rbar(high_pass(30), rb, sd);
        ASSERT_NEAR(rb, target, 1e-12);
        stand::arith_mean(dx);
        const std::vector<double> before = column12();
        stand::stabvar2(30);
        const std::vector<double> after = column12();
        if (target < 1e-9) {
            for (int p = 1; p <= xyr; ++p)
                ASSERT_NEAR(after[p - 1], before[p - 1], 1e-13) << p;
        } else {
            core::Vec1<double> lf(xyr);
            stand::spline_miss(xyr, core::Span1<const double>(before.data(), xyr), 30, lf,
                               core::Span1<const int>::column(cok, 12, xyr));
            std::vector<double> hf(before.size());
            for (int p = 1; p <= xyr; ++p)
                hf[p - 1] = before[p - 1] - lf(p);
            const std::vector<double> want = stabilised(hf, target);
            double change = 0;
            for (int p = 1; p <= xyr; ++p) {
                ASSERT_NEAR(after[p - 1], want[p - 1] + lf(p), 1e-12) << p;
                change = std::max(change, std::fabs(after[p - 1] - before[p - 1]));
            }
            EXPECT_GT(change, 1e-2);
        }
    }
}

} // namespace
