// The detrending and tree screens on small hand-filled curves and chronologies: the y ranges
// (read back from where a known value lands on the page), the lines and labels that the line
// records switch, the group lines, the titles, and empty data drawing frames only.
#include "utils/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "utils/settings.h"

namespace {

using namespace detdata;

class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        testsupport::open_test_page();
        gfx::erase();
        for (int r = 1; r <= kLineStyles; ++r)
            lins(r) = LineStyle{false, 1, 0, 15, ""};
    }
    void TearDown() override { gfx::test::enable(false); }
    static void line_on(int r, int colour, const std::string& label = "") {
        lins(r) = LineStyle{true, 1, 0, colour, label};
    }
    static std::vector<gfx::test::Line> in_colour(int c) {
        std::vector<gfx::test::Line> r;
        for (const auto& l : gfx::test::lines())
            if (l.colour == c)
                r.push_back(l);
        return r;
    }
    // Page y of the first point of the first line in colour c.
    static double first_y(int c) {
        const auto l = in_colour(c);
        return l.empty() ? -1 : l.front().y1;
    }
    static double first_x(int c) {
        const auto l = in_colour(c);
        return l.empty() ? -1 : l.front().x1;
    }
    // Overall age curve of five ages: 2.0, 1.5, 1.2, 1.0, 0.9, s.d. 0.2, s.e. 0.05.
    static void age_curve() {
        idt = -2;
        trc = 1;
        src = 1;
        sfy(12) = 1;
        sly(12) = 5;
        rdfy = 1;
        rdly = 5;
        const double v[] = {2.0, 1.5, 1.2, 1.0, 0.9};
        for (int i = 1; i <= 5; ++i) {
            mval(i, 12) = msmo(i, 12) = v[i - 1];
            mssd(i, 12) = 0.2;
            mserr(i, 12) = 0.05;
            mok(i, 12) = 1;
            mcnt(i, 12) = 10;
        }
    }
    static void chronology(const std::vector<double>& v, int first) {
        xfy = first;
        xyr = static_cast<int>(v.size());
        xly = first + xyr - 1;
        cdfy = xfy;
        cdly = xly;
        for (int i = 1; i <= xyr; ++i) {
            xcrn(i, 12) = xcsm(i, 12) = v[static_cast<std::size_t>(i - 1)];
            cok(i, 12) = 1;
            xnum(i, 12) = 5;
        }
    }
};

TEST_F(Screens, RcsCurvePanelRangeFollowsTheSpreadLines) {
    // Page y of the mean's first value 2.0 in the box 250..900 for each y range.
    struct Case {
        bool sd, se;
        double lower, upper;
    };
    for (const Case c :
         {Case{true, true, 0.7, 2.2}, Case{false, true, 0.8, 2.05}, Case{false, false, 0.9, 2.0}}) {
        gfx::erase();
        age_curve();
        line_on(2, 3, "Mean curve");
        if (c.sd)
            line_on(4, 4, "S.D.");
        if (c.se)
            line_on(5, 5, "S.E.");
        lins(4).on = c.sd;
        lins(5).on = c.se;
        crcsutil::plot_deta();
        EXPECT_NEAR(first_y(3), 900 - (2.0 - c.lower) / (c.upper - c.lower) * 650, 0.5) << c.lower;
        EXPECT_EQ(gfx::test::find_text("S.D.") != nullptr, c.sd);
        EXPECT_EQ(in_colour(4).empty(), !c.sd);
    }
    // The record's label 40 units above the box at 30 % of its width.
    const auto* mean = gfx::test::find_text("Mean curve");
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(mean->x, 500 + 5 + 1900 * 30 / 100);
    EXPECT_EQ(mean->y, 210);
    EXPECT_NE(gfx::test::find_text("Ring Age"), nullptr);
    EXPECT_NE(gfx::test::find_text("Ring mm"), nullptr);
}

