// Cost of each bound study of the odds set on the demo data set, as the browser runs it: the study and
// its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "figures/odds/odds.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace {

namespace fs = std::filesystem;

// A copy of demo/sets/ under the temporary directory, made once; the work lies in its a/b.
const fs::path& demo_root() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "odds_demo_bench";
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "a" / "b" / "other");
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo" / "sets"))
            fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
        return r;
    }();
    return root;
}

void BM_OddsStudy(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const fs::path old = fs::current_path();
    fs::current_path(demo_root() / "a" / "b");
    core::set_program(core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    for (auto _ : state) {
        // Continue, also answering any message box the study shows.
        for (int k = 0; k < 20; ++k)
            gfx::test::click(2800, 52);
        odds::oddsv(entry, 3);
        gfx::test::clear_script();
    }
    gfx::test::enable(false);
    core::set_program(core::Program::kesta);
    fs::current_path(old);
}
BENCHMARK(BM_OddsStudy)
    ->ArgName("entry")
    ->Args({20})
    ->Args({24})
    ->Args({25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
