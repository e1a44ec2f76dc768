// Station converters on small tables of the documented layouts: rows, headers and names as
// written, climate files read back through the climate reader, and one bad input leaving the
// others converted.
#include "figures/plot/stations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using fixtures::fmt;
using fixtures::write_file;
using testsupport::lines_of;
using testsupport::messages;

// Runs on scratch folders for the two input trees, with plot::reset handed to the base so that
// plot state does not carry over between tests.
class Stations : public testsupport::SetPage {
  protected:
    Stations() : SetPage("stations", core::Program::sylvor, {"raw/bbb/clim", "raw/yam/clim"}, plot::reset) {}
    // Reads a climate file into an emptied climate store.
    static void read_back(const std::string& name) {
        // With the series count at 0, the twelve months of the file become series 1 to 12, which
        // is how the assertions index them.
        detdata::mcf = 0;
        crcsutil::read_metf(name);
    }
};

// A Qinghai record: station, year, month, first and second value.
std::string gq(int st, int y, int m, int v1, int v2) {
    // The 19 blank columns stand for the 19X of the layout; without them the second value would be
    // read from the wrong place.
    return fmt("%9d%8d%7d%9d%19s%8d\n", st, y, m, v1, "", v2);
}

TEST_F(Stations, QinghaiStationsYearsAndSkippedMonths) {
    // Months 13 and 0 are the two records to be left out; the others leave gaps within a year and
    // change both year and station.
    write_file(plot::kQinghai, "heading\n" + gq(101, 2000, 1, 11, 21) + gq(101, 2000, 3, 13, 23) +
                                   gq(101, 2000, 13, 99, 99) + gq(101, 2001, 12, 14, 24) +
                                   gq(202, 2001, 2, 15, 25) + gq(202, 2001, 0, 99, 99));
    answer();
    plot::read_gq();
    EXPECT_EQ(messages(), (std::vector<std::string>{"2 records with a month outside 1 to 12 left out of " +
                                                    std::string(plot::kQinghai)}));
    const std::string miss(5 * 9, ' ');
    // Expects exactly twelve values, since it writes the year in 4 columns and 5 more for each
    // value it is given.
    const auto row = [](int year, std::vector<int> v) {
        std::string s = fmt("%4d", year);
        for (int x : v)
            s += fmt("%5d", x);
        return s;
    };
    // The two records of 2000 share one row, and a new station starts with its own heading even
    // though its year equals that of the row before.
    EXPECT_EQ(
        lines_of("../../raw/bbb/clim/Clim QinghaiT.met"),
        (std::vector<std::string>{
            "     101", row(2000, {11, -999, 13, -999, -999, -999, -999, -999, -999, -999, -999, -999}),
            row(2001, {-999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, 14}), "     202",
            row(2001, {-999, 15, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999})}));
    const auto p = lines_of("../../raw/bbb/clim/Clim QinghaiP.met");
    ASSERT_EQ(p.size(), 5U);
    // The 14 characters are the year and two months: 21 for January, then February, which has no
    // record.
    EXPECT_EQ(p[1].substr(0, 14), "2000   21 -999");
}

// A station table: a heading, then (13I8) rows of the year and twelve values.
std::string station_table(int first, int years) {
    std::string s = "station heading\n";
    for (int y = first; y < first + years; ++y) {
        s += fmt("%8d", y);
        // The value tells year and month apart: 1992 gives 92 * 10 + 1 = 921 in January and 932 in
        // December. It stays within four digits, so it fits an output column.
        for (int m = 1; m <= 12; ++m)
            s += fmt("%8d", y % 100 * 10 + m);
        s += "\n";
    }
    return s;
}

TEST_F(Stations, StationListNamesHeadersAndReadBack) {
    write_file("st1.txt", station_table(1990, 3));
    write_file("table", station_table(2000, 1));
    write_file("bad.txt", station_table(1990, 2) + "    1992     abc\n");
    write_file("stat.fil", "st1.txt\ngone.txt\nbad.txt\ntable\n");
    answer(2);
    plot::read_stat();
    // The list goes on past both the absent and the unreadable table, as the output of the last
    // name, "table", shows further down.
    EXPECT_EQ(messages(), (std::vector<std::string>{"'gone.txt' - Does not exist",
                                                    "bad.txt line 4 does not read - nothing written"}));
    const auto l = lines_of("st1.met");
    ASSERT_EQ(l.size(), 4U);
    // The name is padded to 56 columns, so the first year stands in columns 57-60 and the last in
    // 61-64.
    EXPECT_EQ(l[0], core::pad("st1.met", 56) + "19901992");
    EXPECT_EQ(l[3], "1992  921  922  923  924  925  926  927  928  929  930  931  932");
    EXPECT_FALSE(fs::exists("bad.met"));
    // A name without a three-character extension loses its last three characters.
    EXPECT_EQ(lines_of("tamet").size(), 2U);
    read_back("st1.met");
    EXPECT_EQ(detdata::mcf, 12);
    EXPECT_EQ(detdata::mfy(1), 1990);
    EXPECT_EQ(detdata::mly(12), 1992);
    // Row 2 is 1991 and series 12 is December: 91 * 10 + 12 = 922.
    EXPECT_EQ(detdata::met(2, 12), 922.0);
}

