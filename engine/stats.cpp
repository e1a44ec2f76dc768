// Biweight mean, median, sort, correlation and spread (see stats.h).
#include "engine/stats.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/message.h"
#include "engine/engine_data.h"

namespace stand {

using core::Span1;

namespace {

bool& biwgt_warned = engine_data.biwgt_warned; // "BIWGT - NO CONVERGENCE" already shown in this run

// The values of ranks r1 and r2 (from 0; r2 is r1 or r1 + 1) of v[0..n), found by selection
// instead of a sort. Each round spreads the values over equal buckets between their least and
// greatest (bucket numbers rise with the values, so counts give ranks) and keeps only the
// buckets that hold the two ranks; a round that keeps everything ends the rounds. v and the
// scratch buf (room for n) are overwritten.
void two_ranks(double* v, int n, int r1, int r2, double* buf, double& a, double& b) {
    constexpr int kSmall = 96, kBuckets = 256;
    bool odd = false; // an infinity or not-a-number
    for (int i = 0; i < n; ++i)
        odd |= !(v[i] - v[i] == 0.0);
    if (odd) {
        // Ordered with every not-a-number after all numbers, an order that holds for every value.
        auto before = [](double p, double q) { return p < q || (q != q && p == p); };
        std::nth_element(v, v + r2, v + n, before);
        b = v[r2];
        a = r1 == r2 ? b : *std::max_element(v, v + r2, before);
        return;
    }
    while (n > kSmall) {
        double lo = v[0], hi = v[0];
        for (int i = 0; i < n; ++i) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
        // All equal, or too close for buckets: select among them directly.
        const double scale = kBuckets / (hi - lo);
        if (!(hi > lo) || !(scale > 0.0 && std::isfinite(scale)))
            break;
        auto bucket = [&](double d) { return std::min(static_cast<int>((d - lo) * scale), kBuckets - 1); };
        std::array<int, kBuckets> count{};
        for (int i = 0; i < n; ++i)
            ++count[static_cast<std::size_t>(bucket(v[i]))];
        int below = 0, k1 = 0; // values in buckets before k1
        while (below + count[static_cast<std::size_t>(k1)] <= r1)
            below += count[static_cast<std::size_t>(k1++)];
        int k2 = k1, upto = below + count[static_cast<std::size_t>(k1)];
        while (upto <= r2)
            upto += count[static_cast<std::size_t>(++k2)];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const double d = v[i];
            const int k = bucket(d);
            buf[m] = d;
            m += static_cast<int>(k >= k1) & static_cast<int>(k <= k2);
        }
        if (m == n)
            break;
        std::swap(v, buf);
        n = m;
        r1 -= below;
        r2 -= below;
    }
    std::nth_element(v, v + r2, v + n);
    b = v[r2];
    a = r1 == r2 ? b : *std::max_element(v, v + r2);
}

// Middle value of v[0..n) (the mean of the two middle values for even n), as
// (x(n/2 + 1) + x(n - n/2)) / 2 of the sorted values; v and buf are overwritten.
double middle(double* v, int n, double* buf) {
    double lower = 0.0, upper = 0.0;
    two_ranks(v, n, (n - 1) / 2, n / 2, buf, lower, upper);
    return (upper + lower) / 2.0;
}

} // namespace

void biwgt_rearm() { biwgt_warned = false; }

void biwgt(Span1<const double> x, double c, int n, double& t, double& s) {
    if (n <= 0)
        return;
    if (n == 1) {
        t = x(1);
        s = 0.0;
        return;
    }
    // Median and median absolute deviation by selection: the same values a full sort gives.
    thread_local core::Vec1<double> work, scratch;
    if (work.size() < n) {
        work.resize(n);
        scratch.resize(n);
    }
    Span1<double> w(work.data(), n);
    for (int i = 1; i <= n; ++i)
        w(i) = x(i);
    const double med = middle(work.data(), n, scratch.data());
    for (int i = 1; i <= n; ++i)
        w(i) = std::abs(x(i) - med);
    const double mad = middle(work.data(), n, scratch.data());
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
    // Not settled: the last estimate stands; the user hears of it once per run.
    if (!settled && !biwgt_warned) {
        biwgt_warned = true;
        core::message("BIWGT - NO CONVERGENCE");
    }
    // Steps that ran off (a zero denominator) leave the median.
    if (!std::isfinite(t))
        t = med;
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
    // About an estimate that has not settled, den may lie below 1: the scale of small samples.
    if (!std::isfinite(s))
        s = 1.5 * mad;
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

bool has_spread(Span1<const double> x, int n, double& mean, double& sd) {
    mean = 0.0;
    sd = 0.0;
    if (n < 2)
        return false;
    double s = 0.0, big = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(x(i)))
            return false;
        s += x(i);
        big = std::max(big, std::fabs(x(i)));
    }
    mean = s / n;
    double q = 0.0;
    for (int i = 1; i <= n; ++i)
        q += (x(i) - mean) * (x(i) - mean);
    sd = std::sqrt(q / (n - 1));
    if (std::isfinite(sd) && sd > kNoSpread * big)
        return true;
    sd = 0.0;
    return false;
}

bool has_spread(Span1<const double> x, int n) {
    double mean = 0.0, sd = 0.0;
    return has_spread(x, n, mean, sd);
}

} // namespace stand
