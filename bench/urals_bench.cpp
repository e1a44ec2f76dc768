// Cost of the Polar Urals set's bootstrap of the current data file (entry 12: 1001 replicates,
// the 2.5 % limits, the replicate file and the summary written): on 400 series of 200 rings over
// 1500 years (aim: under 2 s); the read-back limits (entry 17) of a full replicate file of 2199
// years and 488 ages (aim: under 1 s); and the set's bootstrap entries on the demo data set as
// the browser runs them, with their drawing on the off-screen page (aims: entry 61 under 4 s,
// entries 15, 16 and 18 under 2 s each; entries 32 to 35, each running the four band-filtered
// chronologies, the running RBar and EPS entries 36 to 42 and 66 to 69, the with-root and no-root
// entries 64 and 65, the index distributions 74 and the index spreads 75 to 80, the count figure
// 31 and the rescaling entries 45 and 57, under 2 s each; the cross-correlation table of 17
// sites, entry 70, under 3 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "bench/demo_tree.h"
#include "bench/once.h"
#include "bench/support.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/polar_urals_uncertainty/boot_gen.h"
#include "figures/polar_urals_uncertainty/boot_read.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace {

namespace fs = std::filesystem;

// 400 series of 200 rings in the Tucson layout (0.001 mm), first years spread over 501..1801,
// so the data set spans 1500 years; widths with an age trend and a series' own level.
void urals_write_big(const std::string& name) {
    std::ofstream out(name);
    for (int s = 0; s < 400; ++s) {
        const int first = 501 + s * 1300 / 399;
        std::string line;
        for (int j = 0; j <= 200; ++j) {
            const int year = first + j;
            if (j == 0 || year % 10 == 0) {
                if (!line.empty())
                    out << line << '\n';
                line = fmt::format("{:<8.8}{:4d}", fmt::format("B{:04d}", s + 1), year);
            }
            const int v = j == 200 ? -9999 : 300 + 2500 / (j + 3) + 40 * (s % 11) + 70 * ((j * 7 + s) % 9);
            line += fmt::format("{:6d}", v);
        }
        out << line << '\n';
    }
}

void BM_BootGen400(benchmark::State& state) {
    benchsupport::InDataTree tree("urals_bench", {}, core::Program::sylvor);
    urals_write_big("big.rwl");
    detdata::cf = 1;
    detdata::cnam(1) = core::pad("big.rwl", 60);
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        yamal2::boot_gen();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["series"] = detdata::nc;
    state.counters["years"] = detdata::cyr(1);
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    if (!fs::exists("big.rwlboot") || !yamal2::boot_ready)
        state.SkipWithError("no replicate file written");
}
BENCHMARK(BM_BootGen400)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(2));

// A replicate file of 1001 replicates over the whole tables: years -202..1996, ages 1..488.
void write_full(const std::string& name) {
    std::ofstream out(name);
    auto block = [&](int count, int first, const char* tag, int rep, auto value) {
        out << fmt::format("{:8d}=N{:8d}=I {}{:4d}{:42}(26I4)\n", count, first, tag, rep, "");
        for (int i = 0; i < count; ++i) {
            out << fmt::format("{:4d}", value(i));
            if ((i + 1) % 26 == 0 || i + 1 == count)
                out << '\n';
        }
    };
    for (int r = 0; r <= 1000; ++r) {
        block(2199, -202, " CRN", r, [&](int i) { return 400 + (r * 131 + i * 17) % 1200; });
        block(2199, -202, " Num", r, [&](int i) { return 1 + (r + i) % 40; });
        block(488, 1, " RCS", r, [&](int i) { return 300 + (r * 53 + i * 7) % 900; });
        block(488, 1, " RCS", r, [&](int i) { return 1 + i % 30; });
    }
}

void BM_BootReadFull(benchmark::State& state) {
    benchsupport::InDataTree tree("urals_read_bench", {"raw/yam/supp"}, core::Program::sylvor);
    if (!fs::exists("../../raw/yam/supp/urals.boot"))
        write_full("../../raw/yam/supp/urals.boot");
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        yamal2::boot_read();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    if (!yamal2::read_ready)
        state.SkipWithError("the replicate file was not read");
}
BENCHMARK(BM_BootReadFull)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(2));

void BM_UralsDemo(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    // The demo working files and demo/sets/; the first file of a/b's list is the current data file.
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("urals_demo_bench", {"yamal"}, true),
                                        core::Program::sylvor);
    std::ifstream list("ars.fil");
    std::string first;
    std::getline(list, first);
    detdata::cf = 1;
    detdata::cnam(1) = core::pad(core::trim(first), 60);
    detdata::wnam(1) = core::pad(core::trim(first), 20);
    for (auto _ : state)
        benchsupport::run_entry(yamal2::yam2v, entry);
    state.counters["series"] = detdata::nc;
}
BENCHMARK(BM_UralsDemo)
    ->ArgName("entry")
    ->Args({12})
    ->Args({15})
    ->Args({16})
    ->Args({17})
    ->Args({18})
    ->Args({22})
    ->Args({31})
    ->Args({32})
    ->Args({36})
    ->Args({37})
    ->Args({38})
    ->Args({39})
    ->Args({40})
    ->Args({41})
    ->Args({42})
    ->Args({45})
    ->Args({57})
    ->Args({61})
    ->Args({64})
    ->Args({65})
    ->Args({66})
    ->Args({67})
    ->Args({68})
    ->Args({69})
    ->Args({74})
    ->Args({75})
    ->Args({76})
    ->Args({77})
    ->Args({78})
    ->Args({79})
    ->Args({80})
    ->Args({70})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
