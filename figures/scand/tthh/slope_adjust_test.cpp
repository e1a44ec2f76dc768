// TTHH slope adjustment: the report's slopes against the test's own weighted least squares, the
// window sums and shrinking slope gap of the three passes, a group that misses the window, the
// per-year deviations of each fit group, and both figures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

// Each test writes a synthetic ring file to the path the study reads, runs the computation, and
// then checks what it left in the shared detdata slots and in zzz.prn. Expected values are
// recomputed here from those slots or from the single ring indices, so the report is checked
// against the data and the data against plain arithmetic. The order matters: the file must exist
// before the computation runs, and the drawing calls come after it because they show its results.
// Rows count from 1 at a slot's first year, so each lookup by calendar year goes through cfy.
class SlopeAdjust : public testsupport::TthhPage {
  protected:
    SlopeAdjust() : TthhPage("tthhsladj") {}
};

// Count-weighted least-squares slope of slot v over the years lo..hi against the year, weights
// the counts of slot w.
double wslope(int v, int w, int lo, int hi) {
    // First pass: the weighted means of year and value. A year with count 0 adds nothing, but the
    // window needs at least one ring or the divisions by sw fail. Row r is worked out from slot v
    // alone, so slot w must start in the same year as v.
    double sw = 0, sx = 0, sy = 0;
    for (int y = lo; y <= hi; ++y) {
        const int r = y - cfy(v) + 1;
        sw += num(r, w);
        sx += num(r, w) * y;
        sy += num(r, w) * crn(r, v);
    }
    const double mx = sx / sw, my = sy / sw;
    // Second pass: centring on the weighted means leaves the slope as the ratio of the weighted
    // cross product to the weighted spread of the years.
    double sxy = 0, sxx = 0;
    for (int y = lo; y <= hi; ++y) {
        const int r = y - cfy(v) + 1;
        sxy += num(r, w) * (y - mx) * (crn(r, v) - my);
        sxx += num(r, w) * (y - mx) * (y - mx);
    }
    return sxy / sxx;
}

// Unweighted, unlike wslope: each year counts once however many trees it has. Both years must lie
// within the slot's rows.
double window_sum(int s, int lo, int hi) {
    double t = 0;
    for (int y = lo; y <= hi; ++y)
        t += crn(y - cfy(s) + 1, s);
    return t;
}

// Sloping (falling) and horizontal-fit (rising) trees over 1560-1999; the earliest stands alone
// in 1560-1569, a rising one has no ring in 1700 while the other rising trees begin later.
std::vector<testsupport::TthhTree> sa_site(bool with_rising = true) {
    // First year plus length is 2000 for every tree, so all of them run to 1999 and both groups
    // cover the 1840-1999 window.
    std::vector<testsupport::TthhTree> t = {
        tthh_tree("F1", 1570, 430, false, 1), tthh_tree("F2", 1580, 420, false, 2),
        tthh_tree("F3", 1600, 400, false, 3), tthh_tree("F4", 1620, 380, false, 4)};
    if (with_rising) {
        t.push_back(tthh_tree("R1", 1560, 440, true, 5));
        t.push_back(tthh_tree("R2", 1750, 250, true, 6));
        t.push_back(tthh_tree("R3", 1760, 240, true, 7));
        // Index 4 is R1 only because the four falling trees come first, so this must stay inside
        // the branch. Offset 140 is the year 1700, where R1 is the only rising tree.
        t[4].w[1700 - 1560] = -5;
    }
    return t;
}

// A report line is a 10-character label followed by a 12-character number; stod skips the blanks
// that pad the number.
double field(const std::string& line) { return std::stod(line.substr(10)); }

TEST_F(SlopeAdjust, ThreePassesBringTheSlopingGroupToTheHorizontal) {
    testsupport::write_tthh("../../raw/tthh/tthh.raw", sa_site());
    scand::ttsladj();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::sladj);
    EXPECT_EQ(cfy(2), 1560); // horizontal fits: the rising trees
    EXPECT_EQ(cfy(3), 1570);
    EXPECT_EQ(cfy(8), cfy(3));
    EXPECT_EQ(cyr(9), cyr(3));
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 10u);
    const char* labels[] = {" Horiz    ", " Sloping  ", " Adjusted ", " Adjusted2", " Adjusted2"};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[k].substr(0, 10), labels[k % 5]) << k;
        EXPECT_EQ(lines[k].size(), 22u) << k;
    }
    struct Set {
        int h, g, a, first;
    };
    for (const Set& s : {Set{2, 3, 8, 0}, Set{5, 6, 9, 5}}) {
        SCOPED_TRACE(s.a);
        const auto l = [&](int k) { return field(lines[s.first + k]); };
        // Slopes are printed to five decimals, so rounding alone can move them by 0.000005; the
        // tolerance sits just above that.
        EXPECT_NEAR(l(0), wslope(s.h, 2, 1840, 1999), 6e-6);
        EXPECT_NEAR(l(4), wslope(s.a, s.a, 1840, 1999), 6e-6);
        // Each pass narrows the gap to the horizontal group's slope.
        EXPECT_LT(std::abs(l(2) - l(0)), std::abs(l(1) - l(0)));
        EXPECT_LT(std::abs(l(3) - l(0)), std::abs(l(2) - l(0)));
        // Equality is allowed here because the last two slopes can agree once rounded to five
        // decimals.
        EXPECT_LE(std::abs(l(4) - l(0)), std::abs(l(3) - l(0)));
        // Equal sums over the same 160 years mean equal window means, the other half of the
        // adjustment beside the slope.
        EXPECT_NEAR(window_sum(s.a, 1840, 1999), window_sum(s.h, 1840, 1999), 1e-9);
    }
    EXPECT_TRUE(testsupport::messages().empty());

    gfx::erase();
    scand::ttsladjd();
    testsupport::expect_captions(
        {{"Horizontal line", 860, 430, 12, 22},
         {"Sloping line", 1520, 430, 9, 22},
         {"Signal Free", 220, 482, 15, 22},
         {"Neg.Exp", 220, 892, 15, 22},
         {"Mavrin 47 - Slope and mean of blue 'sloping' set to those of red 'Horizontal' "
          "1840-1999 in black.",
          205, 1220, 15, 22}});
    // The panels' names between the frame's top and the grid line at 1.5: none meets them.
    for (const char* text : {"Signal Free", "Neg.Exp"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t, testsupport::grid_or_tick), std::vector<std::string>{})
            << text;
    }
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    for (int colour : {12, 9, 15}) {
        int n = 0;
        // Only thin segments starting below y 470 count, which leaves out anything level with the
        // legend captions at 430. The total per colour must pass 600 over the whole figure, not in
        // each panel.
        for (const auto& l : gfx::test::lines())
            n += l.colour == colour && l.width == 1 && l.y1 > 470;
        EXPECT_GT(n, 2 * 300) << colour;
    }
    testsupport::expect_redraws_same(scand::ttsladjd);
}

