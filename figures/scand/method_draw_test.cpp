// The step and slope figures drawn from a bank filled by hand: where each curve begins in its
// panel for every variant (box, range and colour), the expected trends only in variants 2, 4 and
// 5, gaps at missing years, the curves ending at the last age while the bars and the axis run to
// 400, the captions, and the same display list when "Save this plot" draws the figure again.
#include "figures/scand/methods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "testing/tthh_page.h"
#include "utils/graph.h"

namespace {

using namespace detdata;

struct Range {
    double lo, hi;
};

// A line of the colour in width 1 begins at (x, y).
bool line_from(int colour, double x, double y) {
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.width == 1 && std::abs(l.x1 - x) < 0.01 && std::abs(l.y1 - y) < 0.01)
            return true;
    return false;
}
bool has_colour(int colour) {
    return std::any_of(gfx::test::lines().begin(), gfx::test::lines().end(),
                       [colour](const auto& l) { return l.colour == colour; });
}
double y_of(double v, Range r, int top, int bottom) {
    return bottom - (v - r.lo) / (r.hi - r.lo) * (bottom - top);
}
// Each of the texts is on the page once and no line meets its ink box.
void expect_clear(std::initializer_list<const char*> texts) {
    for (const char* s : texts) {
        const gfx::test::Text* t = gfx::test::find_text(s);
        ASSERT_NE(t, nullptr) << s;
        EXPECT_EQ(gfx::test::texts_with(s).size(), 1u) << s;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << s;
    }
}

class MethodDraw : public testsupport::ScandMethodPage {
  protected:
    MethodDraw() : ScandMethodPage("method_draw") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        // 100 years 1901-2000; values off the axis labels.
        cfy(1) = 1901;
        cly(1) = 2000;
        cyr(1) = 100;
        for (const auto& [s, v] : kYearSlots)
            for (int i = 1; i <= 100; ++i) {
                crn(i, s) = v;
                okc(i, s) = 1;
                num(i, s) = 5;
            }
        sfy(12) = 3;
        sly(12) = 250;
        for (const auto& [s, v] : kAgeSlots)
            for (int a = 1; a <= 250; ++a) {
                crn(a, s) = v;
                okc(a, s) = a >= 3 ? 1 : 0;
            }
        for (int a = 3; a <= 250; ++a)
            mcnt(a, 12) = 5;
        const char* names[] = {"Run three", "Run one", "Run two", "Curve title", "Width title"};
        for (int k = 0; k < 5; ++k)
            study::set_path(30 + k, names[k]);
        scand::data.methods_ready = true;
    }
    static constexpr std::pair<int, double> kYearSlots[] = {
        {9, 0.73}, {1, 0.87},  {8, 1.03},  {6, 0.93},  {2, 1.07},  {4, 1.13},  {7, 0.97},  {3, 1.03},
        {5, 1.17}, {36, 0.87}, {37, 1.07}, {38, 0.83}, {39, 1.13}, {50, 0.97}, {52, 1.23},
    };
    static constexpr std::pair<int, double> kAgeSlots[] = {{16, 0.93}, {12, 1.13}, {14, 1.03},
                                                           {17, 0.97}, {13, 1.11}, {15, 1.01}};
    static double value(int s) {
        for (const auto& [k, v] : kYearSlots)
            if (k == s)
                return v;
        for (const auto& [k, v] : kAgeSlots)
            if (k == s)
                return v;
        return 0.0;
    }
};