TEST_F(Screens, GroupsOnlyWithSeveralCurvesAndTheirDepthBars) {
    age_curve();
    srcno = 1;
    sfy(1) = 2;
    sly(1) = 4;
    for (int i = 2; i <= 4; ++i) {
        mval(i, 1) = msmo(i, 1) = 3.0; // widens the range only with several curves
        mok(i, 1) = 1;
    }
    line_on(15, 6); // smoothed curve of group 1
    line_on(2, 3);
    line_on(6, 1);
    itn = 3;
    crcsutil::plot_deta();
    EXPECT_TRUE(in_colour(6).empty());
    EXPECT_NE(gfx::test::find_text("Ring Area"), nullptr);
    ASSERT_EQ(gfx::test::fills().size(), 1u); // the sample-depth bars
    EXPECT_EQ(gfx::test::fills()[0].colour, 7);

    gfx::erase();
    src = 2;
    crcsutil::plot_deta();
    ASSERT_FALSE(in_colour(6).empty());
    // Upper bound 3.0 now: the group's first point at age 2 stands at the top.
    EXPECT_NEAR(first_y(6), 250, 0.5);
    EXPECT_NEAR(first_x(6), 500 + 1900.0 / 4, 0.5);
}

TEST_F(Screens, DiameterPanelDisappearsBelowItsFirstClass) {
    idt = -2;
    trc = 2;
    dfy(12) = 3;
    dly(12) = 8;
    rdfy = 4; // above the curve's first class
    rdly = 8;
    crcsutil::plot_detb();
    EXPECT_EQ(gfx::test::find_text("Radius mm"), nullptr);
    EXPECT_TRUE(gfx::test::lines().empty());
    rdfy = 3;
    crcsutil::plot_detb();
    EXPECT_NE(gfx::test::find_text("Radius mm"), nullptr);
}

TEST_F(Screens, DiameterPanelRangeFollowsItsOwnMeanAndSpread) {
    // Radius-class mean 2.0 .. 0.9 with s.d. 0.2 gives the range 0.7 .. 2.2; the age curve's
    // means (all 0 here) play no part.
    idt = -2;
    trc = 2;
    src = 1;
    dfy(12) = 1;
    dly(12) = 5;
    rdfy = 1;
    rdly = 5;
    const double v[] = {2.0, 1.5, 1.2, 1.0, 0.9};
    for (int i = 1; i <= 5; ++i) {
        dval(i, 12) = dsmo(i, 12) = v[i - 1];
        mval(i, 12) = 0;
        mssd(i, 12) = 0.2;
        dok(i, 12) = 1;
    }
    line_on(2, 3);
    line_on(4, 4);
    crcsutil::plot_detb();
    EXPECT_NEAR(first_y(3), 900 - (2.0 - 0.7) / (2.2 - 0.7) * 650, 0.5);
    EXPECT_NEAR(first_y(4), 250, 0.5); // 2.0 + 0.2 at the top of the box
}

TEST_F(Screens, ChronologyPanelLowerBounds) {
    // Minimum 0.85 gives 0.8; minimum -0.35 gives -0.3 (truncated toward zero).
    struct Case {
        std::vector<double> v;
        double lower, upper, probe; // value of the 2nd year and where it lands
    };
    for (const Case& c : {Case{{1.0, 0.85, 1.2}, 0.8, 1.2, 0.85}, Case{{-0.35, 0.5, 1.0}, -0.3, 1.0, 0.5}}) {
        gfx::erase();
        chronology(c.v, 1901);
        line_on(7, 3, "Chronology");
        crcsutil::plot_detc();
        const auto l = in_colour(3);
        ASSERT_FALSE(l.empty());
        // The second point: the end of the segment that starts at x 1901 (or the second of a curve).
        double y2 = -1;
        for (const auto& s : l)
            if (std::abs(s.x2 - (500 + 1900 / 2.0)) < 1)
                y2 = s.y2;
        EXPECT_NEAR(y2, 1750 - (c.probe - c.lower) / (c.upper - c.lower) * 650, 0.5) << c.lower;
    }
    EXPECT_NE(gfx::test::find_text("Calendar Years"), nullptr);
    EXPECT_NE(gfx::test::find_text("Index"), nullptr);
    EXPECT_NE(gfx::test::find_text("Chronology"), nullptr);
}

