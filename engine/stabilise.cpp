#include "engine/stabilise.h"

#include <Eigen/Dense>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/curvefit.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;

// Work space held between calls: the level and change pairs of one series, the high-pass
// indices of all series.
core::Vec1<double> levels, changes;
core::Vec1<double> highpass;

// Step 2 of the stabilisation: scales each year's departure from the mean by
// sqrt(n / ((n - 1) rb + 1)) and restores the mean and standard deviation over the years with
// data. Nothing changes when rb is below 1e-9 or not a number, or the chronology has no spread.
void stabilise_column(double rb) {
    const int years = std::min(xyr, kYearCap);
    if (!(years > 1 && rb >= 1e-9))
        return;
    auto moments = [&](double& mean, double& sd) {
        double s = 0.0;
        int c = 0;
        for (int p = 1; p <= years; ++p)
            if (cok(p, 12) == 1) {
                s += xcrn(p, 12);
                ++c;
            }
        if (c < 2) {
            mean = c == 1 ? s : 0.0;
            sd = 0.0;
            return;
        }
        mean = s / c;
        double q = 0.0;
        for (int p = 1; p <= years; ++p)
            if (cok(p, 12) == 1)
                q += (xcrn(p, 12) - mean) * (xcrn(p, 12) - mean);
        sd = std::sqrt(q / (c - 1));
    };
    double mu1 = 0.0, sd1 = 0.0;
    moments(mu1, sd1);
    if (!(sd1 > 0.0))
        return;
    for (int p = 1; p <= years; ++p) {
        if (cok(p, 12) == 1) {
            const double n = xnum(p, 12);
            xcrn(p, 12) = mu1 + (xcrn(p, 12) - mu1) * std::sqrt(n / ((n - 1.0) * rb + 1.0));
        } else {
            xcrn(p, 12) = 1.0;
        }
    }
    double mu2 = 0.0, sd2 = 0.0;
    moments(mu2, sd2);
    if (!(sd2 > 0.0))
        return;
    for (int p = 1; p <= years; ++p)
        xcrn(p, 12) = (xcrn(p, 12) - mu2) / sd2 * sd1 + mu1;
}

// Sums over the pairs of series for RBAR.
struct PairSums {
    double r = 0.0, r2 = 0.0;
    long count = 0;
};

} // namespace

void mndf(core::Span1<const double> v, core::Span1<const int> ok, int n, int& m, core::Span1<double> a,
          core::Span1<double> b, int mode) {
    m = 0;
    for (int k = 1; k <= n - 1; ++k) {
        if (ok(k) == 0 || ok(k + 1) == 0)
            continue;
        const double level = mode == 1 ? (v(k) + v(k + 1)) / 2.0 : v(k + 1);
        const double change = std::fabs(v(k + 1) - v(k));
        if (level > 1e-6 && change > 1e-6) {
            ++m;
            a(m) = std::log(level);
            b(m) = std::log(change);
        }
    }
}

