#include "crossdater/correl.h"

#include <Eigen/Dense>

#include <algorithm>
#include <numeric>

#include "crossdater/store.h"

namespace vimoutil {

namespace {

constexpr int kMinYears = 40; // common years of a correlation in RBAR and the core-to-chronology check
constexpr int kBlock = 128;   // cores per block of the cross-product products

} // namespace

void covmiss(core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok, int n,
             double& r, int& valid) {
    stand::covmiss(x, y, ok, n, r, valid, 3);
}

bool pair_cor(int t, int yt, int b, int yb, int n, double& r) {
    using namespace vimodata;
    r = 2.0;
    // Pairs i = lo .. hi have both years inside their series.
    const int lo = std::max({1, fy(t) - yt + 1, fy(b) - yb + 1});
    const int hi = std::min({n, ly(t) - yt + 1, ly(b) - yb + 1});
    const int m = hi - lo + 1;
    if (m < 3)
        return false;
    const int pt = ad(t) + yt + lo - 1 - fy(t), pb = ad(b) + yb + lo - 1 - fy(b);
    thread_local core::Vec1<int> both;
    if (both.size() < m)
        both.resize(m);
    int pairs = 0;
    for (int i = 1; i <= m; ++i) {
        both(i) = xok(pt + i - 1) == 1 && xok(pb + i - 1) == 1 ? 1 : 0;
        pairs += both(i);
    }
    if (pairs < 3)
        return false;
    int valid = 0;
    covmiss(core::Span1<const double>(ax, pb, m), core::Span1<const double>(ax, pt, m),
            core::Span1<const int>(both, 1, m), m, r, valid);
    return valid != 0;
}

// Every pair's correlation over its common years comes from sums: the sums and sums of squares
// of each core's values over any run of its rings from running totals, and the cross products
// of all pairs from products of dense blocks (years x cores, zero outside each core's years), so
// the cost is that of a matrix product instead of a pass over each pair's years. Each core's
// values are taken about its own mean, which keeps the one-pass sums exact to rounding.
void rbar(core::Vec1<double>& r, double& mean) {
    using namespace vimodata;
    const int n = nc;
    if (r.size() < n)
        r.resize(n);
    mean = 0.0;
    std::fill(r.begin(), r.end(), 0.0);
    if (n < 2)
        return;

    // Centred values and running totals of core i in a block from off(i): the leading 0 at
    // off(i), ring j at off(i) + j.
    core::Vec1<long> off(n + 1);
    off(1) = 1;
    for (int i = 1; i <= n; ++i)
        off(i + 1) = off(i) + yr(i) + 1;
    const int cells = static_cast<int>(off(n + 1) - 1);
    core::Vec1<double> z(cells), s1(cells), s2(cells);
    for (int i = 1; i <= n; ++i) {
        const auto v = rings(ax, i);
        const double m = yr(i) > 0 ? std::accumulate(v.begin(), v.end(), 0.0) / yr(i) : 0.0;
        const int o = static_cast<int>(off(i));
        for (int j = 1; j <= yr(i); ++j) {
            const double c = v(j) - m;
            z(o + j) = c;
            s1(o + j) = s1(o + j - 1) + c;
            s2(o + j) = s2(o + j - 1) + c * c;
        }
    }
    // Sum of core i's values (centred) over years a .. b, and of their squares.
    auto run = [&](const core::Vec1<double>& s, int i, int a, int b) {
        const int o = static_cast<int>(off(i));
        return s(o + b - fy(i) + 1) - s(o + a - fy(i));
    };

    // Cores in order of first year, in blocks of kBlock: block blk holds order(from .. to).
    core::Vec1<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return fy(a) < fy(b); });
    const int blocks = (n + kBlock - 1) / kBlock;
    auto members = [&](int blk) {
        const int from = blk * kBlock + 1;
        return std::pair<int, int>{from, std::min(n, from + kBlock - 1)};
    };
    // Block values over years y0 .. y1: row t is year y0 + t, column c - from is order(c).
    auto fill = [&](Eigen::MatrixXd& m, int blk, int y0, int y1) {
        const auto [from, to] = members(blk);
        m.setZero(y1 - y0 + 1, to - from + 1);
        for (int c = from; c <= to; ++c) {
            const int i = order(c);
            const int a = std::max(y0, fy(i)), b = std::min(y1, ly(i));
            const int o = static_cast<int>(off(i));
            for (int t = a; t <= b; ++t)
                m(t - y0, c - from) = z(o + t - fy(i) + 1);
        }
    };
    auto span_of = [&](int blk, int& lo, int& hi) {
        const auto [from, to] = members(blk);
        lo = fy(order(from));
        hi = ly(order(from));
        for (int c = from; c <= to; ++c) {
            lo = std::min(lo, fy(order(c)));
            hi = std::max(hi, ly(order(c)));
        }
    };

    core::Vec1<double> sum(n);
    core::Vec1<int> cnt(n);
    double total = 0.0;
    long pairs = 0;
    Eigen::MatrixXd zi, zj, g;
    for (int bi = 0; bi < blocks; ++bi) {
        int loi = 0, hii = 0;
        span_of(bi, loi, hii);
        for (int bj = bi; bj < blocks; ++bj) {
            int loj = 0, hij = 0;
            span_of(bj, loj, hij);
            const int y0 = std::max(loi, loj), y1 = std::min(hii, hij);
            if (y1 - y0 + 1 < kMinYears)
                continue;
            fill(zi, bi, y0, y1);
            fill(zj, bj, y0, y1);
            g.noalias() = zi.transpose() * zj;
            const auto [fi, ti] = members(bi);
            const auto [fj, tj] = members(bj);
            for (int ci = fi; ci <= ti; ++ci) {
                const int i = order(ci);
                for (int cj = bi == bj ? ci + 1 : fj; cj <= tj; ++cj) {
                    const int j = order(cj);
                    const int a = std::max(fy(i), fy(j)), b = std::min(ly(i), ly(j));
                    const int m = b - a + 1;
                    if (m < kMinYears)
                        continue;
                    const double sx = run(s1, i, a, b), sy = run(s1, j, a, b);
                    const double sxx = run(s2, i, a, b), syy = run(s2, j, a, b);
                    const double vx = sxx - sx * sx / m, vy = syy - sy * sy / m;
                    // No spread (to rounding) gives 0, as the direct form does.
                    double rij = 0.0;
                    if (vx > 1e-12 * sxx && vy > 1e-12 * syy)
                        rij = (g(ci - fi, cj - fj) - sx * sy / m) / std::sqrt(vx * vy);
                    sum(i) += rij;
                    sum(j) += rij;
                    ++cnt(i);
                    ++cnt(j);
                    total += rij;
                    ++pairs;
                }
            }
        }
    }
    for (int i = 1; i <= n; ++i)
        r(i) = cnt(i) > 0 ? sum(i) / cnt(i) : 0.0;
    mean = pairs > 0 ? total / static_cast<double>(pairs) : 0.0;
}

