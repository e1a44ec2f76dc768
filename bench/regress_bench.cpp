// Comparison tools: a regression of 300 years on 50 predictors with 9999 permutations of the
// predictand and 9999 of the residuals, and the cross-correlation tables of 360 climate series
// of 360 years against themselves.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/support.h"

#include "compare/chrondata.h"
#include "compare/regression.h"
#include "compare/xcorr.h"
#include "series/store.h"

namespace {

void BM_Regression(benchmark::State& state) {
    using namespace chrondata;
    reset();
    const int n = 300, k = 50;
    // The seed is fixed, so both registered arguments time the regression on the same 300 rows.
    std::mt19937 g(6);
    std::normal_distribution<double> d;
    for (int t = 1; t <= n; ++t) {
        // Column 1 is the constant, all ones; the 50 predictors take columns 2 to 51, hence the k
        // + 1 columns passed to the regression.
        rgx(t, 1) = 1.0;
        double y = d(g);
        for (int j = 2; j <= k + 1; ++j) {
            rgx(t, j) = d(g);
            // Only columns 2 to 5 carry signal; the other 46 are noise. With unit-variance draws
            // the expected explained share is 4 * 0.09 / 1.36, about 0.26.
            y += (j < 6 ? 0.3 : 0.0) * rgx(t, j);
        }
        rgy(t) = y;
    }
    rgconst = 1;
    itail = 1;
    // The one setting that differs between the two runs, 2 first and then 1.
    rgmod = static_cast<int>(state.range(0));
    nperm = 9999;
    chron::RegFit fit;
    for (auto _ : state) {
        chron::regression(n, k + 1, fit);
        benchmark::DoNotOptimize(fit.pfp);
    }
}

void BM_XcorTab(benchmark::State& state) {
    using namespace detdata;
    // Both stores are cleared before the series are made, outside the timed loop.
    reset_store();
    chrondata::reset();
    std::mt19937 g(2);
    std::normal_distribution<double> d;
    benchsupport::linked_climate(360, g, d);
    toplin = botlin = 1;
    for (auto _ : state) {
        chron::xcor_tab();
        benchmark::DoNotOptimize(chrondata::xtt(1, 2));
    }
}

} // namespace

BENCHMARK(BM_Regression)->Name("regression_300x50_9999")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcorTab)->Name("xcor_tab_360x360x360")->Unit(benchmark::kMillisecond);
