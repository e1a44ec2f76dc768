#include "engine/chron_mean.h"

#include <array>
#include <cmath>

#include "core/rng.h"
#include "core/row.h"
#include "engine/engine_data.h"
#include "engine/stats.h"
#include "series/options.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;

// Work space held between calls (engine_data.h).
core::Vec1<double>& block_vals = engine_data.block_vals;
core::Vec1<int>& members = engine_data.members;
core::Vec1<int>& rank_idx1 = engine_data.rank_idx1;
core::Vec1<int>& rank_idx2 = engine_data.rank_idx2;
core::Vec1<double>& deviates = engine_data.deviates;

// Sums S in xcrn(., c) and sums of squares in xcsd(., c) become the mean and the standard
// deviation (floored at sqrt(0.001 / (n - 1)); 0 with 3 or fewer rings).
void finish_column(int c) {
    for (int p = 1; p <= kYearCap; ++p) {
        const double s = xcrn(p, c);
        const double ss = xcsd(p, c);
        const int n = xnum(p, c);
        if (cok(p, c) == 1 && n > 0)
            xcrn(p, c) = s / n;
        if (n > 3) {
            double q = ss - s * (s / n);
            if (!(q >= 0.001))
                q = 0.001;
            xcsd(p, c) = std::sqrt(q / (n - 1));
        } else {
            xcsd(p, c) = 0.0;
        }
    }
}

// Calls f(p, pos) for every measured ring of series i whose year lies in chronology rows
// from..to (within the year capacity): p the row of its year, pos its pool position.
template <class F> void each_row(int i, F f, int from = 1, int to = kYearCap) {
    // Ring k lies in row p0 + k; the rings outside the rows are left out before the loop.
    const long p0 = static_cast<long>(fy(i)) - xfy;
    const int k1 = static_cast<int>(std::max<long>(1, std::max(from, 1) - p0));
    const int k2 = static_cast<int>(std::min<long>(yr(i), std::min(to, kYearCap) - p0));
    for (int k = k1; k <= k2; ++k) {
        const int pos = ad(i) + k - 1;
        if (xok(pos) == 1)
            f(static_cast<int>(p0 + k), pos);
    }
}

// Biweight location and scale of vals(1..m): 1.0 and 0 without values, the value and 0 for one.
void robust_year(core::Span1<const double> vals, int m, double& loc, double& scale) {
    if (m == 0) {
        loc = 1.0;
        scale = 0.0;
    } else if (m == 1) {
        loc = vals(1);
        scale = 0.0;
    } else {
        biwgt(vals, 7.5, m, loc, scale);
    }
}

// Biweight chronology of v in column c, rows first..last, over the present rings of the series
// in group g (every series when g is 0). A block of rows is taken at a time: the values of each
// row of the block are gathered in series order, each row in its own stretch of block_vals,
// small enough to stay in the cache, so the pool is read once and no series is searched for
// every year.
void robust_rows(const core::Vec1<double>& v, int g, int first, int last, int c) {
    first = std::max(first, 1);
    last = std::min(last, kYearCap);
    if (first > last)
        return;
    if (members.size() < std::max(nc, 1))
        members.resize(std::max(nc, 1));
    int count = 0;
    for (int i = 1; i <= nc; ++i)
        if (g == 0 || trm(i) == g)
            members(++count) = i;
    constexpr int kBlock = 16;
    const int stretch = std::max(count, 1);
    if (block_vals.size() < kBlock * stretch)
        block_vals.resize(kBlock * stretch);
    for (int b1 = first; b1 <= last; b1 += kBlock) {
        const int b2 = std::min(b1 + kBlock - 1, last);
        std::array<int, kBlock> m{}; // values gathered for rows b1, b1 + 1, ...
        for (int j = 1; j <= count; ++j)
            each_row(
                members(j),
                [&](int p, int pos) {
                    int& n = m[static_cast<std::size_t>(p - b1)];
                    block_vals((p - b1) * stretch + ++n) = v(pos);
                },
                b1, b2);
        for (int p = b1; p <= b2; ++p) {
            const int n = m[static_cast<std::size_t>(p - b1)];
            robust_year(core::Span1<const double>(block_vals, (p - b1) * stretch + 1, n), n, xcrn(p, c),
                        xcsd(p, c));
        }
    }
}

// Cambial age or radius class forced into the curve tables.
int radius_class(double radius, int cap) {
    const long r = std::lround(radius);
    return core::clamp_row(r > cap ? cap : (r < 0 ? 0 : static_cast<int>(r)), cap);
}

