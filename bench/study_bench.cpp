// The group means of the figure sets' studies over a full ring pool: 7000 series of 250 rings
// (1,750,000 rings) spread over 1001-2750, keyed by calendar year, cambial age and ring number.
#include <benchmark/benchmark.h>

#include "core/array.h"
#include "figures/common/study.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

void BM_group_mean(benchmark::State& state) {
    static bool made = false;
    if (!made) {
        testsupport::make_population(7000, 250, 1500, 7, 30, 0.5);
        made = true;
    }
    const auto by = static_cast<study::By>(state.range(0));
    const std::vector<int> all = study::range(1, detdata::nc);
    const core::Span1<const double> values(detdata::x);
    for (auto _ : state) {
        benchmark::DoNotOptimize(study::group_mean(values, all, by, 1));
        benchmark::DoNotOptimize(detdata::crn(1, 1));
    }
    state.counters["rings"] = detdata::ad(detdata::nc + 1) - 1;
}
BENCHMARK(BM_group_mean)
    ->Arg(static_cast<int>(study::By::Year))
    ->Arg(static_cast<int>(study::By::Age))
    ->Arg(static_cast<int>(study::By::Ring))
    ->Unit(benchmark::kMillisecond);

} // namespace
