#include "engine/curvefit.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/rng.h"
#include "platform/gfx.h"
#include "testing/store_setup.h"

namespace {

using core::Span1;
using core::Vec1;

constexpr double kPi = 3.141592653589793;

Vec1<double> series(int n, auto f) {
    Vec1<double> v(n);
    for (int k = 1; k <= n; ++k)
        v(k) = f(k);
    return v;
}

Vec1<double> noise(int n, unsigned seed, double lo, double hi) {
    core::Rng rng(seed);
    Vec1<double> v(n);
    for (int k = 1; k <= n; ++k)
        v(k) = lo + (hi - lo) * rng.uniform();
    return v;
}

Vec1<int> flags(int n, int value = 1) { return Vec1<int>(n, value); }

// The messages shown on the error line since the page was set up, without their prompt.
std::vector<std::string> shown() { return testsupport::messages(); }

// The system matrix of the spline: Q'Q + S, Q the second differences, S the roughness weights
// e(i) of the rows' periods, 4 e(i) on the diagonal and e(i) coupling row i to row i-1; with
// `capped`, that coupling is at most 2 sqrt(e(i) e(i-1)).
Eigen::MatrixXd spline_matrix(const Vec1<int>& p, bool capped) {
    const int m = p.size();
    Eigen::VectorXd e(m);
    for (int i = 0; i < m; ++i) {
        double c = std::cos(2 * kPi / p(i + 1));
        e(i) = 2 * (c - 1) * (c - 1) / (2 + c);
    }
    Eigen::MatrixXd mat = Eigen::MatrixXd::Zero(m, m);
    for (int i = 0; i < m; ++i) {
        mat(i, i) = 6 + 4 * e(i);
        if (i >= 1) {
            double cpl = capped ? std::min(e(i), 2 * std::sqrt(e(i) * e(i - 1))) : e(i);
            mat(i, i - 1) = mat(i - 1, i) = cpl - 4;
        }
        if (i >= 2)
            mat(i, i - 2) = mat(i - 2, i) = 1;
    }
    return mat;
}

// The spline computed directly from its definition: g = y - Q gamma with
// (Q'Q + S) gamma = Q'y, solved densely.
Eigen::VectorXd dense_spline(const Vec1<double>& y, const Vec1<int>& p, bool capped = true) {
    const int n = y.size(), m = n - 2;
    Eigen::MatrixXd mat = spline_matrix(p, capped);
    Eigen::VectorXd r(m);
    for (int i = 0; i < m; ++i)
        r(i) = y(i + 1) - 2 * y(i + 2) + y(i + 3);
    Eigen::VectorXd gam = mat.partialPivLu().solve(r);
    Eigen::VectorXd g(n);
    for (int k = 0; k < n; ++k) {
        double q = 0;
        if (k - 2 >= 0)
            q += gam(k - 2);
        if (k - 1 >= 0 && k - 1 < m)
            q -= 2 * gam(k - 1);
        if (k < m)
            q += gam(k);
        g(k) = y(k + 1) - q;
    }
    return g;
}

// Least-squares line through (k, y(k)) over the flagged positions.
Eigen::Vector2d ls_line(const Vec1<double>& y, const Vec1<int>& ok) {
    std::vector<int> use;
    for (int k = 1; k <= y.size(); ++k)
        if (ok(k))
            use.push_back(k);
    Eigen::MatrixXd a(use.size(), 2);
    Eigen::VectorXd b(use.size());
    for (size_t i = 0; i < use.size(); ++i) {
        a(i, 0) = use[i];
        a(i, 1) = 1;
        b(i) = y(use[i]);
    }
    return a.colPivHouseholderQr().solve(b); // slope, intercept
}

class CurveFit : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::open_test_page(); }
    void TearDown() override { gfx::test::clear_script(); }
};

// ---- smoothing splines

struct WaveCase {
    int stiffness;
    int wavelength;
};

