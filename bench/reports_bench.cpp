// The raw-data reports whose cost grows with the data: the raw statistics of one file of 2000
// series of 300 years (reading, a 30-year spline chronology, RBar over all pairs and each
// series against the chronology without it), and the two core listings of 20000 cores in five
// files (reading, sorting, thinning, writing). Files are written to a temporary directory once;
// the reports write their outputs there.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/once.h"
#include "core/message.h"
#include "core/program.h"
#include "reports/listings.h"
#include "reports/raw_stats.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

namespace fs = std::filesystem;

// Works in the benchmark's directory with the engine's messages dropped.
class InDir {
  public:
    InDir() : old_(fs::current_path()) {
        core::set_program(core::Program::kesta);
        core::set_message_display([](const std::string&) {});
        const fs::path dir = fs::temp_directory_path() / "reports_bench";
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    ~InDir() {
        core::set_message_display({});
        fs::current_path(old_);
    }

  private:
    fs::path old_;
};

// A population written as a Tucson file, series in store order.
void write_population(const std::string& name, int nser, int len, unsigned seed) {
    testsupport::make_population(nser, len, 200, seed, 30, 0.5);
    for (int i = 1; i <= detdata::nc; ++i)
        detdata::tre(i) = i;
    stand::write_raw(name, detdata::x);
}

void BM_raw_stats_2000x300(benchmark::State& state) {
    InDir in;
    if (!fs::exists("stats.rwl"))
        write_population("stats.rwl", 2000, 300, 12848);
    for (auto _ : state) {
        detdata::reset_store();
        detdata::reset_options();
        detdata::nfil = 1;
        detdata::cnam(1) = "stats.rwl";
        rfigs::raw_stats();
    }
    state.counters["series"] = detdata::nc;
}
BENCHMARK(BM_raw_stats_2000x300)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

// Five files of 4000 cores of 20 rings.
void list_files() {
    for (int f = 1; f <= 5; ++f) {
        const std::string name = "cores" + std::to_string(f) + ".rwl";
        if (!fs::exists(name))
            write_population(name, 4000, 20, 100 + f);
    }
    detdata::reset_store();
    detdata::nfil = 5;
    for (int f = 1; f <= 5; ++f)
        detdata::cnam(f) = "cores" + std::to_string(f) + ".rwl";
}

void BM_listings_20000_cores(benchmark::State& state) {
    InDir in;
    list_files();
    for (auto _ : state) {
        rfigs::list_coren();
        rfigs::list_corey();
    }
}
BENCHMARK(BM_listings_20000_cores)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

} // namespace
