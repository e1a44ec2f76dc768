// Vimo's transforms: the smoothing spline against a dense solve, Burg's method against a
// textbook formulation, the residuals by hand, the chain's switches and the mean chronology.
#include "crossdater/transform.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/array.h"
#include "crossdater/store.h"
#include "testing/vimo_setup.h"

namespace {

using core::Span1;
using core::Vec1;

Vec1<double> vec(const std::vector<double>& v) {
    Vec1<double> r(static_cast<int>(v.size()));
    for (int i = 1; i <= r.size(); ++i)
        r(i) = v[static_cast<std::size_t>(i - 1)];
    return r;
}

// AR(p) series of n values about `level` with Gaussian shocks.
std::vector<double> ar_series(int n, const std::vector<double>& phi, unsigned seed, double level = 0.0) {
    std::mt19937 g(seed);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<double> y(static_cast<std::size_t>(n) + 200, 0.0);
    for (std::size_t t = 0; t < y.size(); ++t) {
        double v = e(g);
        for (std::size_t j = 0; j < phi.size(); ++j)
            if (t > j)
                v += phi[j] * y[t - j - 1];
        y[t] = v;
    }
    std::vector<double> out(y.end() - n, y.end());
    for (double& v : out)
        v += level;
    return out;
}

// ---- spline

// The fit y - D'u with (D D' + p T) u = D y, D the second differences, T the (1, 4, 1) band.
std::vector<double> dense_spline(const std::vector<double>& y, int period) {
    const int n = static_cast<int>(y.size());
    const double c = std::cos(2.0 * std::numbers::pi / period);
    const double p = 2.0 * (1.0 - c) * (1.0 - c) / (2.0 + c);
    Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n - 2, n), t = Eigen::MatrixXd::Zero(n - 2, n - 2);
    for (int i = 0; i < n - 2; ++i) {
        d(i, i) = 1.0;
        d(i, i + 1) = -2.0;
        d(i, i + 2) = 1.0;
        t(i, i) = 4.0;
        if (i + 1 < n - 2)
            t(i, i + 1) = t(i + 1, i) = 1.0;
    }
    const Eigen::VectorXd yv = Eigen::Map<const Eigen::VectorXd>(y.data(), n);
    const Eigen::VectorXd u = (d * d.transpose() + p * t).ldlt().solve(d * yv);
    const Eigen::VectorXd fit = yv - d.transpose() * u;
    return {fit.data(), fit.data() + n};
}

TEST(VimoSpline, EqualsTheDenseSolve) {
    for (int period : {3, 10, 32, 200}) {
        for (int n : {3, 4, 5, 17, 120}) {
            SCOPED_TRACE(testing::Message() << "period " << period << " n " << n);
            std::vector<double> y = ar_series(n, {0.5}, static_cast<unsigned>(n + period), 2.0);
            const auto want = dense_spline(y, period);
            Vec1<double> yv = vec(y), out(n);
            vimoutil::spline(n, yv, period, out);
            for (int i = 1; i <= n; ++i)
                EXPECT_NEAR(out(i), want[static_cast<std::size_t>(i - 1)], 1e-9);
            // In place.
            vimoutil::spline(n, yv, period, yv);
            for (int i = 1; i <= n; ++i)
                EXPECT_NEAR(yv(i), want[static_cast<std::size_t>(i - 1)], 1e-9);
        }
    }
}

TEST(VimoSpline, LinesAndShortSeriesUnchanged) {
    Vec1<double> line(50), out(50);
    for (int i = 1; i <= 50; ++i)
        line(i) = 3.0 - 0.04 * i;
    vimoutil::spline(50, line, 32, out);
    for (int i = 1; i <= 50; ++i)
        EXPECT_NEAR(out(i), line(i), 1e-12);
    for (int n : {0, 1, 2}) {
        Vec1<double> y = vec({1.5, 0.2}), o(2);
        o(1) = o(2) = -7.0;
        vimoutil::spline(n, y, 32, o);
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(o(i), y(i));
    }
}