TEST_F(MethodDraw, ChronologyFigureByVariant) {
    // Panel 1, panels 2 and 3, panels 4 and 5.
    const Range ranges[6][3] = {
        {{0, 1.2}, {0.1, 1.7}, {0.6, 1.3}},      {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}},
        {{0.25, 1.5}, {0.3, 2.4}, {0.64, 1.32}}, {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}},
        {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}}, {{0.1, 1.6}, {0.2, 1.8}, {0.6, 1.3}},
    };
    struct Curve {
        int panel, colour, slot;
    };
    const Curve curves[] = {{1, 9, 9},   {1, 12, 1}, {1, 15, 8}, {2, 9, 6},  {2, 12, 2},
                            {2, 15, 4},  {3, 9, 7},  {3, 12, 3}, {3, 15, 5}, {4, 9, 36},
                            {4, 12, 37}, {5, 9, 38}, {5, 12, 39}};
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        gfx::erase();
        scand::rcfig03d(v);
        for (const Curve& c : curves) {
            const int top = 180 + 360 * (c.panel - 1);
            const Range r = ranges[v - 1][c.panel == 1 ? 0 : c.panel <= 3 ? 1 : 2];
            EXPECT_TRUE(line_from(c.colour, 200, y_of(value(c.slot), r, top, top + 290)))
                << "panel " << c.panel << " slot " << c.slot;
        }
        const bool trend = v == 2 || v == 4 || v == 5;
        EXPECT_EQ(has_colour(11), trend);
        EXPECT_EQ(gfx::test::find_text("Expected Trend") != nullptr, trend);
        if (trend) {
            for (int top : {1260, 1620})
                for (int s : {50, 52})
                    EXPECT_TRUE(line_from(11, 200, y_of(value(s), {0.65, 1.35}, top, top + 290))) << s;
        }
        EXPECT_EQ(gfx::test::find_text("Calendar Year")->colour, 15);
        // The titles above their frames (290 high, 360 apart), under the ticks of the panel before.
        if (v == 2) {
            testsupport::expect_captions({
                {"Run three", 1600, 100, 9, 22},
                {"Run one", 400, 100, 12, 22},
                {"Run two", 1000, 100, 15, 22},
                {"Width title", 600, 140, 15, 22},
                {"b) Non-Signal-Free Chronology", 600, 500, 15, 22},
                {"c) Signal-Free Chronology", 600, 860, 15, 22},
                {"d) Non-Signal-Free Ratios", 700, 1220, 15, 22},
                {"e) Signal-Free Ratios", 700, 1580, 15, 22},
                {"Expected Trend", 1500, 1290, 11, 22},
            });
        }
        // No line of the page (a curve, a grid line, a tick) meets a title or legend, descenders
        // included.
        expect_clear({"Run three", "Run one", "Run two", "Width title", "b) Non-Signal-Free Chronology",
                      "c) Signal-Free Chronology", "d) Non-Signal-Free Ratios", "e) Signal-Free Ratios"});
    }
    // The sample counts of slot 1 stand behind panel 1.
    EXPECT_FALSE(gfx::test::fills().empty());
}

// Ratios taken 1.45- and 0.56-fold over the last 20 years (the step study's ratios after its
// step) widen panel d)'s 0.64 to 1.32 in steps of 0.1 until they stand 3 page units (3 / 290 of
// the range) clear of its edges: to 1.52 (1.42 would leave 1.45 outside), then to 0.54 (0.56
// lies 0.02 over it, more than 0.0101 of 0.98); panel e), whose ratios fit, keeps its range.
TEST_F(MethodDraw, RatioPanelsWidenToTheirCurves) {
    for (int i = 81; i <= 100; ++i) {
        crn(i, 37) = 1.45;
        crn(i, 36) = 0.56;
    }
    scand::rcfig03d(3);
    const auto x_of = [](int year) { return 200 + (year - 1901) * 1800.0 / 99.0; };
    EXPECT_TRUE(line_from(12, 200, y_of(1.07, {0.54, 1.52}, 1260, 1550)));
    EXPECT_TRUE(line_from(12, x_of(1981), y_of(1.45, {0.54, 1.52}, 1260, 1550)));
    EXPECT_TRUE(line_from(9, x_of(1981), y_of(0.56, {0.54, 1.52}, 1260, 1550)));
    EXPECT_TRUE(line_from(12, 200, y_of(1.13, {0.64, 1.32}, 1620, 1910)));
    EXPECT_TRUE(line_from(12, 200, y_of(1.07, {0.3, 2.4}, 540, 830)));
    EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
}

TEST_F(MethodDraw, MissingYearsAreGaps) {
    for (int i = 50; i <= 60; ++i)
        okc(i, 37) = 0;
    scand::rcfig03d(1);
    // Slot 37's curve (colour 12, panel 4) breaks at 1950-1960 and begins again at 1961.
    const double y = y_of(1.07, {0.6, 1.3}, 1260, 1550);
    const auto x_of = [](int year) { return 200 + (year - 1901) * 1800.0 / 99.0; };
    EXPECT_TRUE(line_from(12, x_of(1961), y));
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12 && std::abs(l.y1 - y) < 0.01) {
            EXPECT_FALSE(l.x1 < x_of(1955) && l.x2 > x_of(1955));
        }
}

