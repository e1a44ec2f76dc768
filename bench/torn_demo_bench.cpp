// Cost of each bound Tornetrask study on the demo data set, as the browser runs it: the study
// and its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders
// below it.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "figures/tornetrask/vantle.h"

namespace {

void BM_TornStudy(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("torn_demo_bench", {"vantle"}),
                                        core::Program::kesta);
    for (auto _ : state)
        benchsupport::run_entry(vantle::vantlev, entry);
}
BENCHMARK(BM_TornStudy)
    ->ArgName("entry")
    ->Args({3})
    ->Args({23})
    ->Args({24})
    ->Args({25})
    ->Args({26})
    ->Args({28})
    ->Args({31})
    ->Args({32})
    ->Args({33})
    ->Args({34})
    ->Args({35})
    ->Args({36})
    ->Args({37})
    ->Args({38})
    ->Args({40})
    ->Args({41})
    ->Args({42})
    ->Args({43})
    ->Args({44})
    ->Args({46})
    ->Args({48})
    ->Args({49})
    ->Args({50})
    ->Args({51})
    ->Args({52})
    ->Args({53})
    ->Args({54})
    ->Args({55})
    ->Args({56})
    ->Args({57})
    ->Args({61})
    ->Args({62})
    ->Args({63})
    ->Args({64})
    ->Args({65})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
