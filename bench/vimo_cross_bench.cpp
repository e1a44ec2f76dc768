// Cost of the crossdating screen: one pass of drawing the screen with its live correlations
// (a core against its file's chronology without it, 100 and 2000 years shown), and one best-fit
// pass of a 2000-year top series against a 12000-year chronology, on the off-screen page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "core/text.h"
#include "crossdater/correlate.h"
#include "crossdater/crossdate.h"
#include "crossdater/list.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "crossdater/transform.h"
#include "platform/gfx.h"

namespace {

// A common signal by year (index 1 at year 1 - 6000) and noise.
struct Signal {
    std::mt19937 g{4321};
    std::normal_distribution<double> e{0.0, 1.0};
    std::vector<double> common;
    Signal() : common(14000) {
        for (double& v : common)
            v = e(g);
    }
    double at(int year) { return common[static_cast<std::size_t>(year + 6000)]; }
};

// Appends a series of n index values from `first` (common signal and noise) to the store.
void add(Signal& s, const std::string& id, int first, int n) {
    using namespace vimodata;
    const int k = ++nc;
    nd = nc;
    nam(k) = core::pad(id, kId);
    fy(k) = first;
    yr(k) = n;
    ly(k) = first + n - 1;
    ad(k + 1) = ad(k) + n;
    for (int j = 1; j <= n; ++j) {
        const int p = ring_pos(k, j);
        x(p) = std::exp(0.3 * s.at(first + j - 1) + 0.2 * s.e(s.g));
        ax(p) = x(p);
        xok(p) = 1;
    }
}

void open_page() {
    gfx::test::enable();
    gfx::metafl("XWIN");
    gfx::setpag("DA4L");
    gfx::disini();
    gfx::height(25);
    gfx::shdpat(16);
}

void close_page() {
    gfx::disfin();
    gfx::test::enable(false);
}

// A 2000-year top series (4001-6000) as series 1 and a 12000-year chronology (-4999-7000) as
// series 2, the pair in hand, on the off-screen page.
void top_and_chronology(benchmark::State& state) {
    using namespace vimodata;
    reset();
    vimoprocs::set_up_graph();
    open_page();
    Signal s;
    add(s, "TOP", 4001, 2000);
    add(s, "CRN", -4999, 12000);
    tr1 = 1;
    tr2 = 2;
    if (!vimoutil::set_chs())
        state.SkipWithError("no working copies");
}

// 200 cores of 500 rings over 1400-1999 as one raw file and its chronology; the pair is core 1
// and the chronology (leave-one-out), the window `width` years ending at 1999.
void BM_CrossdatingPass(benchmark::State& state) {
    using namespace vimodata;
    reset();
    vimoprocs::set_up_graph();
    open_page();
    Signal s;
    for (int i = 1; i <= 200; ++i) {
        std::string name = "C";
        name += std::to_string(i);
        add(s, name, 1400 + (i * 7) % 100, 500);
    }
    cnam(1) = core::pad("bench.rwl", kLabel);
    rftype(1) = 3;
    rawok(1) = 1;
    cf = nfil = nraw = 1;
    vimoutil::std_crn();
    vimoutil::show_crns();
    sl = static_cast<int>(state.range(0));
    scx = 2500.0 / sl;
    tr1 = 1;
    tr2 = nd;
    if (!vimoutil::set_chs())
        state.SkipWithError("no working copies");
    fs = 1999 - sl + 1;
    ls = 1999;
    for (auto _ : state) {
        vimoutil::plot_graph();
        benchmark::DoNotOptimize(gfx::test::texts().size());
    }
    state.counters["texts"] = static_cast<double>(gfx::test::texts().size());
    close_page();
}
BENCHMARK(BM_CrossdatingPass)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// A 2000-year top series (4001-6000) against a 12000-year chronology (-4999-7000).
void BM_BestFit(benchmark::State& state) {
    top_and_chronology(state);
    for (auto _ : state) {
        gfx::erase();
        vimoutil::cor_best();
        benchmark::DoNotOptimize(gfx::test::texts().size());
    }
    close_page();
}
BENCHMARK(BM_BestFit)->Unit(benchmark::kMillisecond);

// The lag table of the same pair over its 2000 common years (at most 34 segments of 50).
void BM_LagTable(benchmark::State& state) {
    top_and_chronology(state);
    for (auto _ : state) {
        gfx::erase();
        vimoutil::cor_tab(4001);
        vimoutil::cor_plot();
        benchmark::DoNotOptimize(gfx::test::texts().size());
    }
    close_page();
}
BENCHMARK(BM_LagTable)->Unit(benchmark::kMillisecond);

} // namespace
