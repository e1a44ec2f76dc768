// Grid extraction: cell and box arithmetic against the worked examples, and each extractor run
// through its screen on small data sets of the documented layouts.
#include "figures/plot/grids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using fixtures::fmt;
using fixtures::write_file;
using testsupport::lines_of;
using testsupport::messages;

TEST(HalfDegree, RowsColumnsAndNames) {
    struct Case {
        double lat;
        int row;
        double centre;
    };
    for (const Case& c : {Case{90, 360, 89.75}, Case{-90, 1, -89.75}, Case{52.5, 286, 52.75},
                          Case{-52.5, 76, -52.25}, Case{95, 286, 52.75}, Case{-90.1, 286, 52.75}}) {
        EXPECT_EQ(plot::half_row(c.lat), c.row) << c.lat;
        EXPECT_DOUBLE_EQ(plot::half_lat(plot::half_row(c.lat)), c.centre) << c.lat;
    }
    for (const Case& c :
         {Case{180, 720, 179.75}, Case{-180, 1, -179.75}, Case{1.0, 363, 1.25}, Case{181, 363, 1.25}}) {
        EXPECT_EQ(plot::half_col(c.lat), c.row) << c.lat;
        EXPECT_DOUBLE_EQ(plot::half_lon(plot::half_col(c.lat)), c.centre) << c.lat;
    }
    EXPECT_EQ(plot::name30('T', 286, 363), "T52.75N  1.25E.met");
    EXPECT_EQ(plot::name30('T', plot::half_row(-33.25), plot::half_col(-70.75)), "T33.25S-70.75W.met");
    EXPECT_EQ(plot::name30('T', plot::half_row(-5.25), plot::half_col(-120.25)), "T-5.25S120.25W.met");
}

TEST(FiveDegree, BandsLabelsAndTitle) {
    struct Lat {
        int v, row;
        const char* label;
    };
    for (const Lat& c : {Lat{52, 8, "50N-55N"}, Lat{-33, 25, "35S-30S"}, Lat{0, 19, " 5S- 0S"},
                         Lat{1, 18, " 0N- 5N"}, Lat{5, 18, " 0N- 5N"}, Lat{90, 1, "85N-90N"},
                         Lat{-89, 36, "90S-85S"}, Lat{-90, 8, "50N-55N"}, Lat{91, 8, "50N-55N"}}) {
        EXPECT_EQ(plot::band_row(c.v), c.row) << c.v;
        EXPECT_EQ(plot::row_label(plot::band_row(c.v)), core::pad(c.label, 60)) << c.v;
    }
    struct Lon {
        int v, col;
        const char* label;
    };
    for (const Lon& c : {Lon{-2, 36, "  5W-  0W"}, Lon{10, 39, " 10E- 15E"}, Lon{-120, 13, "120W-115W"},
                         Lon{179, 72, "175E-180E"}, Lon{-180, 1, "180W-175W"}, Lon{180, 36, "  5W-  0W"}}) {
        EXPECT_EQ(plot::band_col(c.v), c.col) << c.v;
        EXPECT_EQ(plot::col_label(plot::band_col(c.v)), core::pad(c.label, 60)) << c.v;
    }
    EXPECT_EQ(plot::box_title(plot::row_label(8), plot::col_label(36)), "50N>55N  5W  >0W   ");
}

TEST(UsGrid, CornersLabelsAndPosition) {
    EXPECT_EQ(plot::us_lat5(35), 35);
    EXPECT_EQ(plot::us_lat5(-3), 0);
    EXPECT_EQ(plot::us_lat5(3), 0);
    EXPECT_EQ(plot::us_lat5(86), 0);
    EXPECT_EQ(plot::us_lon5(100), -100);
    EXPECT_EQ(plot::us_lon5(-100), 100);
    EXPECT_EQ(plot::us_lon5(176), 0);
    EXPECT_EQ(plot::us_lat_label(35), core::pad("35N-40N", 60));
    EXPECT_EQ(plot::us_lat_label(0), core::pad(" 0N- 5N", 60));
    EXPECT_EQ(plot::us_lon_label(-100), core::pad("100W-105W", 60));
    EXPECT_EQ(plot::us_lon_label(100), core::pad("100E- 95E", 60));
    const plot::UsPos p = plot::us_pos(35, -100);
    EXPECT_EQ(p.a, 11);
    EXPECT_EQ(p.b, 56);
    EXPECT_EQ(p.line, 70);
    EXPECT_EQ(p.field, 8);
}

