#include "engine/detrend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/rng.h"
#include "engine/armodel.h"
#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "engine/stabilise.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/index_setup.h"

namespace {

using namespace detdata;
using core::Span1;
using core::Vec1;

// A series whose value -9 marks a missing ring; the ring holds the estimate 1.0, as the readers
// leave an estimate in every missing ring.
int add_estimated_series(int first, const std::vector<double>& v) {
    const int i = testsupport::add_series(first, v);
    for (int k = 1; k <= detdata::yr(i); ++k)
        if (detdata::xok(detdata::ring_pos(i, k)) == 0)
            detdata::x(detdata::ring_pos(i, k)) = 1.0;
    return i;
}

constexpr double kDetrendPi = 3.141592653589793;

class Detrend : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        codes(5, 1);
    }
    // The standard codes with detrending `method` and signal-free switch `sf`, slot 1.
    static void codes(int method, int sf) {
        idt = method;
        itn = ind = krb = isb = poo = src = bfc = idb = jrb = 1;
        tst = 1;
        sfo = sf;
        sfono = 10;
        cdsp = 30;
        cf = 1;
    }
    static std::vector<double> shape(int n, const std::function<double(int)>& f) {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (int t = 1; t <= n; ++t)
            v[static_cast<std::size_t>(t - 1)] = f(t);
        return v;
    }
    static std::vector<double> noisy(int n, unsigned seed, double lo, double hi) {
        core::Rng rng(seed);
        return shape(n, [&](int) { return lo + (hi - lo) * rng.uniform(); });
    }
    // Column c of a chronology table (rows 1..n) smoothed by the s-year spline over its present
    // rows alone, each missing row taking the fit of the next present row and the rows after the
    // last present one its fit: the spline of the present values, placed back by hand.
    static Vec1<double> smooth_present(int n, const core::Mat1<double>& v, const core::Mat1<int>& ok, int c,
                                       int s) {
        std::vector<int> rows;
        for (int p = 1; p <= n; ++p)
            if (ok(p, c) != 0)
                rows.push_back(p);
        const int m = static_cast<int>(rows.size());
        Vec1<double> present(std::max(m, 1)), fit(std::max(m, 1)), out(n);
        for (int j = 1; j <= m; ++j)
            present(j) = v(rows[static_cast<std::size_t>(j - 1)], c);
        stand::splinet(m, present, s, fit);
        int j = 1;
        for (int p = 1; p <= n; ++p) {
            while (j < m && rows[static_cast<std::size_t>(j - 1)] < p)
                ++j;
            out(p) = m > 0 ? fit(j) : v(p, c);
        }
        return out;
    }
    // Values of a pool array for series i.
    static std::vector<double> of(const Vec1<double>& pool, int i) {
        std::vector<double> v;
        for (int k = 1; k <= yr(i); ++k)
            v.push_back(pool(ring_pos(i, k)));
        return v;
    }
};

// ---- methods, fallbacks, floors and indices

