#include "figures/tornetrask/cohorts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/torn_cohort_setup.h"

namespace {

using namespace cohort_test;
using namespace detdata;
using testsupport::lines_of;
using testsupport::messages;

// Two to three trees per file; G12o runs to 2012, G12y begins in 1950.
void write_s18() {
    write_trees(root("raw/torn/G08o.raw"),
                {grown("G08O1", 1400, 300, 1100, 1), grown("G08O2", 1450, 400, 1000, 2)});
    write_trees(root("raw/torn/G08y.raw"),
                {grown("G08Y1", 1900, 106, 1200, 3), grown("G08Y2", 1920, 86, 1300, 4)});
    write_trees(root("raw/torn/G12o.raw"),
                {grown("G12O1", 1700, 313, 900, 5), grown("G12O2", 1750, 250, 950, 6)});
    write_trees(root("raw/torn/G12y.raw"),
                {grown("G12Y1", 1950, 56, 1250, 7), grown("G12Y2", 1960, 46, 1150, 8)});
}

// The chronology of the files alone, as the engine makes it (one RCS curve, signal-free off).
std::map<int, std::pair<int, double>> alone(std::initializer_list<std::string_view> files) {
    study::rcs_options(1, false);
    EXPECT_TRUE(study::read_group(files));
    cf = 100;
    stand::detrend();
    std::map<int, std::pair<int, double>> r;
    for (int k = 1; k <= cyr(100); ++k)
        r[cfy(100) + k - 1] = {num(k, 100), crn(k, 100)};
    return r;
}

std::string pair_text(int count, double v) { return fixtures::fmt("%5d%8.3f", count, v); }

class Cohorts : public TornTest {};

// "S18.col": titles, one row per year from the base year to the later of 2010 and the last year
// of the data, each chronology in its own years and count 0 / 0.000 elsewhere; rows of the
// copy slots that held other data before are cleared.
TEST_F(Cohorts, S18TableRowsAndColumns) {
    write_s18();
    const auto g08y = alone({"../../raw/torn/G08y.raw"});
    const auto g12o = alone({"../../raw/torn/G12o.raw"});
    const auto g08 = alone({"../../raw/torn/G08o.raw", "../../raw/torn/G08y.raw"});
    reset_store();
    crn(610, 14) = 5.0; // year 2009 of the copy of G12y, which ends in 2005
    num(610, 14) = 7;
    okc(610, 14) = 1;
    vantle::g12g08t();
    EXPECT_TRUE(messages().empty());
    const auto t = lines_of("S18.col");
    ASSERT_EQ(t.size(), 6u + (2012 - 1400 + 1));
    const std::vector<std::string> head = {"G08o.raw", "G08y.raw", "G12o.raw",
                                           "G12y.raw", "G08 All",  "G12 All"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(t[k], head[k]);
    EXPECT_EQ(cfy(10), 1400);
    EXPECT_EQ(cf, 6);
    for (int year : {1400, 1899, 1900, 1950, 2005, 2006, 2009, 2010, 2012}) {
        const std::string& l = t[6 + year - 1400];
        ASSERT_EQ(l.size(), 6u + 6 * 13) << year;
        EXPECT_EQ(l.substr(0, 6), fixtures::fmt("%6d", year));
        auto col = [&](int c) { return l.substr(6 + 13 * (c - 1), 13); };
        auto expect = [&](const std::map<int, std::pair<int, double>>& m) {
            const auto it = m.find(year);
            return it == m.end() ? pair_text(0, 0.0) : pair_text(it->second.first, it->second.second);
        };
        EXPECT_EQ(col(2), expect(g08y)) << year;
        EXPECT_EQ(col(3), expect(g12o)) << year;
        EXPECT_EQ(col(5), expect(g08)) << year;
    }
    EXPECT_EQ(t[6 + 1899 - 1400].substr(6 + 13, 13), "    0   0.000");
    EXPECT_EQ(t[6 + 2009 - 1400].substr(6 + 39, 13), "    0   0.000");
    // Copy rows: slot 13 holds G12o from row 301 (1700) to row 613 (2012).
    EXPECT_EQ(cfy(13), 301);
    EXPECT_EQ(cly(13), 613);
}

// G11's old and young trees and G12's old trees of the S9 studies (G12's young trees vary).
void write_old_and_g11() {
    write_trees(root("raw/torn/G11o.mxd"),
                {grown("G11O1", 1800, 150, 600, 1), grown("G11O2", 1820, 150, 620, 2)});
    write_trees(root("raw/torn/G11y.mxd"),
                {grown("G11Y1", 1900, 90, 640, 3), grown("G11Y2", 1910, 80, 600, 4)});
    write_trees(root("raw/torn/G12o.mxd"),
                {grown("G12O1", 1810, 150, 610, 5), grown("G12O2", 1830, 150, 630, 6)});
}

// With every chronology ending before 2010 the table still runs to 2010. S9 titles.
TEST_F(Cohorts, S9TableEndsIn2010) {
    write_old_and_g11();
    write_trees(root("raw/torn/G12y.mxd"),
                {grown("G12Y1", 1930, 60, 650, 7), grown("G12Y2", 1940, 50, 660, 8)});
    vantle::g12g11();
    const auto t = lines_of("S9.col");
    ASSERT_EQ(t.size(), 6u + (2010 - 1800 + 1));
    EXPECT_EQ(t[0], "G11o.mxd");
    EXPECT_EQ(t[3], "G12y.mxd");
    EXPECT_EQ(t[4], "G11.mxd");
    EXPECT_EQ(t[5], "G12.mxd");
    std::string empty = "  2010";
    for (int c = 0; c < 6; ++c)
        empty += "    0   0.000";
    EXPECT_EQ(t.back(), empty);
    EXPECT_NE(t[6 + 1989 - 1800].substr(6 + 39, 13), "    0   0.000");
}

// Lines of a colour with both ends within a panel's rows.
std::vector<gfx::test::Line> lines_in(int colour, int top, int bottom) {
    std::vector<gfx::test::Line> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.y1 >= top && l.y1 <= bottom && l.y2 >= top && l.y2 <= bottom)
            r.push_back(l);
    return r;
}

// The three panels of S18: texts, colours, count bars in panels 1 and 2 only, curves clipped at
// 2010; drawn again from the slots, the figure is the same.
TEST_F(Cohorts, S18FigureAndItsRedrawing) {
    write_s18();
    vantle::g12g08t();
    vantle::g12g08td();
    expect_texts_clear({{"G08 counts", 2500, 245, 8},
                        {"TRW G08 Old Trees", 2500, 165, 9},
                        {"TRW G12 Old Trees", 2500, 205, 12},
                        {"G12 counts", 2500, 575, 8},
                        {"TRW G08 Young Trees", 2500, 495, 9},
                        {"TRW G12 Young Trees", 2500, 535, 12},
                        {"TRW G08 All Trees", 2500, 825, 9},
                        {"TRW G12 All Trees", 2500, 865, 12}});
    EXPECT_EQ(gfx::test::texts_with("counts").size(), 2u);
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    EXPECT_EQ(gfx::test::texts_with("Index").size(), 3u);
    int bars[3] = {0, 0, 0};
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            for (int p = 0; p < 3; ++p)
                bars[p] += f.y.front() >= 140 + 330 * p && f.y.front() <= 460 + 330 * p;
    EXPECT_GT(bars[0], 0);
    EXPECT_GT(bars[1], 0);
    EXPECT_EQ(bars[2], 0);
    for (int p = 0; p < 3; ++p)
        for (int c : {9, 12}) {
            const auto ls = lines_in(c, 140 + 330 * p, 460 + 330 * p);
            EXPECT_GT(ls.size(), 10u) << p << " " << c;
            for (const auto& l : ls)
                EXPECT_LE(std::max(l.x1, l.x2), 2400.0 + 1e-9);
        }
    const std::string first = dump();
    gfx::erase();
    vantle::g12g08td();
    EXPECT_TRUE(dump() == first);
    // The dispatcher: entry 44, then "Save this plot".
    fs::remove("S18.col");
    gfx::test::click(2800, 50);
    vantle::vantlev(44, 3);
    EXPECT_TRUE(fs::exists("S18.col"));
    EXPECT_NE(gfx::test::find_text("TRW G12 All Trees"), nullptr);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 44);
    EXPECT_TRUE(fs::exists("vantle/irv44.eps"));
}