TEST_F(SlopeAdjust, WithoutAHorizontalGroupTheStepsAreSkipped) {
    testsupport::write_tthh("../../raw/tthh/tthh.raw", sa_site(false));
    answer();
    scand::ttsladj();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"A fit group misses a window of 1650-1850 or "
                                        "1840-1999: that step skipped"}));
    EXPECT_EQ(cyr(2), 0);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], " Horiz         0.00000");
    // With the step skipped, slots 8 and 9 must hold exact copies of slots 3 and 6, hence the
    // comparison without a tolerance.
    for (int r = 1; r <= cyr(3); ++r) {
        ASSERT_EQ(crn(r, 8), crn(r, 3));
        ASSERT_EQ(crn(r, 9), crn(r, 6));
    }
}

TEST_F(SlopeAdjust, DeviationsByYearOfEachGroup) {
    testsupport::write_tthh("../../raw/tthh/tthh.raw", sa_site());
    scand::ttsladj2();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::sladj2);
    // Entry 0 collects all trees, 1 those with jdt 5 and 2 the rest, matching slots 1 to 3; the
    // deviations are in slots 4 to 6. A year without a ring gets no map entry, which is how gaps
    // are recognised below.
    std::map<int, std::vector<double>> by_group[3];
    for (int i = 1; i <= nc; ++i)
        for (int j = 0; j < yr(i); ++j)
            if (xok(ad(i) + j) == 1) {
                by_group[0][fy(i) + j].push_back(dx(ad(i) + j));
                by_group[jdt(i) == 5 ? 1 : 2][fy(i) + j].push_back(dx(ad(i) + j));
            }
    int alone = 0, empty = 0;
    for (int k = 1; k <= 3; ++k)
        for (int r = 1; r <= cyr(k); ++r) {
            const int year = cfy(k) + r - 1;
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(year));
            const auto it = by_group[k - 1].find(year);
            if (it == by_group[k - 1].end()) {
                ++empty;
                ASSERT_EQ(okc(r, k), 0);
                ASSERT_EQ(crn(r, k), 0.0);
                ASSERT_EQ(crn(r, k + 3), 0.0);
                continue;
            }
            const auto& v = it->second;
            double m = 0, d = 0;
            for (double x : v)
                m += x;
            m /= static_cast<double>(v.size());
            for (double x : v)
                d += (x - m) * (x - m);
            // The sum of squares is held to at least 0.001 and the divisor to at least 1. A lone
            // tree has d = 0, giving sqrt(0.001 / 1), about 0.0316, instead of a division by zero.
            const double sd = std::sqrt(std::max(d, 0.001) / std::max<double>(1.0, v.size() - 1.0));
            ASSERT_EQ(num(r, k), static_cast<int>(v.size()));
            ASSERT_NEAR(crn(r, k), m, 1e-12);
            ASSERT_NEAR(crn(r, k + 3), sd, 1e-12);
            alone += v.size() == 1;
        }
    // R1 alone in 1560-1569 of all trees, in 1560-1749 but 1700 of its group; F1 in 1570-1579.
    EXPECT_EQ(alone, 10 + 189 + 10);
    EXPECT_EQ(empty, 1); // the horizontal group's 1700
    EXPECT_NEAR(crn(1, 4), std::sqrt(0.001), 1e-15);

    gfx::erase();
    scand::ttsladj2d();
    testsupport::expect_captions({{"One SDev error bars", 1960, 160, 7, 22},
                                  {"Sloping Detrend", 860, 160, 12, 22},
                                  {"Horizontal Detrend", 1410, 160, 9, 22},
                                  {"Full Chronology", 205, 160, 15, 22}});
    int bars = 0;
    for (const auto& f : gfx::test::fills())
        bars += f.colour == 7 && f.x.size() == 4;
    EXPECT_EQ(bars, 3 * 399 - 1); // 1601-1999 in each panel (the frame drops earlier ones) but one
    testsupport::expect_redraws_same(scand::ttsladj2d);
}

} // namespace
