// Cost of the chronology steps against the number of series: means, normal scores, the pooled
// AR order, prewhitening, the power transform and the tree sort (RBAR: rbar_bench.cpp). The
// pooled AR order is also taken pair by pair, as its definition reads, on a small set: that run
// checks that both forms agree to 1e-9 and fails otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/array.h"
#include "engine/armodel.h"
#include "engine/chron_mean.h"
#include "engine/stabilise.h"
#include "series/options.h"
#include "series/sort.h"
#include "series/store.h"

namespace {

// nser series of len years around 1: a common AR(1) signal plus each tree's own noise. With
// `spread` 0 all series cover the same years; otherwise their first years are spread over
// `spread` years.
void make_set(int nser, int len, int spread) {
    using namespace detdata;
    reset_store();
    const int span = len + spread;
    const int total = span + nser * len;
    core::Vec1<double> e(total + 5);
    stand::randnorm(total, e);
    core::Vec1<double> common(span);
    double c = 0;
    for (int t = 1; t <= span; ++t) {
        c = 0.6 * c + e(t);
        common(t) = c;
    }
    for (int i = 1; i <= nser; ++i) {
        const int start = spread > 0 ? (i * 7919) % (spread + 1) : 0;
        fy(i) = 1001 + start;
        yr(i) = len;
        ly(i) = fy(i) + len - 1;
        pth(i) = fy(i) - 1 - (i % 50);
        pthr(i) = 0.1 * (i % 30);
        nam(i) = std::to_string(100000 + i);
        ad(i + 1) = ad(i) + len;
        double own = 0;
        for (int k = 1; k <= len; ++k) {
            own = 0.3 * own + e(span + (i - 1) * len + k);
            const int pos = ad(i) + k - 1;
            dx(pos) = std::max(0.05, 1.0 + 0.15 * common(start + k) + 0.2 * own);
            x(pos) = dx(pos) * (2.0 - k / (len + 1.0));
            xok(pos) = 1;
        }
    }
    nc = nser;
    xfy = 1001;
    xly = 1000 + span;
    xyr = span;
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= len; ++k)
            ++xnum(fy(i) - xfy + k, 12);
    for (int p = 1; p <= xyr; ++p)
        cok(p, 12) = xnum(p, 12) > 0 ? 1 : 0;
    krb = 1;
    poo = 1;
}

// Lagged cross-products of ax over every ordered pair of series, pair by pair.
void naive_lagcov(core::Vec1<double>& c) {
    using namespace detdata;
    c.fill(0.0);
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= nc; ++j) {
            const int first = std::max(fy(i), fy(j)), last = std::min(ly(i), ly(j));
            for (int h = 0; h <= 11; ++h)
                for (int t = first; t <= last - h; ++t)
                    c(h + 1) += ax(ad(i) + t - fy(i)) * ax(ad(j) + t + h - fy(j));
        }
}

// ---- the pooled AR order, fast, on 5000 series of 300 years

void BM_pool(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, static_cast<int>(state.range(1)));
    core::Vec1<double> d(12);
    int p = 0;
    for (auto _ : state) {
        stand::pool(d, p);
        benchmark::DoNotOptimize(d.data());
    }
    state.counters["order"] = p;
}
BENCHMARK(BM_pool)
    ->ArgNames({"series", "spread"})
    ->Args({5000, 0})
    ->Args({5000, 700})
    ->Unit(benchmark::kMillisecond);

// ---- both forms on a small set, with the agreement check

void BM_pool_naive_vs_fast(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 200);
    core::Vec1<double> d(12), dn(12), c(12), cn(12);
    int p = 0;
    const bool naive = state.range(1) == 1;
    for (auto _ : state) {
        stand::pool(d, p); // centres ax
        if (naive)
            naive_lagcov(cn);
        else
            stand::detail::pool_lagcov(c);
        benchmark::ClobberMemory();
    }
    stand::detail::pool_lagcov(c);
    naive_lagcov(cn);
    double diff = 0;
    for (int h = 1; h <= 12; ++h)
        diff = std::max(diff, std::fabs(c(h) - cn(h)) / std::fabs(cn(1)));
    const int pf = stand::detail::pool_order(c, detdata::xyr, d);
    const int pn = stand::detail::pool_order(cn, detdata::xyr, dn);
    for (int k = 1; k <= 12; ++k)
        diff = std::max(diff, std::fabs(d(k) - dn(k)));
    state.counters["max_diff"] = diff;
    state.counters["order"] = pf;
    if (diff > 1e-9 || pf != pn)
        state.SkipWithError("pooled autocovariances: naive and fast forms disagree");
}
BENCHMARK(BM_pool_naive_vs_fast)
    ->ArgNames({"series", "naive"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond);

// ---- the other steps that grow with the data

void BM_arith_mean(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 700);
    for (auto _ : state)
        stand::arith_mean(detdata::dx);
}
BENCHMARK(BM_arith_mean)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_robust_mean(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 700);
    for (auto _ : state)
        stand::robust_mean(detdata::dx);
}
BENCHMARK(BM_robust_mean)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_norm_distrib(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 700);
    detdata::cur = 1;
    for (int i = 1; i <= detdata::nc; ++i)
        detdata::trm(i) = 1;
    for (auto _ : state)
        stand::norm_distrib();
}
BENCHMARK(BM_norm_distrib)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_armod(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 700);
    core::Vec1<double> d(12);
    int p = 0;
    stand::pool(d, p);
    for (auto _ : state) {
        state.PauseTiming();
        stand::pool(d, p);
        state.ResumeTiming();
        stand::armod(3);
    }
}
BENCHMARK(BM_armod)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_trnfrm(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 300, 700);
    for (auto _ : state)
        stand::trnfrm();
}
BENCHMARK(BM_trnfrm)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_tree_sort(benchmark::State& state) {
    make_set(static_cast<int>(state.range(0)), 200, 700); // 7000 series fill 1.4 million rings
    detdata::tst = static_cast<int>(state.range(1));
    for (auto _ : state)
        stand::tree_sort();
}
BENCHMARK(BM_tree_sort)
    ->ArgNames({"series", "tst"})
    ->Args({5000, 4})
    ->Args({5000, 5})
    ->Args({7000, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
