// Cost of a reading's block put in the problems report against the earlier report's size: a
// report of an earlier release of n blocks of ten lines, cut to its bound at each reading.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "series/problems.h"

namespace {

void BM_problems_cut(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int blocks = static_cast<int>(state.range(0));
    // A folder of this process's own: the report has a fixed name in the working folder.
    const fs::path home = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / (std::to_string(getpid()) + "_problems_bench");
    fs::create_directories(dir);
    fs::current_path(dir);
    std::string earlier;
    for (int f = 1; f <= blocks; ++f) {
        const std::string file = "g" + std::to_string(f) + ".rwl";
        earlier += "Kesta 2026-12-16 09:00:00 - " + file + " - 9 problems\n";
        for (int k = 1; k <= 9; ++k)
            earlier += file + " line " + std::to_string(k) + " - a value of 50 characters, more or less\n";
    }
    rawfmt::Problems p("", rawfmt::Report{[](const std::string&) {},
                                          [](std::string_view, std::string_view, int) { return true; }});
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(rawfmt::kProblemsFile, std::ios::binary) << earlier;
        state.ResumeTiming();
        p.start("new.rwl");
        for (int k = 1; k <= 6; ++k)
            p.say("new.rwl p " + std::to_string(k));
        p.close();
    }
    fs::current_path(home);
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * blocks * 10);
}
BENCHMARK(BM_problems_cut)
    ->Name("problems_cut")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

} // namespace
