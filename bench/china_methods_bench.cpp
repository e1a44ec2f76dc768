// Cost of the China set's method comparisons: each entry with its drawing on the demo data set,
// as the browser runs it (off-screen page, a copy of demo/sets/ with the work two folders below
// it); and the windowed RBar and EPS of entry 74 alone (200-year windows, every pair of series
// covering each window, spline and RCS indices) on 430 series of 300 to 800 rings over 3600
// years, after both detrendings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "utils/running_eps.h"

namespace {

namespace fs = std::filesystem;

void BM_ChinaMethods(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("china_methods_bench", {"china"}),
                                        core::Program::sylvor);
    for (auto _ : state)
        benchsupport::run_entry(china::chinav, entry);
}
BENCHMARK(BM_ChinaMethods)
    ->ArgName("entry")
    ->Args({45})
    ->Args({46})
    ->Args({47})
    ->Args({48})
    ->Args({63})
    ->Args({64})
    ->Args({65})
    ->Args({68})
    ->Args({70})
    ->Args({71})
    ->Args({73})
    ->Args({74})
    ->Args({77})
    ->Args({80})
    ->Unit(benchmark::kMillisecond);

// n series of 300 to 800 rings within -1600 to 2000: widths in 0.001 mm following an age curve,
// a common signal and noise, as Tucson text.
std::string tucson_set(int n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> len(300, 800);
    std::normal_distribution<double> noise(0.0, 0.15);
    std::string text;
    for (int i = 1; i <= n; ++i) {
        const int l = len(g);
        const int first = -1600 + static_cast<int>(g() % static_cast<unsigned>(3600 - l + 1));
        std::vector<int> v;
        for (int k = 1; k <= l; ++k) {
            const int y = first + k - 1;
            const double sig = 0.2 * std::sin(y * 0.37) + 0.1 * std::sin(y * 0.05);
            v.push_back(std::max(
                1, static_cast<int>(1000 * (1.2 * std::exp(-k / 60.0) + 0.4) * (1 + sig) * (1 + noise(g)))));
        }
        std::string name = "T";
        name += std::to_string(i);
        text += fixtures::tucson(name, first, v, -9999);
    }
    return text;
}

void BM_ChinaEpsWindows(benchmark::State& state) {
    const benchsupport::InDataTree tree("china_eps_bench", {"raw"}, core::Program::sylvor);
    const fs::path file = "../../raw/eps430.raw";
    if (!fs::exists(file))
        fixtures::write_file(file, tucson_set(430, 49u));
    study::empty_store();
    stand::read_rft(file.string());
    study::rcs_options(4, true);
    crcsutil::eps_detrend(200, crcsutil::EpsMode::Study);
    for (auto _ : state) {
        const crcsutil::EpsSpan sp = crcsutil::eps_windows(200, crcsutil::EpsMode::Study);
        benchmark::DoNotOptimize(sp);
    }
    state.counters["series"] = detdata::nc;
    state.counters["centres"] = detdata::cyr(2);
}
BENCHMARK(BM_ChinaEpsWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
