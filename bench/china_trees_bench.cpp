// Cost of the China set's tree-level studies: each entry with its drawing on the demo data set,
// as the browser runs it (off-screen page, a copy of demo/sets/ with the work two folders below
// it); and, on 430 trees of 300 to 800 present rows over 3700 rows, the k-means clusterings for
// k = 3 to 10 and the two stages of the tree correlation matrices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "figures/china/clusters.h"
#include "figures/china/tree_corr.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& china_demo_root() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "china_trees_bench";
        std::error_code ec;
        fs::remove_all(r, ec);
        fs::create_directories(r / "a" / "b" / "china");
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo" / "sets"))
            fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
        return r;
    }();
    return root;
}

void BM_ChinaTrees(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    const fs::path old = fs::current_path();
    fs::current_path(china_demo_root() / "a" / "b");
    core::set_program(core::Program::sylvor);
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) // Continue, also answering any message box the study shows
            gfx::test::click(2800, 52);
        china::chinav(entry, 3);
        gfx::test::clear_script();
    }
    gfx::test::enable(false);
    fs::current_path(old);
}
BENCHMARK(BM_ChinaTrees)
    ->ArgName("entry")
    ->Args({31})
    ->Args({32})
    ->Args({33})
    ->Args({34})
    ->Args({35})
    ->Args({36})
    ->Args({38})
    ->Args({40})
    ->Args({41})
    ->Args({42})
    ->Args({43})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 430 trees over 3700 rows: each present over 300 to 800 rows, values around 1.
void table(core::Mat1<double>& q, core::Mat1<int>& f) {
    const int n = 3700, nt = 430;
    q.resize(n, nt);
    f.resize(n, nt);
    std::mt19937 g(51);
    std::uniform_int_distribution<int> len(300, 800), start(1, n - 800);
    std::normal_distribution<double> v(1.0, 0.3);
    for (int i = 1; i <= nt; ++i) {
        const int s = start(g), l = len(g);
        for (int j = s; j < s + l; ++j) {
            f(j, i) = 1;
            q(j, i) = v(g);
        }
    }
}

void BM_ChinaKmeans(benchmark::State& state) {
    core::Mat1<double> q;
    core::Mat1<int> f;
    table(q, f);
    core::Vec1<int> m(q.cols());
    for (auto _ : state) {
        std::vector<std::string> log;
        for (int k = 3; k <= 10; ++k) {
            int pass = 0;
            china::kmeans(q.rows(), q.cols(), k, china::kMaxPasses, pass, f, q, m, log);
        }
        benchmark::DoNotOptimize(m(1));
    }
}
BENCHMARK(BM_ChinaKmeans)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChinaCorrStages(benchmark::State& state) {
    core::Mat1<double> q;
    core::Mat1<int> f;
    table(q, f);
    for (auto _ : state) {
        china::CorrMatrix cor(q.cols()), cor2(q.cols());
        china::corr_stages(q, f, cor, cor2);
        benchmark::DoNotOptimize(cor2.v(1, 2));
    }
}
BENCHMARK(BM_ChinaCorrStages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
