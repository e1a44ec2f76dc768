// Per-series work shared among threads (see parallel.h).
#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/message.h"

namespace stand {

namespace {

// Series handed to a thread at a time.
constexpr int kChunk = 16;

struct Held {
    int series = 0;
    std::string text;
};

// The messages of the thread's work and the series it is on; null outside for_each_series.
thread_local std::vector<Held>* held = nullptr;
thread_local int current = 0;

} // namespace

void detail::say(const std::string& text) {
    if (held)
        held->push_back({current, text});
    else
        core::message(text);
}

int machine_threads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

void run_shared(int threads, const std::function<void()>& share,
                const std::function<bool(int)>& start_fails) {
    std::vector<std::thread> workers;
    try {
        workers.reserve(static_cast<std::size_t>(std::max(0, threads - 1)));
        for (int t = 1; t < threads; ++t) {
            if (start_fails && start_fails(t))
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            workers.emplace_back(share);
        }
    } catch (...) {
        // No more threads: the ones started and this one do the work.
    }
    share();
    for (auto& th : workers)
        th.join();
}

void for_each_series(int n, const std::function<void(int)>& work) {
    int nthreads = n >= detail::kThreadedSeries ? machine_threads() : 1;
    if (detail::series_threading.threads > 0)
        nthreads = detail::series_threading.threads;
    nthreads = std::min(nthreads, (n + kChunk - 1) / kChunk);
    if (nthreads <= 1) {
        for (int i = 1; i <= n; ++i)
            work(i);
        return;
    }
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::vector<Held> messages;
    int failed_at = n + 1; // the first series whose work threw, and its exception
    std::exception_ptr error;
    auto share = [&] {
        std::vector<Held> mine;
        held = &mine;
        for (int from = next.fetch_add(kChunk); from <= n && !failed; from = next.fetch_add(kChunk)) {
            for (int i = from; i <= std::min(n, from + kChunk - 1); ++i) {
                current = i;
                try {
                    work(i);
                } catch (...) {
                    std::lock_guard<std::mutex> g(lock);
                    if (i < failed_at) {
                        failed_at = i;
                        error = std::current_exception();
                    }
                    failed = true;
                    break;
                }
            }
        }
        held = nullptr;
        std::lock_guard<std::mutex> g(lock);
        messages.insert(messages.end(), std::make_move_iterator(mine.begin()),
                        std::make_move_iterator(mine.end()));
    };
    run_shared(nthreads, share);
    // Each series' messages are in the order its work said them; the series in their order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const Held& a, const Held& b) { return a.series < b.series; });
    for (const Held& m : messages)
        if (m.series <= failed_at)
            core::message(m.text);
    if (error)
        std::rethrow_exception(error);
}

} // namespace stand