// Every segment of the curve of copy slot s (rows from its first to its last row field, year
// m + r - 1) between two years with rings, both ends inside the frame m..x2 x ylow..yhigh of the
// panel top..bottom, is drawn in the colour; returns how many there are.
int expect_pair_curve(int s, int colour, int top, int bottom, int x2, double ylow, double yhigh) {
    const int m = cfy(10);
    auto px = [&](double y) { return 200.0 + (y - m) / (x2 - m) * 2200.0; };
    auto py = [&](double v) { return bottom - (v - ylow) / (yhigh - ylow) * (bottom - top); };
    auto in = [&](int r) {
        const int y = m + r - 1;
        return num(r, s) > 0 && y <= x2 && crn(r, s) >= ylow && crn(r, s) <= yhigh;
    };
    const auto got = lines_in(colour, top, bottom);
    int n = 0;
    for (int r = cfy(s) + 1; r <= cly(s); ++r) {
        if (!in(r - 1) || !in(r))
            continue;
        ++n;
        const double ax = px(m + r - 2), ay = py(crn(r - 1, s)), bx = px(m + r - 1), by = py(crn(r, s));
        bool hit = false;
        for (const auto& g : got)
            hit = hit || (std::abs(g.x1 - ax) < 1e-6 && std::abs(g.y1 - ay) < 1e-6 &&
                          std::abs(g.x2 - bx) < 1e-6 && std::abs(g.y2 - by) < 1e-6);
        EXPECT_TRUE(hit) << "slot " << s << " year " << m + r - 1;
    }
    return n;
}