TEST_F(Screens, CurveFitTitleNamesTheSplineCodes) {
    const int s = testsupport::append_series("AB01", 1901, 4);
    for (int k = 1; k <= 4; ++k) {
        const int p = ring_pos(s, k);
        x(p) = tx(p) = 1.0 + k;
        cx(p) = 2.0;
        dx(p) = 0.05 * k; // lower bound truncates to 0: drawn from 0.001
        xok(p) = 1;
    }
    tre(1) = 1;
    cc = 1;
    cf = 1;
    cnam(1) = core::pad("site.rwl", 60);
    chronology({0.5, 0.6, 0.7, 0.8}, 1901);
    idt = 5;
    struct Case {
        int code;
        const char* label;
    };
    for (const Case c : {Case{100, "Splin 50% Var"}, Case{-66, "Splin 50% -N"}, Case{6, "Hugershoff"}}) {
        gfx::erase();
        jdt(s) = c.code;
        crcsutil::plot_det();
        const std::string title = "site.rwl, tree " + core::pad("AB01", 12) + " " + core::pad(c.label, 14);
        const auto* t = gfx::test::find_text(core::rtrim(title));
        ASSERT_NE(t, nullptr) << title;
        EXPECT_EQ(t->x, 500);
        EXPECT_EQ(t->y, 260);
    }
    for (const char* text :
         {"Measurements", "Detrend Curve", "Tree Indices", "Site Indices", "Calendar Year"})
        EXPECT_NE(gfx::test::find_text(text), nullptr) << text;
    // Indices 0.05..0.2 and a chronology to 0.8: lower 0.001, upper 0.8; index 0.05 at 1901.
    double y = -1;
    for (const auto& l : in_colour(12))
        if (l.y1 > 1150 && std::abs(l.x1 - 500) < 1)
            y = l.y1;
    EXPECT_NEAR(y, 1750 - (0.05 - 0.001) / (0.8 - 0.001) * 600, 0.5);
}

TEST_F(Screens, TreeScreenStartsItsAxisAtZero) {
    const int s = testsupport::append_series("AB01", 1901, 9, 1896);
    for (int k = 1; k <= 9; ++k) {
        const int p = ring_pos(s, k);
        tx(p) = 1.0;
        cx(p) = 1.0;
        dx(p) = 1.0;
        xok(p) = 1;
    }
    tre(1) = 1;
    cc = 1;
    chronology(std::vector<double>(9, 1.0), 1901);
    line_on(11, 3, "Measured");
    // Pith offset on: ages 6..14 over 0..14; off: rings 1..9 over 0..9.
    for (const auto& [po, x1] : {std::pair{1, 300 + 2100 * 6.0 / 14}, std::pair{2, 300 + 2100 * 1.0 / 9}}) {
        gfx::erase();
        poo = po;
        crcsutil::plot_core();
        EXPECT_NEAR(first_x(3), x1, 0.5) << po;
    }
    EXPECT_NE(gfx::test::find_text("Measured"), nullptr);
    src = 2;
    trr(s) = 3;
    trm(s) = 11;
    crcsutil::plot_core();
    EXPECT_NE(gfx::test::find_text("(RCS 3, DET11)"), nullptr);
}

TEST_F(Screens, EmptyDataDrawsFramesOnly) {
    for (int code : {-2, 5}) {
        gfx::erase();
        idt = code;
        trc = 1;
        for (int r = 2; r <= 14; ++r)
            line_on(r, 3, "L");
        crcsutil::plot_det();
        crcsutil::plot_core();
        EXPECT_TRUE(in_colour(3).empty());
        EXPECT_FALSE(gfx::test::texts().empty());
    }
}

} // namespace
