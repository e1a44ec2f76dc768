// Curve fits of the detrending (see curvefit.h).
#include "engine/curvefit.h"

#include <algorithm>
#include <cmath>

#include "core/fields.h"
#include "engine/parallel.h"

namespace stand {

using core::Span1;
using core::Vec1;

namespace {

constexpr double kTwoPi = 6.283185307179587;
constexpr double kFail = -999.0;

// Weight of the roughness penalty of a row whose period is p years: the spline built with it
// passes exactly half of the amplitude of a wave of length p.
double roughness(int p) {
    double c = std::cos(kTwoPi / static_cast<double>(p));
    return 2.0 * (c - 1.0) * (c - 1.0) / (2.0 + c);
}

// Natural cubic smoothing spline at unit spacing: v(1..n), n >= 3, row weights e(1..n-2),
// result into g(1..n). Solves (Q'Q + S) gamma = Q'v, a five-band system, by a banded Cholesky
// factorisation, then g = v - Q gamma. S holds the roughness weights: 4 e(i) on the diagonal and
// e(i) coupling row i to row i-1, so with one weight for all rows S = e (1,4,1).
// Where the weight rises more than 4 times from row i-1 to row i (the period falls below about
// 0.7 of the row before), that coupling is held at 2 sqrt(e(i) e(i-1)). Then S = D K D with
// D = diag(sqrt e) and K of diagonal 4 and off-diagonals at most 2: S is positive semi-definite,
// the system positive definite, and the smoother never amplifies a wave.
// Uncapped, a long wave crossing zero at such a jump gets a negative penalty: the spline
// amplifies it many times, and where Q'Q + S turns indefinite the factorisation fails.
void smooth(int n, const Vec1<double>& v, const Vec1<double>& e, Span1<double> g) {
    const int m = n - 2;
    Vec1<double> d(m), l1(m), l2(m), z(m), gam(m); // L(i,i), L(i,i-1), L(i,i-2), forward, solution
    for (int i = 1; i <= m; ++i) {
        double mii = 6.0 + 4.0 * e(i);
        double mi1 = (i >= 2 ? std::min(e(i), 2.0 * std::sqrt(e(i) * e(i - 1))) : e(i)) - 4.0;
        double a2 = i >= 3 ? 1.0 / d(i - 2) : 0.0;
        double a1 = i >= 2 ? (mi1 - (i >= 3 ? a2 * l1(i - 1) : 0.0)) / d(i - 1) : 0.0;
        l2(i) = a2;
        l1(i) = a1;
        d(i) = std::sqrt(mii - a2 * a2 - a1 * a1);
        double r = v(i) - 2.0 * v(i + 1) + v(i + 2);
        if (i >= 2)
            r -= a1 * z(i - 1);
        if (i >= 3)
            r -= a2 * z(i - 2);
        z(i) = r / d(i);
    }
    for (int i = m; i >= 1; --i) {
        double r = z(i);
        if (i + 1 <= m)
            r -= l1(i + 1) * gam(i + 1);
        if (i + 2 <= m)
            r -= l2(i + 2) * gam(i + 2);
        gam(i) = r / d(i);
    }
    for (int k = 1; k <= n; ++k) {
        double q = 0.0;
        if (k - 2 >= 1)
            q += gam(k - 2);
        if (k - 1 >= 1 && k - 1 <= m)
            q -= 2.0 * gam(k - 1);
        if (k <= m)
            q += gam(k);
        g(k) = v(k) - q;
    }
}

Vec1<double> copy_of(int n, Span1<const double> y) {
    Vec1<double> v(n);
    for (int k = 1; k <= n; ++k)
        v(k) = y(k);
    return v;
}

void put(int n, const Vec1<double>& v, Span1<double> g) {
    for (int k = 1; k <= n; ++k)
        g(k) = v(k);
}

// A fit that could not be made: every fitted value -999 (the caller falls back).
void fail_all(int n, Span1<double> g) {
    for (int k = 1; k <= n; ++k)
        g(k) = kFail;
}

bool finite_all(int n, Span1<double> g) {
    for (int k = 1; k <= n; ++k)
        if (!std::isfinite(g(k)))
            return false;
    return true;
}

// Spline of v(1..n) with period p(i) for row i; a period of 0 years has no spline and leaves
// the values as they are.
template <class Period> void spline_periods(int n, const Vec1<double>& v, Period period, Span1<double> g) {
    if (n <= 2) {
        put(n, v, g);
        return;
    }
    Vec1<double> e(n - 2);
    for (int i = 1; i <= n - 2; ++i) {
        int p = period(i);
        if (p == 0) {
            put(n, v, g);
            return;
        }
        e(i) = roughness(p);
    }
    smooth(n, v, e, g);
}

// Least-squares line through (x, y(x)) over the positions x = 1..n with flag(x); writes g for
// every position. Fewer than two positions, or a result that is not finite, is a failed fit.
template <class Flag>
void line_fit(int n, Span1<const double> y, Span1<double> g, Flag flag, double& slope, double& intercept,
              double& x0) {
    if (n <= 0)
        return;
    double c = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int k = 1; k <= n; ++k) {
        if (!flag(k))
            continue;
        double x = k;
        c += 1.0;
        sx += x;
        sy += y(k);
        sxx += x * x;
        sxy += x * y(k);
    }
    double b = (c * sxy - sx * sy) / (c * sxx - sx * sx);
    double a = sy / c - b * sx / c;
    if (c < 2.0 || !std::isfinite(b) || !std::isfinite(a)) {
        slope = kFail;
        intercept = 0.0;
        x0 = 0.0;
        fail_all(n, g);
        return;
    }
    slope = b;
    intercept = a;
    for (int k = 1; k <= n; ++k)
        g(k) = b * k + a;
    if (b != 0.0)
        x0 = -a / b;
}

} // namespace

