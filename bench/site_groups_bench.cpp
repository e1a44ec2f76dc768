// Cost of set 2's oak group entries (11 to 13) and split entries (31 to 36, on the Finnish demo
// file as the current raw file) on the demo data set, study and drawing on the off-screen page as
// the browser runs them.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "figures/plot/plot.h"

namespace {

void BM_SiteGroupEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("site_groups_bench", {"Plot"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    detdata::cnam(1) = core::pad("../../raw/finnmrg.raw", 60);
    detdata::cf = 1;
    for (auto _ : state)
        benchsupport::run_entry(plot::pl_plot, entry);
}
BENCHMARK(BM_SiteGroupEntry)
    ->ArgName("entry")
    ->DenseRange(11, 13)
    ->DenseRange(31, 36)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
