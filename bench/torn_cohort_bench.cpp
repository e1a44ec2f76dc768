// The Tornetrask cohort studies on synthetic data of about the real sets' size: the density
// cohort adjustment (entries 31-34), the cohort comparisons (40, 43, 44) and the site and cohort
// comparisons (35, 36, 41, 42, 61, 62), each its study and its figure (drawn on the off-screen
// test page). A root with raw/torn/ and raw/torn/supp/ is written to a temporary directory once;
// the studies run two folders below it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bench/support.h"
#include "core/message.h"
#include "core/program.h"
#include "figures/tornetrask/adjust.h"
#include "figures/tornetrask/cohorts.h"
#include "figures/tornetrask/sites.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / ("torn_cohort_bench_" + std::to_string(getpid()));
const fs::path& root() { return kRoot; }

// nser series of len rings with first years from `first` over `spread` years, and their pith
// file, at raw/torn/<name> below the root.
void write_set(const std::string& name, int nser, int len, int spread, int first, unsigned seed) {
    using namespace detdata;
    testsupport::make_population(nser, len, spread, seed, 30, 0.5);
    for (int i = 1; i <= nc; ++i) {
        const int shift = first - 1001;
        fy(i) += shift;
        ly(i) += shift;
        pth(i) += shift;
        tre(i) = i;
    }
    const std::string path = (root() / "raw/torn" / name).string();
    stand::write_raw(path, x);
    stand::write_pith(path.substr(0, path.size() - 3) + "pth");
}

// The data of every study: the site collection (120 series, 1500-2005), old cohorts of 40
// series from 1550 and young cohorts of 40 from 1850, in each file the studies read.
void write_root() {
    fs::create_directories(root() / "raw/torn/supp");
    fs::create_directories(root() / "a/b");
    for (const char* ext : {"mxd", "raw"})
        write_set(std::string("S88.") + ext, 120, 300, 205, 1500, 11);
    unsigned seed = 20;
    for (const char* c : {"G08", "G11", "G12", "G1112"})
        for (const char* a : {"", "A"})
            for (const char* ext : {"mxd", "raw"}) {
                write_set(std::string(c) + "o" + a + "." + ext, 40, 300, 100, 1550, ++seed);
                write_set(std::string(c) + "y" + a + "." + ext, 40, 120, 35, 1850, ++seed);
            }
    for (const char* f : {"G08oA15.mxd", "G08o15.mxd"})
        write_set(std::string("supp/") + f, 15, 300, 100, 1550, ++seed);
    for (const char* f : {"G08yA14.mxd", "G08y14.mxd"})
        write_set(std::string("supp/") + f, 14, 120, 35, 1850, ++seed);
}

// Runs the study and its figure in a/b below the root, messages dropped, on the test page.
void torn_run(benchmark::State& state, const std::function<void()>& study,
              const std::function<void()>& draw) {
    static bool written = false;
    const benchsupport::InDataTree tree(root().filename().string(), {"raw/torn/supp"});
    gfx::test::enable();
    if (!written) {
        write_root();
        written = true;
    }
    try {
        for (auto _ : state) {
            detdata::reset_store();
            detdata::reset_options();
            gfx::erase();
            study();
            if (draw)
                draw();
            benchmark::DoNotOptimize(detdata::crn.column(1));
        }
    } catch (const gfx::test::ScriptEnded&) {
        state.SkipWithError("a study waited for an answer to a message");
    }
    state.counters["series"] = detdata::nc;
    gfx::test::clear_script();
    gfx::test::enable(false);
}

void BM_torn_adjust(benchmark::State& state) {
    const std::function<void()> studies[] = {vantle::adjg08, vantle::adjg11, vantle::adjg12,
                                             vantle::adjg1112};
    torn_run(state, studies[state.range(0) - 31], nullptr);
}
BENCHMARK(BM_torn_adjust)->DenseRange(31, 34)->Unit(benchmark::kMillisecond);

void BM_torn_cohorts_s18(benchmark::State& state) { torn_run(state, vantle::g12g08t, vantle::g12g08td); }
BENCHMARK(BM_torn_cohorts_s18)->Unit(benchmark::kMillisecond);

void BM_torn_cohorts_s9(benchmark::State& state) { torn_run(state, vantle::g12g11, vantle::g12g11d); }
BENCHMARK(BM_torn_cohorts_s9)->Unit(benchmark::kMillisecond);

void BM_torn_cohorts_s6(benchmark::State& state) { torn_run(state, vantle::g11g08, vantle::g11g08d); }
BENCHMARK(BM_torn_cohorts_s6)->Unit(benchmark::kMillisecond);

// Entries 61, 62 (densities), 35, 36 (ring widths): fig1_mxd variants 1 to 4.
void BM_torn_sites_g08(benchmark::State& state) {
    const int v = static_cast<int>(state.range(0));
    torn_run(
        state, [v] { vantle::fig1_mxd(v); }, v <= 2 ? vantle::fig1_mxdd : vantle::figa1_trwd);
}
BENCHMARK(BM_torn_sites_g08)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// Entries 41, 42: fig1_g11 variants 1 and 2.
void BM_torn_sites_g1112(benchmark::State& state) {
    const int v = static_cast<int>(state.range(0));
    torn_run(
        state, [v] { vantle::fig1_g11(v); }, vantle::fig1_g11d);
}
BENCHMARK(BM_torn_sites_g1112)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

// The temporary root is removed at exit.
struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(root(), ec);
    }
} cleanup;

} // namespace