TEST_F(CurveFit, SplineGainAtEachWavelength) {
    // The gain of the spline of stiffness p at wavelength L (omega = 2 pi / L):
    // 1 / (1 + (1 - cos w)^2 (2 + cos(2pi/p)) / ((1 - cos(2pi/p))^2 (2 + cos w))); 0.5 at L = p.
    const WaveCase cases[] = {{100, 100}, {30, 30}, {50, 50}, {100, 50}, {100, 200}, {30, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stiffness " << c.stiffness << " wavelength " << c.wavelength);
        const int n = 30 * std::max(c.stiffness, c.wavelength);
        const double w = 2 * kPi / c.wavelength, cp = std::cos(2 * kPi / c.stiffness);
        const double gain =
            1 / (1 + std::pow(1 - std::cos(w), 2) * (2 + cp) / (std::pow(1 - cp, 2) * (2 + std::cos(w))));
        if (c.stiffness == c.wavelength) {
            EXPECT_NEAR(gain, 0.5, 1e-12);
        }
        Vec1<double> y = series(n, [&](int k) { return 3.0 * std::sin(w * k + 0.3); });
        Vec1<double> g(n);
        stand::splinet(n, y, c.stiffness, g);
        // Amplitude and phase of g over the middle half, by projection on sin and cos.
        double ss = 0, sc = 0, s2 = 0, c2 = 0;
        for (int k = n / 4; k <= 3 * n / 4; ++k) {
            double s = std::sin(w * k + 0.3), co = std::cos(w * k + 0.3);
            ss += g(k) * s;
            sc += g(k) * co;
            s2 += s * s;
            c2 += co * co;
        }
        EXPECT_NEAR(ss / s2, 3.0 * gain, 3e-3);
        EXPECT_NEAR(sc / c2, 0.0, 3e-3); // no phase shift
    }
}

TEST_F(CurveFit, SplinePassesAStraightLine) {
    const int n = 120;
    Vec1<double> y = series(n, [](int k) { return 2.5 - 0.013 * k; });
    Vec1<int> p(n - 2);
    for (int i = 1; i <= n - 2; ++i)
        p(i) = 10 + 7 * (i % 13);
    Vec1<double> g(n), h(n), f(n);
    stand::splinet(n, y, 40, g);
    stand::splinec(n, y, p, h);
    Vec1<int> ok = flags(n);
    ok(1) = ok(n) = 0; // the present values still lie on a line
    stand::spline_miss(n, y, 40, f, ok);
    for (int k = 1; k <= n; ++k) {
        EXPECT_NEAR(g(k), y(k), 1e-10);
        EXPECT_NEAR(h(k), y(k), 1e-10);
        if (ok(k)) {
            EXPECT_NEAR(f(k), y(k), 1e-10);
        }
    }
}

TEST_F(CurveFit, VeryStiffSplineIsTheLeastSquaresLine) {
    const int n = 200;
    Vec1<double> y = noise(n, 5, 0.5, 1.5);
    Vec1<double> g(n);
    stand::splinet(n, y, 1000000, g);
    Eigen::Vector2d line = ls_line(y, flags(n));
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g(k), line(0) * k + line(1), 1e-6);
}

TEST_F(CurveFit, BandSolutionMatchesDenseSolutionWithPeriodPerRow) {
    const int n = 60;
    Vec1<double> y = noise(n, 11, 0.2, 2.0);
    Vec1<int> p(n - 2);
    core::Rng rng(3);
    for (int i = 1; i <= n - 2; ++i)
        p(i) = 5 + static_cast<int>(rng.uniform() * 80);
    Vec1<double> g(n);
    stand::splinec(n, y, p, g);
    Eigen::VectorXd want = dense_spline(y, p);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g(k), want(k - 1), 1e-10) << k;
}

// Gain of g at wavelength lambda over positions lo..hi, from its projection on the wave.
double gain_at(const Vec1<double>& g, double lambda, int lo, int hi) {
    const double w = 2 * kPi / lambda;
    double gs = 0, ss = 0;
    for (int k = lo; k <= hi; ++k) {
        gs += g(k) * std::sin(w * k);
        ss += std::sin(w * k) * std::sin(w * k);
    }
    return gs / ss;
}

TEST_F(CurveFit, SplineWithASharpFallOfThePeriodStaysFiniteAndNeverAmplifies) {
    // One row of period 3 among rows of 300: with the rows' weights coupled as they stand, the
    // system is indefinite (its Cholesky factor takes the root of a negative number).
    const int n = 302;
    Vec1<int> p(n - 2, 300);
    p(150) = 3;
    ASSERT_EQ(spline_matrix(p, false).llt().info(), Eigen::NumericalIssue);
    // A period of 4 among 114 keeps that system definite but nearly singular: solved exactly it
    // returns values over 50 times those of the series.
    const int n2 = 117;
    Vec1<int> p2(n2 - 2, 114);
    p2(58) = 4;
    struct Case {
        Vec1<int> periods;
        Vec1<double> y;
    };
    const Case cases[] = {{p, noise(n, 13, 0.5, 1.5)}, {p2, noise(n2, 7, 0.5, 1.5)}};
    ASSERT_GT(dense_spline(cases[1].y, p2, false).cwiseAbs().maxCoeff(), 50 * 1.5);
    for (const auto& c : cases) {
        const int len = c.y.size();
        Vec1<double> g(len);
        stand::splinec(len, c.y, c.periods, g);
        Eigen::VectorXd want = dense_spline(c.y, c.periods);
        double gg = 0, yy = 0;
        for (int k = 1; k <= len; ++k) {
            ASSERT_TRUE(std::isfinite(g(k))) << k;
            EXPECT_NEAR(g(k), want(k - 1), 1e-10) << k;
            gg += g(k) * g(k);
            yy += c.y(k) * c.y(k);
        }
        EXPECT_LE(gg, yy); // gains between 0 and 1: no wave comes out larger
    }
}