TEST_F(Detrend, MethodsAndTheirFallbacks) {
    auto decay = shape(30, [](int t) { return 2.0 * std::exp(-0.1 * t) + 0.5; });
    auto hump = shape(40, [](int t) { return 0.3 * std::pow(t, 1.2) * std::exp(-0.1 * t); });
    auto gex = shape(40, [](int t) { return 0.3 * t * std::exp(-0.08 * t); });
    auto rise = shape(30, [](int t) { return 0.5 + 0.02 * t; });
    auto boom = shape(30, [](int t) { return 0.1 * std::exp(0.1 * t); });
    auto short_fall = shape(15, [](int t) { return 1.5 - 0.05 * t; });
    auto short_rise = shape(15, [](int t) { return 0.5 + 0.05 * t; });
    auto below_zero = shape(30, [](int t) { return 2.0 * std::exp(-0.05 * t) - 0.2; }); // level < 0
    auto flat = shape(15, [](int) { return 0.8; });
    auto short_hyper = shape(15, [](int t) { return 0.3 + 2.0 / t; });
    auto to_zero = shape(20, [](int t) { return std::max(0.0, 1.5 - 0.1 * t); }); // line ends below 0
    auto wobble = noisy(40, 5, 0.5, 1.5);
    struct Case {
        int code;
        const std::vector<double>* v;
        int jdt;
    } cases[] = {
        {0, &decay, 0},      {1, &decay, 1},      {2, &decay, 2},       {1, &rise, 3},        {2, &rise, 5},
        {1, &short_fall, 3}, {2, &short_fall, 4}, {1, &short_rise, 3},  {2, &short_rise, 5},  {3, &rise, 3},
        {3, &to_zero, 5},    {4, &short_fall, 4}, {4, &rise, 5},        {4, &to_zero, 5},     {5, &decay, 5},
        {6, &hump, 6},       {6, &decay, 2},      {6, &short_hyper, 4}, {7, &gex, 7},         {7, &boom, 5},
        {32, &wobble, 32},   {-50, &wobble, -50}, {8, &decay, 2},       {-1, &short_fall, 4}, {-7, &rise, 5},
        {9, &wobble, 9},     {1, &below_zero, 3}, {2, &flat, 4},        {4, &flat, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("idt " + std::to_string(c.code) + ", " + std::to_string(c.v->size()) + " rings");
        nc = 0;
        codes(c.code, 1);
        add_estimated_series(1900, *c.v);
        stand::detrend();
        EXPECT_EQ(jdt(1), c.jdt);
        for (int k = 1; k <= yr(1); ++k) {
            const int pos = ring_pos(1, k);
            ASSERT_TRUE(std::isfinite(dx(pos)));
            EXPECT_GE(cx(pos), 0.02);
            EXPECT_LE(dx(pos), 4.0 + 1e-12);
        }
    }
}

TEST_F(Detrend, CurvesFollowTheirMethod) {
    // The accepted curves themselves: the mean, the line, the exponential of a clean decay.
    auto decay = shape(30, [](int t) { return 2.0 * std::exp(-0.1 * t) + 0.5; });
    add_estimated_series(1900, decay);
    codes(1, 1);
    stand::detrend();
    for (int k = 1; k <= 30; ++k)
        EXPECT_NEAR(cx(ring_pos(1, k)), decay[static_cast<std::size_t>(k - 1)], 1e-3);

    detdata::nc = 0; // a new store (the arrays are rewritten)
    auto rise = shape(30, [](int t) { return 0.5 + 0.02 * t; });
    add_estimated_series(1900, rise);
    codes(3, 1);
    stand::detrend();
    for (int k = 1; k <= 30; ++k)
        EXPECT_NEAR(cx(ring_pos(1, k)), 0.5 + 0.02 * k, 1e-12);

    codes(5, 1);
    stand::detrend();
    for (int k = 1; k <= 30; ++k)
        EXPECT_NEAR(cx(ring_pos(1, k)), 0.81, 1e-12);

    // Hugershoff: the first ring at age fy - pth, or 1 without the pith offset.
    for (int po = 1; po <= 2; ++po) {
        SCOPED_TRACE(po);
        detdata::nc = 0;
        const int a1 = po == 1 ? 6 : 1;
        add_estimated_series(1900, shape(40, [&](int t) {
                                 const double a = a1 + t - 1;
                                 return 0.3 * std::pow(a, 1.2) * std::exp(-0.1 * a);
                             }));
        pth(1) = 1894;
        codes(6, 1);
        poo = po;
        stand::detrend();
        ASSERT_EQ(jdt(1), 6);
        for (int k = 1; k <= 40; ++k)
            EXPECT_NEAR(cx(ring_pos(1, k)), tx(ring_pos(1, k)), 1e-9);
    }
}

TEST_F(Detrend, FloorsKeepEveryRatioAtMostFour) {
    // No detrending: curve 1.0, raised to a quarter of the value above 4.
    add_estimated_series(1900, {0.5, 3.0, 4.0, 6.0, 10.0});
    codes(0, 1);
    stand::detrend();
    const std::vector<double> curve{1, 1, 1, 1.5, 2.5}, index{0.5, 3, 4, 4, 4};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_DOUBLE_EQ(cx(ring_pos(1, k)), curve[static_cast<std::size_t>(k - 1)]);
        EXPECT_DOUBLE_EQ(dx(ring_pos(1, k)), index[static_cast<std::size_t>(k - 1)]);
    }
    // A mean below 0.02 is raised to 0.02; a value above four times the mean raises its curve.
    detdata::nc = 0; // a new store (the arrays are rewritten)
    add_estimated_series(1900, {0.01, 0.01, 0.02, 0.02});
    add_estimated_series(1900, {1, 1, 1, 1, 20});
    add_estimated_series(1900, {0.0205, 0.0205});
    codes(5, 1);
    stand::detrend();
    EXPECT_DOUBLE_EQ(cx(ring_pos(1, 1)), 0.02);
    EXPECT_DOUBLE_EQ(dx(ring_pos(1, 3)), 1.0);
    EXPECT_DOUBLE_EQ(cx(ring_pos(3, 1)), 0.0205);
    EXPECT_DOUBLE_EQ(cx(ring_pos(2, 1)), 4.8);
    EXPECT_DOUBLE_EQ(cx(ring_pos(2, 5)), 5.0);
    EXPECT_DOUBLE_EQ(dx(ring_pos(2, 5)), 4.0);
}

TEST_F(Detrend, SplineStiffnessInYearsAndPercent) {
    struct Case {
        int code, n, stiffness;
    } cases[] = {{32, 40, 32}, {-50, 37, 18}, {-66, 150, 99}, {10, 25, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        detdata::nc = 0; // a new store (the arrays are rewritten)
        add_estimated_series(1900, noisy(c.n, 11, 0.6, 1.4));
        codes(c.code, 1);
        stand::detrend();
        Vec1<double> want(c.n), other(c.n);
        stand::splinet(c.n, rings(tx, 1), c.stiffness, want);
        stand::splinet(c.n, rings(tx, 1), c.stiffness + 1, other);
        double diff = 0.0;
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_NEAR(cx(ring_pos(1, k)), want(k), 1e-12);
            diff = std::max(diff, std::abs(want(k) - other(k)));
        }
        EXPECT_GT(diff, 1e-6); // the stiffness is pinned: one more year gives another curve
    }
}

