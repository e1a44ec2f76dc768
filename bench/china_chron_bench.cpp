// Cost of each China entry of the site means, index spread, paper figures and final
// chronologies on the demo data set, as the browser runs it: the study and its drawing on the
// off-screen page, in a copy of demo/sets/ with the work two folders below it.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "figures/china/chinav.h"

namespace {

constexpr const char* kTree = "china_chron_bench";

void BM_ChinaChronEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    benchsupport::demo_tree(kTree, {"china"});
    const benchsupport::InDataTree tree(kTree, {"a/b/china"}, core::Program::sylvor);
    benchsupport::continue_page();
    for (auto _ : state)
        benchsupport::run_entry(china::chinav, entry);
    gfx::test::enable(false);
}
BENCHMARK(BM_ChinaChronEntry)
    ->ArgName("entry")
    ->Args({50})
    ->Args({51})
    ->Args({56})
    ->Args({57})
    ->Args({61})
    ->Args({62})
    ->Args({66})
    ->Args({67})
    ->Unit(benchmark::kMillisecond);

} // namespace
