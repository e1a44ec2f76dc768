// The oak measurement readers on small files in their outside layouts: site and tree lists with
// per-tree files, a decadal listing, three-line headers and keyword headers; the outputs read
// back through the raw reader, the listings and summary tables line by line.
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

// The folders named here are the ones the tests reach as ../../raw and ../../treerings, so those
// relative paths count on the working directory lying two levels below the common root.
class OakTables : public testsupport::SetPage {
  protected:
    OakTables()
        : SetPage("oak_tables", core::Program::sylvor,
                  {"raw/cambridge/Wood A", "raw/cambridge/WoodB", "treerings/Norfolk/Wolm",
                   "treerings/morvane/vax_raw/Raw2", "treerings/EUROPE OAK/q", "treerings/EUROPE OAK/cph",
                   "treerings/EUROPE OAK/tegel"},
                  plot::reset) {}
    // nc is cleared first so that series 1 and ring 1 belong to the file just read and not to what
    // the reader under test left in the store. A fatal assertion ends only this helper, not the
    // calling test, which is why each caller asserts nc before it indexes any series.
    static void read_back(const std::string& name) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(name)) << name;
    }
};

// A per-tree measurement file: `head` header lines, then one width (0.01 mm) a line.
std::string tree_file(int head, const std::vector<int>& v) {
    std::string s;
    for (int k = 1; k <= head; ++k)
        s += "header\n";
    for (int w : v)
        s += fmt("%4d\n", w);
    return s;
}

std::string tree_line(const char* name, int n, int first, int last) {
    // Fixed columns: name in 1 to 12, ring count in 62 to 65, first year in 70 to 73, last year in
    // 77 to 80. A name over 12 characters would push every later field to the right.
    return fmt("%-12s%49s%4d%4s%4d%3s%4d\n", name, "", n, "", first, "", last);
}

