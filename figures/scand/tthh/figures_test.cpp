// The TTHH chronology figures on the demo data: captions in place and colour, where the curves of
// each panel begin and in what colour and width, the count bars, and the same display list on a
// redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/sets_page.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;

class TthhFigures : public testsupport::SetsPage {
  protected:
    TthhFigures() : SetsPage(scand::reset, nullptr, false) {}
};

// The page x of a year on the 1601-2000 axis of a box from grl to grr, and the page y of a value
// in a box from top to bottom with the range lo..hi.
double x_of(int year, int grl, int grr) { return grl + (year - 1601) * (grr - grl) / 399.0; }
double figures_y_of(double v, double lo, double hi, int top, int bottom) {
    return bottom - (v - lo) / (hi - lo) * (bottom - top);
}

// A line of the colour and width begins at (x, y).
bool figures_line_from(int colour, int width, double x, double y) {
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.width == width && std::abs(l.x1 - x) < 0.01 && std::abs(l.y1 - y) < 0.01)
            return true;
    return false;
}

// Where slot s's curve begins in a panel: at 1601 or its own first year (the first of two
// neighbouring years with rings inside the frame), in the thin line that every counted year has.
struct Start {
    int slot, colour, top, bottom;
    double lo, hi;
};
void expect_starts(const std::vector<Start>& starts, int grl, int grr) {
    for (const Start& s : starts) {
        int j = std::max(1, 1602 - cfy(s.slot));
        const auto inside = [&](int r) {
            return num(r, s.slot) > 0 && crn(r, s.slot) > s.lo && crn(r, s.slot) < s.hi;
        };
        while (j < cyr(s.slot) && !(inside(j) && inside(j + 1)))
            ++j;
        const double x = x_of(cfy(s.slot) + j - 1, grl, grr);
        const double y = figures_y_of(crn(j, s.slot), s.lo, s.hi, s.top, s.bottom);
        EXPECT_TRUE(figures_line_from(s.colour, 1, x, y)) << "slot " << s.slot;
    }
}

TEST_F(TthhFigures, NegativeExponentialFigureForAllTreesAndResponders) {
    for (int k : {1, 3}) {
        SCOPED_TRACE(k);
        scand::ttexample4(k);
        gfx::erase();
        scand::ttexample4d();
        testsupport::expect_captions({
            {k == 1 ? "Using All Trees" : "Excluding non-responders", 205, 110, 15},
            {"Full count", 1200, 162, 8},
            {"a) NEXP Chronology", 250, 162, 15, 22},
            {"Horizontal detrend", 850, 110, 9},
            {"Sloping detrend", 1500, 110, 12},
            {"Horizontal count", 1200, 482, 8},
            {"b) NEXP Update Chronology", 250, 482, 15},
            {"Sloping count", 1200, 802, 8},
            {"c) NEXP Original Chronology", 250, 802, 15},
            {"Mean-Adjusted NEXP Chronology", 800, 1122, 11},
            {"d) NEXP Chronology", 250, 1122, 15},
        });
        // The panel texts between the frame's top and the grid line at 1.5: neither it, nor a
        // tick, nor the frame meets them, descenders included.
        for (const char* text : {"Full count", "a) NEXP Chronology", "Horizontal count",
                                 "b) NEXP Update Chronology", "Sloping count", "c) NEXP Original Chronology",
                                 "Mean-Adjusted NEXP Chronology", "d) NEXP Chronology"}) {
            const gfx::test::Text* t = gfx::test::find_text(text);
            ASSERT_NE(t, nullptr) << text;
            EXPECT_EQ(testsupport::lines_touching(*t, testsupport::grid_or_tick), std::vector<std::string>{})
                << text;
        }
        EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
        EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
        // Slot 1 in panel a, the update trees (beginning after 1601 with k 3's fewer trees or not)
        // in panel b, the original trees in panel c.
        expect_starts({{1, 15, 150, 460, 0.5, 1.7},
                       {2, 9, 150, 460, 0.5, 1.7},
                       {3, 12, 150, 460, 0.5, 1.7},
                       {7, 15, 470, 780, 0.5, 1.7},
                       {9, 12, 470, 780, 0.5, 1.7},
                       {10, 15, 790, 1100, 0.5, 1.7},
                       {12, 12, 790, 1100, 0.5, 1.7}},
                      200, 2000);
        // Panel d: slot 50 plain in colour 11 from 1601 over slot 1's years.
        const int j0 = 1602 - cfy(1);
        EXPECT_TRUE(
            figures_line_from(11, 1, x_of(1601, 200, 2000), figures_y_of(crn(j0, 50), 0.5, 1.7, 1110, 1420)));
        // Bars in three panels, on a count scale of 100.
        int bars = 0;
        for (const auto& f : gfx::test::fills())
            bars += f.colour == 7;
        EXPECT_EQ(bars, 3);
        EXPECT_EQ(gfx::test::texts_with("100").size(), 3u);
        testsupport::expect_redraws_same(scand::ttexample4d);
    }
}

