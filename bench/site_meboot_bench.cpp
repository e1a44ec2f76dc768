// Cost of the maximum-entropy bootstrap's driver on 1000 values (aim: under 0.1 s), and of the
// site set's entry 16 (bootstrap error bands of the current raw file) with its drawing on the
// demo data set as the browser runs it (aim: under 2 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "bench/demo_tree.h"
#include "core/text.h"
#include "figures/plot/meboot.h"
#include "figures/plot/plot.h"
#include "series/store.h"

namespace {

void BM_Mecalc1000(benchmark::State& state) {
    std::vector<double> x(plot::kMeLength);
    for (std::size_t t = 0; t < x.size(); ++t)
        x[t] = 1.0 + 0.4 * std::sin(0.07 * static_cast<double>(t)) +
               0.2 * std::sin(1.3 * static_cast<double>(t));
    const core::Span1<const double> xs(x.data(), plot::kMeLength);
    for (auto _ : state)
        plot::mecalc(1, plot::kMeLength, xs);
}
BENCHMARK(BM_Mecalc1000)->Unit(benchmark::kMillisecond);

void BM_BootErrorDemo(benchmark::State& state) {
    // The demo working files and demo/sets/; the first file of a/b's list is the current data file.
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("site_meboot_bench", {"Plot"}, true),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    std::ifstream list("ars.fil");
    std::string first;
    std::getline(list, first);
    detdata::cf = 1;
    detdata::cnam(1) = core::pad(core::trim(first), 60);
    detdata::wnam(1) = core::pad(core::trim(first), 20);
    for (auto _ : state)
        benchsupport::run_entry(plot::pl_plot, 16);
    state.counters["series"] = detdata::nc;
    if (!plot::errors_ready)
        state.SkipWithError("no error bands");
}
BENCHMARK(BM_BootErrorDemo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
