// The multi-site table readers on small tables: sites split by code with the last site at the end
// of the file, pith offsets, mean densities, lists naming absent files, and the 74 site
// chronologies of one chronology file read back through the index reader.
#include "figures/plot/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "figures/plot/plot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

class SiteTables : public testsupport::SetPage {
  protected:
    SiteTables()
        : SetPage("site_tables", core::Program::sylvor, {"treerings/ivrels", "treerings/wsl"}, plot::reset) {}
    static void read_back(const std::string& name) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(name)) << name;
    }
};

// Decade lines (10X,10(I4,3X)) of values (0.01 mm) from year first.
std::string decades(int first, const std::vector<int>& v) {
    std::string s;
    const int last = first + static_cast<int>(v.size()) - 1;
    for (int d = first - first % 10; d <= last; d += 10) {
        s += fmt("%10s", "");
        for (int y = d; y < d + 10; ++y)
            s += fmt("%4d%3s", y >= first && y <= last ? v[static_cast<std::size_t>(y - first)] : 0, "");
        s += "\n";
    }
    return s;
}

std::string rg_series(const char* name, int first, const std::vector<int>& v, int p, const char* site) {
    return fmt("%-6s%4d%4d%10s%-4s%4d%5d%6d%4d%-8s%-20s\n", name, first,
               first + static_cast<int>(v.size()) - 1, "", "QUSP", p, 11, 22, 33, site, "Site name") +
           decades(first, v);
}

TEST_F(SiteTables, MulticrnsSitesPithOffsetsAndTheLastSiteAtTheEnd) {
    const std::string dir = "../../treerings/ivrels/";
    // S1: offsets 0 (first ring 0.5 mm: 1.0 mm), 1 (2.5 mm), 3 (1 + 2 + 3 mm); S2 ends the file.
    fixtures::write_file(dir + "tree.rg", rg_series("A1", 1903, {50, 70, 90}, 0, "S1") +
                                              rg_series("A2", 1895, {250, 100}, 1, "S1") +
                                              rg_series("A3", 1900, {100, 200, 300, 400}, 3, "S1") +
                                              rg_series("B1", 1700, {120, 130}, 2, "S2"));
    plot::multicrns();
    read_back(dir + "S1.raw");
    ASSERT_EQ(nc, 3);
    const int want_pith[] = {1902, 1894, 1897};
    const double want_dist[] = {1.0, 2.5, 6.0};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(pth(i), want_pith[i - 1]) << i;
        EXPECT_NEAR(pthr(i), want_dist[i - 1], 1e-9) << i;
    }
    EXPECT_NEAR(x(ad(3) + 3), 4.0, 1e-9);
    read_back(dir + "S2.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(pth(1), 1698);
    EXPECT_NEAR(pthr(1), 2.5, 1e-9);
    EXPECT_EQ(cfy(1), 1700);
    EXPECT_EQ(cyr(1), 2);
    EXPECT_EQ(testsupport::lines_of(dir + "sites.fil"),
              (std::vector<std::string>{fmt("%-40s%-20s%5d%6d%7d%6d%6d  %-4s", (dir + "S1.raw").c_str(),
                                            "Site name", 33, 11, 22, 1895, 1905, "QUSP"),
                                        fmt("%-40s%-20s%5d%6d%7d%6d%6d  %-4s", (dir + "S2.raw").c_str(),
                                            "Site name", 33, 11, 22, 1700, 1701, "QUSP")}));
}

