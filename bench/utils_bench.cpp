// Cost of the utilities that grow with the data: bootstrap limits against the number of trees a
// year, Tucson chronology files and index save files against their years and chronologies.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/rng.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/bootstrap.h"
#include "utils/index_file.h"
#include "utils/list_file.h"
#include "utils/slopes.h"

namespace {

// Trees of 500 indices each over 1500-1999, and slot 1 spanning them.
void fill_trees(int trees) {
    using namespace detdata;
    reset_store();
    core::Rng rng(7);
    for (int i = 1; i <= trees; ++i) {
        fy(i) = 1500, yr(i) = 500, ly(i) = 1999;
        ad(i + 1) = ad(i) + 500;
        for (int k = 0; k < 500; ++k) {
            dx(ad(i) + k) = 0.5 + rng.uniform();
            x(ad(i) + k) = 0.2 + rng.uniform();
            xok(ad(i) + k) = 1;
        }
    }
    nc = trees;
    cf = 1, cfy(1) = 1500, cly(1) = 1999, cyr(1) = 500;
}

void BM_boots(benchmark::State& state) {
    fill_trees(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crcsutil::boots();
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_boots)->Name("boots_500_years")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A full pool (7000 series of 250 rings over 1750-1999) cut at 1900: every series loses its
// last 99 rings and the pool is packed.
void BM_cut_series(benchmark::State& state) {
    using namespace detdata;
    for (auto _ : state) {
        state.PauseTiming();
        reset_store();
        const int rings = kRingCap / kSeriesCap;
        for (int i = 1; i <= kSeriesCap; ++i) {
            fy(i) = 1750, yr(i) = rings, ly(i) = 1750 + rings - 1;
            ad(i + 1) = ad(i) + rings;
            tre(i) = i;
        }
        nc = kSeriesCap;
        for (int p = 1; p < ad(nc + 1); ++p) {
            x(p) = p;
            xok(p) = 1;
        }
        state.ResumeTiming();
        crcsutil::cut_series(1900);
    }
    state.SetItemsProcessed(state.iterations() * kRingCap);
}
BENCHMARK(BM_cut_series)->Name("cut_series_full_pool")->Unit(benchmark::kMillisecond);

void BM_split(benchmark::State& state) {
    fill_trees(static_cast<int>(state.range(0)));
    detdata::poo = 2;
    core::Mat1<int> flags(detdata::kSeriesCap, crcsutil::kSplitCols);
    for (auto _ : state)
        crcsutil::ea_bfmsort(flags);
}
BENCHMARK(BM_split)->Name("ea_bfmsort")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A file of this process's own in the temporary folder: two benches run at once (or a bench and
// another program's) must not read each other's file.
std::string own_temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

// Slots 1 .. n of `years` years each up to 2000, written as one Tucson file (read_index) or one index
// save file (read_indsav).
void fill_slots(int n, int years) {
    using namespace detdata;
    reset_store();
    core::Rng rng(3);
    for (int s = 1; s <= n; ++s) {
        // Ending in 2000: the decade lines' four-digit year field holds every year.
        cfy(s) = 2001 - years, cyr(s) = years, cly(s) = 2000;
        // Names that differ within the five columns a site code keeps beside years before -999:
        // the file says no renaming and cuts no code.
        wnam(s) = std::to_string(10000 + s);
        wnam(s)[0] = 'c';
        for (int r = 1; r <= years; ++r) {
            crn(r, s) = 0.5 + rng.uniform();
            num(r, s) = 10;
        }
        chc(s) = s;
    }
    chs = n;
}

void BM_read_index(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), years = static_cast<int>(state.range(1));
    fill_slots(n, years);
    const std::string name = own_temp("utils_bench.crn");
    crcsutil::write_crnsav(name);
    for (auto _ : state) {
        detdata::icf = 0;
        crcsutil::read_index(name);
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * n * years);
}
BENCHMARK(BM_read_index)
    ->Name("read_index")
    ->Args({1, 10000})
    ->Args({120, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_indsav(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), years = static_cast<int>(state.range(1));
    const std::string name = own_temp("utils_bench.ind");
    for (auto _ : state) {
        state.PauseTiming();
        fill_slots(n, years);
        state.ResumeTiming();
        crcsutil::write_indsav(name);
        crcsutil::read_indsav(name);
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * n * years);
}
BENCHMARK(BM_indsav)
    ->Name("write_read_indsav")
    ->Args({10, 1000})
    ->Args({120, 1000})
    ->Unit(benchmark::kMillisecond);

} // namespace
