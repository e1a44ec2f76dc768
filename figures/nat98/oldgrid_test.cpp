// Old grid-box regional temperature: region rules on crafted box centres, seasonal box means,
// cos-latitude weights (times the months present in the June-August twin), the one-box region,
// and the written files.
#include "figures/nat98/oldgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using testsupport::messages;

// Box centres (latitude, longitude), one or more per region rule; the rest lie where only "all"
// takes them.
constexpr double kBox[][2] = {{62.5, 140}, {65, 100}, {65, 50},    {55, 10},   {45, 5},  {37, -5},
                              {40, 12},    {50, -99}, {62.5, -99}, {40, -110}, {43, 23}, {43, 20}};
constexpr int kCrafted = 12;

double lat_of(int b) { return b <= kCrafted ? kBox[b - 1][0] : 37; }
double lon_of(int b) { return b <= kCrafted ? kBox[b - 1][1] : -5; }
// Tenths of a degree (anomalies within the chronology file's range); box 8 has only June and box 9 only June
// and July of the summer in 1856.
// With flat, box 1 (esib's only box) holds 0.3 degrees in every month.
double oldgrid_tenths(int b, int t, int m, bool flat = false) {
    if (flat && b == 1)
        return 3;
    if (t == 1 && ((b == 8 && (m == 7 || m == 8)) || (b == 9 && m == 8)))
        return -999;
    return ((b * 7 + t * 3 + m * 5) % 19) - 9.0;
}

class Nat98OldGrid : public testsupport::SetPage {
  protected:
    Nat98OldGrid()
        : SetPage("nat98og", core::Program::sylvor, {"raw/hug/N98_clim", "a/b/nat98"}, nat98::reset) {}

    static void instr_file(bool flat = false) {
        std::string text;
        char buf[64];
        for (int b = 1; b <= 99; ++b) {
            std::snprintf(buf, sizeof buf, "%10.2f%10.2f\n", lon_of(b), lat_of(b));
            text += buf;
            for (int t = 1; t <= 137; ++t) {
                std::snprintf(buf, sizeof buf, "%5d", 1855 + t);
                text += buf;
                for (int m = 1; m <= 12; ++m) {
                    std::snprintf(buf, sizeof buf, "%10.3f", oldgrid_tenths(b, t, m, flat));
                    text += buf;
                }
                text += "\n";
            }
        }
        fixtures::write_file("../../raw/hug/N98_clim/all_instrts.txt", text);
    }
    // Box b's mean of months m1..m2 in year row t, degrees.
    static double season(int b, int t, int m1, int m2, int& n) {
        double s = 0;
        n = 0;
        for (int m = m1; m <= m2; ++m)
            if (oldgrid_tenths(b, t, m) != -999) {
                s += oldgrid_tenths(b, t, m);
                ++n;
            }
        return s / n / 10;
    }
};

