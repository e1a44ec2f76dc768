// TTHH cores against mean trees (sample depths of two RCS runs, the mean-tree line placed by
// its first year) and the mean raw ring width of update and original trees (group means against
// the test's own, the level lines at the common-year mean, dashes every third row).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/curvefit.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

// The studies run first and leave their results in the store; the drawing functions then read the
// slots, so a test has to call them in that order.
class CoresAndMeans : public testsupport::TthhPage {
  protected:
    CoresAndMeans() : TthhPage("tthhcm") {}
};

TEST_F(CoresAndMeans, CoreCountsAgainstMeanTreeCounts) {
    testsupport::write_tthh("../../raw/tthh/tthh_all.raw",
                            {tthh_tree("C1A", 1700, 251, false, 1), tthh_tree("C1B", 1705, 240, false, 2),
                             tthh_tree("C2A", 1710, 230, true, 3), tthh_tree("C3A", 1750, 200, false, 4),
                             tthh_tree("C3B", 1760, 180, false, 5)});
    // M2 runs from 1730 to 1960, ten years past the last core year 1950, which puts the clipping
    // of the mean-tree line to the test.
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {tthh_tree("M1", 1720, 220, false, 1), tthh_tree("M2", 1730, 231, true, 2)});
    scand::ttcompare();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::compare);
    EXPECT_EQ(nc, 2); // the mean trees alone
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(cfy(1), 1700);
    EXPECT_EQ(cly(1), 1950);
    EXPECT_EQ(cfy(2), 1720);
    EXPECT_EQ(num(1, 1), 1);
    // Row 61 is 1760, the first year in which the five cores overlap.
    EXPECT_EQ(num(1760 - 1699, 1), 5);
    EXPECT_EQ(num(1, 2), 1);
    EXPECT_EQ(num(1730 - 1719, 2), 2);

    gfx::erase();
    scand::ttcompared();
    testsupport::expect_captions(
        {{"Individual Core counts", 1500, 160, 7}, {"Mean-Tree counts TTHH_ALL.", 400, 160, 12}});
    // The line from 1720 at one tree (thin), 100 counts to the box height; none past 1950.
    const auto x_of = [](double year) { return 200.0 + (year - 1700.0) * 2200.0 / 250.0; };
    bool first = false;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != 12)
            continue;
        // 1720 lies 20 years of 8.8 units right of 200, at 376, and one tree stands 5 units above
        // the floor at 700 because 100 counts span 500.
        first |= std::abs(l.x1 - x_of(1720)) < 0.01 && std::abs(l.y1 - (700.0 - 5.0)) < 0.01 && l.width == 1;
        EXPECT_LE(std::max(l.x1, l.x2), 2400.01);
    }
    EXPECT_TRUE(first);
    int bars = 0;
    for (const auto& f : gfx::test::fills())
        bars += f.colour == 7;
    EXPECT_EQ(bars, 1);
    testsupport::expect_redraws_same(scand::ttcompared);
}

// No raw file is written, so the first read fails, ttcompare returns before the second one and
// tthh_ready stays at none, on which ttcompared returns without drawing.
TEST_F(CoresAndMeans, MissingCoreFileEndsTheStudy) {
    answer(2);
    scand::ttcompare();
    testsupport::expect_ended("TTHH", "../../raw/tthh/tthh_all.raw", "zzz.prn", scand::ttcompared);
}

// The originals begin before 1600 and end in 1900 and 1950; the update trees begin in 1650 and
// 1700: common years 1650-1950. Narrow rings (0.07-0.45 mm), as the figure's range expects.
std::vector<testsupport::TthhTree> two_groups() {
    std::vector<testsupport::TthhTree> t = {
        tthh_tree("00A", 1580, 321, false, 1), tthh_tree("U1", 1650, 350, false, 2),
        tthh_tree("00B", 1590, 361, true, 3), tthh_tree("U2", 1700, 300, false, 4)};
    for (auto& tree : t)
        for (int& w : tree.w)
            w /= 5;
    return t;
}

