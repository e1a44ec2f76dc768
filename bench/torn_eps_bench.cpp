// Cost of the running RBar and EPS: the 50-year windows alone (every pair of series covering each
// window, spline and RCS indices) on 650 series of 150 to 400 rings spread over 350-2010, after
// both detrendings; and the four Tornetrask running-EPS studies whole (reading, both
// detrendings, windows, table) on synthetic files of 100, 60, 130 and 650 series in a data tree
// under the temporary directory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/once.h"
#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "figures/tornetrask/eps.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "utils/options_file.h"
#include "utils/running_eps.h"

namespace {

namespace fs = std::filesystem;

// n series of 150 to 400 rings ending by 2010 from 350 on: widths in 0.001 mm following an age
// curve, a common signal and noise. Returned as Tucson text.
std::string torn_tucson_set(int n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> len(150, 400);
    std::normal_distribution<double> noise(0.0, 0.15);
    std::string text;
    for (int i = 1; i <= n; ++i) {
        const int l = len(g);
        const int first = 350 + static_cast<int>(g() % static_cast<unsigned>(2010 - 350 - l + 2));
        std::vector<int> v;
        for (int k = 1; k <= l; ++k) {
            const int y = first + k - 1;
            const double sig = 0.2 * std::sin(y * 0.37) + 0.1 * std::sin(y * 0.05);
            v.push_back(
                static_cast<int>(1000 * (1.2 * std::exp(-k / 60.0) + 0.4) * (1 + sig) * (1 + noise(g))));
            if (v.back() < 1)
                v.back() = 1;
        }
        std::string name = "T";
        name += std::to_string(i);
        text += fixtures::tucson(name, first, v, -9999);
    }
    return text;
}

// Works in <temp>/torn_eps_bench/a/b over raw/torn with the engine's messages dropped.
class TornInTree {
  public:
    TornInTree() {
        const char* files[] = {"S88G08.mxd", "S88G1112A.mxd", "S88G0812.raw", "alltrw.raw"};
        const int sizes[] = {100, 60, 130, 650};
        for (int k = 0; k < 4; ++k) {
            const fs::path f = fs::path("../../raw/torn") / files[k];
            if (!fs::exists(f))
                fixtures::write_file(f, torn_tucson_set(sizes[k], 100u + static_cast<unsigned>(k)));
        }
    }

  private:
    benchsupport::InDataTree tree_{"torn_eps_bench", {"raw/torn"}, core::Program::sylvor};
};

void BM_eps_windows_650(benchmark::State& state) {
    TornInTree in;
    detdata::reset_store();
    detdata::reset_options();
    vantle::eps_vantl(4); // loads the set and detrends it
    const int pairs_series = detdata::nc;
    for (auto _ : state) {
        const crcsutil::EpsSpan sp = crcsutil::eps_windows(50, crcsutil::EpsMode::Study);
        benchmark::DoNotOptimize(sp);
    }
    state.counters["series"] = pairs_series;
    state.counters["centres"] = detdata::cyr(2);
}
BENCHMARK(BM_eps_windows_650)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

void BM_eps_study(benchmark::State& state) {
    TornInTree in;
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        detdata::reset_store();
        detdata::reset_options();
        vantle::eps_vantl(k);
    }
    state.counters["series"] = detdata::nc;
}
BENCHMARK(BM_eps_study)->DenseRange(1, 4)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

} // namespace