void splinec(int n, Span1<const double> y, Span1<const int> p, Span1<double> g) {
    if (n <= 0)
        return;
    spline_periods(
        n, copy_of(n, y), [&](int i) { return p(i); }, g);
}

void splinet(int n, Span1<const double> y, int s, Span1<double> g) {
    if (n <= 0)
        return;
    spline_periods(
        n, copy_of(n, y), [s](int) { return s; }, g);
}

void spline3(int n, Span1<const double> y, Span1<const int> cnt, int a0, Span1<double> g, int hold) {
    if (n <= 0)
        return;
    Vec1<double> v = copy_of(n, y);
    int m = 0; // last position with more than 3 rings
    for (int k = n; k >= 1; --k) {
        if (cnt(k) > 3) {
            m = k;
            break;
        }
    }
    if (m <= 1) {
        put(n, v, g);
        return;
    }
    spline_periods(
        m, v, [a0](int k) { return a0 + k; }, g);
    if (hold != 0) {
        for (int k = m + 1; k <= n; ++k)
            g(k) = g(m);
        return;
    }
    // Flat from the minimum of the last third of the supported range onwards.
    int q = 2 * m / 3;
    for (int k = 2 * m / 3; k <= m; ++k)
        if (g(k) < g(q))
            q = k;
    for (int k = q + 1; k <= n; ++k)
        g(k) = g(q);
}

void spline_miss(int n, Span1<const double> y, int s, Span1<double> g, Span1<const int> ok) {
    if (n <= 0)
        return;
    int c = 0;
    for (int k = 1; k <= n; ++k)
        if (ok(k) != 0)
            ++c;
    if (c == 0)
        return;
    Vec1<double> w(c);
    int j = 0;
    for (int k = 1; k <= n; ++k)
        if (ok(k) != 0)
            w(++j) = y(k);
    splinet(c, w, s, w);
    // Back to the positions: a missing value takes the fit of the next present value, a
    // trailing gap that of the last present value.
    j = c;
    for (int k = n; k >= 1; --k) {
        if (ok(k) != 0)
            g(k) = w(j--);
        else
            g(k) = k == n ? w(c) : g(k + 1);
    }
}

