#include "engine/armodel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/chron_mean.h"
#include "engine/parallel.h"
#include "series/options.h"
#include "series/store.h"

namespace stand {

namespace {

// Mean of the present values (ok != 0) of x(1..n); 0 when none is present.
double present_mean(core::Span1<const double> x, core::Span1<const int> ok, int n) {
    double s = 0.0;
    int c = 0;
    for (int k = 1; k <= n; ++k)
        if (ok(k) != 0) {
            s += x(k);
            ++c;
        }
    return c > 0 ? s / c : 0.0;
}

// Order held in d(12), taken as the nearest integer (never below 0).
int model_order(core::Span1<const double> d) { return std::max(0, static_cast<int>(std::lround(d(12)))); }

// Centred present values in w(p+1..p+n) (0 at missing positions) and back-cast start values
// in w(1..p); w has room for n + 2p values so that a series shorter than its order back-casts
// from zeros.
core::Vec1<double> start_values(core::Span1<const double> x, core::Span1<const int> ok, int n, int p,
                                core::Span1<const double> d, double mu) {
    core::Vec1<double> w(n + 2 * p);
    for (int k = 1; k <= n; ++k)
        w(p + k) = ok(k) != 0 ? x(k) - mu : 0.0;
    for (int j = p; j >= 1; --j) {
        double s = 0.0;
        for (int i = 1; i <= p; ++i)
            s += d(i) * w(j + i);
        w(j) = s;
    }
    return w;
}

} // namespace

namespace detail {

void pool_lagcov(core::Span1<double> c) {
    using namespace detdata;
    for (int h = 1; h <= 12; ++h)
        c(h) = 0.0;
    if (nc < 1)
        return;
    int lo = fy(1), hi = ly(1);
    for (int i = 2; i <= nc; ++i) {
        lo = std::min(lo, fy(i));
        hi = std::max(hi, ly(i));
    }
    // For year t and lag h, over the series covering both t and t + h: a = sum of ax(t),
    // b = sum of ax(t + h). Every ordered pair (i, j) of such series adds ax_i(t) ax_j(t + h),
    // so the pairs' sum at t is a * b. Rows are lags 0..11 (1..12), columns years lo..hi.
    const int years = hi - lo + 1;
    core::Mat1<double> a(12, years), b(12, years);
    // Columns t0 .. t1; each column adds the series in store order, so large sets share their
    // columns among threads with the same sums.
    auto columns = [&](int t0, int t1) {
        for (int i = 1; i <= nc; ++i) {
            const int n = yr(i);
            const auto v = rings(ax, i);
            const int off = fy(i) - lo; // ring k's year is column off + k
            for (int k = std::max(1, t0 - off); k <= std::min(n, t1 - off); ++k) {
                const int t = off + k;
                const int lags = std::min(11, n - k);
                for (int h = 0; h <= lags; ++h) {
                    a(h + 1, t) += v(k);
                    b(h + 1, t) += v(k + h);
                }
            }
        }
    };
    constexpr int kChunk = 64; // columns per share
    const int chunks = (years + kChunk - 1) / kChunk;
    int threads = nc >= kThreadedSeries ? machine_threads() : 1;
    if (series_threading.threads > 0)
        threads = series_threading.threads;
    threads = std::min(threads, chunks);
    if (threads <= 1) {
        columns(1, years);
    } else {
        std::atomic<int> next{1};
        std::mutex mu;
        std::exception_ptr error;
        run_shared(threads, [&] {
            for (int ch = next++; ch <= chunks; ch = next++) {
                try {
                    columns((ch - 1) * kChunk + 1, std::min(years, ch * kChunk));
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(mu);
                    if (!error)
                        error = std::current_exception();
                }
            }
        });
        if (error)
            std::rethrow_exception(error);
    }
    for (int t = 1; t <= years; ++t)
        for (int h = 1; h <= 12; ++h)
            c(h) += a(h, t) * b(h, t);
}

int pool_order(core::Span1<const double> c, int years, core::Span1<double> d) {
    for (int k = 1; k <= 12; ++k)
        d(k) = 0.0;
    auto cov = [&](int h) { return c(h + 1); };
    const double n = years;
    const double v0 = cov(0);
    // A constant set (no variance) or a non-positive prediction variance has no AR model.
    if (!(v0 > 0.0) || !std::isfinite(v0))
        return 0;
    double best = n * std::log(v0) + 2.0;
    int p = 0;
    core::Vec1<double> phi(11), next(11); // coefficients of orders q and q + 1
    phi(1) = cov(1) / v0;
    for (int q = 1; q <= 10; ++q) {
        double v = v0;
        for (int j = 1; j <= q; ++j)
            v -= phi(j) * cov(j);
        if (!(v > 0.0) || !std::isfinite(v)) {
            for (int k = 1; k <= 12; ++k)
                d(k) = 0.0;
            return 0;
        }
        const double score = n * std::log(v) + 2.0 * (q + 1);
        if (p > 0 && score > best)
            break;
        if (score <= best) {
            p = q;
            for (int j = 1; j <= q; ++j)
                d(j) = phi(j);
            best = score;
        }
        // Durbin-Levinson step to order q + 1.
        double k = cov(q + 1);
        for (int j = 1; j <= q; ++j)
            k -= phi(j) * cov(q + 1 - j);
        k /= v;
        next(q + 1) = k;
        for (int j = 1; j <= q; ++j)
            next(j) = phi(j) - k * phi(q + 1 - j);
        for (int j = 1; j <= q + 1; ++j)
            phi(j) = next(j);
    }
    d(12) = p;
    return p;
}

} // namespace detail

void pool(core::Span1<double> d, int& p) {
    using namespace detdata;
    for_each_series(nc, [](int i) {
        const int n = yr(i);
        if (n < 1)
            return;
        const auto in = rings(std::as_const(dx), i);
        const auto out = rings(ax, i);
        double s = 0.0;
        for (int k = 1; k <= n; ++k)
            s += in(k);
        const double mu = s / n;
        for (int k = 1; k <= n; ++k)
            out(k) = in(k)-mu;
    });
    core::Vec1<double> c(12);
    detail::pool_lagcov(c);
    p = detail::pool_order(c, xyr, d);
}

void armod(int p) {
    using namespace detdata;
    for_each_series(nc, [p](int i) {
        const int n = yr(i);
        if (n < 1)
            return;
        core::Vec1<double> d(12);
        const auto s = rings(ax, i);
        const auto ok = rings(std::as_const(xok), i);
        memcof(s, ok, n, p + 1, d, 1);
        albino(s, ok, n, d);
        double m = 0.0;
        for (int k = 1; k <= n; ++k)
            m += s(k);
        m /= n;
        for (int k = 1; k <= n; ++k) {
            const double v = 1.0 + (s(k) - m);
            s(k) = v >= 0.0 ? v : 0.0;
        }
    });
}

void memcof(core::Span1<const double> x, core::Span1<const int> ok, int n, int m, core::Span1<double> d,
            int mode) {
    (void)mode;               // fixed order
    m = std::clamp(m, 1, 11); // orders 0..10
    const double mu = present_mean(x, ok, n);
    // Forward and backward prediction errors wk1(j), wk2(j) for j = 1..n-1, present values
    // centred (x itself is left alone).
    core::Vec1<double> wk1(std::max(n - 1, 1)), wk2(std::max(n - 1, 1));
    auto centred = [&](int k) { return ok(k) != 0 ? x(k) - mu : x(k); };
    for (int j = 1; j <= n - 1; ++j) {
        wk1(j) = centred(j);
        wk2(j) = centred(j + 1);
    }
    core::Vec1<double> w(11); // coefficients of the previous order
    for (int k = 1; k <= m; ++k) {
        double num = 0.0, den = 0.0;
        for (int j = 1; j <= n - k; ++j) {
            num += wk1(j) * wk2(j);
            den += wk1(j) * wk1(j) + wk2(j) * wk2(j);
        }
        d(k) = den != 0.0 ? 2.0 * num / den : 0.0;
        for (int i = 1; i <= k - 1; ++i)
            d(i) = w(i) - d(k) * w(k - i);
        if (k == m)
            break;
        for (int i = 1; i <= k; ++i)
            w(i) = d(i);
        for (int j = 1; j <= n - k - 1; ++j) {
            if (ok(j) == 0 || ok(j + 1) == 0)
                continue;
            wk1(j) -= w(k) * wk2(j);
            wk2(j) = wk2(j + 1) - w(k) * wk1(j + 1);
        }
    }
    for (int i = 1; i <= m - 1; ++i)
        d(i) = w(i);
    d(12) = m - 1;
}

void albino(core::Span1<double> x, core::Span1<const int> ok, int n, core::Span1<const double> d) {
    const int p = model_order(d);
    const double mu = present_mean(x, ok, n);
    const core::Vec1<double> w = start_values(x, ok, n, p, d, mu);
    for (int k = 1; k <= n; ++k) {
        double e = w(p + k);
        for (int i = 1; i <= p; ++i)
            e -= d(i) * w(p + k - i);
        x(k) = e + mu;
    }
    for (int k = 1; k <= n; ++k)
        if (ok(k) != 1)
            x(k) = 1.0;
}

void commie(core::Span1<double> x, core::Span1<const int> ok, int n, core::Span1<const double> d) {
    const int p = model_order(d);
    const double mu = present_mean(x, ok, n);
    core::Vec1<double> w = start_values(x, ok, n, p, d, mu);
    for (int k = 1; k <= n; ++k) {
        if (ok(k) != 0) {
            const int t = p + k;
            for (int i = 1; i <= p; ++i)
                w(t) += d(i) * w(t - i);
            x(k) = w(t) + mu;
        } else {
            x(k) = 1.0;
        }
    }
}

void ar_model() {
    using namespace detdata;
    if (jrb == 1) {
        for (int k = 1; k <= pool_used(); ++k)
            ax(k) = dx(k);
        return;
    }
    core::Vec1<double> dpool(12), dcrn(12);
    int p = 0;
    pool(dpool, p);
    armod(p);
    if (krb != 2)
        arith_mean(ax);
    else
        robust_mean(ax);
    const int years = std::min(xyr, kYearCap);
    for (int r = 1; r <= years; ++r)
        if (cok(r, 12) != 1)
            xcrn(r, 12) = 1.0;
    auto crn = core::Span1<double>::column(xcrn, 12, years);
    auto ok = core::Span1<const int>::column(cok, 12, years);
    memcof(crn, ok, years, p + 1, dcrn, 1);
    if (p > 0) {
        albino(crn, ok, years, dcrn);
        if (jrb == 3)
            commie(crn, ok, years, dpool);
    }
}

} // namespace stand
