// Cost of reading a file into a program's store against the number of rings, in each layout and
// in both programs that read it: Kesta's raw reader (read_rft) and Vimo's (read_raw,
// read_compact, read_heidel), with and without missing rings to estimate; and the first
// chronology of an index file of many, as Vimo reads it (Kesta's index reading: utils_bench).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/support.h"
#include "core/rng.h"
#include "core/text.h"
#include "crossdater/readers.h"
#include "crossdater/store.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/index_file.h"

namespace {

// A temporary folder of this benchmark's own, removed at the end.
class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/raw_read_bench_XXXXXX";
        if (mkdtemp(tmpl) != nullptr)
            path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Whether the folder was made; the benchmark is skipped, said, when it was not.
    bool ready(benchmark::State& state) const {
        if (path_.empty())
            state.SkipWithError("no temporary directory");
        return !path_.empty();
    }

  private:
    std::filesystem::path path_;
};

// Layouts of the raw files: Tucson decadal, compact, Heidelberg.
enum RawLayout { kTucsonFile = 0, kCompactFile = 1, kHeidelFile = 2 };

// The program's own file of n rings in series of `length`, values 0.2 to 2.2 mm in 0.001 mm;
// every `gap`-th ring missing (none when gap is 0).
std::string make_file(const std::filesystem::path& dir, int n, int length, int gap, int layout) {
    using namespace detdata;
    static const char* ext[] = {".rwl", ".rwm", ".fh"};
    const std::string name = (dir / fmt::format("bench_{}_{}_{}{}", n, length, gap, ext[layout])).string();
    reset_store();
    core::Rng rng(12848);
    for (int ring = 0; ring < n;) {
        const int i = ++nc;
        nam(i) = fmt::format("S{}", i);
        fy(i) = 1500 + i % 7;
        yr(i) = std::min(length, n - ring);
        ly(i) = fy(i) + yr(i) - 1;
        ad(i + 1) = ad(i) + yr(i);
        tre(i) = i;
        for (int j = 1; j <= yr(i); ++j) {
            ++ring;
            const int p = ring_pos(i, j);
            x(p) = static_cast<int>(200 + 2000 * rng.uniform()) / 1000.0;
            xok(p) = gap > 0 && ring % gap == 0 ? 0 : 1;
        }
    }
    if (layout == kTucsonFile)
        stand::write_raw(name, x);
    else if (layout == kCompactFile)
        stand::write_compact(name, x);
    else
        stand::write_heidel(name, x);
    return name;
}

// Vimo's reading of `file` as list entry 1: its layout found, then read by its reader. The
// rings read (0 when the file was refused).
int vimo_read(const std::string& file) {
    using namespace vimodata;
    cnam(1) = core::pad(file, kLabel);
    cf = 1;
    nfil = 1;
    vimoutil::find_rftyp();
    // Vimo's reader of the kind found: 1 Heidelberg, 2 compact, 3 Tucson raw, 4 Tucson index.
    const int kind = rftype(1);
    const bool ok = kind == 1   ? vimoutil::read_heidel()
                    : kind == 2 ? vimoutil::read_compact()
                    : kind == 3 ? vimoutil::read_raw()
                                : kind == 4 && vimoutil::read_ind();
    return ok && kind != 4 ? ad(nc + 1) - 1 : 0;
}

// Arguments: rings, rings per series, gap between missing rings, layout, program (0 Kesta,
// 1 Vimo).
void BM_read_raw(benchmark::State& state) {
    const benchsupport::Quiet quiet;
    const TempDir dir;
    if (!dir.ready(state))
        return;
    const int n = static_cast<int>(state.range(0));
    const std::string name = make_file(dir.path(), n, static_cast<int>(state.range(1)),
                                       static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    const bool vimo = state.range(4) != 0;
    detdata::reset_store();
    vimodata::reset();
    int read = 0;
    for (auto _ : state) {
        if (vimo) {
            read = vimo_read(name);
        } else {
            detdata::nc = 0;
            stand::read_rft(name);
            read = detdata::pool_used();
        }
        benchmark::DoNotOptimize(read);
    }
    if (read != n)
        state.SkipWithError("wrong number of rings read");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_read_raw)
    ->Name("read_rft")
    ->Args({100000, 500, 0, kTucsonFile, 0})
    ->Args({1000000, 500, 0, kTucsonFile, 0})
    ->Args({1000000, 500, 100, kTucsonFile, 0})
    ->Args({1000000, 200, 0, kTucsonFile, 0}) // 5000 series, the store's most
    ->Args({1000000, 500, 0, kCompactFile, 0})
    ->Args({1000000, 500, 0, kHeidelFile, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_raw)
    ->Name("vimo_read_raw")
    ->Args({1000000, 500, 0, kTucsonFile, 1})
    ->Args({1000000, 500, 100, kTucsonFile, 1})
    ->Args({1000000, 200, 0, kTucsonFile, 1})
    ->Args({1000000, 500, 0, kCompactFile, 1})
    ->Args({1000000, 500, 0, kHeidelFile, 1})
    ->Unit(benchmark::kMillisecond);

// Vimo's reading of the first of n chronologies of 300 years in one index file (what follows it
// is counted, said).
void BM_vimo_read_ind(benchmark::State& state) {
    using namespace detdata;
    const benchsupport::Quiet quiet;
    const TempDir dir;
    if (!dir.ready(state))
        return;
    const int n = static_cast<int>(state.range(0));
    reset_store();
    core::Rng rng(3);
    for (int s = 1; s <= n; ++s) {
        cfy(s) = 1701, cyr(s) = 300, cly(s) = 2000;
        // Names that differ within the site code's six columns: the file says no renaming.
        wnam(s) = fmt::format("c{:05}", s);
        for (int r = 1; r <= 300; ++r) {
            crn(r, s) = 0.5 + rng.uniform();
            num(r, s) = 10;
        }
        chc(s) = s;
    }
    chs = n;
    const std::string name = (dir.path() / "bench.crn").string();
    crcsutil::write_crnsav(name);
    vimodata::reset();
    for (auto _ : state) {
        vimo_read(name);
        benchmark::DoNotOptimize(vimodata::crn(1, 1));
    }
    if (vimodata::rftype(1) != 4 || vimodata::cyr(1) != 300)
        state.SkipWithError("the chronology did not read");
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_vimo_read_ind)->Name("vimo_read_ind")->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
