// Cost of Vimo's start on a list of 10 Tucson files of 300 cores and 100,000 rings each
// (1,000,000 rings in all): reading the list, typing and loading every file (transforms and
// mean chronology), the chronology pseudo-series, RBAR and the core-to-chronology check of the
// current file, and the first drawing of the start menu, up to its first click wait.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/once.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "platform/gfx.h"

namespace {

constexpr int kFiles = 10, kVimoCores = 300,
              kVimoRings = 100000 / kVimoCores; // 333 rings, 1 more for the first 100

// Writes the ten files and "Vimo.fil" into dir: widths in 0.001 mm with an age trend, a common
// yearly signal and noise.
void make_files(const std::filesystem::path& dir) {
    std::mt19937 g(99);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<double> common(1000);
    for (double& v : common)
        v = e(g);
    std::ofstream list(dir / "Vimo.fil");
    for (int f = 1; f <= kFiles; ++f) {
        const std::string name = "site" + std::to_string(f) + ".rwl";
        list << name << '\n';
        std::ofstream out(dir / name);
        for (int i = 1; i <= kVimoCores; ++i) {
            const int n = kVimoRings + (i <= 100 ? 1 : 0);
            const int fy = 1450 + (i * 37 + f * 11) % 200; // the last ring before 1983
            char line[128];
            int pos = 0;
            for (int j = 0; j <= n; ++j) {
                const int year = fy + j;
                if (j == 0 || year % 10 == 0) {
                    if (j > 0)
                        out << line << '\n';
                    pos = std::snprintf(line, sizeof line, "F%02dC%-4d%4d", f, i, year);
                }
                int v = -9999;
                if (j < n) {
                    const double w =
                        (0.5 + 2.0 * std::exp(-j / 80.0)) *
                        std::exp(0.25 * common[static_cast<std::size_t>(year - 1450)] + 0.2 * e(g));
                    v = static_cast<int>(std::lround(1000.0 * w));
                }
                pos += std::snprintf(line + pos, sizeof line - static_cast<std::size_t>(pos), "%6d", v);
            }
            out << line << '\n';
        }
    }
}

void BM_VimoStart(benchmark::State& state) {
    const auto old = std::filesystem::current_path();
    const auto dir =
        std::filesystem::temp_directory_path() / ("vimo_start_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    make_files(dir);
    std::filesystem::current_path(dir);
    gfx::test::enable();
    gfx::metafl("XWIN");
    gfx::setpag("DA4L");
    gfx::disini();
    for (auto _ : state) {
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        try {
            vimoprocs::start_menu(); // ends at the first click wait: the script is empty
        } catch (const gfx::test::ScriptEnded&) {
        }
        if (vimodata::nfil != kFiles || vimodata::nc != kVimoCores)
            state.SkipWithError("the files did not load");
    }
    state.counters["rings"] = static_cast<double>(vimodata::ad(vimodata::nc + 1) - 1) * kFiles;
    gfx::disfin();
    gfx::test::enable(false);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_VimoStart)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

} // namespace
