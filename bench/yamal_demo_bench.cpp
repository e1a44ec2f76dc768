// Cost of each bound Yamal1 study on the demo data set, as Sylvor's browser runs it: the study
// and its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below
// it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/demo_tree.h"
#include "figures/yamal1/climate.h"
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
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The Polar Urals groups, trees and update sites.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->Args({6})
    ->DenseRange(31, 43)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The site studies.
BENCHMARK(BM_YamalStudy)->ArgName("entry")->DenseRange(61, 72)->Unit(benchmark::kMillisecond)->Iterations(1);
// The regional chronologies by band, by correlation and filtered at tree level.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->DenseRange(22, 30)
    ->Args({60})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Earlier versions of the Yamal and Polar Urals chronologies.
BENCHMARK(BM_YamalStudy)->ArgName("entry")->DenseRange(82, 83)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_YamalClimateStudy(benchmark::State& state) {
    time_entry(state, fs::exists(demo_root() / "a" / "b" / yamal1::kAdjusted) ? 0 : 48);
}
BENCHMARK(BM_YamalClimateStudy)
    ->ArgName("entry")
    ->DenseRange(48, 56)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
