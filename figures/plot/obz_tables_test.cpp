// The treeline site readers on small tables: column tables cut into blocks, pith estimates from
// tree size against a hand computation, and the environmental tree table.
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

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

class ObzTables : public testsupport::SetPage {
  protected:
    ObzTables() : SetPage("obz_tables", core::Program::sylvor, {}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        fs::create_directories("Obzrel");
        fs::create_directories("Obz_meta");
    }
    static void read_back(const std::string& name) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(name)) << name;
    }
};

// A column table of n series over years first..last in blocks of b columns (width w): column c
// (2 to n + 1) holds `value(c, year)` mm.
template <class F> std::string obz_table(int n, int first, int last, int b, int w, int skip, F value) {
    std::string t;
    for (int c0 = 1; c0 <= n + 1; c0 += b) {
        const int c1 = std::min(n + 1, c0 + b - 1);
        for (int c = c0; c <= c1; ++c)
            t += c == 1 ? fmt("%*s", w, "YEAR") : fmt("%*s", w, fmt("C%03d", c).c_str());
        t += "\n";
        for (int k = 0; k < skip; ++k)
            t += "skipped\n";
        for (int y = first; y <= last; ++y) {
            for (int c = c0; c <= c1; ++c)
                t += c == 1 ? fmt("%*d", w, y) : fmt("%*.2f", w, value(c, y));
            t += "\n";
        }
    }
    return t;
}

std::string list_line(const char* table, int n, int first, int last, int skip, int code, int b) {
    return fmt("%-30s%8d%8d%8d%8d%8d%8d\n", table, n, first, last, skip, code, b);
}

TEST_F(ObzTables, ObzrelBlocksOfColumnsIntoSeries) {
    // Site 1: 50 series in blocks of 30 (columns 1-30, 31-51); column 2 starts in 1903.
    fixtures::write_file("Obzrel/site1.txt", obz_table(50, 1901, 1905, 30, 8, 1, [](int c, int y) {
                             return c == 2 && y < 1903 ? 0.0 : c / 100.0 + (y - 1900) / 10.0;
                         }));
    // Site 2: width code 10, its second column empty; site 3: too many columns; site 4 missing.
    fixtures::write_file("Obzrel/site2.txt",
                         obz_table(2, 1950, 1952, 24, 10, 0, [](int c, int) { return c == 3 ? 0.0 : 1.25; }));
    fixtures::write_file("Obzrel/list.fil", "header\n" +
                                                list_line("Obzrel/site1.txt", 50, 1901, 1905, 1, 8, 30) +
                                                list_line("Obzrel/site2.txt", 2, 1950, 1952, 0, 10, 24) +
                                                list_line("Obzrel/site3.txt", 120, 1950, 1952, 0, 10, 24) +
                                                list_line("Obzrel/site4.txt", 2, 1950, 1952, 0, 10, 24));
    answer(2);
    plot::read_obzrel();
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].find("site3.txt: 120 series"), std::string::npos);
    EXPECT_EQ(m[1], "'Obzrel/site4.txt' - Does not exist");
    EXPECT_TRUE(fs::exists("zzz.prn"));
    read_back("Obzrel/site1.raw");
    ASSERT_EQ(nc, 50);
    EXPECT_EQ(nam(1), "C002");
    EXPECT_EQ(fy(1), 1903);
    EXPECT_NEAR(x(1), 0.32, 1e-9);
    EXPECT_NEAR(pthr(1), 1.0, 1e-9);
    EXPECT_EQ(nam(30), "C031");
    EXPECT_EQ(nam(50), "C051");
    EXPECT_EQ(ly(50), 1905);
    EXPECT_NEAR(x(ad(50) + 4), 0.51 + 0.5, 1e-9);
    read_back("Obzrel/site2.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(nam(1), "C002");
    EXPECT_EQ(yr(1), 3);
}

// A negative value inside a series is a missing ring, named in one message; a measured -0.5
// would be written as a width of -500 and read back as missing without a word.
TEST_F(ObzTables, ObzrelNegativeValueIsAMissingRing) {
    fixtures::write_file("Obzrel/neg.txt", obz_table(2, 1901, 1904, 30, 8, 0, [](int c, int y) {
                             return c == 2 && y == 1902 ? -0.5 : (c == 3 && y == 1903 ? -1.0 : 1.5);
                         }));
    fixtures::write_file("Obzrel/list.fil",
                         "header\n" + list_line("Obzrel/neg.txt", 2, 1901, 1904, 0, 8, 30));
    answer(1);
    plot::read_obzrel();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Obzrel/neg.txt line 3: 2 negative values taken as missing rings"});
    read_back("Obzrel/neg.raw");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(yr(1), 4);
    EXPECT_EQ(xok(ad(1) + 1), 0);
    EXPECT_EQ(xok(ad(1) + 2), 1);
    EXPECT_NEAR(x(ad(1) + 2), 1.5, 1e-9);
    EXPECT_EQ(xok(ad(2) + 2), 0);
}

// A list missing or without its header line: said, and the report of an earlier run stays.
TEST_F(ObzTables, ObzrelRefusedListLeavesTheEarlierReport) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        fs::remove("Obzrel/list.fil");
        if (exists)
            fixtures::write_file("Obzrel/list.fil", "");
        fixtures::write_file("zzz.prn", "old\n");
        answer(2);
        plot::read_obzrel();
        EXPECT_FALSE(testsupport::messages().empty());
        EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
    }
}

// Garbage column tables and lists: a message or nothing, never a crash.
TEST_F(ObzTables, ObzrelGarbage) {
    const std::vector<std::string> garbage = fixtures::garbage_texts();
    for (const auto& g : garbage) {
        fixtures::write_file("Obzrel/g.txt", g);
        fixtures::write_file("Obzrel/list.fil",
                             "header\n" + list_line("Obzrel/g.txt", 2, 1901, 1904, 0, 8, 30) + g);
        gfx::test::clear_script();
        answer(20);
        plot::read_obzrel();
        EXPECT_GT(gfx::test::pending(), 0);
    }
}

TEST_F(ObzTables, ObzpPithFromTreeSize) {
    // TREEB: 10 rings of 1.5 mm (S10 15), then 15 of 5 mm: S 90. TREEA after it (out of name
    // order); TREEC without metadata; TREED of 4 rings wider than its size allows.
    std::vector<int> b(10, 1500);
    b.insert(b.end(), 15, 5000);
    fixtures::write_file("Obzrel/obz.raw",
                         fixtures::tucson("TREEB", 1901, b, -9999) +
                             fixtures::tucson("TREEA", 1951, {2000, 2000, 2000}, -9999) +
                             fixtures::tucson("TREEC", 1951, {1000}, -9999) +
                             fixtures::tucson("TREED", 1951, {9000, 9000, 9000, 9000}, -9999));
    auto meta = [](const char* name, int age, double h, double d) {
        return fmt("%-8s%16s%8d%16s%8.1f%8.1f\n", name, "", age, "", h, d);
    };
    // TREEA: R = 10, P = (11.5 - 6) / 10 = 0.55, S10 = 6 (its own 3 rings): n = 9.
    fixtures::write_file("Obzrel/obz.dat", "header\n" + meta("TREEA", 40, 3.5, 2.0) +
                                               meta("TREEB", 120, 8.0, 20.0) + meta("TREED", 30, 2.0, 1.0) +
                                               meta("NOSUCH", 1, 1.0, 1.0));
    cnam(1) = core::pad("Obzrel/obz.raw", 60);
    cf = 1;
    plot::read_obzp();
    const auto r = testsupport::lines_of("Obzrel/obz.ppp");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0],
              "Name     Pith yr      cm   Sapw   Ht     DBH     Sum  1st 10    yr   age   pth  pthr calc");
    const char* f = "%-8s%8d%8.1f%7.1f%5.1f%8.2f%8.2f%8.2f%6d%6d%6d%8.1f";
    EXPECT_EQ(r[1], fmt(f, "TREEB", 1883, 2.5, -1.0, 8.0, 100.0, 90.0, 15.0, 25, 120, 1901, 2.5));
    EXPECT_EQ(r[2], fmt(f, "TREEA", 1941, 0.55, -1.0, 3.5, 10.0, 6.0, 6.0, 3, 40, 1951, 0.55));
    EXPECT_EQ(r[3], fmt(f, "TREEC", 0, 0.1, -1.0, 0.0, 0.0, 0.0, 0.0, 1, 0, 1951, 0.1));
    // P = (5.75 - 36) / 10 below 0: the year before the first ring, 0.1 in the "cm" column.
    EXPECT_EQ(r[4], fmt(f, "TREED", 1950, 0.1, -1.0, 2.0, 5.0, 36.0, 36.0, 4, 30, 1951, -3.025));
    EXPECT_EQ(num(1, 2), 1883);
    EXPECT_NEAR(pthr(1), 2.5, 1e-9);
}

TEST_F(ObzTables, ObzeReformatsTreesAndStopsAtTheEnd) {
    auto tree = [](const char* name, int age, const char* code, double lat, double lon, int elev,
                   const char* text, double h, double d, double m) {
        return fmt("%7s%-8s%7s%8d%-5s%12.4f%12.4f%26s%6d%-22s%8.1f%8.1f%8.1f\n", "", name, "", age, code, lat,
                   lon, "", elev, text, h, d, m);
    };
    fixtures::write_file("Obz_meta/BRNF envirodata.prn",
                         "head 1\nhead 2\n" +
                             tree("OBZ001", 85, "ABCDE", 66.5, 66.75, 230, "north slope", 4.5, 12.5, 30.0) +
                             tree("OBZ002", 40, "XY", 66.25, 66.5, 240, "", 2.0, 5.0, 1.5));
    answer();
    plot::read_obze();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Obz_meta/BRNF envirodata.prn ends after 2 tree lines"});
    const auto r = testsupport::lines_of("Obzrel/???.dat");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(
        r[0],
        " Name    Pith yr      mm     Age   Start     End  Height     DBH    Mass     Lat     Lon    Elev");
    EXPECT_EQ(r[1], fmt("%-8s%8d%8.1f%8d%8d%8d%8.1f%8.1f%8.1f%8.2f%8.2f%8d  %-3s %-22s", "OBZ001", -1, 0.1,
                        85, -1, -1, 4.5, 12.5, 30.0, 66.5, 66.75, 230, "ABC", "north slope"));
}

} // namespace