TEST_F(MethodDraw, CurveFigureByVariant) {
    const Range ranges[5][2] = {{{0, 1.49}, {0.5, 1.4}},
                                {{0, 1.49}, {0.8, 1.19}},
                                {{0, 1.4}, {0.5, 1.49}},
                                {{0, 1.49}, {0.8, 1.2}},
                                {{0, 1.7}, {0.84, 1.2}}};
    struct Curve {
        int panel, colour;
        double v;
    };
    const Curve curves[] = {
        {1, 9, 0.93},  {1, 12, 1.13},       {1, 15, 1.03},        {2, 9, 0.97},        {2, 12, 1.11},
        {2, 15, 1.01}, {3, 9, 0.93 / 1.03}, {3, 12, 1.13 / 1.03}, {4, 9, 0.97 / 1.01}, {4, 12, 1.11 / 1.01},
    };
    // Ages on the 1-400 axis.
    const auto x_of = [](int age) { return 200 + (age - 1) * 1800.0 / 399.0; };
    for (int v = 1; v <= 5; ++v) {
        SCOPED_TRACE(v);
        gfx::erase();
        scand::rcsm01d(v);
        for (const Curve& c : curves) {
            const int top = 180 + 450 * (c.panel - 1);
            EXPECT_TRUE(
                line_from(c.colour, x_of(3), y_of(c.v, ranges[v - 1][c.panel <= 2 ? 0 : 1], top, top + 380)))
                << "panel " << c.panel << " colour " << c.colour;
        }
        // The curves end at age 250; the count bars run to 400, the right edge.
        double curve_end = 0.0, bar_end = 0.0;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 9 || l.colour == 12)
                curve_end = std::max({curve_end, l.x1, l.x2});
        for (const auto& f : gfx::test::fills())
            for (double x : f.x)
                bar_end = std::max(bar_end, x);
        EXPECT_NEAR(curve_end, x_of(250), 0.01);
        EXPECT_NEAR(bar_end, 2000, 0.5);
        EXPECT_FALSE(has_colour(11));
        expect_clear({"Run three", "Run one", "Run two", "Curve title", "b) Signal-Free RCS Curves",
                      "c) Ratios Non-Signal-Free RCS", "d) Ratios Signal-free RCS"});
    }
    // The titles above their frames (380 high, 450 apart).
    testsupport::expect_captions({
        {"Run three", 1600, 100, 9, 22},
        {"Curve title", 700, 140, 15, 22},
        {"b) Signal-Free RCS Curves", 700, 590, 15, 22},
        {"c) Ratios Non-Signal-Free RCS", 700, 1040, 15, 22},
        {"d) Ratios Signal-free RCS", 700, 1490, 15, 22},
    });
    EXPECT_NE(gfx::test::find_text("Ring Age"), nullptr);
}

// The figure as text: captions (height 22), lines and fills, leaving out the axis texts and the
// ticks (short lines from the frame), which an EPS file draws in its own heights and direction.
std::vector<std::string> figure() {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        if (t.height == 22)
            r.push_back(t.text + " " + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                        std::to_string(t.colour));
    for (const auto& l : gfx::test::lines()) {
        const bool tick = std::hypot(l.x2 - l.x1, l.y2 - l.y1) <= 24.0 &&
                          (l.x1 == l.x2 || (l.y1 == l.y2 && (l.x1 == 200 || l.x1 == 2000)));
        if (!tick)
            r.push_back(
                fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    }
    for (const auto& f : gfx::test::fills())
        r.push_back(fixtures::fmt("F %zu %.3f %d", f.x.size(), f.x.empty() ? 0.0 : f.x[0], f.colour));
    return r;
}

// "Save this plot" draws into the EPS file the same figure as on the screen.
TEST_F(MethodDraw, SaveThisPlotDrawsTheSameFigure) {
    for (auto draw : {+[] { scand::rcfig03d(3); }, +[] { scand::rcsm01d(5); }}) {
        gfx::erase();
        draw();
        const auto screen = figure();
        figm = core::pad("scand/Scan0", 16);
        crcsutil::open_ps(5, 11);
        draw();
        const auto eps = figure();
        crcsutil::plot_psend();
        EXPECT_FALSE(screen.empty());
        EXPECT_EQ(eps, screen);
    }
}

} // namespace
