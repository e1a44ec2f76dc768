// TTHH responder comparison: "zzz.prn" line by line against the slots and the test's own
// least-squares slopes, a slope window of two rows, the responder runs without the last 11
// series, a group without members, the figure, and the ends on a missing file or too few series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

class RespCompare : public testsupport::TthhPage {
  protected:
    RespCompare() : TthhPage("tthhresm") {}
};

// Three responders (one original) from before 1600, then 11 non-responders, one rising (a
// horizontal fit only among them) and the earliest one from 1570.
std::vector<testsupport::TthhTree> mean_trees() {
    std::vector<testsupport::TthhTree> t = {tthh_tree("00A", 1590, 410, false, 1),
                                            tthh_tree("U1", 1600, 390, false, 2),
                                            tthh_tree("U2", 1650, 340, false, 3)};
    for (int k = 1; k <= 11; ++k)
        t.push_back(
            tthh_tree(fixtures::fmt("N%02d", k), k == 1 ? 1570 : 1600 + 20 * k, 300 - 10 * k, k == 5, 3 + k));
    return t;
}

// Least-squares slope of rows r1..r2 of slot k against 1..n.
double ls_slope(int k, int r1, int r2) {
    r2 = std::min(r2, cyr(k));
    const int n = r2 - r1 + 1;
    if (n < 2)
        return 0.0;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int j = 1; j <= n; ++j) {
        const double y = crn(r1 + j - 1, k);
        sx += j, sy += y, sxy += j * y, sxx += static_cast<double>(j) * j;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

TEST_F(RespCompare, ReportSlotsAndFigure) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", mean_trees());
    scand::ttresm();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::resm);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(cf, 16);
    EXPECT_EQ(cfy(1), 1570);
    EXPECT_EQ(cfy(11), 1590); // the responders begin later
    // Responder runs count the first three trees only.
    for (int r = 1; r <= cyr(16); ++r) {
        const int year = cfy(16) + r - 1;
        const int want = 1 + (year >= 1600 && year <= 1989) + (year >= 1650 && year <= 1989);
        ASSERT_EQ(num(r, 16), want) << year;
        ASSERT_EQ(num(r, 11), want) << year;
    }
    // The horizontal group of runs 3 and 4 has no member.
    for (int k : {14, 19})
        EXPECT_EQ(cyr(k), 0);
    EXPECT_GT(cyr(4), 0);

    const auto lines = testsupport::lines_of("zzz.prn");
    const int n = cyr(1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(20 + 1 + n + 1 + n + 10));
    const char* labels[] = {
        "All NEXP",  "All NEXP Original",  "All NEXP Update",  "All NEXP Horizontal",  "All NEXP Sloping",
        "All SF",    "All SF Original",    "All SF Update",    "All SF Horizontal",    "All SF Sloping",
        "Resp SF",   "Resp SF Original",   "Resp SF Update",   "Resp SF Horizontal",   "Resp SF Sloping",
        "Resp NEXP", "Resp NEXP Original", "Resp NEXP Update", "Resp NEXP Horizontal", "Resp NEXP Sloping"};
    const int a1 = 1601 - 1570, a2 = 1976 - 1570, b1 = 1901 - 1570;
    const auto f94 = [](double v) { return core::fmt_f(v, 9, 4); };
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(lines[k - 1], fixtures::fmt("%6d%6d%6d%6d", k, cfy(k), cly(k), cyr(k)) +
                                    f94(ls_slope(k, a1, a2)) + f94(ls_slope(k, b1, a2)) +
                                    fixtures::fmt("  %-20s", labels[k - 1]));
    EXPECT_EQ(lines[13], fixtures::fmt("%6d%6d%6d%6d", 14, 0, 0, 0) + f94(0) + f94(0) +
                             fixtures::fmt("  %-20s", labels[13]));
    // The last fitted line (slot 20, 1900-1975) in the scratch slot: the test's own line.
    {
        const double b = ls_slope(20, b1, a2);
        double my = 0;
        const int m = a2 - b1 + 1;
        for (int r = b1; r <= a2; ++r)
            my += crn(r, 20);
        my /= m;
        for (int j = 1; j <= m; ++j)
            ASSERT_NEAR(crn(b1 + j - 1, 50), my + b * (j - (m + 1) / 2.0), 1e-9) << j;
    }
    EXPECT_EQ(lines[20], "");
    for (int j = 1; j <= n; ++j) {
        std::string v = fixtures::fmt("%4d", 1569 + j), c = v;
        for (int k = 1; k <= 20; ++k) {
            v += fixtures::fmt("%6.3f", crn(j, k));
            c += fixtures::fmt("%6d", num(j, k));
        }
        ASSERT_EQ(lines[20 + j], v) << j;
        ASSERT_EQ(lines[21 + n + j], c) << j;
    }
    EXPECT_EQ(lines[21 + n], "");
    for (int k = 1; k <= 10; ++k) {
        long long total = 0;
        for (int j = 1; j <= n; ++j)
            total += num(j, k);
        EXPECT_EQ(lines[21 + 2 * n + k], fixtures::fmt("%7d%7lld", k, total));
    }

    gfx::erase();
    scand::ttresmd();
    testsupport::expect_captions({{"Chronology", 205, 100, 15, 22},
                                  {"Original", 550, 100, 12, 22},
                                  {"Update", 900, 100, 9, 22},
                                  {"Horizontal", 1250, 100, 11, 22},
                                  {"Sloping", 1600, 100, 2, 22},
                                  {"a) NEXP All Trees", 250, 170, 15, 22},
                                  {"b) Signal Free NEXP", 250, 520, 15, 22},
                                  {"c) Signal Free Responders", 250, 870, 15, 22},
                                  {"d) NEXP Responders", 250, 1220, 15, 22}});
    // Horizontal curves (colour 11) in the first two panels only.
    for (const auto& l : gfx::test::lines())
        if (l.colour == 11)
            ASSERT_LT(l.y1, 830);
    testsupport::expect_redraws_same(scand::ttresmd);
}

// Every tree ends in 1901: the 1900-1975 window of the slots from 1570 holds two rows, and its
// slope is the rise from 1900 to 1901.
TEST_F(RespCompare, TwoRowWindowHasTheSlopeOfItsTwoValues) {
    auto t = mean_trees();
    for (auto& tree : t)
        tree.w.resize(static_cast<std::size_t>(1902 - tree.fy));
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", t);
    scand::ttresm();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::resm);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GE(lines.size(), 20u);
    const int r1900 = 1900 - 1569;
    for (int k : {1, 6}) { // all trees, from 1570
        SCOPED_TRACE(k);
        ASSERT_EQ(cfy(k), 1570);
        ASSERT_EQ(cyr(k), r1900 + 1);
        const double rise = crn(r1900 + 1, k) - crn(r1900, k);
        EXPECT_GT(std::abs(rise), 5e-5);
        EXPECT_EQ(lines[k - 1].substr(33, 9), core::fmt_f(rise, 9, 4));
    }
}

TEST_F(RespCompare, EndsOnMissingFileOrTooFewSeries) {
    answer(2);
    scand::ttresm();
    testsupport::expect_ended("TTHH", "../../raw/tthh/tthh_allm.raw", "zzz.prn", scand::ttresmd);

    auto t = mean_trees();
    t.resize(11);
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", t);
    answer();
    scand::ttresm();
    EXPECT_EQ(testsupport::messages().back(),
              "The TTHH mean-tree file holds 11 series or fewer: none is left");
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));
}

} // namespace