// S9's figure: its texts, each curve on the index axis 0.6 to 1.53 from the base year to 2010,
// and a gap where a chronology has years without rings. S18's curves on 0.3 to 2.0.
TEST_F(Cohorts, S9FigureAxesAndGaps) {
    write_old_and_g11();
    // G12y has no rings in 1951-1959.
    write_trees(root("raw/torn/G12y.mxd"),
                {grown("G12Y1", 1930, 21, 650, 7), grown("G12Y2", 1960, 30, 660, 8)});
    vantle::g12g11();
    gfx::erase();
    vantle::g12g11d();
    expect_texts_clear({{"G11 counts", 2500, 245, 8},
                        {"MXD G11 Old Trees", 2500, 165, 9},
                        {"MXD G12 Old Trees", 2500, 205, 12},
                        {"G12 counts", 2500, 575, 8},
                        {"MXD G11 Young Trees", 2500, 495, 9},
                        {"MXD G12 Young Trees", 2500, 535, 12},
                        {"MXD G11 All Trees", 2500, 825, 9},
                        {"MXD G12 All Trees", 2500, 865, 12}});
    ASSERT_EQ(cfy(10), 1800);
    const int panel[3][2] = {{11, 13}, {12, 14}, {15, 16}};
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 2; ++c)
            EXPECT_GT(expect_pair_curve(panel[p][c], c == 0 ? 9 : 12, 140 + 330 * p, 460 + 330 * p, 2010, 0.6,
                                        1.53),
                      15)
                << p << " " << c;
    // No line of G12y's curve crosses the years without rings.
    const double g1 = 200.0 + (1950.0 - 1800) / 210 * 2200, g2 = 200.0 + (1960.0 - 1800) / 210 * 2200;
    for (const auto& l : lines_in(12, 470, 790))
        EXPECT_FALSE(std::min(l.x1, l.x2) < g2 - 1e-6 && std::max(l.x1, l.x2) > g1 + 1e-6)
            << l.x1 << " " << l.x2;
    EXPECT_EQ(num(1955 - 1800 + 1, 14), 0);

    write_s18();
    vantle::g12g08t();
    gfx::erase();
    vantle::g12g08td();
    ASSERT_EQ(cfy(10), 1400);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 2; ++c)
            EXPECT_GT(
                expect_pair_curve(panel[p][c], c == 0 ? 9 : 12, 140 + 330 * p, 460 + 330 * p, 2010, 0.3, 2.0),
                15)
                << p << " " << c;
}

