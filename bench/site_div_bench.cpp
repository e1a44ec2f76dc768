// Cost of set 2's curve-type, decade, principal-component and site-comparison studies: the
// curve-type statistics over 29 files of 100 series; the site comparison over 29 small sites and
// 3 climate files (its detrending of 116 short series included); and entries 46, 61 to 63, 65,
// 66, 68 and 88 to 90 with their drawing on the demo data set as the browser runs them (the
// demo list's first file the current entry).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/demo_tree.h"
#include "bench/support.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "series/store.h"
#include "testing/china_met.h"
#include "testing/fixtures.h"

namespace {

// n series of 60 to 200 rings within 1700-2000 (0.01 mm): an age curve, a common signal, noise.
std::string site_file(int n, std::mt19937& g) {
    std::uniform_int_distribution<int> len(60, 200);
    std::normal_distribution<double> noise(0.0, 0.15);
    std::string text;
    for (int i = 1; i <= n; ++i) {
        const int l = len(g);
        const int first = 1700 + static_cast<int>(g() % static_cast<unsigned>(300 - l + 1));
        std::vector<int> v;
        for (int k = 1; k <= l; ++k) {
            const int y = first + k - 1;
            const double sig = 0.2 * std::sin(y * 0.37) + 0.1 * std::sin(y * 0.05);
            v.push_back(std::max(
                1, static_cast<int>(100 * (1.2 * std::exp(-k / 40.0) + 0.4) * (1 + sig) * (1 + noise(g)))));
        }
        text += fixtures::tucson(fmt::format("T{}", i), first, v, 999);
    }
    return text;
}

// 29 list files of `trees` series each.
void site_list(int trees) {
    std::mt19937 g(47u);
    detdata::nfil = 29;
    for (int k = 1; k <= 29; ++k) {
        const std::string name = fmt::format("site{}.raw", k);
        fixtures::write_file(name, site_file(trees, g));
        detdata::cnam(k) = core::pad(name, 60);
        detdata::wnam(k) = core::pad(fmt::format("Site {}", k), 20);
    }
    detdata::cf = 1;
}

void BM_DivStats29x100(benchmark::State& state) {
    const benchsupport::InDataTree tree("site_div_bench_stats", {}, core::Program::sylvor);
    site_list(100);
    for (auto _ : state)
        plot::div_stats();
    core::set_program(core::Program::kesta);
}
BENCHMARK(BM_DivStats29x100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SiteRcs29Sites3Climates(benchmark::State& state) {
    const benchsupport::InDataTree tree("site_div_bench_sites", {}, core::Program::sylvor);
    site_list(4);
    std::ofstream("clim.fil") << "c1.met\nc2.met\nc3.met\n";
    for (int f = 1; f <= 3; ++f)
        chtest::write_met(fmt::format("c{}.met", f), 1701, 2000,
                          [f](int y, int m) { return (y * 31 + m * 7 * f) % 23 - 11; });
    for (auto _ : state)
        plot::sitercs();
    core::set_program(core::Program::kesta);
}
BENCHMARK(BM_SiteRcs29Sites3Climates)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SiteDivergenceEntry(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("site_div_bench", {"Plot"}, true),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    std::ifstream list("ars.fil");
    detdata::nfil = 0;
    for (std::string line; std::getline(list, line);)
        detdata::cnam(++detdata::nfil) = core::pad(core::rtrim(line), 60);
    detdata::cf = 1;
    for (auto _ : state)
        benchsupport::run_entry(plot::pl_plot, entry);
}
BENCHMARK(BM_SiteDivergenceEntry)
    ->ArgName("entry")
    ->Arg(46)
    ->DenseRange(61, 63)
    ->DenseRange(65, 66)
    ->Arg(68)
    ->DenseRange(88, 90)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
