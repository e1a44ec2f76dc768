// Run-once mode of the benchmarks (TR_BENCH_ONCE set, as the test script sets it with
// --benchmark_min_time=0): every benchmark runs one iteration, so that a check sees each of them
// run on its data without spending the time of a measurement.
#pragma once

#include <cstdlib>

namespace benchsupport {

inline bool once() {
    static const bool on = std::getenv("TR_BENCH_ONCE") != nullptr;
    return on;
}

// The least measuring time of a benchmark, seconds (a nanosecond in run-once mode).
inline double min_time(double seconds) { return once() ? 1e-9 : seconds; }

// The fixed iterations of a benchmark (one in run-once mode).
inline int iterations(int n) { return once() ? 1 : n; }

} // namespace benchsupport