// A month too wide for its 5 output columns is written as missing, not widened into the row
// (which would shift the later months); rows past the 200 the table holds are named.
TEST_F(Stations, StationTableWideValueAndRowsPastCapacity) {
    std::string wide = station_table(1990, 3);
    // The inner find gives the end of the 1990 row; 9 further on, past the newline and the 8 year
    // columns, January 1991 starts. Seven characters are replaced and the final 1 of 911 stays, so
    // the field reads 1234561 and the later months keep their columns.
    wide.replace(wide.find("\n", wide.find("\n") + 1) + 9, 7, " 123456");
    write_file("wide.txt", wide);
    write_file("long.txt", station_table(1800, 205));
    write_file("stat.fil", "wide.txt\nlong.txt\n");
    answer(2);
    plot::read_stat();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"wide.txt line 3: 1 values wider than 5 columns written as missing",
                                        "long.txt line 202: more than 200 rows - the rest not written"}));
    const auto l = lines_of("wide.met");
    ASSERT_EQ(l.size(), 4U);
    EXPECT_EQ(l[2], "1991 -999  912  913  914  915  916  917  918  919  920  921  922");
    read_back("wide.met");
    // The month written as -999 comes back flagged as absent, while its neighbour February still
    // holds its own value.
    EXPECT_EQ(detdata::okm(2, 1), 0);
    EXPECT_EQ(detdata::met(2, 2), 912.0);
    const auto g = lines_of("long.met");
    ASSERT_EQ(g.size(), 201U);
    // The last year is that of the last row kept, 1800 + 199 = 1999, not the 2004 that ends the
    // input.
    EXPECT_EQ(g[0], core::pad("long.met", 56) + "18001999");
}

// Garbage station tables and lists: a message or nothing, never a crash or a shifted row.
TEST_F(Stations, GarbageStationTables) {
    const std::vector<std::string> garbage = fixtures::garbage_texts();
    for (const auto& g : garbage) {
        write_file("g.txt", "heading\n" + g);
        // The same text serves as table rows and, after the one real name, as further names in the
        // list, so both readers meet it.
        write_file("stat.fil", "g.txt\n" + g);
        gfx::test::clear_script();
        answer(20);
        plot::read_stat();
        // A full row is 4 + 12 * 5 = 64 characters; a longer line would mean that some value had
        // widened its column.
        for (const auto& l : lines_of("g.met"))
            EXPECT_LE(l.size(), 64U) << l;
    }
}

TEST_F(Stations, DelinghaTableIntoTwoFilesAndTheStore) {
    // The trailing slash is needed because the folder is joined to the rest of the path by plain
    // concatenation, as with the default root.
    const std::string root = (fs::current_path() / "local/").string();
    fs::create_directories(root + "raw/bbb/clim");
    std::string s = "head 1\nhead 2\n";
    // One line, May 1970, carries the year 1971 to provoke the mismatch message. The first
    // variable grows with the year and the second depends on the month alone, so a swap of the two
    // would show.
    for (int y = 1960; y <= 2008; ++y)
        for (int m = 1; m <= 12; ++m)
            s += fmt("%8d%8d%8.1f%8.1f\n", y == 1970 && m == 5 ? 1971 : y, m, y - 1960 + m / 100.0 + 0.5,
                     -m - 0.5);
    write_file(root + "raw/bbb/clim/DelinghaHom.prn", s);
    answer();
    plot::read_climmy(root);
    // The numbers are month 5 and year index 11 (1970 counted from 1960 as 1), then the month and
    // year as read. The mismatch is only reported: both files still get their 49 rows.
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error i,j,n,m      5    11     5  1971  "}));
    const auto hom = lines_of(root + "raw/bbb/clim/DelinghaHom.met");
    const auto temp = lines_of(root + "raw/bbb/clim/DelinghaTemp.met");
    ASSERT_EQ(hom.size(), 50U);
    ASSERT_EQ(temp.size(), 50U);
    EXPECT_EQ(hom[0], "5273700  3737   9737 2982 DELINGHA-Wq          CHINA    19602008");
    EXPECT_EQ(temp[0], "5273700  3737   9737 2982 DELINGHA-WqHom       CHINA    19602008");
    // 0.51 + 0.5 rounds to 1; -1.5 to -2 (halves away from zero).
    EXPECT_EQ(hom[1].substr(0, 9), "1960    1");
    EXPECT_EQ(temp[1].substr(0, 14), "1960   -2   -3");
    EXPECT_EQ(detdata::mcf, 24);
    EXPECT_EQ(detdata::mfy(13), 1960);
    EXPECT_EQ(detdata::myr(24), 49);
    // The store keeps the decimals as read, 48.5 for January 2008, whereas the file holds whole
    // numbers.
    EXPECT_DOUBLE_EQ(detdata::met(49, 1), 48.5);
    EXPECT_DOUBLE_EQ(detdata::met(1, 24), -12.5);
    // Emptying the store first makes the second variable series 1, and its -1.5 now comes back as
    // the rounded -2.
    read_back(root + "raw/bbb/clim/DelinghaTemp.met");
    EXPECT_EQ(detdata::myr(1), 49);
    EXPECT_EQ(detdata::met(1, 1), -2.0);
}

