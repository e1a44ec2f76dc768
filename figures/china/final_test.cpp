// The final chronologies: the yearly report before the z-scores, z-scores over the flagged years
// of the period the data have and applied to every year, the spline stiffness put back; the
// sites' weighted two-curve mean and the slot report; both figures; and every study of the
// site group ending on a missing file.
#include "figures/china/final.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/detrend.h"
#include "figures/china/chinav.h"
#include "figures/china/groups.h"
#include "figures/china/paper.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/frame_check.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class ChinaFinal : public chtest::ChinaStudy {
  protected:
    ChinaFinal() : ChinaStudy("chinafinal") {}
};

// The merged file: 14 trees from -500, one every 180 years, of up to 420 rings to 2000; one
// missing ring.
void final_write_merged(int first = -500) {
    std::vector<chtest::Ser> trees;
    for (int i = 0; i < 14; ++i) {
        const int fy0 = first + 180 * i;
        std::vector<int> v = chtest::wave(std::min(420, 2001 - fy0), 900 + 37 * i, 1 + i % 3, 1);
        if (i == 4)
            v[50] = -1;
        trees.push_back({"ALL" + std::to_string(i + 10), fy0, v});
    }
    ttest::raw("raw/bbb/Allm.raw", trees);
}

TEST_F(ChinaFinal, ReportBeforeTheZScoresOverThePeriodTheDataHave) {
    final_write_merged();
    cdsp = 37;
    gfx::test::click(2800, 50);
    china::chinav(50, 3);
    EXPECT_EQ(cdsp, 37);
    EXPECT_EQ(idb, 1);
    ASSERT_EQ(cfy(1), -500);
    ASSERT_EQ(cly(1), 2000);
    const int n = cyr(1);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(lines[0], "  Year Count    1RCS    4RCS  Normal");
    for (int c = 0; c < 3; ++c) {
        const int s = 1 + 2 * c;
        SCOPED_TRACE(s);
        EXPECT_EQ(cfy(s), -500);
        // The report's values (before the z-scores): mean and spread over -500 to 1600.
        std::vector<double> before(static_cast<std::size_t>(n + 1));
        double sum = 0.0;
        int m = 0;
        for (int r = 1; r <= n; ++r) {
            int year = 0, count = 0;
            double v[3];
            ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(r)].c_str(), "%6d%6d%8lf%8lf%8lf", &year,
                                  &count, &v[0], &v[1], &v[2]),
                      5);
            ASSERT_EQ(year, -501 + r);
            EXPECT_EQ(count, num(r, 1));
            before[static_cast<std::size_t>(r)] = v[c];
            if (year <= 1600 && okc(r, s) == 1) {
                sum += v[c];
                ++m;
            }
        }
        const double mean = sum / m;
        double q = 0.0;
        for (int r = 1; r <= 2101; ++r)
            if (okc(r, s) == 1)
                q += (before[static_cast<std::size_t>(r)] - mean) *
                     (before[static_cast<std::size_t>(r)] - mean);
        const double sd = std::sqrt(q / (m - 1));
        // Every year, before -1000 as after 1600, z-scored with them (the report rounds to 0.001).
        for (int r = 1; r <= n; ++r)
            EXPECT_NEAR(crn(r, s), (before[static_cast<std::size_t>(r)] - mean) / sd, 0.002 / sd) << r;
        // The slot's own z-scores over the flagged years of -500 to 1600: mean 0, spread 1.
        double zs = 0.0, zq = 0.0;
        for (int r = 1; r <= 2101; ++r)
            if (okc(r, s) == 1) {
                zs += crn(r, s);
                zq += crn(r, s) * crn(r, s);
            }
        EXPECT_NEAR(zs / m, 0.0, 1e-9);
        EXPECT_NEAR((zq - zs * zs / m) / (m - 1), 1.0, 1e-9);
        EXPECT_EQ(cfy(s + 1), -500);
        EXPECT_EQ(cyr(s + 1), n);
    }
    testsupport::expect_captions({
        {"One-curve RCS", 400, 145, 15, 22},
        {"Four-curve RCS", 1000, 145, 9, 22},
        {"Four-curve RCS, Normal", 1600, 145, 12, 22},
        {"a) Smoothed Chronology", 800, 225, 15, 22},
        {"b)", 1950, 225, 15, 22},
        {"c) High-frequency Chronology", 800, 705, 15, 22},
    });
    // Sample depths to 2007 in each panel, from -500, 1901 and 1801: one corner per year and two
    // on the base line. A few trees a year still take the scale top of 900 (the floor 800).
    std::vector<std::size_t> corners;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            corners.push_back(f.x.size());
    ASSERT_GE(corners.size(), 3u); // the three profiles come first
    corners.resize(3);
    EXPECT_EQ(corners, (std::vector<std::size_t>{2508 + 2, 107 + 2, 207 + 2}));
    for (const auto& [x, y] : {std::pair{1758, 190}, {2408, 190}, {2408, 660}}) {
        bool found = false;
        for (const auto& t : gfx::test::texts())
            found |= t.text == "900" && t.x == x && t.y == y;
        EXPECT_TRUE(found) << x << " " << y;
    }
    chtest::expect_same_redraw(china::chron1d);
    grl = 0;
    gfx::test::click(2800, 50);
    china::chinav(2, 50);
    EXPECT_EQ(grl, 200);
    EXPECT_EQ(grt, 660);
    EXPECT_TRUE(fs::exists("china/ch50.eps"));
}

