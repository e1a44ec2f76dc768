// The Tornetrask method studies on synthetic data sets of the demo set's sizes (650 series in
// the largest, series of 300 rings over 1001-1500 and later): high- and low-pass error, the
// chronology history, the multi-curve RCS variants, original against adjusted MXD and Find MXD;
// and Find MXD's comparisons alone over 1000 x 1000 series of 300 rings (the detrending done
// once beforehand). Files are written once into a temporary tree R/a/b, the studies run in R/a/b.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/tornetrask/find_mxd.h"
#include "figures/tornetrask/history.h"
#include "figures/tornetrask/irvan.h"
#include "figures/tornetrask/multircs.h"
#include "figures/tornetrask/passes.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

namespace fs = std::filesystem;

// nser series of len rings as a Tucson file.
void torn_methods_population_file(const std::string& name, int nser, int len, int spread, unsigned seed) {
    testsupport::make_population(nser, len, spread, seed, 30, 0.5);
    for (int i = 1; i <= detdata::nc; ++i)
        detdata::tre(i) = i;
    stand::write_raw(name, detdata::x);
}

// A chronology file of three chronologies over 480-1990, and the three fit files.
void supporting_files() {
    std::ofstream crn("../../raw/torn/tornold.crn");
    for (int c = 1; c <= 3; ++c) {
        crn << fmt::format("{:20s}OLD{}\n", "", c);
        for (int d = 480; d <= 1990; d += 10) {
            crn << fmt::format("{:<6s}{:4d}", "TORN", d);
            for (int y = d; y < d + 10; ++y)
                crn << (y > 1985 ? fmt::format("{:4d}{:3d}", 9990, 0)
                                 : fmt::format("{:4d}{:3d}",
                                               1000 + static_cast<int>(300 * std::sin(0.1 * y * c)), 9));
            crn << "\n";
        }
    }
    for (const auto& [name, d0, lines] :
         {std::tuple{"ttrwfit.dat", 400, 159}, std::tuple{"tmxdfit.dat", 440, 155},
          std::tuple{"tbodfit.dat", 440, 155}}) {
        std::ofstream f(std::string("../../raw/torn/supp/") + name);
        f << "fitted values\n";
        for (int i = 0; i < lines; ++i) {
            f << fmt::format("{:10s}", "");
            for (int j = 0; j < 10; ++j)
                f << fmt::format("{:4d}   ", 500 + (d0 + 10 * i + j) % 700);
            f << "\n";
        }
    }
}

// Works in R/a/b with the engine's messages dropped; the data sets are written on first use.
class TornMethodsInTree {
  public:
    TornMethodsInTree() {
        // (file, series, seed) of the ring-width and density sets, written when one is missing.
        static const std::tuple<const char*, int, int, unsigned> kSets[] = {
            {"../../raw/torn/alltrw.raw", 650, 700, 1},
            {"../../raw/torn/S88G1112A.mxd", 300, 700, 2},
            {"../../raw/torn/S88G0812.raw", 130, 700, 3},
            {"../../raw/bodgepith.raw", 200, 700, 4},
            {"../../raw/torn/S88.mxd", 200, 700, 5},
            {"../../raw/torn/G08trw.raw", 200, 700, 6},
            {"../../raw/torn/S88G08.mxd", 300, 700, 7},
            {"../../raw/torn/S88G08A.mxd", 300, 700, 8},
            {"../../treerings/morvane/vax_raw/Raw2/faindexra.raw", 300, 400, 9},
            {"../../treerings/morvane/vax_raw/Extra/turku.raw", 300, 400, 10},
        };
        bool all = fs::exists("../../raw/torn/supp/tbodfit.dat");
        for (const auto& [name, nser, spread, seed] : kSets)
            all = all && fs::exists(name);
        if (!all) {
            for (const auto& [name, nser, spread, seed] : kSets)
                torn_methods_population_file(name, nser, 300, spread, seed);
            supporting_files();
        }
        detdata::reset_store();
        detdata::reset_options();
    }

  private:
    benchsupport::InDataTree tree_{
        "torn_methods_bench",
        {"raw/torn/supp", "treerings/morvane/vax_raw/Raw2", "treerings/morvane/vax_raw/Extra"}};
};

void BM_torn_complp(benchmark::State& state) {
    TornMethodsInTree in;
    for (auto _ : state)
        vantle::torn_complp();
}
BENCHMARK(BM_torn_complp)->Unit(benchmark::kSecond)->Iterations(1);

void BM_vantle4(benchmark::State& state) {
    TornMethodsInTree in;
    for (auto _ : state)
        vantle::vantle4();
}
BENCHMARK(BM_vantle4)->Unit(benchmark::kSecond)->Iterations(1);

void BM_irv_12rcs(benchmark::State& state) {
    TornMethodsInTree in;
    const int variant = static_cast<int>(state.range(0));
    for (auto _ : state)
        vantle::irv_12rcs(variant);
}
BENCHMARK(BM_irv_12rcs)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

void BM_irvan(benchmark::State& state) {
    TornMethodsInTree in;
    for (auto _ : state)
        vantle::irvan();
}
BENCHMARK(BM_irvan)->Unit(benchmark::kSecond)->Iterations(1);

void BM_find_mxd(benchmark::State& state) {
    TornMethodsInTree in;
    for (auto _ : state)
        vantle::find_mxd();
    if (detdata::nc == 0)
        state.SkipWithError("no series read");
}
BENCHMARK(BM_find_mxd)->Unit(benchmark::kSecond)->Iterations(1);

// The comparisons alone: 1000 A and 1000 B series of 300 rings over about the same years, so
// that every pair overlaps long enough.
void BM_find_list_1000x1000(benchmark::State& state) {
    TornMethodsInTree in;
    testsupport::make_population(2000, 300, 40, 11, 30, 0.5);
    detdata::cf = 1;
    detdata::idt = 30;
    stand::detrend();
    for (auto _ : state)
        vantle::find_list(1000);
    state.counters["pairs"] = 1e6;
}
BENCHMARK(BM_find_list_1000x1000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