TEST(VimoSpline, HalfTheAmplitudeAtItsPeriod) {
    for (int period : {16, 32, 64}) {
        SCOPED_TRACE(period);
        const int n = 600;
        Vec1<double> y(n), out(n);
        for (int t = 1; t <= n; ++t)
            y(t) = 5.0 + std::sin(2.0 * std::numbers::pi * t / period);
        vimoutil::spline(n, y, period, out);
        // Away from the ends the fitted wave has half the amplitude, within 2 %.
        for (int t = 3 * period; t <= n - 3 * period; ++t)
            EXPECT_NEAR(out(t) - 5.0, 0.5 * (y(t) - 5.0), 0.01);
        // A spline of a quarter of the period keeps most of the wave, one of four times it little.
        const int peak = period * (n / (2 * period)) + period / 4; // sin = 1
        vimoutil::spline(n, y, period / 4, out);
        EXPECT_GT(out(peak) - 5.0, 0.9);
        vimoutil::spline(n, y, 4 * period, out);
        EXPECT_LT(std::abs(out(peak) - 5.0), 0.1);
    }
}

// ---- Burg's method and the residuals

// Burg's reflection coefficients in the forward/backward error form, the order chosen as the
// search in the transforms does; returns the order and the model's coefficients.
int textbook_burg(const std::vector<double>& y, int m, std::vector<double>& model) {
    const int n = static_cast<int>(y.size());
    double mu = 0.0;
    for (double v : y)
        mu += v;
    mu /= n;
    std::vector<double> f(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
    double pw = 0.0;
    for (int t = 0; t < n; ++t) {
        f[static_cast<std::size_t>(t)] = b[static_cast<std::size_t>(t)] = y[static_cast<std::size_t>(t)] - mu;
        pw += (y[static_cast<std::size_t>(t)] - mu) * (y[static_cast<std::size_t>(t)] - mu);
    }
    pw /= n;
    auto aicc = [&](int k, double p) {
        return n * std::log(p) + 2.0 * (k + 1) + 2.0 * (k + 1) * (k + 2) / (n - k - 2.0);
    };
    const double c0 = n * std::log(pw) + 2.0;
    const int top = std::min(m, n - 3);
    std::vector<double> a; // coefficients of the accepted order
    double prev = c0;
    for (int k = 1; k <= top; ++k) {
        // f: forward errors at t = k .. n-1, b: backward errors at t = k-1 .. n-2.
        double num = 0.0, den = 0.0;
        for (int t = k; t < n; ++t) {
            num += f[static_cast<std::size_t>(t)] * b[static_cast<std::size_t>(t - 1)];
            den += f[static_cast<std::size_t>(t)] * f[static_cast<std::size_t>(t)] +
                   b[static_cast<std::size_t>(t - 1)] * b[static_cast<std::size_t>(t - 1)];
        }
        if (den <= 0.0) {
            model = a;
            return prev > c0 ? 0 : k - 1;
        }
        const double r = 2.0 * num / den;
        std::vector<double> next(static_cast<std::size_t>(k));
        for (int i = 1; i < k; ++i)
            next[static_cast<std::size_t>(i - 1)] =
                a[static_cast<std::size_t>(i - 1)] - r * a[static_cast<std::size_t>(k - i - 1)];
        next[static_cast<std::size_t>(k - 1)] = r;
        pw *= 1.0 - r * r;
        const double ck = aicc(k, pw);
        if (k > 1 && ck > prev) {
            model = a;
            return prev > c0 ? 0 : k - 1;
        }
        for (int t = n - 1; t >= k; --t) {
            const double ft = f[static_cast<std::size_t>(t)], bt = b[static_cast<std::size_t>(t - 1)];
            f[static_cast<std::size_t>(t)] = ft - r * bt;
            b[static_cast<std::size_t>(t)] = bt - r * ft;
        }
        a = next;
        prev = ck;
    }
    model.assign(a.begin(), a.end() - (a.empty() ? 0 : 1));
    return std::max(top - 1, 0);
}

TEST(VimoBurg, OrderOneCoefficient) {
    const std::vector<double> y = ar_series(60, {0.4}, 7, 1.0);
    double mu = 0.0;
    for (double v : y)
        mu += v;
    mu /= 60;
    double num = 0.0, den = 0.0;
    for (std::size_t t = 0; t + 1 < y.size(); ++t) {
        num += (y[t] - mu) * (y[t + 1] - mu);
        den += (y[t] - mu) * (y[t] - mu) + (y[t + 1] - mu) * (y[t + 1] - mu);
    }
    Vec1<double> yv = vec(y), d(1);
    EXPECT_EQ(vimoutil::memcof2(60, yv, 1, d), 0); // jpr 1: order 0
    EXPECT_NEAR(d(1), 2.0 * num / den, 1e-14);
}

TEST(VimoBurg, RecoversAnAR1Coefficient) {
    const std::vector<double> y = ar_series(500, {0.6}, 2024, 1.0);
    Vec1<double> yv = vec(y), d(11);
    const int order = vimoutil::memcof2(500, yv, 11, d);
    EXPECT_GE(order, 1);
    EXPECT_NEAR(d(1), 0.6, 0.05);
}

TEST(VimoBurg, MatchesTheTextbookForm) {
    struct Case {
        std::vector<double> phi;
        int n;
    };
    // Long series, and short ones where the criterion's correction and the cap at n - 3 decide.
    const std::vector<Case> cases = {{{}, 80},           {{0.6}, 200},           {{0.5, 0.3}, 300},
                                     {{0.7, -0.4}, 150}, {{0.3, 0.2, 0.3}, 400}, {{0.9}, 12},
                                     {{0.5, 0.3}, 15},   {{0.8, -0.5}, 20},      {{0.6}, 25},
                                     {{0.9, -0.6}, 7},   {{1.2, -0.5}, 8},       {{0.2}, 30}};
    int orders_seen[12] = {};
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 25; ++seed) {
            for (int m : {1, 2, 3, 5, 11}) {
                SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << seed << " m " << m);
                const std::vector<double> y = ar_series(c.n, c.phi, seed, 1.0);
                std::vector<double> model;
                const int want = textbook_burg(y, m, model);
                Vec1<double> yv = vec(y), d(m);
                const int got = vimoutil::memcof2(c.n, yv, m, d);
                ASSERT_EQ(got, want);
                for (int i = 1; i <= got; ++i)
                    EXPECT_NEAR(d(i), model[static_cast<std::size_t>(i - 1)], 1e-12);
                ++orders_seen[got];
            }
        }
    }
    // The cases reach orders 0 to 3.
    for (int k = 0; k <= 3; ++k)
        EXPECT_GT(orders_seen[k], 0) << k;
}

