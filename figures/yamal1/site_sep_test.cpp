// Entries 61 to 64 on the demo data: the site means and their smooths against independent
// calls, the separate runs against runs of each site alone, both "zzz.prn" layouts rebuilt line
// by line from those runs, the figures through the display list, and the end on a missing site.
#include "figures/yamal1/site_sep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::colours_in;
using ytest::display;
using ytest::expect_redrawn;
using ytest::List;

class SiteSep : public testsupport::SetsPage {
  protected:
    SiteSep() : SetsPage(yamal1::reset) {}
};

std::set<int> all_sites() {
    std::set<int> s;
    for (int k = 1; k <= 12; ++k)
        s.insert(k);
    return s;
}

// Entries 61 and 63: the same site separation under the 100-year spline and under one RCS
// curve; slot k + 24 is the 10-year spline of slot k over its years with rings.
TEST_F(SiteSep, CommonRunsAndTheirSmooths) {
    struct Case {
        void (*study)();
        int idt;
        const char* title;
    };
    for (const Case& c : {Case{yamal1::yml_sep100, 100, "a) 100-year Spline, Sig free ON"},
                          Case{yamal1::yml_sep, -2, "a) One-curve Signal-free RCS"}}) {
        SCOPED_TRACE(c.title);
        c.study();
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(idt, c.idt);
        EXPECT_EQ(sfo, 2);
        EXPECT_EQ(src, 1);
        EXPECT_EQ(cf, 13);
        EXPECT_EQ(core::rtrim(cnam(30)), c.title);
        std::vector<std::vector<double>> smooth(13, std::vector<double>(kYearCap + 1));
        for (int k = 1; k <= 12; ++k)
            for (int r = 1; r <= kYearCap; ++r)
                smooth[k][static_cast<std::size_t>(r)] = crn(r, 24 + k);
        const int rows = cyr(13);
        // The site means are those of the separation under the same options.
        std::vector<double> mean1(static_cast<std::size_t>(rows) + 1);
        for (int r = 1; r <= rows; ++r)
            mean1[static_cast<std::size_t>(r)] = crn(r, 1);
        crcsutil::det_default();
        sfo = 2;
        idt = c.idt;
        ASSERT_TRUE(yamal1::yml_sepx(12));
        for (int r = 1; r <= rows; ++r)
            ASSERT_EQ(crn(r, 1), mean1[static_cast<std::size_t>(r)]) << r;
        for (int k = 1; k <= 12; ++k) {
            const int n = cyr(k);
            std::vector<double> g(static_cast<std::size_t>(n) + 1);
            stand::spline_miss(n, core::Span1<const double>(crn.column(k) + cfy(k) - 1, n), 10,
                               core::Span1<double>(g.data() + 1, n),
                               core::Span1<const int>(okc.column(k) + cfy(k) - 1, n));
            for (int i = 1; i <= n; ++i)
                ASSERT_NEAR(smooth[k][static_cast<std::size_t>(cfy(k) + i - 1)],
                            g[static_cast<std::size_t>(i)], 1e-12)
                    << k << " " << i;
        }
    }
}

// Entry 63's figure: two panels 1601-2005, every site, the site codes, both titles; PM0's year
// without rings is a gap in both panels; redrawn and saved alike.
TEST_F(SiteSep, CommonFigure) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(63, 63);
    ASSERT_TRUE(testsupport::messages().empty());
    testsupport::expect_captions({{"a) One-curve Signal-free RCS", 700, 180, 15, 22},
                                  {"b) As above but 10-year Smoothed", 700, 590, 15, 22},
                                  {"SUB", 250, 105, 1, 22},
                                  {"KHA", 1900, 105, 12, 22}});
    EXPECT_EQ(colours_in(150, 550), all_sites());
    EXPECT_EQ(colours_in(560, 960), all_sites());
    // PM0 (colour 5): a row inside its span without rings; no line of colour 5 crosses its year.
    int gap = 0;
    for (int r = cfy(5); r <= cly(5); ++r)
        if (num(r, 5) == 0)
            gap = cfy(13) + r - 1;
    ASSERT_GT(gap, 1601);
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != 5 || l.x1 == l.x2)
            continue;
        const double y1 = 1601.0 + (l.x1 - 200.0) * 404.0 / 2200.0,
                     y2 = 1601.0 + (l.x2 - 200.0) * 404.0 / 2200.0;
        EXPECT_FALSE(std::min(y1, y2) < gap - 0.5 && std::max(y1, y2) > gap - 0.5) << y1 << " " << y2;
        EXPECT_FALSE(std::min(y1, y2) < gap + 0.5 && std::max(y1, y2) > gap + 0.5) << y1 << " " << y2;
    }
    const List shown = display();
    gfx::erase();
    yamal1::yml_sepd();
    expect_redrawn(shown, display());
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 63);
    EXPECT_TRUE(fs::exists("yamal/ym163.eps"));
}

