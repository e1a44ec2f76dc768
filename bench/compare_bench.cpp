// Comparison tools: principal components of 360 climate series of 360 years, and one drawing of
// the comparison figure (line graph and running-correlation panel) for two 10000-year series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/support.h"

#include "compare/chrondata.h"
#include "compare/pcomp.h"
#include "compare/plots.h"
#include "compare/tables.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/settings.h"

namespace {

void BM_PcCalc(benchmark::State& state) {
    using namespace detdata;
    const int n = static_cast<int>(state.range(0));
    std::mt19937 g(1);
    std::normal_distribution<double> d;
    for (auto _ : state) {
        state.PauseTiming();
        reset_store();
        chrondata::reset();
        journal = 0;
        benchsupport::linked_climate(n, g, d);
        for (int s = 1; s <= n; ++s)
            chc(s) = s;
        chs = n;
        botlin = 1;
        b(382).label = core::pad("", kLabel);
        state.ResumeTiming();
        chron::pc_calc(382);
        benchmark::DoNotOptimize(chrondata::eval(1));
    }
}

// The eigen-decomposition and sign rule of a 360 x 360 correlation matrix (the largest run:
// a store of 360 series has room for the components of at most 180 of them).
void BM_Htdql360(benchmark::State& state) {
    const int n = 360;
    std::mt19937 g(3);
    std::normal_distribution<double> d;
    core::Mat1<double> x(400, n), a(n, n), z(n, n);
    core::Vec1<double> e(n);
    for (int j = 1; j <= n; ++j)
        for (int t = 1; t <= 400; ++t)
            x(t, j) = d(g) + (j > 1 ? 0.3 * x(t, j - 1) : 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sij = 0, sii = 0, sjj = 0;
            for (int t = 1; t <= 400; ++t) {
                sij += x(t, i) * x(t, j);
                sii += x(t, i) * x(t, i);
                sjj += x(t, j) * x(t, j);
            }
            a(i, j) = sij / std::sqrt(sii * sjj);
        }
    for (auto _ : state) {
        chron::htdql(n, a, e, z);
        chron::gmas(z, n);
        benchmark::DoNotOptimize(e(1));
    }
}

void two_long_series() {
    using namespace detdata;
    reset_store();
    chrondata::reset();
    zibprocs::apply_compare_tables();
    toplin = botlin = 0;
    icf = 2;
    std::mt19937 g(2);
    std::normal_distribution<double> d;
    for (int s = 1; s <= 2; ++s) {
        cfy(s) = -7999;
        cly(s) = 2000;
        cyr(s) = 10000;
        wnam(s) = s == 1 ? "Long one" : "Long two";
        for (int y = 1; y <= 10000; ++y) {
            crn(y, s) = 1.0 + 0.2 * d(g);
            okc(y, s) = 1;
        }
    }
    chrondata::dsfy = -7999;
    chrondata::dsly = 2000;
}

void BM_ComparisonPass(benchmark::State& state) {
    two_long_series();
    gfx::test::enable();
    gfx::metafl("XWIN");
    gfx::setpag("DA4L");
    gfx::disini();
    for (auto _ : state) {
        gfx::erase();
        chron::plot_index(1, 2);
    }
    gfx::disfin();
    gfx::test::enable(false);
}

} // namespace

BENCHMARK(BM_PcCalc)->Name("pc_calc")->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Htdql360)->Name("htdql_360")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparisonPass)->Name("compare_pass_10000")->Unit(benchmark::kMillisecond);

namespace {
// The arithmetic of the pass alone: the pair's z-scores and 9971 running-correlation windows.
void BM_ComparisonPair(benchmark::State& state) {
    two_long_series();
    for (auto _ : state) {
        auto pp = chron::plot_pair(1, 2);
        benchmark::DoNotOptimize(pp.p);
    }
}
} // namespace
BENCHMARK(BM_ComparisonPair)->Name("compare_pair_10000")->Unit(benchmark::kMillisecond);
