/*
 * Runs entry 46 on small made-up data files and checks its numbers by a second route: the files
 * are read again, detrended into columns 70 and 71, then smoothed and scaled here, and the result
 * is compared with slots 7, 13 and 14. Both routes work in one shared store, so the expected slots
 * are copied out before each new detrending. The drawing is checked through its recorded texts and
 * lines, and by drawing it again. A second case moves the ring widths out of 600-1800 and back, to
 * show that emptied slots leave the panels.
 */
#include "figures/tornetrask/irvan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/torn_methods.h"

namespace {

using namespace detdata;
using mtest::Methods;

// Six series a file over about 560-790; the adjusted file starts 20 years later.
void write_sets(int trw_first = 565) {
    const std::pair<const char*, int> files[] = {{"../../raw/torn/S88G08.mxd", 560},
                                                 {"../../raw/torn/S88G08A.mxd", 580},
                                                 {"../../raw/torn/G08trw.raw", trw_first}};
    // The seed runs on across the three files, so the 18 series are named A1 to A18 and no two
    // share a seed.
    int seed = 1;
    for (const auto& [path, first] : files) {
        std::vector<mtest::Ser> s;
        // Each series starts 5 years after the one before and has 7 rings fewer: in the first file
        // i = 0 covers 560-769 and i = 5 covers 585-759.
        for (int i = 0; i < 6; ++i, ++seed)
            s.push_back(
                mtest::grown("A" + std::to_string(seed), first + 5 * i, 210 - 7 * i, 700 + 60 * i, seed));
        mtest::raw(path, s);
    }
}

// Mean and sample standard deviation of slot s over the years 600-1800 it has.
std::pair<double, double> stats(int s, int src) {
    // The years and the okc flags come from slot src, the values from slot s. At least two years
    // must count, since the last line divides by n - 1.
    double sum = 0.0, q = 0.0;
    int n = 0;
    for (int r = 1; r <= cyr(src); ++r)
        if (okc(r, src) == 1 && cfy(src) + r - 1 >= 600 && cfy(src) + r - 1 <= 1800) {
            sum += crn(r, s);
            ++n;
        }
    for (int r = 1; r <= cyr(src); ++r)
        if (okc(r, src) == 1 && cfy(src) + r - 1 >= 600 && cfy(src) + r - 1 <= 1800)
            q += (crn(r, s) - sum / n) * (crn(r, s) - sum / n);
    return {sum / n, std::sqrt(q / (n - 1))};
}

TEST_F(Methods, OriginalAgainstAdjusted) {
    write_sets();
    run_entry(46);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 14);
    EXPECT_EQ(idt, 100);
    for (int s = 7; s <= 14; ++s) {
        // Slots 7 to 12 take their years from the slot six below (slot 9 from slot 3); 13 and 14
        // have their own.
        const auto [mean, sd] = stats(s, s <= 12 ? s - 6 : s);
        EXPECT_NEAR(mean, 0.0, 1e-9) << s;
        EXPECT_NEAR(sd, 1.0, 1e-9) << s;
    }
    std::vector<double> want7(static_cast<std::size_t>(cyr(1)));
    for (int r = 1; r <= cyr(7); ++r)
        want7[static_cast<std::size_t>(r - 1)] = crn(r, 7);
    // Slot 7 again here: the one-curve chronology of the original file, 100-year spline, z-scores.
    nc = 0;
    study::rcs_options(1, true);
    ASSERT_TRUE(stand::read_rft("../../raw/torn/S88G08.mxd"));
    // Column 70 lies beyond the study's slots 1 to 14, so this run leaves the results under test
    // in place.
    cf = 70;
    stand::detrend();
    const int n = cyr(70);
    // Must stop the test on a mismatch, as the loops below index want7 up to n.
    ASSERT_EQ(n, cyr(7));
    std::vector<double> g(static_cast<std::size_t>(n));
    stand::spline_miss(n, core::Span1<const double>(crn.column(70), n), 100, core::Span1<double>(g.data(), n),
                       core::Span1<const int>(okc.column(70), n));
    double sum = 0.0, q = 0.0;
    int m = 0;
    for (int r = 0; r < n; ++r)
        if (cfy(70) + r >= 600) {
            sum += g[r];
            ++m;
        }
    for (int r = 0; r < n; ++r)
        if (cfy(70) + r >= 600)
            q += (g[r] - sum / m) * (g[r] - sum / m);
    // Rows before 600 are compared too: they take no part in the mean and deviation but are scaled
    // with them.
    for (int r = 0; r < n; ++r)
        EXPECT_NEAR(want7[r], (g[r] - sum / m) / std::sqrt(q / (m - 1)), 1e-9) << r;

