// Cost of each bound study of the odds set on the demo data set, as the browser runs it: the study and
// its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below it.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "figures/odds/odds.h"

namespace {

void BM_OddsStudy(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("odds_demo_bench", {"other"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state)
        benchsupport::run_entry(odds::oddsv, entry);
}
BENCHMARK(BM_OddsStudy)
    ->ArgName("entry")
    ->Args({20})
    ->Args({24})
    ->Args({25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