TEST_F(OakTables, WolmConvertsEverySiteBlock) {
    const std::string dir = "../../raw/cambridge/";
    // Site 1 closed by a blank line; site 2 runs to the end of the list. TR3's last year disagrees
    // with its first year and ring count; TR9 has no file.
    fixtures::write_file(dir + "ivrel2.txt",
                         fmt("%31s%-18s\n", "", "Wood A") + tree_line("TR1", 3, 1901, 1903) +
                             tree_line("TR9", 2, 1901, 1902) + "\n" + fmt("%31s%-18s\n", "", "WoodB") +
                             tree_line("TR3", 2, 1950, 1960));
    fixtures::write_file(dir + "Wood A/TR1.D", tree_file(22, {150, 250, 350}));
    fixtures::write_file(dir + "WoodB/TR3.D", tree_file(22, {100, 200}));
    // One reply for each of the two messages checked below: the missing TR9 file and the year
    // disagreement of TR3.
    answer(2);
    plot::read_wolm();
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "'../../raw/cambridge/Wood A/TR9.D' - Does not exist");
    EXPECT_NE(m[1].find("1 trees whose last year"), std::string::npos);
    read_back(dir + "Wood A.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(ly(1), 1903);
    // The third width, 350 in units of 0.01 mm, comes back as 3.5 mm.
    EXPECT_NEAR(x(ad(1) + 2), 3.5, 1e-9);
    read_back(dir + "WoodB.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(fy(1), 1950);
    // The last year follows from the first year and the ring count, 1950 + 2 - 1 = 1951; the 1960
    // of the site list is not kept.
    EXPECT_EQ(ly(1), 1951);
    const auto listing = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(listing.size(), 7u);
    EXPECT_EQ(listing[0], " " + fmt("%-60s", (dir + "Wood A/TR1.D").c_str()));
    // The four value columns take the first widths as they stand in the file. TR1 has only three
    // rings, so the fourth shows 0.0; the QQ line repeats the same values in mm.
    EXPECT_EQ(listing[1], fmt("%-18s  %-12s%5d%5d%5d%8.3f%8.3f%8.3f%8.3f", "Wood A", "TR1", 1901, 1903, 3,
                              150.0, 250.0, 350.0, 0.0));
    EXPECT_EQ(listing[3], fmt("QQ%-12s%8.3f%8.3f%8.3f%8.3f", "TR1", 1.5, 2.5, 3.5, 0.0));
    EXPECT_EQ(listing[5].substr(0, 36), fmt("%-18s  %-12s%5d%5d", "WoodB", "TR3", 1950, 1951).substr(0, 36));
}

TEST_F(OakTables, Wolm2NamesTheSeriesByItsFileLessTwoCharacters) {
    const std::string dir = "../../treerings/Norfolk/Wolm/";
    fixtures::write_file(dir + "trees.fil", "ABC123.D\nXY7.D\n");
    std::string head = "line 1\n   3\nline 3\n 1850\n";
    for (int k = 5; k <= 22; ++k)
        head += "skip\n";
    fixtures::write_file(dir + "ABC123.D", head + "  50\n 100\n 150\n");
    // Four header lines written out plus 18 from tree_file make the same 22 as in the first file.
    fixtures::write_file(dir + "XY7.D", "line 1\n   2\nline 3\n 1900\n" + tree_file(18, {10, 20}));
    plot::read_wolm2();
    read_back(dir + "Wolm.raw");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(nam(1), "ABC123");
    EXPECT_EQ(ly(1), 1852);
    EXPECT_NEAR(x(2), 1.0, 1e-9);
    EXPECT_EQ(nam(2), "XY7");
    EXPECT_EQ(fy(2), 1900);
    EXPECT_EQ(testsupport::lines_of("zzz.prn")[0],
              fmt("%-12s  %-12s%5d%5d%5d%8.3f%8.3f%8.3f%8.3f", "ABC123.D", "ABC123", 1850, 1852, 3, 50.0,
                  100.0, 150.0, 0.0));
}

// A decadal listing series: header (A6,2I4), then lines (10X,I4,9I7) of slots from the decade.
std::string oak_series(const char* name, int first, const std::vector<int>& v) {
    std::string s = fmt("%-6s%4d%4d\n", name, first, first + static_cast<int>(v.size()) - 1);
    // Leading 9999 slots put the first value at its year's place in the decade. For 1953, three
    // fillers precede it, so 12 values take 15 slots, written as one line of 10 and one of 5; a
    // series starting in 1950 gets no filler.
    std::vector<int> slots(static_cast<std::size_t>(first % 10), 9999);
    slots.insert(slots.end(), v.begin(), v.end());
    for (std::size_t j = 0; j < slots.size(); j += 10) {
        std::string line = fmt("%10s", "");
        // The first slot of a line is four wide and the others seven, to match the I4,9I7 of the
        // layout.
        for (std::size_t k = j; k < std::min(slots.size(), j + 10); ++k)
            line += fmt(k == j ? "%4d" : "%7d", slots[k]);
        s += line + "\n";
    }
    return s;
}

TEST_F(OakTables, OakFirstRingAtItsSlotOfTheDecade) {
    const std::string name = "../../treerings/morvane/vax_raw/Raw2/fbindexra.w9";
    std::vector<int> v;
    for (int k = 1; k <= 12; ++k)
        v.push_back(100 * k);
    // The line of asterisks ends the listing: the AFTER series behind it must not be read, hence
    // the count of 2 below.
    fixtures::write_file(name, oak_series("O1953", 1953, v) + oak_series("O1950", 1950, {50, 60}) + "****\n" +
                                   oak_series("AFTER", 1900, {70}));
    plot::read_oak();
    EXPECT_EQ(cf, 5);
    EXPECT_EQ(core::rtrim(cnam(5)), name);
    // The output takes the input's name with a 2 added, so it lies beside the listing as
    // fbindexra.w92.
    read_back(name + "2");
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(fy(1), 1953);
    EXPECT_EQ(ly(1), 1964);
    // The first ring in the pool is 1953's own value, 100 read as 1.0, which shows that the three
    // fillers before it were not stored as rings.
    EXPECT_NEAR(x(1), 1.0, 1e-9);
    EXPECT_NEAR(x(12), 12.0, 1e-9);
    EXPECT_EQ(fy(2), 1950);
    EXPECT_NEAR(x(ad(2)), 0.5, 1e-9);
    EXPECT_EQ(pth(2), 1949);
}

// A national oak series: header (A8,7X,I5,5X,I5,A20), a text line, optionally coordinates, then
// values (10(3X,F5.0)).
std::string euro_series(const char* name, int last, const std::vector<int>& v, bool coords,
                        const char* site) {
    // The header gives the ring count in columns 16 to 20, the last year in 26 to 30 and the site
    // from 31. There is no first year, so a reader has to derive it as last - count + 1.
    std::string s =
        fmt("%-8s%7s%5d%5s%5d%-20s\n", name, "", static_cast<int>(v.size()), "", last, site) + "TEXT2\n";
    if (coords)
        s += fmt("%10.5f%10.5f\n", -5.5, 54.25);
    for (std::size_t j = 0; j < v.size(); j += 10) {
        std::string line;
        for (std::size_t k = j; k < std::min(v.size(), j + 10); ++k)
            line += fmt("%3s%5d", "", v[k]);
        s += line + "\n";
    }
    return s;
}

TEST_F(OakTables, GottingenCoordinatesShortSeriesAndDenmark) {
    const std::string dir = "../../treerings/EUROPE OAK/";
    std::vector<int> long_v;
    // Values 101 to 123 average 112, the 1.12 in the table; 23 rings ending in 1923 start in 1901.
    for (int k = 1; k <= 23; ++k)
        long_v.push_back(100 + k);
    // B1 has coordinates; B2 has its 5 values on its third line, and the next series follows.
    fixtures::write_file(dir + "q/q___euro.!oj",
                         euro_series("B1", 1923, long_v, true, "Belfast site  ") +
                             euro_series("B2", 1805, {200, 300, 400, 500, 600}, false, "B") +
                             euro_series("B3", 1700, {100, 100}, false, ""));
    // With 120 values ending in 2000 the first would fall in 1881. Dropping the last value moves
    // the end to 1999, and dropping the 9999 moves the start to 1882.
    std::vector<int> dk(120, 250);
    dk[0] = 9999;
    fixtures::write_file(dir + "cph/c___euro.!oj", euro_series("DK1", 2000, dk, false, "DK"));
    answer(7); // the other sets are missing
    plot::read_gottingen();
    EXPECT_EQ(testsupport::messages().size(), 7u);
    const auto table = testsupport::lines_of(dir + "q/Belfast.txt");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], "      name     Start   End  Leng Mn Ring     Lon     Lat  Site");
    EXPECT_EQ(table[1], fmt("%4d  %-8s%6d%6d%6d%8.2f%8.2f%8.2f  %-8s  %20s", 1, "B1", 1901, 1923, 23, 1.12,
                            -5.5, 54.25, "TEXT2", "Belfast site"));
    // B2 has no coordinate line, so both columns show 0.0. Its values must not be taken for
    // coordinates: all five count towards the mean of 4.0.
    EXPECT_EQ(table[2], fmt("%4d  %-8s%6d%6d%6d%8.2f%8.2f%8.2f  %-8s  %20s", 2, "B2", 1801, 1805, 5, 4.0, 0.0,
                            0.0, "TEXT2", "B"));
    // Both outputs must hold the same three series, so one set of checks serves for both; the
    // trace tells which file a failure belongs to.
    for (const char* f : {"q/Belfast.raw", "q/Belfast.com"}) {
        SCOPED_TRACE(f);
        read_back(dir + f);
        ASSERT_EQ(nc, 3);
        EXPECT_EQ(yr(1), 23);
        EXPECT_NEAR(x(23), 1.23, 1e-9);
        EXPECT_EQ(fy(2), 1801);
        EXPECT_NEAR(x(ad(2) + 4), 6.0, 1e-9);
        EXPECT_EQ(nam(3), "B3");
        // B3 has two rings ending in 1700, so it starts in 1699.
        EXPECT_EQ(fy(3), 1699);
    }
    // Denmark: the last value dropped, then the 9999 first value: 118 rings, 1882 to 1999.
    read_back(dir + "cph/Denmark.raw");
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(fy(1), 1882);
    EXPECT_EQ(ly(1), 1999);
    EXPECT_EQ(yr(1), 118);
    // A set whose input is missing must leave no table behind.
    EXPECT_FALSE(fs::exists(dir + "se/Sheffield.txt"));
}

