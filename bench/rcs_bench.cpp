// Cost of the whole standardisation (stand::detrend) by regional curves on 5000 synthetic series
// of 300 years with pith offsets, under Sylvor's capacities (1.5 million rings): eleven curves
// from equal groups of the growth-rate order with signal-free iteration (sfono 10), by cambial
// age and by age and radius class, with the arithmetic and the biweight chronology, the final
// chronology as the mean of all indices or of the group chronologies; and a single curve for
// comparison. The counters give the passes run and the time per pass; BM_rcs_pass times one
// pass alone (curves, curve values, indices, level and chronologies) after a full run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench/once.h"
#include "bench/support.h"
#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/rng.h"
#include "engine/detrend.h"
#include "engine/rcs_detrend.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

// The benchmark population with the options every run shares.
void rcs_bench_make_population(int nser, int len, int spread) {
    using namespace detdata;
    testsupport::make_population(nser, len, spread, 4711, 40, 0.5);
    idt = -2;
    itn = 1, ind = 1, isb = 1, idb = 1, jrb = 1, poo = 1, tst = 4, gtr = 1, rdt = 1;
    sfo = 2;
    sfono = 10;
    cdsp = 40;
}

// The population under the arguments: number of curves, curve kind trc, mean krb, final
// chronology bfc.
void set_up(const benchmark::State& state) {
    core::set_program(core::Program::sylvor);
    core::set_message_display([](const std::string&) {});
    rcs_bench_make_population(5000, 300, 700);
    const int curves = static_cast<int>(state.range(0));
    detdata::src = curves > 1 ? 2 : 1;
    detdata::srcno = curves;
    detdata::trc = static_cast<int>(state.range(1));
    detdata::krb = static_cast<int>(state.range(2));
    detdata::bfc = static_cast<int>(state.range(3));
}

void BM_rcs_detrend(benchmark::State& state) {
    set_up(state);
    const double total = benchsupport::timed_detrend(state);
    const int passes = stand::detail::rcs_passes();
    state.counters["passes"] = passes;
    state.counters["ms_per_pass"] = 1000.0 * total / static_cast<double>(state.iterations()) / passes;
    core::set_message_display({});
    core::set_program(core::Program::kesta);
}
BENCHMARK(BM_rcs_detrend)
    ->ArgNames({"curves", "trc", "krb", "bfc"})
    ->Args({11, 1, 1, 1})
    ->Args({11, 1, 1, 2})
    ->Args({11, 3, 1, 2})
    ->Args({11, 1, 2, 1})
    ->Args({11, 3, 2, 2})
    ->Args({1, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchsupport::min_time(2.0));

void BM_rcs_pass(benchmark::State& state) {
    set_up(state);
    stand::detrend();
    for (auto _ : state) {
        stand::det_sf_rcs();
        benchmark::DoNotOptimize(detdata::xcrn.column(12));
    }
    core::set_message_display({});
    core::set_program(core::Program::kesta);
}
BENCHMARK(BM_rcs_pass)
    ->ArgNames({"curves", "trc", "krb", "bfc"})
    ->Args({11, 1, 1, 1})
    ->Args({11, 3, 1, 2})
    ->Args({11, 1, 2, 1})
    ->Args({11, 3, 2, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchsupport::min_time(1.0));

} // namespace
