// Cost of set 9's step, slope, measured-data, random-tree, Yamal index, synthetic-population and Tornedalen
// entries on the demo data set, study and drawing on the off-screen page as the browser runs them, of set 2's
// dispatcher on an empty entry with its Continue wait and on the synthetic decay population, and
// of the EPS window statistics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/demo_tree.h"
#include "figures/plot/plot.h"
#include "figures/scand/eps_windows.h"
#include "figures/scand/rcs_random.h"
#include "figures/scand/scand.h"
#include "series/store.h"

namespace {

// Runs `entry` of one dispatcher in the test page, clicking Continue (and any message box).
template <class Dispatch> void run_entries(benchmark::State& state, Dispatch dispatch) {
    const int entry = static_cast<int>(state.range(0));
    const benchsupport::OnDemoPage page(benchsupport::demo_tree("scand_methods_bench", {"scand", "Plot"}),
                                        core::Program::sylvor, benchsupport::OnDemoPage::After::kesta);
    for (auto _ : state)
        benchsupport::run_entry(dispatch, entry);
}

void BM_ScandMethod(benchmark::State& state) { run_entries(state, scand::scandv); }
BENCHMARK(BM_ScandMethod)
    ->ArgName("entry")
    ->Args({5})
    ->Args({6})
    ->Args({8})
    ->Args({16})
    ->Args({18})
    ->Args({20})
    ->Args({4})
    ->Args({9})
    ->Args({12})
    ->Args({25})
    ->Args({61})
    ->Args({62})
    ->Args({63})
    ->Args({80})
    ->Args({81})
    ->Args({7})
    ->Args({14})
    ->Args({64})
    ->Args({65})
    ->Args({66})
    ->Args({67})
    ->Args({68})
    ->Args({71})
    ->Args({88})
    ->Args({89})
    ->Args({90})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The synthetic population of 4400 trees over 4000 years (4335 made) from 60 source trees of
// 150 to 445 rings.
void BM_RcsRandsf(benchmark::State& state) {
    using namespace detdata;
    for (int t = 1; t <= 4000; ++t)
        crn(t, 100) = 1.0 + std::sin(t * 3.1415926535897936 / 1000.0) / 5.0;
    for (auto _ : state) {
        state.PauseTiming();
        nc = 60;
        int at = 1;
        for (int s = 1; s <= nc; ++s) {
            yr(s) = 150 + 5 * s;
            fy(s) = 1000 + s;
            ly(s) = fy(s) + yr(s) - 1;
            pth(s) = fy(s) - 5;
            pthr(s) = 1.0;
            ad(s) = at;
            for (int r = 0; r < yr(s); ++r)
                fx(at + r) = 0.8 + 0.01 * ((r + s) % 40);
            at += yr(s);
        }
        ad(nc + 1) = at;
        core::Rng rng(97);
        state.ResumeTiming();
        benchmark::DoNotOptimize(scand::rcs_randsf(4400, 4000, 100, rng));
    }
    nc = 0;
}
BENCHMARK(BM_RcsRandsf)->Unit(benchmark::kMillisecond);

// The statistics of 13 windows (100 to 700) over a store of 29 trees covering them all.
void BM_EpsWindows(benchmark::State& state) {
    using namespace detdata;
    nc = 0;
    std::vector<double> rcs;
    for (int t = 1; t <= 29; ++t) {
        ++nc;
        fy(nc) = t;
        yr(nc) = 800;
        ly(nc) = fy(nc) + yr(nc) - 1;
        ad(nc + 1) = ad(nc) + yr(nc);
        for (int k = 0; k < yr(nc); ++k) {
            dx(ad(nc) + k) = 1.0 + 0.3 * std::sin(0.7 * (t + k)) + 0.1 * std::cos(1.9 * k * t);
            xok(ad(nc) + k) = 1;
            rcs.push_back(dx(ad(nc) + k));
        }
    }
    const core::Span1<const double> r(rcs.data(), static_cast<int>(rcs.size()));
    for (auto _ : state)
        for (int y = 100; y <= 700; y += 50) {
            std::vector<std::string> left;
            benchmark::DoNotOptimize(scand::epsw::window(y, r, 0.3, 0.2, 9, 29, left));
        }
    nc = 0;
}
BENCHMARK(BM_EpsWindows)->Unit(benchmark::kMillisecond);

void BM_PlotDispatch(benchmark::State& state) { run_entries(state, plot::pl_plot); }
BENCHMARK(BM_PlotDispatch)->ArgName("entry")->Args({37})->Args({55})->Unit(benchmark::kMillisecond);

} // namespace