TEST_F(OakTables, TegelKeywordHeaders) {
    const std::string dir = "../../treerings/EUROPE OAK/tegel/";
    // Series 1: DateEnd before Leng, with key and tree; series 2: Leng before DateEnd, no KeyN,
    // KeyC or Tree, a negative value; series 3 has no length; then lines after the last block.
    const std::string data1 = fmt("%6d%6d%6d\n", 100, 200, 300);
    fixtures::write_file(
        dir + "tegel08orig.fh",
        "KeyNo=1\nKeyCode=ABCDEFGHIJ\nDateEnd=  1902\nLength=   3\nTreeNo=T000000042\nDATA:\n" + data1 +
            "Length=   3\nDateEnd=  1902\nDATA:\n" + fmt("%6d%6d%6d\n", 100, -5, 300) +
            "KeyNo=3\nDateBegin=  1800\nDATA:\n" + fmt("%6d\n", 100) + "KeyNo=4\nComment\n");
    answer();
    plot::read_tegeloak();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_NE(testsupport::messages()[0].find("without length"), std::string::npos);
    // Series 2 averages 2.0 from 100 and 300 alone; counting the -5 would give 1.32. Its key and
    // tree columns are blank, so nothing carries over from series 1. Series 3 gets no row, as its
    // block gives no length.
    EXPECT_EQ(testsupport::lines_of(dir + "tegel.txt"),
              (std::vector<std::string>{
                  fmt("%4d  %-8s%6d%6d%6d%8.2f  %-10s  %-10s", 1, "TEG0001", 1900, 1902, 3, 2.0, "ABCDEFGHIJ",
                      "T000000042"),
                  fmt("%4d  %-8s%6d%6d%6d%8.2f  %-10s  %-10s", 2, "TEG0002", 1900, 1902, 3, 2.0, "", "")}));
    for (const char* f : {"tegel.raw", "tegel.com"}) {
        SCOPED_TRACE(f);
        read_back(dir + f);
        ASSERT_EQ(nc, 2);
        EXPECT_EQ(fy(2), 1900);
        // Series 1 fills rings 1 to 3, so ring 5 is the second of series 2, the negative value. It
        // is flagged as not valid but keeps its place, which leaves 300 at ring 6 and the years
        // unshifted.
        EXPECT_EQ(xok(5), 0);
        EXPECT_NEAR(x(6), 3.0, 1e-9);
    }
}

} // namespace
