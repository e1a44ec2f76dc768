// Kesta's typical request on 4900 synthetic series of 250 years (1.225 million rings, near Kesta's
// limits of 5000 series and 1.25 million rings), timed step by step in seconds: reading the
// Tucson raw file, the standardisation by a 32-year spline with the biweight chronology, and the
// standardisation by eleven regional curves with signal-free iteration. The population is
// written to a temporary Tucson file with its pith file once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/once.h"
#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "engine/detrend.h"
#include "engine/rcs_detrend.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

namespace fs = std::filesystem;

// The population's raw and pith files, written on first use.
const std::string& population_file() {
    static const std::string name = [] {
        const fs::path dir = fs::temp_directory_path() / "kesta_bench";
        fs::create_directories(dir);
        const std::string raw = (dir / "pop.rwl").string();
        testsupport::make_population(4900, 250, 700, 12848, 30, 0.5);
        for (int i = 1; i <= detdata::nc; ++i)
            detdata::tre(i) = i;
        stand::write_raw(raw, detdata::x);
        stand::write_pith((dir / "pop.pth").string());
        return raw;
    }();
    return name;
}

void read_population() {
    const std::string& file = population_file();
    detdata::reset_store();
    detdata::nc = 0;
    stand::read_rft(file);
}

// Options as Kesta's menus leave them for the two requests.
void spline_options() {
    using namespace detdata;
    reset_options();
    idt = 32, krb = 2, sfo = 1, itn = 1, ind = 1, isb = 1, idb = 1, jrb = 1, poo = 1, tst = 4;
    src = 1, bfc = 1, cdsp = 40, cf = 1;
}

void rcs_options() {
    using namespace detdata;
    reset_options();
    idt = -2, src = 2, srcno = 11, trc = 1, gtr = 1, rdt = 1, krb = 1, bfc = 1, sfo = 2, sfono = 10;
    itn = 1, ind = 1, isb = 1, idb = 1, jrb = 1, poo = 1, tst = 4, cdsp = 40, cf = 1;
}

// Kesta with its messages dropped.
class Quiet {
  public:
    Quiet() { core::set_program(core::Program::kesta); }

  private:
    benchsupport::Quiet quiet_;
};

void BM_kesta_read_tucson(benchmark::State& state) {
    Quiet quiet;
    population_file();
    for (auto _ : state)
        read_population();
    state.counters["series"] = detdata::nc;
    state.counters["rings"] = detdata::pool_used();
}
BENCHMARK(BM_kesta_read_tucson)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

void BM_kesta_spline32_biweight(benchmark::State& state) {
    Quiet quiet;
    read_population();
    spline_options();
    for (auto _ : state)
        stand::detrend();
}
BENCHMARK(BM_kesta_spline32_biweight)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

void BM_kesta_rcs_signal_free(benchmark::State& state) {
    Quiet quiet;
    read_population();
    rcs_options();
    for (auto _ : state)
        stand::detrend();
    state.counters["passes"] = stand::detail::rcs_passes();
    state.counters["pith_year_1"] = detdata::pth(1);
}
BENCHMARK(BM_kesta_rcs_signal_free)->Unit(benchmark::kSecond)->MinTime(benchsupport::min_time(1.0));

} // namespace