// Sums of squares in sq(., g) become the standard deviation (into mssd) and the standard
// error (into mserr) of the values of the curve with means val, counts cnt, flags ok, over
// classes first(g)..last(g), for the groups in use and column 12. sq may be a copy of mssd or
// mserr: the results are written in place.
void finish_curves(const core::Mat1<double>& sq, const core::Mat1<double>& val, const core::Mat1<int>& cnt,
                   const core::Mat1<int>& ok, const core::Vec1<int>& first, const core::Vec1<int>& last) {
    const int cap = max_classes();
    auto finish = [&](int g) {
        for (int a = std::max(first(g), 1); a <= std::min(last(g), cap); ++a) {
            if (ok(a, g) == 1) {
                const int n = cnt(a, g);
                double q = sq(a, g) - n * val(a, g) * val(a, g);
                if (!(q >= 0.001))
                    q = 0.001;
                const double sd = std::sqrt(q / std::max(n - 1, 1));
                mssd(a, g) = sd;
                mserr(a, g) = sd / std::sqrt(static_cast<double>(n));
            } else {
                mssd(a, g) = 0.0;
                mserr(a, g) = 0.0;
            }
        }
    };
    for (int g = 1; g <= std::min(cur, kCols - 1); ++g)
        finish(g);
    finish(12);
}

} // namespace

void arith_mean(const core::Vec1<double>& v) {
    for (int p = 1; p <= kYearCap; ++p) {
        xcrn(p, 12) = 0.0;
        xcsd(p, 12) = 0.0;
    }
    for (int i = 1; i <= nc; ++i) {
        each_row(i, [&](int p, int pos) {
            xcrn(p, 12) += v(pos);
            xcsd(p, 12) += v(pos) * v(pos);
        });
    }
    finish_column(12);
}

void robust_mean(const core::Vec1<double>& v) { robust_rows(v, 0, 1, xyr, 12); }

void arith_means() {
    xcrn.fill(0.0);
    xcsd.fill(0.0);
    for (int i = 1; i <= nc; ++i) {
        const int g = trm(i);
        if (g < 1 || g > kCols - 1)
            continue;
        each_row(i, [&](int p, int pos) {
            xcrn(p, g) += dx(pos);
            xcsd(p, g) += dx(pos) * dx(pos);
        });
    }
    for (int g = 1; g <= std::min(cur, kCols - 1); ++g)
        finish_column(g);
}

void robust_means() {
    for (int g = 1; g <= std::min(cur, kCols - 1); ++g)
        robust_rows(dx, g, xfa(g), xla(g), g);
}

void crn_sdev() {
    if (!(src > 1 && bfc > 1))
        return;
    core::Vec1<double> s(kYearCap, 0.0), ss(kYearCap, 0.0);
    for (int i = 1; i <= nc; ++i) {
        each_row(i, [&](int p, int pos) {
            s(p) += dx(pos);
            ss(p) += dx(pos) * dx(pos);
        });
    }
    for (int p = 1; p <= std::min(xyr, kYearCap); ++p) {
        const int n = xnum(p, 12);
        if (n < 4) {
            xcsd(p, 12) = 0.0;
        } else {
            // A sum that cancels to just below zero is a spread of 0, not a non-number.
            const double q = std::max(ss(p) - s(p) * s(p) / n, 0.0);
            xcsd(p, 12) = std::sqrt(q / (n - 1));
        }
    }
}

void rcs_sdev() {
    const int cap = max_classes();
    mssd.fill(0.0);
    for (int i = 1; i <= nc; ++i) {
        const int g = trr(i);
        if (g < 1 || g > kCols - 1)
            continue;
        const int a1 = poo == 1 ? fy(i) - pth(i) + 1 : 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ad(i) + k - 1;
            if (xok(pos) != 1)
                continue;
            const int a = core::clamp_row(a1 + k - 1, cap);
            const double f2 = fx(pos) * fx(pos);
            mssd(a, g) += f2;
            mssd(a, 12) += f2;
        }
    }
    // The sums are read from a copy: mssd receives the results in place.
    finish_curves(core::Mat1<double>(mssd), mval, mcnt, mok, sfy, sly);
}

void rcs_dsdev() {
    const int cap = max_classes();
    mserr.fill(0.0);
    for (int i = 1; i <= nc; ++i) {
        const int g = trr(i);
        if (g < 1 || g > kCols - 1)
            continue;
        double radius = poo == 1 ? pthr(i) : 1.0;
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ad(i) + k - 1;
            if (xok(pos) == 1) {
                const int d = radius_class(radius, cap);
                const double f2 = fx(pos) * fx(pos);
                mserr(d, g) += f2;
                mserr(d, 12) += f2;
            }
            radius += x(pos);
        }
    }
    finish_curves(core::Mat1<double>(mserr), dval, dcnt, dok, dfy, dly);
}