TEST_F(CoresAndMeans, MeanRingWidthByOrigin) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", two_groups());
    scand::tthhmean();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::mean);
    EXPECT_EQ(cfy(1), 1580);
    EXPECT_EQ(cyr(1), 420);
    struct Group {
        int slot;
        std::vector<int> members;
        int first, last;
    };
    // Members are the trees' positions in the file: 00A and 00B, 1 and 3, are the originals by
    // their leading 00; U1 and U2, 2 and 4, are the update trees.
    const Group groups[] = {{2, {2, 4}, 1650, 1999}, {3, {1, 3}, 1580, 1950}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.slot);
        ASSERT_EQ(cfy(g.slot), g.first);
        ASSERT_EQ(cly(g.slot), g.last);
        const int n = g.last - g.first + 1;
        core::Vec1<double> mean(n), smooth(n);
        for (int r = 1; r <= n; ++r) {
            double s = 0;
            int k = 0;
            for (int i : g.members) {
                const int y = g.first + r - 1;
                if (y >= fy(i) && y <= ly(i)) {
                    s += x(ad(i) + y - fy(i));
                    ++k;
                }
            }
            // k cannot be 0: U1 alone covers 1650-1999, and 00A (to 1900) and 00B (from 1590)
            // together cover 1580-1950.
            mean(r) = s / k;
            EXPECT_EQ(num(r, g.slot), k) << r;
        }
        stand::splinet(n, mean, 20, smooth);
        double level = 0;
        for (int r = 1; r <= n; ++r) {
            EXPECT_NEAR(crn(r, g.slot), smooth(r), 1e-9) << r;
            const int y = g.first + r - 1;
            level += y >= 1650 && y <= 1950 ? smooth(r) : 0.0;
        }
        // 1650 to 1950 is 301 years, counting both ends; slots 4 and 5 must carry this mean on
        // each row.
        level /= 301;
        EXPECT_EQ(cyr(g.slot + 2), n);
        for (int r = 1; r <= n; ++r)
            EXPECT_NEAR(crn(r, g.slot + 2), level, 1e-9) << r;
    }

    gfx::erase();
    scand::tthhmeand();
    testsupport::expect_captions({{"Update chronology", 1550, 110, 12},
                                  {"Original Chronology", 1000, 110, 9},
                                  {"Mean Ring Width tthh_allm.raw", 210, 110, 15}});
    // Dashes of the level lines: rows j0, j0 + 3, ... joined to the next row, inside the frame
    // from 1601 (the update trees from their first row, the originals from the row of 1600).
    const auto x_of = [](double year) { return 200.0 + (year - 1601.0) * 1800.0 / 399.0; };
    const auto y_of = [](double v) { return 600.0 - (v - 0.1) / 0.45 * 450.0; };
    for (const auto& [slot, colour, j0] : std::vector<std::tuple<int, int, int>>{{2, 12, 1}, {3, 9, 21}}) {
        SCOPED_TRACE(slot);
        const double y = y_of(crn(1, slot + 2));
        int want = 0, got = 0;
        // The update trees have 350 rows, so starts 1, 4 and on to 349 give 117 dashes. The
        // originals have 371 rows: starts 21 to 369 also give 117, but row 21 is 1600, left of the
        // frame, so 116 are wanted.
        for (int i = j0; i <= cyr(slot) - 1; i += 3)
            want += cfy(slot) + i - 1 >= 1601;
        // Width, level and a length of one year tell a dash from the pieces of the smoothed curve
        // in the same colour.
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && l.width == 1 && std::abs(l.y1 - y) < 0.01 &&
                std::abs(l.y2 - y) < 0.01 && std::abs(l.x2 - l.x1 - x_of(1602) + x_of(1601)) < 0.01) {
                ++got;
                // Turns x back into a year, so the spacing is checked as well as the number:
                // starts must lie whole multiples of 3 years from row j0.
                const double year = 1601.0 + (l.x1 - 200.0) * 399.0 / 1800.0;
                EXPECT_NEAR(std::fmod(year - (cfy(slot) + j0 - 1), 3.0), 0.0, 1e-6);
            }
        // Keeps the equality below from passing with nothing to draw.
        EXPECT_GT(want, 50);
        EXPECT_EQ(got, want);
    }
    testsupport::expect_redraws_same(scand::tthhmeand);
}

TEST_F(CoresAndMeans, NoCommonYearsNoMeanLines) {
    // 00A ends in 1700 and U1 begins in 1750, which leaves a gap between the groups.
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {tthh_tree("00A", 1580, 121, false, 1), tthh_tree("U1", 1750, 250, false, 2)});
    answer(1);
    scand::tthhmean();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"Update and original trees share no years: no mean lines"}));
    EXPECT_EQ(cyr(4), 0);
    EXPECT_EQ(cyr(5), 0);
    gfx::erase();
    scand::tthhmeand();
    int flat = 0, curves = 0;
    // Horizontal pieces in the group colours would be level lines; curves counts the pieces in
    // those colours, so that an empty page cannot pass.
    for (const auto& l : gfx::test::lines()) {
        flat += (l.colour == 12 || l.colour == 9) && l.y1 == l.y2 && l.x1 != l.x2;
        curves += l.colour == 12 || l.colour == 9;
    }
    EXPECT_EQ(flat, 0);
    EXPECT_GT(curves, 100);
}

} // namespace
