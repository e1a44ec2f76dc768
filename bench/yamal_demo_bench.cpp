// Cost of each bound Yamal1 study on the demo data set, as Sylvor's browser runs it: the study
// and its drawing on the off-screen page, in a copy of demo/sets/ with the work two folders below
// it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace {

namespace fs = std::filesystem;

// A copy of demo/sets/ under the temporary directory, made once; the work lies in its a/b.
const fs::path& demo_root() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "yamal_demo_bench";
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "a" / "b" / "yamal");
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo" / "sets"))
            fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
        return r;
    }();
    return root;
}

// Runs entry e in the browser's way: Continue, also answering any message box the study shows.
void run(int e) {
    for (int k = 0; k < 20; ++k)
        gfx::test::click(2800, 52);
    yamal1::yam1v(e, 3);
    gfx::test::clear_script();
}

// Times entry state.range(0); `first` runs once before, untimed, when given (the climate chain's
// entry 48 writes the adjusted grid-box file the later entries read).
void time_entry(benchmark::State& state, int first) {
    const int entry = static_cast<int>(state.range(0));
    const fs::path old = fs::current_path();
    fs::current_path(demo_root() / "a" / "b");
    core::set_program(core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    if (first > 0)
        run(first);
    for (auto _ : state)
        run(entry);
    gfx::test::enable(false);
    core::set_program(core::Program::kesta);
    fs::current_path(old);
}

void BM_YamalStudy(benchmark::State& state) { time_entry(state, 0); }
BENCHMARK(BM_YamalStudy)->ArgName("entry")->Args({3})->Unit(benchmark::kMillisecond)->Iterations(1);
// The site studies.
BENCHMARK(BM_YamalStudy)->ArgName("entry")->DenseRange(61, 72)->Unit(benchmark::kMillisecond)->Iterations(1);
// The regional chronologies by band, by correlation and filtered at tree level.
BENCHMARK(BM_YamalStudy)
    ->ArgName("entry")
    ->DenseRange(22, 30)
    ->Args({60})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_YamalClimateStudy(benchmark::State& state) {
    time_entry(state, fs::exists(demo_root() / "a" / "b" / yamal1::kAdjusted) ? 0 : 48);
}
BENCHMARK(BM_YamalClimateStudy)
    ->ArgName("entry")
    ->DenseRange(48, 56)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