TEST_F(CurveFit, SplineMeetsEachStretchsPeriodAcrossASharpFall) {
    // Rows of period 60, then of 20 (a fall that eases the coupling at the border), and the
    // reverse: away from the border each stretch passes half of a wave of its own period.
    const int n = 2402, half = 1200;
    for (bool fall : {true, false}) {
        SCOPED_TRACE(fall ? "60 then 20" : "20 then 60");
        const int first = fall ? 60 : 20, second = fall ? 20 : 60;
        Vec1<int> p(n - 2);
        for (int i = 1; i <= n - 2; ++i)
            p(i) = i <= half ? first : second;
        for (int lambda : {first, second}) {
            Vec1<double> y = series(n, [&](int k) { return std::sin(2 * kPi * k / lambda); });
            Vec1<double> g(n);
            stand::splinec(n, y, p, g);
            int lo = lambda == first ? 300 : half + 300, hi = lo + 600 - 1;
            EXPECT_NEAR(gain_at(g, lambda, lo, hi), 0.5, 3e-3) << lambda;
        }
    }
}

TEST_F(CurveFit, ShortAndEmptySeries) {
    for (int n : {1, 2}) {
        Vec1<double> y = series(n, [](int k) { return 1.0 + k; });
        Vec1<double> g(n, -5.0);
        stand::splinet(n, y, 30, g);
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(g(k), y(k));
    }
    Vec1<double> y(3, 1.0), g(3, -5.0);
    Vec1<int> ok = flags(3);
    stand::splinet(0, y, 30, g);
    stand::splinec(-1, y, Vec1<int>(1), g);
    stand::spline3(0, y, ok, 10, g, 1);
    stand::spline_miss(0, y, 30, g, ok);
    stand::spline_miss(3, y, 30, g, flags(3, 0)); // no present value
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(g(k), -5.0);
}

TEST_F(CurveFit, ZeroStiffnessLeavesTheValues) {
    // A percentage spline of a very short series rounds its stiffness down to 0 years.
    Vec1<double> y = noise(9, 2, 0.5, 1.5), g(9);
    stand::splinet(9, y, 0, g);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(g(k), y(k));
    }
}

TEST_F(CurveFit, InPlaceEqualsSeparateArrays) {
    const int n = 150;
    const Vec1<double> y = noise(n, 7, 0.3, 2.2);
    Vec1<int> p(n - 2), cnt(n), ok = flags(n);
    for (int i = 1; i <= n - 2; ++i)
        p(i) = 20 + i % 30;
    for (int k = 1; k <= n; ++k)
        cnt(k) = k < 120 ? 9 : 1;
    ok(1) = ok(2) = ok(70) = ok(71) = ok(n) = 0;

    auto both = [&](auto fit) {
        Vec1<double> g(n), same = y;
        fit(Span1<const double>(y), Span1<double>(g));
        fit(Span1<const double>(same), Span1<double>(same));
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(same(k), g(k)) << k;
    };
    both([&](Span1<const double> a, Span1<double> b) { stand::splinet(n, a, 35, b); });
    both([&](Span1<const double> a, Span1<double> b) { stand::splinec(n, a, p, b); });
    both([&](Span1<const double> a, Span1<double> b) { stand::spline3(n, a, cnt, 10, b, 0); });
    both([&](Span1<const double> a, Span1<double> b) { stand::spline3(n, a, cnt, 10, b, 1); });
    both([&](Span1<const double> a, Span1<double> b) { stand::spline_miss(n, a, 35, b, ok); });
}

// ---- age-dependent spline

TEST_F(CurveFit, Spline3SmoothsWhereCountsSupportIt) {
    const int n = 100, m = 70;
    Vec1<double> y = noise(n, 9, 0.5, 1.5);
    Vec1<int> cnt(n);
    for (int k = 1; k <= n; ++k)
        cnt(k) = k == 3 ? 1 : (k < m ? 8 : (k == m ? 4 : 3)); // more than 3 rings up to m
    Vec1<double> g(n);
    stand::spline3(n, y, cnt, 10, g, 1);
    Vec1<double> head(m);
    Vec1<int> p(m - 2);
    for (int k = 1; k <= m; ++k)
        head(k) = y(k);
    for (int k = 1; k <= m - 2; ++k)
        p(k) = 10 + k;
    Eigen::VectorXd want = dense_spline(head, p);
    for (int k = 1; k <= m; ++k)
        EXPECT_NEAR(g(k), want(k - 1), 1e-10);
    for (int k = m + 1; k <= n; ++k)
        EXPECT_EQ(g(k), g(m));
}

