// Figures with fixed y ranges on the demo data set, run through Sylvor's figure-set browser: each
// entry drawn up to its "Continue", where the page still holds the figure. A curve that leaves
// its frame is clipped at the frame's edge, so no point of a curve (nor corner of a band drawn as
// fills) may lie on the top or bottom edge of the frame around it (display list: curve segments
// and fill corners vs the frames' horizontal edges).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/odds/odds.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/browser_page.h"
#include "testing/frame_check.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"

namespace {

using gfx::test::Line;
using testsupport::cut_at_frames;

// Entry n of set `set` up to its "Continue"; the page keeps what it drew.
void draw_entry(int set, int n) {
    testsupport::click_entry(n);
    try {
        zibprocs::tfigs_menu(set);
    } catch (const gfx::test::ScriptEnded&) {
    }
    gfx::test::clear_script();
}

// Horizontal frame edges: foreground lines at least `min_len` page units long.
std::vector<Line> edges(double min_len) {
    std::vector<Line> e;
    for (const Line& l : gfx::test::lines())
        if (l.colour == 15 && l.y1 == l.y2 && std::abs(l.x2 - l.x1) >= min_len)
            e.push_back(l);
    return e;
}

// Curve points (segment ends of the given colours) that lie on a frame edge: "x,y" texts.
std::vector<std::string> clipped(const std::set<int>& colours, double min_len) {
    const std::vector<Line> frame = edges(min_len);
    std::vector<std::string> out;
    auto on_edge = [&](double x, double y) {
        for (const Line& e : frame)
            if (std::abs(y - e.y1) < 0.01 && x >= std::min(e.x1, e.x2) && x <= std::max(e.x1, e.x2))
                return true;
        return false;
    };
    for (const Line& l : gfx::test::lines()) {
        if (!colours.contains(l.colour))
            continue;
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
            if (on_edge(x, y))
                out.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    return out;
}

// Lines of each of the given colours on the page.
std::vector<int> drawn(const std::vector<int>& colours) {
    std::vector<int> n(colours.size(), 0);
    for (const Line& l : gfx::test::lines())
        for (std::size_t k = 0; k < colours.size(); ++k)
            n[k] += l.colour == colours[k];
    return n;
}

// Curve segments of the given colours that pass through the ink of a text named in `names`:
// "x,y" texts of the segments' first ends. Axis lines, ticks and bars (horizontal or vertical)
// are no curve segments.
std::vector<std::string> through_texts(const std::set<int>& colours, const std::set<std::string>& names) {
    std::vector<std::string> out;
    for (const gfx::test::Text& t : gfx::test::texts()) {
        if (!names.contains(core::rtrim(t.text)))
            continue;
        const gfx::test::Frame box = gfx::test::extent(t);
        for (const Line& l : gfx::test::lines()) {
            if (!colours.contains(l.colour) || l.x1 == l.x2 || l.y1 == l.y2)
                continue;
            for (int k = 0; k <= 20; ++k) {
                const double x = l.x1 + (l.x2 - l.x1) * k / 20.0, y = l.y1 + (l.y2 - l.y1) * k / 20.0;
                if (x >= box.l && x <= box.r && y >= box.t && y <= box.b) {
                    out.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1));
                    break;
                }
            }
        }
    }
    return out;
}

using FrameFitDemo = testsupport::BrowserInSets;

