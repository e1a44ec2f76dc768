// Cost of writing series in the three raw layouts against the number of rings: Kesta's and
// Sylvor's writers of the ring pool (series of 500 rings, and 5000 series of 300 rings, the
// store's most series), and Vimo's record writers, which Save Raw and Move Core write with.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support.h"
#include "core/rng.h"
#include "core/text.h"
#include "crossdater/store.h"
#include "crossdater/writers.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace {

// A store of n rings in series of `len` rings each, widths 0.2 to 2.2 mm.
void fill_store(int n, int len) {
    detdata::reset_store();
    core::Rng rng(12848);
    for (int p = 1; p <= n; ++p) {
        detdata::x(p) = 0.2 + 2.0 * rng.uniform();
        detdata::xok(p) = 1;
    }
    int i = 0;
    for (int start = 1; start <= n; start += len) {
        ++i;
        detdata::nam(i) = std::to_string(i);
        detdata::fy(i) = 1500 + i % 7;
        detdata::yr(i) = std::min(len, n - start + 1);
        detdata::ly(i) = detdata::fy(i) + detdata::yr(i) - 1;
        detdata::ad(i + 1) = detdata::ad(i) + detdata::yr(i);
        detdata::tre(i) = i;
    }
    detdata::nc = i;
}

// Arguments: rings, rings per series.
template <void (*Write)(std::string_view, const core::Vec1<double>&)> void BM_write(benchmark::State& state) {
    fill_store(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string name = (std::filesystem::temp_directory_path() / "raw_write_bench.out").string();
    for (auto _ : state)
        Write(name, detdata::x);
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_write<stand::write_raw>)
    ->Name("write_raw")
    ->Args({100000, 500})
    ->Args({1000000, 500})
    ->Args({1500000, 300}) // 5000 series
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write<stand::write_compact>)
    ->Name("write_compact")
    ->Args({100000, 500})
    ->Args({1000000, 500})
    ->Args({1500000, 300})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write<stand::write_heidel>)
    ->Name("write_heidel")
    ->Args({100000, 500})
    ->Args({1000000, 500})
    ->Args({1500000, 300})
    ->Unit(benchmark::kMillisecond);

// Vimo's cores: n rings in cores of `len` rings, widths 0.2 to 2.2 mm.
void fill_cores(int n, int len) {
    using namespace vimodata;
    reset();
    core::Rng rng(12848);
    for (int start = 1; start <= n; start += len) {
        const int k = ++nc;
        nam(k) = core::pad(fmt::format("C{}", k), kId);
        fy(k) = 1500 + k % 7;
        yr(k) = std::min(len, n - start + 1);
        ly(k) = fy(k) + yr(k) - 1;
        ad(k + 1) = ad(k) + yr(k);
        for (int j = 1; j <= yr(k); ++j) {
            x(ring_pos(k, j)) = 0.2 + 2.0 * rng.uniform();
            xok(ring_pos(k, j)) = 1;
        }
    }
    nd = nc;
}

// Vimo's cores 1 .. nc written to `name` by `record`, as Save Raw writes them; false when the file
// did not open.
bool vimo_save(const std::string& name, void (*record)(int, vimoutil::OutFile&)) {
    vimoutil::OutFile out;
    if (!out.open(name, false, "Open"))
        return false;
    for (int k = 1; k <= vimodata::nc; ++k)
        record(k, out);
    out.close();
    return true;
}

// Vimo's record writer `Record` over every core. Arguments: rings, rings per core.
template <void (*Record)(int, vimoutil::OutFile&)> void BM_vimo_write(benchmark::State& state) {
    const benchsupport::Quiet quiet;
    fill_cores(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string name = (std::filesystem::temp_directory_path() / "vimo_write_bench.out").string();
    for (auto _ : state)
        if (!vimo_save(name, Record)) {
            state.SkipWithError("the file did not open");
            break;
        }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_vimo_write<vimoutil::write_rrec>)
    ->Name("vimo_write_rrec")
    ->Args({1000000, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vimo_write<vimoutil::write_crec>)
    ->Name("vimo_write_crec")
    ->Args({1000000, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vimo_write<vimoutil::write_hrec>)
    ->Name("vimo_write_hrec")
    ->Args({1000000, 500})
    ->Unit(benchmark::kMillisecond);

} // namespace