TEST(VimoBurg, ResidualsWithBackcastByHand) {
    const Vec1<double> y = vec({1, 2, 3, 4});
    Vec1<double> out(4);
    // Order 1, d = 0.5: e = -1.5 -0.5 0.5 1.5; backcast w0 = 0.5 e1 = -0.75.
    vimoutil::albino2(4, y, 1, vec({0.5}), out);
    const double one[4] = {-1.5 + 0.5 * 0.75, -0.5 + 0.75, 0.5 + 0.25, 1.5 - 0.25};
    for (int t = 1; t <= 4; ++t)
        EXPECT_NEAR(out(t), one[t - 1] + 2.5, 1e-15);
    // Order 2, d = (0.5, 0.2): backcasts w(2) = 0.5 e1 + 0.2 e2 = -0.85, w(1) = 0.5 w(2) + 0.2 e1 = -0.725.
    vimoutil::albino2(4, y, 2, vec({0.5, 0.2}), out);
    const double two[4] = {-1.5 - 0.5 * -0.85 - 0.2 * -0.725, -0.5 - 0.5 * -1.5 - 0.2 * -0.85,
                           0.5 - 0.5 * -0.5 - 0.2 * -1.5, 1.5 - 0.5 * 0.5 - 0.2 * -0.5};
    for (int t = 1; t <= 4; ++t)
        EXPECT_NEAR(out(t), two[t - 1] + 2.5, 1e-15);
    // Order 0 gives the values back.
    vimoutil::albino2(4, y, 0, vec({0.0}), out);
    for (int t = 1; t <= 4; ++t)
        EXPECT_DOUBLE_EQ(out(t), y(t));
}