TEST_F(TthhFigures, SignalFreeFigures) {
    scand::ttexample(1);
    gfx::erase();
    scand::ttexampled();
    testsupport::expect_captions({
        {"SF Horizontal Count", 1200, 175, 8},
        {"Signal-Free Chronologies", 1400, 110, 9},
        {"NEXP Chronologies", 850, 110, 12},
        {"Using All Trees", 220, 110, 15},
        {"a) Horizontal Detrend", 250, 175, 15},
        {"SF Sloping Count", 1200, 455, 8},
        {"b) Sloping Detrend", 250, 455, 15},
        {"Update Count", 1200, 735, 8},
        {"c) Update Chronology", 250, 735, 15},
        {"Original Count", 1200, 1015, 8},
        {"d) Original Chronology", 250, 1015, 15},
        {"20th Century weighted chronology", 1000, 1295, 11},
        {"e) Full Chronology", 250, 1295, 15},
    });
    expect_starts({{5, 9, 150, 420, 0.5, 1.99},
                   {2, 12, 150, 420, 0.5, 1.99},
                   {6, 9, 430, 700, 0.5, 1.6},
                   {7, 12, 710, 980, 0.5, 1.6},
                   {13, 9, 710, 980, 0.5, 1.6},
                   {16, 9, 990, 1260, 0.5, 1.6},
                   {1, 12, 1270, 1540, 0.501, 1.6},
                   {4, 9, 1270, 1540, 0.501, 1.6}},
                  200, 2000);
    const int j0 = 1602 - cfy(4);
    EXPECT_TRUE(
        figures_line_from(11, 1, x_of(1601, 200, 2000), figures_y_of(crn(j0, 51), 0.501, 1.6, 1270, 1540)));
    testsupport::expect_redraws_same(scand::ttexampled);

    // Not drawn after another study's run.
    scand::ttexample4(1);
    gfx::erase();
    scand::ttexampled();
    EXPECT_TRUE(gfx::test::texts().empty());
}

TEST_F(TthhFigures, SignalFreeCountsFigure) {
    scand::ttexample4(1);
    gfx::erase();
    scand::ttexample3d();
    testsupport::expect_captions({
        {"Sig-Free Chronology", 205, 190, 15},
        {"Horizontal detrend", 1080, 100, 9},
        {"Sloping detrend", 1740, 100, 12},
        {"All Trees", 2520, 240, 7},
        {"Sig-Free Recent Chronology", 205, 520, 15},
        {"Horizontal trees", 2520, 570, 7},
        {"Sig-Free Original Chronology", 205, 850, 15},
        {"Sloping trees", 2520, 900, 7},
    });
    // Plain curves over each slot's whole span: the first point inside the frame lies at 1601
    // for a slot beginning earlier, at its first year otherwise.
    for (const auto& [slot, colour, top, bottom, lo] : std::vector<std::tuple<int, int, int, int, double>>{
             {4, 15, 140, 460, 0.5}, {16, 15, 800, 1190, 0.5}}) {
        bool found = false;
        const double x = x_of(std::max(1601, cfy(slot)), 200, 2400);
        for (const auto& l : gfx::test::lines())
            found |= l.colour == colour && l.width == 1 && std::abs(l.x1 - x) < 0.01 && l.y1 > top &&
                     l.y1 < bottom;
        EXPECT_TRUE(found) << slot;
    }
    int bars = 0;
    for (const auto& f : gfx::test::fills())
        bars += f.colour == 7;
    EXPECT_EQ(bars, 3);
    testsupport::expect_redraws_same(scand::ttexample3d);
}

} // namespace
