// The Tornetrask tree and distribution studies, each run with its drawing on the test page over
// synthetic inputs of the size of the real sets (a few hundred series of a few hundred rings),
// and the difference-index RCS on a large store. Inputs are written once to a temporary root;
// the studies work two folders below it, as in the programs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "figures/tornetrask/diffrcs.h"
#include "figures/tornetrask/distrib.h"
#include "figures/tornetrask/divergence.h"
#include "figures/tornetrask/mxdtst.h"
#include "figures/tornetrask/pertree.h"
#include "figures/tornetrask/ucurve.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

namespace fs = std::filesystem;

// Works in <temp>/torn_trees_bench/a/b with the engine's messages dropped and the test page open.
class InRoot {
  public:
    InRoot() {
        gfx::test::enable();
        stand::graph_start("XWIN");
    }
    ~InRoot() {
        gfx::disfin();
        gfx::test::enable(false);
    }

  private:
    benchsupport::InDataTree tree_{"torn_trees_bench", {"raw/torn/supp"}};
};

// A population of nser series of len rings as a Tucson file (values times `scale`) with its pith
// file, under the root.
void population(const std::string& file, int nser, int len, unsigned seed, double scale = 1.0) {
    const std::string at = "../../" + file;
    if (fs::exists(at))
        return;
    testsupport::make_population(nser, len, 300, seed, 30, 0.5);
    for (int i = 1; i <= detdata::nc; ++i) {
        detdata::tre(i) = i;
        for (int k = detdata::ad(i); k < detdata::ad(i) + detdata::yr(i); ++k)
            detdata::x(k) *= scale;
    }
    stand::write_raw(at, detdata::x);
    stand::write_pith(at.substr(0, at.rfind('.')) + ".pth");
}

void fresh() {
    detdata::reset_store();
    detdata::reset_options();
}

void BM_index_distributions(benchmark::State& state) {
    InRoot in;
    population("raw/torn/S88G0812.raw", 300, 250, 11);
    population("raw/torn/S88G1112A.mxd", 300, 250, 12, 0.5);
    const int variant = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fresh();
        gfx::erase();
        vantle::tornsd(variant);
        vantle::tornsdd(variant);
    }
}
BENCHMARK(BM_index_distributions)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_u_curves(benchmark::State& state) {
    InRoot in;
    population("raw/torn/S88G0812.raw", 300, 250, 11);
    population("raw/torn/S88G1112A.mxd", 300, 250, 12, 0.5);
    for (auto _ : state) {
        fresh();
        gfx::erase();
        vantle::tucurve();
        vantle::tucurved();
    }
}
BENCHMARK(BM_u_curves)->Unit(benchmark::kMillisecond);

void BM_per_tree(benchmark::State& state) {
    InRoot in;
    population("raw/torn/S88.mxd", 70, 300, 21, 0.5);
    population("raw/torn/S88.raw", 70, 300, 22);
    for (auto _ : state) {
        fresh();
        gfx::erase();
        vantle::ind_rcs();
        vantle::ind_rcsd(1);
    }
}
BENCHMARK(BM_per_tree)->Unit(benchmark::kMillisecond);

void BM_cohort_trees(benchmark::State& state) {
    InRoot in;
    population("raw/torn/supp/G08o15.mxd", 15, 250, 31, 0.5);
    population("raw/torn/supp/G08y14.mxd", 14, 90, 32, 0.5);
    population("raw/torn/G11o.mxd", 15, 250, 31, 0.52);
    population("raw/torn/G11y.mxd", 14, 90, 32, 0.52);
    const int variant = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fresh();
        gfx::erase();
        vantle::mxd_tst();
        vantle::mxd_tstd(variant);
    }
}
BENCHMARK(BM_cohort_trees)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_divergence(benchmark::State& state) {
    InRoot in;
    population("raw/torn/S88.mxd", 70, 300, 21, 0.5);
    population("raw/torn/S88.raw", 70, 300, 22);
    for (auto _ : state) {
        fresh();
        gfx::erase();
        vantle::old_div(-2);
        vantle::old_divd();
    }
}
BENCHMARK(BM_divergence)->Unit(benchmark::kMillisecond);

// 5000 series of 300 rings (Sylvor's pool), one or two RCS curves, 10 signal-free passes at most.
void BM_detdiff_5000x300(benchmark::State& state) {
    core::set_program(core::Program::sylvor);
    core::set_message_display([](const std::string&) {});
    testsupport::make_population(5000, 300, 200, 12848, 30, 0.5);
    using namespace detdata;
    idt = -2;
    srcno = static_cast<int>(state.range(0));
    src = srcno > 1 ? 2 : 1;
    sfo = 2;
    sfono = 10;
    poo = 1;
    cdsp = 40;
    for (auto _ : state) {
        vantle::detdiff();
        benchmark::DoNotOptimize(xcrn.column(12));
    }
    state.counters["passes"] = vantle::detail::detdiff_passes();
    core::set_message_display({});
    core::set_program(core::Program::kesta);
}
BENCHMARK(BM_detdiff_5000x300)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