// Trees from -1010: the z-scores' mean and spread take -1000 to 1600 and leave out the ten
// years before -1000 and those after 1600; checked against the engine's chronology run again
// with each slot's options, at a tolerance far below one year's weight in the mean.
TEST_F(ChinaFinal, ZScorePeriodStartsAtMinusOneThousand) {
    final_write_merged(-1010);
    china::chron1();
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(cfy(1), -1010);
    struct Run {
        int slot, srcno, idb;
    };
    for (const Run& run : {Run{1, 1, 1}, Run{3, 4, 1}, Run{5, 4, 2}}) {
        SCOPED_TRACE(run.slot);
        crcsutil::det_default();
        cdsp = 50;
        sfo = 2;
        idt = -2;
        src = run.srcno == 1 ? 1 : 2;
        srcno = run.srcno;
        idb = run.idb;
        cf = 30;
        stand::detrend();
        idb = 1;
        ASSERT_EQ(cfy(30), -1010);
        double sum = 0.0, q = 0.0;
        int m = 0;
        for (int r = 1; r <= cyr(30); ++r)
            if (okc(r, 30) == 1 && cfy(30) + r - 1 >= -1000 && cfy(30) + r - 1 <= 1600) {
                sum += crn(r, 30);
                ++m;
            }
        const double mean = sum / m;
        for (int r = 1; r <= cyr(30); ++r)
            if (okc(r, 30) == 1 && cfy(30) + r - 1 >= -1000 && cfy(30) + r - 1 <= 1600)
                q += (crn(r, 30) - mean) * (crn(r, 30) - mean);
        const double sd = std::sqrt(q / (m - 1));
        for (int r = 1; r <= cyr(30); ++r)
            if (okc(r, 30) == 1)
                ASSERT_NEAR(crn(r, run.slot), (crn(r, 30) - mean) / sd, 1e-9) << r;
    }
}

TEST_F(ChinaFinal, SitesTwoCurveMeanAndSlotReport) {
    chtest::write_sites();
    cdsp = 37;
    gfx::test::click(2800, 50);
    china::chinav(51, 3);
    EXPECT_EQ(cdsp, 37);
    EXPECT_EQ(idb, 1);
    ASSERT_EQ(cfy(1), -99);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "  Slot First  Last   Len");
    EXPECT_EQ(lines[1], "     1   -99  2000  2100");
    EXPECT_EQ(lines[31], "    31     1  2080  2080");
    EXPECT_EQ(lines[32], "    32  2041  2100    60");
    testsupport::expect_captions({
        {"DLH", 200, 95, 9, 22},
        {"Chin006", 2000, 95, 15, 22},
        {"Four-curve RCS, Mean Index for each Site", 350, 170, 15, 22},
        {"All sites One-curve RCS", 1450, 1210, 12, 22},
        {"Each site Two-curve RCS", 850, 1210, 9, 22},
        {"All sites Four-curve RCS", 250, 1210, 15, 22},
    });
    // The last panel's texts under its grid line at 1.0: no grid line, frame edge or tick
    // (horizontal lines, vertical ones shorter than a panel) meets their letters, descenders a
    // third of the height under the baseline included.
    for (const char* text :
         {"All sites One-curve RCS", "Each site Two-curve RCS", "All sites Four-curve RCS"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t, testsupport::grid_or_tick), std::vector<std::string>{})
            << text;
    }
    chtest::expect_same_redraw(china::chron2d);
    grt = 0;
    gfx::test::click(2800, 50);
    china::chinav(2, 51);
    EXPECT_EQ(grt, 1160);

    // Before 1941 only DLH covers a year: the mean is DLH's own two-curve chronology there.
    const auto mean = crn;
    const auto depth = num;
    ASSERT_TRUE(study::read_group("China", {"../../raw/bbb/DLHm.raw"}));
    crcsutil::det_default();
    idb = 2;
    src = 2;
    srcno = 2;
    cf = 100;
    stand::detrend();
    ASSERT_EQ(cfy(100), -99);
    for (int p : {1, 700, 1031, 2040}) {
        EXPECT_EQ(depth(p, 38), num(p, 100)) << p;
        EXPECT_NEAR(mean(p, 38), crn(p, 100), 1e-12) << p;
    }
}

// With no data, each study of the set ends after the reader's message and the set's, writes no
// report and leaves its figure empty.
TEST_F(ChinaFinal, EveryStudyEndsOnAMissingFile) {
    struct Case {
        void (*study)();
        void (*draw)();
        const char* path;
    };
    const Case cases[] = {
        {china::chron1, china::chron1d, "../../raw/bbb/Allm.raw"},
        {china::chron2, china::chron2d, "../../raw/bbb/DLHm.raw"},
        {china::figure2, china::figure2d, "../../raw/bbb/DLHm.raw"},
        {china::figure2, china::figure3d, "../../raw/bbb/DLHm.raw"},
        {[] { china::bbb_group(2); }, [] { china::bbb_groupd(2); }, "../../raw/bbb/DLHm.raw"},
        {[] { china::bbb_sdev(1); }, china::bbb_sdevd, "../../raw/bbb/DLHm.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gfx::erase();
        cdsp = 41;
        answer(2);
        c.study();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(cdsp, 41);
        testsupport::expect_ended("China", c.path, "zzz.prn", c.draw);
    }
}

} // namespace
