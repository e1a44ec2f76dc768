// Cost of each bound study of set 9 on the demo data set, as the browser runs it: the study and
// its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below it.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "figures/scand/scand.h"

namespace {

void BM_ScandStudy(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("scand_demo_bench", {"scand"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state)
        benchsupport::run_entry(scand::scandv, entry);
}
BENCHMARK(BM_ScandStudy)
    ->ArgName("entry")
    ->Args({31})
    ->Args({32})
    ->Args({33})
    ->Args({34})
    ->Args({35})
    ->Args({36})
    ->Args({37})
    ->Args({39})
    ->Args({40})
    ->Args({41})
    ->Args({42})
    ->Args({43})
    ->Args({44})
    ->Args({45})
    ->Args({46})
    ->Args({47})
    ->Args({48})
    ->Args({49})
    ->Args({52})
    ->Args({55})
    ->Args({56})
    ->Args({57})
    ->Args({58})
    ->Args({59})
    ->Args({84})
    ->Args({85})
    ->Args({86})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