// A missing file ends the study: no table, and the drawing draws nothing.
TEST_F(Cohorts, MissingFileEndsTheStudy) {
    write_trees(root("raw/torn/G11o.mxd"), {grown("G11O1", 1800, 150, 600, 1)});
    answer(2);
    vantle::g12g11();
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/torn/G11y.mxd' - Does not exist",
                                                    std::string(study::kMissing)}));
    EXPECT_FALSE(fs::exists("S9.col"));
    gfx::erase();
    vantle::g12g11d();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

// S6 inputs: the G08 pairs over 1800-1999, the G11 pairs two years earlier (1798-1999), five
// series from 1850 and fewer before.
void write_s6() {
    auto set = [](const std::string& stem, int first, int level) {
        return std::vector<Tree>{grown(stem + "1", first, 2000 - first, level, 1),
                                 grown(stem + "2", first + 50, 1950 - first, level + 20, 2)};
    };
    auto young = [](const std::string& stem, int level) {
        return std::vector<Tree>{grown(stem + "1", 1850, 150, level, 3),
                                 grown(stem + "2", 1850, 150, level + 30, 4),
                                 grown(stem + "3", 1860, 140, level - 20, 5)};
    };
    write_trees(root("raw/torn/supp/G08oA15.mxd"), set("G08OA", 1800, 600));
    write_trees(root("raw/torn/supp/G08yA14.mxd"), young("G08YA", 620));
    write_trees(root("raw/torn/G11oA.mxd"), set("G11OA", 1798, 610));
    write_trees(root("raw/torn/G11yA.mxd"), young("G11YA", 630));
    write_trees(root("raw/torn/supp/G08o15.mxd"), set("G08O", 1800, 650));
    write_trees(root("raw/torn/supp/G08y14.mxd"), young("G08Y", 600));
    write_trees(root("raw/torn/G11o.mxd"), set("G11O", 1798, 640));
    write_trees(root("raw/torn/G11y.mxd"), young("G11Y", 660));
}

