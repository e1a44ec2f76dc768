// Per-series work shared among threads, for the engine's loops over series whose every step
// touches only its own series: the result is the same for any number of threads. Messages the
// work shows through detail::say are held and shown afterwards in series order, as one thread
// would have shown them; an exception in the work reaches the caller after the messages of the
// series before it.
#pragma once

#include <functional>
#include <string>

namespace stand {

// Calls work(i) for i = 1 .. n; large n is shared among threads (detail::series_threading).
void for_each_series(int n, const std::function<void(int)>& work);

// The threads a large shared loop takes: as many as the machine has cores, 1 to 8.
int machine_threads();

// Runs share() on `threads` threads, the calling one among them, and returns when all have
// ended. A thread that cannot be started (or for which start_fails(t) says so, in tests)
// leaves its share to the others, so share() must take its work from a common counter and
// keep its own errors.
void run_shared(int threads, const std::function<void()>& share,
                const std::function<bool(int)>& start_fails = {});

namespace detail {
// How for_each_series shares its work (tests set it): threads 0 takes up to 8 threads (as the
// machine has cores) from kThreadedSeries series up and one below; another value forces that
// many.
inline constexpr int kThreadedSeries = 512;
struct SeriesThreading {
    int threads = 0;
};
inline SeriesThreading series_threading;

// Shows text by core::message, or holds it for its series when the calling thread works for
// for_each_series.
void say(const std::string& text);
} // namespace detail

} // namespace stand
