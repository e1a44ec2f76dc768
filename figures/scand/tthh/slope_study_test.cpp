// TTHH slope study: the per-year means, deviations and ratios against the test's own two-pass
// computation (deviation 0 under three series, a year without rings missing), the report line
// by line, the June-August climate mean, the figure and a missing Dawson file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

class SlopeStudy : public testsupport::TthhPage {
  protected:
    SlopeStudy() : TthhPage("tthhslope") {}
    static void dawson() {
        std::filesystem::copy_file(std::filesystem::path(TR_SOURCE_DIR) /
                                       "demo/sets/clim/canada/dawsonCHTD.dat",
                                   "../../clim/canada/dawsonCHTD.dat");
    }
};

// 1580-1589 one tree, 1590-1699 two, then three and from 1900 four; no ring in 1650. The third
// name is longer than 8 characters.
void write_site() {
    std::vector<testsupport::TthhTree> t = {
        tthh_tree("T1", 1580, 420, false, 1), tthh_tree("T2", 1590, 410, true, 2),
        tthh_tree("LONGNAME12", 1700, 300, false, 3), tthh_tree("T4", 1900, 100, false, 4)};
    t[0].w[1650 - 1580] = -5;
    t[1].w[1650 - 1590] = -5;
    std::string text; // Heidelberg blocks keep names of more than 8 characters
    for (const auto& tree : t)
        text += fixtures::heidel(tree.name, tree.fy, tree.w, "1/100 mm");
    fixtures::write_file("../../raw/tthh/tthh.raw", text);
}

TEST_F(SlopeStudy, SpreadByYearReportAndFigure) {
    write_site();
    dawson();
    scand::ttslope();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::slope);
    ASSERT_EQ(cfy(1), 1580);
    ASSERT_EQ(cyr(1), 420);

    // Present indices by year: dx (no signal-free) and ax (signal-free).
    std::map<int, std::vector<double>> plain, free;
    for (int i = 1; i <= nc; ++i)
        for (int k = 0; k < yr(i); ++k)
            if (xok(ad(i) + k) == 1) {
                plain[fy(i) + k].push_back(dx(ad(i) + k));
                free[fy(i) + k].push_back(ax(ad(i) + k));
            }
    const auto moments = [](const std::vector<double>& v, double& mean, double& sd) {
        mean = 0;
        for (double x : v)
            mean += x;
        mean /= static_cast<double>(v.size());
        double d = 0;
        for (double x : v)
            d += (x - mean) * (x - mean);
        sd = v.size() < 3 ? 0.0 : std::sqrt(std::max(d, 0.001) / static_cast<double>(v.size() - 1));
    };
    int two_series = 0;
    for (int r = 1; r <= cyr(1); ++r) {
        const int year = 1579 + r;
        SCOPED_TRACE(year);
        if (year == 1650) {
            for (int s = 10; s <= 15; ++s) {
                ASSERT_EQ(okc(r, s), 0);
                ASSERT_EQ(crn(r, s), 0.0);
            }
            continue;
        }
        struct Set {
            const std::vector<double>& v;
            int mean, sd, ratio;
        };
        for (const Set& s : {Set{plain.at(year), 10, 11, 14}, Set{free.at(year), 12, 13, 15}}) {
            double m = 0, sd = 0;
            moments(s.v, m, sd);
            ASSERT_EQ(num(r, s.mean), static_cast<int>(s.v.size()));
            ASSERT_EQ(okc(r, s.mean), 1);
            ASSERT_NEAR(crn(r, s.mean), m, 1e-12);
            ASSERT_NEAR(crn(r, s.sd), sd, 1e-12);
            ASSERT_NEAR(crn(r, s.ratio), sd / m, 1e-12);
        }
        two_series += plain.at(year).size() == 2;
    }
    EXPECT_EQ(two_series, 109);

    // The report: name cut to 8, number, ring means of ax and dx, slot means over its years.
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 4u);
    const char* names[] = {"T1      ", "T2      ", "LONGNAME", "T4      "};
    for (int i = 1; i <= 4; ++i) {
        double a = 0, d = 0, s1 = 0, s2 = 0;
        for (int k = 0; k < yr(i); ++k) {
            a += ax(ad(i) + k);
            d += dx(ad(i) + k);
            s1 += crn(fy(i) - 1580 + 1 + k, 1);
            s2 += crn(fy(i) - cfy(2) + 1 + k, 2);
        }
        EXPECT_EQ(lines[i - 1], fixtures::fmt("%s%6d%8.3f%8.3f%8.3f%8.3f", names[i - 1], i, a / yr(i),
                                              d / yr(i), s1 / yr(i), s2 / yr(i)));
    }
    // Climate series 1: the June-August mean of the file's first year.
    EXPECT_EQ(mfy(1), 1897);
    EXPECT_NEAR(met(1, 1), (113 + 147 + 118) / 3.0, 1e-9);

    gfx::erase();
    scand::ttsloped();
    testsupport::expect_captions({{"Negative Exponential", 420, 160, 12, 22},
                                  {"Signal Free", 420, 640, 12, 22},
                                  {"Standard Deviation", 1520, 160, 9, 22}});
    // A bar for every year 1601-1999 but 1650 in each panel.
    int bars = 0;
    for (const auto& f : gfx::test::fills())
        bars += f.colour == 7 && f.x.size() == 4;
    EXPECT_EQ(bars, 2 * 398);
    testsupport::expect_redraws_same(scand::ttsloped);
}

TEST_F(SlopeStudy, MissingDawsonFileEndsTheStudy) {
    write_site();
    answer(2);
    scand::ttslope();
    testsupport::expect_ended("TTHH", "../../clim/canada/dawsonCHTD.dat", "zzz.prn", scand::ttsloped);
}

} // namespace