TEST(Pdsi, KeysAndName) {
    EXPECT_EQ(plot::pdsi_row(35), 251);
    EXPECT_EQ(plot::pdsi_row(69.9), 320);
    EXPECT_EQ(plot::pdsi_row(70), 286);
    EXPECT_EQ(plot::pdsi_row(34.9), 286);
    EXPECT_EQ(plot::pdsi_col(10), 381);
    EXPECT_EQ(plot::pdsi_col(59.9), 480);
    EXPECT_EQ(plot::pdsi_col(60), 363);
    EXPECT_EQ(plot::pdsi_name(plot::pdsi_row(52.75), plot::pdsi_col(20.25)), "D 52.75N 20.25E.met");
}

// The extractors' screens in Sylvor, working in R/a/b with the data sets under R.
class GridScreen : public testsupport::SetPage {
  protected:
    GridScreen()
        : SetPage("grids", core::Program::sylvor,
                  {"clim/qor3.0", "clim/qordata", "clim/usdata", "raw/cyprus"}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        using detdata::b;
        const auto button = [](int k, int x1, int y1, int x2, int y2, const char* label, int hi) {
            b(k) = {x1, y1, x2, y2, core::pad(label, detdata::kLabel), 1, hi};
        };
        button(468, 640, 775, 1080, 820, "Write Grid data", 1);
        button(469, 640, 890, 1000, 935, "", 1);
        button(470, 640, 1025, 1000, 1070, "", 1);
        button(471, 200, 180, 480, 225, "Temperature", 1);
        button(472, 200, 240, 480, 285, "Precipitation", 0);
        button(473, 200, 300, 480, 345, "Cloudiness", 0);
        button(474, 2700, 30, 2900, 75, "Quit", 1);
        detdata::mtext(33) = core::pad("Latitude", detdata::kLabel);
        detdata::madd(33) = {240, 890, 640, 935};
        detdata::mtext(34) = core::pad("Longitude", detdata::kLabel);
        detdata::madd(34) = {240, 1025, 640, 1070};
    }
    static void type_lat(const char* v) {
        gfx::test::click(700, 910);
        gfx::test::keys(v);
    }
    static void type_lon(const char* v) {
        gfx::test::click(700, 1045);
        gfx::test::keys(v);
    }
    static void write() { gfx::test::click(700, 800); }
};

// A half-degree set of `years` years of `rows` x `cols` cells: cell value 1000 k + 100 y + 10 m + c
// (k the variable), rows marked by a line offset so that a wrong row gives another value.
std::string half_set(int k, int years, int rows, int cols) {
    std::string s;
    for (int y = 1; y <= years; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= cols; ++c)
                    s += fmt("%8d", 1000 * k + 100 * y + 10 * m + c + (r == 3 ? 0 : 5000));
                s += "\n";
            }
    return s;
}

constexpr plot::GridLayout kSmallHalf{1901, 2, 12, 4, 3, 8};

