// TTHH short chronologies: the count-weighted trend removal against its two defining sums, the
// four cuts of the site file each from the file as read, series beginning after an end year,
// a chronology too short for the window, and the figure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

class ShortCrns : public testsupport::TthhPage {
  protected:
    ShortCrns() : TthhPage("tthhshort") {}
};

TEST_F(ShortCrns, TrendRemovalZeroesTheWeightedTiltAndKeepsTheLevel) {
    const int n = 300, lo = 90, hi = 201;
    cfy(2) = 1650;
    cly(2) = 1949;
    cyr(2) = n;
    cyr(1) = 280; // weights past row 280 are 0
    for (int j = 1; j <= n; ++j) {
        crn(j, 2) = 1.0 + 0.002 * j + 0.1 * std::sin(0.3 * j);
        num(j, 2) = 3;
        okc(j, 2) = 1;
        num(j, 1) = 1 + j % 7;
    }
    scand::tthh::remove_trend(2, 1, lo, hi);
    EXPECT_EQ(cfy(3), 1650);
    EXPECT_EQ(cyr(3), n);
    double sw = 0, sjw = 0;
    for (int j = lo; j <= hi; ++j) {
        sw += num(j, 1);
        sjw += j * num(j, 1);
    }
    const double c = sjw / sw;
    double tilt = 0, level = 0, weight = 0;
    for (int j = lo; j <= hi; ++j)
        tilt += (c - j) * num(j, 1) * crn(j, 3);
    for (int j = 1; j <= hi; ++j) {
        level += num(j, 1) * crn(j, 3);
        weight += num(j, 1);
    }
    EXPECT_NEAR(tilt, 0.0, 1e-9);
    EXPECT_NEAR(level / weight, 1.0, 1e-12);
    // z / y is one line over every row, also outside the window.
    const auto ratio = [](int j) { return crn(j, 3) / crn(j, 2); };
    const double step = ratio(2) - ratio(1);
    EXPECT_NE(step, 0.0);
    for (int j = 3; j <= n; ++j)
        ASSERT_NEAR(ratio(j) - ratio(j - 1), step, 1e-12) << j;

    // An empty window: a plain copy.
    scand::tthh::remove_trend(2, 1, lo, lo - 1);
    for (int j = 1; j <= n; ++j)
        ASSERT_EQ(crn(j, 3), crn(j, 2));
}

// Six trees over 1560-1999, one ending in 1960, one from 1931, one from 1951 (20 rings or more
// at every end year that keeps them).
std::vector<testsupport::TthhTree> site() {
    return {tthh_tree("T1", 1560, 440, false, 1), tthh_tree("T2", 1570, 430, true, 2),
            tthh_tree("T3", 1580, 420, false, 3), tthh_tree("T4", 1600, 361, false, 4),
            tthh_tree("T5", 1931, 69, false, 5),  tthh_tree("T6", 1951, 49, true, 6)};
}

TEST_F(ShortCrns, FourCutsEachFromTheFile) {
    testsupport::write_tthh("../../raw/tthh/tthh.raw", site());
    answer(); // the series left out
    scand::tthh3();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::short_crns);
    // T6 left out at 1950 and 1930, T5 at 1930.
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"3 series begin after their end year: left out there"}));
    struct Cut {
        int slot, last;
        std::vector<int> counts; // at 1600, 1929, 1945, 1965
    };
    const Cut cuts[] = {{1, 1999, {4, 4, 5, 5}},
                        {11, 1970, {4, 4, 5, 5}},
                        {21, 1950, {4, 4, 5, 0}},
                        {31, 1930, {4, 4, 0, 0}}};
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.slot);
        for (int s = c.slot; s <= c.slot + 2; ++s) {
            EXPECT_EQ(cfy(s), 1560);
            EXPECT_EQ(cly(s), c.last);
        }
        const int years[] = {1600, 1929, 1945, 1965};
        for (int k = 0; k < 4; ++k) {
            const int r = years[k] - 1559;
            EXPECT_EQ(r <= cyr(c.slot) ? num(r, c.slot) : 0, c.counts[k]) << years[k];
        }
        // The trend-removed slot differs from the signal-free one it came from.
        double d = 0;
        for (int r = 1; r <= cyr(c.slot); ++r)
            d = std::max(d, std::abs(crn(r, c.slot + 2) - crn(r, c.slot + 1)));
        EXPECT_GT(d, 1e-4);
    }
    // The store ends with the cut at 1930: four series, none past it.
    EXPECT_EQ(nc, 4);
    for (int i = 1; i <= nc; ++i)
        EXPECT_EQ(ly(i), std::min(1930, fy(i) + static_cast<int>(site()[i - 1].w.size()) - 1));
    EXPECT_EQ(sfono, 6);
    EXPECT_EQ(cf, 32);

    // Figure: three framed panels, one curve per end year in its colour.
    gfx::erase();
    scand::tthh3d();
    testsupport::expect_captions({{"Mod.Neg.Exp. Chronologies", 205, 230, 15, 22},
                                  {"Sig.Free. Chronologies", 205, 540, 15, 22},
                                  {"Slope Adj. Sig.Free", 205, 860, 15, 22}});
    for (int colour : {12, 9, 8, 11}) {
        int n = 0;
        for (const auto& l : gfx::test::lines())
            n += l.colour == colour && l.width == 1 && l.y1 > 200 && l.y1 < 1130;
        EXPECT_GT(n, 3 * 100) << colour; // each curve of the three panels, from 1601
    }
    testsupport::expect_redraws_same(scand::tthh3d);
}

// The trend window runs from row 90 to 99 rows before the chronology's end: 189 years (to 1999)
// are the fewest that give one; 188 and 150 keep the trend of every cut.
TEST_F(ShortCrns, ShortChronologyKeepsItsTrend) {
    for (const int years : {150, 188, 189}) {
        SCOPED_TRACE(years);
        const int first = 2000 - years;
        testsupport::write_tthh(
            "../../raw/tthh/tthh.raw",
            {tthh_tree("T1", first, years, false, 1), tthh_tree("T2", first + 10, years - 10, true, 2)});
        gfx::erase();
        if (years < 189)
            answer();
        scand::tthh3();
        ASSERT_EQ(cyr(2), years);
        if (years < 189) {
            EXPECT_EQ(testsupport::messages(),
                      (std::vector<std::string>{
                          "Signal-free chronology shorter than 189 years: no trend removed"}));
            for (int m : {2, 12, 22, 32})
                for (int r = 1; r <= cyr(m); ++r)
                    ASSERT_EQ(crn(r, m + 1), crn(r, m)) << m << " " << r;
        } else {
            EXPECT_TRUE(testsupport::messages().empty());
            double d = 0;
            for (int r = 1; r <= cyr(2); ++r)
                d = std::max(d, std::abs(crn(r, 3) - crn(r, 2)));
            EXPECT_GT(d, 1e-6);
        }
    }
}

TEST_F(ShortCrns, MissingSiteFileEndsTheStudy) {
    answer(2);
    scand::tthh3();
    testsupport::expect_ended("TTHH", "../../raw/tthh/tthh.raw", "zzz.prn", scand::tthh3d);
}

} // namespace
