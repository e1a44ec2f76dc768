#include "engine/stabilise.h"

#include <Eigen/Dense>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/curvefit.h"
#include "engine/engine_data.h"
#include "engine/parallel.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;

// Work space held between calls (engine_data.h).
core::Vec1<double>& levels = engine_data.levels;
core::Vec1<double>& changes = engine_data.changes;
core::Vec1<double>& highpass = engine_data.highpass;

// Grows a work array to at least n elements.
template <class T> void room(core::Vec1<T>& a, int n) {
    if (a.size() < n)
        a.resize(n);
}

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

// RBAR: series per block of the matrix products, and the share of a span's spread in the
// series' running sum of squares below which the span is summed from its values.
constexpr int kBlock = 128;
constexpr double kDigits = 1e-6;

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
        const auto xs = rings(std::as_const(x), i);
        const auto ok = rings(std::as_const(xok), i);
        const auto t = rings(tx, i);
        double lo = xs(1), hi = xs(1);
        for (int k = 2; k <= n; ++k) {
            lo = std::min(lo, xs(k));
            hi = std::max(hi, xs(k));
        }
        const double span = hi - lo;
        // Slope of log change on log level (level = the later value of each pair).
        room(levels, n);
        room(changes, n);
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
    // multiplied as dense matrices over the years the two blocks share. Each block's centred
    // values and running sums are laid out by year when the block is used, so the work space
    // is a few blocks per thread rather than copies of the ring pool.
    const int n = nc;
    if (n < 2) {
        r = sd = 0.0;
        return;
    }
    // Correlations do not change when a series is shifted; centring on each series' mean keeps
    // the sums small.
    core::Vec1<double> mean(n);
    for (int i = 1; i <= n; ++i) {
        const auto s = detdata::rings(v, i);
        double m = 0.0;
        for (int k = 1; k <= yr(i); ++k)
            m += s(k);
        mean(i) = yr(i) > 0 ? m / yr(i) : 0.0;
    }
    core::Vec1<int> order(n);
    for (int i = 1; i <= n; ++i)
        order(i) = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return fy(a) < fy(b); });

    // Blocks of kBlock series in first-year order: their first place in `order`, their size and
    // the years they cover.
    const int nblocks = (n + kBlock - 1) / kBlock;
    struct Block {
        int first = 0, size = 0, lo = 0, hi = 0;
    };
    core::Vec1<Block> blocks(nblocks);
    for (int bi = 1; bi <= nblocks; ++bi) {
        Block& bk = blocks(bi);
        bk.first = (bi - 1) * kBlock + 1;
        bk.size = std::min(kBlock, n - bk.first + 1);
        bk.lo = fy(order(bk.first));
        bk.hi = ly(order(bk.first));
        for (int s = 2; s <= bk.size; ++s) {
            const int i = order(bk.first + s - 1);
            bk.lo = std::min(bk.lo, fy(i));
            bk.hi = std::max(bk.hi, ly(i));
        }
    }
    auto member = [&](const Block& bk, int s) { return order(bk.first + s - 1); };
    // Years lo..hi (rows 1..hi-lo+1) by the series of block bk (columns) into m: the centred
    // values, 0 outside each series' span.
    auto dense = [&](const Block& bk, int lo, int hi, core::Mat1<double>& m) {
        for (int s = 1; s <= bk.size; ++s) {
            const int i = member(bk, s);
            std::fill_n(&m(1, s), hi - lo + 1, 0.0);
            for (int y = std::max(lo, fy(i)); y <= std::min(hi, ly(i)); ++y)
                m(y - lo + 1, s) = v(ring_pos(i, y - fy(i) + 1)) - mean(i);
        }
    };
    // Running sums of block bk's centred values and of their squares by year: row y - lo + 1
    // holds the sums over the series' rings up to year y - 1, rows lo .. hi + 1 (0 before the
    // series starts, its totals after it ends).
    struct Running {
        core::Mat1<double> s1, s2;
    };
    auto running = [&](const Block& bk, Running& run) {
        const int rows = bk.hi - bk.lo + 2;
        for (int s = 1; s <= bk.size; ++s) {
            const int i = member(bk, s);
            double* r1 = run.s1.column(s);
            double* r2 = run.s2.column(s);
            const int a = fy(i) - bk.lo, e = a + yr(i); // rows (from 0) of ring 0 and the last ring
            std::fill_n(r1, a + 1, 0.0);
            std::fill_n(r2, a + 1, 0.0);
            const auto sv = detdata::rings(v, i);
            for (int k = 1; k <= yr(i); ++k) {
                const double c = sv(k) - mean(i);
                r1[a + k] = r1[a + k - 1] + c;
                r2[a + k] = r2[a + k - 1] + c * c;
            }
            std::fill(r1 + e + 1, r1 + rows, r1[e]);
            std::fill(r2 + e + 1, r2 + rows, r2[e]);
        }
    };
    // The later series j of a pair starts no earlier than i (first-year order), so the pair's
    // span starts at j's first ring and j's sums over it are its running sums at the span's last
    // year, min(ly(i), ly(j)). ends(q) are the distinct last years of block bi's series, in
    // ascending order; at(q, s) = (q - 1) * 2 + 1 and + 2 of column s of `out` receive series s of
    // block bj's running sums up to min(ends(q), its last year) (0 when ends(q) precedes its
    // first year), summed ring by ring as running() does.
    auto running_at = [&](const Block& bk, const core::Vec1<int>& ends, int nends, core::Vec1<double>& out) {
        for (int s = 1; s <= bk.size; ++s) {
            const int i = member(bk, s);
            double* o = &out((s - 1) * 2 * nends + 1);
            int q = 1;
            for (; q <= nends && ends(q) < fy(i); ++q)
                o[2 * q - 2] = o[2 * q - 1] = 0.0;
            const auto sv = detdata::rings(v, i);
            double r1 = 0.0, r2 = 0.0;
            for (int k = 1; k <= yr(i) && q <= nends; ++k) {
                const double c = sv(k) - mean(i);
                r1 = r1 + c;
                r2 = r2 + c * c;
                for (const int y = fy(i) + k - 1; q <= nends && ends(q) == y; ++q) {
                    o[2 * q - 2] = r1;
                    o[2 * q - 1] = r2;
                }
            }
            for (; q <= nends; ++q) {
                o[2 * q - 2] = r1;
                o[2 * q - 1] = r2;
            }
        }
    };
    // Correlation rr of series i and j over their common rings ai..ei and aj..aj+ei-ai from their
    // values, two passes: for spans whose running sums have lost too many digits. False when
    // either series is constant over the span: the pair has none.
    auto direct = [&](int i, int ai, int ei, int j, int aj, double& rr) {
        const int len = ei - ai + 1;
        const auto si = detdata::rings(v, i), sj = detdata::rings(v, j);
        auto constant = [](core::Span1<const double> s, int a, int e) {
            for (int k = a + 1; k <= e; ++k)
                if (!(s(k) == s(k - 1)))
                    return false;
            return true;
        };
        if (constant(si, ai, ei) || constant(sj, aj, aj + len - 1))
            return false;
        double mi = 0.0, mj = 0.0;
        for (int k = 0; k < len; ++k) {
            mi += si(ai + k);
            mj += sj(aj + k);
        }
        mi /= len;
        mj /= len;
        double sxx = 0.0, syy = 0.0, sxy = 0.0;
        for (int k = 0; k < len; ++k) {
            const double a = si(ai + k) - mi, b = sj(aj + k) - mj;
            sxx += a * a;
            syy += b * b;
            sxy += a * b;
        }
        rr = sxy / std::sqrt(sxx * syy);
        return true;
    };
    core::Vec1<PairSums> sums(nblocks);
    // The longest block span, for the work space of each thread.
    int span = 0;
    for (const Block& bk : blocks)
        span = std::max(span, bk.hi - bk.lo + 2);
    // A thread's work space, made once for all its blocks: block bi over its years and its
    // running sums, block bj over the years both share, their products, the running sums of
    // block bj at the last years of block bi's series, and the members' years.
    struct Work {
        core::Mat1<double> di, dj, g;
        Running ri;
        core::Vec1<double> jsums;
        core::Vec1<int> ends, endq, fyj, lyj;
    };
    auto work = [&](int bi, Work& w) {
        if (detail::rbar_threading.on_block)
            detail::rbar_threading.on_block(bi);
        const Block& bi_k = blocks(bi);
        auto& di = w.di;
        auto& dj = w.dj;
        auto& g = w.g;
        auto& ri = w.ri;
        dense(bi_k, bi_k.lo, bi_k.hi, di);
        running(bi_k, ri);
        // The distinct last years of block bi's series and each series' place among them.
        int nends = 0;
        for (int s = 1; s <= bi_k.size; ++s)
            w.ends(++nends) = ly(member(bi_k, s));
        std::sort(&w.ends(1), &w.ends(1) + nends);
        nends = static_cast<int>(std::unique(&w.ends(1), &w.ends(1) + nends) - &w.ends(1));
        for (int s = 1; s <= bi_k.size; ++s)
            w.endq(s) =
                static_cast<int>(std::lower_bound(&w.ends(1), &w.ends(1) + nends, ly(member(bi_k, s))) -
                                 &w.ends(1)) +
                1;
        using Stride = Eigen::OuterStride<>;
        PairSums acc;
        for (int bj = bi; bj <= nblocks; ++bj) {
            const Block& bj_k = blocks(bj);
            // Blocks later in first-year order start no earlier: none of them reaches 21 years.
            if (bj_k.lo > bi_k.hi - 20)
                break;
            const int lo = std::max(bi_k.lo, bj_k.lo), hi = std::min(bi_k.hi, bj_k.hi);
            if (hi - lo + 1 < 21)
                continue;
            dense(bj_k, lo, hi, dj);
            running_at(bj_k, w.ends, nends, w.jsums);
            for (int sb = 1; sb <= bj_k.size; ++sb) {
                w.fyj(sb) = fy(member(bj_k, sb));
                w.lyj(sb) = ly(member(bj_k, sb));
            }
            // g(sa, sb): cross-product of series sa of block bi and sb of block bj over lo..hi.
            const Eigen::Map<const Eigen::MatrixXd, 0, Stride> a(&di(lo - bi_k.lo + 1, 1), hi - lo + 1,
                                                                 bi_k.size, Stride(di.rows()));
            const Eigen::Map<const Eigen::MatrixXd, 0, Stride> b(&dj(1, 1), hi - lo + 1, bj_k.size,
                                                                 Stride(dj.rows()));
            Eigen::Map<Eigen::MatrixXd, 0, Stride>(&g(1, 1), bi_k.size, bj_k.size, Stride(g.rows()))
                .noalias() = a.transpose() * b;
            const int* fyj = &w.fyj(1); // fyj[sb - 1]: first year of series sb of block bj
            const int* lyj = &w.lyj(1);
            const double* js = &w.jsums(1);
            for (int sa = 1; sa <= bi_k.size; ++sa) {
                const int i = member(bi_k, sa);
                const int fyi = fy(i), lyi = ly(i);
                // i1[y + 1 - lo]: running sum up to year y (lo the first year of the block).
                const double* i1 = ri.s1.column(sa);
                const double* i2 = ri.s2.column(sa);
                const int oi = 1 - bi_k.lo;
                const double* gs = g.column(1) + (sa - 1);
                const long gstride = g.rows();
                // Series sb's sums up to min(lyi, its last year): jq[(sb - 1) * 2 * nends + 0, 1].
                const double* jq = js + 2 * (w.endq(sa) - 1);
                for (int sb = bj == bi ? sa + 1 : 1; sb <= bj_k.size; ++sb) {
                    const int first = fyj[sb - 1], last = std::min(lyi, lyj[sb - 1]);
                    const int len = last - first + 1;
                    if (len < 21)
                        continue;
                    const double* jv = jq + static_cast<long>(sb - 1) * 2 * nends;
                    const double si = i1[last + oi] - i1[first - 1 + oi];
                    const double sj = jv[0];
                    const double sxx = i2[last + oi] - i2[first - 1 + oi] - si * si / len;
                    const double syy = jv[1] - sj * sj / len;
                    double rr = 0.0;
                    // The running sums serve while the span's spread is not tiny beside the
                    // series' sum of squares (rounding leaves residues of about 1e-12 of it).
                    // Otherwise, as for a series constant over the span, the pair is taken from
                    // its values, and left out when a series is constant there.
                    if (sxx > kDigits * i2[last + oi] && syy > kDigits * jv[1])
                        rr = (gs[(sb - 1) * gstride] - si * sj / len) / std::sqrt(sxx * syy);
                    else if (!direct(i, first - fyi + 1, last - fyi + 1, member(bj_k, sb), 1, rr))
                        continue;
                    acc.r += rr;
                    acc.r2 += rr * rr;
                    ++acc.count;
                }
            }
        }
        sums(bi) = acc;
    };
    // Large sets share the blocks among threads; each block's sums are its own and are added in
    // block order, so the result does not depend on the threads. The calling thread works too:
    // a thread that cannot be started leaves its share to the others, and an exception in any
    // block is passed on to the caller once every thread has ended.
    int nthreads = n >= 4 * kBlock ? machine_threads() : 1;
    if (detail::rbar_threading.threads > 0)
        nthreads = detail::rbar_threading.threads;
    nthreads = std::min(nthreads, nblocks);
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    core::Vec1<std::exception_ptr> errors(nblocks);
    auto share = [&] {
        std::unique_ptr<Work> w;
        for (int bi = next++; bi <= nblocks && !failed; bi = next++) {
            try {
                if (!w)
                    w.reset(
                        new Work{core::Mat1<double>(span, kBlock), core::Mat1<double>(span, kBlock),
                                 core::Mat1<double>(kBlock, kBlock),
                                 Running{core::Mat1<double>(span, kBlock), core::Mat1<double>(span, kBlock)},
                                 core::Vec1<double>(2 * kBlock * kBlock), core::Vec1<int>(kBlock),
                                 core::Vec1<int>(kBlock), core::Vec1<int>(kBlock), core::Vec1<int>(kBlock)});
                work(bi, *w);
            } catch (...) {
                errors(bi) = std::current_exception();
                failed = true;
            }
        }
    };
    run_shared(nthreads, share, detail::rbar_threading.fail_start);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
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

double stabvar_rbar() {
    double rb = 0.0, sd = 0.0;
    rbar(dx, rb, sd);
    return rb;
}

void stabvar_apply(double rb) { stabilise_column(rb); }

void stabvar() { stabvar_apply(stabvar_rbar()); }

double stabvar2_rbar(int s) {
    room(highpass, pool_used());
    for (int i = 1; i <= nc; ++i) {
        const int n = yr(i);
        if (n < 1)
            continue;
        const auto d = rings(std::as_const(dx), i);
        const auto h = rings(highpass, i);
        splinet(n, d, s, h);
        for (int k = 1; k <= n; ++k)
            h(k) = d(k) - h(k);
    }
    double rb = 0.0, sd = 0.0;
    rbar(highpass, rb, sd);
    return rb;
}

void stabvar2_apply(int s, double rb) {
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

void stabvar2(int s) { stabvar2_apply(s, stabvar2_rbar(s)); }

} // namespace stand
