// The running-lines and super smoothers against fits computed by the test, and entry 15.
#include "figures/plot/supsmu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/rng.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"

namespace {

using V = std::vector<double>;
core::Span1<const double> sup_c(const V& v) {
    return core::Span1<const double>(v.data(), static_cast<int>(v.size()));
}
core::Span1<double> m(V& v) { return core::Span1<double>(v.data(), static_cast<int>(v.size())); }

// A noisy series on x = 1..n (or on [0, 1) when `unit`).
void noisy(int n, bool unit, V& x, V& y) {
    core::Rng rng(7);
    x.resize(static_cast<std::size_t>(n));
    y.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = unit ? i / static_cast<double>(n) : i + 1.0;
        y[static_cast<std::size_t>(i)] = std::sin(6.0 * i / n) + rng.uniform() - 0.5;
    }
}

V smooth(const V& x, const V& y, const V& w, double span, int iper, double vsmlsq) {
    V s(x.size()), r(x.size());
    plot::smooth(static_cast<int>(x.size()), sup_c(x), sup_c(y), sup_c(w), span, iper, vsmlsq, m(s), m(r));
    return s;
}
V supsmu(const V& x, const V& y, const V& w, int iper, double span, double alpha) {
    V s(x.size());
    plot::supsmu(static_cast<int>(x.size()), sup_c(x), sup_c(y), sup_c(w), iper, span, alpha, m(s));
    return s;
}

// A second, direct form of the smoothers for ordinary data with distinct abscissae: each window
// is summed afresh (no running updates), so a slip in the sliding sums, the half-width, the
// window ends, the leave-one-out divisor or the span mixing shows as a different number.
struct Direct {
    const V& x;
    const V& w;
    double vsmlsq;

    // Running lines at `span`; residuals into r when r is given.
    V lines(const V& y, double span, V* r) const {
        const int n = static_cast<int>(x.size());
        const int ibw = std::max(2, static_cast<int>(std::floor(0.5 * span * n + 0.5)));
        V s(x.size());
        if (r)
            r->assign(x.size(), 0.0);
        for (int j = 1; j <= n; ++j) {
            int lo = 1, hi = n;
            if (2 * ibw + 1 <= n) {
                lo = std::clamp(j - ibw, 1, n - 2 * ibw);
                hi = lo + 2 * ibw;
            }
            double sw = 0, sx = 0, sy = 0;
            for (int i = lo; i <= hi; ++i) {
                const auto u = static_cast<std::size_t>(i - 1);
                sw += w[u];
                sx += w[u] * x[u];
                sy += w[u] * y[u];
            }
            const double xm = sx / sw, ym = sy / sw;
            double sxx = 0, sxy = 0;
            for (int i = lo; i <= hi; ++i) {
                const auto u = static_cast<std::size_t>(i - 1);
                sxx += w[u] * (x[u] - xm) * (x[u] - xm);
                sxy += w[u] * (x[u] - xm) * (y[u] - ym);
            }
            const auto u = static_cast<std::size_t>(j - 1);
            const double slope = sxx > vsmlsq ? sxy / sxx : 0.0;
            s[u] = ym + slope * (x[u] - xm);
            if (r) {
                double lev = 1.0 / sw;
                if (sxx > vsmlsq)
                    lev += (x[u] - xm) * (x[u] - xm) / sxx;
                (*r)[u] = std::abs(y[u] - s[u]) / (1.0 - w[u] * lev);
            }
        }
        return s;
    }

    V super(const V& y, double alpha) const {
        const std::size_t n = x.size();
        const double spans[3] = {0.05, 0.2, 0.5};
        V fit[3], res[3];
        for (int k = 0; k < 3; ++k) {
            V r;
            fit[k] = lines(y, spans[k], &r);
            res[k] = lines(r, 0.2, nullptr);
        }
        V pick(n);
        for (std::size_t p = 0; p < n; ++p) {
            int best = 0;
            for (int k = 1; k < 3; ++k)
                if (res[k][p] < res[best][p])
                    best = k;
            pick[p] = spans[best];
            const double rmin = res[best][p], rw = res[2][p];
            if (alpha > 0 && alpha <= 10 && rmin > 0 && rmin < rw)
                pick[p] += (0.5 - pick[p]) * std::pow(std::max(1e-7, rmin / rw), 10.0 - alpha);
        }
        const V sp = lines(pick, 0.2, nullptr);
        V mix(n);
        for (std::size_t p = 0; p < n; ++p) {
            const double s = std::clamp(sp[p], 0.05, 0.5);
            if (s < 0.2) {
                const double f = (0.2 - s) / 0.15;
                mix[p] = (1 - f) * fit[1][p] + f * fit[0][p];
            } else {
                const double f = (s - 0.2) / 0.3;
                mix[p] = (1 - f) * fit[1][p] + f * fit[2][p];
            }
        }
        return lines(mix, 0.05, nullptr);
    }
};