TEST(VimoBurg, PrewhiteningEdges) {
    // jpr 1: 1 + the values.
    const std::vector<double> y = ar_series(50, {0.5}, 3, 4.0);
    Vec1<double> yv = vec(y), out(50);
    vimoutil::armod2(50, yv, 1, out);
    for (int t = 1; t <= 50; ++t)
        EXPECT_NEAR(out(t), 1.0 + yv(t), 1e-14);
    // A constant series: no variation to fit, order 0 (exactly so when its mean is exact).
    Vec1<double> half(30, 0.5), d(11);
    EXPECT_EQ(vimoutil::memcof2(30, half, 11, d), 0);
    Vec1<double> flat(30, 0.8), o(30);
    vimoutil::armod2(30, flat, 11, o);
    for (int t = 1; t <= 30; ++t)
        EXPECT_NEAR(o(t), 1.8, 1e-12);
    // Short series: the order stays below n - 2 and every value is a number of 0 or more.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        Vec1<double> s = vec(ar_series(n, {0.9}, 11, 0.0)), r(n), dd(11);
        EXPECT_LE(vimoutil::memcof2(n, s, 11, dd), std::max(n - 3, 0));
        vimoutil::armod2(n, s, 11, r);
        for (int t = 1; t <= n; ++t) {
            EXPECT_TRUE(std::isfinite(r(t)));
            EXPECT_GE(r(t), 0.0);
        }
    }
    // Values below 0 become 0.
    Vec1<double> neg = vec({-5, -4, -6, -5, -4, -6}), rn(6);
    vimoutil::armod2(6, neg, 1, rn);
    for (int t = 1; t <= 6; ++t)
        EXPECT_EQ(rn(t), 0.0);
}

// ---- the chain and the chronology

class VimoChain : public vimotest::VimoTest {};

