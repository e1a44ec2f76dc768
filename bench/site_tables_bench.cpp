// Cost of set 2's measurement-table converters, oak tree tables and density study on the demo data
// set as the browser runs them, and of the national oak reader, the keyword-header reader and the
// density study on large inputs: 7000 series of 300 rings, 500 density series.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "bench/demo_tree.h"
#include "figures/plot/density.h"
#include "figures/plot/plot.h"

namespace {

void BM_SiteTableEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("site_tables_bench", {"Plot"}, true),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    // This run sits before the timing loop, so entry 6 adds nothing to the time reported for entry
    // 8. It has to come after the page is set up and before the slot below is filled.
    if (entry == 8)
        benchsupport::run_entry(plot::pl_plot, 6); // the treeline raw file entry 8 works on
    const char* current = entry == 8 ? "Obzrel/obz1.raw" : "../../treerings/wsl/lot1.raw";
    detdata::cnam(3) = core::pad(current, 60);
    detdata::cf = 3;
    for (auto _ : state)
        benchsupport::run_entry(plot::pl_plot, entry);
}
// DenseRange includes both ends, so 5 to 8 gives four runs. Iterations(1) keeps the library from
// calling the function again to settle an iteration count, which would repeat the setup.
BENCHMARK(BM_SiteTableEntry)
    ->ArgName("entry")
    ->Arg(3)
    ->DenseRange(5, 8)
    ->Arg(18)
    ->Arg(44)
    ->Arg(45)
    ->DenseRange(48, 54)
    ->Arg(57)
    ->Arg(71)
    ->Arg(80)
    ->Arg(85)
    ->Arg(86)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 7000 series of 300 rings in the national oak layout (Belfast) and the keyword layout.
void write_big(const std::filesystem::path& root) {
    std::mt19937 g(7);
    std::uniform_int_distribution<int> w(20, 400);
    std::ofstream q(root / "treerings/EUROPE OAK/q/q___euro.!oj"),
        t(root / "treerings/EUROPE OAK/tegel/tegel08orig.fh");
    char b[128];
    for (int s = 1; s <= 7000; ++s) {
        // The empty strings only fill columns: the length lands in columns 16 to 20 and the last
        // year in 26 to 30. 1990 must agree with the other file's DateBegin and Length: 1691 + 300
        // - 1 = 1990.
        std::snprintf(b, sizeof b, "B%07d%7s%5d%5s%5d%-20s\nTEXT\n", s, "", 300, "", 1990, "Site");
        q << b;
        t << "KeyNo=" << s << "\nDateBegin=  1691\nLength= 300\nDATA:\n";
        // Ten values go on a line. As 300 is a multiple of 10, the last value also ends its line
        // and the next header starts on a fresh one. Each file takes its own draw, so their widths
        // differ.
        for (int k = 0; k < 300; ++k) {
            std::snprintf(b, sizeof b, "%3s%5d", "", w(g));
            q << b << (k % 10 == 9 ? "\n" : "");
            std::snprintf(b, sizeof b, "%6d", w(g));
            t << b << (k % 10 == 9 ? "\n" : "");
        }
    }
}

void BM_OakReadersLarge(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const auto& root = benchsupport::demo_tree("site_tables_large", {"Plot"});
    // The flag is shared by both registered entries, so the large files are written once per
    // process, outside the timing.
    static bool written = false;
    if (!written) {
        write_big(root);
        written = true;
    }
    const benchsupport::OnDemoPage page(root, core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state)
        benchsupport::run_entry(plot::pl_plot, entry);
}
BENCHMARK(BM_OakReadersLarge)
    ->ArgName("entry")
    ->Arg(48)
    ->Arg(49)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 500 width series of 200 rings with their mean densities and the model parameters.
void BM_DensityStudy500(benchmark::State& state) {
    const auto& root = benchsupport::demo_tree("site_tables_density", {"Plot"});
    const std::filesystem::path dir = root / "treerings/wsl";
    std::mt19937 g(5);
    std::uniform_int_distribution<int> w(100, 3000), d(350, 800);
    std::ofstream raw(dir / "big.raw"), mnd(dir / "big.mnd");
    char b[64];
    for (int s = 1; s <= 500; ++s) {
        for (std::ofstream* f : {&raw, &mnd})
            for (int k = 0; k <= 200; ++k) {
                // Rings cover 1801 to 2000, and k = 200 adds the -9999 end mark. The first line
                // holds 1801 to 1809, then each decade opens a new one; the mark falls in 2001 and
                // so follows the value of 2000 on its line.
                const int y = 1801 + k;
                if (k == 0 || y % 10 == 0) {
                    std::snprintf(b, sizeof b, "%sS%-7d%4d", k == 0 ? "" : "\n", s, y);
                    *f << b;
                }
                std::snprintf(b, sizeof b, "%6d", k == 200 ? -9999 : f == &raw ? w(g) : d(g));
                *f << b;
            }
        raw << "\n";
        mnd << "\n";
    }
    // Closing flushes the buffered tail; both streams would otherwise stay open while the study
    // runs.
    raw.close();
    mnd.close();
    // Without overwrite_existing the copy would throw when an earlier run left big.par behind.
    std::filesystem::copy_file(dir / "lot1.par", dir / "big.par",
                               std::filesystem::copy_options::overwrite_existing);
    const benchsupport::OnDemoPage page(root, core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    detdata::cnam(3) = core::pad("../../treerings/wsl/big.raw", 60);
    detdata::cf = 3;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k)
            gfx::test::click(2800, 52);
        plot::dens_c1();
        // Drops unused clicks so that they don't pile up across iterations.
        gfx::test::clear_script();
    }
}
BENCHMARK(BM_DensityStudy500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