TEST_F(CurveFit, Spline3WithoutHoldStaysFlatFromTheMinimumOfTheLastThird) {
    const int n = 120, m = 100;
    // Falls to a minimum near 75 and rises again.
    Vec1<double> y = series(n, [](int k) { return 1.0 + std::pow((k - 75.0) / 15.0, 2); });
    Vec1<int> cnt(n);
    for (int k = 1; k <= n; ++k)
        cnt(k) = k <= m ? 20 : 0;
    Vec1<double> g(n), held(n);
    stand::spline3(n, y, cnt, 10, g, 0);
    stand::spline3(n, y, cnt, 10, held, 1);
    int q = 2 * m / 3;
    for (int k = 2 * m / 3; k <= m; ++k)
        if (held(k) < held(q))
            q = k;
    ASSERT_GT(q, 2 * m / 3);
    ASSERT_LT(q, m);
    for (int k = 1; k <= q; ++k)
        EXPECT_EQ(g(k), held(k));
    for (int k = q + 1; k <= n; ++k)
        EXPECT_EQ(g(k), held(q));

    // Smoothed, lowest at 65, just before the last third (66..100) begins: flat from 66 on.
    y = series(n, [](int k) { return 1.0 + std::pow((k - 68.0) / 15.0, 2); });
    stand::spline3(n, y, cnt, 10, g, 0);
    stand::spline3(n, y, cnt, 10, held, 1);
    ASSERT_LT(held(65), held(64));
    ASSERT_LT(held(65), held(66));
    for (int k = 1; k <= 66; ++k)
        EXPECT_EQ(g(k), held(k));
    for (int k = 67; k <= n; ++k)
        EXPECT_EQ(g(k), held(66));
}

TEST_F(CurveFit, Spline3WithOneSupportedPositionReturnsTheInput) {
    Vec1<double> y = noise(10, 4, 0.5, 1.5), g(10);
    Vec1<int> cnt(10, 2);
    cnt(1) = 9;
    stand::spline3(10, y, cnt, 10, g, 0);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g(k), y(k));
}

// ---- spline over present values

TEST_F(CurveFit, SplineMissSpreadsFitsToTheGaps) {
    const int n = 40;
    Vec1<double> y = noise(n, 21, 0.5, 1.5);
    Vec1<int> ok = flags(n);
    ok(1) = ok(2) = 0;            // leading gap
    ok(10) = ok(11) = ok(12) = 0; // gap in the middle
    ok(39) = ok(40) = 0;          // trailing gap
    for (int k : {1, 2, 10, 11, 12, 39, 40})
        y(k) = 99.0; // missing values must not count
    Vec1<double> present(n - 7), fit(n - 7), g(n);
    int c = 0;
    for (int k = 1; k <= n; ++k)
        if (ok(k))
            present(++c) = y(k);
    stand::splinet(c, present, 15, fit);
    stand::spline_miss(n, y, 15, g, ok);
    int j = 0;
    for (int k = 1; k <= n; ++k) {
        if (ok(k)) {
            EXPECT_EQ(g(k), fit(++j));
        }
    }
    EXPECT_EQ(g(1), g(3));
    EXPECT_EQ(g(2), g(3));
    for (int k : {10, 11, 12})
        EXPECT_EQ(g(k), g(13));
    EXPECT_EQ(g(39), g(38));
    EXPECT_EQ(g(40), g(38));
}

TEST_F(CurveFit, SplineMissWithTwoPresentValuesKeepsThem) {
    Vec1<double> y(6, 0.0), g(6, -5.0);
    Vec1<int> ok = flags(6, 0);
    y(2) = 1.5, ok(2) = 1;
    y(5) = 0.7, ok(5) = 1;
    stand::spline_miss(6, y, 30, g, ok);
    const double want[] = {1.5, 1.5, 0.7, 0.7, 0.7, 0.7};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(g(k), want[k - 1]) << k;
}

// ---- negative exponential

// The negative exponential search written out step by step as the method states it: start rate
// from the means of the first and last ten values, candidates b - h, b, b + h, the step doubling
// until the middle candidate is first kept and halving from then on, converged at a step of
// 5e-7 or less, at most 34 cycles; the amplitude and level are then solved for the chosen rate.
struct ExpFit {
    bool fitted = false;
    bool over = false; // no convergence within the cycle limit
    double a = 0, b = 0, k = 0;
    int cycle = 0;
    double widest = 0; // the largest |rate| * n tried
};