// Blank lines between series are passed over: the series after them are read, none out of step.
TEST_F(SiteTables, MulticrnsBlankLinesBetweenSeries) {
    const std::string dir = "../../treerings/ivrels/";
    fixtures::write_file(dir + "tree.rg", rg_series("A1", 1903, {50, 70, 90}, 0, "S1") + "\n" +
                                              rg_series("A2", 1895, {250, 100}, 1, "S1") + "   \n\n" +
                                              rg_series("B1", 1700, {120, 130}, 2, "S2") + "\n");
    plot::multicrns();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
    read_back(dir + "S1.raw");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(pth(2), 1894);
    read_back(dir + "S2.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(fy(1), 1700);
    EXPECT_NEAR(x(ad(1) + 1), 1.3, 1e-9);
}

// Garbage decadal tables: a message or nothing, never a crash or a file named from garbage.
TEST_F(SiteTables, MulticrnsGarbage) {
    const std::vector<std::string> garbage = fixtures::garbage_texts();
    const std::string dir = "../../treerings/ivrels/";
    for (const auto& g : garbage) {
        fixtures::write_file(dir + "tree.rg", g + rg_series("A1", 1903, {50, 70, 90}, 0, "S1") + g);
        gfx::test::clear_script();
        answer(20);
        plot::multicrns();
        EXPECT_GT(gfx::test::pending(), 0);
    }
}

TEST_F(SiteTables, MultimxdDensityFilesInTheFolderAndYearsChecked) {
    const std::string dir = "../../treerings/ivrels/";
    auto head = [](const char* name, int first, int last, const char* site) {
        return fmt("%-6s%4d%4d%33s%-8s\n", name, first, last, "", site);
    };
    fixtures::write_file(dir + "tree.mxd", head("D1", 1901, 1903, "SITE1") + decades(1901, {60, 70, 80}) +
                                               head("D0", 5, 6, "SITE1") + decades(5, {60, 70}) +
                                               head("D2", 1850, 1851, "SITE2") + decades(1850, {90, 95}));
    answer();
    plot::multimxd();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_NE(testsupport::messages()[0].find("years outside 10 to 9999"), std::string::npos);
    EXPECT_FALSE(fs::exists("../../treerings/ivrelsSITE1.mxd"));
    read_back(dir + "SITE1.mxd");
    ASSERT_EQ(nc, 1);
    EXPECT_NEAR(x(3), 0.8, 1e-9);
    read_back(dir + "SITE2.mxd");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(fy(1), 1850);
}

// A ring table row of five values (4X,F4.0 each from column 33): the header (name, first year,
// pith offset in 81-84) or a ring row (year).
std::string den_row(const std::string& name, int year, const std::vector<int>& v, int p = -1) {
    std::string s = fmt("%-8s%4s%4d%16s", name.c_str(), "", year, "");
    for (int w : v)
        s += fmt("%4s%4d", "", w);
    if (p >= 0)
        s += fmt("%8s%4d", "", p);
    return s + "\n";
}
std::string end_row() { return fmt("%12s%4d\n", "", 9999); }

TEST_F(SiteTables, MeandenMeanDensitiesPithAndSitesWithoutDensity) {
    const std::string dir = "../../treerings/wsl/";
    fixtures::write_file(dir + "sitesh.fil",
                         dir + "siteA.txt\n" + dir + "nofile.txt\n" + dir + "siteB.txt\n");
    // S1: pith offset 0 (the year before its first ring); densities 0.001 x (100 x 300 + 50 x 900) / 150 =
    // 0.5, a ring of width 0, then 0.001 x (60 x 400 + 40 x 800) / 100 = 0.56. S2: offset 5 above its 2
    // rings.
    fixtures::write_file(dir + "siteA.txt", den_row("S1", 1900, {100, 50, 150, 300, 900}, 0) +
                                                den_row("", 1901, {0, 0, 0, 300, 900}) +
                                                den_row("", 1902, {60, 40, 100, 400, 800}) + end_row() +
                                                den_row("S2", 1950, {100, 100, 200, 300, 300}, 5) +
                                                den_row("", 1951, {100, 200, 300, 300, 300}) + end_row());
    // Earlywood density 0 in the site's first ring: no files.
    fixtures::write_file(dir + "siteB.txt", den_row("T1", 1900, {100, 50, 150, 0, 900}, 0) + end_row());
    plot::meanden();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir + "siteB.mnd"));
    EXPECT_EQ(fixtures::slurp(dir + "siteA.ptt"),
              fmt("%-10s%6d%8.4f\n%-10s%6d%8.4f\n", "S1", 1899, 0.0, "S2", 1945, 0.5));
    read_back(dir + "siteA.mnd");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(ly(1), 1902);
    EXPECT_NEAR(x(1), 0.5, 1e-9);
    EXPECT_EQ(xok(2), 0);
    EXPECT_NEAR(x(3), 0.56, 1e-9);
    EXPECT_EQ(fy(2), 1950);
}

