// The band filter of a chronology at tree and chronology level over a full ring pool: 5000
// series of 350 rings (1,750,000 rings) spread over 1001-2850, as ratio indices.
#include <benchmark/benchmark.h>

#include "engine/detrend.h"
#include "figures/common/tree_bands.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

void BM_py_cols2(benchmark::State& state) {
    using namespace detdata;
    testsupport::make_population(5000, 350, 1500, 11, 30, 0.5);
    for (int p = 1; p < ad(nc + 1); ++p)
        dx(p) = x(p) / 1.2;
    cf = 1;
    stand::det_crnfy();
    idb = 1;
    for (auto _ : state) {
        for (int r = 1; r <= cyr(1); ++r)
            crn(r, 1) = 1.0 + 0.001 * (r % 17);
        study::py_cols2(4);
        benchmark::DoNotOptimize(crn(1, 5));
    }
    state.counters["rings"] = ad(nc + 1) - 1;
}
BENCHMARK(BM_py_cols2)->Unit(benchmark::kMillisecond);

} // namespace