TEST_F(Nat98OldGrid, RegionRules) {
    core::Vec1<double> lat(kCrafted), lon(kCrafted);
    for (int b = 1; b <= kCrafted; ++b) {
        lat(b) = lat_of(b);
        lon(b) = lon_of(b);
    }
    const std::vector<std::vector<int>> want = {{1},
                                                {2},
                                                {3},
                                                {4},
                                                {5, 12},
                                                {8, 9},
                                                {9},
                                                {8, 10},
                                                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                                {1, 2, 3, 4, 8, 9},
                                                {5, 8, 10, 12},
                                                {}};
    for (int k = 1; k <= 12; ++k) {
        chc(500) = 7;
        nat98::old_reg(k, kCrafted, lat, lon);
        std::vector<int> got;
        for (int i = 1; i <= chs; ++i)
            got.push_back(chc(i));
        EXPECT_EQ(got, want[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(chc(500), 0);
    }
}

TEST_F(Nat98OldGrid, SummerTwinWeightsAndOneBoxRegion) {
    instr_file();
    cf = 5;
    nat98::old_gbox();
    ASSERT_TRUE(messages().empty());
    EXPECT_EQ(cf, 5);
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 71);
    EXPECT_EQ(core::rtrim(wnam(1)), "J-A62.5N140.0E");
    EXPECT_EQ(core::rtrim(wnam(108)), "A-S62.5N 99.0W");
    int n8 = 0, n9 = 0;
    const double m8 = season(8, 1, 6, 8, n8), m9 = season(9, 1, 6, 8, n9);
    ASSERT_EQ(n8, 1);
    ASSERT_EQ(n9, 2);
    EXPECT_NEAR(crn(1, 8), m8, 1e-9);
    EXPECT_EQ(num(1, 8), 1);
    // ena (slot 204): cos 50 deg = 0.64279 once, cos 62.5 deg = 0.46175 twice.
    EXPECT_NEAR(crn(1, 204), (0.64279 * m8 + 2 * 0.46175 * m9) / (0.64279 + 2 * 0.46175), 1e-4);
    EXPECT_EQ(num(1, 204), 2);
    // esib holds box 1 alone: adjusted = mean, normalised 0.1 x its z-score over 1901-1940.
    double mean = 0, sq = 0;
    for (int t = 46; t <= 85; ++t)
        mean += crn(t, 1) / 40;
    for (int t = 46; t <= 85; ++t)
        sq += (crn(t, 1) - mean) * (crn(t, 1) - mean) / 39;
    for (const int t : {1, 50, 137}) {
        EXPECT_NEAR(crn(t, 199), crn(t, 1), 1e-9);
        EXPECT_NEAR(crn(t, 210), crn(t, 1), 1e-9);
        EXPECT_NEAR(crn(t, 221), 0.1 * (crn(t, 1) - mean) / std::sqrt(sq), 1e-9);
    }
    EXPECT_EQ(cfy(231), 1856);
    EXPECT_EQ(cly(231), 1992);
    const auto reg = testsupport::lines_of("zzz7.prn");
    ASSERT_GE(reg.size(), 3u);
    EXPECT_EQ(reg[0], "    1    1  62.500 140.000");
    EXPECT_EQ(reg[1], "");
    EXPECT_EQ(reg[2].substr(0, 20), "    1 1901 1940   40");
    EXPECT_NEAR(std::stod(reg[2].substr(20, 8)), mean, 0.0006);
    EXPECT_NEAR(std::stod(reg[2].substr(28, 8)), std::sqrt(sq), 0.0006);
    EXPECT_EQ(core::rtrim(reg[2].substr(36)), "  esib");
    // One stabilisation line per region of more than one box.
    EXPECT_FALSE(testsupport::lines_of("zzz6.prn").empty());
    EXPECT_TRUE(std::filesystem::exists("../../raw/hug/N98_clim/gridT1_TRW.crn"));
    EXPECT_TRUE(std::filesystem::exists("old_grid_TRW.crn"));
}

TEST_F(Nat98OldGrid, SpringSummerTwinWeighsByLatitudeOnly) {
    instr_file();
    nat98::old_gbox2();
    ASSERT_TRUE(messages().empty());
    int n8 = 0, n9 = 0;
    const double a8 = season(8, 1, 4, 9, n8), a9 = season(9, 1, 4, 9, n9);
    EXPECT_NEAR(crn(1, 107), a8, 1e-9);
    EXPECT_EQ(num(1, 107), 4);
    EXPECT_NEAR(crn(1, 204), (0.64279 * a8 + 0.46175 * a9) / (0.64279 + 0.46175), 1e-4);
    EXPECT_TRUE(std::filesystem::exists("../../raw/hug/N98_clim/gridT1_MXD.crn"));
    EXPECT_TRUE(std::filesystem::exists("old_grid_MXD.crn"));
    EXPECT_TRUE(std::filesystem::exists("zzz4.prn"));
}

// A region whose values are all equal has no spread: its normalised series stays missing and its
// report line gives the mean with an SD of 0, never the rounding left in a sum of equal values.
TEST_F(Nat98OldGrid, RegionWithoutSpreadLeavesTheNormalisedSeriesMissing) {
    instr_file(true);
    nat98::old_gbox();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    for (int t = 1; t <= 137; ++t) {
        ASSERT_NEAR(crn(t, 210), 0.3, 1e-12) << t;
        EXPECT_EQ(okc(t, 221), 0) << t;
        EXPECT_EQ(crn(t, 221), -9.99) << t;
    }
    const auto reg = testsupport::lines_of("zzz7.prn");
    ASSERT_GE(reg.size(), 3u);
    EXPECT_EQ(reg[2], "    1 1901 1940   40   0.300   0.000  esib                ");
}

// A file ending after box 1's 10th year: one report, the rest missing, the study goes on.
TEST_F(Nat98OldGrid, ShortFileReportedOnce) {
    instr_file();
    const auto all = testsupport::lines_of("../../raw/hug/N98_clim/all_instrts.txt");
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += all[static_cast<std::size_t>(i)] + "\n";
    fixtures::write_file("../../raw/hug/N98_clim/all_instrts.txt", text);
    core::Vec1<double> lat(99), lon(99);
    answer();
    ASSERT_TRUE(nat98::read_ogbox(99, 137, lat, lon));
    EXPECT_EQ(gfx::test::texts_with("all_instrts.txt fail err =").size(), 1u);
    EXPECT_EQ(okc(10, 1), 1);
    EXPECT_EQ(okc(11, 1), 0);
    EXPECT_EQ(okc(1, 2), 0);
}

// A month value that does not read ("12,5") is missing and reported, once for the file, with the
// first such line and the count; the line's other months are kept.
TEST_F(Nat98OldGrid, MalformedValueReportedWithItsLine) {
    instr_file();
    auto all = testsupport::lines_of("../../raw/hug/N98_clim/all_instrts.txt");
    all[3].replace(5 + 10 * 6, 10, "      12,5"); // box 1, 1858, July (line 4)
    all[139].replace(5, 10, "       abc");        // box 2, 1856, January (line 140)
    std::string text;
    for (const auto& l : all)
        text += l + "\n";
    fixtures::write_file("../../raw/hug/N98_clim/all_instrts.txt", text);
    core::Vec1<double> lat(99), lon(99);
    answer();
    ASSERT_TRUE(nat98::read_ogbox(99, 137, lat, lon));
    EXPECT_EQ(gfx::test::texts_with("all_instrts.txt").size(), 1u);
    EXPECT_EQ(gfx::test::texts_with(
                  "Read2 ../../raw/hug/N98_clim/all_instrts.txt line 4 and 1 more lines fail err =")
                  .size(),
              1u);
    int n = 0;
    const double want = season(1, 3, 6, 6, n) + season(1, 3, 8, 8, n);
    EXPECT_EQ(num(3, 1), 2);
    EXPECT_NEAR(crn(3, 1), want / 2, 1e-9);
    EXPECT_EQ(num(1, 99 + 2), 6);
}

// Garbage files: reported, boxes left missing, never a crash or a value that is no number.
TEST_F(Nat98OldGrid, GarbageFiles) {
    const std::vector<std::string> garbage = fixtures::garbage_texts();
    core::Vec1<double> lat(99), lon(99);
    for (const auto& g : garbage) {
        fixtures::write_file("../../raw/hug/N98_clim/all_instrts.txt", g + g);
        gfx::test::clear_script();
        answer(5);
        ASSERT_TRUE(nat98::read_ogbox(99, 137, lat, lon));
        EXPECT_GT(gfx::test::pending(), 0);
        for (int s = 1; s <= 198; ++s)
            for (int t = 1; t <= 137; ++t)
                ASSERT_TRUE(std::isfinite(crn(t, s))) << s << " " << t;
    }
}

TEST_F(Nat98OldGrid, MissingFileEndsTheStudy) {
    answer(2);
    nat98::old_gbox();
    testsupport::expect_ended("Network", "../../raw/hug/N98_clim/all_instrts.txt", "zzz7.prn", [] {});
}

} // namespace
