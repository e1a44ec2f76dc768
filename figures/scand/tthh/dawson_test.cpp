// The Dawson temperature series: June-August means against the test's own from the values it
// wrote, the Canadian record in degrees with its missing month kept missing, strip ranges from
// the month's three records, the Canadian file's failures, and the two figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/tthh_page.h"
#include "utils/climate.h"

namespace {

using namespace detdata;

double wiggle(int k, int year) {
    const double h = std::sin(12.9898 * year + 78.233 * k) * 43758.5453;
    return h - std::floor(h) - 0.5;
}

// Station k's value of month m in a year, tenths; -999 for the one missing month given.
double tenths(int k, int m, int year) {
    return std::round(60.0 * wiggle(12 * k + m, year) + 10.0 * m + 50.0);
}

// A Dawson file 1897-2000 with one missing month.
core::Mat1<double> dawson(const std::string& path, int k, int missing_year, int missing_month) {
    core::Mat1<double> v(104, 12);
    for (int r = 1; r <= 104; ++r)
        for (int m = 1; m <= 12; ++m)
            v(r, m) = 1896 + r == missing_year && m == missing_month ? -999.0 : tenths(k, m, 1896 + r);
    EXPECT_TRUE(crcsutil::write_met(path, "Dawson test", 1897, 2000, v));
    return v;
}

// The Canadian file of n lines from 1897; a bad field in line `bad` when not 0.
void canada(int n, int bad) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        char l[128];
        std::snprintf(l, sizeof l, "2100402%4d   ", 1896 + i);
        std::string line = l;
        for (int m = 1; m <= 12; ++m) {
            const bool missing = i == 24 && m == 3;
            std::snprintf(l, sizeof l, "%6d ", missing ? -999 : static_cast<int>(tenths(3, m, 1896 + i)));
            line += i == bad && m == 5 ? "  x12 " : l;
        }
        text += line + "\n";
    }
    std::filesystem::create_directories("../../clim/canada/montemp");
    fixtures::write_file("../../clim/canada/montemp/mm2100402.txt", text);
}

class DawsonSeries : public testsupport::TthhPage {
  protected:
    DawsonSeries() : TthhPage("tthhdaw") {}
    void SetUp() override {
        TthhPage::SetUp();
        chtd_ = dawson("../../clim/canada/dawsonCHTD.dat", 1, 1950, 7);
        ghcn_ = dawson("../../clim/canada/dawsonGHCN.dat", 2, 1962, 8);
    }
    core::Mat1<double> chtd_, ghcn_;
};

TEST_F(DawsonSeries, JuneToAugustMeansAndTheirFigure) {
    scand::julaug();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::julaug);
    EXPECT_EQ(mcf, 24);
    for (const auto& [col, file] : {std::pair{49, &ghcn_}, std::pair{50, &chtd_}}) {
        EXPECT_EQ(mfy(col), 1897);
        for (int r = 1; r <= 104; ++r) {
            const auto& v = *file;
            const bool missing = v(r, 6) == -999.0 || v(r, 7) == -999.0 || v(r, 8) == -999.0;
            EXPECT_EQ(okm(r, col), missing ? 0 : 1) << col << " " << r;
            if (!missing) {
                EXPECT_NEAR(met(r, col), (v(r, 6) + v(r, 7) + v(r, 8)) / 30.0, 1e-9) << col << " " << r;
            }
        }
    }
    EXPECT_EQ(okm(1962 - 1896, 49), 0);
    EXPECT_EQ(okm(1950 - 1896, 50), 0);

    gfx::erase();
    scand::julaugd();
    testsupport::expect_captions(
        {{"CHTD Dawson Jun-Jul-Aug", 1300, 110, 12, 22}, {"GHCN Dawson Jun-Jul-Aug", 300, 110, 15, 22}});
    EXPECT_FALSE(gfx::test::texts_with("1920").empty()); // numbered years
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    testsupport::expect_redraws_same(scand::julaugd);
}