// Automatic span on an odd and an even ring count (101 and 240 rings, as a tree's series), with
// unequal weights on one of them: the running-lines fits and their cross-validated residuals at
// all three spans, then the whole super smooth, against the direct form. The series mixes a slow
// trend, a burst of fast wiggles and noise, so every span is chosen somewhere.
TEST(Smooth, WindowIsALocalWeightedLeastSquaresLine) {
    // Span 0.2 of 30 points: half-width 3, so point 10 uses points 7..13; the ends use the first
    // and last 7, as the direct form above fits each window afresh.
    V x, y;
    noisy(30, false, x, y);
    V w(30);
    for (int i = 0; i < 30; ++i)
        w[static_cast<std::size_t>(i)] = 1.0 + (i % 3);
    const V s = smooth(x, y, w, 0.2, 1, 0.0);
    const V direct = Direct{x, w, 0.0}.lines(y, 0.2, nullptr);
    for (std::size_t j = 0; j < 30; ++j)
        EXPECT_NEAR(s[j], direct[j], 1e-9) << j + 1;
    // Shorter than one window (4 points, window 5): the whole series is the window.
    const V x4 = {1, 2, 3, 5}, y4 = {1, 3, 2, 6}, w4 = {1, 1, 1, 1};
    const V s4 = smooth(x4, y4, w4, 0.05, 1, 0.0);
    // Least-squares line of the four points: xm 2.75, ym 3, slope 10 / 8.75.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(s4[i], 3.0 + 10.0 / 8.75 * (x4[i] - 2.75), 1e-12) << i;
    // Equal abscissae share one value: their weighted mean.
    const V xt = {1, 2, 2, 2, 3, 4, 5, 6, 7, 8}, wt = {1, 1, 2, 1, 1, 1, 1, 1, 1, 1};
    const V yt = {1, 2, 5, 3, 4, 2, 6, 3, 5, 4};
    const V st = smooth(xt, yt, wt, 0.5, 1, 0.0);
    EXPECT_EQ(st[1], st[2]);
    EXPECT_EQ(st[2], st[3]);
}

TEST(Supsmu, EqualAbscissaeFixedSpanAndStraightLine) {
    const V same = {2, 2, 2}, ys = {1, 4, 10}, ws = {1, 2, 1};
    for (double v : supsmu(same, ys, ws, 1, 0.0, 0.0))
        EXPECT_DOUBLE_EQ(v, 19.0 / 4.0);
    V x, y;
    noisy(40, false, x, y);
    const V w(40, 1.0);
    // Span above 0: one running-lines pass with vsmlsq from the interquartile distance x(30) - x(10).
    EXPECT_EQ(supsmu(x, y, w, 1, 0.3, 5.0), smooth(x, y, w, 0.3, 1, (0.001 * 20.0) * (0.001 * 20.0)));
    V line(40);
    for (std::size_t i = 0; i < 40; ++i)
        line[i] = 0.5 + 0.25 * x[i];
    const V back = supsmu(x, line, w, 1, 0.0, 5.0);
    for (std::size_t i = 0; i < 40; ++i)
        EXPECT_NEAR(back[i], line[i], 1e-9) << i;
}

// alpha 10 takes every point's span to the woofer's (its residual is never below the least),
// so the result is the woofer smooth smoothed at 0.05; alpha 0 leaves the chosen spans.
TEST(Supsmu, BassControl) {
    V x, y;
    noisy(60, false, x, y);
    const V w(60, 1.0);
    const double vs = (0.001 * 30.0) * (0.001 * 30.0);
    const V wo = smooth(x, y, w, 0.5, 1, vs);
    const V want = smooth(x, wo, w, 0.05, -1, vs);
    const V got10 = supsmu(x, y, w, 1, 0.0, 10.0);
    for (std::size_t i = 0; i < 60; ++i)
        EXPECT_NEAR(got10[i], want[i], 1e-12) << i;
    const V got0 = supsmu(x, y, w, 1, 0.0, 0.0);
    double diff = 0;
    for (std::size_t i = 0; i < 60; ++i)
        diff = std::max(diff, std::abs(got0[i] - want[i]));
    EXPECT_GT(diff, 1e-3);
    EXPECT_EQ(supsmu(x, y, w, 1, 0.0, 11.0), got0); // above 10: no bass adjustment
}

// Periodic mode wraps the window (the ends differ from ordinary mode); an x outside [0, 1] falls
// back to ordinary mode.
TEST(Supsmu, PeriodicAndFallback) {
    V x, y;
    noisy(50, true, x, y);
    const V w(50, 1.0);
    const V per = supsmu(x, y, w, 2, 0.0, 0.0), ord = supsmu(x, y, w, 1, 0.0, 0.0);
    EXPECT_GT(std::abs(per.front() - ord.front()), 1e-6);
    V xs = x;
    for (double& v : xs)
        v -= 0.01; // the first x below 0
    EXPECT_EQ(supsmu(xs, y, w, 2, 0.0, 0.0), supsmu(xs, y, w, 1, 0.0, 0.0));
}

