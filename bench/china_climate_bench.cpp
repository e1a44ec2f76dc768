// Cost of each China entry of the station climate on the demo data set, as the browser runs it:
// the study and its drawing on the off-screen page, in a copy of demo/sets/ with the work two
// folders below it; the station-group files are written once before the entries that read them.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "figures/china/chinav.h"

namespace {

constexpr const char* kChinaTree = "china_climate_bench";

void BM_ChinaClimateEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    benchsupport::demo_tree(kChinaTree, {"china"});
    const benchsupport::InDataTree tree(kChinaTree, {"a/b/china"}, core::Program::sylvor);
    benchsupport::continue_page();
    for (int group : {10, 11, 12, 14, 15, 16})
        benchsupport::run_entry(china::chinav, group);
    for (auto _ : state)
        benchsupport::run_entry(china::chinav, entry);
    gfx::test::enable(false);
}
BENCHMARK(BM_ChinaClimateEntry)
    ->ArgName("entry")
    ->Args({3})
    ->Args({7})
    ->Args({8})
    ->Args({12})
    ->Args({16})
    ->Args({18})
    ->Args({20})
    ->Args({22})
    ->Args({23})
    ->Args({29})
    ->Args({52})
    ->Args({83})
    ->Args({84})
    ->Args({86})
    ->Unit(benchmark::kMillisecond);

} // namespace