// The regional curves by ring age of the three collections (colours 9, 12, 2) in frames of 0 to 1.
TEST_F(FrameFitDemo, OddsRcsCurvesByAgeStayBelowOne) {
    const testsupport::Heard heard;
    draw_entry(5, 25);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_GE(edges(300).size(), 6U); // three frames, top and bottom each
    int drawn = 0;
    for (const Line& l : gfx::test::lines())
        drawn += l.colour == 9 || l.colour == 12 || l.colour == 2;
    EXPECT_GT(drawn, 300);
    const auto out = clipped({9, 12, 2}, 300);
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The update sites' density curves (colours 1 to 5) in frames of 0.55 to 0.85 g/cm3.
TEST_F(FrameFitDemo, UpdateSiteDensityCurvesFitTheirFrames) {
    const testsupport::Heard heard;
    draw_entry(3, 41);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_GE(edges(300).size(), 6U);
    int drawn = 0;
    for (const Line& l : gfx::test::lines())
        drawn += l.colour >= 1 && l.colour <= 5;
    EXPECT_GT(drawn, 300);
    const auto out = clipped({1, 2, 3, 4, 5}, 300);
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// Every entry of set 5 in one visit of the browser, each screen checked for texts that overlap or
// leave their places.
TEST_F(FrameFitDemo, OddsEveryEntryLaidOut) { testsupport::every_entry_laid_out(5); }

// The stem figure by year on the demo files: its frames rise to a top of 3.0, a label; panels b
// and c, 10 under the one before, leave that label out rather than touch the floor above.
TEST_F(FrameFitDemo, OddsStemPanelsKeepTheirLabelsOffThePanelAbove) {
    const testsupport::Heard heard;
    draw_entry(5, 24);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 3U);
    EXPECT_EQ(gfx::test::texts_with("3.0").size(), 1u); // panel a's
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
}

// The one-, two- and three-curve ratio chronologies (colours 15, 9, 12) of Yamal TRW, Polar TRW
// and Polar MXD in frames of 0.25 to 1.9 (0.85 to 1.18 for the densities).
TEST_F(FrameFitDemo, RatioRcsComparisonFitsItsFrames) {
    const testsupport::Heard heard;
    draw_entry(3, 21);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 4U);
    for (int n : drawn({15, 9, 12}))
        EXPECT_GT(n, 4 * 1000);
    const auto out = cut_at_frames({15, 9, 12});
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The RCS curves by ring age (colour 12) of the Urals and Polar Urals sets with and without their
// root samples, and the bootstrap bands about them drawn as fills (colour 11), in frames of 0 to
// 1.2 mm.
TEST_F(FrameFitDemo, RootSetCurvesAndBandsFitTheirFrames) {
    const testsupport::Heard heard;
    draw_entry(4, 61);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 4U);
    EXPECT_GT(drawn({12})[0], 4 * 100);
    int bars = 0;
    for (const gfx::test::Fill& f : gfx::test::fills())
        bars += f.colour == 11;
    EXPECT_GT(bars, 4 * 100);
    const auto out = cut_at_frames({12, 11}, true);
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The Qinghai group's 50-year spline chronology (colour 15), its whole span and from 1800 on, in
// frames of 0.4 to 1.9.
TEST_F(FrameFitDemo, QinghaiSplineChronologyFitsItsFrames) {
    const testsupport::Heard heard;
    draw_entry(8, 33);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 2U);
    EXPECT_GT(drawn({15})[0], 3000);
    const auto out = cut_at_frames({15});
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The paper figure's 50-year smoothed normal-score chronologies from -1500 on: growth-rate groups,
// site means, the sites' own two-curve chronologies (colours 9, 13, 2, 12, 11, 10, 15) in frames
// of -1.0 to 1.5, the all-site ones in a frame of -0.8 to 1.2.
TEST_F(FrameFitDemo, QinghaiPaperChronologiesFitTheirFrames) {
    const testsupport::Heard heard;
    draw_entry(8, 56);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 4U);
    for (int n : drawn({9, 13, 2, 12, 11, 10, 15}))
        EXPECT_GT(n, 1000);
    const auto out = cut_at_frames({9, 13, 2, 12, 11, 10, 15});
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The Polar Urals running RBar (frame 0.1 to 0.8) and EPS (frame 0.7 to 1.0) of the ratio and the
// normal-score RCS runs: spline, RCS and adjusted effective curves (colours 15, 12, 9) inside,
// and clear of the EPS legends.
TEST_F(FrameFitDemo, PolarUralsEpsCurvesFitTheirFrames) {
    for (int entry : {36, 40}) {
        SCOPED_TRACE(entry);
        const testsupport::Heard heard;
        draw_entry(4, entry);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        ASSERT_EQ(gfx::test::frames().size(), 2U);
        for (int n : drawn({15, 12, 9}))
            EXPECT_GT(n, 400);
        const auto out = cut_at_frames({15, 12, 9});
        EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                                 << (out.empty() ? "" : out.front());
        const auto hid = through_texts({15, 12, 9}, {"Spline EPS", "RCS EPS", "RCS adj eff EPS"});
        EXPECT_TRUE(hid.empty()) << hid.size() << " segments through the legends, first "
                                 << (hid.empty() ? "" : hid.front());
    }
}

// The Tornetrask running RBar (frame 0.1 to 0.8) and EPS (frame 0.7 to 1.0) of the density sets
// S88G08 and S88G1112A: spline, RCS and adjusted effective curves (colours 15, 12, 9) inside, and
// clear of the EPS legends.
TEST_F(FrameFitDemo, TornetraskMxdEpsCurvesFitTheirFrames) {
    for (int entry : {23, 24}) {
        SCOPED_TRACE(entry);
        const testsupport::Heard heard;
        draw_entry(6, entry);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        ASSERT_EQ(gfx::test::frames().size(), 2U);
        for (int n : drawn({15, 12, 9}))
            EXPECT_GT(n, 1000);
        const auto out = cut_at_frames({15, 12, 9});
        EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                                 << (out.empty() ? "" : out.front());
        const auto hid = through_texts({15, 12, 9}, {"Spline EPS", "RCS EPS", "RCS adj eff EPS"});
        EXPECT_TRUE(hid.empty()) << hid.size() << " segments through the legends, first "
                                 << (hid.empty() ? "" : hid.front());
    }
}

// Entry n of set `set` says nothing and draws at least `frames` frames, and nothing of any colour
// is cut at a frame's edge: with `bars` every fill (the bars), else every curve (lines neither
// horizontal nor vertical).
void expect_all_colours_inside(int set, int n, std::size_t frames, bool bars) {
    SCOPED_TRACE(n);
    const testsupport::Heard heard;
    draw_entry(set, n);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_GE(gfx::test::frames().size(), frames);
    std::set<int> colours;
    if (bars)
        for (const gfx::test::Fill& f : gfx::test::fills())
            colours.insert(f.colour);
    else
        for (const Line& l : gfx::test::lines())
            if (l.x1 != l.x2 && l.y1 != l.y2)
                colours.insert(l.colour);
    ASSERT_FALSE(colours.empty());
    const auto out = cut_at_frames(colours, bars);
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The Dawson station's summer temperatures beside the treeline chronology: the stations' curves
// in a frame of 6 to 16 degrees C (entry 31), the spline comparison's in 6 to 17 (entry 86).
// Every curve colour of the page is checked.
TEST_F(FrameFitDemo, DawsonTemperaturesFitTheirFrames) {
    for (int entry : {31, 86})
        expect_all_colours_inside(9, entry, 1, false);
}

// The oak study beside March-July temperature: the two z-scores (colours 15, 11) in a frame of -3
// to 3, their yearly products and 31-year means drawn as dots (fills of colours 9, 12) in one of
// -4 to 4; no curve point nor dot cut at a frame's edge.
TEST_F(FrameFitDemo, OakZScoresAndProductsFitTheirFrames) {
    const testsupport::Heard heard;
    draw_entry(2, 10);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(gfx::test::frames().size(), 3U);
    for (int n : drawn({15, 11}))
        EXPECT_GT(n, 100);
    int dots = 0;
    for (const gfx::test::Fill& f : gfx::test::fills())
        dots += f.colour == 9 || f.colour == 12;
    EXPECT_GT(dots, 2 * 100);
    auto out = cut_at_frames({15, 11});
    const auto cut = cut_at_frames({9, 12}, true);
    out.insert(out.end(), cut.begin(), cut.end());
    EXPECT_TRUE(out.empty()) << out.size() << " points on a frame edge, first "
                             << (out.empty() ? "" : out.front());
}

// The bar charts of monthly correlations with the Dawson temperatures, in frames of -0.6 to 0.7:
// the outside chronology's (entry 40) and the high-pass TTHH chronologies' (entry 45). Every bar
// (fill) is checked.
TEST_F(FrameFitDemo, TemperatureCorrelationBarsFitTheirFrames) {
    for (int entry : {40, 45}) {
        expect_all_colours_inside(9, entry, 2, true);
        EXPECT_GT(gfx::test::fills().size(), 2 * 20U) << entry;
    }
}

} // namespace
