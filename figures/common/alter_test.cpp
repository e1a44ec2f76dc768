/*
 * Checks the alterations of the store against values worked out apart from them: the expected
 * factor or line is rebuilt from each ring's calendar year, not read back from the slot. The rings
 * that add() lays down all differ within a series, so a shift by one ring shows. The store is
 * global and alterations add up, so it is emptied before each test, and again for each kind of
 * tilt.
 */
#include "figures/common/alter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class Alter : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
    // A series of n rings from `first`, ring k measuring 1 + k / 10 (all rings differ).
    static int add(int first, int n) {
        // nc is read before the append, so the first series is T1.
        const int i = testsupport::append_series("T" + std::to_string(nc + 1), first, n);
        for (int k = 1; k <= n; ++k) {
            x(ring_pos(i, k)) = 1.0 + k / 10.0;
            xok(ring_pos(i, k)) = 1;
        }
        return i;
    }
    static double ring(int i, int k) { return x(ring_pos(i, k)); }
};

TEST_F(Alter, StepFromTheYearOnlyWhereItIsBeforeTheLastYear) {
    struct Case {
        const char* what;
        int first, last;
        bool altered;
    };
    // The cases lie around the step in 1920. The single ring of 1930 comes after the step yet is
    // its series' last year, so it is left alone.
    const Case cases[] = {
        {"ends before", 1850, 1919, false},   {"ends in", 1850, 1920, false},
        {"ends one after", 1850, 1921, true}, {"spans", 1850, 1999, true},
        {"starts after", 1925, 1990, true},   {"one ring after", 1930, 1930, false},
        {"one ring in", 1920, 1920, false},
    };
    for (const Case& c : cases)
        add(c.first, c.last - c.first + 1);
    study::step_alter(1920, 0.4);
    for (int i = 1; i <= nc; ++i) {
        // Series are numbered from 1 in the order added, so series i belongs to cases[i - 1].
        const Case& c = cases[i - 1];
        bool any = false;
        for (int k = 1; k <= yr(i); ++k) {
            const int year = fy(i) + k - 1;
            const double f = c.altered && year >= 1920 ? 0.4 : 1.0;
            EXPECT_DOUBLE_EQ(ring(i, k), (1.0 + k / 10.0) * f) << c.what << " " << year;
            any = any || f != 1.0;
        }
        EXPECT_EQ(any, c.altered) << c.what;
    }
    // A series ending one year after the step has exactly its last two rings altered.
    EXPECT_DOUBLE_EQ(ring(3, yr(3) - 2), 1.0 + (yr(3) - 2) / 10.0);
}

TEST_F(Alter, TrendLineIsOneAtTheMiddleElement) {
    struct Case {
        int n;
        double slope, e1, en;
    };
    // h = n / 2; element i = 1 + slope (i - 1 - h).
    const Case cases[] = {{10, 0.001, 0.995, 1.004},
                          {11, 0.001, 0.995, 1.005},
                          {11, -0.001, 1.005, 0.995},
                          {10, 0.0, 1.0, 1.0}};
    for (const Case& c : cases) {
        study::trend_line(50, 1901, c.n, c.slope);
        EXPECT_EQ(cyr(50), c.n);
        EXPECT_EQ(cfy(50), 1901);
        EXPECT_EQ(cly(50), 1900 + c.n);
        EXPECT_DOUBLE_EQ(crn(6, 50), 1.0) << c.n;
        EXPECT_NEAR(crn(1, 50), c.e1, 1e-12) << c.n;
        EXPECT_NEAR(crn(c.n, 50), c.en, 1e-12) << c.n;
        EXPECT_EQ(okc(c.n, 50), 1);
    }
    study::trend_line(50, 1901, 0, 0.001);
    EXPECT_EQ(cyr(50), 0);
}

// Three trees on a line over 1900-1999 of slope +0.001 (1 in 1950): one before the middle year,
// one after it, one across it.
TEST_F(Alter, TiltsByTheTrendLine) {
    // With 100 years h is 50, so element 51, the year 1950, is 1 and the line can be written by
    // year.
    const auto t = [](int year) { return 1.0 + 0.001 * (year - 1950); };
    for (study::Tilt how : {study::Tilt::plain, study::Tilt::keep_sum, study::Tilt::level}) {
        SCOPED_TRACE(static_cast<int>(how));
        testsupport::reset_data();
        add(1900, 40);
        add(1960, 40);
        add(1920, 60);
        std::vector<double> before;
        // The pool is copied whole before the tilt; before counts from 0 and ring_pos from 1.
        for (int p = 1; p <= pool_used(); ++p)
            before.push_back(x(p));
        study::trend_line(50, 1900, 100, 0.001);
        study::tilt_alter(50, how);
        for (int i = 1; i <= nc; ++i) {
            double s0 = 0.0, s1 = 0.0, st = 0.0;
            for (int k = 1; k <= yr(i); ++k) {
                const double v0 = before[static_cast<std::size_t>(ring_pos(i, k) - 1)];
                s0 += v0;
                s1 += ring(i, k);
                // st weights the old widths, since the ones in the store are already altered.
                st += v0 * t(fy(i) + k - 1);
            }
            for (int k = 1; k <= yr(i); ++k) {
                const double v0 = before[static_cast<std::size_t>(ring_pos(i, k) - 1)];
                const double want = how == study::Tilt::plain      ? v0 * t(fy(i) + k - 1)
                                    : how == study::Tilt::keep_sum ? v0 * t(fy(i) + k - 1) * s0 / st
                                                                   : v0 * s0 / st;
                EXPECT_NEAR(ring(i, k), want, 1e-12) << i << " " << k;
            }
            if (how == study::Tilt::keep_sum) {
                EXPECT_NEAR(s1, s0, 1e-12 * s0) << i;
            }
        }
        if (how == study::Tilt::level) {
            // The line is 0.950 to 0.989 over 1900-1939, so the tilted sum is below the measured
            // one and their quotient above 1.
            EXPECT_GT(ring(1, 1) / before[0], 1.0);  // wholly before the middle year: raised
            EXPECT_LT(ring(2, 1) / before[40], 1.0); // wholly after it: lowered
        }
    }
}

TEST_F(Alter, ZeroSumTreeStaysZero) {
    const int i = add(1900, 10);
    // Both sums are 0 here, and a plain 0 / 0 would put NaN in every ring.
    for (int k = 1; k <= 10; ++k)
        x(ring_pos(i, k)) = 0.0;
    study::trend_line(50, 1900, 10, 0.001);
    for (study::Tilt how : {study::Tilt::keep_sum, study::Tilt::level}) {
        study::tilt_alter(50, how);
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(ring(i, k), 0.0);
    }
}

} // namespace