TEST_F(GridScreen, HalfDegreeCellOfThreeVariables) {
    for (int k = 1; k <= 3; ++k)
        write_file(plot::kQor30[k - 1], half_set(k, 2, 4, 3));
    type_lat("-89\r");  // row 3
    type_lon("-180\r"); // column 1: nothing skipped
    type_lat("4\x1b");  // Escape: the cell stays
    type_lon("7\x1b");
    gfx::test::click(300, 260);
    gfx::test::click(300, 320);
    write();
    {
        // Each screen shown: the three variables' labels inside their buttons at the screen's
        // text height, clear of the file names beside them.
        testsupport::LayoutCheck layout;
        plot::extract30(kSmallHalf);
        layout.expect_none();
    }
    for (const char* label : {"Temperature", "Precipitation", "Cloudiness"}) {
        const gfx::test::Text* t = gfx::test::find_text(label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->height, 25) << label;
        EXPECT_LE(gfx::test::extent(*t).r, 480) << label;
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(core::rtrim(detdata::b(469).label), "-88.75");
    EXPECT_EQ(core::rtrim(detdata::b(470).label), "-179.75");
    const char* names[3] = {"T88.75S179.75W.met", "P88.75S179.75W.met", "C88.75S179.75W.met"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(core::rtrim(detdata::cnam(k + 3)), names[k - 1]);
        const auto l = lines_of(names[k - 1]);
        ASSERT_EQ(l.size(), 3U) << names[k - 1];
        EXPECT_EQ(l[0], std::string("  ") + std::string(names[k - 1]).substr(0, 16) + std::string(38, ' ') +
                            "19011902");
        std::string row = "1902";
        for (int m = 1; m <= 12; ++m)
            row += fmt("%5d", 1000 * k + 200 + 10 * m + 1);
        EXPECT_EQ(l[2], row);
    }
    EXPECT_EQ(detdata::num(2, 12), 1000 * 3 + 200 + 120 + 1);
    // The three files differ only in their first character and their values.
    const auto t = lines_of(names[0]), c = lines_of(names[2]);
    EXPECT_EQ(t[0].substr(3), c[0].substr(3));
    EXPECT_EQ(t[0][2], 'T');
    EXPECT_EQ(c[0][2], 'C');
}

TEST_F(GridScreen, HalfDegreeQuitMissingAndShortSets) {
    gfx::test::click(2800, 50); // Quit: nothing read or written
    plot::extract30(kSmallHalf);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fs::is_empty("."));

    // Precipitation missing, cloud short: temperature alone is written.
    write_file(plot::kQor30[0], half_set(1, 2, 4, 3));
    const std::string shortset = half_set(3, 2, 4, 3);
    write_file(plot::kQor30[2], shortset.substr(0, shortset.size() / 2));
    detdata::b(472).hi = detdata::b(473).hi = 1;
    type_lat("-89\r");
    type_lon("-180\r");
    write();
    answer(2);
    plot::extract30(kSmallHalf);
    EXPECT_EQ(messages(), (std::vector<std::string>{"'" + std::string(plot::kQor30[1]) + "' - Does not exist",
                                                    std::string(plot::kQor30[2]) +
                                                        " ends at line 48 - nothing written"}));
    EXPECT_EQ(lines_of("T88.75S179.75W.met").size(), 3U);
    EXPECT_FALSE(fs::exists("P88.75S179.75W.met"));
    EXPECT_FALSE(fs::exists("C88.75S179.75W.met"));
}

// A global 5-degree set: years of 12 month blocks, box (8, 36) holding v(y, m), other boxes 9.
// `missing` years have -1.0E30 in the box; the set ends after month `end_month` of `end_year`.
std::string global_set(int years, const std::vector<int>& missing, int end_year, int end_month) {
    std::string s;
    for (int y = 1; y <= years; ++y)
        for (int m = 1; m <= 12; ++m) {
            if (y > end_year || (y == end_year && m > end_month))
                return s;
            s += fmt("%4d%4d heading\n", m, 1849 + y);
            for (int r = 1; r <= 36; ++r) {
                for (int c = 1; c <= 72; ++c) {
                    double v = 9.0;
                    if (r == 8 && c == 36)
                        v = std::count(missing.begin(), missing.end(), y) ? -1.0e30
                                                                          : (m % 2 ? 0.125 : -0.125) * y;
                    s += fmt("%10.3E ", v);
                }
                s += "\n";
            }
        }
    return s;
}