void pearsn(core::Span1<const double> x, core::Span1<const double> y, int n, double& r, double& a,
            double& b) {
    double sx = 0.0, sy = 0.0;
    for (int k = 1; k <= n; ++k) {
        sx += x(k);
        sy += y(k);
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double dx = x(k) - mx, dy = y(k) - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    r = sxy / std::sqrt(sxx * syy);
    b = r * std::sqrt(syy / sxx);
    a = my - b * mx;
}

void trnfrm() {
    for (int i = 1; i <= nc; ++i) {
        const int n = yr(i);
        if (n < 1)
            continue;
        core::Span1<const double> xs(x, ad(i), n);
        core::Span1<const int> ok(xok, ad(i), n);
        core::Span1<double> t(tx, ad(i), n);
        double lo = xs(1), hi = xs(1);
        for (int k = 2; k <= n; ++k) {
            lo = std::min(lo, xs(k));
            hi = std::max(hi, xs(k));
        }
        const double span = hi - lo;
        // Slope of log change on log level (level = the later value of each pair).
        if (levels.size() < n) {
            levels.resize(n);
            changes.resize(n);
        }
        int m = 0;
        mndf(xs, ok, n, m, levels, changes, 2);
        double r = 0.0, a = 0.0, b = 0.0;
        pearsn(levels, changes, m, r, a, b);
        double p = 1.0 - b;
        if (p < 0.05)
            p = 0.0;
        if (p > 1.0 || std::isnan(p))
            p = 1.0;
        for (int k = 1; k <= n; ++k) {
            const double v = xs(k) >= 0.01 ? xs(k) : 0.01; // a non-number counts as below 0.01
            t(k) = p > 0.0001 ? std::pow(v, p) : std::log(v);
        }
        double tlo = t(1), thi = t(1);
        for (int k = 2; k <= n; ++k) {
            tlo = std::min(tlo, t(k));
            thi = std::max(thi, t(k));
        }
        const double tspan = thi - tlo;
        if (tspan > 0.0) // a constant series keeps its transformed values
            for (int k = 1; k <= n; ++k)
                t(k) = (t(k) - tlo) * span / tspan + lo;
    }
}

void rbar(const core::Vec1<double>& v, double& r, double& sd) {
    // Each pair's correlation over its common span needs the span's sums and sums of squares of
    // both series (from running sums per series) and the pair's cross-product over the span.
    // Values outside a series' span count as 0, so the cross-product over the span is the
    // inner product over any range that holds it: blocks of series ordered by first year are
    // multiplied as dense matrices over the years the two blocks share.
    const int n = nc;
    std::vector<long> base(static_cast<std::size_t>(n) + 2, 0); // running sums of series i start at base[i]
    for (int i = 1; i <= n; ++i)
        base[static_cast<std::size_t>(i) + 1] = base[static_cast<std::size_t>(i)] + yr(i) + 1;
    std::vector<double> cen(static_cast<std::size_t>(base[static_cast<std::size_t>(n) + 1]));
    std::vector<double> run1(cen.size()), run2(cen.size());
    for (int i = 1; i <= n; ++i) {
        const std::size_t b0 = static_cast<std::size_t>(base[static_cast<std::size_t>(i)]);
        double mean = 0.0;
        for (int k = 0; k < yr(i); ++k)
            mean += v(ad(i) + k);
        mean = yr(i) > 0 ? mean / yr(i) : 0.0;
        // Correlations do not change when a series is shifted; centring keeps the sums small.
        run1[b0] = run2[b0] = 0.0;
        for (int k = 1; k <= yr(i); ++k) {
            const double c = v(ad(i) + k - 1) - mean;
            cen[b0 + static_cast<std::size_t>(k)] = c;
            run1[b0 + static_cast<std::size_t>(k)] = run1[b0 + static_cast<std::size_t>(k) - 1] + c;
            run2[b0 + static_cast<std::size_t>(k)] = run2[b0 + static_cast<std::size_t>(k) - 1] + c * c;
        }
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        order[static_cast<std::size_t>(i) - 1] = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return fy(a) < fy(b); });

    constexpr int kBlock = 128;
    const int nblocks = (n + kBlock - 1) / kBlock;
    struct Block {
        int first = 0, size = 0, lo = 0, hi = 0; // positions in order, year range covered
    };
    std::vector<Block> blocks(static_cast<std::size_t>(nblocks));
    for (int bi = 0; bi < nblocks; ++bi) {
        Block& bk = blocks[static_cast<std::size_t>(bi)];
        bk.first = bi * kBlock;
        bk.size = std::min(kBlock, n - bk.first);
        bk.lo = fy(order[static_cast<std::size_t>(bk.first)]);
        bk.hi = ly(order[static_cast<std::size_t>(bk.first)]);
        for (int s = 1; s < bk.size; ++s) {
            const int i = order[static_cast<std::size_t>(bk.first + s)];
            bk.lo = std::min(bk.lo, fy(i));
            bk.hi = std::max(bk.hi, ly(i));
        }
    }
    // Dense years lo..hi by the series of block bk, 0 outside each series' span.
    auto dense = [&](const Block& bk, int lo, int hi, Eigen::MatrixXd& m) {
        m.setZero(hi - lo + 1, bk.size);
        for (int s = 0; s < bk.size; ++s) {
            const int i = order[static_cast<std::size_t>(bk.first + s)];
            const std::size_t b0 = static_cast<std::size_t>(base[static_cast<std::size_t>(i)]);
            for (int y = std::max(lo, fy(i)); y <= std::min(hi, ly(i)); ++y)
                m(y - lo, s) = cen[b0 + static_cast<std::size_t>(y - fy(i) + 1)];
        }
    };
    std::vector<PairSums> sums(static_cast<std::size_t>(nblocks));
    auto work = [&](int bi) {
        const Block& bi_k = blocks[static_cast<std::size_t>(bi)];
        Eigen::MatrixXd di, dj, g;
        dense(bi_k, bi_k.lo, bi_k.hi, di);
        PairSums acc;
        for (int bj = bi; bj < nblocks; ++bj) {
            const Block& bj_k = blocks[static_cast<std::size_t>(bj)];
            // Blocks later in first-year order start no earlier: none of them reaches 21 years.
            if (bj_k.lo > bi_k.hi - 20)
                break;
            const int lo = std::max(bi_k.lo, bj_k.lo), hi = std::min(bi_k.hi, bj_k.hi);
            if (hi - lo + 1 < 21)
                continue;
            dense(bj_k, lo, hi, dj);
            g.noalias() = di.middleRows(lo - bi_k.lo, hi - lo + 1).transpose() * dj;
            for (int sa = 0; sa < bi_k.size; ++sa) {
                const int i = order[static_cast<std::size_t>(bi_k.first + sa)];
                const std::size_t bi0 = static_cast<std::size_t>(base[static_cast<std::size_t>(i)]);
                for (int sb = bj == bi ? sa + 1 : 0; sb < bj_k.size; ++sb) {
                    const int j = order[static_cast<std::size_t>(bj_k.first + sb)];
                    const int first = std::max(fy(i), fy(j)), last = std::min(ly(i), ly(j));
                    const int len = last - first + 1;
                    if (len < 21)
                        continue;
                    const std::size_t bj0 = static_cast<std::size_t>(base[static_cast<std::size_t>(j)]);
                    const std::size_t ia = bi0 + static_cast<std::size_t>(first - fy(i));
                    const std::size_t ie = bi0 + static_cast<std::size_t>(last - fy(i) + 1);
                    const std::size_t ja = bj0 + static_cast<std::size_t>(first - fy(j));
                    const std::size_t je = bj0 + static_cast<std::size_t>(last - fy(j) + 1);
                    const double si = run1[ie] - run1[ia], sj = run1[je] - run1[ja];
                    const double sxx = run2[ie] - run2[ia] - si * si / len;
                    const double syy = run2[je] - run2[ja] - sj * sj / len;
                    const double sxy = g(sa, sb) - si * sj / len;
                    // A series constant over the span has no correlation: the pair is left out.
                    if (!(sxx > 0.0 && syy > 0.0))
                        continue;
                    const double rr = sxy / std::sqrt(sxx * syy);
                    acc.r += rr;
                    acc.r2 += rr * rr;
                    ++acc.count;
                }
            }
        }
        sums[static_cast<std::size_t>(bi)] = acc;
    };
    // Large sets share the blocks among threads; each block's sums are its own and are added
    // in block order, so the result does not depend on the threads.
    const unsigned hw = std::thread::hardware_concurrency();
    const int nthreads = n >= 4 * kBlock ? static_cast<int>(std::clamp(hw, 1u, 8u)) : 1;
    if (nthreads <= 1) {
        for (int bi = 0; bi < nblocks; ++bi)
            work(bi);
    } else {
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < nthreads; ++t)
            workers.emplace_back([&] {
                for (int bi = next++; bi < nblocks; bi = next++)
                    work(bi);
            });
        for (auto& th : workers)
            th.join();
    }
    PairSums all;
    for (const PairSums& s : sums) {
        all.r += s.r;
        all.r2 += s.r2;
        all.count += s.count;
    }
    // Without qualifying pairs R-bar is 0 (no stabilisation); one pair has no spread.
    const double cnt = static_cast<double>(all.count);
    r = all.count > 0 ? all.r / cnt : 0.0;
    sd = all.count > 1 ? std::sqrt(std::max(0.0, (all.r2 - r * all.r) / (cnt - 1.0))) : 0.0;
}