void curvet(int n, Span1<const double> y, Span1<double> g, Span1<double> par) {
    auto fail = [&] {
        if (n >= 1)
            g(1) = kFail;
        par(2) = kFail;
    };
    for (int t = 1; t <= n; ++t)
        g(t) = 0.0;
    if (n <= 19) {
        detail::say("CURVE: Only " + core::fmt_i(n, 3) + " values, no exp fitted");
        fail();
        return;
    }
    double s = 0.0;
    for (int t = 1; t <= n; ++t)
        s += y(t);
    double m1 = 0.0, m2 = 0.0;
    for (int t = 1; t <= 10; ++t) {
        m1 += y(t);
        m2 += y(n - 10 + t);
    }
    m1 /= 10.0;
    m2 /= 10.0;
    double b = (std::log(m1) - std::log(m2)) / (n - 10);
    if (std::isnan(b) || b < 1e-8)
        b = 1e-8;

    // Squared error of the best A*exp(-beta*t) + K for a rate beta; false when beta cannot be
    // evaluated. g holds exp(-beta*t).
    double amp = 0.0, lev = 0.0;
    auto eval = [&](double beta, double& err) {
        if (std::abs(beta) * n > 112.8)
            return false;
        double se = 0.0, see = 0.0, sey = 0.0;
        for (int t = 1; t <= n; ++t) {
            double e = std::exp(-t * beta);
            g(t) = e;
            se += e;
            see += e * e;
            sey += e * y(t);
        }
        if (se > 1e15 || see > 1e15 || se < 1e-15 || see < 1e-15)
            return false;
        lev = (s * see - se * sey) / (n * see - se * se);
        amp = (s - n * lev) / se;
        err = 0.0;
        for (int t = 1; t <= n; ++t) {
            double d = y(t) - lev - amp * g(t);
            err += d * d;
        }
        return true;
    };

    // Search on the rate: the step doubles while the best candidate moves, and halves for
    // good once the middle one has been kept.
    double h = 0.0005;
    double eb = 0.0;
    bool narrowing = false;
    int stopped = 0;
    for (int r = 1; r <= 34 && stopped == 0; ++r) {
        double el = 0.0, eu = 0.0;
        if (!eval(b - h, el)) {
            fail();
            return;
        }
        if (r == 1 && !eval(b, eb)) {
            fail();
            return;
        }
        if (!eval(b + h, eu)) {
            fail();
            return;
        }
        int pick = 0; // -1 lower, 0 middle, +1 upper
        double ecur = eb;
        if (eb > el) {
            pick = -1;
            ecur = el;
        }
        if (ecur > eu) {
            pick = 1;
            ecur = eu;
        }
        if (pick == 0)
            narrowing = true;
        b += pick * h;
        eb = ecur;
        if (!narrowing) {
            h *= 2.0;
        } else {
            h /= 2.0;
            if (h <= 5e-7)
                stopped = r;
        }
    }
    if (stopped == 0) {
        detail::say("CURVE: Over 34 iterations, ");
        fail();
        return;
    }

    // Amplitude and level of the chosen rate.
    double err = 0.0;
    if (!eval(b, err) || !std::isfinite(amp) || !std::isfinite(lev)) {
        fail();
        return;
    }
    if (lev > 9999.0 || amp <= 1e-15 || b < 1e-15)
        b = 0.0;
    for (int t = 1; t <= n; ++t)
        g(t) = amp * std::exp(-t * b) + lev;
    if (!finite_all(n, g)) {
        fail();
        return;
    }
    par(1) = amp;
    par(2) = b;
    par(5) = lev;
    par(6) = stopped;
    par(7) = s;
}