TEST_F(GridScreen, GlobalBoxFromTheDefaultLabels) {
    // Year 1 missing, year 3 an inner all-missing year, the set ending in June of year 4.
    write_file(plot::kQor3v, global_set(5, {1, 3}, 4, 6));
    write();
    plot::extract_temp({1850, 5, 12, 36, 72, 11});
    EXPECT_TRUE(messages().empty());
    const auto l = lines_of("T50N  5W.met");
    ASSERT_EQ(l.size(), 4U);
    EXPECT_EQ(l[0], std::string("50N>55N  5W  >0W") + std::string(8, ' ') + "QORTEM3v Anomaly data" +
                        std::string(11, ' ') + "18511853");
    // 0.25 and -0.25 x 100; 0.5 x 100 in year 4 until June.
    EXPECT_EQ(l[1], "1851   25  -25   25  -25   25  -25   25  -25   25  -25   25  -25");
    EXPECT_EQ(l[2], "1852 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999 -999");
    EXPECT_EQ(l[3], "1853   50  -50   50  -50   50  -50 -999 -999 -999 -999 -999 -999");
    EXPECT_EQ(core::rtrim(detdata::mess), "50N>55N  5W  >0W");
}

TEST_F(GridScreen, GlobalVariantsAndHalves) {
    // 0.125 x 100 = 12.5 rounds away from zero.
    write_file(plot::kQor4[1], global_set(2, {}, 2, 12));
    type_lat("52\r");
    type_lon("-2\r");
    write();
    plot::extract_qort4(2, {1850, 2, 12, 36, 72, 11});
    const auto l = lines_of("T50N  5Wv.met");
    ASSERT_EQ(l.size(), 3U);
    EXPECT_EQ(l[0].substr(16),
              std::string(8, ' ') + "QORTEM4 Var. Adj.   " + std::string(12, ' ') + "18501851");
    EXPECT_EQ(l[1].substr(0, 14), "1850   13  -13");
    EXPECT_EQ(core::rtrim(detdata::wnam(9)), "QORTEM4 Var. Adj.");

    // A missing set, a variant outside 1 to 4, a box without data (each screen starts erased).
    write();
    answer();
    plot::extract_qort4(1, {1850, 2, 12, 36, 72, 11});
    EXPECT_EQ(messages(), (std::vector<std::string>{"Select Temperature " + std::string(plot::kQor4[0])}));
    answer();
    gfx::erase();
    plot::extract_qort4(5);
    EXPECT_EQ(messages(), (std::vector<std::string>{"No data set for variant 5"}));
    write_file(plot::kQor4[2], global_set(2, {1, 2}, 2, 12));
    write();
    answer();
    plot::extract_qort4(3, {1850, 2, 12, 36, 72, 11});
    EXPECT_EQ(messages(), (std::vector<std::string>{"No Data Found"}));
    EXPECT_FALSE(fs::exists("T50N  5Wn.met"));
    EXPECT_FALSE(fs::exists("T50N  5WL.met"));
}

// A US set: per month a heading and 216 lines of 12 fields; line 70 field 8 holds v, every
// other field 7; month 2 of year 1 missing.
std::string us_set(int years) {
    std::string s;
    for (int y = 1; y <= years; ++y)
        for (int m = 1; m <= 12; ++m) {
            s += "heading\n";
            for (int r = 1; r <= 216; ++r) {
                for (int f = 1; f <= 12; ++f)
                    s += fmt("%6d", r == 70 && f == 8 ? (y == 1 && m == 2 ? -32768 : 100 * y + m) : 7);
                s += "\n";
            }
        }
    return s;
}

TEST_F(GridScreen, UsBoxAndPositionsOutsideTheBlock) {
    write_file(plot::kUsPath, us_set(2));
    type_lat("35\r");
    type_lon("100\r");
    write();
    plot::extract_ustemp({1880, 2, 12, 216, 12, 6});
    const auto l = lines_of("U35N100W.met");
    ASSERT_EQ(l.size(), 3U);
    EXPECT_EQ(l[0], "U35N100W.met " + std::string(43, ' ') + "18801881");
    EXPECT_EQ(l[1].substr(0, 19), "1880  101-9999  103");
    EXPECT_EQ(l[2].substr(0, 14), "1881  201  202");

    type_lat("-90\r"); // A 36: beyond the 216 lines
    type_lon("100\r");
    write();
    answer();
    plot::extract_ustemp({1880, 2, 12, 216, 12, 6});
    EXPECT_EQ(messages(), (std::vector<std::string>{"No Data Found"}));
}