void stabvar() {
    double rb = 0.0, sd = 0.0;
    rbar(dx, rb, sd);
    stabilise_column(rb);
}

void stabvar2(int s) {
    const int nr = nc >= 1 ? ad(nc) + yr(nc) - 1 : 0;
    if (highpass.size() < nr)
        highpass.resize(nr);
    for (int i = 1; i <= nc; ++i) {
        const int n = yr(i);
        if (n < 1)
            continue;
        core::Span1<const double> d(dx, ad(i), n);
        core::Span1<double> h(highpass, ad(i), n);
        splinet(n, d, s, h);
        for (int k = 1; k <= n; ++k)
            h(k) = d(k) - h(k);
    }
    double rb = 0.0, sd = 0.0;
    rbar(highpass, rb, sd);
    const int years = std::min(xyr, kYearCap);
    if (years < 1)
        return;
    core::Vec1<double> lf(years);
    auto crn = core::Span1<double>::column(xcrn, 12, years);
    spline_miss(years, crn, s, lf, core::Span1<const int>::column(cok, 12, years));
    for (int p = 1; p <= years; ++p)
        crn(p) -= lf(p);
    stabilise_column(rb);
    for (int p = 1; p <= years; ++p)
        crn(p) += lf(p);
}

} // namespace stand