TEST_F(SiteTables, UlvoherWidthsDensitiesAndPith) {
    auto row = [](const char* name, int year, int dens, int width, int p) {
        return fmt("%-8s%4s%4d%12s%4d%20s%4d", name, "", year, "", dens, "", width) +
               (p >= 0 ? fmt("%24s%4d", "", p) : std::string()) + "\n";
    };
    fixtures::write_file("SitesH.fil", "hersite.her\nabsent.her\n");
    fixtures::write_file("hersite.her", row("H1", 1800, 55, 120, 0) + row("", 1801, 65, -1, -1) +
                                            row("", 1802, 75, 80, -1) + end_row());
    plot::ulvoher();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
    EXPECT_EQ(fixtures::slurp("hersite.pth"), fmt("%-10s%6d%8.4f\n", "H1", 1799, 0.0));
    read_back("hersite.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_NEAR(x(1), 1.2, 1e-9);
    EXPECT_EQ(xok(2), 0);
    read_back("hersite.mxd");
    EXPECT_NEAR(x(3), 0.75, 1e-9);
    EXPECT_EQ(xok(2), 0);
}

// A site chronology row: (site code,) year, density count and value, ring-width count and value.
std::string hug_row(const char* code, int year, int dn, int dv, int wn, int wv) {
    return fmt("%-5s%7s%4d%8s%4d%4d%16s%4d%4d\n", code, "", year, "", dn, dv, "", wn, wv);
}

TEST_F(SiteTables, UlvohugSeventyFourChronologies) {
    std::string one = hug_row("HUG01", 1900, 3, 500, 4, 1000);
    for (int y = 1901; y <= 2000; ++y)
        one += hug_row("", y, 3, 400 + y % 7, y == 1950 ? 0 : 4, 900 + y % 5);
    fixtures::write_file("hug1.txt", one + hug_row("", 9999, 0, 0, 0, 0));
    // No 9999 row: the table ends at the end of its file.
    fixtures::write_file("hug3.txt",
                         hug_row("HUG03", 1950, 1, 450, 1, 800) + hug_row("", 1951, 1, 460, 1, 810));
    fixtures::write_file("SitesHug.fil", "hug1.txt\nhug2.txt\nhug3.txt\n");
    answer();
    plot::ulvohug();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"File not found - hug2.txt"});
    EXPECT_EQ(icf, 74);
    EXPECT_EQ(cf, 75);
    EXPECT_EQ(cfy(1), 1900);
    EXPECT_EQ(cyr(1), 101);
    EXPECT_EQ(cyr(38), 101);
    EXPECT_EQ(cyr(3), 2);
    // Read back: 74 chronologies, ring widths first, missing sites without values.
    for (int s = 1; s <= kSlots; ++s)
        cyr(s) = 0;
    icf = 0;
    crcsutil::read_index("HUGcrns.crn");
    ASSERT_EQ(icf, 74);
    EXPECT_EQ(cfy(1), 1900);
    EXPECT_EQ(cly(1), 2000);
    EXPECT_NEAR(crn(1, 1), 1.0, 1e-9);
    EXPECT_EQ(okc(51, 1), 0); // count 0 in 1950
    EXPECT_NEAR(crn(2, 38), (400 + 1901 % 7) / 1000.0, 1e-9);
    EXPECT_NEAR(crn(2, 3), 0.81, 1e-9);
    for (int s : {2, 4, 37, 39, 74}) {
        SCOPED_TRACE(s);
        for (int r = 1; r <= cyr(s); ++r)
            ASSERT_EQ(okc(r, s), 0);
    }
}

} // namespace