TEST_F(Detrend, ResidualIndicesTakeTheRatiosMeanAndSpread) {
    add_estimated_series(1900, {1.2, 0.9, -9, 1.4, 0.7, 1.1, 1.3, 0.8, 1.0, 1.25});
    add_estimated_series(1900, {2, 2, 2, 2}); // residuals without spread: ratios kept
    add_estimated_series(1900, {3});          // one ring: ratio kept
    codes(3, 1);
    ind = 2;
    stand::detrend();
    // Ratios and residuals over the present rings, computed here from the curve.
    std::vector<double> ratio, resid, index;
    for (int k = 1; k <= yr(1); ++k) {
        const int pos = ring_pos(1, k);
        if (xok(pos) != 1)
            continue;
        ratio.push_back(tx(pos) / cx(pos));
        resid.push_back(tx(pos) - cx(pos));
        index.push_back(dx(pos));
    }
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double d : v)
            s += d;
        return s / static_cast<double>(v.size());
    };
    auto sd = [&](const std::vector<double>& v) {
        const double m = mean(v);
        double s = 0;
        for (double d : v)
            s += (d - m) * (d - m);
        return std::sqrt(s / static_cast<double>(v.size() - 1));
    };
    EXPECT_NEAR(mean(index), mean(ratio), 1e-12);
    EXPECT_NEAR(sd(index), sd(ratio), 1e-12);
    // A linear map of the residuals with positive slope.
    for (std::size_t k = 0; k < index.size(); ++k)
        EXPECT_NEAR((index[k] - mean(index)) / sd(index), (resid[k] - mean(resid)) / sd(resid), 1e-12);
    for (int s = 2; s <= 3; ++s)
        for (int k = 1; k <= yr(s); ++k)
            EXPECT_DOUBLE_EQ(dx(ring_pos(s, k)), 1.0) << "series " << s;
}

TEST_F(Detrend, BasalAreaIncrements) {
    add_estimated_series(1900, {0.5, 1.0, 0.25});
    pthr(1) = 0.1;
    codes(5, 1);
    itn = 3;
    poo = 2;
    stand::detrend();
    EXPECT_NEAR(tx(ring_pos(1, 1)), kDetrendPi * 0.25, 1e-12);
    EXPECT_NEAR(tx(ring_pos(1, 2)), kDetrendPi * (1.5 * 1.5 - 0.25), 1e-12);
    EXPECT_NEAR(tx(ring_pos(1, 3)), kDetrendPi * (1.75 * 1.75 - 1.5 * 1.5), 1e-12);
    poo = 1;
    stand::detrend();
    EXPECT_NEAR(tx(ring_pos(1, 1)), kDetrendPi * (0.6 * 0.6 - 0.01), 1e-12);
    EXPECT_NEAR(tx(ring_pos(1, 3)), kDetrendPi * (1.85 * 1.85 - 1.6 * 1.6), 1e-12);
}

// ---- span, depth and the bank slot

