#include "engine/parallel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/detrend.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/index_setup.h"
#include "testing/population.h"

namespace {

class Parallel : public testsupport::EngineTest {
  protected:
    void TearDown() override {
        stand::detail::series_threading = {};
        EngineTest::TearDown();
    }
};

// Every series once, whatever the threads; the messages in series order, each series' own in
// the order it said them, as one thread shows them.
TEST_F(Parallel, WorksEverySeriesOnceAndShowsMessagesInSeriesOrder) {
    const int n = 203; // chunks of 16 and a short last one
    std::vector<std::string> one_thread;
    for (int t : {1, 2, 5}) {
        SCOPED_TRACE(t);
        stand::detail::series_threading.threads = t;
        core::Vec1<int> visits(n);
        shown.clear();
        stand::for_each_series(n, [&](int i) {
            ++visits(i);
            if (i % 7 == 0) {
                stand::detail::say("a" + std::to_string(i));
                stand::detail::say("b" + std::to_string(i));
            }
        });
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(visits(i), 1) << i;
        ASSERT_EQ(shown.size(), 2u * (n / 7));
        EXPECT_EQ(shown[0], "a7");
        EXPECT_EQ(shown[1], "b7");
        EXPECT_EQ(shown.back(), "b203");
        if (t == 1)
            one_thread = shown;
        EXPECT_EQ(shown, one_thread);
    }
}

// The exception of the first failing series reaches the caller, after the messages of the
// series up to it; none of the later series' messages is shown.
TEST_F(Parallel, PassesTheFirstSeriesExceptionOnAfterTheMessagesBeforeIt) {
    for (int t : {1, 4}) {
        SCOPED_TRACE(t);
        stand::detail::series_threading.threads = t;
        shown.clear();
        try {
            stand::for_each_series(300, [](int i) {
                stand::detail::say(std::to_string(i));
                if (i == 41 || i == 250)
                    throw std::runtime_error("series " + std::to_string(i));
            });
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "series 41");
        }
        ASSERT_EQ(shown.size(), 41u);
        for (int i = 1; i <= 41; ++i)
            EXPECT_EQ(shown[static_cast<std::size_t>(i - 1)], std::to_string(i));
    }
}

// The driver's curve fits and AR models give the same curves, methods, indices, prewhitened
// indices and chronology on one thread and on several, over signal-free passes (negative
// exponential and a spline, ARS chronology).
TEST_F(Parallel, DriverResultsDoNotDependOnTheThreads) {
    using namespace detdata;
    for (int method : {1, 32}) {
        SCOPED_TRACE(method);
        std::vector<double> curves, indices, white, chron;
        std::vector<int> methods;
        for (int t : {1, 3}) {
            stand::detail::series_threading.threads = t;
            testsupport::make_population(600, 120, 200, 977, 30, 0.1);
            idt = method;
            itn = ind = krb = isb = poo = src = bfc = idb = 1;
            jrb = 3;
            tst = 4;
            sfo = 2;
            sfono = 4;
            cdsp = 30;
            stand::detrend();
            std::vector<double> c(cx.begin(), cx.begin() + pool_used()),
                d(dx.begin(), dx.begin() + pool_used());
            std::vector<double> w(ax.begin(), ax.begin() + pool_used());
            std::vector<double> x12(xcrn.column(12), xcrn.column(12) + xyr);
            std::vector<int> m(jdt.begin(), jdt.begin() + nc);
            if (t == 1) {
                curves = c, indices = d, white = w, chron = x12, methods = m;
                ASSERT_GT(stand::detail::sf_passes(), 1);
                continue;
            }
            EXPECT_EQ(c, curves);
            EXPECT_EQ(d, indices);
            EXPECT_EQ(w, white);
            EXPECT_EQ(x12, chron);
            EXPECT_EQ(m, methods);
        }
    }
}

} // namespace