// Entries 62 and 64: slot k is site k's curve 12 of a run on the site alone, slot 12 + k its
// chronology; both reports rebuilt from those runs; entry 62 with signal-free off says so.
TEST_F(SiteSep, SeparateRunsAndTheirReports) {
    yamal1::yml_sepr();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 24);
    const std::vector<std::string> report = testsupport::lines_of("zzz.prn");
    std::vector<std::vector<double>> curve(13, std::vector<double>(kClassCap + 1));
    std::vector<std::vector<int>> counts(25, std::vector<int>(kYearCap + 1));
    std::vector<std::array<int, 3>> spans(36);
    for (int s = 1; s <= 35; ++s)
        spans[s] = {cfy(s), cly(s), cyr(s)};
    for (int s = 1; s <= 24; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            counts[s][static_cast<std::size_t>(r)] = num(r, s);
    for (int k = 1; k <= 12; ++k)
        for (int a = 1; a <= kClassCap; ++a)
            curve[k][static_cast<std::size_t>(a)] = crn(a, k);

    // Each site alone.
    std::vector<std::array<int, 2>> years(13);
    int oldest = 0, first = 9999, last = -9999;
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    for (int k = 1; k <= 12; ++k) {
        study::empty_store();
        ASSERT_TRUE(study::read_more("Yamal", {core::rtrim(cnam(k))}));
        cf = 90;
        stand::detrend();
        EXPECT_EQ(spans[k], (std::array<int, 3>{sfy(12), sly(12), sly(12) - sfy(12) + 1})) << k;
        for (int a = 1; a <= sly(12); ++a) {
            ASSERT_EQ(curve[k][static_cast<std::size_t>(a)], a < sfy(12) ? 0.0 : msmo(a, 12))
                << k << " " << a;
            ASSERT_EQ(counts[k][static_cast<std::size_t>(a)], a < sfy(12) ? 0 : mcnt(a, 12)) << k << " " << a;
        }
        years[k] = {cfy(90), cly(90)};
        oldest = std::max(oldest, sly(12));
        first = std::min(first, cfy(90));
        last = std::max(last, cly(90));
    }
    EXPECT_EQ(spans[35], (std::array<int, 3>{first, last, last - first + 1}));
    // The report: spans by site label, counts and curves by age, depths by year.
    ASSERT_EQ(report.size(), static_cast<std::size_t>(1 + 12 + 4 + oldest + 3 + 1 + (last - first + 1)));
    EXPECT_EQ(report[0], "Name    Start  End");
    EXPECT_EQ(report[1], fixtures::fmt("SUB site%5d%5d", spans[1][0], spans[1][1]));
    EXPECT_EQ(report[12], fixtures::fmt("KHAD sit%5d%5d", spans[12][0], spans[12][1]));
    EXPECT_EQ(report[13], "");
    EXPECT_EQ(report[14], "Column 1     = Ring Age");
    EXPECT_EQ(report[16], "Column 14-25 = Site smoothed RCS curve");
    for (int a = 1; a <= oldest; ++a) {
        std::string l = fixtures::fmt("%4d", a);
        for (int k = 1; k <= 12; ++k)
            l += fixtures::fmt("%4d", counts[k][static_cast<std::size_t>(a)]);
        for (int k = 1; k <= 12; ++k)
            l += fixtures::fmt("%7.3f", curve[k][static_cast<std::size_t>(a)]);
        ASSERT_EQ(report[static_cast<std::size_t>(16 + a)], l) << a;
    }
    std::size_t at = static_cast<std::size_t>(17 + oldest);
    EXPECT_EQ(report[at], "");
    EXPECT_EQ(report[at + 1], "Column 1     = Calendar Year");
    EXPECT_EQ(report[at + 2], "Column 2-13  = Site sample counts");
    EXPECT_EQ(report[at + 3], fixtures::fmt("%6d%6d%6d%6d", first, last, last - first + 1, last - first + 1));
    for (int y = first; y <= last; ++y) {
        std::string l = fixtures::fmt("%6d", y);
        for (int k = 1; k <= 12; ++k) {
            // The engine's depth of site k's chronology in year y, 0 outside its years.
            const int r = y - first + 1;
            l += fixtures::fmt("%4d", counts[12 + k][static_cast<std::size_t>(r)]);
            if (y < years[k][0] || y > years[k][1])
                ASSERT_EQ(counts[12 + k][static_cast<std::size_t>(r)], 0) << k << " " << y;
        }
        ASSERT_EQ(report[at + 4 + static_cast<std::size_t>(y - first)], l) << y;
    }
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(spans[12 + k][0], years[k][0] - first + 1) << k;

    // Entry 62 with signal-free off: its span table and the panel text.
    yamal1::yml_sep3r(1);
    EXPECT_EQ(sfo, 1);
    EXPECT_EQ(core::rtrim(cnam(43)), "Sig-free Off");
    const std::vector<std::string> spans62 = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(spans62.size(), 25u);
    EXPECT_EQ(spans62[0], "Name    Start  End");
    EXPECT_EQ(spans62[4], fixtures::fmt("JAH site%6d%6d%6d", cfy(4), cly(4), cyr(4)));
    EXPECT_EQ(spans62[24], fixtures::fmt("KHAD sit%6d%6d%6d", cfy(24), cly(24), cyr(24)));
    EXPECT_EQ(cfy(24), years[12][0]);
}