void hughdi(Span1<const double> y, int n, Span1<double> g, Span1<double> par, Span1<const int> ok, int a1) {
    if (n <= 0)
        return;
    auto age = [a1](int k) { return static_cast<double>(a1) + k - 1; };
    double cnt = 0, st = 0, stt = 0, sl = 0, sll = 0, stl = 0, sy = 0, sly = 0, sty = 0;
    for (int k = 1; k <= n; ++k) {
        double t = age(k);
        if (ok(k) == 0 || y(k) <= 1e-15 || t <= 1e-15)
            continue;
        double lt = std::log(t), ly = std::log(y(k));
        cnt += 1.0;
        st += t;
        stt += t * t;
        sl += lt;
        sll += lt * lt;
        stl += t * lt;
        sy += ly;
        sly += lt * ly;
        sty += t * ly;
    }
    auto degenerate = [&] {
        fail_all(n, g);
        par(2) = kFail;
    };
    if (cnt < 3.0) {
        degenerate();
        return;
    }
    // Normal equations of ln y = alpha + b ln t + c t, by Cramer's rule.
    auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                   double a32, double a33) {
        return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    };
    double det = det3(cnt, sl, st, sl, sll, stl, st, stl, stt);
    if (det == 0.0) {
        degenerate();
        return;
    }
    double alpha = det3(sy, sl, st, sly, sll, stl, sty, stl, stt) / det;
    double b = det3(cnt, sy, st, sl, sly, stl, st, sty, stt) / det;
    double c = det3(cnt, sl, sy, sl, sll, sly, st, stl, sty) / det;
    double a = std::exp(alpha);
    for (int k = 1; k <= n; ++k)
        g(k) = a * std::pow(age(k), b) * std::exp(c * age(k));
    // Scale the curve to the sum of the present values.
    double sres = 0.0, sg = 0.0;
    for (int k = 1; k <= n; ++k) {
        if (ok(k) == 0)
            continue;
        sres += y(k) - g(k);
        sg += g(k);
    }
    double f = 1.0 + sres / sg;
    if (f != 0.0) {
        a *= f;
        for (int k = 1; k <= n; ++k)
            g(k) *= f;
    }
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !finite_all(n, g)) {
        degenerate();
        return;
    }
    par(1) = a;
    par(2) = b;
    par(3) = c;
}

void gexp(Span1<const double> y, int n, Span1<double> g, double& a, double& b, Span1<const int> ok) {
    a = 0.0;
    b = 0.0;
    if (n <= 0)
        return;
    // ln(y/t) = ln a + beta t over the present values above 1e-5.
    double m = 0.0, sx = 0.0, sy = 0.0;
    for (int k = 1; k <= n; ++k) {
        if (ok(k) == 0 || y(k) <= 1e-5)
            continue;
        m += 1.0;
        sx += k;
        sy += std::log(y(k)) - std::log(static_cast<double>(k));
    }
    double xm = sx / m, ym = sy / m;
    double sxx = 0.0, sxy = 0.0;
    for (int k = 1; k <= n; ++k) {
        if (ok(k) == 0 || y(k) <= 1e-5)
            continue;
        double dx = k - xm;
        sxx += dx * dx;
        sxy += dx * (std::log(y(k)) - std::log(static_cast<double>(k)) - ym);
    }
    bool good = m >= 2.0;
    double beta = good ? sxy / sxx : 0.0;
    double aa = std::exp(ym - beta * xm);
    if (good) {
        for (int k = 1; k <= n; ++k)
            g(k) = aa * k * std::exp(beta * k);
        good = std::isfinite(beta) && std::isfinite(aa) && finite_all(n, g);
    }
    if (!good) {
        fail_all(n, g);
        b = kFail;
        return;
    }
    a = aa;
    b = -beta;
}

void trend(int n, Span1<const double> y, Span1<double> g, double& slope, double& intercept, double& x0) {
    line_fit(
        n, y, g, [](int) { return true; }, slope, intercept, x0);
}

void trendmiss(int n, Span1<const double> y, Span1<double> g, Span1<const int> ok, double& slope,
               double& intercept, double& x0) {
    line_fit(
        n, y, g, [&](int k) { return ok(k) != 0; }, slope, intercept, x0);
}

} // namespace stand
