// Cost of each bound study of set 7 on the demo data set, as the browser runs it (the study, then
// its drawing), in a copy of demo/sets/ with the work two folders below it. The entries run in
// the order given, so the comparisons (83-85) read the regional files that 79 and 80 wrote from
// the site table of 3. The old grid boxes (71, 72) correlate the 4851 pairs of the 99 boxes of
// region "all".
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "figures/nat98/nat98.h"
#include "series/store.h"

namespace {

void BM_Nat98Study(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("nat98_demo_bench", {"nat98"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state)
        benchsupport::run_entry(nat98::nat98s, entry);
}
BENCHMARK(BM_Nat98Study)
    ->ArgName("entry")
    ->Args({5})
    ->Args({69})
    ->Args({70})
    ->Args({66})
    ->Args({67})
    ->Args({71})
    ->Args({72})
    ->Args({3})
    ->Args({4})
    ->Args({79})
    ->Args({80})
    ->Args({83})
    ->Args({84})
    ->Args({85})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The grid-box entries draw the region of the current slot: csib (slot 2, three boxes).
void BM_Nat98GridBoxes(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("nat98_demo_bench", {"nat98"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state) {
        detdata::cf = 2;
        benchsupport::run_entry(nat98::nat98s, entry);
    }
}
BENCHMARK(BM_Nat98GridBoxes)
    ->ArgName("entry")
    ->Args({61})
    ->Args({62})
    ->Args({63})
    ->Args({64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