ExpFit expected_exp_fit(const Vec1<double>& y) {
    const int n = y.size();
    ExpFit out;
    double sum = 0;
    for (int t = 1; t <= n; ++t)
        sum += y(t);
    double first = 0, last = 0;
    for (int t = 1; t <= 10; ++t)
        first += y(t) / 10;
    for (int t = n - 9; t <= n; ++t)
        last += y(t) / 10;
    double rate = (std::log(first) - std::log(last)) / (n - 10);
    if (std::isnan(rate) || rate < 1e-8)
        rate = 1e-8;
    struct Trial {
        bool ok;
        double err, a, k;
    };
    auto trial = [&](double beta) {
        out.widest = std::max(out.widest, std::abs(beta) * n);
        if (std::abs(beta) * n > 112.8)
            return Trial{false, 0, 0, 0};
        double se = 0, see = 0, sey = 0;
        for (int t = 1; t <= n; ++t) {
            const double e = std::exp(-t * beta);
            se += e, see += e * e, sey += e * y(t);
        }
        if (se > 1e15 || see > 1e15 || se < 1e-15 || see < 1e-15)
            return Trial{false, 0, 0, 0};
        const double k = (sum * see - se * sey) / (n * see - se * se);
        const double a = (sum - n * k) / se;
        double err = 0;
        for (int t = 1; t <= n; ++t)
            err += std::pow(y(t) - k - a * std::exp(-t * beta), 2);
        return Trial{true, err, a, k};
    };
    double step = 0.0005;
    bool narrowing = false;
    Trial mid{};
    for (int cycle = 1; cycle <= 34; ++cycle) {
        const Trial lo = trial(rate - step);
        if (!lo.ok)
            return out;
        if (cycle == 1 && !(mid = trial(rate)).ok)
            return out;
        const Trial hi = trial(rate + step);
        if (!hi.ok)
            return out;
        double next = rate, err = mid.err;
        if (mid.err > lo.err)
            next = rate - step, err = lo.err;
        if (err > hi.err)
            next = rate + step, err = hi.err;
        narrowing = narrowing || next == rate;
        rate = next;
        mid.err = err;
        step = narrowing ? step / 2 : step * 2;
        if (narrowing && step <= 5e-7) {
            const Trial chosen = trial(rate);
            out.fitted = true;
            out.a = chosen.a;
            out.k = chosen.k;
            out.b = (chosen.k > 9999 || chosen.a <= 1e-15 || rate < 1e-15) ? 0.0 : rate;
            out.cycle = cycle;
            return out;
        }
    }
    out.over = true;
    return out;
}

// A * exp(-b t) + K with a small deterministic ripple, t = 1..n.
Vec1<double> decay(int n, double a, double b, double k, double ripple) {
    return series(n, [=](int t) { return a * std::exp(-b * t) + k + ripple * std::sin(0.7 * t * t); });
}

enum class Outcome { declines, flat, fails };

struct ExpCase {
    const char* what;
    Vec1<double> y;
    Outcome outcome;
    int cycle; // the cycle the search stops in, worked out once by the search above
};

