// Windowed RBar and EPS of the site group: the window centres and the report, RBar and EPS
// against a per-window Pearson computation made here, entry 73's two sites, a group too short
// for a window, the figure and its redraw, a missing site file.
#include "figures/china/eps_rep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "series/store.h"
#include "testing/china_sites.h"
#include "testing/frame_check.h"
#include "utils/running_eps.h"

namespace {

using namespace detdata;
using ctest::Ser;
namespace fs = std::filesystem;

class EpsRep : public ctest::Sites {
  protected:
    // One series a site over 1001-1500 (rows 1 to 500 of slot 1 hold 7 series or more), DLH a
    // second one over 1150-1420; each `years` long from 1001 when shorter.
    static void write_group(int years = 500) {
        std::vector<std::vector<Ser>> sites;
        for (int k = 1; k <= 7; ++k) {
            std::vector<Ser> s{ctest::grown("R" + std::to_string(k), 1001, years, 400 + 80 * k, 3 * k)};
            if (k == 1 && years == 500)
                s.push_back(ctest::grown("R8", 1150, 271, 700, 31));
            sites.push_back(s);
        }
        ctest::write_sites(sites);
    }
    // Pearson correlation of the rings of series a and b in years y1..y2 from pool array v.
    static double pearson(const core::Vec1<double>& v, int a, int b, int y1, int y2) {
        const int n = y2 - y1 + 1;
        double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        for (int y = y1; y <= y2; ++y) {
            const double x = v(ad(a) + y - fy(a)), z = v(ad(b) + y - fy(b));
            sa += x;
            sb += z;
            saa += x * x;
            sbb += z * z;
            sab += x * z;
        }
        return (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
    }
    // Mean correlation over the pairs covering the window of centre row c.
    static double rbar(const core::Vec1<double>& v, int c) {
        const int y1 = cfy(1) + c - 101, y2 = y1 + 199;
        double s = 0.0;
        int n = 0;
        for (int a = 1; a <= nc; ++a)
            for (int b = a + 1; b <= nc; ++b)
                if (fy(a) <= y1 && ly(a) >= y2 && fy(b) <= y1 && ly(b) >= y2) {
                    s += pearson(v, a, b, y1, y2);
                    ++n;
                }
        return n > 0 ? s / n : 0.0;
    }
};

TEST_F(EpsRep, CentresReportAndRBarOfEachWindow) {
    write_group();
    china::eps_rep(2);
    ASSERT_EQ(nc, 8);
    ASSERT_EQ(cfy(1), 1001);
    EXPECT_EQ(cfy(2), 101);
    EXPECT_EQ(cly(2), 401);
    EXPECT_EQ(cyr(2), 301);
    for (int c : {101, 160, 250, 320, 401}) {
        SCOPED_TRACE(c);
        const double rs = rbar(dx, c), rr = rbar(crcsutil::eps_rcs, c), n = num(c, 1);
        EXPECT_NEAR(crn(c, 8), rs, 1e-9);
        EXPECT_NEAR(crn(c, 11), rr, 1e-9);
        EXPECT_NEAR(crn(c, 16), n * rs / (rs * (n - 1) + 1), 1e-9);
        EXPECT_NEAR(crn(c, 17), n * rr / (rr * (n - 1) + 1), 1e-9);
    }
    const auto t = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(t.size(), 2u + 301u + 1u + 500u);
    EXPECT_EQ(t[0], "Range 1001 1500  fy  1101  ly 1401");
    EXPECT_EQ(t[1], "  Year Count sp RBar RC RBar sp EPS RC EPS  efECS aefEPS");
    std::string row = core::fmt_i(1101, 6) + core::fmt_i(num(101, 1), 6) + core::fmt_f(crn(101, 8), 8, 2) +
                      core::fmt_f(crn(101, 11), 8, 2);
    for (int s = 16; s <= 19; ++s)
        row += core::fmt_f(crn(101, s), 7, 2);
    EXPECT_EQ(t[2], row);
    EXPECT_EQ(t[303], "  Year Count      CRN     dCRN    dSDev   ScSDev    OSDev");
    std::string year = core::fmt_i(1001, 6) + core::fmt_i(num(1, 1), 6);
    for (int s = 1; s <= 6; ++s)
        year += core::fmt_f(crn(1, s), 9, 4);
    EXPECT_EQ(t[304], year);
}

TEST_F(EpsRep, EntrySeventyThreeTakesDlhAndGmOnly) {
    write_group();
    answer(); // no year of more than 3 series
    china::eps_rep(1);
    EXPECT_EQ(nc, 3);
    int most = 0;
    for (int r = 1; r <= cyr(1); ++r)
        most = std::max(most, num(r, 1));
    EXPECT_EQ(most, 3);
    // No year of more than 3 series: no window; the figure has its two frames only.
    EXPECT_EQ(cyr(2), 0);
    const auto t = testsupport::lines_of("zzz.prn");
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0], "Range    0    0  fy     0  ly    0");
    EXPECT_EQ(t[2], "  Year Count      CRN     dCRN    dSDev   ScSDev    OSDev");
    gfx::erase();
    china::eps_repd();
    EXPECT_NE(gfx::test::find_text("RBar Values"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Spline RBar"), nullptr);
    EXPECT_TRUE(ctest::lines_in(2).empty());
}

TEST_F(EpsRep, FigureToTheLastCentreButOne) {
    write_group();
    china::eps_rep(2);
    gfx::erase();
    china::eps_repd();
    testsupport::expect_captions({{"Spline RBar", 2430, 160, 15, 22},
                                  {"RCS RBar", 2430, 200, 12},
                                  {"Spline EPS", 2510, 520, 15},
                                  {"RCS EPS", 2510, 560, 2},
                                  {"RCS adj eff EPS", 2510, 600, 12}});
    // Each panel's legends right of its frame, the EPS panel's past its depth scale (inside the
    // frame the sample-depth area would lie under them), and no top label of the EPS panel by the
    // RBar floor 10 above it: no line of the page (curve, grid line, tick) meets the legends.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    for (const char* text : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS adj eff EPS"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    // The RCS EPS from centre 101 to 400: 300 points, 299 segments across the whole box.
    const auto eps = ctest::lines_in(2);
    ASSERT_EQ(eps.size(), 299u);
    EXPECT_NEAR(eps.front().x1, 200.0, 1e-6);
    EXPECT_NEAR(eps.back().x2, 2400.0, 1e-6);
    expect_redraw(74, china::eps_repd);
}

TEST_F(EpsRep, AMissingSiteFileEndsTheStudy) {
    write_group();
    fs::remove("../../raw/bbb/ZMSXm.raw");
    answer(2);
    china::eps_rep(2);
    testsupport::expect_ended("China", "../../raw/bbb/ZMSXm.raw", "zzz.prn", china::eps_repd);
}

} // namespace
