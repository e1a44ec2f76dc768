// What several benchmarks share: the timing loop of the standardisation, a climate store and a
// data tree to work in.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

#include <fmt/format.h>

#include "core/message.h"
#include "core/program.h"
#include "engine/detrend.h"
#include "series/store.h"

namespace benchsupport {

// Runs stand::detrend once an iteration and returns the seconds it took over all iterations.
inline double timed_detrend(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stand::detrend();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(detdata::xcrn.column(12));
    }
    return total;
}

// n climate series S1..Sn of 360 years (1661-2020) in the climate store (mcf = n): each year a
// draw of d plus 0.3 times the year's value of the series before.
inline void linked_climate(int n, std::mt19937& g, std::normal_distribution<double>& d) {
    using namespace detdata;
    mcf = n;
    for (int s = 1; s <= n; ++s) {
        mfy(s) = 1661;
        mly(s) = 2020;
        myr(s) = 360;
        mnam(s) = fmt::format("S{}", s);
        for (int y = 1; y <= 360; ++y) {
            met(y, s) = d(g) + (s > 1 ? 0.3 * met(y, s - 1) : 0.0);
            okm(y, s) = 1;
        }
    }
}

// Drops the messages (a reader's, the engine's) while it lives; puts the message display back at
// the end.
class Quiet {
  public:
    Quiet() {
        core::set_message_display([](const std::string&) {});
    }
    ~Quiet() { core::set_message_display({}); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// Works in R/a/b of the data tree R = <temp>/<name> (its folders made, files already there kept)
// as `program` with the engine's messages dropped; puts the working directory and the message
// display back at the end.
class InDataTree {
  public:
    InDataTree(const std::string& name, std::initializer_list<const char*> folders,
               core::Program program = core::Program::kesta)
        : old_(std::filesystem::current_path()) {
        namespace fs = std::filesystem;
        core::set_program(program);
        core::set_message_display([](const std::string&) {});
        const fs::path root = fs::temp_directory_path() / name;
        for (const char* f : folders)
            fs::create_directories(root / f);
        fs::create_directories(root / "a/b");
        fs::current_path(root / "a/b");
    }
    ~InDataTree() {
        core::set_message_display({});
        std::filesystem::current_path(old_);
    }
    InDataTree(const InDataTree&) = delete;
    InDataTree& operator=(const InDataTree&) = delete;

  private:
    std::filesystem::path old_;
};

} // namespace benchsupport
