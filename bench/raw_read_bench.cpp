// Cost of reading a raw file into the series store against the number of rings, in each
// layout, with and without missing rings to estimate.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/rng.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace {

// The program's own file of n rings in series of 500, values 0.2 to 2.2 mm in 0.001 mm; every
// `gap`-th ring missing (none when gap is 0). Layout 0 Tucson, 1 compact, 2 Heidelberg.
std::string make_file(const std::filesystem::path& dir, int n, int gap, int layout) {
    using namespace detdata;
    static const char* ext[] = {".rwl", ".rwm", ".fh"};
    const std::string name =
        (dir / ("bench_" + std::to_string(n) + "_" + std::to_string(gap) + ext[layout])).string();
    reset_store();
    core::Rng rng(12848);
    for (int ring = 0; ring < n;) {
        const int i = ++nc;
        nam(i) = fmt::format("S{}", i);
        fy(i) = 1500 + i % 7;
        yr(i) = std::min(500, n - ring);
        ly(i) = fy(i) + yr(i) - 1;
        ad(i + 1) = ad(i) + yr(i);
        tre(i) = i;
        for (int j = 1; j <= yr(i); ++j) {
            ++ring;
            const int p = ring_pos(i, j);
            x(p) = static_cast<int>(200 + 2000 * rng.uniform()) / 1000.0;
            xok(p) = gap > 0 && ring % gap == 0 ? 0 : 1;
        }
    }
    if (layout == 0)
        stand::write_raw(name, x);
    else if (layout == 1)
        stand::write_compact(name, x);
    else
        stand::write_heidel(name, x);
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
    const std::string name =
        make_file(dir, n, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    detdata::reset_store();
    for (auto _ : state) {
        detdata::nc = 0;
        stand::read_rft(name);
        benchmark::DoNotOptimize(detdata::x(1));
    }
    if (detdata::pool_used() != n)
        state.SkipWithError("wrong number of rings read");
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arguments: rings, gap between missing rings, layout (0 Tucson, 1 compact, 2 Heidelberg).
BENCHMARK(BM_read_rft)
    ->Name("read_rft")
    ->Args({100000, 0, 0})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 100, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 0, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
