// The site reader and separation on small site files: the site table, the series counts per
// site, and the site means on the common chronology's rows worked by hand from pool positions.
#include "figures/yamal1/sites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/yamal1/yamal1.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const char* const kSitesFiles[12] = {"yml-sub.rwl", "ccc.rwl", "hdt.rwl",     "jahm.raw",
                                     "pm0.rwl",     "por.raw", "pvx.rwl",     "tnl.rwl",
                                     "yad.raw",     "yx0.rwl", "yml-old.raw", "khad.raw"};

class YamalSites : public testsupport::SetPage {
  protected:
    YamalSites() : SetPage("yamsites", core::Program::sylvor, {"raw/yam", "a/b/yamal"}, yamal1::reset) {}
    // A site file of Tucson series (values in 0.01 mm; -1 a missing ring).
    static void site(int k, const std::vector<std::pair<int, std::vector<int>>>& series) {
        std::string text;
        int j = 0;
        for (const auto& [first, v] : series)
            text += fixtures::tucson(fixtures::fmt("S%02d%02d", k, ++j), first, v, 999);
        fixtures::write_file(std::string("../../raw/yam/") + kSitesFiles[k - 1], text);
    }
};

// Eleven sites read, all twelve named; the counts run on from site to site.
TEST_F(YamalSites, ReadsTheFirstNSitesAndNamesAll) {
    for (int k = 1; k <= 11; ++k) {
        std::vector<std::pair<int, std::vector<int>>> s(static_cast<std::size_t>(k % 3 + 1),
                                                        {1900 + k, {100, 120, 90, 110}});
        site(k, s);
    }
    core::Vec1<int> count;
    ASSERT_TRUE(yamal1::read_yml(11, count));
    const int after[11] = {2, 5, 6, 8, 11, 12, 14, 17, 18, 20, 23};
    ASSERT_EQ(count.size(), 11);
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(count(k), after[k - 1]) << k;
    EXPECT_EQ(nc, 23);
    EXPECT_EQ(yamal1::first_series(count, 1), 1);
    EXPECT_EQ(fy(yamal1::first_series(count, 5)), 1905);
    const char* const labels[12] = {"SUB site", "CCC site", "HDT site", "JAH site", "PM0 site", "POR site",
                                    "PVX site", "TNL site", "YAD site", "YX0 site", "Old site", "KHAD site"};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(cnam(k), core::pad(std::string("../../raw/yam/") + kSitesFiles[k - 1], 60)) << k;
        EXPECT_EQ(wnam(20 + k), core::pad(labels[k - 1], 20)) << k;
    }
    EXPECT_TRUE(testsupport::messages().empty());
}

// Three sites, six series on the chronology's rows 1 (1900) to 11 (1910): a missing ring in a
// CCC series, a year (1907) in which both HDT series are missing.
TEST_F(YamalSites, SiteMeansOnTheChronologyRows) {
    site(1, {{1901, {100, 140, 90, 120, 80}}, {1903, {60, 70, 110, 90, 100, 130}}});
    site(2, {{1900, {150, 130, -1, 120, 110, 90, 100}}, {1904, {80, 95, 70, 85, 60, 75, 90}}});
    site(3, {{1905, {200, 180, -1, 160, 170}}, {1905, {50, 60, -1, 55, 45}}});
    crcsutil::det_default();
    idt = 5;
    sfo = 1;
    ASSERT_TRUE(yamal1::yml_sepx(3));
    EXPECT_EQ(cf, 4);
    EXPECT_EQ(cfy(4), 1900);
    EXPECT_EQ(cyr(4), 11);
    EXPECT_EQ(idt, 5);
    // Pool positions: SUB 1-5, 6-11; CCC 12-18 (14 missing), 19-25; HDT 26-30, 31-35 (28, 33 missing).
    struct Row {
        int site, row;
        std::vector<int> rings;
    };
    const Row rows[] = {
        {1, 1, {}},       {1, 2, {1}},      {1, 4, {3, 6}},    {1, 6, {5, 8}}, {1, 7, {9}},
        {1, 9, {11}},     {1, 10, {}},      {2, 1, {12}},      {2, 3, {}},     {2, 4, {15}},
        {2, 5, {16, 19}}, {2, 7, {18, 21}}, {2, 11, {25}},     {3, 5, {}},     {3, 6, {26, 31}},
        {3, 7, {27, 32}}, {3, 8, {}},       {3, 10, {30, 35}}, {3, 11, {}},
    };
    for (const Row& r : rows) {
        double sum = 0.0;
        for (int p : r.rings)
            sum += dx(p);
        const int n = static_cast<int>(r.rings.size());
        EXPECT_EQ(num(r.row, r.site), n) << r.site << " " << r.row;
        EXPECT_EQ(okc(r.row, r.site), n > 0 ? 1 : 0) << r.site << " " << r.row;
        EXPECT_NEAR(crn(r.row, r.site), n > 0 ? sum / n : 0.0, 1e-12) << r.site << " " << r.row;
    }
    // Spans in rows, a missing ring inside the span; the earliest series starts row 1 and the
    // latest ends the chronology.
    const int spans[3][3] = {{2, 9, 8}, {1, 11, 11}, {6, 10, 5}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(cfy(k), spans[k - 1][0]) << k;
        EXPECT_EQ(cly(k), spans[k - 1][1]) << k;
        EXPECT_EQ(cyr(k), spans[k - 1][2]) << k;
    }
}

// A missing site file ends the study after the reader's message; the slots stay as they were.
TEST_F(YamalSites, MissingSiteEndsTheStudy) {
    site(1, {{1901, {100, 140, 90, 120, 80}}});
    site(3, {{1905, {200, 180, 150, 160, 170}}});
    crn(1, 1) = 7.0;
    cfy(1) = 1234;
    answer(2);
    EXPECT_FALSE(yamal1::yml_sepx(3));
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"'../../raw/yam/ccc.rwl' - Does not exist",
                                                                 "Yamal data missing - study ended"}));
    EXPECT_EQ(crn(1, 1), 7.0);
    EXPECT_EQ(cfy(1), 1234);
}

} // namespace
