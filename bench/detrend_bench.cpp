// Cost of the whole standardisation (stand::detrend) on 5000 synthetic series of 300 years under
// Sylvor's capacities: a 32-year spline and the negative exponential, with the biweight
// chronology (krb 2) and signal-free iteration off and on, and with the arithmetic mean (krb 1)
// for comparison; and of the best-fit tree on the same set. The counters give the passes run,
// the time per pass and how many series fell back or switched to the 66 percent spline.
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
#include "engine/bestfit.h"
#include "engine/detrend.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

// The benchmark population with the options every run shares.
void make_population(int nser, int len, int spread) {
    using namespace detdata;
    testsupport::make_population(nser, len, spread, 12848, 30, 0.1);
    itn = 1, ind = 1, krb = 2, isb = 1, idb = 1, jrb = 1, poo = 1, tst = 4, src = 1, bfc = 1;
    sfono = 10;
    cdsp = 40;
}

void run_detrend(benchmark::State& state, int method) {
    core::set_program(core::Program::sylvor);
    core::set_message_display([](const std::string&) {});
    make_population(5000, 300, 700);
    detdata::idt = method;
    detdata::sfo = static_cast<int>(state.range(0));
    detdata::krb = static_cast<int>(state.range(1));
    const double total = benchsupport::timed_detrend(state);
    const int passes = stand::detail::sf_passes();
    state.counters["passes"] = passes;
    int switched = 0, fallback = 0;
    for (int i = 1; i <= detdata::nc; ++i) {
        switched += detdata::jdt(i) == -66;
        fallback += detdata::jdt(i) != method && detdata::jdt(i) != -66;
    }
    state.counters["jdt_66"] = switched;
    state.counters["fallbacks"] = fallback;
    state.counters["ms_per_pass"] = 1000.0 * total / static_cast<double>(state.iterations()) / passes;
    core::set_message_display({});
    core::set_program(core::Program::kesta);
}

// Signal-free off and on with the biweight chronology, and off with the arithmetic mean.
void sfo_krb(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sfo", "krb"})
        ->Args({1, 2})
        ->Args({2, 2})
        ->Args({1, 1})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(benchsupport::min_time(2.0));
}

void BM_detrend_spline32(benchmark::State& state) { run_detrend(state, 32); }
BENCHMARK(BM_detrend_spline32)->Apply(sfo_krb);

void BM_detrend_negexp(benchmark::State& state) { run_detrend(state, 1); }
BENCHMARK(BM_detrend_negexp)->Apply(sfo_krb);

// The best-fit tree on the indices of a 32-year spline detrending (Kesta, which has it).
void BM_bestfit_tree(benchmark::State& state) {
    core::set_program(core::Program::kesta);
    make_population(static_cast<int>(state.range(0)), 300, 700);
    detdata::idt = 32;
    detdata::sfo = 1;
    stand::detrend();
    const core::Vec1<double> indices = detdata::dx;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 1; k <= detdata::pool_used(); ++k)
            detdata::dx(k) = indices(k);
        state.ResumeTiming();
        stand::bestfit_tree();
        benchmark::DoNotOptimize(detdata::bfdx.data());
    }
}
BENCHMARK(BM_bestfit_tree)
    ->ArgName("series")
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
