// Cost of the site set's climate converters: the half-degree extractor through a generated
// 5-year set of the documented line layout (124 MB; aim: under 0.5 s), and each converter entry
// and the oak against spring climate study (with its drawing) on the demo data set as the
// browser runs them (aim: each under 1 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "bench/demo_tree.h"
#include "bench/once.h"
#include "core/text.h"
#include "figures/plot/grids.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "workbench/tables.h"

namespace {

// A half-degree temperature set of `years` years under R/clim/qor3.0 (R = <temp>/site_climate_bench).
const std::filesystem::path& half_degree_tree(int years) {
    namespace fs = std::filesystem;
    static const fs::path root = [years] {
        const fs::path r = fs::temp_directory_path() / "site_climate_bench";
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "clim/qor3.0");
        fs::create_directories(r / "a/b");
        std::string line;
        for (int c = 1; c <= 720; ++c)
            line += fmt::format("{:8d}", c % 500 - 250);
        line += '\n';
        std::FILE* f = std::fopen((r / "clim/qor3.0/qorts3_2009tmp.dat").c_str(), "wb");
        for (long k = 0; f != nullptr && k < 12L * 360 * years; ++k)
            std::fwrite(line.data(), 1, line.size(), f);
        if (f != nullptr)
            std::fclose(f);
        return r;
    }();
    return root;
}

// The screens' buttons (Sylvor's tables) and the browser's Continue.
void screen_tables() {
    zibprocs::zib_setup();
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
}

void BM_HalfDegreeFiveYears(benchmark::State& state) {
    const int years = 5;
    const benchsupport::OnDemoPage page(half_degree_tree(years), core::Program::sylvor);
    screen_tables();
    for (int k = 472; k <= 473; ++k)
        detdata::b(k).hi = 0;
    for (auto _ : state) {
        gfx::test::click(700, 800); // "Write Grid data"
        plot::extract30({1901, years, 12, 360, 720, 8});
        gfx::test::clear_script();
    }
}
BENCHMARK(BM_HalfDegreeFiveYears)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

void BM_SiteClimateEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("site_climate_bench_demo", {"Plot"}, true),
                                        core::Program::sylvor);
    screen_tables();
    for (auto _ : state) {
        gfx::test::click(700, 800); // "Write Grid data" where a screen asks; otherwise passed by
        for (int k = 0; k < 20; ++k)
            gfx::test::click(2800, 52);
        plot::pl_plot(entry, 3);
        gfx::test::clear_script();
    }
}
BENCHMARK(BM_SiteClimateEntry)
    ->ArgName("entry")
    ->Args({4})
    ->Args({10})
    ->Args({22})
    ->Args({23})
    ->Args({24})
    ->Args({25})
    ->Args({26})
    ->Args({29})
    ->Args({69})
    ->Args({70})
    ->Args({72})
    ->Args({76})
    ->Args({77})
    ->Args({78})
    ->Args({79})
    ->Args({81})
    ->Args({82})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