TEST_F(Detrend, DepthSpanAndBankSlot) {
    add_estimated_series(1990, {1, 2, 3});
    add_estimated_series(1995, {2, -9, 4, 2}); // 1996 missing, estimated 1.0
    add_estimated_series(1996, {3, 1});
    cf = 7;
    crn(5, 7) = 99; // 1994 has no ring: its slot value is the chronology's, 0
    stand::detrend();
    EXPECT_EQ(xfy, 1990);
    EXPECT_EQ(xly, 1998);
    EXPECT_EQ(xyr, 9);
    const int depth[] = {1, 1, 1, 0, 0, 1, 1, 2, 1};
    for (int p = 1; p <= 9; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(xnum(p, 12), depth[p - 1]);
        EXPECT_EQ(cok(p, 12), depth[p - 1] > 0 ? 1 : 0);
        EXPECT_EQ(num(p, 7), depth[p - 1]);
        EXPECT_EQ(okc(p, 7), cok(p, 12));
        EXPECT_DOUBLE_EQ(crn(p, 7), xcrn(p, 12));
    }
    EXPECT_EQ(cfy(7), 1990);
    EXPECT_EQ(cly(7), 1998);
    EXPECT_EQ(cyr(7), 9);
    // Means of the present indices (value / series mean over all its rings): 1997 holds
    // 4 / (9 / 4) and 1 / 2.
    EXPECT_NEAR(xcrn(8, 12), (4.0 / 2.25 + 0.5) / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(xcrn(4, 12), 0.0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(trm(i) * trr(i), 1);
}

TEST_F(Detrend, RegionalCurvesThroughTheDriver) {
    // RCS in place of the curves: every series is recorded as RCS, the indices divide by the
    // curves, and the final chronology goes to the slot.
    for (int i = 1; i <= 6; ++i)
        add_estimated_series(1900 + 3 * i, noisy(60, static_cast<unsigned>(40 + i), 0.5, 1.5));
    codes(-2, 2);
    rdt = 2;
    trc = gtr = 1;
    cf = 3;
    jdt(4) = 32;
    stand::detrend();
    EXPECT_TRUE(shown.empty());
    for (int i = 1; i <= nc; ++i)
        EXPECT_EQ(jdt(i), -2);
    for (int k = 1; k <= pool_used(); ++k)
        ASSERT_NEAR(dx(k) * cx(k), tx(k) * dx(1) * cx(1) / tx(1), 1e-12);
    for (int p = 1; p <= xyr; ++p) {
        EXPECT_DOUBLE_EQ(crn(p, 3), xcrn(p, 12));
        EXPECT_EQ(okc(p, 3), cok(p, 12));
    }
    EXPECT_EQ(cyr(3), xyr);
}

TEST_F(Detrend, GroupChronologiesSmoothedAfterRegionalCurves) {
    // Group 1 has no rings in 1940..1959. Kesta smooths each group over its whole span, Sylvor
    // over the group's rows with data.
    for (int program = 0; program < 2; ++program) {
        const bool sylvor = program == 1;
        SCOPED_TRACE(sylvor ? "Sylvor" : "Kesta");
        core::set_program(sylvor ? core::Program::sylvor : core::Program::kesta);
        detdata::nc = 0;
        add_estimated_series(1900, noisy(40, 1, 0.5, 1.5));
        add_estimated_series(1900, noisy(40, 2, 0.5, 1.5));
        add_estimated_series(1960, noisy(40, 3, 0.5, 1.5));
        for (int i = 4; i <= 6; ++i)
            add_estimated_series(1900, noisy(100, static_cast<unsigned>(i), 0.5, 1.5));
        for (int i = 1; i <= 6; ++i)
            trr(i) = trm(i) = i <= 3 ? 1 : 2;
        codes(-2, 1);
        rdt = 2;
        trc = gtr = 1;
        src = 3;
        srcno = 2;
        cdsp = 20;
        stand::detrend();
        ASSERT_EQ(xfa(1), 1);
        ASSERT_EQ(xaa(1), 100);
        ASSERT_EQ(cok(45, 1), 0);
        for (int g = 1; g <= 2; ++g) {
            Vec1<double> want(xyr);
            if (sylvor)
                want = smooth_present(xyr, xcrn, cok, g, 20);
            else
                stand::splinet(xaa(g), Span1<const double>(xcrn.column(g) + (xfa(g) - 1), xaa(g)), 20,
                               Span1<double>(want, xfa(g), xaa(g)));
            for (int p = 1; p <= xyr; ++p)
                EXPECT_NEAR(xcsm(p, g), want(p), 1e-12) << g << " " << p;
        }
    }
}

TEST_F(Detrend, EmptyStoreGivesAnEmptyChronology) {
    xfy = 1800, xly = 1900, xyr = 101;
    xcrn(3, 12) = 5;
    cok(3, 12) = xnum(3, 12) = 2;
    cf = 2;
    cyr(2) = 50;
    crn(3, 2) = 5;
    stand::detrend();
    EXPECT_EQ(xyr, 0);
    EXPECT_EQ(cyr(2), 0);
    EXPECT_EQ(xcrn(3, 12), 0.0);
    EXPECT_EQ(cok(3, 12) + xnum(3, 12), 0);
    EXPECT_EQ(crn(3, 2), 0.0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Detrend, RefusedRunsChangeNothing) {
    for (int code : {5, -2}) {
        SCOPED_TRACE(code);
        detdata::nc = 0; // a new store (the arrays are rewritten)
        shown.clear();
        add_estimated_series(-5000, {1, 2});
        add_estimated_series(5000, {1, 2});
        codes(code, 2);
        tx(1) = fx(1) = cx(1) = dx(1) = 7;
        xcrn(1, 12) = 7;
        xyr = 3;
        jdt(1) = 7;
        stand::detrend();
        EXPECT_EQ(shown, std::vector<std::string>{"Chronology span 10002 years, over 10000: not detrended"});
        EXPECT_EQ(tx(1) + fx(1) + cx(1) + dx(1), 28.0);
        EXPECT_EQ(xcrn(1, 12), 7.0);
        EXPECT_EQ(xyr, 3);
        EXPECT_EQ(jdt(1), 7);
    }
    // Exactly 10000 years is accepted.
    detdata::nc = 0; // a new store (the arrays are rewritten)
    shown.clear();
    add_estimated_series(-5000, {1, 2});
    add_estimated_series(4998, {1, 2});
    codes(5, 1);
    stand::detrend();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(xyr, 10000);
    EXPECT_EQ(xnum(10000, 12), 1);
}

TEST_F(Detrend, FullSpanOfLongSeries) {
    // A series of 10000 rings and one of 6000 fill every row of the chronology, through all
    // passes, the chronology steps and the smoothing.
    add_estimated_series(-4999, noisy(10000, 3, 0.5, 1.5));
    add_estimated_series(-999, noisy(6000, 4, 0.5, 1.5));
    for (int code : {1, -66}) {
        SCOPED_TRACE(code);
        codes(code, 2);
        sfono = 3;
        jrb = 3;
        isb = 3;
        stand::detrend();
        EXPECT_EQ(xyr, 10000);
        EXPECT_EQ(xnum(10000, 12), 2);
        for (int p = 1; p <= 10000; ++p)
            ASSERT_TRUE(std::isfinite(xcrn(p, 12)) && std::isfinite(xcsm(p, 12))) << p;
        EXPECT_GT(stand::detail::sf_passes(), 1);
    }
}

// ---- signal-free iteration

TEST_F(Detrend, SignalFreeValuesDivideByThePreviousChronology) {
    add_estimated_series(1900, {1.0, 1.2, 0.8, 1.1, 0.005, 1.3}); // 1904 is near 0 in all three: its
    add_estimated_series(1902, {2.0, 1.5, 0.005, 1.8, 2.2, 2.4}); // chronology is below 0.01 and
    add_estimated_series(1903, {0.7, 0.005, 0.6, 0.8});           // divides nothing
    add_estimated_series(1906, {1.1, 0.9, 1.2});                  // two valid rows, one alone
    add_estimated_series(1899, {0.8, 1.0});                       // one valid row: not rescaled
    codes(3, 1);
    stand::detrend();
    Vec1<double> p0(xyr); // column 12 after pass 0
    for (int p = 1; p <= xyr; ++p)
        p0(p) = xcrn(p, 12);
    ASSERT_LT(p0(1904 - xfy + 1), 0.01);
    ASSERT_GT(p0(1904 - xfy + 1), 0.001);
    codes(3, 2);
    sfono = 1;
    stand::detrend();
    ASSERT_EQ(stand::detail::sf_passes(), 2);
    for (int i = 1; i <= nc; ++i) {
        SCOPED_TRACE(i);
        auto row = [&](int k) { return fy(i) - xfy + k; };
        auto divided = [&](int k) {
            return p0(row(k)) >= 0.01 ? tx(ring_pos(i, k)) / p0(row(k)) : tx(ring_pos(i, k));
        };
        double st = 0, sf = 0;
        int nv = 0;
        for (int k = 1; k <= yr(i); ++k)
            if (xnum(row(k), 12) >= 2) {
                st += tx(ring_pos(i, k));
                sf += divided(k);
                ++nv;
            }
        const double scale = nv > 1 ? st / sf : 1.0;
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ring_pos(i, k);
            const double want = xnum(row(k), 12) >= 2 ? divided(k) * scale : tx(pos);
            EXPECT_NEAR(fx(pos), want, 1e-12) << "ring " << k;
        }
    }
    EXPECT_NE(fx(ring_pos(5, 2)), tx(ring_pos(5, 2)));
}

// Spline period of each row as the iteration takes it, computed here from its definition.
Vec1<int> periods() {
    Vec1<int> s(xyr);
    int shortest = yr(1);
    for (int i = 1; i <= nc; ++i)
        shortest = std::min(shortest, yr(i));
    for (int p = 1; p <= xyr; ++p) {
        long sum = 0;
        for (int i = 1; i <= nc; ++i)
            if (xfy + p - 1 >= fy(i) && xfy + p - 1 <= ly(i))
                sum += yr(i);
        s(p) = xnum(p, 12) > 0 ? static_cast<int>(sum / xnum(p, 12)) : shortest;
    }
    return s;
}

TEST_F(Detrend, PassesEndWhenTheChangeSettles) {
    // Eight series; the change measure of every pass is taken here from the chronologies of
    // runs stopped after that pass, and the iteration must stop at the first below 0.0001.
    for (int i = 1; i <= 8; ++i)
        add_estimated_series(1900 + 5 * i, shape(40 + 3 * i, [&](int t) {
                                 return (1.5 * std::exp(-0.04 * t) + 0.4) *
                                        (1.0 + 0.2 * std::sin(0.3 * (5 * i + t))) *
                                        (1.0 + 0.05 * std::cos(1.7 * i * t));
                             }));
    codes(1, 2);
    sfono = 40;
    stand::detrend();
    const int passes = stand::detail::sf_passes();
    ASSERT_GT(passes, 3);
    ASSERT_LT(passes, 41);
    std::vector<double> measured;
    for (int q = 0; q < passes; ++q)
        measured.push_back(stand::detail::sf_change(q));
    const Vec1<int> s = periods();
    Vec1<double> before(xyr, 1.0);
    for (int q = 0; q < passes; ++q) {
        SCOPED_TRACE(q);
        codes(1, q == 0 ? 1 : 2);
        sfono = q; // passes 0 .. q
        stand::detrend();
        ASSERT_EQ(stand::detail::sf_passes(), q + 1);
        Vec1<double> d(xyr), sm(xyr);
        for (int p = 1; p <= xyr; ++p)
            d(p) = xcrn(p, 12) - before(p);
        stand::splinec(xyr, d, s, sm);
        double change = 0;
        int valid = 0;
        for (int p = 1; p <= xyr; ++p)
            if (xnum(p, 12) >= 2) {
                change += std::abs(d(p) - sm(p));
                ++valid;
            }
        change /= valid;
        EXPECT_NEAR(measured[static_cast<std::size_t>(q)], change, 1e-12 * std::max(change, 1.0));
        EXPECT_EQ(change < 0.0001, q == passes - 1);
        for (int p = 1; p <= xyr; ++p)
            before(p) = xcrn(p, 12);
    }
}

TEST_F(Detrend, RowsWithoutRingsTakeTheShortestSeriesAsTheirPeriod) {
    // Two clusters of series with ten empty years between them: those rows are smoothed with
    // the smallest ring count (31), the others with the mean count of the series covering them.
    for (int i = 1; i <= 4; ++i)
        add_estimated_series(1900 + i, noisy(30 + i, static_cast<unsigned>(i), 0.5, 1.5));
    for (int i = 1; i <= 4; ++i)
        add_estimated_series(1950 + i, noisy(60 + 7 * i, static_cast<unsigned>(10 + i), 0.5, 1.5));
    codes(1, 1);
    stand::detrend();
    const Vec1<int> s = periods();
    ASSERT_EQ(s(1945 - xfy + 1), 31);
    ASSERT_EQ(xnum(1945 - xfy + 1, 12), 0);
    Vec1<double> d(xyr), sm(xyr);
    for (int p = 1; p <= xyr; ++p)
        d(p) = xcrn(p, 12) - 1.0;
    stand::splinec(xyr, d, s, sm);
    double change = 0;
    int valid = 0;
    for (int p = 1; p <= xyr; ++p)
        if (xnum(p, 12) >= 2) {
            change += std::abs(d(p) - sm(p));
            ++valid;
        }
    change /= valid;
    EXPECT_NEAR(stand::detail::sf_change(0), change, 1e-12 * std::max(change, 1.0));
}

TEST_F(Detrend, NumberOfPasses) {
    add_estimated_series(1900, noisy(30, 1, 0.5, 1.5));
    codes(1, 2);
    sfono = 10;
    stand::detrend(); // a single series has no valid row: pass 0 only
    EXPECT_EQ(stand::detail::sf_passes(), 1);
    // Three series that never settle (the signal-free values keep the fits switching).
    detdata::nc = 0; // a new store (the arrays are rewritten)
    add_estimated_series(2001, {1.08, 1.05, 1.06, 0.91, 0.83, 1.10, 0.94, 1.01, 1.06, 0.81,
                                0.79, 0.80, 0.97, 0.85, 0.99, 1.05, 0.84, 0.86, 0.93, 1.03,
                                0.83, 0.99, 0.88, 0.77, 0.86, 0.72, 0.84, 0.86, 0.81});
    add_estimated_series(2001, {0.92, 1.03, 1.12, 1.11, 1.01, 0.84, 0.96, 0.91, 0.90, 1.01, 1.03, 0.88,
                                0.95, 0.74, 0.72, 0.93, 0.99, 0.84, 0.89, 0.87, 0.82, 0.95, 0.81});
    add_estimated_series(2003, {0.91, 0.87, 1.03, 0.94, 1.07, 1.10, 0.90, 0.91, 0.97, 1.09, 0.92, 1.09,
                                0.93, 0.91, 0.98, 0.92, 1.16, 1.18, 1.11, 1.11, 0.92, 1.01, 0.97});
    struct Case {
        int sfo, sfono, passes;
    } cases[] = {{1, 10, 1}, {0, 10, 1}, {2, 100, 41}, {2, 40, 41}, {2, 7, 8}, {2, -3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sfo) + "/" + std::to_string(c.sfono));
        codes(2, c.sfo);
        sfono = c.sfono;
        stand::detrend();
        EXPECT_EQ(stand::detail::sf_passes(), c.passes);
    }
}

TEST_F(Detrend, SwitchingSeriesGetASixtySixPercentSplineFromPassFive) {
    // Found by search: series 1 keeps moving between the exponential and its line.
    add_estimated_series(2006, {1.14, 0.87, 1.05, 0.91, 0.95, 1.04, 1.00, 0.82, 0.86, 0.90, 0.90, 0.87, 0.98,
                                0.87, 0.84, 0.77, 0.93, 0.76, 0.77, 0.96, 1.03, 0.83, 0.73, 0.98, 0.86});
    add_estimated_series(2001,
                         {1.00, 1.04, 0.94, 0.85, 0.80, 0.86, 0.87, 0.88, 0.95, 1.04, 0.82, 1.00, 0.90,
                          0.99, 0.82, 0.72, 0.67, 0.73, 0.66, 0.78, 0.71, 0.62, 0.83, 0.73, 0.68, 0.82});
    add_estimated_series(2002, {1.10, 0.94, 1.14, 0.92, 0.93, 1.17, 0.99, 1.01, 1.03, 1.03, 0.96, 0.94, 0.98,
                                1.19, 0.99, 0.92, 0.93, 0.98, 1.07, 0.96, 1.18, 0.99, 1.10, 1.12, 1.16});
    codes(1, 2);
    sfono = 4;
    stand::detrend();
    EXPECT_NE(jdt(1), -66); // passes 0..4 never switch
    sfono = 5;
    stand::detrend();
    ASSERT_EQ(jdt(1), -66);
    EXPECT_NE(jdt(2), -66);
    EXPECT_NE(jdt(3), -66);
    // Its curve is the spline of 66 percent of 25 rings, 16 years, of its signal-free values.
    Vec1<double> want(25);
    stand::splinet(25, rings(fx, 1), 16, want);
    for (int k = 1; k <= 25; ++k)
        EXPECT_NEAR(cx(ring_pos(1, k)), std::max(want(k), tx(ring_pos(1, k)) / 4), 1e-12);
    // The next run starts again from the method chosen, in every slot of jdt.
    codes(1, 1);
    jdt(6000) = 0;
    stand::detrend();
    EXPECT_TRUE(jdt(1) == 1 || jdt(1) == 3);
    EXPECT_EQ(jdt(4), 1);
    EXPECT_EQ(jdt(5000), 1);
    EXPECT_EQ(jdt(6000), 0); // beyond Kesta's series
}

TEST_F(Detrend, AMethodChangeAtPassFourIsNotFixed) {
    // Found by search: series 1 takes the straight line at pass 3 and the exponential at pass 4.
    add_estimated_series(2000, {1.30, 1.12, 1.17, 1.24, 1.24, 1.18, 1.10, 1.21, 1.11, 1.23, 1.22, 1.09,
                                1.07, 1.18, 1.14, 1.13, 1.14, 1.05, 1.01, 0.98, 1.09, 0.96, 0.90});
    add_estimated_series(2001, {1.20, 1.25, 1.14, 1.26, 1.30, 1.10, 1.05, 1.04, 1.22, 1.09, 1.22, 1.19, 1.13,
                                1.08, 1.00, 0.98, 1.15, 1.10, 1.00, 0.99, 0.87, 0.86, 0.92, 0.95, 1.02});
    add_estimated_series(2002, {1.31, 1.18, 1.18, 1.21, 1.09, 1.19, 1.04, 1.04, 1.10, 1.01, 1.13, 1.08,
                                0.97, 1.08, 1.12, 0.97, 0.97, 0.95, 1.10, 1.09, 0.91, 0.96, 0.98});
    codes(1, 2);
    sfono = 3;
    stand::detrend();
    ASSERT_EQ(stand::detail::sf_passes(), 4);
    EXPECT_EQ(jdt(1), 3);
    sfono = 4;
    stand::detrend();
    ASSERT_EQ(stand::detail::sf_passes(), 5);
    EXPECT_EQ(jdt(1), 1); // changed at pass 4, and kept: the switch applies from pass 5 on
}

TEST_F(Detrend, ShortSeriesAreReportedOncePerRun) {
    auto wavy = [](double a, double b) {
        return [a, b](int t) { return (a + b * t) * (1.0 + 0.1 * std::sin(1.3 * t)); };
    };
    add_estimated_series(1900, shape(15, wavy(1.5, -0.05)));
    add_estimated_series(1902, shape(19, wavy(1.4, -0.02)));
    add_estimated_series(1901, shape(12, wavy(1.0, 0.01)));
    add_estimated_series(1900, shape(20, wavy(2.0, -0.05))); // long enough
    codes(1, 2);
    sfono = 6;
    stand::detrend();
    EXPECT_GT(stand::detail::sf_passes(), 1);
    EXPECT_EQ(shown, std::vector<std::string>{"CURVE: Only 19 values or fewer in 3 series, no exp fitted"});
    shown.clear();
    codes(3, 2); // the line needs no exponential
    stand::detrend();
    EXPECT_TRUE(shown.empty());
}

// ---- after the chronology

TEST_F(Detrend, SavedAndSmoothedChronologyFollowTheLastStep) {
    for (int i = 1; i <= 6; ++i)
        add_estimated_series(1900 + 3 * i, noisy(60, static_cast<unsigned>(i), 0.5, 1.5));
    add_estimated_series(1990, {1, 1}); // a gap of years without rings before it
    codes(32, 1);
    jrb = 2;
    cdsp = 20;
    for (int program = 0; program < 2; ++program) {
        core::set_program(program == 0 ? core::Program::kesta : core::Program::sylvor);
        stand::detrend();
        const Vec1<double> smooth = smooth_present(xyr, xcrn, cok, 12, 20);
        ASSERT_EQ(cok(1990 - xfy, 12), 0); // the gap before the last series
        for (int p = 1; p <= xyr; ++p) {
            EXPECT_DOUBLE_EQ(crn(p, 1), xcrn(p, 12));
            EXPECT_NEAR(xcsm(p, 12), smooth(p), 1e-12);
        }
    }
}

TEST_F(Detrend, ChronologyStepsFollowTheirCodes) {
    // Each code's step applied by hand to the plain run's results gives the run with that code.
    for (int i = 1; i <= 8; ++i) {
        auto v = noisy(60, static_cast<unsigned>(20 + i), 0.6, 1.4);
        for (int t = 1; t <= 60; ++t)
            v[static_cast<std::size_t>(t - 1)] *= 1.0 + 0.3 * std::sin(0.5 * (4 * i + t));
        add_estimated_series(1900 + 4 * i, v);
    }
    struct Case {
        const char* name;
        int* code;
        int value;
        std::function<void()> step;
        int* code2 = nullptr; // a second code set with the first: both steps, in the engine's order
        int value2 = 0;
    } cases[] = {
        {"krb 2", &krb, 2, [] { stand::robust_mean(dx); }},
        {"idb 2", &idb, 2, [] { stand::norm_distrib(); }},
        {"jrb 2", &jrb, 2, [] { stand::ar_model(); }},
        {"jrb 3", &jrb, 3, [] { stand::ar_model(); }},
        {"isb 2", &isb, 2, [] { stand::stabvar(); }},
        {"isb 3", &isb, 3, [] { stand::stabvar2(30); }},
        // A residual chronology is stabilised after its AR model.
        {"jrb 2, isb 2", &jrb, 2,
         [] {
             stand::ar_model();
             stand::stabvar();
         },
         &isb, 2},
        {"jrb 2, isb 3", &jrb, 2,
         [] {
             stand::ar_model();
             stand::stabvar2(30);
         },
         &isb, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes(32, 1);
        stand::detrend();
        Vec1<double> plain(xyr), want(xyr);
        for (int p = 1; p <= xyr; ++p)
            plain(p) = xcrn(p, 12);
        *c.code = c.value;
        if (c.code2 != nullptr)
            *c.code2 = c.value2;
        c.step();
        double change = 0;
        for (int p = 1; p <= xyr; ++p) {
            want(p) = xcrn(p, 12);
            change = std::max(change, std::abs(want(p) - plain(p)));
        }
        EXPECT_GT(change, 1e-4); // the step does something here
        codes(32, 1);
        *c.code = c.value;
        if (c.code2 != nullptr)
            *c.code2 = c.value2;
        stand::detrend();
        double moved = 0;
        for (int p = 1; p <= xyr; ++p) {
            EXPECT_NEAR(xcrn(p, 12), want(p), 1e-12) << p;
            moved = std::max(moved, std::abs(crn(p, 1) - xcrn(p, 12)));
        }
        EXPECT_EQ(moved, 0.0);
    }
}

// ---- a known answer: age trend times a common signal

struct Recovery {
    double rms = 0, corr = 0;
};

// 40 series of 150 to 249 rings spread over 400 years: a negative exponential age trend times
// the common signal times 5 percent noise; the chronology's departure from the signal (scaled to
// mean 1) over rows with 5 or more rings.
Recovery recover(double period, int sf, int robust) {
    detdata::nc = 0; // a new store (the arrays are rewritten)
    core::Rng rng(1);
    auto normal = [&] {
        double u = 0;
        while (u <= 0)
            u = rng.uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * kDetrendPi * rng.uniform());
    };
    auto signal = [&](int year) { return 1.0 + 0.25 * std::sin(2 * kDetrendPi * (year - 1000) / period); };
    for (int i = 1; i <= 40; ++i) {
        const int len = 150 + (i * 37) % 100, start = (i * 53) % (400 - len + 1);
        std::vector<double> v(static_cast<std::size_t>(len));
        for (int t = 1; t <= len; ++t)
            v[static_cast<std::size_t>(t - 1)] =
                (1.5 * std::exp(-0.03 * t) + 0.4) * signal(1000 + start + t) * (1 + 0.05 * normal());
        add_estimated_series(1001 + start, v);
    }
    idt = 1;
    itn = ind = isb = poo = src = bfc = idb = jrb = tst = 1;
    krb = robust;
    sfo = sf;
    sfono = 40;
    cdsp = 30;
    cf = 1;
    stand::detrend();
    double ms = 0, mc = 0;
    int c = 0;
    for (int p = 1; p <= xyr; ++p)
        if (xnum(p, 12) >= 5) {
            ms += signal(xfy + p - 1);
            mc += xcrn(p, 12);
            ++c;
        }
    ms /= c;
    mc /= c;
    double e = 0, sxy = 0, sxx = 0, syy = 0;
    for (int p = 1; p <= xyr; ++p)
        if (xnum(p, 12) >= 5) {
            const double s = signal(xfy + p - 1) / ms;
            e += (xcrn(p, 12) - s) * (xcrn(p, 12) - s);
            sxy += (xcrn(p, 12) - mc) * (s - 1);
            sxx += (xcrn(p, 12) - mc) * (xcrn(p, 12) - mc);
            syy += (s - 1) * (s - 1);
        }
    return {std::sqrt(e / c), sxy / std::sqrt(sxx * syy)};
}

TEST_F(Detrend, ChronologyRecoversTheCommonSignal) {
    // A 40-year signal survives the curves: both ways within a few times the noise of the mean.
    for (int sf = 1; sf <= 2; ++sf) {
        const Recovery r = recover(40, sf, 1);
        EXPECT_LT(r.rms, 0.035) << "sfo " << sf;
        EXPECT_GT(r.corr, 0.98) << "sfo " << sf;
    }
    // A 200-year signal is partly taken by the age curves; the signal-free passes give it back.
    for (int robust = 1; robust <= 2; ++robust) {
        const Recovery off = recover(200, 1, robust), on = recover(200, 2, robust);
        EXPECT_GT(off.rms, 0.1) << "krb " << robust;
        EXPECT_LT(on.rms, 0.65 * off.rms) << "krb " << robust;
        EXPECT_GT(on.corr, off.corr) << "krb " << robust;
    }
}

// ---- real series

TEST_F(Detrend, RealFilesGiveFiniteIndicesUnderEveryMethod) {
    const std::filesystem::path real =
        std::filesystem::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
    ASSERT_TRUE(std::filesystem::exists(real / "ca533.rwl"));
    for (const char* file : {"ca533.rwl", "gp.rwl"}) {
        detdata::nc = 0; // a new store (the arrays are rewritten)
        ASSERT_TRUE(stand::read_rft((real / file).string()));
        for (int code : {1, 2, 6, 7, 32, -66}) {
            SCOPED_TRACE(std::string(file) + " idt " + std::to_string(code));
            codes(code, 2);
            krb = code == 32 ? 2 : 1;
            ind = code == 2 ? 2 : 1;
            jrb = code == 6 ? 3 : 1;
            sfono = 4;
            stand::detrend();
            for (int k = 1; k <= pool_used(); ++k) {
                ASSERT_TRUE(std::isfinite(dx(k)) && std::isfinite(fx(k))) << k;
                ASSERT_GE(cx(k), 0.02) << k;
            }
            for (int p = 1; p <= xyr; ++p)
                ASSERT_TRUE(std::isfinite(xcrn(p, 12)) && std::isfinite(xcsm(p, 12))) << p;
        }
    }
}

} // namespace