// A search that doubles its step R times stops in cycle 2R + 10. From 20 values on, a 13th
// doubling tries a rate beyond 112.8 / n or one whose sums pass 1e15, so 34 cycles is the
// longest search that can end: the cycle limit is pinned by a search that needs all 34.
TEST_F(CurveFit, NegativeExponentialSearchFollowsTheMethodStepByStep) {
    // A release at the end: the last ten back at the level of the first ten, their means giving
    // a start rate of 5e-9, below the floor of 1e-8.
    Vec1<double> release = decay(200, 2.0, 0.05, 0.5, 0.01);
    double first = 0;
    for (int t = 1; t <= 10; ++t)
        first += release(t) / 10;
    for (int t = 191; t <= 200; ++t)
        release(t) = first * std::exp(-5e-9 * 190);
    // First ten with a negative mean: the start rate is not a number and takes the floor.
    Vec1<double> negative = decay(200, 2.0, 0.05, 0.5, 0.01);
    for (int t = 1; t <= 10; ++t)
        negative(t) = t % 2 ? 3.0 : -3.1;
    const ExpCase cases[] = {
        {"ring widths", decay(200, 1.5, 0.01, 0.4, 0.1), Outcome::declines, 16},
        {"steep and short: the longest search", decay(20, 2.0, 1.5002, 0.5, 0.005), Outcome::declines, 34},
        {"widest rate tried just inside 112.8 / n", decay(55, 2.0, 1.25, 0.5, 0.005), Outcome::declines, 32},
        {"a rate just beyond 112.8 / n", decay(55, 2.0, 1.21, 0.5, 0.005), Outcome::fails, 0},
        {"release at the end", release, Outcome::declines, 24},
        {"negative start", negative, Outcome::declines, 18},
        {"level just above 9999", decay(150, 3.0, 0.03, 9999.01, 0.0), Outcome::flat, 22},
        {"level just below 9999", decay(150, 3.0, 0.03, 9998.99, 0.0), Outcome::declines, 22},
        {"rising to a level: amplitude below 0", decay(100, -1.5, 0.05, 2.0, 0.01), Outcome::flat, 24},
        // Every candidate fits exactly: only a strictly smaller error moves the rate, so the
        // middle one is kept from the first cycle.
        {"all zero", Vec1<double>(30, 0.0), Outcome::flat, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.y.size();
        const ExpFit want = expected_exp_fit(c.y);
        Vec1<double> g(n), par(7);
        stand::curvet(n, c.y, g, par);
        ASSERT_FALSE(want.over);
        EXPECT_TRUE(shown().empty());
        ASSERT_EQ(want.fitted, c.outcome != Outcome::fails);
        if (c.outcome == Outcome::fails) {
            EXPECT_GT(want.widest, 112.8);
            EXPECT_EQ(par(2), -999.0);
            EXPECT_EQ(g(1), -999.0);
            continue;
        }
        EXPECT_EQ(want.b > 0, c.outcome == Outcome::declines);
        EXPECT_NEAR(par(2), want.b, 1e-14);
        EXPECT_NEAR(par(1), want.a, 1e-9 * std::abs(want.a));
        EXPECT_NEAR(par(5), want.k, 1e-12 * std::max(1.0, std::abs(want.k)));
        EXPECT_EQ(par(6), want.cycle);
        EXPECT_EQ(par(6), c.cycle);
        for (int t = 1; t <= n; ++t)
            EXPECT_NEAR(g(t), want.a * std::exp(-t * want.b) + want.k,
                        1e-9 * std::max(1.0, std::abs(want.k)));
    }
}

TEST_F(CurveFit, NegativeExponentialRecoversItsParameters) {
    const int n = 200;
    Vec1<double> y = series(n, [](int t) { return 2.0 * std::exp(-0.02 * t) + 0.5; });
    Vec1<double> g(n), par(7, -1.0);
    stand::curvet(n, y, g, par);
    EXPECT_TRUE(shown().empty());
    EXPECT_NEAR(par(1), 2.0, 1e-3);
    EXPECT_NEAR(par(2), 0.02, 1e-5);
    EXPECT_NEAR(par(5), 0.5, 1e-3);
    EXPECT_GE(par(6), 1.0);
    EXPECT_LE(par(6), 34.0);
    EXPECT_EQ(par(6), std::floor(par(6)));
    double s = 0;
    for (int t = 1; t <= n; ++t)
        s += y(t);
    EXPECT_NEAR(par(7), s, 1e-9);
    EXPECT_EQ(par(3), -1.0);
    EXPECT_EQ(par(4), -1.0);
    for (int t = 1; t <= n; ++t)
        EXPECT_NEAR(g(t), par(1) * std::exp(-t * par(2)) + par(5), 1e-12);
}

TEST_F(CurveFit, NegativeExponentialLevelAndAmplitudeBelongToTheChosenRate) {
    const int n = 150;
    Vec1<double> e = noise(n, 17, -0.2, 0.2);
    Vec1<double> y = series(n, [&](int t) { return 1.5 * std::exp(-0.03 * t) + 0.6 + e(t); });
    Vec1<double> g(n), par(7);
    stand::curvet(n, y, g, par);
    ASSERT_GT(par(2), 0.0);
    Eigen::MatrixXd a(n, 2);
    Eigen::VectorXd b(n);
    for (int t = 1; t <= n; ++t) {
        a(t - 1, 0) = std::exp(-t * par(2));
        a(t - 1, 1) = 1;
        b(t - 1) = y(t);
    }
    Eigen::Vector2d ak = a.colPivHouseholderQr().solve(b);
    EXPECT_NEAR(par(1), ak(0), 1e-10);
    EXPECT_NEAR(par(5), ak(1), 1e-10);
}

TEST_F(CurveFit, NegativeExponentialNeedsTwentyValues) {
    Vec1<double> y = series(20, [](int t) { return 2.0 * std::exp(-0.1 * t) + 0.3; });
    Vec1<double> g(20), par(7);
    gfx::test::keys("x");
    stand::curvet(19, y, g, par);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(shown(), std::vector<std::string>{"CURVE: Only  19 values, no exp fitted"});
    EXPECT_EQ(g(1), -999.0);
    EXPECT_EQ(par(2), -999.0);

    gfx::erase();
    stand::curvet(20, y, g, par);
    EXPECT_TRUE(shown().empty());
    EXPECT_NEAR(par(2), 0.1, 1e-4);
}

TEST_F(CurveFit, NegativeExponentialOfARisingSeriesIsFlat) {
    const int n = 80;
    Vec1<double> y = series(n, [](int t) { return 0.5 + 0.01 * t; });
    Vec1<double> g(n), par(7);
    stand::curvet(n, y, g, par);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(par(2), 0.0); // the detrending treats a rate of 0 as a failed fit
    for (int t = 1; t <= n; ++t)
        EXPECT_DOUBLE_EQ(g(t), par(1) + par(5));
}

TEST_F(CurveFit, NegativeExponentialTooSteepFailsSilently) {
    // Its rate would have to pass 112.8 / n.
    const int n = 200;
    Vec1<double> y = series(n, [](int t) { return 100.0 * std::exp(-0.9 * t) + 1.0; });
    Vec1<double> g(n), par(7, 5.0);
    stand::curvet(n, y, g, par);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(g(1), -999.0);
    EXPECT_EQ(par(2), -999.0);
    EXPECT_EQ(par(1), 5.0);
    EXPECT_EQ(par(5), 5.0);
}

// ---- Hugershoff, general exponential, lines

// Hugershoff fit against least squares on the log scale, ages from a1.
void hugershoff_case(int a1) {
    const int n = 90;
    Vec1<double> e = noise(n, 31, -0.15, 0.15);
    Vec1<double> y = series(n, [&](int k) {
        double t = a1 + k - 1;
        return 0.4 * std::pow(t, 0.8) * std::exp(-0.03 * t) * std::exp(e(k));
    });
    Vec1<int> ok = flags(n);
    ok(7) = ok(30) = 0;
    y(7) = 50.0;  // not present: ignored
    y(12) = -1.0; // present but not positive: out of the fit, in the scaling
    if (a1 == 0)
        y(1) = 0.3; // at age 0: out of the fit, in the scaling
    std::vector<int> use;
    for (int k = 1; k <= n; ++k)
        if (ok(k) && y(k) > 1e-15 && a1 + k - 1 > 0)
            use.push_back(k);
    Eigen::MatrixXd a(use.size(), 3);
    Eigen::VectorXd b(use.size());
    for (size_t i = 0; i < use.size(); ++i) {
        double t = a1 + use[i] - 1;
        a(i, 0) = 1, a(i, 1) = std::log(t), a(i, 2) = t;
        b(i) = std::log(y(use[i]));
    }
    Eigen::Vector3d abc = a.colPivHouseholderQr().solve(b);
    Vec1<double> want(n);
    double sy = 0, sg = 0;
    for (int k = 1; k <= n; ++k) {
        double t = a1 + k - 1;
        want(k) = std::exp(abc(0)) * std::pow(t, abc(1)) * std::exp(abc(2) * t);
        if (ok(k))
            sy += y(k), sg += want(k);
    }
    const double f = sy / sg;
    Vec1<double> g(n), par(3);
    stand::hughdi(y, n, g, par, ok, a1);
    EXPECT_NEAR(par(1), std::exp(abc(0)) * f, 1e-8);
    EXPECT_NEAR(par(2), abc(1), 1e-8);
    EXPECT_NEAR(par(3), abc(2), 1e-9);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g(k), want(k) * f, 1e-8);
}