TEST_F(DawsonSeries, ThreeRecordsInDegreesAndStripRanges) {
    canada(108, 0);
    scand::cantemp();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::cantemp);
    EXPECT_EQ(mfy(25), 1897);
    EXPECT_EQ(mly(36), 2004);
    EXPECT_EQ(myr(30), 108);
    EXPECT_NEAR(met(5, 29), tenths(3, 5, 1901) / 10.0, 1e-9);
    EXPECT_NEAR(met(108, 36), tenths(3, 12, 2004) / 10.0, 1e-9);
    EXPECT_EQ(okm(24, 27), 0); // March 1920: missing, not divided
    EXPECT_EQ(met(24, 27), -999.0);
    EXPECT_EQ(okm(1950 - 1896, 7), 0);
    EXPECT_EQ(met(1950 - 1896, 7), -999.0);
    EXPECT_NEAR(met(3, 13 + 4), ghcn_(3, 5) / 10.0, 1e-9);

    gfx::erase();
    scand::cantempd();
    testsupport::expect_captions({{"Keln Dawson", 640, 100, 12, 22},
                                  {"Bax Dawson", 1300, 100, 9, 22},
                                  {"Canadian data", 1960, 100, 15, 22},
                                  {"Jan", 2420, 170, 15, 22},
                                  {"Dec", 2420, 1710, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    // Strip m spans the range of its three records over 1897-2000 and a degree each side: the
    // highest of its curves reaches 130 / (range + 2) below the top of the strip, the lowest as
    // far above the bottom (the Canadian record's 2001-2004 lie right of the frame).
    for (int m : {1, 7, 12}) {
        double lo = 1e9, hi = -1e9;
        for (int r = 1; r <= 104; ++r)
            for (const double v :
                 {chtd_(r, m), ghcn_(r, m), r == 24 && m == 3 ? -999.0 : tenths(3, m, 1896 + r)})
                if (v != -999.0)
                    lo = std::min(lo, v / 10.0), hi = std::max(hi, v / 10.0);
        const int top = 140 + 140 * (m - 1);
        double ytop = 1e9, ybottom = -1e9;
        for (const auto& l : gfx::test::lines())
            if ((l.colour == 9 || l.colour == 12 || l.colour == 15) && l.width == 1 && l.x1 != l.x2 &&
                l.y1 != l.y2 && l.y1 >= top && l.y1 <= top + 130) {
                ytop = std::min({ytop, l.y1, l.y2});
                ybottom = std::max({ybottom, l.y1, l.y2});
            }
        const double gap = 130.0 / (hi - lo + 2.0);
        EXPECT_NEAR(ytop, top + gap, 0.01) << m;
        EXPECT_NEAR(ybottom, top + 130 - gap, 0.01) << m;
    }
    EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});
    testsupport::expect_redraws_same(scand::cantempd);
}

TEST_F(DawsonSeries, CanadianFileFailuresEndTheStudy) {
    struct Case {
        int lines, bad;
        const char* box;
    };
    for (const Case& c :
         {Case{100, 0, "Read ../../clim/canada/montemp/mm2100402.txt line 101 fail err =    -1: end of file"},
          Case{108, 40,
               "Read ../../clim/canada/montemp/mm2100402.txt line 40 fail err =    22: Invalid argument"}}) {
        gfx::erase();
        canada(c.lines, c.bad);
        answer(1);
        scand::cantemp();
        EXPECT_EQ(scand::data.tthh_ready, scand::TthhReady::none);
        EXPECT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(gfx::test::texts_with("fail err").size(), 1u);
        EXPECT_NE(gfx::test::find_text(c.box), nullptr) << c.box;
    }
    std::filesystem::remove("../../clim/canada/montemp/mm2100402.txt");
    gfx::erase();
    answer(2);
    scand::cantemp();
    testsupport::expect_ended("TTHH", "../../clim/canada/montemp/mm2100402.txt", "zzz.prn", scand::cantempd);
}

} // namespace
