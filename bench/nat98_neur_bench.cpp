// Cost of each northern European entry of the network set, of its site EPS and of the Hugershoff
// curve comparison on the demo data set, as the browser runs them: the study and its drawing on
// the off-screen page, in a copy of demo/sets/ with the work two folders below it. The entries
// that read what others write find it from entries 9, 10 and 76 run once before timing.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "figures/nat98/nat98.h"

namespace {

constexpr const char* kNat98Tree = "nat98_neur_bench";

void BM_Nat98NeurEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    benchsupport::demo_tree(kNat98Tree, {"nat98"});
    const benchsupport::InDataTree tree(kNat98Tree, {"a/b/nat98"}, core::Program::sylvor);
    benchsupport::continue_page();
    if (entry != 9 && entry != 10)
        for (int before : {9, 10, 76})
            benchsupport::run_entry(nat98::nat98s, before);
    for (auto _ : state)
        benchsupport::run_entry(nat98::nat98s, entry);
    gfx::test::enable(false);
}
BENCHMARK(BM_Nat98NeurEntry)
    ->ArgName("entry")
    ->Args({9})
    ->Args({10})
    ->Args({11})
    ->Args({12})
    ->Args({14})
    ->Args({21})
    ->Args({25})
    ->Args({27})
    ->Args({76})
    ->Args({77})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
