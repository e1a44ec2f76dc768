// A season's mean of monthly climate series: the years every month of the season spans, a year
// with a month missing left out, and the result written over one of the months.
#include "figures/common/season.h"

#include <gtest/gtest.h>

#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

// Month m of a file whose January is series 1: years first..last, value 10 m + (year - 1900),
// -999 (missing) in `gap`.
void month(int m, int first, int last, int gap = 0) {
    mfy(m) = first;
    mly(m) = last;
    myr(m) = last - first + 1;
    for (int y = first; y <= last; ++y) {
        const bool missing = y == gap;
        met(y - first + 1, m) = missing ? -999.0 : 10.0 * m + (y - 1900);
        okm(y - first + 1, m) = missing ? 0 : 1;
    }
}

TEST(SeasonMean, YearsAllMonthsSpanAndMissingMonths) {
    testsupport::reset_data();
    // June 1901-1960 with 1930 missing, July 1900-1955, August 1903-1970.
    month(6, 1901, 1960, 1930);
    month(7, 1900, 1955);
    month(8, 1903, 1970);
    struct Case {
        int m1, m2, out, first, last, present;
    };
    const Case cases[] = {{6, 7, 13, 1901, 1955, 54}, {6, 8, 14, 1903, 1955, 52}, {7, 8, 8, 1903, 1955, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(study::season_mean(1, c.m1, c.m2, c.out), c.present);
        EXPECT_EQ(mfy(c.out), c.first);
        EXPECT_EQ(mly(c.out), c.last);
        EXPECT_EQ(myr(c.out), c.last - c.first + 1);
        for (int y = c.first; y <= c.last; ++y) {
            const int r = y - c.first + 1;
            const bool gap = y == 1930 && c.m1 == 6;
            EXPECT_EQ(okm(r, c.out), gap ? 0 : 1) << y;
            EXPECT_DOUBLE_EQ(met(r, c.out), gap ? -999.0 : 5.0 * (c.m1 + c.m2) + (y - 1900)) << y;
        }
        EXPECT_EQ(okm(myr(c.out) + 1, c.out), 0);
    }
    // Months that share no year: an empty series.
    month(9, 1800, 1850);
    EXPECT_EQ(study::season_mean(1, 8, 9, 20), 0);
    EXPECT_EQ(myr(20), 0);
    EXPECT_EQ(okm(1, 20), 0);
}

} // namespace