class SupSmo : public testsupport::SetPage {
  protected:
    SupSmo() : SetPage("supsmo", core::Program::sylvor, {"raw", "a/b/Plot"}, plot::reset) {}
    // `count` series of 30 + i rings from 1900 + i.
    static void write(int count) {
        std::string t;
        for (int i = 1; i <= count; ++i) {
            std::vector<int> v;
            for (int j = 0; j < 30 + i; ++j)
                v.push_back(500 + 300 * ((j * 7 + i) % 5) + 1000 / (j + 1));
            char name[9];
            std::snprintf(name, sizeof name, "FN%02d", i);
            t += fixtures::tucson(name, 1900 + i, v, -9999);
        }
        fixtures::write_file("../../raw/finnmrg.raw", t);
    }
};

// Series 15's fitted values are its super smooth (x the ring number, alpha 5); the figure draws
// widths and curve with their captions, the same again; fewer than 15 series end the study.
TEST_F(SupSmo, FifteenthSeriesAndItsFigure) {
    using namespace detdata;
    write(16);
    gfx::test::click(2800, 50);
    plot::pl_plot(15, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    const int n = yr(15);
    ASSERT_EQ(n, 45);
    V xs(45), ys(45), ws(45, 1.0);
    for (int j = 1; j <= n; ++j) {
        xs[static_cast<std::size_t>(j - 1)] = j;
        ys[static_cast<std::size_t>(j - 1)] = x(ad(15) + j - 1);
    }
    const V want = supsmu(xs, ys, ws, 1, 0.0, 5.0);
    for (int j = 1; j <= n; ++j)
        EXPECT_EQ(cx(ad(15) + j - 1), want[static_cast<std::size_t>(j - 1)]) << j;
    gfx::erase();
    plot::sup_smod();
    testsupport::expect_captions({{"Ring Width", 640, 140, 9, 22}, {"Smooth Curve", 1520, 140, 12, 22}});
    int widths = 0, curve = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour == 9)
            ++widths;
        if (l.colour == 12) {
            ++curve;
            EXPECT_EQ(l.width, 4);
        }
    }
    EXPECT_EQ(widths, n - 1);
    EXPECT_EQ(curve, n - 1);

    write(14);
    answer(1);
    plot::sup_smo();
    EXPECT_EQ(testsupport::messages().back(), "finnmrg.raw holds fewer than 15 series - study ended");
    gfx::erase();
    plot::sup_smod();
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace

namespace {

TEST(Supsmu, AutomaticSpanAgainstDirectForm) {
    for (const int n : {101, 240}) {
        V x(static_cast<std::size_t>(n)), y(x.size()), w(x.size(), 1.0);
        core::Rng rng(static_cast<unsigned>(n));
        for (int i = 1; i <= n; ++i) {
            const auto u = static_cast<std::size_t>(i - 1);
            x[u] = i;
            y[u] = 2.0 * std::exp(-i / 40.0) + (i > n / 2 && i < 3 * n / 4 ? 0.8 * std::sin(i * 1.3) : 0.0) +
                   0.3 * (rng.uniform() - 0.5);
            if (n == 240)
                w[u] = 1.0 + (i % 4) * 0.5;
        }
        // Interquartile distance: x(3 (n / 4)) - x(n / 4).
        const double scale = 3 * (n / 4) - n / 4;
        const double vs = (0.001 * scale) * (0.001 * scale);
        const Direct d{x, w, vs};
        for (const double span : {0.05, 0.2, 0.5}) {
            V s(x.size()), r(x.size()), rr;
            plot::smooth(n, sup_c(x), sup_c(y), sup_c(w), span, 1, vs, m(s), m(r));
            const V ds = d.lines(y, span, &rr);
            for (std::size_t i = 0; i < x.size(); ++i) {
                EXPECT_NEAR(s[i], ds[i], 1e-10) << n << " span " << span << " point " << i + 1;
                EXPECT_NEAR(r[i], rr[i], 1e-10) << n << " span " << span << " residual " << i + 1;
            }
        }
        for (const double alpha : {0.0, 5.0, 8.0}) {
            const V got = supsmu(x, y, w, 1, 0.0, alpha), want = d.super(y, alpha);
            for (std::size_t i = 0; i < x.size(); ++i)
                EXPECT_NEAR(got[i], want[i], 1e-10) << n << " alpha " << alpha << " point " << i + 1;
        }
    }
}

// A bent line with a trace of noise: away from the bend the tweeter's residuals are some 1e-9,
// under a 1e-7 share of the woofer's, so alpha near 10 lifts those spans by the floored ratio.
TEST(Supsmu, BassControlAtTheResidualFloor) {
    const int n = 200;
    V x(n), y(n), w(n, 1.0);
    core::Rng rng(11);
    for (int i = 1; i <= n; ++i) {
        const auto u = static_cast<std::size_t>(i - 1);
        x[u] = i;
        y[u] = 0.05 * std::abs(i - 100) + 1e-9 * (rng.uniform() - 0.5);
    }
    const double scale = 3 * (n / 4) - n / 4;
    const Direct d{x, w, (0.001 * scale) * (0.001 * scale)};
    for (const double alpha : {9.9, 9.99}) {
        const V got = supsmu(x, y, w, 1, 0.0, alpha), want = d.super(y, alpha);
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-10) << "alpha " << alpha << " point " << i + 1;
    }
}

} // namespace
