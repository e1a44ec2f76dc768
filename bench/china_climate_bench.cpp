// Cost of each China entry of the station climate on the demo data set, as the browser runs it:
// the study and its drawing on the off-screen page, in a copy of demo/sets/ with the work two
// folders below it; the station-group files are written once before the entries that read them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "bench/support.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/screen.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTree = "china_climate_bench";

// The copy of demo/sets/ under the temporary directory, made once.
void copy_sets() {
    static const bool done = [] {
        const fs::path r = fs::temp_directory_path() / kTree;
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "a" / "b" / "china");
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo" / "sets"))
            fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
        return true;
    }();
    (void)done;
}

void run_entry(int entry) {
    // Continue, also answering any message box the study shows.
    for (int k = 0; k < 20; ++k)
        gfx::test::click(2800, 52);
    china::chinav(entry, 3);
    gfx::test::clear_script();
}

void BM_ChinaClimateEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    copy_sets();
    const benchsupport::InDataTree tree(kTree, {"a/b/china"}, core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    for (int group : {10, 11, 12, 14, 15, 16})
        run_entry(group);
    for (auto _ : state)
        run_entry(entry);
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
