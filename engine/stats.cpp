// Biweight mean, median, sort and correlation (see stats.h).
#include "engine/stats.h"

#include <array>
#include <cmath>

#include "core/stop.h"

namespace stand {

using core::Span1;
using core::Vec1;

void biwgt(Span1<double> x, double c, int n, double& t, double& s) {
    if (n <= 0)
        return;
    if (n == 1) {
        t = x(1);
        s = 0.0;
        return;
    }
    double med = 0.0;
    mfs(x, n, med);
    Vec1<double> w(n);
    for (int i = 1; i <= n; ++i)
        w(i) = std::abs(x(i) - med);
    qcksrt(n, w);
    const int h = (n + 1) / 2;
    const double mad = (w(h) + w(n - h + 1)) / 2.0;
    t = med;
    if (n < 6) {
        s = 1.5 * mad;
        return;
    }
    if (mad <= 1e-6) {
        s = mad;
        return;
    }
    // Newton steps on the biweight equation sum psi((x - t) / d) = 0, psi(u) = u (1 - u^2)^2.
    const double d = c * mad;
    bool settled = false;
    for (int it = 1; it <= 10 && !settled; ++it) {
        double num = 0.0, den = 0.0;
        for (int i = 1; i <= n; ++i) {
            double u = (x(i) - t) / d;
            if (std::abs(u) < 1.0) {
                double v = 1.0 - u * u;
                num += u * v * v;
                den += v * (1.0 - 5.0 * u * u);
            }
        }
        double tn = t + d * num / den;
        double change = std::abs(tn - t);
        t = tn;
        settled = !(change > 0.001);
    }
    if (!settled)
        core::stop("BIWGT - NO CONVERGENCE");
    // Biweight scale about the location.
    double num = 0.0, den = 0.0;
    for (int i = 1; i <= n; ++i) {
        double u = (x(i) - t) / d;
        if (std::abs(u) < 1.0) {
            double v = 1.0 - u * u;
            num += (x(i) - t) * (x(i) - t) * v * v * v * v;
            den += v * (1.0 - 5.0 * u * u);
        }
    }
    s = std::sqrt(n * num / (den * (den - 1.0)));
}

void mfs(Span1<double> x, int n, double& med) {
    if (n <= 0)
        return;
    qcksrt(n, x);
    med = (x(n / 2 + 1) + x(n - n / 2)) / 2.0;
}

void qcksrt(int n, Span1<double> x) {
    constexpr int kInsertion = 7; // ranges shorter than this are sorted by straight insertion
    std::array<int, 128> stack{}; // pending ranges (l, r); the smaller part is taken first
    int top = 0;
    long fx = 0; // partition-element generator, fresh on every call
    int l = 1, r = n;
    while (true) {
        if (r - l < kInsertion) {
            for (int j = l + 1; j <= r; ++j) {
                double a = x(j);
                int i = j - 1;
                while (i >= l && x(i) > a) {
                    x(i + 1) = x(i);
                    --i;
                }
                x(i + 1) = a;
            }
            if (top == 0)
                return;
            r = stack[--top];
            l = stack[--top];
            continue;
        }
        fx = (211 * fx + 1663) % 7875;
        int q = l + static_cast<int>((r - l + 1) * (static_cast<double>(fx) * (1.0 / 7875.0)));
        // Partition about a = x(q), moving a hole from one end to the other.
        double a = x(q);
        x(q) = x(l);
        int i = l, j = r;
        while (true) {
            while (j > i && a < x(j))
                --j;
            if (j == i)
                break;
            x(i++) = x(j);
            while (i < j && x(i) < a)
                ++i;
            if (i == j)
                break;
            x(j--) = x(i);
        }
        x(i) = a;
        // Continue with the smaller part, keep the larger one.
        if (i - l < r - i) {
            stack[top++] = i + 1;
            stack[top++] = r;
            r = i - 1;
        } else {
            stack[top++] = l;
            stack[top++] = i - 1;
            l = i + 1;
        }
    }
}

namespace {

// Pearson's correlation over the positions 1..n with use(i); 0 when either has no spread.
template <class Use> double pearson(Span1<const double> x, Span1<const double> y, int n, Use use) {
    double m = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (!use(i))
            continue;
        m += 1.0;
        sx += x(i);
        sy += y(i);
    }
    if (m == 0.0)
        return 0.0;
    double xm = sx / m, ym = sy / m;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (!use(i))
            continue;
        double dx = x(i) - xm, dy = y(i) - ym;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    double d = std::sqrt(sxx * syy);
    return d > 0.0 ? sxy / d : 0.0;
}

} // namespace

void covmiss(Span1<const double> x, Span1<const double> y, Span1<const int> ok, int n, double& r, int& flag,
             int min_pairs) {
    flag = 1;
    bool all = true;
    int m = 0;
    for (int i = 1; i <= n; ++i) {
        if (ok(i) != 1)
            all = false;
        if (ok(i) != 0)
            ++m;
    }
    if (all) {
        r = pearson(x, y, n, [](int) { return true; });
        return;
    }
    if (m < min_pairs) {
        r = 2.0;
        flag = 0;
        return;
    }
    r = pearson(x, y, n, [&](int i) { return ok(i) != 0; });
}

void cov(Span1<const double> x, Span1<const double> y, int n, double& r) {
    r = pearson(x, y, n, [](int) { return true; });
}

} // namespace stand
