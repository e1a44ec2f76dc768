// Cost of Vimo's loading of a data file (reading a Tucson file, then the transforms and the mean
// chronology) and of its two core statistics (RBAR and the core-to-chronology check) on 3000
// cores and 1,000,000 rings. The RBAR of the block products is checked once against the
// correlations of every pair over its common years.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/array.h"
#include "core/text.h"
#include "crossdater/correl.h"
#include "crossdater/readers.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"

namespace {

constexpr int kCores = 3000;
constexpr int kRings = 1000000;

// A Tucson file of 3000 cores (the first 1000 of 334 rings, the others 333) starting over two
// centuries, widths in 0.01 mm with an age trend, a common yearly signal and noise.
std::string vimo_bench_make_file(const std::filesystem::path& dir) {
    const std::string name = (dir / "vimo_bench.rwl").string();
    std::ofstream f(name);
    std::mt19937 g(1234);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<double> common(3000);
    for (double& v : common)
        v = e(g);
    for (int i = 1; i <= kCores; ++i) {
        const int n = 333 + (i <= 1000 ? 1 : 0);
        const int fy = 1450 + (i * 37) % 200; // the last ring before 1983
        char line[128];
        int pos = 0;
        for (int j = 0; j <= n; ++j) {
            const int year = fy + j;
            if (j == 0 || year % 10 == 0) {
                if (j > 0)
                    f << line << '\n';
                pos = std::snprintf(line, sizeof line, "C%-7d%4d", i, year);
            }
            int v = 999;
            if (j < n) {
                const double w = (0.5 + 2.0 * std::exp(-j / 80.0)) *
                                 std::exp(0.25 * common[static_cast<std::size_t>(year - 1000)] + 0.2 * e(g));
                v = std::clamp(static_cast<int>(std::lround(100.0 * w)), 1, 998);
            }
            pos += std::snprintf(line + pos, sizeof line - static_cast<std::size_t>(pos), "%6d", v);
        }
        f << line << '\n';
    }
    return name;
}

struct Data {
    std::filesystem::path dir;
    std::string file;
    Data() {
        char tmpl[] = "/tmp/vimo_bench_XXXXXX";
        if (mkdtemp(tmpl) != nullptr) {
            dir = tmpl;
            file = vimo_bench_make_file(dir);
        }
    }
    ~Data() {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

const Data& data() {
    static const Data d;
    return d;
}

bool load() {
    vimodata::cnam(1) = core::pad(data().file, vimodata::kLabel);
    vimodata::cf = 1;
    vimodata::nfil = 1;
    vimoutil::find_rftyp();
    return vimodata::rftype(1) == 3 && vimoutil::read_raw();
}

void BM_vimo_read_transform(benchmark::State& state) {
    vimodata::reset();
    if (data().file.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        if (!load() || (state.range(0) != 0 && !vimoutil::data_man2())) {
            state.SkipWithError("the file did not load");
            return;
        }
        benchmark::DoNotOptimize(vimodata::ax(1));
    }
    if (vimodata::nc != kCores || vimodata::ad(kCores + 1) - 1 != kRings)
        state.SkipWithError("wrong number of cores or rings read");
    state.SetItemsProcessed(state.iterations() * kRings);
}

// RBAR as the mean of each pair's correlation over its common years, pair by pair.
double rbar_pairs(core::Vec1<double>& r) {
    using namespace vimodata;
    std::vector<double> sum(static_cast<std::size_t>(nc) + 1, 0.0);
    std::vector<int> cnt(sum.size(), 0);
    double total = 0.0;
    long pairs = 0;
    for (int i = 1; i <= nc; ++i)
        for (int j = i + 1; j <= nc; ++j) {
            const int a = std::max(fy(i), fy(j)), b = std::min(ly(i), ly(j));
            if (b - a + 1 < 40)
                continue;
            double rij = 0.0;
            vimoutil::cov(core::Span1<const double>(ax, ring_pos(i, a - fy(i) + 1), b - a + 1),
                          core::Span1<const double>(ax, ring_pos(j, a - fy(j) + 1), b - a + 1), b - a + 1,
                          rij);
            sum[static_cast<std::size_t>(i)] += rij;
            sum[static_cast<std::size_t>(j)] += rij;
            ++cnt[static_cast<std::size_t>(i)];
            ++cnt[static_cast<std::size_t>(j)];
            total += rij;
            ++pairs;
        }
    for (int i = 1; i <= nc; ++i)
        r(i) = cnt[static_cast<std::size_t>(i)] > 0
                   ? sum[static_cast<std::size_t>(i)] / cnt[static_cast<std::size_t>(i)]
                   : 0.0;
    return pairs > 0 ? total / static_cast<double>(pairs) : 0.0;
}

void BM_vimo_cbar_rbar(benchmark::State& state) {
    vimodata::reset();
    if (data().file.empty() || !load() || !vimoutil::data_man2()) {
        state.SkipWithError("the file did not load");
        return;
    }
    core::Vec1<double> rc(kCores), rr(kCores), direct(kCores);
    double cmean = 0.0, rmean = 0.0;
    // Once: the block-product RBAR against the pair-by-pair one.
    vimoutil::rbar(rr, rmean);
    const double dmean = rbar_pairs(direct);
    double worst = std::abs(rmean - dmean);
    for (int i = 1; i <= kCores; ++i)
        worst = std::max(worst, std::abs(rr(i) - direct(i)));
    state.counters["max_diff"] = worst;
    state.counters["rbar"] = rmean;
    if (!(worst <= 1e-9)) {
        state.SkipWithError("RBAR differs from the pair-by-pair correlations");
        return;
    }
    for (auto _ : state) {
        vimoutil::cbar(rc, cmean);
        vimoutil::rbar(rr, rmean);
        benchmark::DoNotOptimize(cmean + rmean);
    }
    state.counters["cbar"] = cmean;
}

BENCHMARK(BM_vimo_read_transform)->Name("vimo_read")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vimo_read_transform)->Name("vimo_read_transform")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vimo_cbar_rbar)->Name("vimo_cbar_rbar")->Unit(benchmark::kMillisecond);

} // namespace