TEST_F(CurveFit, HugershoffAgreesWithLeastSquares) {
    for (int a1 : {5, 0}) { // from age 0 the first value has no logarithm of its age
        SCOPED_TRACE(a1);
        hugershoff_case(a1);
    }
}

TEST_F(CurveFit, HugershoffUnscaledWhenThePresentValuesSumToZero) {
    Vec1<double> y(5), g(5), par(3);
    const double v[] = {1, 2, 3, 4, -10};
    for (int k = 1; k <= 5; ++k)
        y(k) = v[k - 1];
    stand::hughdi(y, 5, g, par, flags(5), 1);
    // Unscaled, the curve is the exponential of the log-scale fit: its log residuals sum to 0.
    double s = 0;
    for (int k = 1; k <= 4; ++k)
        s += std::log(y(k)) - std::log(g(k));
    EXPECT_NEAR(s, 0.0, 1e-10);
}

TEST_F(CurveFit, DegenerateFitsReportMinus999) {
    const int n = 10;
    Vec1<double> y = noise(n, 1, 0.5, 1.5), g(n), par(3);
    stand::hughdi(y, n, g, par, flags(n, 0), 1);
    EXPECT_EQ(par(2), -999.0);
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(g(k), -999.0);

    Vec1<int> one = flags(n, 0);
    one(4) = 1;
    double a = 1, b = 1;
    stand::gexp(y, n, g, a, b, one);
    EXPECT_EQ(b, -999.0);
    EXPECT_EQ(g(1), -999.0);

    double slope = 0, icpt = 0, x0 = 7;
    stand::trend(1, y, g, slope, icpt, x0);
    EXPECT_EQ(slope, -999.0);
    EXPECT_EQ(g(1), -999.0);
    EXPECT_EQ(x0, 0.0); // where the line would cross zero: a trend the RCS smoothing refuses

    stand::trendmiss(n, y, g, one, slope, icpt, x0);
    EXPECT_EQ(slope, -999.0);
    EXPECT_EQ(g(1), -999.0);
}