    // Slots 13 and 14 again: each file's 100-year spline chronology, its 10-year spline, z-scores
    // over 600-1800.
    for (const auto& [slot, path] :
         {std::pair{13, "../../raw/torn/S88G08.mxd"}, std::pair{14, "../../raw/torn/S88G08A.mxd"}}) {
        std::vector<double> want;
        for (int r = 1; r <= cyr(slot); ++r)
            want.push_back(crn(r, slot));
        nc = 0;
        // The RCS options set above no longer apply here: idt = 100 asks for the 100-year spline
        // chronology.
        idt = 100;
        ASSERT_TRUE(stand::read_rft(path));
        cf = 71;
        stand::detrend();
        const int k = cyr(71);
        ASSERT_EQ(k, static_cast<int>(want.size()));
        std::vector<double> h(static_cast<std::size_t>(k));
        stand::spline_miss(k, core::Span1<const double>(crn.column(71), k), 10,
                           core::Span1<double>(h.data(), k), core::Span1<const int>(okc.column(71), k));
        double hs = 0.0, hq = 0.0;
        int hm = 0;
        for (int r = 0; r < k; ++r)
            if (cfy(71) + r >= 600 && cfy(71) + r <= 1800) {
                hs += h[r];
                ++hm;
            }
        for (int r = 0; r < k; ++r)
            if (cfy(71) + r >= 600 && cfy(71) + r <= 1800)
                hq += (h[r] - hs / hm) * (h[r] - hs / hm);
        for (int r = 0; r < k; ++r)
            EXPECT_NEAR(want[r], (h[r] - hs / hm) / std::sqrt(hq / (hm - 1)), 1e-9) << slot << " " << r;
    }

    // Titles, legends and colours of the three panels.
    testsupport::expect_captions({{"One RCS Curve", 2420, 165, 8},
                                  {"Two RCS Curve", 2420, 575, 8},
                                  {"100-year Spline Detrend", 2420, 985, 8},
                                  {"All TRW", 2420, 285, 15}});
    // Each legend stands 20 units right of the frame edge at 2400; the panels repeat every 410
    // units, which gives y 205, 615 and 1025 for the original.
    const auto orig = gfx::test::texts_with("MXD Original"), adj = gfx::test::texts_with("MXD Adjusted");
    ASSERT_EQ(orig.size(), 3u);
    ASSERT_EQ(adj.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(orig[p].x, 2420);
        EXPECT_EQ(orig[p].y, 205 + 410 * p);
        EXPECT_EQ(orig[p].colour, 9);
        EXPECT_EQ(adj[p].x, 2420);
        EXPECT_EQ(adj[p].y, 245 + 410 * p);
        EXPECT_EQ(adj[p].colour, 12);
    }
    // Two and not three, because the spline panel compares the density files alone.
    EXPECT_EQ(gfx::test::texts_with("All TRW").size(), 2u);
    // The titles and legends right of the frames: no line (a curve, a grid line) meets their
    // letters.
    for (const char* legend : {"One RCS Curve", "Two RCS Curve", "100-year Spline Detrend", "MXD Original",
                               "MXD Adjusted", "All TRW"})
        for (const gfx::test::Text& t : gfx::test::texts_with(legend))
            EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << legend << " " << t.y;
    for (const char* axis : {"a) St. Dev", "b) St. Dev", "c) St. Dev", "Calendar Year"})
        EXPECT_NE(gfx::test::find_text(axis), nullptr) << axis;
    // Panel c: the adjusted chronology against its own years, 20 years after the original.
    auto left = [](int colour) {
        double x = 1e9;
        // Width 4 picks the thick curve lines, and the strict limits 960 and 1360 keep to the
        // inside of panel c.
        for (const auto& l : mtest::lines_in(colour, 4))
            if (l.y1 > 960 && l.y1 < 1360)
                x = std::min({x, l.x1, l.x2});
        return x;
    };
    // One year is 2200 / 1564, about 1.41 units, so 20 years are about 28.1; the tolerance of 2 is
    // less than two years.
    EXPECT_NEAR(left(12) - left(9), 20 * 2200.0 / (2005 - 441), 2.0);