// A scPDSI set of blocks (longitude key, latitude key) in the order given, 3 years each; the
// values of a block are 10 x its position + month.
std::string pdsi_set(const std::vector<std::pair<int, int>>& keys) {
    std::string s;
    int k = 0;
    for (const auto& [lon, lat] : keys) {
        ++k;
        s += fmt("%10s%4d%4d%-28s\n", "", lon, lat, fmt("block %d", k).c_str());
        for (int y = 1; y <= 3; ++y) {
            for (int m = 1; m <= 12; ++m)
                s += fmt("%5d", 10 * k + m + 100 * y);
            s += "\n";
        }
    }
    return s;
}

TEST_F(GridScreen, PdsiCellInTheLastBlock) {
    // Keys in descending order, so a search stopping early would miss the last block.
    // A latitude away from the default (52.75), so an Escape falling back to it shows.
    write_file(plot::kEuroPath, pdsi_set({{500, 400}, {402, 310}, {402, 302}}));
    type_lat("60.25\r");
    type_lon("20.25\r");
    type_lon("3\x1b"); // Escape: the cell stays
    type_lat("6\x1b");
    type_lat("75\r"); // outside the data set's area: said, and the cell stays
    answer();
    type_lon("-\r"); // a lone minus is no number: the cell stays
    write();
    {
        testsupport::Heard heard;
        plot::extract_pdsi({1901, 3, 12, 1, 12, 5});
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Latitude 35 to under 70 degrees: 75 not taken"});
    }
    EXPECT_NE(gfx::test::find_text("Filename D 60.25N 20.25E.met"), nullptr);
    const auto l = lines_of("D 60.25N 20.25E.met");
    ASSERT_EQ(l.size(), 4U);
    EXPECT_EQ(l[0], "D 60.25N 20.25E PDSI Data " + core::pad("block 3", 28) + "  19011903");
    EXPECT_EQ(l[3].substr(0, 14), "1903  331  332");
    EXPECT_EQ(detdata::cyr(1), 3);
    EXPECT_EQ(detdata::num(3, 12), 342);

    // The default longitude lies outside the grid: no block.
    write();
    answer();
    plot::extract_pdsi({1901, 3, 12, 1, 12, 5});
    EXPECT_EQ(messages(), (std::vector<std::string>{"No Data this Grid"}));
}

// The entry's line gives the word of the user's last action, not that of one before it: a
// latitude refused, then "Write Grid data" on a cell the data set does not hold.
TEST_F(GridScreen, EntryLineNamesWhatTheLastActionSaid) {
    write_file(plot::kEuroPath, "");
    type_lat("70\r");
    answer();
    write();
    answer();
    gfx::test::click(2800, 50); // "Continue"
    testsupport::Heard heard;
    plot::pl_plot(22, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Latitude 35 to under 70 degrees: 70 not taken",
                                                      "No Data this Grid"}));
    EXPECT_NE(gfx::test::find_text("Entry 22 wrote no file; no figure: No Data this Grid"), nullptr);
}

TEST_F(GridScreen, CyprusSeriesOf108Rows) {
    answer();
    plot::test1();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"'" + std::string(plot::kCyprusPath) + "' - Does not exist"}));
    std::string s = "file heading\n";
    for (int k = 1; k <= 3; ++k) {
        if (k > 1)
            s += "series heading 1850 2050\n";
        for (int y = 1901; y <= 2008; ++y) {
            for (int m = 1; m <= 12; ++m)
                s += fmt("%6d", k * 1000 + m);
            s += "\n";
        }
    }
    write_file(plot::kCyprusPath, s);
    plot::test1();
    for (int k = 1; k <= 3; ++k) {
        const auto l = lines_of(fmt("pdsi%d.prn", k));
        ASSERT_EQ(l.size(), 109U);
        EXPECT_EQ(l[0], fmt("Cyprus %d   19012008", k));
        EXPECT_EQ(l[108].substr(0, 14), fmt("2008%5d%5d", k * 1000 + 1, k * 1000 + 2));
    }
}

} // namespace