// Entry 62 drawn by age and by year, entry 64's counts by age and by year; each saved.
TEST_F(SiteSep, SeparateFigures) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(62, 62);
    ASSERT_TRUE(testsupport::messages().empty());
    testsupport::expect_captions({{"a) Separate RCS Curves", 700, 180, 15, 22},
                                  {"b) Separate Chronologies", 700, 730, 15, 22},
                                  {"Sig-free On", 1400, 730, 15, 22},
                                  {"YX0", 1600, 105, 10, 22}});
    EXPECT_EQ(colours_in(150, 550), all_sites());
    EXPECT_EQ(colours_in(700, 1100), all_sites());
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 62);
    EXPECT_TRUE(fs::exists("yamal/ym162.eps"));

    gfx::erase();
    gfx::test::click(2800, 50);
    yamal1::yam1v(64, 2);
    testsupport::expect_captions(
        {{"b) Counts by Age", 800, 180, 15, 22}, {"c) Counts by Year", 800, 830, 15, 22}});
    EXPECT_EQ(colours_in(150, 650), all_sites());
    EXPECT_EQ(colours_in(800, 1300), all_sites());
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 64);
    EXPECT_TRUE(fs::exists("yamal/ym164.eps"));
}

TEST_F(SiteSep, MissingSiteEndsTheStudies) {
    fs::remove("../../raw/yam/tnl.rwl");
    for (void (*study)() : {yamal1::yml_sep, yamal1::yml_sepr}) {
        gfx::erase();
        testsupport::answer_boxes(2);
        study();
        testsupport::expect_ended("Yamal", "../../raw/yam/tnl.rwl", "zzz.prn", yamal1::yml_seprd);
        gfx::erase();
        yamal1::yml_sepd();
        EXPECT_TRUE(gfx::test::lines().empty());
    }
}

} // namespace