    // Frames of the years 441-2005 over 200-2400 and the z-scores -2.99 to 2.99.
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(mtest::grid_on_hundreds(140 + 410 * p, 540 + 410 * p, 2400, 441, 2005)) << p;
    for (int p = 0; p < 3; ++p)
        EXPECT_GE(mtest::y_scale(140 + 410 * p, 540 + 410 * p, -2.99, 2.99), 2) << p;
    // Columns 70 and 71 have been filled since the study ran, so an equal redraw also shows that
    // the drawing does not depend on them.
    const auto screen = mtest::dump();
    gfx::erase();
    vantle::irvand();
    EXPECT_TRUE(screen.starts_like(mtest::dump()));
    EXPECT_GT(mtest::dump().lines.size(), 300u);
    run_entry(2, 46);
    run_entry(2, 3);
    EXPECT_GT(mtest::fs::file_size("vantle/irv46.eps"), mtest::fs::file_size("vantle/irv03.eps") + 10000);
}

// Ring widths that end before 600: both their chronologies are named and left out of the
// drawing; the others are scaled as ever.
TEST_F(Methods, OriginalAgainstAdjustedOutsidePeriod) {
    // From 300 on, the ring widths end in 509 at the latest, so no year of theirs falls in
    // 600-1800.
    write_sets(300);
    answer(2);
    run_entry(46);
    const std::vector<std::string> want = {"All TRW one RCS curve has fewer than two years in 600-1800",
                                           "All TRW two RCS curves has fewer than two years in 600-1800"};
    EXPECT_EQ(testsupport::messages(), want);
    for (int s : {11, 12}) {
        // An emptied slot keeps its number of rows; its flags and values are what is set to zero.
        ASSERT_GT(cyr(s), 0);
        for (int r = 1; r <= cyr(s); ++r) {
            EXPECT_EQ(okc(r, s), 0) << s;
            EXPECT_EQ(crn(r, s), 0.0) << s;
        }
    }
    for (int s : {7, 8, 9, 10, 13, 14})
        EXPECT_NEAR(stats(s, s <= 12 ? s - 6 : s).second, 1.0, 1e-9) << s;
    // Colour 15 draws only the frames and axes of panels a and b: nothing inside a frame.
    int inside = 0;
    // Panels a and b span y 140-540 and 550-950. Strict limits leave out lines that start on the
    // outer frame edges.
    for (const auto& l : mtest::lines_in(15, 4))
        inside += l.y1 > 140 && l.y1 < 950 && l.x1 > 200 && l.x1 < 2400 ? 1 : 0;
    EXPECT_EQ(inside, 0);
    // The counterpart: with ring widths back in the period the same filter must find many lines,
    // so the zero above cannot come from a filter that matches nothing.
    write_sets();
    run_entry(46);
    for (const auto& l : mtest::lines_in(15, 4))
        inside += l.y1 > 140 && l.y1 < 950 && l.x1 > 200 && l.x1 < 2400 ? 1 : 0;
    EXPECT_GT(inside, 100);
}

} // namespace
