// Cost of the site set's smoother and bootstrap entries: the super smoother on 10000 points
// (aim: under 5 ms); entry 42's RCS ensembles on three files of 100 series of 300 rings (aim:
// under 3 s); entry 16's error bands with their drawing on the off-screen page, on 60 series of
// 200 rings (aim: under 2 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/once.h"
#include "bench/support.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/plot/boot_error.h"
#include "figures/plot/boot_rcs.h"
#include "figures/plot/plot.h"
#include "figures/plot/supsmu.h"
#include "platform/gfx.h"
#include "series/store.h"

namespace {

// `count` series of `len` rings in the Tucson layout (0.001 mm), first years spread over
// 1500..1500 + spread; widths with an age trend.
void write_raw(const std::string& name, int count, int len, int spread) {
    std::ofstream out(name);
    for (int s = 0; s < count; ++s) {
        const int first = 1500 + s * spread / std::max(count - 1, 1);
        std::string line;
        for (int j = 0; j <= len; ++j) {
            const int year = first + j;
            if (j == 0 || year % 10 == 0) {
                if (!line.empty())
                    out << line << '\n';
                line = fmt::format("{:<8.8}{:4d}", fmt::format("S{:04d}", s + 1), year);
            }
            const int v = j == len ? -9999 : 300 + 2500 / (j + 3) + 40 * (s % 11) + 70 * ((j * 7 + s) % 9);
            line += fmt::format("{:6d}", v);
        }
        out << line << '\n';
    }
}

void BM_Supsmu10000(benchmark::State& state) {
    const int n = 10000;
    std::vector<double> x(n), y(n), w(n, 1.0), s(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = i + 1;
        y[static_cast<std::size_t>(i)] = std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7);
    }
    for (auto _ : state) {
        plot::supsmu(n, core::Span1<const double>(x.data(), n), core::Span1<const double>(y.data(), n),
                     core::Span1<const double>(w.data(), n), 1, 0.0, 5.0, core::Span1<double>(s.data(), n));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_Supsmu10000)->Unit(benchmark::kMillisecond);

void BM_BootRcsThreeFiles(benchmark::State& state) {
    benchsupport::InDataTree tree("site_boot_bench", {"raw/scan", "raw/siberia"}, core::Program::sylvor);
    for (const char* f :
         {"../../raw/scan/scand.raw", "../../raw/siberia/urals.raw", "../../raw/siberia/taimyr.raw"})
        write_raw(f, 100, 300, 400);
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        plot::boot_rcs();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    if (!plot::rcs_ready)
        state.SkipWithError("no ensembles");
}
BENCHMARK(BM_BootRcsThreeFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BootErrorWithDrawing(benchmark::State& state) {
    benchsupport::InDataTree tree("site_error_bench", {}, core::Program::sylvor);
    write_raw("site.rwl", 60, 200, 150);
    detdata::cf = 1;
    detdata::cnam(1) = core::pad("site.rwl", 60);
    for (auto _ : state) {
        plot::boot_error();
        gfx::erase();
        plot::boot_errord();
    }
    if (!plot::errors_ready)
        state.SkipWithError("no error bands");
}
BENCHMARK(BM_BootErrorWithDrawing)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(2));

} // namespace
