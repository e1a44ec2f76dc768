// Cost of RBAR, the mean correlation over all pairs of series, on 5000 series of 300 years,
// with the threads the machine offers and on one thread. A run on 600 series also takes RBAR
// pair by pair, as its definition reads, and fails unless both forms agree to 1e-9.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "core/array.h"
#include "engine/chron_mean.h"
#include "engine/stabilise.h"
#include "series/store.h"

namespace {

// nser series of len years around 1 in dx: a common AR(1) signal plus each tree's own AR(1)
// noise.
// Their first years are spread over `spread` years (all alike with 0).
void rbar_bench_make_set(int nser, int len, int spread) {
    using namespace detdata;
    reset_store();
    const int span = len + spread;
    core::Vec1<double> e(span + nser * len + 5);
    stand::randnorm(span + nser * len, e);
    core::Vec1<double> common(span);
    double c = 0;
    for (int t = 1; t <= span; ++t)
        common(t) = c = 0.6 * c + e(t);
    for (int i = 1; i <= nser; ++i) {
        const int start = spread > 0 ? (i * 7919) % (spread + 1) : 0;
        fy(i) = 1001 + start;
        yr(i) = len;
        ly(i) = fy(i) + len - 1;
        ad(i + 1) = ad(i) + len;
        const auto v = rings(dx, i);
        double own = 0;
        for (int k = 1; k <= len; ++k) {
            own = 0.3 * own + e(span + (i - 1) * len + k);
            v(k) = std::max(0.05, 1.0 + 0.15 * common(start + k) + 0.2 * own);
        }
    }
    nc = nser;
}

// RBAR pair by pair over each common span of 21 years or more.
void naive_rbar(const core::Vec1<double>& v, double& r, double& sd) {
    using namespace detdata;
    double s = 0, s2 = 0;
    long n = 0;
    for (int i = 1; i <= nc; ++i)
        for (int j = i + 1; j <= nc; ++j) {
            const int first = std::max(fy(i), fy(j)), last = std::min(ly(i), ly(j));
            const int len = last - first + 1;
            if (len < 21)
                continue;
            double rr, a, b;
            stand::pearsn(core::Span1<const double>(v, ring_pos(i, first - fy(i) + 1), len),
                          core::Span1<const double>(v, ring_pos(j, first - fy(j) + 1), len), len, rr, a, b);
            s += rr;
            s2 += rr * rr;
            ++n;
        }
    r = s / n;
    sd = std::sqrt((s2 - r * s) / (n - 1.0));
}

void BM_rbar(benchmark::State& state) {
    rbar_bench_make_set(static_cast<int>(state.range(0)), 300, static_cast<int>(state.range(1)));
    stand::detail::rbar_threading.threads = static_cast<int>(state.range(2));
    double r = 0, sd = 0;
    for (auto _ : state) {
        stand::rbar(detdata::dx, r, sd);
        benchmark::DoNotOptimize(r);
    }
    stand::detail::rbar_threading = {};
    state.counters["rbar"] = r;
}
BENCHMARK(BM_rbar)
    ->ArgNames({"series", "spread", "threads"})
    ->Args({5000, 0, 0})
    ->Args({5000, 700, 0})
    ->Args({5000, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_rbar_naive_vs_fast(benchmark::State& state) {
    rbar_bench_make_set(static_cast<int>(state.range(0)), 300, 400);
    double r = 0, sd = 0, rn = 0, sdn = 0;
    const bool naive = state.range(1) == 1;
    for (auto _ : state) {
        if (naive)
            naive_rbar(detdata::dx, rn, sdn);
        else
            stand::rbar(detdata::dx, r, sd);
        benchmark::DoNotOptimize(r + rn);
    }
    stand::rbar(detdata::dx, r, sd);
    naive_rbar(detdata::dx, rn, sdn);
    const double diff = std::max(std::fabs(r - rn), std::fabs(sd - sdn));
    state.counters["max_diff"] = diff;
    state.counters["rbar"] = r;
    if (!(diff <= 1e-9))
        state.SkipWithError("RBAR: naive and fast forms disagree");
}
BENCHMARK(BM_rbar_naive_vs_fast)
    ->ArgNames({"series", "naive"})
    ->Args({600, 1})
    ->Args({600, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