TEST_F(Stations, DownloadedFileHeadingsAndShortFile) {
    fs::create_directories("../../Desktop/for_Zib");
    const std::string name = "../../Desktop/for_Zib/tmp.1109091428.30N50N.90E110E.dat";
    std::string s;
    // Each block takes five lines: heading, column line and three years, so the whole file has 15.
    for (int blk = 1; blk <= 3; ++blk) {
        s += fmt("%-26s%-20s%15s%4d %4d\n", fmt("Title %d", blk).c_str(), fmt("Name %d", blk).c_str(), "",
                 1901, 1903);
        s += "columns\n1901\n1902\n1903\n";
    }
    write_file(name, s);
    answer(3);
    plot::read_clim();
    const std::string shown =
        core::pad("Title 3", 26) + core::pad("Name 3", 20) + std::string(9, ' ') + "19011903";
    ASSERT_EQ(messages().size(), 3U);
    EXPECT_EQ(messages()[2], shown);
    // The name and heading left behind are those of the third block, the last one shown.
    EXPECT_EQ(core::rtrim(detdata::wnam(1)), "Name 3");
    EXPECT_EQ(detdata::mess.substr(56, 8), "19011903");

    gfx::erase();
    // Cutting the five characters of the last "1903" and its newline leaves 14 lines, one year
    // short in the third block.
    write_file(name, s.substr(0, s.size() - 5));
    answer(4);
    plot::read_clim();
    EXPECT_EQ(messages().back(), name + " ends at line 14 - nothing written");
}

// A grid-box anomaly file: headings naming the set, latitude and longitude, then 161 years from
// 1850 of v(year, month) (-99.99 missing); `wrong` a year index written with the wrong year.
std::string duv_file(const std::function<double(int, int)>& v, int wrong = 0) {
    // The widths put the set name in columns 37-43, the latitude in 29-32 and the longitude in
    // 28-32, where the converter looks for them.
    std::string s =
        fmt("%36s%-7s\n", "", "qortm4v") + fmt("%28s%-4s\n", "", "62.5") + fmt("%27s%5s\n", "", "67.5");
    s += "h4\nh5\nh6\nh7\n";
    for (int i = 1; i <= 161; ++i) {
        // Index i stands for year 1849 + i; the default 0 matches no index, so such a file has its
        // years right.
        s += fmt("%4d", i == wrong ? 1800 : 1849 + i);
        for (int m = 1; m <= 12; ++m)
            s += fmt("%7.2f", v(1849 + i, m));
        s += "\n";
    }
    return s;
}

TEST_F(Stations, GridBoxFilesTrimmedInTenths) {
    // File 1: data 1900-1950 with 1920 all missing; file 2 all missing; file 3 a wrong year.
    write_file(plot::kDuv[0], duv_file([](int y, int m) {
                   return y < 1900 || y > 1950 || y == 1920 ? -99.99
                                                            : (m == 2 ? -99.99 : 0.25 * m + (y - 1900));
               }));
    write_file(plot::kDuv[1], duv_file([](int, int) { return -99.99; }));
    // Index 10 is 1859, written as 1800, which gives the pair of years in the message.
    write_file(plot::kDuv[2], duv_file([](int, int) { return 1.0; }, 10));
    answer(2);
    plot::read_duv();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"No Data", "Wrong Year   1800  1859T62.5N  67.5Eqortm4v"}));
    // The three inputs carry the same headings and so lead to the same name; the rows checked
    // below also show that the two rejected files did not replace the first one's output.
    const std::string out = "vT62.5N  67.5E.dat";
    const auto l = lines_of(out);
    // One header and 51 years: the empty years before 1900 and after 1950 are trimmed, but the
    // empty 1920 inside the span keeps its row.
    ASSERT_EQ(l.size(), 52U);
    EXPECT_EQ(l[0], " T62.5N  67.5E  qortm4v  Temperature Anomaly" + std::string(12, ' ') + "19001950");
    // January is 0.25 degrees, or 2.5 tenths, written as 3; March is 7.5 and becomes 8, halves
    // going away from zero.
    EXPECT_EQ(l[1], "1900    3 -999    8   10   13   15   18   20   23   25   28   30");
    EXPECT_EQ(l[21], "1920 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999");
    EXPECT_EQ(detdata::mcf, 12);
    EXPECT_EQ(detdata::mfy(1), 1900);
    EXPECT_EQ(detdata::mly(1), 1950);
    EXPECT_EQ(detdata::okm(21, 1), 0);
    read_back(out);
    EXPECT_EQ(detdata::mfy(3), 1900);
    // Row 51 is 1950 and series 3 is March: 50 + 0.75 degrees is 507.5 tenths, rounded to 508.
    EXPECT_EQ(detdata::met(51, 3), 508.0);
}

} // namespace