// "S6.col": the eight names, rows from the earliest to the latest year, the chronologies and
// their yearly standard deviations of the indices (0 under four series).
TEST_F(Cohorts, S6TableWithStandardDeviations) {
    write_s6();
    // The standard deviation of G08 adjusted, from the indices of one run of its two files.
    study::rcs_options(1, true);
    ASSERT_TRUE(study::read_group({"../../raw/torn/supp/G08oA15.mxd", "../../raw/torn/supp/G08yA14.mxd"}));
    stand::detrend();
    std::map<int, std::vector<double>> by_year;
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k)
            if (xok(ad(i) + k - 1) == 1)
                by_year[fy(i) + k - 1].push_back(dx(ad(i) + k - 1));
    reset_store();

    vantle::g11g08();
    const auto t = lines_of("S6.col");
    ASSERT_EQ(t.size(), 8u + (1999 - 1798 + 1));
    EXPECT_EQ(t[0], "G08oA15.mxd");
    EXPECT_EQ(t[3], "G11yA.mxd");
    EXPECT_EQ(t[7], "G11y.mxd");
    EXPECT_EQ(core::rtrim(wnam(10)), "G11A St Dev");
    EXPECT_EQ(cf, 7);
    for (int year : {1798, 1799, 1800, 1849, 1850, 1900, 1999}) {
        const std::string& l = t[8 + year - 1798];
        ASSERT_EQ(l.size(), 6u + 8 * 8) << year;
        EXPECT_EQ(l.substr(0, 6), fixtures::fmt("%6d", year));
        double sd = 0.0;
        const auto it = by_year.find(year);
        if (it != by_year.end() && it->second.size() >= 4) {
            const auto& v = it->second;
            double m = 0, q = 0;
            for (double d : v)
                m += d / static_cast<double>(v.size());
            for (double d : v)
                q += (d - m) * (d - m);
            sd = std::sqrt(q / static_cast<double>(v.size() - 1));
            EXPECT_GT(sd, 0.0);
        }
        EXPECT_EQ(l.substr(14, 8), fixtures::fmt("%8.3f", sd)) << year;
        if (year < 1800)
            EXPECT_EQ(l.substr(6, 16), "   0.000   0.000");
        else
            EXPECT_NE(l.substr(6, 8), "   0.000");
        EXPECT_NE(l.substr(22, 8), "   0.000") << year; // G11 adjusted from 1798
    }
    EXPECT_EQ(t[8 + 1849 - 1798].substr(14, 8), "   0.000");
}

// The four panels of S6, each set against its own years: with the G11 sets two years earlier
// the G11 curves are the rows 3 to n + 2 of their slots over the n years of slot 1.
TEST_F(Cohorts, S6FigureDrawsEachSetInItsYears) {
    write_s6();
    vantle::g11g08();
    vantle::g11g08d();
    expect_texts_clear({{"G08 count", 2500, 245, 8},
                        {"G08", 2500, 165, 9},
                        {"G11", 2500, 205, 12},
                        {"G11 count", 2500, 575, 8},
                        {"G08A", 2500, 495, 9},
                        {"G11A", 2500, 535, 12},
                        {"G08 St.Dev", 2500, 825, 9},
                        {"G11 St.Dev", 2500, 865, 12},
                        {"G08A St.Dev", 2500, 1155, 9},
                        {"G11A St Dev", 2500, 1195, 12}});
    EXPECT_EQ(gfx::test::texts_with("count").size(), 2u);
    EXPECT_EQ(gfx::test::texts_with("St. Dev").size(), 2u);
    ASSERT_EQ(cfy(1), 1800);
    ASSERT_EQ(cfy(7), 1798);
    const int n = cyr(1);
    ASSERT_EQ(n, 200);
    // Panel 1, slot 7 (colour 12): points (cfy(1) + j - 1, crn(j + 2, 7)), j = 1..n, in the box
    // 200..2400 x 140..460 with the index axis 0.6..1.53.
    auto px = [&](double year) { return 200.0 + (year - 1800) / (1999.0 - 1800) * 2200.0; };
    auto py = [&](double v) { return 460.0 - (v - 0.6) / (1.53 - 0.6) * 320.0; };
    std::vector<gfx::test::Line> want;
    for (int j = 2; j <= n; ++j) {
        const double a = crn(j + 1, 7), b = crn(j + 2, 7);
        if (a < 0.6 || a > 1.53 || b < 0.6 || b > 1.53)
            continue; // clipped: left to the frame
        want.push_back({px(1800 + j - 2), py(a), px(1800 + j - 1), py(b), 12, 1, 0});
    }
    ASSERT_GT(want.size(), 150u);
    const auto got = lines_in(12, 140, 460);
    std::size_t matched = 0;
    for (const auto& w : want)
        for (const auto& g : got)
            if (std::abs(g.x1 - w.x1) < 1e-6 && std::abs(g.y1 - w.y1) < 1e-6 &&
                std::abs(g.x2 - w.x2) < 1e-6 && std::abs(g.y2 - w.y2) < 1e-6) {
                ++matched;
                break;
            }
    EXPECT_EQ(matched, want.size());
    for (const auto& g : got)
        EXPECT_GE(std::min(g.x1, g.x2), 200.0 - 1e-9);
    // Count bars of panels 1 (slot 1) and 2 (slot 3 in the same years): n bars each.
    std::vector<std::size_t> bars;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            bars.push_back(f.x.size());
    EXPECT_EQ(bars,
              (std::vector<std::size_t>{static_cast<std::size_t>(n + 2), static_cast<std::size_t>(n + 2)}));
    const std::string first = dump();
    gfx::erase();
    vantle::g11g08d();
    EXPECT_TRUE(dump() == first);
    gfx::test::click(2800, 50);
    vantle::vantlev(40, 3);
    EXPECT_NE(gfx::test::find_text("G11A St Dev"), nullptr);

    // Panel 2's bars are G11A's tree counts in the figure's years 1800-1999 (trees from 1798,
    // 1848, 1850, 1850 and 1860), one bar per year as the bars of panel 1.
    gfx::erase();
    vantle::g11g08d();
    std::vector<gfx::test::Fill> drawn;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            drawn.push_back(f);
    ASSERT_EQ(drawn.size(), 2u);
    std::vector<int> g11a;
    for (int y = 1800; y <= 1999; ++y)
        g11a.push_back((y >= 1798) + (y >= 1848) + 2 * (y >= 1850) + (y >= 1860));
    gfx::erase();
    grl = 200, grr = 2400, grt = 470, grb = 790;
    stand::plot_trees(n, core::Span1<const int>(g11a.data(), n));
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    EXPECT_EQ(gfx::test::fills()[0].x, drawn[1].x);
    EXPECT_EQ(gfx::test::fills()[0].y, drawn[1].y);
}