TEST_F(CurveFit, GeneralExponentialAgreesWithLeastSquares) {
    const int n = 120;
    Vec1<double> e = noise(n, 41, -0.2, 0.2);
    Vec1<double> y = series(n, [&](int t) { return 0.3 * t * std::exp(-0.04 * t) * std::exp(e(t)); });
    Vec1<int> ok = flags(n);
    ok(3) = ok(50) = 0;
    y(20) = 1e-6; // below the floor of the fit
    y(21) = 2e-5; // above it
    std::vector<int> use;
    for (int k = 1; k <= n; ++k)
        if (ok(k) && y(k) > 1e-5)
            use.push_back(k);
    Eigen::MatrixXd a(use.size(), 2);
    Eigen::VectorXd b(use.size());
    for (size_t i = 0; i < use.size(); ++i) {
        a(i, 0) = 1, a(i, 1) = use[i];
        b(i) = std::log(y(use[i])) - std::log(double(use[i]));
    }
    Eigen::Vector2d lb = a.colPivHouseholderQr().solve(b);
    Vec1<double> g(n);
    double ga = 0, gb = 0;
    stand::gexp(y, n, g, ga, gb, ok);
    EXPECT_NEAR(ga, std::exp(lb(0)), 1e-10);
    EXPECT_NEAR(gb, -lb(1), 1e-12);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g(k), std::exp(lb(0)) * k * std::exp(lb(1) * k), 1e-10);
}

TEST_F(CurveFit, GeneralExponentialOfAnExactCurveHasItsRate) {
    // ln(y/t) is then a straight line without scatter.
    const int n = 50;
    Vec1<double> y = series(n, [](int t) { return 0.7 * t * std::exp(-0.05 * t); });
    Vec1<double> g(n);
    double a = 0, b = 0;
    stand::gexp(y, n, g, a, b, flags(n));
    EXPECT_NEAR(a, 0.7, 1e-12);
    EXPECT_NEAR(b, 0.05, 1e-12);

    // y = t: ln(y/t) has no scatter at all; the rate is 0, not a failed fit.
    Vec1<double> t = series(n, [](int k) { return double(k); });
    stand::gexp(t, n, g, a, b, flags(n));
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_DOUBLE_EQ(g(n), double(n));
}

TEST_F(CurveFit, TrendLinesAgreeWithLeastSquares) {
    const int n = 75;
    Vec1<double> y = series(n, [](int k) { return 3.0 - 0.02 * k; });
    Vec1<double> e = noise(n, 8, -0.5, 0.5);
    for (int k = 1; k <= n; ++k)
        y(k) += e(k);
    Vec1<double> g(n), h(n);
    double s1 = 0, i1 = 0, x1 = 0, s2 = 0, i2 = 0, x2 = 0;
    stand::trend(n, y, g, s1, i1, x1);
    Eigen::Vector2d all = ls_line(y, flags(n));
    EXPECT_NEAR(s1, all(0), 1e-12);
    EXPECT_NEAR(i1, all(1), 1e-12);
    EXPECT_NEAR(x1, -all(1) / all(0), 1e-9);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(g(k), all(0) * k + all(1), 1e-12);

    stand::trendmiss(n, y, h, flags(n), s2, i2, x2);
    EXPECT_EQ(s2, s1);
    EXPECT_EQ(i2, i1);

    // Over present values: a changed missing value changes nothing; g covers every position.
    Vec1<int> ok = flags(n);
    ok(1) = ok(2) = ok(40) = 0;
    Eigen::Vector2d some = ls_line(y, ok);
    y(40) = 1000.0;
    stand::trendmiss(n, y, h, ok, s2, i2, x2);
    EXPECT_NEAR(s2, some(0), 1e-12);
    EXPECT_NEAR(i2, some(1), 1e-12);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(h(k), some(0) * k + some(1), 1e-12);
}

TEST_F(CurveFit, FlatTrendKeepsTheZeroCrossing) {
    Vec1<double> y(8, 2.0), g(8);
    double slope = 1, icpt = 0, x0 = 42.0;
    stand::trend(8, y, g, slope, icpt, x0);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(icpt, 2.0);
    EXPECT_EQ(x0, 42.0);
}

} // namespace
