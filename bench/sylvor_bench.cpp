// Sylvor's front end: the start step to the first click wait on a first file of 7000 series of
// 249 rings (Sylvor's series limit; 250 rings each would pass the ring pool's reading margin), and one pass
// of the main menu and of the figure-set browser (erase, the whole screen, the wait for a click): the time a
// user waits after a click.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/once.h"
#include "core/message.h"
#include "core/program.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/population.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

// A working directory of its own for one benchmark, left afterwards.
class Work {
  public:
    explicit Work(const std::string& tag)
        : old_(fs::current_path()), dir_(fs::temp_directory_path() / (tag + "_" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        fs::current_path(dir_);
        core::set_program(core::Program::sylvor);
        core::set_message_display([](const std::string&) {});
        gfx::test::enable();
        zibprocs::zib_setup();
    }
    ~Work() {
        gfx::test::clear_script();
        gfx::disfin();
        gfx::test::enable(false);
        core::set_message_display({});
        core::set_program(core::Program::kesta);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

  private:
    fs::path old_, dir_;
};

// Runs f until the script of clicks runs out.
template <class F> void until_script_ends(F f) {
    try {
        f();
    } catch (const gfx::test::ScriptEnded&) {
    }
}

void BM_sylvor_start_step(benchmark::State& state) {
    Work work("sylvor_start_bench");
    testsupport::make_population(7000, 249, 700, 2718, 30, 0.5);
    for (int i = 1; i <= detdata::nc; ++i)
        detdata::tre(i) = i;
    stand::write_raw("pop.rwl", detdata::x);
    stand::write_pith("pop.pth");
    std::ofstream("ars.fil") << "pop.rwl\n";
    for (auto _ : state) {
        detdata::reset_store();
        gfx::test::clear_script();
        gfx::test::click(100, 1900);             // the store-full message of the 7000th series
        until_script_ends(zibprocs::start_menu); // ends at the first click wait
        if (detdata::nc != 7000 || detdata::xyr <= 0) {
            const auto said = gfx::test::texts_with("hit key");
            state.SkipWithError(("the first file did not load: " + std::to_string(detdata::nc) + " series " +
                                 (said.empty() ? std::string() : said.front().text))
                                    .c_str());
        }
    }
    state.counters["rings"] = detdata::pool_used();
}
BENCHMARK(BM_sylvor_start_step)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

constexpr int kPasses = 200;

// Seconds per pass, from kPasses passes an iteration.
benchmark::Counter per_pass() {
    return benchmark::Counter(kPasses,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_sylvor_main_menu_pass(benchmark::State& state) {
    Work work("sylvor_menu_bench");
    for (auto _ : state) {
        gfx::test::clear_script();
        for (int i = 0; i < kPasses; ++i)
            gfx::test::click(100, 1900);
        until_script_ends(zibprocs::start_menu);
    }
    state.counters["s_per_pass"] = per_pass();
}
BENCHMARK(BM_sylvor_main_menu_pass)->Unit(benchmark::kMillisecond);

void BM_sylvor_browser_pass(benchmark::State& state) {
    Work work("sylvor_browser_bench");
    zibprocs::fill_set_labels();
    for (auto _ : state) {
        gfx::test::clear_script();
        for (int i = 0; i < kPasses; ++i)
            gfx::test::click(100, 1900);
        until_script_ends([] { zibprocs::tfigs_menu(1); });
    }
    state.counters["s_per_pass"] = per_pass();
}
BENCHMARK(BM_sylvor_browser_pass)->Unit(benchmark::kMillisecond);

} // namespace