// The copy slots hold 10000 rows: a pair whose years run from the base year m to m + 9999
// fills them to the last row with nothing left out; a year more is left out of each slot that
// holds it, with one message.
TEST_F(Cohorts, S18CopiesFillTheLastRow) {
    struct Case {
        int g12o_last;
        std::vector<std::string> said;
    };
    const Case cases[] = {{2010, {}}, {2011, {"2 rows beyond 10000 years left out"}}};
    for (const Case& c : cases) {
        write_s18();
        // G08o begins 9999 years before 2010: row 10000 is the year 2010.
        write_trees(root("raw/torn/G08o.raw"), {grown("G08O1", -7989, 60, 1100, 1)});
        write_trees(root("raw/torn/G12o.raw"), {grown("G12O1", 1700, c.g12o_last - 1700 + 1, 900, 5),
                                                grown("G12O2", 1750, 250, 950, 6)});
        reset_store();
        const auto g12o = alone({"../../raw/torn/G12o.raw"});
        reset_store();
        const testsupport::Heard heard;
        if (!c.said.empty())
            answer(1);
        vantle::g12g08t();
        EXPECT_EQ(heard.said(), c.said) << c.g12o_last;
        ASSERT_EQ(cfy(10), -7989);
        EXPECT_EQ(cfy(13), 1700 + 7989 + 1);
        EXPECT_EQ(cly(13), 10000);
        // Row 10000 of G12o's copies (alone and pooled) is its year 2010.
        EXPECT_EQ(num(10000, 13), g12o.at(2010).first);
        EXPECT_DOUBLE_EQ(crn(10000, 13), g12o.at(2010).second);
        EXPECT_GT(num(10000, 16), 0);
        const auto t = lines_of("S18.col");
        ASSERT_EQ(t.size(), 6u + 10000u) << c.g12o_last;
        EXPECT_EQ(t.back().substr(0, 6), "  2010");
        EXPECT_EQ(t.back().substr(6 + 26, 13), pair_text(g12o.at(2010).first, g12o.at(2010).second));
    }
}

