// Cost of set 2's oak group entries (11 to 13) and split entries (31 to 36, on the Finnish demo
// file as the current raw file) on the demo data set, study and drawing on the off-screen page as
// the browser runs them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace {

namespace fs = std::filesystem;

// A copy of demo/sets/ under the temporary directory, made once; the work lies in its a/b.
const fs::path& site_root() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "site_groups_bench";
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "a" / "b" / "Plot");
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo" / "sets"))
            fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
        return r;
    }();
    return root;
}

void BM_SiteGroupEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const fs::path old = fs::current_path();
    fs::current_path(site_root() / "a" / "b");
    core::set_program(core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    detdata::cnam(1) = core::pad("../../raw/finnmrg.raw", 60);
    detdata::cf = 1;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k)
            gfx::test::click(2800, 52);
        plot::pl_plot(entry, 3);
        gfx::test::clear_script();
    }
    gfx::test::enable(false);
    core::set_program(core::Program::kesta);
    fs::current_path(old);
}
BENCHMARK(BM_SiteGroupEntry)
    ->ArgName("entry")
    ->DenseRange(11, 13)
    ->DenseRange(31, 36)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