void norm_distrib() {
    const int n = nc >= 1 ? ad(nc) + yr(nc) - 1 : 0;
    if (rank_idx1.size() < n) {
        rank_idx1.resize(n);
        rank_idx2.resize(n);
    }
    if (deviates.size() < n + 5)
        deviates.resize(n + 5);
    quicksort(n, core::Span1<const double>(dx, 1, n), core::Span1<int>(rank_idx1.data(), n));
    randnorm(n, core::Span1<double>(deviates.data(), n + 5));
    for (int k = 1; k <= n; ++k)
        ax(k) = deviates(k);
    quicksort(n, core::Span1<const double>(ax, 1, n), core::Span1<int>(rank_idx2.data(), n));
    // The ring with the r-th smallest index receives the r-th smallest deviate.
    for (int r = 1; r <= n; ++r)
        dx(rank_idx1(r)) = ax(rank_idx2(r));
    if (krb != 2) {
        arith_means();
        arith_mean(dx);
    } else {
        robust_means();
        robust_mean(dx);
    }
}

void randnorm(int n, core::Span1<double> out) {
    // Polar method on pairs of uniforms held in out(i..n+5) ahead of the deviates written.
    core::Rng rng(12848);
    int i = 1;
    int j = n + 6;
    while (i <= n) {
        double u1 = 0.0, u2 = 0.0, w = 1.0;
        for (int tries = 0; tries < 1000; ++tries) {
            if (j >= n + 5) {
                for (int k = i; k <= n + 5; ++k)
                    out(k) = rng.uniform();
                j = i;
            }
            u1 = 2.0 * out(j) - 1.0;
            u2 = 2.0 * out(j + 1) - 1.0;
            w = u1 * u1 + u2 * u2;
            j += 2;
            if (w < 1.0)
                break;
        }
        const double f = std::sqrt(-2.0 * std::log(w) / w);
        out(i) = u1 * f;
        out(i + 1) = u2 * f;
        i += 2;
    }
}

void quicksort(int n, core::Span1<const double> a, core::Span1<int> idx) {
    for (int k = 1; k <= n; ++k)
        idx(k) = k;
    if (n < 1)
        return;
    // Deferred ranges: the longer part is pushed and the shorter worked on, so the stack
    // never holds more than log2(n) + 1 ranges.
    int stack_l[64], stack_u[64];
    int top = 0;
    int l = 1, u = n;
    double r = 0.375;
    auto key = [&](int pos) { return a(idx(pos)); };
    auto swap = [&](int p, int q) {
        const int t = idx(p);
        idx(p) = idx(q);
        idx(q) = t;
    };
    enum { kTop, kPartition, kSmall, kPop } step = kTop;
    for (;;) {
        switch (step) {
        case kTop:
            if (l >= u) {
                step = kPop;
                break;
            }
            r = r <= 0.5898437 ? r + 0.0390625 : r - 0.21875;
            step = kPartition;
            break;
        case kPartition: {
            const int q = l + static_cast<int>(r * (u - l));
            double t = key(q);
            if (key(l) > t) {
                swap(q, l);
                t = key(q);
            }
            if (key(u) < t) {
                swap(q, u);
                t = key(q);
                if (key(l) > t) {
                    swap(q, l);
                    t = key(q);
                }
            }
            int k = l, m = u;
            for (;;) {
                do
                    --m;
                while (key(m) > t);
                do
                    ++k;
                while (key(k) < t);
                if (k <= m)
                    swap(k, m);
                else
                    break;
            }
            if (m - l > u - k) {
                stack_l[top] = l;
                stack_u[top] = m;
                ++top;
                l = k;
            } else {
                stack_l[top] = k;
                stack_u[top] = u;
                ++top;
                u = m;
            }
            step = kSmall;
            break;
        }
        case kSmall:
            if (u - l >= 11) {
                step = kPartition;
            } else if (l == 1) {
                step = kTop;
            } else {
                // Straight insertion; the element before l is never larger than those in l..u.
                for (int p = l + 1; p <= u; ++p) {
                    const int v = idx(p);
                    const double kv = a(v);
                    int s = p - 1;
                    while (s >= l && a(idx(s)) > kv) {
                        idx(s + 1) = idx(s);
                        --s;
                    }
                    idx(s + 1) = v;
                }
                step = kPop;
            }
            break;
        case kPop:
            if (top == 0)
                return;
            --top;
            l = stack_l[top];
            u = stack_u[top];
            step = kSmall;
            break;
        }
    }
}

} // namespace stand