void cbar(core::Vec1<double>& r, double& mean) {
    using namespace vimodata;
    const int c = cf;
    if (r.size() < nc)
        r.resize(nc);
    std::fill(r.begin(), r.end(), 0.0);
    mean = 0.0;
    if (c < 1 || c > kList)
        return;
    double total = 0.0;
    int have = 0;
    auto depth = [&](int year) { return num(year - cfy(c) + 1, c); };
    for (int k = 1; k <= nc; ++k) {
        int a = std::max(fy(k), cfy(c)), b = std::min(ly(k), cly(c));
        while (a <= b && depth(a) <= 1)
            ++a;
        while (b >= a && depth(b) <= 1)
            --b;
        const int m = b - a + 1;
        if (m < kMinYears)
            continue;
        const auto idx = core::Span1<const double>(ax, ring_pos(k, a - fy(k) + 1), m);
        for (int t = a; t <= b; ++t) {
            const int row = t - cfy(c) + 1;
            const int d = num(row, c);
            wk1(t - a + 1) = (d * crn(row, c) - idx(t - a + 1)) / std::max(d, 1);
        }
        cov(idx, core::Span1<const double>(wk1, 1, m), m, r(k));
        total += r(k);
        ++have;
    }
    mean = have > 0 ? total / have : 0.0;
}

} // namespace vimoutil
