#include "figures/plot/meboot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/fields.h"
#include "core/message.h"
#include "core/stop.h"

namespace plot {

namespace {

constexpr int kInsertion = 9; // segments of this many entries or fewer are left to the insertion pass
constexpr int kStack = 32;    // pending segments of the quicksort
constexpr double kTrimLo = 0.1, kTrimHi = 0.9;

// Stops unless a table of np points fits an array of `capacity` and has two points to join.
void check_table(int capacity, int np) {
    if (np <= 1 || np > capacity)
        core::stop("In xintrp nx = " + core::fmt_i(np, 10));
}

} // namespace

double random(int& ix, int& iy, int& iz) {
    auto step = [](int& s, int a, int m) {
        s = static_cast<int>((static_cast<long long>(a) * s) % m);
        if (s < 0)
            s += m;
    };
    step(ix, 171, 30269);
    step(iy, 172, 30307);
    step(iz, 170, 30323);
    const double sum = ix / 30269.0 + iy / 30307.0 + iz / 30323.0;
    return sum - std::floor(sum);
}

double xintrp(int capacity, int np, core::Span1<const double> table, double p) {
    check_table(capacity, np);
    if (p <= 0)
        return table(1);
    if (p >= 1)
        return table(np);
    const double s = p * (np - 1);
    const int k = static_cast<int>(s);
    return table(k + 1) + (s - k) * (table(k + 2) - table(k + 1));
}

void trimmed(int n, core::Span1<const double> xs, double clo, double chi, int& ilo, int& ihi, double& tm) {
    if (n < 1)
        core::stop("in trimmed nx = " + core::fmt_i(n, 14));
    if (!(clo >= 0 && clo <= 1))
        core::stop("in trimmed clo = " + core::fmt_e(clo, 14, 7));
    if (!(chi >= 0 && chi <= 1))
        core::stop("in trimmed chi = " + core::fmt_e(chi, 14, 7));
    if (clo > chi)
        core::stop("in trimmed clo > chi. see? " + core::fmt_e(clo, 14, 7) + core::fmt_e(chi, 14, 7));
    ilo = ihi = 0;
    tm = 0.0;
    const double a = 1.0 / (n + 1), b = static_cast<double>(n) / (n + 1);
    if (chi < a || clo > b)
        return;
    const int lo = clo <= a ? 1 : static_cast<int>(clo * (n + 1)) + 1;
    const int hi = chi >= b ? n : static_cast<int>(chi * (n + 1));
    // Proportions so close that no position lies between them: nothing to average.
    if (hi < lo)
        return;
    ilo = lo;
    ihi = hi;
    double sum = 0.0;
    for (int t = ilo; t <= ihi; ++t)
        sum += xs(t);
    tm = sum / (ihi - ilo + 1);
}

void sortrx(int n, core::Span1<const double> x, core::Span1<int> idx) {
    for (int t = 1; t <= n; ++t)
        idx(t) = t;
    if (n > kInsertion) {
        int lstk[kStack], rstk[kStack];
        int top = 0, l = 1, r = n;
        for (;;) {
            if (r - l + 1 > kInsertion) {
                // Median of first, middle and last, put in order in place; its value is the pivot.
                const int p = (l + r) / 2;
                if (x(idx(l)) > x(idx(p)))
                    std::swap(idx(l), idx(p));
                if (x(idx(p)) > x(idx(r)))
                    std::swap(idx(p), idx(r));
                if (x(idx(l)) > x(idx(p)))
                    std::swap(idx(l), idx(p));
                const double pivot = x(idx(p));
                // Scan from both ends; the ordered ends keep both scans inside the segment.
                int i = l, j = r;
                for (;;) {
                    do
                        ++i;
                    while (x(idx(i)) < pivot);
                    do
                        --j;
                    while (x(idx(j)) > pivot);
                    if (i >= j)
                        break;
                    std::swap(idx(i), idx(j));
                }
                // l..j hold values up to the pivot, j+1..r values from it on; both are shorter than
                // l..r. The larger waits on the stack, the smaller goes on.
                if (r - j >= j - l + 1) {
                    lstk[top] = j + 1;
                    rstk[top] = r;
                    r = j;
                } else {
                    lstk[top] = l;
                    rstk[top] = j;
                    l = j + 1;
                }
                ++top;
                continue;
            }
            if (top == 0)
                break;
            --top;
            l = lstk[top];
            r = rstk[top];
        }
    }
    // Straight insertion over the whole index finishes the short segments.
    for (int t = 2; t <= n; ++t) {
        const int it = idx(t);
        const double v = x(it);
        int s = t - 1;
        while (s >= 1 && x(idx(s)) > v) {
            idx(s + 1) = idx(s);
            --s;
        }
        idx(s + 1) = it;
    }
}

void mesetup(int n, core::Span1<int> ord, double& zlo, double& zhi, core::Span1<const double> x,
             core::Span1<double> means, core::Span1<double> z) {
    sortrx(n, x, ord);
    core::Vec1<double> xs(n);
    for (int t = 1; t <= n; ++t)
        xs(t) = x(ord(t));
    for (int t = 1; t <= n - 1; ++t)
        z(t) = (xs(t) + xs(t + 1)) / 2;
    // Absolute year-to-year changes in time order, sorted, trimmed to their middle 80 %.
    const int nd = n - 1;
    core::Vec1<double> d(std::max(nd, 1)), ds(std::max(nd, 1));
    core::Vec1<int> di(std::max(nd, 1));
    for (int t = 1; t <= nd; ++t)
        d(t) = std::abs(x(t + 1) - x(t));
    sortrx(nd, core::Span1<const double>(d.data(), nd), core::Span1<int>(di.data(), nd));
    for (int t = 1; t <= nd; ++t)
        ds(t) = d(di(t));
    int ilo = 0, ihi = 0;
    double tm = 0.0;
    trimmed(nd, core::Span1<const double>(ds.data(), nd), kTrimLo, kTrimHi, ilo, ihi, tm);
    zlo = xs(1) - tm;
    zhi = xs(n) + tm;
    means(1) = 0.75 * xs(1) + 0.25 * xs(2);
    for (int t = 2; t <= n - 1; ++t)
        means(t) = 0.25 * xs(t - 1) + 0.5 * xs(t) + 0.25 * xs(t + 1);
    means(n) = 0.25 * xs(n - 1) + 0.75 * xs(n);
}

void meboot(int n, double zlo, double zhi, core::Span1<const double> means, core::Span1<double> out,
            core::Span1<const double> z, core::Span1<const int> ord, int& ix, int& iy, int& iz) {
    if (n < 1)
        return;
    // The quantile table (n + 1 points) and the draws share the work arrays' capacity.
    check_table(kMeWork, n + 1);
    core::Vec1<double> u(kMeWork), q(kMeWork), table(kMeWork);
    core::Vec1<int> qi(kMeWork);
    for (int t = 1; t <= n; ++t)
        u(t) = random(ix, iy, iz);
    table(1) = zlo;
    for (int t = 1; t <= n - 1; ++t)
        table(t + 1) = z(t);
    table(n + 1) = zhi;
    // Shifts keeping the means of the two end intervals.
    const double lo_shift = means(1) - (zlo + table(2)) / 2;
    const double hi_shift = means(n) - (zhi + table(n)) / 2;
    const double lo_edge = 1.0 / n, hi_edge = static_cast<double>(n - 1) / n;
    for (int t = 1; t <= n; ++t) {
        q(t) = xintrp(kMeWork, n + 1, core::Span1<const double>(table), u(t));
        if (u(t) <= lo_edge)
            q(t) += lo_shift;
        if (u(t) > hi_edge)
            q(t) += hi_shift;
    }
    sortrx(n, core::Span1<const double>(q.data(), n), core::Span1<int>(qi.data(), n));
    for (int t = 1; t <= n; ++t)
        out(ord(t)) = q(qi(t));
}

void mecalc(int first, int last, core::Span1<const double> x) {
    const int n = last - first + 1;
    if (n < 2 || n > kMeLength || n > x.size()) {
        core::message("Max-entropy bootstrap needs 2 to 1000 values, n =" + core::fmt_i(n, 8));
        return;
    }
    int ix = 12848, iy = 13079, iz = 22085;
    core::Vec1<int> ord(n);
    core::Vec1<double> means(n), z(n), rep(n);
    double zlo = 0.0, zhi = 0.0;
    const core::Span1<const double> xs(x.data(), n);
    mesetup(n, core::Span1<int>(ord), zlo, zhi, xs, core::Span1<double>(means), core::Span1<double>(z));
    core::Mat1<double> store(kMeLength, kMeReplicates);
    for (int r = 1; r <= kMeReplicates; ++r) {
        meboot(n, zlo, zhi, core::Span1<const double>(means), core::Span1<double>(rep),
               core::Span1<const double>(z), core::Span1<const int>(ord), ix, iy, iz);
        for (int t = 1; t <= n; ++t)
            store(t, r) = rep(t);
    }
}

} // namespace plot
