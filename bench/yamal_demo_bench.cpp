// Cost of each bound Yamal1 study on the demo data set, as Sylvor's browser runs it: the study
// and its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below
// it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/demo_tree.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/running.h"
#include "figures/yamal1/yamal1.h"

namespace {

namespace fs = std::filesystem;

// A copy of demo/sets/ under the temporary directory, made once; the work lies in its a/b.
const fs::path& demo_root() { return benchsupport::demo_tree("yamal_demo_bench", {"yamal"}); }

// Times entry state.range(0); `first` runs once before, untimed, when given (the climate chain's
// entry 48 writes the adjusted grid-box file the later entries read).
void time_entry(benchmark::State& state, int first) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(demo_root(), core::Program::sylvor,
                                        benchsupport::OnDemoPage::After::kesta);
    if (first > 0)
        benchsupport::run_entry(yamal1::yam1v, first);
    for (auto _ : state)
        benchsupport::run_entry(yamal1::yam1v, entry);
}

void BM_YamalStudy(benchmark::State& state) { time_entry(state, 0); }
BENCHMARK(BM_YamalStudy)->ArgName("entry")->Args({3})->Unit(benchmark::kMillisecond)->Iterations(1);
// The RCS variants: growth-rate classes, the Yamal versions, the Polar Urals sets, the regional
// sets by one, two and three curves.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->Args({4})
    ->Args({5})
    ->Args({7})
    ->Args({8})
    ->Args({10})
    ->Args({11})
    ->Args({21})
    ->Args({73})
    ->Args({81})
    ->Args({20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The regional chronologies in close-up (Fig8, the 300-year panels and the 2013 files).
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->Args({9})
    ->DenseRange(77, 80)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The Polar Urals groups, trees and update sites.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->Args({6})
    ->DenseRange(31, 43)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The regional sets' RCS curves compared and their end-aligned signal-free indices.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->Args({18})
    ->Args({19})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The site studies.
BENCHMARK(BM_YamalStudy)->ArgName("entry")->DenseRange(61, 72)->Unit(benchmark::kMillisecond)->Iterations(1);
// The regional chronologies by band, by correlation and filtered at tree level.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->DenseRange(22, 30)
    ->Args({60})
    ->DenseRange(75, 76)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Earlier versions of the Yamal and Polar Urals chronologies.
BENCHMARK(BM_YamalStudy)->ArgName("entry")->DenseRange(82, 83)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 25-, 50- and 100-year running windows of a 10000-year chronology in slot 1 (aim: under
// 50 ms).
void BM_RunningWindows(benchmark::State& state) {
    using namespace detdata;
    cfy(1) = -7999;
    cyr(1) = kYearCap;
    cly(1) = cfy(1) + kYearCap - 1;
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, 1) = std::sin(0.01 * r) + 0.3 * std::cos(0.37 * r);
        num(r, 1) = 2 + r % 7;
    }
    for (auto _ : state) {
        yamal1::running_windows(1);
        benchmark::DoNotOptimize(crn.column(29));
    }
}
BENCHMARK(BM_RunningWindows)->Unit(benchmark::kMillisecond);

void BM_YamalClimateStudy(benchmark::State& state) {
    time_entry(state, fs::exists(demo_root() / "a" / "b" / yamal1::kAdjusted) ? 0 : 48);
}
BENCHMARK(BM_YamalClimateStudy)
    ->ArgName("entry")
    ->DenseRange(48, 56)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