TEST_F(VimoChain, SwitchesOfTheChain) {
    using namespace vimodata;
    const std::vector<double> w = {1.2, 0.8, 1.5, 0.05, 0.9, 1.1, 1.3, 0.7, 1.0, 1.4};
    vimotest::add_core("A", 1900, w);
    auto a = rings(ax, 1);
    auto t = rings(tx, 1);
    // All off: the widths.
    splineon = aron = logon = 0;
    vimoutil::data_man(1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(t(i), w[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(a(i), w[static_cast<std::size_t>(i - 1)]);
    }
    // Logs: ln(ax + mean / 6).
    logon = 1;
    vimoutil::data_man(1);
    double sum = 0.0;
    for (double v : w)
        sum += v;
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(a(i), std::log(w[static_cast<std::size_t>(i - 1)] + sum / 60.0), 1e-15);
    // Spline only: the ratio to the curve, the curve raised to 0.1.
    logon = 0;
    splineon = 1;
    ss = 5;
    vimoutil::data_man(1);
    Vec1<double> curve(10), wv = vec(w);
    vimoutil::spline(10, wv, 5, curve);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(t(i), wv(i) / std::max(curve(i), 0.1), 1e-15);
    // AR on: 1 + residuals of tx.
    aron = 1;
    jpr = 1;
    vimoutil::data_man(1);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(a(i), 1.0 + t(i), 1e-15);
    // A curve below 0.1 everywhere.
    vimodata::reset();
    vimotest::add_core("Z", 1900, std::vector<double>(12, 0.05));
    splineon = 1;
    aron = logon = 0;
    vimoutil::data_man(1);
    for (int i = 1; i <= 12; ++i)
        EXPECT_NEAR(rings(tx, 1)(i), 0.5, 1e-12);
    // All zero indices: the log step is skipped, nothing infinite.
    vimodata::reset();
    vimotest::add_core("Z", 1900, std::vector<double>(12, 0.0));
    splineon = aron = 0;
    logon = 1;
    vimoutil::data_man(1);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(rings(ax, 1)(i), 0.0);
}

TEST_F(VimoChain, MeanChronology) {
    using namespace vimodata;
    splineon = aron = logon = 0;
    cf = 2;
    // A 1900-1904, B 1902-1906 with a missing ring in 1903, C 1910-1911: 1907-1909 empty.
    vimotest::add_core("A", 1900, {1, 2, 3, 4, 5});
    vimotest::add_core("B", 1902, {2, 9, 4, 6, 8});
    vimotest::add_core("C", 1910, {3, 3});
    xok(ring_pos(2, 2)) = 0;
    ASSERT_TRUE(vimoutil::data_man2());
    EXPECT_EQ(cfy(2), 1900);
    EXPECT_EQ(cly(2), 1911);
    EXPECT_EQ(cyr(2), 12);
    const double g = (15.0 + 20.0 + 6.0) / 11.0; // the mean of the measured indices
    // Every index divided by G, the missing one too; the measured ones now average 1.
    EXPECT_DOUBLE_EQ(ax(ring_pos(2, 2)), 9.0 / g);
    double s = 0.0;
    int m = 0;
    for (int p = 1; p < ad(4); ++p)
        if (xok(p) == 1) {
            s += ax(p);
            ++m;
        }
    EXPECT_NEAR(s / m, 1.0, 1e-15);
    EXPECT_NEAR(crn(3, 2), (3.0 + 2.0) / 2.0 / g, 1e-15);
    EXPECT_EQ(num(3, 2), 2);
    EXPECT_NEAR(crn(4, 2), 4.0 / g, 1e-15); // B's missing ring does not count
    EXPECT_EQ(num(4, 2), 1);
    for (int j = 8; j <= 10; ++j) {
        EXPECT_EQ(crn(j, 2), 1.0);
        EXPECT_EQ(num(j, 2), 0);
    }
    EXPECT_EQ(crn(13, 2), 0.0);
}

TEST_F(VimoChain, NegativeMeanLeavesIndicesUnscaled) {
    using namespace vimodata;
    cf = 1;
    vimotest::add_core("A", 1900, {-1, -2});
    ASSERT_TRUE(vimoutil::std_crn());
    EXPECT_EQ(ax(1), -1.0);
    EXPECT_EQ(crn(2, 1), -2.0);
    // No cores: an empty column.
    vimodata::reset();
    cf = 1;
    ASSERT_TRUE(vimoutil::std_crn());
    EXPECT_EQ(cyr(1), 0);
}

TEST_F(VimoChain, SpanLimit) {
    using namespace vimodata;
    splineon = aron = logon = 0;
    cf = 1;
    vimotest::add_core("A", -5000, {1, 2});
    vimotest::add_core("B", 6998, {1, 2}); // 12000 years
    ASSERT_TRUE(vimoutil::data_man2());
    EXPECT_EQ(cyr(1), 12000);
    EXPECT_EQ(num(12000, 1), 1);
    ly(2) = 7000; // 12001 years
    yr(2) = 3;
    ad(3) = ad(2) + 3;
    crn(1, 1) = 0.25;
    vimotest::answer(1);
    EXPECT_FALSE(vimoutil::data_man2());
    ASSERT_EQ(vimotest::messages().size(), 1u);
    EXPECT_EQ(vimotest::messages()[0], "Chronology too long, max= 12000, age= 12001");
    EXPECT_EQ(cyr(1), 12000); // the column is left as it was
    EXPECT_EQ(crn(1, 1), 0.25);
}

TEST_F(VimoChain, WholeChainGivesNumbers) {
    using namespace vimodata;
    cf = 1;
    for (int k = 1; k <= 5; ++k) {
        std::vector<double> w = ar_series(80 + 10 * k, {0.5}, static_cast<unsigned>(k), 0.0);
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = std::exp(0.3 * w[i]) * (2.0 - static_cast<double>(i) / 150.0);
        vimotest::add_core(vimotest::numbered("C", k), 1800 + 5 * k, w);
    }
    ASSERT_TRUE(vimoutil::data_man2());
    for (int p = 1; p < ad(nc + 1); ++p) {
        EXPECT_TRUE(std::isfinite(ax(p)));
        EXPECT_TRUE(std::isfinite(tx(p)));
    }
    for (int j = 1; j <= cyr(1); ++j)
        EXPECT_TRUE(std::isfinite(crn(j, 1)));
}

} // namespace
