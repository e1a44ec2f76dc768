// Cost of the curve fits and the robust statistics against the length of the series.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/array.h"
#include "core/rng.h"
#include "engine/curvefit.h"
#include "engine/stats.h"

namespace {

using core::Vec1;

// A ring-width-like series: an age trend times noise.
Vec1<double> curvefit_rings(int n) {
    // The fixed seed repeats the same rings in each run, and with one draw per ring a shorter
    // series is simply the start of a longer one, so sizes differ in length and not in kind.
    core::Rng rng(12848);
    Vec1<double> v(n);
    // The trend falls from 1.5 * exp(-0.01) + 0.4 = 1.89 at ring 1 to 0.95 at ring 100 and levels
    // off at 0.4, so the long series are mostly flat tail.
    for (int k = 1; k <= n; ++k)
        v(k) = (1.5 * std::exp(-0.01 * k) + 0.4) * (0.7 + 0.6 * rng.uniform());
    return v;
}

// Flags for the routines that take them: 0 at positions 7, 20, 33 and so on, 1 elsewhere. For n =
// 100 that gives eight zeros, the last at 98, so both ends stay 1; an n below 7 gets no zero.
Vec1<int> present(int n) {
    Vec1<int> ok(n, 1);
    for (int k = 7; k <= n; k += 13)
        ok(k) = 0;
    return ok;
}

// The vectors are built before the timed loop, so allocation and random draws stay out of the
// measured time.
void BM_splinet(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    for (auto _ : st) {
        stand::splinet(n, y, 100, g);
        benchmark::DoNotOptimize(g.data());
    }
    // Hands n to the library, which needs it to fit the times of all sizes to the order named in
    // Complexity().
    st.SetComplexityN(n);
}
BENCHMARK(BM_splinet)->RangeMultiplier(10)->Range(100, 1000000)->Complexity(benchmark::oN);

// Periods per row that rise and fall sharply, as the mean lengths of the series covering
// each year of a chronology do.
void BM_splinec(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    // Two fewer periods than rings, so n must be above 2.
    Vec1<int> p(n - 2);
    // Integer division makes blocks of 50: i = 1 to 49 gives 300, i = 50 to 149 gives 20 to 26,
    // and i = 150 goes back to 300. At i = 50 the period drops from 300 to 20 + 50 % 7 = 21.
    for (int i = 1; i <= n - 2; ++i)
        p(i) = (i / 50) % 3 == 0 ? 300 : 20 + i % 7;
    for (auto _ : st) {
        stand::splinec(n, y, p, g);
        benchmark::DoNotOptimize(g.data());
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_splinec)->RangeMultiplier(10)->Range(100, 1000000)->Complexity(benchmark::oN);

void BM_spline3(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    // The same count at every position, so this run has none of the jumps that BM_splinec feeds
    // in.
    Vec1<int> cnt(n, 10);
    for (auto _ : st) {
        stand::spline3(n, y, cnt, 10, g, 0);
        benchmark::DoNotOptimize(g.data());
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_spline3)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

void BM_spline_miss(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    Vec1<int> ok = present(n);
    for (auto _ : st) {
        stand::spline_miss(n, y, 30, g, ok);
        benchmark::DoNotOptimize(g.data());
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_spline_miss)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

void BM_curvet(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n), par(7);
    for (auto _ : st) {
        stand::curvet(n, y, g, par);
        benchmark::DoNotOptimize(par.data());
    }
    st.SetComplexityN(n);
}
// The library fills a range with powers of the multiplier between the two ends, so the sizes are
// 100, 256, 1024, 4096 and 6400, not 100 times powers of 4.
BENCHMARK(BM_curvet)->RangeMultiplier(4)->Range(100, 6400)->Complexity(benchmark::oN);

void BM_hughdi(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n), par(3);
    Vec1<int> ok = present(n);
    for (auto _ : st) {
        stand::hughdi(y, n, g, par, ok, 1);
        benchmark::DoNotOptimize(par.data());
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_hughdi)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

void BM_gexp(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    Vec1<int> ok = present(n);
    double a = 0, b = 0;
    for (auto _ : st) {
        stand::gexp(y, n, g, a, b, ok);
        benchmark::DoNotOptimize(b);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_gexp)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

void BM_trendmiss(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    Vec1<int> ok = present(n);
    double s = 0, i = 0, x0 = 0;
    for (auto _ : st) {
        stand::trendmiss(n, y, g, ok, s, i, x0);
        benchmark::DoNotOptimize(s);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_trendmiss)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// Same series as BM_trendmiss but without flags, so the gap between the two times shows what the
// flagged form costs.
void BM_trend(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> y = curvefit_rings(n), g(n);
    double s = 0, i = 0, x0 = 0;
    for (auto _ : st) {
        stand::trend(n, y, g, s, i, x0);
        benchmark::DoNotOptimize(s);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_trend)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// The biweight of n ring widths (median and spread by selection, then the weighted updates).
void BM_biwgt(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    // The input is const and reused as it is, so no copy enters the time, unlike in BM_qcksrt.
    const Vec1<double> x = curvefit_rings(n);
    double t = 0, s = 0;
    for (auto _ : st) {
        stand::biwgt(x, 7.5, n, t, s);
        benchmark::DoNotOptimize(t);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_biwgt)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

void BM_qcksrt(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const Vec1<double> y = curvefit_rings(n);
    Vec1<double> x(n);
    for (auto _ : st) {
        // Refills x with the unsorted rings; otherwise each pass would start from what the
        // previous call left there. The copy is timed too, but it is linear and so small beside n
        // log n at large n.
        x = y;
        stand::qcksrt(n, x);
        benchmark::DoNotOptimize(x.data());
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_qcksrt)->RangeMultiplier(10)->Range(10, 1000000)->Complexity(benchmark::oNLogN);

void BM_mfs(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const Vec1<double> y = curvefit_rings(n);
    Vec1<double> x(n);
    double med = 0;
    for (auto _ : st) {
        // Restored before each call for the same reason as in BM_qcksrt, and also inside the timed
        // part.
        x = y;
        stand::mfs(x, n, med);
        benchmark::DoNotOptimize(med);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_mfs)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oNLogN);

void BM_covmiss(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    // Both calls start from the same seed, so x and y hold equal values.
    Vec1<double> x = curvefit_rings(n), y = curvefit_rings(n);
    Vec1<int> ok = present(n);
    double r = 0;
    int flag = 0;
    for (auto _ : st) {
        stand::covmiss(x, y, ok, n, r, flag);
        benchmark::DoNotOptimize(r);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_covmiss)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

void BM_cov(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Vec1<double> x = curvefit_rings(n), y = curvefit_rings(n);
    double r = 0;
    for (auto _ : st) {
        stand::cov(x, y, n, r);
        benchmark::DoNotOptimize(r);
    }
    st.SetComplexityN(n);
}
BENCHMARK(BM_cov)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

} // namespace
