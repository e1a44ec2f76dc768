// Cost of reading a Tucson decadal file into the series store against the number of rings,
// with and without missing rings to estimate.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/rng.h"
#include "series/raw_read.h"
#include "series/store.h"

namespace {

// A Tucson file of series of 500 rings in 0.001 mm, n rings in all; every `gap`-th ring
// missing (none when gap is 0).
std::string make_file(const std::filesystem::path& dir, int n, int gap) {
    const std::string name =
        (dir / ("bench_" + std::to_string(n) + "_" + std::to_string(gap) + ".rwl")).string();
    std::ofstream f(name);
    core::Rng rng(12848);
    const int len = 500;
    int ring = 0;
    for (int i = 1; ring < n; ++i) {
        const int fy = 1500 + i % 7;
        const int yr = std::min(len, n - ring);
        char line[128];
        int pos = 0;
        for (int j = 0; j <= yr; ++j) {
            const int year = fy + j;
            if (j == 0 || year % 10 == 0) {
                if (j > 0)
                    f << line << '\n';
                pos = std::snprintf(line, sizeof line, "S%-7d%4d", i, year);
            }
            ++ring;
            int v = j == yr ? -9999 : static_cast<int>(200 + 2000 * rng.uniform());
            if (j < yr && gap > 0 && ring % gap == 0)
                v = -9990;
            pos += std::snprintf(line + pos, sizeof line - static_cast<std::size_t>(pos), "%6d", v);
        }
        --ring; // the marker is not a ring
        f << line << '\n';
    }
    return name;
}

void BM_read_rft(benchmark::State& state) {
    char tmpl[] = "/tmp/raw_read_bench_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = tmpl;
    const int n = static_cast<int>(state.range(0));
    const std::string name = make_file(dir, n, static_cast<int>(state.range(1)));
    detdata::reset_store();
    for (auto _ : state) {
        detdata::nc = 0;
        stand::read_rft(name);
        benchmark::DoNotOptimize(detdata::x(1));
    }
    if (detdata::ad(detdata::nc + 1) - 1 != n)
        state.SkipWithError("wrong number of rings read");
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_read_rft)
    ->Name("read_rft_tucson")
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
