// Cost of writing the ring pool in the three raw layouts against the number of rings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/rng.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace {

// A store of series of 500 rings each, n rings in all.
void fill_store(int n) {
    detdata::reset_store();
    core::Rng rng(12848);
    const int len = 500;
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

template <void (*Write)(std::string_view, const core::Vec1<double>&)> void BM_write(benchmark::State& state) {
    fill_store(static_cast<int>(state.range(0)));
    const std::string name = (std::filesystem::temp_directory_path() / "raw_write_bench.out").string();
    for (auto _ : state)
        Write(name, detdata::x);
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_write<stand::write_raw>)
    ->Name("write_raw")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write<stand::write_compact>)
    ->Name("write_compact")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write<stand::write_heidel>)
    ->Name("write_heidel")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace
