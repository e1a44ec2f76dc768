// Cost of one pass of the China set's dispatcher as Sylvor's browser makes it, on the off-screen
// page: an entry (the page cleared, its bindings looked up, the Continue wait with one click), and
// "Save this plot" (the EPS file of the previous entry written and the screen reopened), on the
// demo data set.
#include <benchmark/benchmark.h>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/screen.h"

namespace {

void BM_ChinaPass(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    benchsupport::demo_tree("china_bench", {"china"});
    const benchsupport::InDataTree tree("china_bench", {"a/b/china"}, core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(271) = {200, 200, 2400, 1700, core::pad("", detdata::kLabel), 1, 0};
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    china::china_val();
    for (auto _ : state) {
        gfx::test::click(2800, 52);
        china::chinav(entry, 3);
    }
    gfx::test::enable(false);
}
BENCHMARK(BM_ChinaPass)->ArgName("entry")->Arg(3)->Arg(2)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace
