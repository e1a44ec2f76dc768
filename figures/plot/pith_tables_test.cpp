// The raw and pith converters on small tables: pith years and distances from counts of missing
// inner rings, reruns, the one-ring-per-row spruce table and the simulated-series tables, each
// output read back through the raw reader.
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

class PithTables : public testsupport::SetPage {
  protected:
    PithTables()
        : SetPage("pith_tables", core::Program::sylvor,
                  {"raw/bbb", "raw/rand", "PIPE/data/zorlen", "a/b/work"}, plot::reset) {}
    // Reads a raw file back into an emptied store.
    static void read_back(const std::string& name) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(name)) << name;
    }
};

// Three series of widths 1, 2, 3 mm from 1901, and a fourth without a count line.
std::string three_rings() {
    std::string s;
    for (const char* n : {"A", "B", "C", "D"})
        s += fixtures::tucson(n, 1901, {1000, 2000, 3000}, -9999);
    return s;
}

TEST_F(PithTables, NscanPithFromCountsOfMissingRings) {
    fixtures::write_file("work/nscan.raw", three_rings());
    // Counts 0, the ring count, one above it; D has no line (0).
    fixtures::write_file("work/n-scan.pth", "  0\n  3\n  4\n");
    plot::nscan();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
    // Distance 0, the sum of all rings (6 mm), mean x count (2 x 4 = 8 mm), 0.
    EXPECT_EQ(fixtures::slurp("work/nscan.pth"),
              fmt("%-10s%6d%8.4f\n%-10s%6d%8.4f\n%-10s%6d%8.4f\n%-10s%6d%8.4f\n", "A", 1900, 0.0, "B", 1897,
                  0.6, "C", 1896, 0.8, "D", 1900, 0.0));
    EXPECT_EQ(num(3, 2), 4);
    read_back("work/nscan.raw");
    ASSERT_EQ(nc, 4);
    EXPECT_EQ(pth(2), 1897);
    EXPECT_NEAR(pthr(3), 8.0, 1e-9);
    EXPECT_EQ(ly(4), 1903);
    EXPECT_NEAR(x(ad(4) + 2), 3.0, 1e-9);
}

TEST_F(PithTables, NscanWithoutCountFileWritesNothing) {
    fixtures::write_file("work/nscan.raw", three_rings());
    const std::string before = fixtures::slurp("work/nscan.raw");
    answer();
    plot::nscan();
    EXPECT_EQ(gfx::test::texts_with("Open work/n-scan.pth fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("work/nscan.pth"));
    EXPECT_EQ(fixtures::slurp("work/nscan.raw"), before);
}

TEST_F(PithTables, QelPithFileFromDefaultDistanceAndRerunsEqual) {
    fixtures::write_file("../../raw/bbb/All_P.rwl",
                         fixtures::tucson("A", 1901, {1000, 3000, 5000}, -9999) +
                             fixtures::tucson("B", 1901, {1000, 3000, 5000}, -9999) +
                             fixtures::tucson("C", 1901, {1000, 3000, 5000}, -9999) +
                             fixtures::tucson("D", 1901, {1000, 3000, 5000}, -9999));
    // 2 rings missing (mean of the first 2: 2 mm), none, a negative count, more than the rings.
    fixtures::write_file("../../raw/bbb/pith_all.txt", "   2\n   0\n  -2\n   5\n");
    // A distance left by an earlier run is not added to.
    fixtures::write_file("../../raw/bbb/All_P.pth",
                         fixtures::pith_line("A", 1800, 9.9) + fixtures::pith_line("B", 1800, 9.9) +
                             fixtures::pith_line("C", 1800, 9.9) + fixtures::pith_line("D", 1800, 9.9));
    plot::read_qel();
    const std::string want = fmt("%-10s%6d%8.1f%6d%6d%6d%6d\n", "A", 1898, 0.42, 2, 1901, 3, 6) +
                             fmt("%-10s%6d%8.1f%6d%6d%6d%6d\n", "B", 1900, 0.1, 0, 1901, 3, 4) +
                             fmt("%-10s%6d%8.1f%6d%6d%6d%6d\n", "C", 1900, 0.1, -2, 1901, 3, 4) +
                             fmt("%-10s%6d%8.1f%6d%6d%6d%6d\n", "D", 1895, 1.52, 5, 1901, 3, 9) +
                             "          pth yr  offset          fy    yr   age\n";
    EXPECT_EQ(fixtures::slurp("../../raw/bbb/All_P.pth"), want);
    EXPECT_NEAR(pthr(4), 0.1 + 5 * 3.0 + 0.1, 1e-9);
    EXPECT_EQ(idt, 2);
    plot::read_qel();
    EXPECT_EQ(fixtures::slurp("../../raw/bbb/All_P.pth"), want);
    // The file is the raw file's pith file.
    read_back("../../raw/bbb/All_P.rwl");
    EXPECT_EQ(pth(1), 1898);
    EXPECT_NEAR(pthr(1), 4.0, 1e-9);
}

// A spruce table row: tree code (9-14), year (21-24), value in 0.01 mm (25-32), a real (41-48).
std::string spruce_row(const std::string& code, int year, int value) {
    return fmt("%8s%-6s%6s%4d%8d%8s%8.1f\n", "", code.c_str(), "", year, value, "", 1.5);
}

TEST_F(PithTables, ZorlenTreesFromPithRowsAndRingRows) {
    struct Case {
        bool closed; // a row with a blank code after the last tree
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.closed);
        std::string t = "header\n" + spruce_row("SP0001", 1899, 500) + spruce_row("SP0001", 1900, 100) +
                        spruce_row("SP0001", 1901, 200) + spruce_row("SP0001", 1902, 300) +
                        spruce_row("SP02", 1949, 20) + spruce_row("SP02", 0, 150) +
                        spruce_row("SP02", 0, 250);
        if (c.closed)
            t += spruce_row("", 0, 0);
        fixtures::write_file("../../PIPE/data/zorlen/spruce.prn", t);
        plot::read_zorlen();
        EXPECT_EQ(testsupport::lines_of("zzz.prn"),
                  (std::vector<std::string>{
                      fmt("%7d%7d%7d%7d%7d  %-12s%12s%8.3f", 0, 1, 1900, 1902, 3, "SP0001", "SP02  ", 2.0),
                      fmt("%7d%7d%7d%7d%7d  %-12s%12s%8.3f", 0, 2, 1950, 1951, 2, "SP02", "", 2.5)}));
        read_back("../../PIPE/data/zorlen/spruce.raw");
        ASSERT_EQ(nc, 2);
        EXPECT_EQ(nam(1), "SP0001");
        EXPECT_EQ(fy(1), 1900);
        EXPECT_EQ(pth(1), 1899);
        EXPECT_NEAR(pthr(1), 5.0, 1e-9);
        EXPECT_EQ(ly(2), 1951);
        EXPECT_NEAR(x(ad(2) + 1), 2.5, 1e-9);
    }
}

// A blank line is no row: the trees after it are read. Rows after the closing row are named.
TEST_F(PithTables, ZorlenBlankLinesAndRowsAfterTheClosingRow) {
    const std::string t = "header\n" + spruce_row("SP01", 1899, 500) + spruce_row("SP01", 0, 100) + "\n" +
                          spruce_row("SP01", 0, 200) + "   \n" + spruce_row("SP02", 1949, 20) +
                          spruce_row("SP02", 0, 150) + spruce_row("", 0, 0) + "\n" +
                          spruce_row("SP03", 1800, 10) + spruce_row("SP03", 0, 100);
    fixtures::write_file("../../PIPE/data/zorlen/spruce.prn", t);
    answer(1);
    plot::read_zorlen();
    EXPECT_EQ(
        testsupport::messages(),
        std::vector<std::string>{
            "../../PIPE/data/zorlen/spruce.prn line 11: rows after the closing row at line 9 not read"});
    read_back("../../PIPE/data/zorlen/spruce.raw");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(yr(1), 2);
    EXPECT_NEAR(x(ad(1) + 1), 2.0, 1e-9);
    EXPECT_EQ(nam(2), "SP02");
    EXPECT_EQ(pth(2), 1949);
}

// Garbage spruce tables: a message or nothing, never a crash.
TEST_F(PithTables, ZorlenGarbage) {
    const std::vector<std::string> garbage = fixtures::garbage_texts();
    for (const auto& g : garbage) {
        fixtures::write_file("../../PIPE/data/zorlen/spruce.prn", "header\n" + g);
        gfx::test::clear_script();
        answer(20);
        plot::read_zorlen();
        EXPECT_GT(gfx::test::pending(), 0);
    }
}

// A simulated table: names line, then 307 rows for 1684-1990 of a label and 20 tokens each from
// `token(row, series)`.
template <class F> std::string pek_table(F token) {
    std::string t;
    for (int s = 1; s <= 20; ++s)
        t += fmt("S%02d    ", s);
    t += "\n";
    for (int r = 1; r <= 307; ++r) {
        std::string line = fmt("%5d", r);
        for (int s = 1; s <= 20; ++s)
            line += token(r, s) + " ";
        t += line + "\n";
    }
    return t;
}

TEST_F(PithTables, PekSeriesSpanTheirValuesWithInnerGapsMissing) {
    fixtures::write_file("../../raw/rand/nbsim1.txt", pek_table([](int r, int s) -> std::string {
                             if (s == 1 && (r <= 2 || r == 100 || r >= 306))
                                 return "NA";
                             if (s == 3)
                                 return "NA"; // no values at all
                             if (s == 2 && r == 5)
                                 return "0.1234567891"; // 12 characters
                             return fmt("%13.10f", 1.0 + s / 100.0 + r / 1000.0);
                         }));
    answer(2); // series 3 has no values; nbsim2.txt is missing
    plot::readpek();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"../../raw/rand/nbsim1.txt: 1 series without values left out: S03"});
    EXPECT_EQ(gfx::test::texts_with("Open ../../raw/rand/nbsim2.txt fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("../../raw/rand/nbsim2.raw"));
    read_back("../../raw/rand/nbsim1.raw");
    ASSERT_EQ(nc, 19);
    EXPECT_EQ(nam(1), "S01");
    EXPECT_EQ(fy(1), 1686);
    EXPECT_EQ(ly(1), 1988);
    EXPECT_EQ(xok(ad(1) + 1783 - 1686), 0);
    EXPECT_NEAR(x(ad(1)), 1.013, 1e-9);
    EXPECT_EQ(nam(3), "S04");
    EXPECT_EQ(fy(2), 1684);
    EXPECT_NEAR(x(ad(2) + 4), 0.123, 1e-9);
    EXPECT_EQ(ly(19), 1990);
}

// A negative value is no width: a missing ring (as a measured ring it was written as -500, which
// reads back as missing), a width of exactly 0 is a measured ring, and a series of nothing but
// NA and negatives has no values. Each kind is said once for the file, with its count, not once
// per series.
TEST_F(PithTables, PekNegativeValuesAreMissingRingsAndEmptySeriesOneMessage) {
    fixtures::write_file("../../raw/rand/nbsim1.txt", pek_table([](int r, int s) -> std::string {
                             if (s >= 3)
                                 return r == 7 && s == 20 ? "-0.5000000000" : "NA";
                             if ((s == 1 && r == 10) || (s == 2 && r == 1))
                                 return "-0.5000000000";
                             if (s == 1 && r == 20)
                                 return " 0.0000000000";
                             return fmt("%13.10f", 0.5 + r / 1000.0);
                         }));
    answer(3); // the two messages and nbsim2.txt missing
    plot::readpek();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{
                  "../../raw/rand/nbsim1.txt line 2: 3 negative values taken as missing rings",
                  "../../raw/rand/nbsim1.txt: 18 series without values left out: S03 S04 S05 S06 S07 S08 "
                  "S09 S10 S11 S12 S13 S14 S15 S16 S17 S18 S19 S20"}));
    read_back("../../raw/rand/nbsim1.raw");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(fy(1), 1684);
    EXPECT_EQ(xok(ad(1) + 9), 0);
    EXPECT_NEAR(x(ad(1) + 8), 0.509, 1e-9);
    EXPECT_NEAR(x(ad(1) + 10), 0.511, 1e-9);
    EXPECT_EQ(xok(ad(1) + 19), 1);
    EXPECT_EQ(x(ad(1) + 19), 0.0);
    EXPECT_EQ(fy(2), 1685); // its first row held the negative value
    EXPECT_NEAR(x(ad(2)), 0.502, 1e-9);
    for (int i = 1; i <= 2; ++i)
        for (int k = ad(i); k < ad(i) + yr(i); ++k)
            EXPECT_TRUE(xok(k) == 0 || x(k) >= 0.0) << i << " " << k;
}

} // namespace
