// The Tornetrask climate studies on a data set of the demo's size, written once to a temporary
// root R (data under R/raw/torn, work in R/a/b): 650 ring-width series of 150 to 400 rings over
// 350-2010, 130 ring-width and 130 density series over 1500-2010, the Bottenviken (1860-2006)
// and Abisko (1913-2010) monthly temperatures and an index file of two chronologies. Each
// iteration runs one whole study (reading, detrending, tables); each should stay under 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "figures/tornetrask/abisko.h"
#include "figures/tornetrask/botten.h"
#include "figures/tornetrask/seasons.h"
#include "figures/tornetrask/std_error.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"

namespace {

namespace fs = std::filesystem;

// n Tucson series of 150 to 400 rings ending by `last`, starting from `first` on; an age trend
// times a common signal times noise (widths in 0.01 mm, densities in 0.001 g/cm3).
void write_trees(const std::string& path, int n, int first, int last, unsigned seed, bool density) {
    std::mt19937 g(seed);
    std::normal_distribution<double> d(0.0, 1.0);
    std::uniform_int_distribution<int> len(150, 400);
    std::vector<double> common(static_cast<std::size_t>(last - first + 1));
    for (auto& c : common)
        c = 1.0 + 0.2 * d(g);
    std::string text;
    for (int i = 0; i < n; ++i) {
        const int l = len(g);
        const int start = first + static_cast<int>((static_cast<long>(i) * (last - first + 1 - l)) / n);
        std::vector<int> v;
        for (int t = 0; t < l; ++t) {
            const double c = common[static_cast<std::size_t>(start - first + t)];
            const double x =
                density ? (450.0 + 200.0 * std::exp(-0.05 * t)) * (0.8 + 0.2 * c) * (1.0 + 0.1 * d(g))
                        : (60.0 + 200.0 * std::exp(-0.04 * t)) * c * (1.0 + 0.1 * d(g));
            v.push_back(std::max(10, static_cast<int>(std::lround(x))));
        }
        std::string name = "T";
        name += std::to_string(10000 + i);
        text += fixtures::tucson(name, start, v, density ? -9999 : 999);
    }
    fixtures::write_file(path, text);
}

void write_met(const std::string& path, int first, int last, unsigned seed) {
    std::mt19937 g(seed);
    std::normal_distribution<double> d(0.0, 15.0);
    std::string text = fixtures::fmt("%-56s%4d%4d\n", "Bench station", first, last);
    for (int y = first; y <= last; ++y) {
        text += fixtures::fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            text += fixtures::fmt("%5ld", std::lround(20.0 * m - 130.0 + d(g)));
        text += "\n";
    }
    fixtures::write_file(path, text);
}

std::string index_block(const std::string& name, int first, int n, unsigned seed) {
    std::mt19937 g(seed);
    std::normal_distribution<double> d(1000.0, 150.0);
    std::string text = fixtures::fmt("%-20s%-20s\n", "", name.c_str());
    const int start = first - first % 10;
    std::vector<int> v(static_cast<std::size_t>(first - start), 9990);
    for (int i = 0; i < n; ++i)
        v.push_back(std::clamp(static_cast<int>(std::lround(d(g))), 1, 9989));
    do
        v.push_back(9990);
    while ((start + static_cast<int>(v.size())) % 10 != 0);
    for (std::size_t i = 0; i < v.size(); i += 10) {
        text += fixtures::fmt("%-6s%4d", "TORN", start + static_cast<int>(i));
        for (std::size_t j = i; j < i + 10; ++j)
            text += fixtures::fmt("%4d%3d", v[j], v[j] == 9990 ? 0 : 20);
        text += "\n";
    }
    return text;
}

// Works in R/a/b with the data written once; messages dropped; an off-screen page.
class InTree {
  public:
    InTree() {
        gfx::test::enable();
        stand::graph_start("XWIN");
        if (!fs::exists("../../raw/torn/supp/torncrns.crn")) {
            write_trees("../../raw/torn/alltrw.raw", 650, 350, 2010, 1, false);
            write_trees("../../raw/torn/S88G0812.raw", 130, 1500, 2010, 2, false);
            write_trees("../../raw/torn/S88G1112A.mxd", 130, 1500, 2010, 3, true);
            write_met("../../raw/torn/supp/BottenT.dat", 1860, 2006, 4);
            write_met("../../raw/torn/supp/abisko.dat", 1913, 2010, 5);
            fixtures::write_file("../../raw/torn/supp/torncrns.crn",
                                 index_block("Torn TRW", 500, 1511, 6) +
                                     index_block("Torn MXD", 500, 1509, 7));
        }
    }

  private:
    benchsupport::InDataTree tree_{"torn_climate_bench", {"raw/torn/supp"}};
};

template <class Study> void run(benchmark::State& state, Study study) {
    InTree in;
    for (auto _ : state) {
        detdata::reset_store();
        detdata::reset_options();
        benchmark::DoNotOptimize(study());
    }
}

void BM_torn_std_error_one_curve(benchmark::State& state) {
    run(state, [] { return vantle::tcompc(1); });
}
void BM_torn_std_error_two_curves(benchmark::State& state) {
    run(state, [] { return vantle::tcompc(2); });
}
void BM_torn_botten(benchmark::State& state) {
    run(state, [] { return vantle::botten(); });
}
void BM_torn_abisko(benchmark::State& state) {
    run(state, [] { return vantle::vantle5(); });
}
void BM_torn_seasons(benchmark::State& state) {
    run(state, [] { return vantle::season(); });
}

} // namespace

BENCHMARK(BM_torn_std_error_one_curve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_torn_std_error_two_curves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_torn_botten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_torn_abisko)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_torn_seasons)->Unit(benchmark::kMillisecond);