// Panels 1 and 2 of S9 carry the tree counts of the pooled collections (slots 15 and 16) of
// every year from the base year to 2010, 2011 - m bars, years past the data counting none.
TEST_F(Cohorts, S9CountBarsRunTo2010) {
    write_old_and_g11();
    write_trees(root("raw/torn/G12y.mxd"),
                {grown("G12Y1", 1930, 60, 650, 7), grown("G12Y2", 1940, 50, 660, 8)});
    vantle::g12g11();
    gfx::erase();
    vantle::g12g11d();
    std::vector<gfx::test::Fill> drawn;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            drawn.push_back(f);
    ASSERT_EQ(drawn.size(), 2u);
    // Trees by year: G11 1800-1949, 1820-1969, 1900-1989, 1910-1989; G12 1810-1959, 1830-1979,
    // 1930-1989, 1940-1989.
    auto in = [](int y, int a, int b) { return y >= a && y <= b ? 1 : 0; };
    std::vector<int> g11, g12;
    for (int y = 1800; y <= 2010; ++y) {
        g11.push_back(in(y, 1800, 1949) + in(y, 1820, 1969) + in(y, 1900, 1989) + in(y, 1910, 1989));
        g12.push_back(in(y, 1810, 1959) + in(y, 1830, 1979) + in(y, 1930, 1989) + in(y, 1940, 1989));
    }
    const int n = 2010 - 1800 + 1;
    for (int p = 0; p < 2; ++p) {
        gfx::erase();
        grl = 200, grr = 2400, grt = 140 + 330 * p, grb = 460 + 330 * p;
        stand::plot_trees(n, core::Span1<const int>((p == 0 ? g11 : g12).data(), n));
        ASSERT_EQ(gfx::test::fills().size(), 1u);
        EXPECT_EQ(gfx::test::fills()[0].x, drawn[static_cast<std::size_t>(p)].x) << p;
        EXPECT_EQ(gfx::test::fills()[0].y, drawn[static_cast<std::size_t>(p)].y) << p;
    }
}

// The S6 rows run from the earliest to the latest year of the four chronologies, here both
// G11 adjusted's (1790-2003); each column holds its chronology in its own years.
TEST_F(Cohorts, S6RowsSpanTheAdjustedG11) {
    write_s6();
    write_trees(root("raw/torn/G11oA.mxd"),
                {grown("G11OA1", 1790, 214, 610, 1), grown("G11OA2", 1840, 150, 630, 2)});
    vantle::g11g08();
    ASSERT_EQ(cfy(3), 1790);
    ASSERT_EQ(cly(3), 2003);
    const auto t = lines_of("S6.col");
    ASSERT_EQ(t.size(), 8u + (2003 - 1790 + 1));
    auto row = [&](int year) { return t[static_cast<std::size_t>(8 + year - 1790)]; };
    auto f = [](double v) { return fixtures::fmt("%8.3f", v); };
    EXPECT_EQ(row(1790), "  1790" + f(0) + f(0) + f(crn(1, 3)) + f(0) + f(0) + f(0) + f(0) + f(0));
    EXPECT_EQ(row(1798).substr(0, 30), "  1798" + f(0) + f(0) + f(crn(9, 3)));
    EXPECT_EQ(row(1798).substr(54, 8), f(crn(1, 7)));
    EXPECT_EQ(row(1800).substr(6, 8), f(crn(1, 1)));
    EXPECT_EQ(row(1999).substr(6, 8), f(crn(200, 1)));
    EXPECT_EQ(row(2003), "  2003" + f(0) + f(0) + f(crn(214, 3)) + f(0) + f(0) + f(0) + f(0) + f(0));
}

} // namespace
