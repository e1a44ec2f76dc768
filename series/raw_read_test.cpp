// Raw file reading: layout detection, the three layouts, pith files, missing-ring estimates,
// capacities, the real files of ../shared/data/real and corrupted inputs.
#include "series/raw_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/late_years.h"
#include "series/problems.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"

namespace fs = std::filesystem;

namespace {

using namespace fixtures;

// ---- the test environment: gfx test page, store and screen reset, a temporary working directory

class Raw : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        testsupport::reset_data();
        testsupport::open_test_page();
        work_.enter("rawread_");
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }

    // read_rft with keys queued for the messages it may show.
    static bool read(const std::string& name, int keys = 40) {
        gfx::test::keys(std::string(static_cast<std::size_t>(keys), ' '));
        return stand::read_rft(name);
    }
    // `text` written to `name` and read into an empty store on a clear page (read).
    static bool fresh_read(const std::string& name, const std::string& text) {
        detdata::nc = 0;
        gfx::erase();
        write_file(name, text);
        return read(name);
    }
    // Texts of the message boxes shown (without the " - hit key to continue").
    static std::vector<std::string> messages() { return testsupport::messages(); }
    static std::vector<std::string> errors() {
        std::vector<std::string> r;
        for (const auto& t : gfx::test::texts())
            if (t.text.find(" fail err =") != std::string::npos)
                r.push_back(t.text);
        return r;
    }
    // Ring j of series i.
    static double ring(int i, int j) { return detdata::x(detdata::ad(i) + j - 1); }
    static int flag(int i, int j) { return detdata::xok(detdata::ad(i) + j - 1); }

    struct Series {
        std::string nam;
        int fy, ly, yr, ad;
    };
    static void expect_series(int i, const Series& s) {
        SCOPED_TRACE("series " + std::to_string(i));
        EXPECT_EQ(detdata::nam(i), s.nam);
        EXPECT_EQ(detdata::fy(i), s.fy);
        EXPECT_EQ(detdata::ly(i), s.ly);
        EXPECT_EQ(detdata::yr(i), s.yr);
        EXPECT_EQ(detdata::ad(i), s.ad);
        EXPECT_EQ(detdata::ad(i + 1), s.ad + s.yr);
    }

    testsupport::WorkDir work_;
};

// ---- Tucson decadal layout

TEST_F(Raw, TucsonBcYearsMixedUnitsHeadersAndBlankLines) {
    testsupport::Heard heard;
    // The −1234 line: 7 name columns and the year's sign in column 8.
    const std::string bc = tucson("BC1", -1234, ramp(250, 100), -9999);
    ASSERT_EQ(bc.substr(0, 36), "BC1    -1234   100   101   102   103");
    ASSERT_NE(bc.find("\nBC1    -1000   334"), std::string::npos);
    ASSERT_NE(bc.find("\nBC1     -990   344"), std::string::npos);
    std::vector<int> s2 = ramp(12, 50);
    // Blank lines anywhere are passed over: between series and after the last one.
    write_file("site.rwl", "Site: Somewhere, a header\nSpecies and years\n" + bc + "\n   \n" +
                               tucson("S2", 1745, s2, 999) + "\n" +
                               tucson("LONGNAME", 1740, ramp(10, 7), -9999) + "\n\n");
    ASSERT_TRUE(read("site.rwl"));

    ASSERT_EQ(detdata::nc, 3);
    expect_series(1, {"BC1", -1234, -985, 250, 1});
    expect_series(2, {"S2", 1745, 1756, 12, 251});
    expect_series(3, {"LONGNAME", 1740, 1749, 10, 263});
    EXPECT_EQ(detdata::cc, 1);
    for (int j = 1; j <= 250; ++j)
        ASSERT_DOUBLE_EQ(ring(1, j), (99 + j) / 1000.0) << j;
    for (int j = 1; j <= 12; ++j)
        ASSERT_DOUBLE_EQ(ring(2, j), (49 + j) / 100.0) << j;
    EXPECT_DOUBLE_EQ(ring(3, 10), 16 / 1000.0);
    for (int p = 1; p < detdata::ad(4); ++p)
        ASSERT_EQ(detdata::xok(p), 1);
    // No pith file: pith year before the first ring, 0.1 mm.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(detdata::pth(i), detdata::fy(i) - 1);
        EXPECT_DOUBLE_EQ(detdata::pthr(i), 0.1);
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

TEST_F(Raw, TucsonCrLfLinesReadAsLfLines) {
    testsupport::Heard heard;
    const std::string text =
        "A title line\n" + tucson("T1", 1901, ramp(25, 300), -9999) + tucson("T2", -5, ramp(8, 10), 999);
    write_file("lf.rwl", text);
    write_file("crlf.rwl", crlf(text));
    ASSERT_TRUE(read("lf.rwl"));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(2, {"T2", -5, 2, 8, 26});
    ASSERT_TRUE(read("crlf.rwl"));
    ASSERT_EQ(detdata::nc, 4);
    expect_series(3, {"T1", 1901, 1925, 25, 34});
    expect_series(4, {"T2", -5, 2, 8, 59});
    for (int j = 1; j <= 8; ++j)
        EXPECT_DOUBLE_EQ(ring(4, j), ring(2, j));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

// The detection finds the first line of the first series among the first four lines (blank
// lines not counted), whatever the header lines before it.
TEST_F(Raw, TucsonDetectionFindsHeaderCount) {
    struct Case {
        std::string what, before, series;
        int fy, yr;
        double first; // first ring, mm
    };
    const std::string ends_on_first = "E1      1745   100   200   999\n"; // 2 rings, marker on line 1
    const std::vector<Case> cases = {
        {"no header", "", tucson("T1", 1950, ramp(30, 1), -9999), 1950, 30, 0.001},
        {"one header", "TITLE OF SITE\n", tucson("T1", 1953, ramp(30, 1), -9999), 1953, 30, 0.001},
        {"two headers", "H1\nH2  2\n", tucson("T1", 1957, ramp(3, 1), 999), 1957, 3, 0.01},
        {"three headers, numeric-looking", "CAM     1 Campito Mountain\nCAM     2 1983\nHDR     1990   100\n",
         tucson("T1", -1234, ramp(9, 1), -9999), -1234, 9, 0.001},
        {"blank lines before data", "\n  \n\n", tucson("T1", 1941, ramp(40, 1), -9999), 1941, 40, 0.001},
        {"first series ends on its first line", "HEADER LINE\n", ends_on_first, 1745, 2, 1.0},
        {"negative year ending on its first line", "", "N1      -995    10    20   999\n", -995, 2, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        write_file("t.rwl", c.before + c.series + tucson("Z9", 2000, ramp(5, 7), -9999));
        ASSERT_TRUE(read("t.rwl"));
        ASSERT_EQ(detdata::nc, 2);
        EXPECT_EQ(detdata::fy(1), c.fy);
        EXPECT_EQ(detdata::yr(1), c.yr);
        EXPECT_DOUBLE_EQ(ring(1, 1), c.first);
        EXPECT_EQ(detdata::nam(2), "Z9");
        EXPECT_EQ(detdata::ad(2), 1 + c.yr);
    }
}

// A line passed over as a header that holds the first series' name and a year, reads as a
// series' line, or looks like the first series' damaged first line (a value that is a letter),
// is said with its line; title lines, numeric-looking ones too, are not.
TEST_F(Raw, TucsonDamagedFirstLinePassedOverAsAHeaderIsSaid) {
    struct Case {
        std::string what, before;
        std::vector<std::string> said;
    };
    const std::string t1 = tucson("T1", 1958, ramp(12, 1), -9999); // lines 1958-59, 1960-69, 1970
    const std::string damaged = "T1      1958     1     x\n";
    const std::string rest = t1.substr(t1.find('\n') + 1);
    const std::string said =
        "t.rwl line 2 - a damaged data line? passed over as a header: T1      1958     1     x";
    const std::string longer = "T1      1950     1     2     x     4     5     6     7     8     9    10\n";
    std::vector<Case> cases = {
        {"short first line, same name", "TITLE\n" + damaged + rest, {said}},
        {"whole decade, a year and numbers",
         "TITLE\n" + std::string("X1") + longer.substr(2) + rest,
         {"t.rwl line 2 - a damaged data line? passed over as a header: X1      1950     1     2     x     4"
          "     5     6     7     8     9    10"}},
        {"title lines, numeric-looking",
         "CAM     1 Campito Mountain\nCAM     2 1983\nHDR     1990   100 1x\n" + t1,
         {}},
        // One that reads as a series' line: a name, a year and values.
        {"a title line as a series' line",
         "CAM     1 Campito Mountain\nCAM     2 1983\nHDR     1990   100\n" + t1,
         {"t.rwl line 3 - a damaged data line? passed over as a header: HDR     1990   100"}},
        {"title line of codes", "ABC    2 Pine 1234M 12345W 1820 1980\n" + t1, {}},
    };
    // The bounds, each line alone before T1: with T1's name, a year in columns 9-12 whatever
    // follows it; with another name, a year and three numbers, more than damaged fields and words
    // together.
    const std::string head = "t.rwl line 1 - a damaged data line? passed over as a header: ";
    const struct {
        std::string line;
        bool said;
    } bounds[] = {
        {"T1      1958 1x", true},      {"T1      19O8 1x", false},      {"T1      1958", true},
        {"T1      1958 1x a b", true},  {"T1      1958 1x a", true},     {"X1      1958 1 2 a b", true},
        {"T1       958 a b c d", true}, {"T1        1x a b", false},     {"X1      1958 1 2 a b c", false},
        {"X1      1958 1 a b", false},  {"X1      19x8 1 2 3 a", false},
    };
    for (const auto& b : bounds)
        cases.push_back({b.line, b.line + "\n" + t1,
                         b.said ? std::vector<std::string>{head + b.line} : std::vector<std::string>{}});
    // A one-value first line whose name lost its padding blank, the year run on from the name:
    // said when its year runs up to the next line's, a title line ending in a number not.
    const std::string r1960 = tucson("AB12345", 1960, ramp(11, 1), 999);
    cases.push_back(
        {"year run on from the name", "AB123451959    54\n" + r1960, {head + "AB123451959    54"}});
    cases.push_back({"year run on, not up to the next line's", "AB123451957    54\n" + r1960, {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        write_file("t.rwl", c.before);
        testsupport::Heard heard;
        ASSERT_TRUE(read("t.rwl"));
        EXPECT_EQ(detdata::nam(1), c.before.find("AB12345") == 0 ? "AB12345" : "T1");
        EXPECT_EQ(heard.said(), c.said);
    }
}

// A file of no known layout, or a Tucson series without end marker, is refused with its message:
// the program goes on, the series completed before are kept.
TEST_F(Raw, UnknownLayoutsAndBadEndsRefuseTheFileWithoutStopping) {
    struct Case {
        std::string what, text;
        std::vector<std::string> msgs;
        int nc;
    };
    const std::string no_marker =
        "T1      1990" + std::string(60, ' ').replace(55, 5, "  100") + "\nT1      2000   100   200\n";
    const std::vector<Case> cases = {
        {"four header lines",
         "H1\nH2\nH3\nH4\n" + tucson("T1", 1950, ramp(30, 1), -9999),
         {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"},
         0},
        {"free text",
         "just some words\n",
         {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"},
         0},
        {"empty file", "", {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"}, 0},
        // Tables of numbers whose lines fit the Tucson columns but write no year in columns 9-12
        // (demo/'s station tables, the oak sets' files): no known layout, not a series without
        // its end marker.
        {"station table",
         "station 52737\n    1961     -84     -30       4      -1      31      27      28      21      25    "
         "  -4\n"
         "    1962     -66     -36     -12      -5      40      23      35      36      16       8\n",
         {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"},
         0},
        {"values without years",
         "EU101            381      1980Oak site\nQUSP0000\n   5.00000  50.00000\n"
         "     109      89     160      95     137      96     104     103      74      99\n"
         "      94      94     100     105     101      93      79      95      75     110\n",
         {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"},
         0},
        {"blank lines only", "\n  \n\n", {"File type unknown t.rwl (tried Tucson, compact, Heidelberg)"}, 0},
        {"no end marker",
         no_marker,
         {"Bad end t.rwl T1       2000 1989T1          ",
          "t.rwl - T1 not read: no end marker; the file ends at line 2", "t.rwl - 1 of 1 series not read"},
         0},
        // The last series of the file, after one kept, with blank lines after it.
        {"no end marker last",
         tucson("TST001", 1950, ramp(3, 1), -9999) + "TST002  1950   100   200\n\n\n",
         {"Bad end t.rwl TST002   1950 1949TST001      ",
          "t.rwl - TST002 not read: no end marker; the file ends at line 4",
          "t.rwl - 1 of 2 series not read"},
         1},
        {"no end marker after two series",
         tucson("A1", 1950, ramp(3, 1), -9999) + tucson("A2", 1950, ramp(3, 1), 999) + no_marker +
             tucson("A3", 1950, ramp(3, 1), 999),
         {"Bad end t.rwl A3       1950 1989A2          ",
          "t.rwl - T1 not read: no end marker; from line 5 on, 1 more series (1 line) not read",
          "t.rwl - 2 of 4 series not read"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        gfx::erase();
        write_file("t.rwl", c.text);
        bool ok = false;
        EXPECT_NO_THROW(ok = read("t.rwl"));
        EXPECT_EQ(ok, c.nc > 0);
        EXPECT_EQ(detdata::nc, c.nc);
        EXPECT_EQ(messages(), c.msgs);
    }
    EXPECT_EQ(detdata::nam(2), "A2");
    EXPECT_DOUBLE_EQ(ring(2, 3), 0.03);
    // The last series without its marker under every line end, the last line unended too.
    for (const std::string eol : {"\r\n", "\r", "\r\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        detdata::nc = 0;
        gfx::erase();
        write_file("t.rwl", "TST001  1950     1     2     3 -9999" + eol + "TST002  1950   100   200");
        EXPECT_TRUE(read("t.rwl"));
        EXPECT_EQ(detdata::nc, 1);
        EXPECT_EQ(messages(),
                  (std::vector<std::string>{"Bad end t.rwl TST002   1950 1949TST001      ",
                                            "t.rwl - TST002 not read: no end marker; the file ends at line 2",
                                            "t.rwl - 1 of 2 series not read"}));
    }
}

// A reader that stops early says the line and what is left unread: after a Tucson series
// without end marker or a line without a name, at a compact header without a name; a series cut
// short by the end of the file is named with its count of values and the line.
TEST_F(Raw, EarlyStopsSayTheLineAndWhatIsLeft) {
    struct Case {
        std::string what, file, text;
        std::vector<std::string> said;
        int nc;
    };
    const std::string no_marker =
        "T1      1990" + std::string(60, ' ').replace(55, 5, "  100") + "\nT1      2000   100   200\n";
    const std::string c3 = "(19F4.0)";
    const std::string a = compact_header(2, 1995, "A", " -2", c3) + "   1   2\n";
    const std::vector<Case> cases = {
        {"no end marker, two series after it",
         "t.rwl",
         no_marker + tucson("A3", 1950, ramp(15, 1), 999) + "\n" + tucson("A4", 1950, ramp(3, 1), 999),
         {"Bad end t.rwl A3       1950 1989T1          ",
          "t.rwl - T1 not read: no end marker; from line 3 on, 2 more series (3 lines) not read",
          "t.rwl - 3 of 3 series not read"},
         0},
        // The line that ends the series holds a tab in its name columns: said with it.
        {"no end marker, a tab in the next line's name columns",
         "t.rwl",
         "T1      1990" + std::string(60, ' ').replace(55, 5, "  100") + "\nT1\t2010   100   200\n" +
             tucson("A3", 1950, ramp(3, 1), 999),
         {"Bad end t.rwl T1\t2010    10 1989T1          ",
          "t.rwl - T1 not read: no end marker; from line 2 on, 2 more series (2 lines) not read; line 2 "
          "holds a "
          "tab at column 3",
          "t.rwl - 3 of 3 series not read"},
         0},
        {"line without a name",
         "t.rwl",
         tucson("A1", 1950, ramp(3, 1), 999) + "        1960   100\n" + tucson("A2", 1950, ramp(3, 1), 999) +
             tucson("A3", 1950, ramp(3, 1), 999),
         {"t.rwl line 2: a line without a name ends the file, 2 more series (2 lines) not read",
          "t.rwl - 2 of 3 series not read"},
         1},
        {"line without a name among the lines of a series refused",
         "t.rwl",
         "A1      1950     1     2     3     4     5     6     7     8     9    10\n"
         "A1      1970     1   999\n        1980     1   999\n" +
             tucson("A2", 1950, ramp(3, 1), 999),
         {"t.rwl - A1 not read: line 2, year 1970 where 1960 is due",
          "t.rwl line 3: a line without a name ends the file, 1 more series (1 line) not read",
          "t.rwl - 2 of 2 series not read"},
         0},
        {"compact header without a name",
         "c.rwm",
         a + compact_header(2, 1995, "", " -2", c3) + "\n" + compact_header(2, 1995, "B", " -2", c3) +
             "   3   4\n",
         {"c.rwm line 3: a header without a name ends the file, 1 more series (2 lines) not read",
          "c.rwm - 1 of 2 series not read"},
         1},
        {"compact header without a name last", "c.rwm", a + compact_header(0, 0, "", " -2", c3), {}, 1},
        {"compact series cut by the end of the file",
         "c.rwm",
         a + compact_header(40, 1990, "B", " -2", c3) +
             compact_values(std::vector<std::string>(19, "1"), 19, 4),
         {"c.rwm - B not read: 19 of 40 values, the file ends at line 4", "c.rwm - 1 of 2 series not read"},
         1},
        {"Heidelberg block cut by the end of the file",
         "h.fh",
         heidel("A", 1995, {1, 2}) +
             "HEADER:\nKeyCode=B\nDateBegin=1990\nLength=12\nDATA:Tree\n   100   200\n",
         {"h.fh - B not read: 2 of 12 values, the file ends at line 12",
          "h.fh - no Unit line, values of A read as 1/100 mm", "h.fh - 1 of 2 series not read"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        write_file(c.file, c.text);
        testsupport::Heard heard;
        EXPECT_EQ(read(c.file), c.nc > 0);
        EXPECT_EQ(detdata::nc, c.nc);
        EXPECT_EQ(heard.said(), c.said);
        if (c.nc == 1) {
            EXPECT_EQ(detdata::nam(1), c.file == "t.rwl" ? "A1" : "A");
        }
        gfx::test::clear_script();
    }
}

TEST_F(Raw, MissingFileFailsWithStoreUnchanged) {
    write_file("one.rwl", tucson("T1", 1950, ramp(30, 1), -9999));
    ASSERT_TRUE(read("one.rwl"));
    detdata::cc = 7;
    EXPECT_FALSE(read("none.rwl  "));
    EXPECT_EQ(messages(), std::vector<std::string>{"'none.rwl' - Does not exist"});
    EXPECT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::cc, 7);
    EXPECT_EQ(detdata::fileok, 0);
}

TEST_F(Raw, ReadOpenReportsMissingAndUnopenableFiles) {
    std::ifstream in;
    gfx::test::keys("   ");
    EXPECT_FALSE(stand::read_open(in, "gone.pth")); // pith files are optional: nothing shown
    EXPECT_EQ(detdata::fileok, 0);
    EXPECT_TRUE(messages().empty());
    fs::create_directory("adir");
    EXPECT_FALSE(stand::read_open(in, "adir"));
    EXPECT_EQ(detdata::fileok, 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Open adir fail err =    21: Is a directory");
    write_file("ok.txt", "line 1\r\nline 2");
    ASSERT_TRUE(stand::read_open(in, "ok.txt"));
    std::string l;
    ASSERT_TRUE(stand::read_line(in, l));
    EXPECT_EQ(l, "line 1");
    ASSERT_TRUE(stand::read_line(in, l));
    EXPECT_EQ(l, "line 2");
    EXPECT_FALSE(stand::read_line(in, l));
    EXPECT_EQ(detdata::ios, -1);
}

// The reader tells the user through core's hooks; the screen kit installs them as its message
// and error boxes, each waiting for one key. Without them the texts go to stderr, no wait.
TEST_F(Raw, ReaderMessagesReachTheScreenThroughTheHooks) {
    fs::create_directory("adir");
    gfx::test::keys("    ");
    EXPECT_FALSE(stand::read_rft("gone.rwl"));
    EXPECT_EQ(messages(), std::vector<std::string>{"'gone.rwl' - Does not exist"});
    EXPECT_EQ(gfx::test::pending(), 3);
    EXPECT_FALSE(stand::read_rft("adir"));
    EXPECT_EQ(errors(), std::vector<std::string>{"Open adir fail err =    21: Is a directory"});
    EXPECT_EQ(gfx::test::pending(), 2);
    EXPECT_EQ(detdata::ios, EISDIR);

    core::set_message_display(nullptr);
    core::set_io_error_display(nullptr);
    gfx::erase();
    detdata::ios = 0;
    EXPECT_FALSE(stand::read_rft("gone.rwl"));
    EXPECT_FALSE(stand::read_rft("adir"));
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_EQ(gfx::test::pending(), 2);
    stand::install_displays();
}

// ---- compact layout

TEST_F(Raw, CompactExponentsWidthsAndDecimals) {
    struct Case {
        std::string what, e, f;
        std::vector<std::string> v;
        std::vector<double> mm;
    };
    const std::vector<Case> cases = {
        {"exponent -2", " -2", "(19F4.0)", {"142", "338", "-999", "5"}, {1.42, 3.38, -9.99, 0.05}},
        {"exponent 0", "  0", "(19F4.0)", {"142", "338", "1", "5"}, {0.142, 0.338, 0.001, 0.005}},
        {"exponent 0, width 3", "  0", "(26F3.0)", {"142", "338", "1", "5"}, {1.42, 3.38, 0.01, 0.05}},
        {"exponent -3, decimals",
         " -3",
         "(10F5.1)",
         {"12.5", "125", "-0.4", "0"},
         {0.0125, 0.0125, 0, 0}}, // -0.0004 mm is read as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        const int w = c.f[4] - '0';
        const int per = std::stoi(c.f.substr(1, 2));
        const int n = static_cast<int>(c.v.size());
        write_file("c.rwm", compact_header(n, 1601, "COMPACT-01", c.e, c.f) + compact_values(c.v, per, w));
        ASSERT_TRUE(read("c.rwm"));
        ASSERT_EQ(detdata::nc, 1);
        expect_series(1, {"COMPACT-01", 1601, 1600 + n, n, 1});
        for (int j = 1; j <= n; ++j)
            if (c.mm[static_cast<std::size_t>(j - 1)] > -1.0) {
                EXPECT_DOUBLE_EQ(ring(1, j), c.mm[static_cast<std::size_t>(j - 1)]) << j;
            } else {
                EXPECT_EQ(flag(1, j), 0) << j;
            }
    }
}

TEST_F(Raw, CompactSeriesOverSeveralLinesEachInItsOwnUnit) {
    std::vector<std::string> a, b;
    for (int j = 1; j <= 45; ++j)
        a.push_back(std::to_string(j * 10));
    for (int j = 1; j <= 3; ++j)
        b.push_back(std::to_string(j * 100));
    // Two series in different units and a blank-name line that ends the file's series, saying
    // what it leaves unread.
    write_file("two.rwm", "\n" + compact_header(45, -20, "A12345678901", " -2", "(19F4.0)") +
                              compact_values(a, 19, 4) + compact_header(3, 1990, "B", " -3", "(19F4.0)") +
                              compact_values(b, 19, 4) + compact_header(0, 0, "", "", "") +
                              compact_header(2, 1990, "AFTER", " -3", "(19F4.0)") + " 100 100\n");
    ASSERT_TRUE(read("two.rwm"));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(1, {"A12345678901", -20, 24, 45, 1});
    expect_series(2, {"B", 1990, 1992, 3, 46});
    EXPECT_DOUBLE_EQ(ring(1, 1), 0.1);
    EXPECT_DOUBLE_EQ(ring(1, 45), 4.5);
    EXPECT_DOUBLE_EQ(ring(2, 3), 0.3);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"two.rwm line 8: a header without a name ends the file, 1 more "
                                        "series (2 lines) not read",
                                        "two.rwm - 1 of 3 series not read"}));
}

// A file refused whole leaves the store as it was: its series, the current tree, the pool and
// its flags, also past the series held (where a parse puts the widths it reads).
TEST_F(Raw, RefusedFilesLeaveTheStoreAsItWas) {
    write_file("site.rwl", tucson("S1", 1950, ramp(12, 100), -9999) + tucson("S2", 1961, ramp(3, 7), 999));
    ASSERT_TRUE(read("site.rwl"));
    ASSERT_EQ(detdata::nc, 2);
    detdata::cc = 2;
    for (int p = detdata::ad(3); p <= detdata::ad(3) + 40; ++p)
        detdata::x(p) = 7.25;
    const auto store = [] {
        std::vector<std::string> s = {std::to_string(detdata::nc) + " " + std::to_string(detdata::cc)};
        for (int i = 1; i <= detdata::nc; ++i)
            s.push_back(detdata::nam(i) + " " + std::to_string(detdata::fy(i)) + " " +
                        std::to_string(detdata::ly(i)) + " " + std::to_string(detdata::ad(i + 1)));
        for (int p = 1; p <= detdata::ad(3) + 40; ++p)
            s.push_back(std::to_string(detdata::x(p)) + " " + std::to_string(detdata::xok(p)));
        return s;
    };
    const std::vector<std::string> before = store();
    std::string index = core::pad("ABC", 6) + "1950";
    for (int k = 1; k <= 10; ++k)
        index += "1000  5";
    const struct {
        std::string file, text, said;
    } cases[] = {
        {"none.rwl", "", "'none.rwl' - Does not exist"},
        {"words.rwl", "just words\nmore words\n",
         "File type unknown words.rwl (tried Tucson, compact, Heidelberg)"},
        {"i.crn", index + "\n", "File type unknown i.crn (a chronology (index) file, not raw data)"},
        {"c.rwm", compact_header(2, 1601, "X", " -2", "(10F6.0)") + "   100   200\n",
         "Compact file unknown type c.rwm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.text.empty())
            write_file(c.file, c.text);
        testsupport::Heard heard;
        EXPECT_FALSE(read(c.file));
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
        EXPECT_EQ(store(), before);
    }
}

TEST_F(Raw, CompactUnknownWidthLeavesStoreUnchanged) {
    write_file("c.rwm", compact_header(2, 1601, "X", " -2", "(10F6.0)") + "   100   200\n");
    EXPECT_FALSE(read("c.rwm"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Compact file unknown type c.rwm"});
    EXPECT_EQ(detdata::nc, 0);
}

// ---- Heidelberg layout

TEST_F(Raw, HeidelbergDatesInBothOrdersUnitsAndSkippedBlocks) {
    write_file("h.fh", "HEADER:\n"
                       "KeyCode=H1\n"
                       "DateBegin=1900\n"
                       "Dated=Dated\n"
                       "Length=12\n"
                       "Unit=1/100 mm\n"
                       "DATA:Tree\n"
                       "   100   200   300   400   500   600   700   800   900  1000\n"
                       "  1100  -999     0     0     0     0     0     0     0     0\n"
                       "HEADER:\n"
                       "KeyCode=H2\n"
                       "DateEnd=1950\n"
                       "Length=3\n"
                       "Unit=1/1000 mm\n"
                       "DataType=Ringwidth\n"
                       "DATA:Single\n"
                       "  1000  2000  3000     0     0     0     0     0     0     0\n"
                       "HEADER:\n"
                       "KeyCode=Q1\n"
                       "DateBegin=1900\n"
                       "Length=2\n"
                       "DataFormat=Chrono\n"
                       "DATA:Quadro\n"
                       "   108     1     0     0   117     1     1     0\n"
                       "HEADER:\n"
                       "Length=2\n"
                       "KeyCode=H3\n"
                       "DateEnd=1800\n"
                       "DATA:Tree\n"
                       "   500   600\n"
                       "HEADER:\n"
                       "KeyCode=D1\n"
                       "DateBegin=1700\n"
                       "Length=1\n"
                       "DATA:Double\n"
                       "   500     2\n"
                       "HEADER:\n"
                       "KeyCode=H4\n"
                       "Length=1\n"
                       "DateBegin=-50\n"
                       "DATA:Tree\n"
                       "   250     0     0     0     0     0     0     0     0     0\n"
                       "\n");
    ASSERT_TRUE(read("h.fh"));
    ASSERT_EQ(detdata::nc, 4);
    expect_series(1, {"H1", 1900, 1911, 12, 1});
    expect_series(2, {"H2", 1948, 1950, 3, 13});
    expect_series(3, {"H3", 1799, 1800, 2, 16});
    expect_series(4, {"H4", -50, -50, 1, 18});
    EXPECT_DOUBLE_EQ(ring(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(ring(1, 11), 11.0);
    EXPECT_EQ(flag(1, 12), 0);
    EXPECT_EQ(flag(1, 11), 1);
    EXPECT_DOUBLE_EQ(ring(2, 3), 3.0);
    // Without a Unit line: 1/100 mm.
    EXPECT_DOUBLE_EQ(ring(3, 2), 6.0);
    EXPECT_DOUBLE_EQ(ring(4, 1), 2.5);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Heidelberg block not read Q1, D1 (2 in all) - mean curves: only single series are read",
                  "h.fh - no Unit line, values of H3, H4 (2 in all) read as 1/100 mm",
                  "h.fh - 2 of 6 series not read"}));
}

// The store holds names of 12 characters: a longer key is cut, said.
TEST_F(Raw, HeidelbergKeyLongerThanTheStoreHoldsIsCutAndSaid) {
    write_file("k.fh",
               heidel("ABCDEFGHIJKLMN", 1900, {1}, "1/100 mm") + heidel("SHORT", 1900, {2}, "1/100 mm"));
    testsupport::Heard heard;
    ASSERT_TRUE(read("k.fh"));
    ASSERT_EQ(detdata::nc, 2);
    EXPECT_EQ(detdata::nam(1), "ABCDEFGHIJKL");
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"k.fh - names cut to 12 characters: ABCDEFGHIJKLMN as ABCDEFGHIJKL"});
}

TEST_F(Raw, HeidelbergKeysCutToOneNameAreMadeUnique) {
    // A cut key that repeats a key kept whole, another cut key or a series read before is made
    // unique within the 12 characters; the key kept whole keeps its name.
    write_file("a.rwl", tucson("LONGKEY1", 1900, {9}, 999));
    ASSERT_TRUE(read("a.rwl"));
    write_file("k.fh", heidel("ABCDEFGHIJKLMN", 1900, {1}, "1/100 mm") +
                           heidel("ABCDEFGHIJKL", 1900, {2}, "1/100 mm") +
                           heidel("ABCDEFGHIJKLXY", 1900, {3}, "1/100 mm") +
                           heidel("LONGKEY1xxxxxxx", 1900, {4}, "1/100 mm"));
    testsupport::Heard heard;
    ASSERT_TRUE(read("k.fh"));
    ASSERT_EQ(detdata::nc, 5);
    const std::vector<std::string> names = {"LONGKEY1", "ABCDEFGHIJ_2", "ABCDEFGHIJKL", "ABCDEFGHIJ_3",
                                            "LONGKEY1xxxx"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(detdata::nam(i), names[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(ring(i, 1), i == 1 ? 0.09 : 0.01 * (i - 1)) << i;
    }
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"k.fh - names cut to 12 characters: ABCDEFGHIJKLMN as "
                                                      "ABCDEFGHIJ_2, ABCDEFGHIJKLXY as ABCDEFGHIJ_3",
                                                      "k.fh - names cut to 12 characters: LONGKEY1xxxxxxx as "
                                                      "LONGKEY1xxxx"}));
}

// A key line whose name begins with "=" (a doubled "=") is damaged: said at its line, the block
// read as one without a name.
TEST_F(Raw, HeidelbergKeyCodeWithADoubledEqualsIsSaid) {
    write_file("k.fh", heidel("=A1", 1900, {100, 200, 300}, "1/100 mm"));
    testsupport::Heard heard;
    ASSERT_TRUE(read("k.fh"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::nam(1), "k_1");
    EXPECT_EQ(detdata::yr(1), 3);
    EXPECT_DOUBLE_EQ(ring(1, 1), 1.0);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "k.fh line 2 KeyCode==A1: a damaged key, read as a series without a name",
                                "k.fh - a series without a name is named k_1"}));
}

TEST_F(Raw, HeidelbergBadHeaderFieldDropsOnlyThatBlock) {
    write_file("h.fh", "HEADER:\nKeyCode=B1\nDateBegin=19x0\nLength=1\nDATA:Tree\n   100\n"
                       "HEADER:\nKeyCode=G1\nDateBegin=1900\nLength=1\nDATA:Tree\n   100\n");
    ASSERT_TRUE(read("h.fh"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::nam(1), "G1");
    EXPECT_EQ(messages().front(),
              "h.fh line 3 DateBegin=19x0 is no year within +-1000000: block B1 not read");
}

// How values were scaled is always said, however many problems the file showed before: the unit
// note is never folded into "n more problems", and a Heidelberg one names its "Unit=" line.
TEST_F(Raw, UnitNoteIsNeverFoldedIntoTheCount) {
    std::string text;
    for (int b = 1; b <= 6; ++b)
        text += "HEADER:\nKeyCode=B" + std::to_string(b) + "\nDateBegin=19x0\nLength=1\nDATA:Tree\n   100\n";
    write_file("h.fh", text + heidel("V1", 1800, {250, 273}, "1/100 inch"));
    ASSERT_TRUE(read("h.fh"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_DOUBLE_EQ(ring(1, 2), 0.273);
    std::vector<std::string> want;
    for (int b = 1; b <= 5; ++b)
        want.push_back("h.fh line " + std::to_string(6 * b - 3) +
                       " DateBegin=19x0 is no year within +-1000000: block B" + std::to_string(b) +
                       " not read");
    want.push_back("h.fh - Unit=1/100 inch not known, values of V1 (line 41) read as 1/1000 mm");
    want.push_back("h.fh - 6 of 7 series not read"); // the blocks passed over
    want.push_back("1 more problems in h.fh: all 6 in problems.prn");
    EXPECT_EQ(messages(), want);
    // A compact series without an exponent, after as many problems.
    detdata::nc = 0;
    gfx::erase();
    std::string rwm;
    for (int b = 1; b <= 6; ++b)
        rwm += compact_header(0, 1900, "Z" + std::to_string(b), " -2", "(10F4.0)");
    write_file("c.rwm", rwm + compact_header(2, 1900, "N1", "   ", "(10F5.0)") + "  100  200\n");
    ASSERT_TRUE(read("c.rwm"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_DOUBLE_EQ(ring(1, 2), 0.2);
    want.clear();
    for (int b = 1; b <= 5; ++b)
        want.push_back("c.rwm - Z" + std::to_string(b) + " not read: no rings");
    want.push_back("c.rwm - no unit exponent, values of N1 read as 1/1000 mm");
    want.push_back("c.rwm - 6 of 7 series not read");
    want.push_back("1 more problems in c.rwm: all 6 in problems.prn");
    EXPECT_EQ(messages(), want);
}

// ---- lengths, keys and value lines of Heidelberg files

// A 10000-ring series: Length= is the whole number after "=", and the program's own files of
// every layout read back with all rings, its years after this one (to 5999) read as written and
// said with the line that gives them.
TEST_F(Raw, TenThousandRingsReadBackInEveryLayout) {
    testsupport::Heard heard;
    std::vector<int> v;
    for (int j = 0; j < 10000; ++j)
        v.push_back(50 + (j * 37) % 900);
    write_file("long.fh", heidel("LONG1", -4000, v, "1/1000 mm"));
    ASSERT_TRUE(read("long.fh"));
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"LONG1", -4000, 5999, 10000, 1});
    for (int j = 1; j <= 10000; ++j)
        ASSERT_DOUBLE_EQ(ring(1, j), v[static_cast<std::size_t>(j - 1)] / 1000.0) << j;
    const struct {
        const char* file;
        void (*write)(std::string_view, const core::Vec1<double>&);
    } layouts[] = {
        {"long.rwl", stand::write_raw}, {"long.rwm", stand::write_compact}, {"back.fh", stand::write_heidel}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.file);
        detdata::tre(1) = 1;
        l.write(l.file, detdata::x);
        detdata::nc = 0;
        ASSERT_TRUE(read(l.file));
        ASSERT_EQ(detdata::nc, 1);
        expect_series(1, {"LONG1", -4000, 5999, 10000, 1});
        for (int j = 1; j <= 10000; ++j)
            ASSERT_NEAR(ring(1, j), v[static_cast<std::size_t>(j - 1)] / 1000.0, 1e-12) << j;
    }
    std::vector<std::string> said;
    for (const char* at : {"long.fh - years after this one, read as written: LONG1 (line 3)",
                           "long.rwl - years after this one, read as written: LONG1 (line 1)",
                           "long.rwm - years after this one, read as written: LONG1 (line 1)",
                           "back.fh - years after this one, read as written: LONG1 (line 4)"})
        said.push_back(std::string(at) + " ends in 5999; are the years right?");
    EXPECT_EQ(heard.said(), said);
}

// Years after this one are read as written and said once for the file in every layout, each
// late series with the line that gives its years and its last year; a series ending this year
// is not said.
TEST_F(Raw, YearsAfterThisOneAreSaidOnceAFileInEveryLayout) {
    const int y = rawfmt::this_year();
    const std::vector<int> three = {1, 2, 3};
    const std::string f = "(10F4.0)";
    const struct {
        std::string file, a, b, c; // a ends this year, b the next, c three years on
        int b_line, c_line;
    } cases[] = {
        {"t.rwl", tucson("A", 1990, ramp(y - 1989, 1), 999), tucson("B", y - 1, three, 999),
         tucson("C", y, {1, 2, 3, 4}, 999), 0, 0},
        {"c.rwm", compact_header(3, y - 2, "A", " -2", f) + "   1   2   3\n",
         compact_header(3, y - 1, "B", " -2", f) + "   1   2   3\n",
         compact_header(4, y, "C", " -2", f) + "   1   2   3   4\n", 3, 5},
        {"h.fh", heidel("A", y - 2, three, "1/100 mm"), heidel("B", y - 1, three, "1/100 mm"),
         heidel("C", y, {1, 2, 3, 4}, "1/100 mm"), 10, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A Tucson series begins on the line after the one before it.
        const auto lines = [](const std::string& t) {
            return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
        };
        const int b_line = c.b_line > 0 ? c.b_line : lines(c.a) + 1;
        const int c_line = c.c_line > 0 ? c.c_line : lines(c.a) + lines(c.b) + 1;
        detdata::nc = 0;
        write_file(c.file, c.a + c.b + c.c);
        for (int pass = 1; pass <= 2; ++pass) {
            testsupport::Heard heard;
            ASSERT_TRUE(read(c.file));
            EXPECT_EQ(heard.said(),
                      std::vector<std::string>{c.file + " - years after this one, read as written: B (line " +
                                               std::to_string(b_line) + ") ends in " + std::to_string(y + 1) +
                                               ", C (line " + std::to_string(c_line) + ") ends in " +
                                               std::to_string(y + 3) + " (2 in all); are the years right?"});
        }
        ASSERT_EQ(detdata::nc, 6);
        EXPECT_EQ(detdata::ly(4), y);
        EXPECT_EQ(detdata::ly(6), y + 3);
    }
}

// Keys in any case; "DataType=" is a key, not the DATA line; a block without a name is named from
// the file and its block number, with one message for the file, and writes and reads back.
TEST_F(Raw, HeidelbergKeysInAnyCaseAndBlocksWithoutName) {
    write_file(
        "site.fh",
        "header:\nKEYCODE=UP1\nDATEBEGIN=1900\nLENGTH=3\nUNIT=1/1000 mm\ndata:tree\n   100   200   300\n"
        "Header:\nKeycode=low2\ndatebegin=1901\nlength=2\nunit=1/100 mm\nData:Single\n   100   200\n"
        "HEADER:\nDateBegin=1950\nLength=1\nDATA:Tree\n   100\n"
        "HEADER:\nKeyCode=\nDateBegin=1960\nLength=1\nDATA:Tree\n   300\n"
        "HEADER:\nKeyCode=   \nKeyNo=X\nDateBegin=1970\nDataType=Ringwidth\nLength=1\nDATA:Tree\n"
        "   400\n");
    ASSERT_TRUE(read("site.fh"));
    ASSERT_EQ(detdata::nc, 5);
    expect_series(1, {"UP1", 1900, 1902, 3, 1});
    expect_series(2, {"low2", 1901, 1902, 2, 4});
    expect_series(3, {"site_3", 1950, 1950, 1, 6});
    expect_series(4, {"site_4", 1960, 1960, 1, 7});
    expect_series(5, {"site_5", 1970, 1970, 1, 8});
    EXPECT_DOUBLE_EQ(ring(1, 3), 0.3);
    EXPECT_DOUBLE_EQ(ring(2, 2), 2.0);
    EXPECT_DOUBLE_EQ(ring(5, 1), 4.0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "site.fh - 3 series without a name are named site_<block number>",
                              "site.fh - no Unit line, values of site_3, site_4, site_5 (3 in all) read "
                              "as 1/100 mm"}));
    // The names make a Tucson file that reads back.
    for (int k = 1; k <= 5; ++k)
        detdata::tre(k) = k;
    stand::write_raw("back.rwl", detdata::x);
    detdata::nc = 0;
    ASSERT_TRUE(read("back.rwl"));
    ASSERT_EQ(detdata::nc, 5);
    EXPECT_EQ(detdata::nam(4), "site_4");

    gfx::erase();
    detdata::nc = 0;
    write_file("d.x.long_name.fh", "HEADER:\nDateBegin=1950\nLength=1\nDATA:Tree\n   100\n");
    ASSERT_TRUE(read("d.x.long_name.fh"));
    EXPECT_EQ(detdata::nam(1), "d.x.lo_1");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "d.x.long_name.fh - a series without a name is named d.x.lo_1",
                              "d.x.long_name.fh - no Unit line, values of d.x.lo_1 read as 1/100 mm"}));
}

// Values are read one by one whatever their count per line; the rest of the last line is
// ignored; without a Unit line they are in 1/100 mm, and an unknown unit is read as 1/1000 mm:
// both said with the series' names.
TEST_F(Raw, HeidelbergValueLinesAndUnits) {
    const std::vector<int> v = {250, 273, 227, 144, 147, 229, 283, 269, 141, 136, 222, 105};
    struct Case {
        std::string what;
        std::vector<int> v;
        std::string unit;
        int per, width;
        double div; // file units per mm
        std::string said = "v.fh - no Unit line, values of V2 read as 1/100 mm";
    };
    const std::string both = "v.fh - no Unit line, values of V1, V2 (2 in all) read as 1/100 mm";
    const std::vector<Case> cases = {
        {"ten a line, no Unit", v, "", 10, 6, 100.0, both},
        {"one a line", v, "", 1, 6, 100.0, both},
        {"one a line, unpadded", v, "", 1, 0, 100.0, both},
        {"four a line, blank-separated", v, "", 4, 0, 100.0, both},
        {"twelve in 5 columns (60 characters)", v, "", 12, 5, 100.0, both},
        {"thirteen a line", v, "", 13, 7, 100.0, both},
        {"Unit 1/100 mm", v, "1/100 mm", 10, 6, 100.0},
        {"Unit 1/1000 mm", v, "1/1000 mm", 10, 6, 1000.0},
        {"Unit in capitals without blank", v, "1/100MM", 10, 6, 100.0},
        {"values filling their fields", {123456, 234567, -99999, 100000}, "1/10000 mm", 10, 6, 10000.0},
        {"Unit 1/10 mm", v, "1/10 mm", 10, 6, 10.0},
        {"Unit 0.01 mm", v, "0.01 mm", 10, 6, 100.0},
        {"Unit micron", v, "micron", 10, 6, 1000.0},
        {"Unit in inches, not known", v, "1/100 inch", 10, 6, 1000.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        gfx::erase();
        // The last value line padded with zeros, as other programs write it; a second block after it.
        std::string text = heidel("V1", 1800, c.v, c.unit, c.per, c.width);
        text.insert(text.size() - 1, "     0     0");
        write_file("v.fh", text + heidel("V2", 1900, {5}));
        ASSERT_TRUE(read("v.fh"));
        ASSERT_EQ(detdata::nc, 2);
        const int n = static_cast<int>(c.v.size());
        expect_series(1, {"V1", 1800, 1800 + n - 1, n, 1});
        for (int j = 1; j <= n; ++j)
            if (c.v[static_cast<std::size_t>(j - 1)] >= 0) {
                EXPECT_DOUBLE_EQ(ring(1, j), c.v[static_cast<std::size_t>(j - 1)] / c.div) << j;
            } else {
                EXPECT_EQ(flag(1, j), 0) << j;
            }
        EXPECT_DOUBLE_EQ(ring(2, 1), 0.05);
        std::vector<std::string> said = {
            "v.fh - Unit=1/100 inch not known, values of V1 (line 5) read as 1/1000 mm",
            "v.fh - no Unit line, values of V2 read as 1/100 mm"};
        if (!c.said.empty())
            said = {c.said};
        EXPECT_EQ(messages(), said);
    }
    // Under every line end; the file read again unchanged (as at every Detrend) is not told again.
    for (const std::string eol : {"\r\n", "\r", "\r\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        ASSERT_TRUE(fresh_read("u.fh", "HEADER:" + eol + "KeyCode=U1" + eol + "DateBegin=1800" + eol +
                                           "Length=2" + eol + "DATA:Tree" + eol + "   250   273"));
        EXPECT_DOUBLE_EQ(ring(1, 2), 2.73);
        EXPECT_EQ(messages(), std::vector<std::string>{"u.fh - no Unit line, values of U1 read as 1/100 mm"});
        gfx::erase();
        detdata::nc = 0;
        testsupport::Heard heard;
        ASSERT_TRUE(read("u.fh"));
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// ---- fields: a blank field inside a series refuses that series, blanks inside digits are ignored

TEST_F(Raw, BlankFieldRefusesOnlyItsSeries) {
    struct Case {
        std::string what, file, bad;
        std::string msg;
    };
    const std::string full = "B       1990   100   200   300   400   500   600   700   800   900  1000\n";
    const std::string c3 = "(19F4.0)";
    const std::vector<Case> cases = {
        {"Tucson short middle line", "t.rwl",
         full + "B       2000   100   200   300\nB       2010   100   999\n",
         "t.rwl - B not read: blank value in 2003"},
        {"Tucson blank field on the last line", "t.rwl", "B       1990   100         300   999\n",
         "t.rwl - B not read: blank value in 1991"},
        {"compact line shorter than the count", "c.rwm",
         compact_header(40, 1990, "B", " -2", c3) + compact_values(std::vector<std::string>(19, "1"), 19, 4) +
             compact_values(std::vector<std::string>(15, "1"), 19, 4) + "   1   1\n",
         "c.rwm - B not read: blank value in 2024"},
        {"compact blank value line", "c.rwm",
         compact_header(21, 1990, "B", " -2", c3) + "\n" + compact_values({"1", "2"}, 19, 4),
         "c.rwm - B not read: 2 of 21 values, the next header at line 6"}, // the blank line passed over
        {"compact lines missing before the next header", "c.rwm",
         compact_header(40, 1990, "B", " -2", c3) + compact_values(std::vector<std::string>(19, "1"), 19, 4),
         "c.rwm - B not read: 19 of 40 values, the next header at line 5"},
        {"Heidelberg block short of its length", "h.fh",
         "HEADER:\nKeyCode=B\nDateBegin=1990\nLength=12\nDATA:Tree\n   100   200   300   400   500\n",
         "h.fh - B not read: 5 of 12 values, the next header at line 14"},
        {"Heidelberg blank 6-column field", "h.fh",
         "HEADER:\nKeyCode=B\nDateBegin=1990\nLength=3\nDATA:Tree\n   100         300   400\n",
         "h.fh - B not read: blank value in 1991"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        gfx::erase();
        std::string text;
        if (c.file.ends_with(".rwl"))
            text = tucson("A", 1995, {1, 2}, 999) + c.bad + tucson("C", 1995, {3, 4}, 999);
        else if (c.file.ends_with(".rwm"))
            text = compact_header(2, 1995, "A", " -2", c3) + "   1   2\n" + c.bad +
                   compact_header(2, 1995, "C", " -2", c3) + "   3   4\n";
        else
            text = heidel("A", 1995, {1, 2}, "1/100 mm") + c.bad + heidel("C", 1995, {3, 4}, "1/100 mm");
        write_file(c.file, text);
        ASSERT_TRUE(read(c.file));
        ASSERT_EQ(detdata::nc, 2);
        expect_series(1, {"A", 1995, 1996, 2, 1});
        expect_series(2, {"C", 1995, 1996, 2, 3});
        EXPECT_DOUBLE_EQ(ring(2, 2), 0.04);
        EXPECT_EQ(messages(), (std::vector<std::string>{c.msg, c.file + " - 1 of 3 series not read"}));
    }
}

// A stray blank shifts the fields after it: a blank after a field's first digit is damage, the
// series is not read (its line said), never read shifted; the series around it are.
TEST_F(Raw, ShiftedFieldsAreNotReadShifted) {
    // B's 1960 line with a blank after its year: "    11", "0   11", ... would read 0.11 1.11 ...
    std::string shifted = tucson("B", 1955, std::vector<int>(20, 110), 999);
    shifted.insert(shifted.find("B       1960") + 12, " ");
    write_file("t.rwl", tucson("A", 1955, {1, 2}, 999) + shifted + tucson("C", 1955, {3, 4}, 999));
    ASSERT_TRUE(read("t.rwl"));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(1, {"A", 1955, 1956, 2, 1});
    expect_series(2, {"C", 1955, 1956, 2, 3});
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"t.rwl - B not read: line 3, value 2 (columns 19-24) \"0   "
                                        "11\": a blank between digits at column 20",
                                        "t.rwl - 1 of 3 series not read"}));
    // The same line first in the file is no header passed over: B is not read from 1970 on.
    detdata::nc = 0;
    gfx::erase();
    shifted.erase(0, shifted.find("B       1960"));
    write_file("f.rwl", shifted + tucson("C", 1955, {3, 4}, 999));
    read("f.rwl");
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"C", 1955, 1956, 2, 1});
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"f.rwl - B not read: line 1, value 2 (columns 19-24) \"0   "
                                        "11\": a blank between digits at column 20",
                                        "f.rwl - 1 of 2 series not read"}));

    // Compact: " 1 2" and " 3 4" are no values 12 and 34.
    detdata::nc = 0;
    gfx::erase();
    write_file("c.rwm", compact_header(3, 1990, "A", " -2", "(19F4.0)") + " 1 2 3 41000\n" +
                            compact_header(2, 1990, "C", " -2", "(19F4.0)") + "   3   4\n");
    read("c.rwm");
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"C", 1990, 1991, 2, 1});
    EXPECT_DOUBLE_EQ(ring(1, 2), 0.04);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "c.rwm - A not read: no number in 1990 (line 2): \"1 2\", a blank at column 3",
                              "c.rwm - 1 of 2 series not read"}));

    // Heidelberg: a blank inside a 6-column field is one damaged value, not two.
    detdata::nc = 0;
    gfx::erase();
    write_file(
        "h.fh",
        "HEADER:\nKeyCode=A\nDateBegin=1990\nLength=3\nUnit=1/100 mm\nDATA:Tree\n  2 50   273   300\n" +
            heidel("C", 1995, {3, 4}, "1/100 mm"));
    read("h.fh");
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"C", 1995, 1996, 2, 1});
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "h.fh - A not read: no number in 1990 (line 7): \"2 50\", a blank at column 4",
                              "h.fh - 1 of 2 series not read"}));
}

// One damaged character in a Tucson series costs that series, said with its line and what is
// wrong, never a value read as another: a value pushed past column 72, a digit or a blank lost
// (the values after it one column left), two lines joined, a year that is not the one due, a
// name that is not the series'. The series after it reads whole.
TEST_F(Raw, OneDamagedCharacterCostsItsSeriesOnly) {
    std::vector<int> v;
    for (int j = 0; j < 30; ++j)
        v.push_back(110 + 3 * j);
    const std::string a = tucson("A", 1950, v, 999), b = tucson("B", 1950, {7, 8, 9}, 999);
    const std::size_t l2 = a.find("A       1960"), l3 = a.find("A       1970");
    auto edit = [&](std::size_t at, std::size_t erase, const std::string& put) {
        std::string t = a;
        t.replace(at, erase, put);
        return t;
    };
    const struct {
        std::string text, said;
    } cases[] = {
        {edit(l2 + 66, 0, " "), "line 2, text past column 72 \"7\""},
        {edit(l2 + 33, 1, ""),
         "line 2, value 4 (columns 31-36) \"   49 \": the values after column 30 one column left"},
        {edit(l2 + 32, 1, ""),
         "line 2, value 4 (columns 31-36) \"  149 \": the values after column 30 one column left"},
        {edit(l3 - 1, 1, ""), "line 2, text past column 72 \"A       1970\""},
        // A number after blanks past column 72 is no text passed over: the end marker written
        // after the decade's ten values, an eleventh value.
        {edit(l3 + 72, 19, "   999\n"), "line 3, a number past column 72 \"999\""},
        {edit(l3 + 11, 1, "8"), "line 3, year 1978 where 1970 is due"},
        // A damaged name where a decade is due: the series' lines of either name are passed
        // over through its end marker, on a middle line, on the line holding the marker, or
        // when the damage gives the next series' name.
        {edit(l2, 1, "X"), "line 2, name \"X\" where A's 1960 is due"},
        {edit(a.find("A       1980"), 1, "X"), "line 4, name \"X\" where A's 1980 is due"},
        {edit(l3, 1, "B"), "line 3, name \"B\" where A's 1970 is due"},
        // A blank added to or lost from the name columns: the line one column off.
        {edit(l2, 0, " "), "line 2, name and year \" A       1960\" one column off where A's 1960 is due"},
        {edit(l3 + 4, 1, ""), "line 3, name and year \"A      1970\" one column off where A's 1970 is due"},
        // The first line of the file: no header passed over.
        {edit(10, 1, "O"), "line 1, year (columns 9-12) \"19O0\": no number, \"O\" at column 11"},
        // A tab for a run of blanks shifts the columns after it: the refusal names it. Between
        // name and year it costs the series only, as a blank added there does.
        {edit(l2 + 1, 7, "\t"), "line 2, a tab at column 2 between name and year where A's 1960 is due"},
        {edit(l3 + 4, 4, "\t"), "line 3, a tab at column 5 between name and year where A's 1970 is due"},
        {edit(l2 + 30, 2, "\t"),
         "line 2, value 4 (columns 31-36) \"\t 149 \": the values after column 30 one column left; a tab at "
         "column 31"},
        {edit(l2 + 10, 1, "\t"), "line 2, year (columns 9-12) \"19\t0\": a tab between digits at column 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(fresh_read("t.rwl", c.text + b));
        ASSERT_EQ(detdata::nc, 1);
        expect_series(1, {"B", 1950, 1952, 3, 1});
        EXPECT_EQ(messages(), (std::vector<std::string>{"t.rwl - A not read: " + c.said,
                                                        "t.rwl - 1 of 2 series not read"}));
    }
}

// A series written left inside its fields from one line on: a line right-aligned before them,
// its text one column past a decade line's with a blank there, is one written left whose first
// value gained a character, all its values moved right: said with its line and year, read as
// written. Right-aligned lines of that length among right-aligned lines, and a writer's lines
// written left from one line on, read without a word.
TEST_F(Raw, TucsonLeftWrittenLineThatGainedACharacterIsSaid) {
    const std::string first = "MP3538  1627  3029   579  3867\n";
    const std::string last = "MP3538  1640 1191  -9999\n";
    const std::string left = "MP3538  1630 3921  1167   945  2258  2230  1995  1104  3488  1256  2064 \n";
    const std::string gained = "MP3538  1630 39221  1167   945  2258  2230  1995  1104  3488  1256  2064 \n";
    const std::string right73 = "MP3538  1630  3921  1167   945  2258  2230  1995  1104  3488  1256  2064 \n";
    const struct {
        std::string what, text;
        double v1630;
        std::vector<std::string> said;
    } cases[] = {
        {"a digit doubled",
         first + gained + last,
         39.221,
         {"t.rwl line 2 - MP3538 1630: its values one column right of the series' lines written left, a "
          "blank past column 72 (value 1 \" 39221\": a character added?), read as written"}},
        {"as written", first + left + last, 3.921, {}},
        // A first line a column short of its last value's field where the lines written left
        // keep their last blank: a digit lost from it (2.337 written). A writer that drops that
        // blank on every line reads without a word.
        {"a first line's last digit lost",
         "AA01    1950    10    20   999\nMP3538  1629  233\n" + left + last,
         3.921,
         {"t.rwl line 2 - MP3538 1629: value 1 ends a column short of its field where the series' lines "
          "written left keep their last blank (a digit lost?), read as 233"}},
        {"every line without its last blank",
         "AA01    1950    10    20   999\nMP3538  1629  233\n" + left.substr(0, 71) + "\n" + last,
         3.921,
         {}},
        {"right-aligned throughout", first + right73 + "MP3538  1640  1191 -9999\n", 3.921, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fresh_read("t.rwl", c.text));
        const int n = c.text.find("AA01") == 0 ? 2 : 1; // the series after AA01
        ASSERT_EQ(detdata::nc, n);
        const int fy = n == 2 ? 1629 : 1627;
        expect_series(n, {"MP3538", fy, 1640, 1641 - fy, n == 2 ? 3 : 1});
        EXPECT_DOUBLE_EQ(ring(n, 1631 - fy), c.v1630);
        EXPECT_EQ(messages(), c.said);
    }
}

// The same on a series' first line: written left, its first value gained a character, so its
// values stand right-aligned with a blank one column past its decade's end before lines written
// left: said with its line and year. A first line written left as it stands, and one right-aligned
// with a blank past it before right-aligned lines, read without a word.
TEST_F(Raw, TucsonLeftWrittenFirstLineThatGainedACharacterIsSaid) {
    const std::string left = "MP3538  1630 3921  1167   945  2258  2230  1995  1104  3488  1256  2064 \n";
    const std::string right = "MP3538  1630  3921  1167   945  2258  2230  1995  1104  3488  1256  2064\n";
    const struct {
        std::string what, text;
        double v1627;
        std::vector<std::string> said;
    } cases[] = {
        {"a digit doubled",
         "MP3538  1627 30229   579  3867 \n" + left + "MP3538  1640 1191  -9999\n",
         30.229,
         {"t.rwl line 1 - MP3538 1627: its values one column right of the series' lines written left, a "
          "blank past column 30 (value 1 \" 30229\": a character added?), read as written"}},
        {"as written", "MP3538  1627 3029   579  3867 \n" + left + "MP3538  1640 1191  -9999\n", 3.029, {}},
        {"right-aligned throughout",
         "MP3538  1627  3029   579  3867 \n" + right + "MP3538  1640  1191 -9999\n",
         3.029,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fresh_read("t.rwl", c.text));
        ASSERT_EQ(detdata::nc, 1);
        expect_series(1, {"MP3538", 1627, 1640, 14, 1});
        EXPECT_DOUBLE_EQ(ring(1, 1), c.v1627);
        EXPECT_DOUBLE_EQ(ring(1, 4), 3.921);
        EXPECT_EQ(messages(), c.said);
    }
}

// A series right-aligned up to a line written left whose first value gained a character: that
// line stands right-aligned too, one column past column 72 with a blank there, after a decade
// line that is not. Where the file's lines written left keep their last blank (a series before
// or after it), it is said with its line and year; in a file without such lines it reads
// without a word.
TEST_F(Raw, TucsonWideLineAfterRightAlignedOnesIsSaidWhereLeftLinesKeepTheirBlank) {
    const std::string series = "YK13    1609   330\n"
                               "YK13    1610   311   174    19   137    68   336   276   216   283   365\n"
                               "YK13    1620   211   340   373   347   211   312   210     9   132   364 \n"
                               "YK13    1630   999\n";
    const std::string left = "OB2127  1804 2198   188  1703  1737   925  1962 \nOB2127  1810  999\n";
    const std::string right = "OB2127  1804  2198   188  1703  1737   925  1962\nOB2127  1810   999\n";
    const auto said = [](int line) {
        return "t.rwl line " + std::to_string(line) +
               " - YK13 1620: its values one column right of the series' line before "
               "it, a blank past column 72 where the file's lines written left keep their last "
               "blank (value 1 \"   211\": a character added?), read as written";
    };
    const struct {
        std::string what, text;
        std::vector<std::string> said;
    } cases[] = {
        {"lines written left after it", series + left, {said(3)}},
        {"lines written left before it", left + series, {said(5)}},
        {"no line written left", series + right, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fresh_read("t.rwl", c.text));
        ASSERT_EQ(detdata::nc, 2);
        const int s = c.text.find("YK13") == 0 ? 1 : 2;
        expect_series(s, {"YK13", 1609, 1629, 21, s == 1 ? 1 : 7});
        EXPECT_DOUBLE_EQ(ring(s, 12), 2.11);
        EXPECT_EQ(messages(), c.said);
    }
}

// A digit doubled into the blank before the first value of a line written left keeps the line's
// width ("1640 3992" for "1640  392"): where the value has a digit more than both its neighbours
// and stands five times above each, it is said with its line and year, read as written. A value
// wider but within five times a neighbour, five times its neighbours with as many digits, the
// series' first value (one neighbour), right-aligned lines and a writer padding values with zeros
// read without a word.
TEST_F(Raw, TucsonLeftWrittenFirstValueWithADigitAddedIsSaid) {
    const std::string aa = "AA01    1950    10    20   999\n";
    const std::string first = "TRE01   1636  221   403   378   166 \n";
    const std::string l1640 = "TRE01   1640  392   378   152   409   342   420   397   133   410   106 \n";
    const std::string l1650 = "TRE01   1650  382   219   198   340   376   381   343   303   427   177 \n";
    const std::string last = "TRE01   1660  218   305   999 \n";
    const auto edit = [](std::string l, const std::string& from, const std::string& to) {
        return l.replace(l.find(from), from.size(), to);
    };
    // Right-aligned, and padded with zeros.
    const auto right = [](std::string l) {
        std::string r = l.substr(0, 12);
        for (std::size_t c = 12; c + 6 <= l.size(); c += 6)
            r += " " + l.substr(c, 5);
        return r + "\n";
    };
    const auto zeros = [](std::string l) {
        for (std::size_t c = 14; c + 3 <= l.size(); c += 6)
            if (l[c] == '1' || l[c] == '2')
                l[c] = '0';
        return l;
    };
    const std::string said =
        ": a digit more than the values beside it and five times theirs, a digit may be added";
    const struct {
        std::string what, text;
        int year;
        double v;
        std::vector<std::string> said;
    } cases[] = {
        {"a decade line's first value",
         first + edit(l1640, "1640  392", "1640 3992") + l1650 + last,
         1640,
         39.92,
         {"t.rwl line 3 - TRE01: 1640 read as 39.92" + said}},
        {"its neighbour the last value of the line before",
         first + l1640 + edit(l1650, "1650  382", "1650 3882") + last,
         1650,
         38.82,
         {"t.rwl line 4 - TRE01: 1650 read as 38.82" + said}},
        {"within five times a neighbour",
         first + edit(l1640, "1640  392", "1640 1392") + l1650 + last,
         1640,
         13.92,
         {}},
        {"five times its neighbours with as many digits",
         first + edit(edit(l1640, "1640  392", "1640  992"), "  378   152", "  178   152") + l1650 + last,
         1640,
         9.92,
         {}},
        {"the series' first value",
         edit(first, "1636  221", "1636 2221") + l1640 + l1650 + last,
         1636,
         22.21,
         {}},
        {"right-aligned lines",
         right(first) + edit(right(l1640), "1640   392", "1640  3992") + right(l1650) + right(last),
         1640,
         39.92,
         {}},
        {"values padded with zeros",
         zeros(first) + edit(zeros(l1640), "1640  392", "1640 3992") + zeros(l1650) + zeros(last),
         1640,
         39.92,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fresh_read("t.rwl", aa + c.text));
        ASSERT_EQ(detdata::nc, 2);
        expect_series(2, {"TRE01", 1636, 1661, 26, 3});
        EXPECT_DOUBLE_EQ(ring(2, c.year - 1635), c.v);
        EXPECT_EQ(messages(), c.said);
    }
}

// A right-aligned line that lost a character from its first value stands one column left
// throughout, as a line written left does, but ends a column short of its last value's field:
// where the file's lines written left keep their last blank (in its series or a later one), it is
// said with its line and first value, read as written. Lines whose blanks an editor cut, and an
// end marker written left, read without a word.
TEST_F(Raw, TucsonRightAlignedLineOneColumnShortIsSaid) {
    const std::string first = "KR1329  1615   324   100   294    19   377\n";
    const std::string right = "KR1329  1620   154   201   161   290    19   316   296   361     8   112\n";
    const std::string lost = "KR1329  1620   54   201   161   290    19   316   296   361     8   112\n";
    const std::string left = "KR1329  1620  154   201   161   290    19   316   296   361     8   112 \n";
    const std::string left2 = "KR1329  1630  154   116   136   367   103   234    87   298   317    79 \n";
    const std::string last = "KR1329  1640  251   170    53   155   121    999\n";
    const auto cut = [](const std::string& l) { return l.substr(0, l.size() - 2) + "\n"; };
    const std::string later = "AB01    1950  100   101   102   103   104   105   106   107   108   109 \n"
                              "AB01    1960   999\n";
    const struct {
        std::string what, text;
        int year;
        double v;
        std::vector<std::string> said;
    } cases[] = {
        {"a digit lost from the first value of a line before lines written left",
         first + lost + left2 + last,
         1620,
         0.54,
         {"t.rwl line 2 - KR1329 1620: its values one column left and its last blank gone, where the file's "
          "lines written left keep it (value 1 \"   54 \": a digit lost?), read as 54"}},
        {"the same on the series' first line",
         "KR1329  1615   24   100   294    19   377\n" + left + left2 + last,
         1615,
         0.24,
         {"t.rwl line 1 - KR1329 1615: its values one column left and its last blank gone, where the file's "
          "lines written left keep it (value 1 \"   24 \": a digit lost?), read as 24"}},
        {"the lines written left that keep it in a later series",
         "KR1329  1615   24   100   294    19   377\nKR1329  1620  154   201    999\n" + later,
         1615,
         0.24,
         {"t.rwl line 1 - KR1329 1615: its values one column left and its last blank gone, where the file's "
          "lines written left keep it (value 1 \"   24 \": a digit lost?), read as 24"}},
        {"the line said as the series' last standing left",
         first + lost + "KR1329  1630   999\n" + later,
         1620,
         0.54,
         {"t.rwl line 2 - KR1329 1620: its values one column left of the series' other lines (value 1 \"   "
          "54 \"), read as written"}},
        {"as written", first + right + left2 + last, 1620, 1.54, {}},
        {"lines written left, their last blank cut", first + cut(left) + cut(left2) + last, 1620, 1.54, {}},
        {"the end marker written left, its blank cut",
         first + left + left2 + "KR1329  1640  251   170    53   155   121   999\n",
         1620,
         1.54,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fresh_read("t.rwl", c.text));
        ASSERT_GE(detdata::nc, 1);
        EXPECT_EQ(detdata::nam(1), "KR1329");
        EXPECT_DOUBLE_EQ(ring(1, c.year - 1614), c.v);
        EXPECT_EQ(messages(), c.said);
    }
}

// A series written left from its second line on whose first or last line stands a column further
// left than the two lines next to it, alike: a digit lost from that line's first value, said with
// the line, read as written. The same series with its last line written left as the others, right
// again, or its end marker alone, read without a word; so does an end line whose two neighbours do
// not stand alike, or the first of a two-line series standing further left than its second.
TEST_F(Raw, TucsonEndLineLeftOfTheLinesWrittenLeftIsSaid) {
    const std::string first = "AB01    1956   110   111   112   113\n";
    const std::string mid = "AB01    1960  120   121   122   123   124   125   126   127   128   129 \n"
                            "AB01    1970  130   131   132   133   134   135   136   137   138   139 \n";
    const struct {
        std::string what, text;
        int last; // the series' last year
        int year;
        double v; // the width of `year`, in mm
        std::vector<std::string> said;
    } cases[] = {
        {"a digit lost from the last line's first value",
         first + mid + "AB01    1980  14   141   999 \n",
         1981,
         1980,
         0.14,
         {"t.rwl line 5 - AB01 1980: its values one column left of the series' other lines "
          "(value 1 \"  14  \"), read as written"}},
        {"a digit lost from the first line's first value",
         "AB01    1956  11   111   112   113 \n" + mid + "AB01    1980  140   141   999 \n",
         1981,
         1956,
         0.11,
         {"t.rwl line 2 - AB01 1956: its values one column left of the series' other lines "
          "(value 1 \"  11  \"), read as written"}},
        {"the last line written left",
         first + mid + "AB01    1980  140   141   999 \n",
         1981,
         1981,
         1.41,
         {}},
        {"the last line right-aligned again",
         first + mid + "AB01    1980   140   141   999\n",
         1981,
         1981,
         1.41,
         {}},
        {"the last line its end marker alone", first + mid + "AB01    1980  999 \n", 1979, 1979, 1.39, {}},
        // The two lines before it not alike (right-aligned, then written left): no line to judge it by.
        {"the lines next to it not alike",
         first + mid.substr(0, mid.find('\n') + 1) + "AB01    1970  13   131   999 \n",
         1971,
         1970,
         0.13,
         {}},
        {"two lines, the first further left",
         "AB01    1956  11   111   112   113 \n"
         "AB01    1960  120   121   122   999 \n",
         1962,
         1956,
         0.11,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::Heard heard;
        ASSERT_TRUE(fresh_read("t.rwl", "AA01    1950    10    20   999\n" + c.text));
        ASSERT_EQ(detdata::nc, 2);
        expect_series(2, {"AB01", 1956, c.last, c.last - 1955, 3});
        EXPECT_DOUBLE_EQ(ring(2, c.year - 1955), c.v);
        EXPECT_EQ(heard.said(), c.said);
    }
}

// Card numbers in columns 73-80, one on every line as decks carried them (rising through the
// file, or from 00001 in each series, equal or with no blank before them), are passed over, said
// once for the file, the series read. A file of one line holding a number there is numbered on
// every line. A number after blanks on some lines of a series only (or on a one-line series among
// lines without one) is passed over, said with its line, the values read. Numbers falling on
// every line, digits with no blank before them on some lines only, and a number followed by text
// are an eleventh value or an end marker pushed past the line: the series is refused with it.
TEST_F(Raw, TucsonCardNumbersPastColumn72ArePassedOver) {
    const std::string a = tucson("CCC001", 1950, ramp(22, 100), 999);                // lines 1-3
    const std::string b = tucson("CCC002", 1955, {50, 60, 70, 80, 90, 51, 52}, 999); // lines 4-5
    const std::string c = tucson("CCC003", 1990, {7, 8}, 999);                       // line 6
    // The text with `card(k)` past column 72 of its line k (1-based), for the lines `on`.
    const auto carded = [](const std::string& text, const std::function<std::string(int)>& card,
                           const std::vector<int>& on) {
        std::istringstream in(text);
        std::string out;
        int k = 0;
        for (std::string l; std::getline(in, l);) {
            ++k;
            if (std::find(on.begin(), on.end(), k) != on.end())
                l = core::pad(l, 72) + card(k);
            out += l + "\n";
        }
        return out;
    };
    const auto at80 = [](int k) { return fixtures::fmt("%8d", k); };
    const std::vector<int> all = {1, 2, 3, 4, 5, 6};
    const std::string said =
        "t.rwl lines 1-6: the number past column 72 on each line (a card number) passed over";
    const std::string rising = carded(a + b + c, at80, all);
    const std::string from1 = carded(
        a + b + c, [](int k) { return fixtures::fmt("   %05d", k <= 3   ? k
                                                               : k <= 5 ? k - 3
                                                                        : 1); }, all);
    std::string lone_cr = rising;
    std::replace(lone_cr.begin(), lone_cr.end(), '\n', '\r');
    const struct {
        std::string what, text;
        std::vector<std::string> names; // the series read
        std::vector<std::string> said;
    } cases[] = {
        {"rising through the file", carded(a + b + c, at80, all), {"CCC001", "CCC002", "CCC003"}, {said}},
        {"from 00001 in each series", from1, {"CCC001", "CCC002", "CCC003"}, {said}},
        {"a one-line series among numbered lines",
         carded(c + a, at80, {1, 2, 3, 4}),
         {"CCC003", "CCC001"},
         {"t.rwl lines 1-4: the number past column 72 on each line (a card number) passed over"}},
        {"a series without them between",
         carded(a + b + c, at80, {1, 2, 3, 6}),
         {"CCC001", "CCC002", "CCC003"},
         {"t.rwl lines 1-3, 6: the number past column 72 on each line (a card number) passed over"}},
        // On some lines of a series only: no card numbers; each passed over, said with its line,
        // the values read (numbers falling among them too).
        {"a line of the series without one",
         carded(a + c, [](int k) { return fixtures::fmt("%8d", 10 - k); }, {1, 3}),
         {"CCC001", "CCC003"},
         {"t.rwl line 1 - CCC001: a number past column 72 passed over: \"9\"",
          "t.rwl line 3 - CCC001: a number past column 72 passed over: \"7\""}},
        {"a year after one line's values",
         carded(a + c, [](int) { return "  1984"; }, {2}),
         {"CCC001", "CCC003"},
         {"t.rwl line 2 - CCC001: a number past column 72 passed over: \"1984\""}},
        {"on the series' last lines only",
         carded(a + b + c, at80, {3, 5}),
         {"CCC001", "CCC002", "CCC003"},
         {"t.rwl line 3 - CCC001: a number past column 72 passed over: \"3\"",
          "t.rwl line 5 - CCC002: a number past column 72 passed over: \"5\""}},
        // Numbers equal to the one before are card numbers; one below it on every line is not.
        {"equal on every line",
         carded(
             a + b + c, [](int) { return "       7"; }, all),
         {"CCC001", "CCC002", "CCC003"},
         {said}},
        {"falling",
         carded(a + c, [](int k) { return fixtures::fmt("%6d", 130 - k); }, {1, 2, 3}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 2, a number past column 72 \"128\"",
          "t.rwl - 1 of 2 series not read"}},
        // Eight digits in columns 73-80 with no blank before them: card numbers where every line
        // of the series bears them, else a line that does not read.
        {"no blank before them",
         carded(
             a + b + c, [](int k) { return fixtures::fmt("%08d", k); }, all),
         {"CCC001", "CCC002", "CCC003"},
         {said}},
        {"no blank before them, on one line of a series",
         carded(a + c, [](int k) { return fixtures::fmt("%08d", k); }, {2}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 2, a number past column 72 \"00000002\"",
          "t.rwl - 1 of 2 series not read"}},
        // Only eight digits and nothing after them but blanks: seven and a blank, or eight and
        // text after them, do not read.
        {"no blank before them, seven digits",
         carded(a + c, [](int k) { return fixtures::fmt("%07d ", k); }, {1, 2, 3}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 1, text past column 72 \"0000001\"",
          "t.rwl - 1 of 2 series not read"}},
        {"no blank before them, text after them",
         carded(a + c, [](int k) { return fixtures::fmt("%08d x", k); }, {1, 2, 3}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 1, text past column 72 \"00000001 x\"",
          "t.rwl - 1 of 2 series not read"}},
        {"the file's one line",
         carded(c, at80, {1}),
         {"CCC003"},
         {"t.rwl line 1: the number past column 72 on each line (a card number) passed over"}},
        {"its one series of one line, after a header",
         "Header line of the file\n" + carded(c, at80, {1}),
         {"CCC003"},
         {"t.rwl line 2: the number past column 72 on each line (a card number) passed over"}},
        {"a one-line series after lines without one",
         carded(a + c, at80, {4}),
         {"CCC001", "CCC003"},
         {"t.rwl line 4 - CCC003: a number past column 72 passed over: \"4\""}},
        // An end marker followed by text is a number, not text passed over.
        {"an end marker and text",
         carded(a + c, [](int k) { return k == 2 ? "   999 end" : fixtures::fmt("%8d", k); }, {1, 2, 3}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 2, a number past column 72 \"999 end\"",
          "t.rwl - 1 of 2 series not read"}},
        {"an end marker and text, tab before it",
         carded(a + c, [](int) { return "\t999 end"; }, {3}),
         {"CCC003"},
         {"t.rwl - CCC001 not read: line 3, a number past column 72 \"999 end\"; a tab at column 73",
          "t.rwl - 1 of 2 series not read"}},
        // Card numbers under CR LF and lone CR line ends and without the last line's end read
        // alike; text codes there (not numbers) are passed over, said with each line.
        {"CR LF", crlf(rising), {"CCC001", "CCC002", "CCC003"}, {said}},
        {"lone CR", lone_cr, {"CCC001", "CCC002", "CCC003"}, {said}},
        {"no line end after the last line",
         rising.substr(0, rising.size() - 1),
         {"CCC001", "CCC002", "CCC003"},
         {said}},
        {"text codes",
         carded(a + c, [](int k) { return "   C" + std::to_string(k); }, {1, 4}),
         {"CCC001", "CCC003"},
         {"t.rwl line 1 - CCC001: text past column 72 passed over: \"C1\"",
          "t.rwl line 4 - CCC003: text past column 72 passed over: \"C4\""}},
    };
    // Each series read spans the years it was written with.
    const std::map<std::string, std::pair<int, int>> spans = {
        {"CCC001", {1950, 22}}, {"CCC002", {1955, 7}}, {"CCC003", {1990, 2}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(fresh_read("t.rwl", k.text));
        ASSERT_EQ(detdata::nc, static_cast<int>(k.names.size()));
        for (std::size_t i = 0; i < k.names.size(); ++i) {
            const int s = static_cast<int>(i) + 1;
            EXPECT_EQ(detdata::nam(s), k.names[i]);
            EXPECT_EQ(std::make_pair(detdata::fy(s), detdata::yr(s)), spans.at(k.names[i])) << k.names[i];
        }
        EXPECT_EQ(messages(), k.said);
    }
    // The values as written.
    ASSERT_TRUE(fresh_read("t.rwl", carded(a + b + c, at80, all)));
    expect_series(1, {"CCC001", 1950, 1971, 22, 1});
    expect_series(2, {"CCC002", 1955, 1961, 7, 23});
    expect_series(3, {"CCC003", 1990, 1991, 2, 30});
    EXPECT_DOUBLE_EQ(ring(1, 22), 1.21);
    EXPECT_DOUBLE_EQ(ring(2, 7), 0.52);
    // A CR inside a card number (columns 73-80) splits its line in two: read as one line, said
    // (the lines after it count one more), on the file's first line, a series' first and a
    // one-line series, numbers rising or from 00001, under LF and CR LF line ends.
    const std::vector<std::string> names = {"CCC001", "CCC002", "CCC003"};
    for (const std::string& text : {rising, from1}) {
        for (const int line : {1, 4, 6}) {
            for (int col = 73; col <= 80; ++col) {
                for (const bool crlf_ends : {false, true}) {
                    SCOPED_TRACE(std::to_string(line) + " " + std::to_string(col) +
                                 (crlf_ends ? " CR LF" : ""));
                    std::size_t at = 0;
                    for (int k = 1; k < line; ++k)
                        at = text.find('\n', at) + 1;
                    std::string split = text;
                    split.insert(at + static_cast<std::size_t>(col) - 1, "\r");
                    ASSERT_TRUE(fresh_read("t.rwl", crlf_ends ? crlf(split) : split));
                    ASSERT_EQ(detdata::nc, 3);
                    for (int i = 1; i <= 3; ++i)
                        EXPECT_EQ(detdata::nam(i), names[static_cast<std::size_t>(i - 1)]);
                    EXPECT_DOUBLE_EQ(ring(1, 22), 1.21);
                    EXPECT_DOUBLE_EQ(ring(2, 7), 0.52);
                    EXPECT_DOUBLE_EQ(ring(3, 2), 0.08);
                    const std::string name = names[line == 1 ? 0 : line == 4 ? 1 : 2];
                    EXPECT_EQ(
                        messages(),
                        (std::vector<std::string>{
                            "t.rwl line " + std::to_string(line) + " - " + name + ": line " +
                                std::to_string(line + 1) +
                                " goes on with it (a line split in two: a CR inside it?), read as one line",
                            // The joined line is numbered by its first part.
                            "t.rwl lines 1-" + std::to_string(line == 6 ? 6 : 7) +
                                ": the number past column 72 on each line (a card number) passed over"}));
                }
            }
        }
    }
}

// A card number (columns 73-80) split by a plain line end, under LF and CR LF: joined only where a
// lone CR split it (its evidence), so the line and the digits after it read as they stand (its
// series refused, or the file's rest from it where its series has no end marker then).
TEST_F(Raw, TucsonCardNumberSplitByAPlainLineEndIsNotJoined) {
    std::string text;
    {
        std::istringstream in(tucson("CCC001", 1950, ramp(22, 100), 999) +
                              tucson("CCC002", 1955, {50, 51}, 999));
        int k = 0;
        for (std::string l; std::getline(in, l);)
            text += core::pad(l, 72) + fixtures::fmt("%8d", ++k) + "\n";
    }
    const struct {
        int line, col;
        std::vector<std::string> names; // the series read
    } cases[] = {{1, 77, {}}, {2, 75, {}}, {4, 78, {"CCC001", "CCC002"}}};
    for (const auto& c : cases) {
        for (const bool crlf_ends : {false, true}) {
            SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.col) + (crlf_ends ? " CR LF" : ""));
            std::string split = text;
            split.insert(static_cast<std::size_t>(81 * (c.line - 1) + c.col - 1), "\n");
            fresh_read("t.rwl", crlf_ends ? crlf(split) : split);
            std::vector<std::string> names;
            for (int i = 1; i <= detdata::nc; ++i)
                names.push_back(detdata::nam(i));
            EXPECT_EQ(names, c.names);
            for (const std::string& m : messages())
                EXPECT_EQ(m.find("goes on with it"), std::string::npos) << m;
        }
    }
}

// A CR inside the file's first line splits it in two lines that the detection passes over as
// headers: read as one line, said, its values kept (under every line end of the file).
TEST_F(Raw, TucsonFirstLineSplitByACrIsReadAsOneLine) {
    const std::string first = "AAB001  1956   100   101   102   103";
    const std::string rest = tucson("AAB001", 1960, ramp(10, 110), 999) + tucson("B1", 1950, {50}, 999);
    for (const std::size_t at : {18u, 19u, 21u}) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(at) + testing::PrintToString(eol));
            std::string text = first.substr(0, at) + "\r" + first.substr(at) + "\n" + rest;
            if (eol != "\n")
                text = crlf(text);
            testsupport::Heard heard;
            ASSERT_TRUE(fresh_read("t.rwl", text));
            ASSERT_EQ(detdata::nc, 2);
            expect_series(1, {"AAB001", 1956, 1969, 14, 1});
            for (int j = 1; j <= 4; ++j)
                EXPECT_DOUBLE_EQ(ring(1, j), (99 + j) / 100.0) << j;
            EXPECT_DOUBLE_EQ(ring(1, 5), 1.10);
            EXPECT_EQ(heard.said(),
                      std::vector<std::string>{"t.rwl line 1 - AAB001: line 2 goes on with it (a "
                                               "line split in two: a CR inside it?), read as one line"});
        }
    }
}

// A CR inside the file's first line, a whole decade, after its first values: the detection
// takes the first part (a line of numbers) for the first line; the parts are read as one line,
// said, the series and the next read whole (a card number past column 72 too, under every line end).
TEST_F(Raw, TucsonFirstDecadeLineSplitByACrIsReadAsOneLine) {
    const std::string series = tucson("AAC001", 1950, ramp(20, 100), 999) + tucson("B1", 1950, {50}, 999);
    for (const std::size_t at : {30u, 50u, 66u}) {
        for (const bool card : {false, true}) {
            for (const std::string eol : {"\n", "\r\n"}) {
                SCOPED_TRACE(std::to_string(at) + (card ? " card" : "") + testing::PrintToString(eol));
                std::string text = series;
                if (card) {
                    std::string numbered;
                    std::istringstream in(series);
                    int k = 0;
                    for (std::string l; std::getline(in, l);)
                        numbered += core::pad(l, 72) + fixtures::fmt("%8d", ++k) + "\n";
                    text = numbered;
                }
                text.insert(at, "\r");
                if (eol != "\n")
                    text = crlf(text);
                testsupport::Heard heard;
                ASSERT_TRUE(fresh_read("t.rwl", text));
                ASSERT_EQ(detdata::nc, 2);
                expect_series(1, {"AAC001", 1950, 1969, 20, 1});
                expect_series(2, {"B1", 1950, 1950, 1, 21});
                for (int j = 1; j <= 20; ++j)
                    EXPECT_DOUBLE_EQ(ring(1, j), (99 + j) / 100.0) << j;
                std::vector<std::string> said = {"t.rwl line 1 - AAC001: line 2 goes on with it (a line "
                                                 "split in two: a CR inside it?), read as one line"};
                if (card)
                    said.push_back("t.rwl lines 1-5: the number past column 72 on each line (a card number) "
                                   "passed over");
                EXPECT_EQ(heard.said(), said);
            }
        }
    }
}

// A series of one line (its end marker on it) first in the file, split in two by a CR: read as
// one line, said, and the series after it read from the line that follows (also after a header).
TEST_F(Raw, TucsonOneLineFirstSeriesSplitByACrIsReadAsOneLine) {
    const std::string rest = tucson("BB02", 1953, {200, 201, 202, 203, 204, 205, 206, 207}, 999);
    for (const std::string head : {"", "SITE TITLE\n"}) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(head + testing::PrintToString(eol));
            std::string text = head + "AA01    1996     7  \r   8   999\n" + rest;
            if (eol != "\n")
                text = crlf(text);
            testsupport::Heard heard;
            ASSERT_TRUE(fresh_read("t.rwl", text));
            ASSERT_EQ(detdata::nc, 2);
            expect_series(1, {"AA01", 1996, 1997, 2, 1});
            expect_series(2, {"BB02", 1953, 1960, 8, 3});
            EXPECT_DOUBLE_EQ(ring(1, 1), 0.07);
            EXPECT_DOUBLE_EQ(ring(1, 2), 0.08);
            EXPECT_DOUBLE_EQ(ring(2, 8), 2.07);
            const std::string at = head.empty() ? "1" : "2";
            EXPECT_EQ(heard.said(), std::vector<std::string>{"t.rwl line " + at + " - AA01: line " +
                                                             std::to_string(std::stoi(at) + 1) +
                                                             " goes on with it (a line split in two: a "
                                                             "CR inside it?), read as one line"});
        }
    }
    // Its second part ended by a lone CR too (a file whose first lines end so): the CR inside it
    // cannot be told from a line end; the first part is passed over as a header, said.
    testsupport::Heard heard;
    ASSERT_TRUE(fresh_read("t.rwl", "AA01    1996     7  \r   8   999\r" + rest));
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"BB02", 1953, 1960, 8, 1});
    EXPECT_EQ(heard.said(), std::vector<std::string>{"t.rwl line 1 - a damaged data line? passed over as a "
                                                     "header: AA01    1996     7"});
}

// Four series in 0.01 mm, a line each for its years before 1950 and for every decade: AA01
// 1945-1974 (lines 1-4, values 100 up), BB02 1947-1971 (lines 5-8, 200 up), CC03 1950-1969
// (lines 9-11, 300 up), DD04 1952-1966 (lines 12-13, 400 up).
std::vector<std::string> four_series_lines() {
    std::istringstream in(
        tucson("AA01", 1945, ramp(30, 100), 999) + tucson("BB02", 1947, ramp(25, 200), 999) +
        tucson("CC03", 1950, ramp(20, 300), 999) + tucson("DD04", 1952, ramp(15, 400), 999));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The lines as a file with the line ends `eol`, a CR put before column `col` of line `at`.
std::string split_by_cr(std::vector<std::string> lines, int at, int col, const std::string& eol) {
    std::string& l = lines[static_cast<std::size_t>(at - 1)];
    l.insert(static_cast<std::size_t>(col - 1), "\r");
    std::string text;
    for (const auto& x : lines)
        text += x + eol;
    return text;
}

// A CR inside a later line of a Tucson file splits it in two lines: where they make the line of
// the series being read, or a series' first line, they are read as one, said with the reader's
// line numbers (the lines after it count one more), under LF and CR LF line ends.
TEST_F(Raw, TucsonLineSplitByACrPastTheFirstIsReadAsOneLine) {
    const struct {
        int line, col;
        std::string name;
    } cases[] = {
        {3, 5, "AA01"},   {3, 10, "AA01"}, // in the name, in the year
        {3, 25, "AA01"},  {3, 30, "AA01"}, // at a field's edge, inside a value
        {3, 72, "AA01"},                   // before the line's last column
        {4, 43, "AA01"},                   // before the end marker
        {5, 20, "BB02"},                   // a series' first line
        {13, 40, "DD04"},                  // the last series' last line
    };
    for (const auto& c : cases) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.col) + testing::PrintToString(eol));
            testsupport::Heard heard;
            ASSERT_TRUE(fresh_read("t.rwl", split_by_cr(four_series_lines(), c.line, c.col, eol)));
            ASSERT_EQ(detdata::nc, 4);
            expect_series(1, {"AA01", 1945, 1974, 30, 1});
            expect_series(2, {"BB02", 1947, 1971, 25, 31});
            expect_series(3, {"CC03", 1950, 1969, 20, 56});
            expect_series(4, {"DD04", 1952, 1966, 15, 76});
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= detdata::yr(i); ++j)
                    ASSERT_DOUBLE_EQ(ring(i, j), (100 * i + j - 1) / 100.0) << i << " " << j;
            EXPECT_EQ(heard.said(), std::vector<std::string>{"t.rwl line " + std::to_string(c.line) + " - " +
                                                             c.name + ": line " + std::to_string(c.line + 1) +
                                                             " goes on with it (a line split in two: a CR "
                                                             "inside it?), read as one line"});
        }
    }
}

// A line is joined to the next only where a lone CR ended it in a file whose lines end
// otherwise: a header line of any shape ahead of the series joins none under LF or CR LF, and a
// file whose lines all end with a lone CR reads as the same file with LF (a CR inside a line is
// then a line end), whatever its lines hold.
TEST_F(Raw, TucsonLinesJoinOnlyWhereACrEndedOne) {
    // What a reading gave: each series' name, span and values, and what was said.
    const auto reading = [&] {
        std::vector<std::string> r = messages();
        for (int i = 1; i <= detdata::nc; ++i) {
            std::string s = detdata::nam(i) + " " + std::to_string(detdata::fy(i)) + ":";
            for (int j = 1; j <= detdata::yr(i); ++j)
                s += " " + fixtures::fmt("%g", ring(i, j));
            r.push_back(s);
        }
        return r;
    };
    const std::string series = tucson("ABC001", 1950, ramp(40, 100), 999) +
                               tucson("ABC002", 1953, ramp(30, 200), 999) +
                               tucson("ABC003", 1958, ramp(12, 300), 999);
    const std::string titles = "ABC  2 Somewhere                   Pine\nABC  3 Someone     1950 1989\n";
    for (const std::string first :
         {"ABC  1950 1989 100 200", "ABC  1950 1989", "ABC  1950 1989 100", "ABC Pine site above the lake"}) {
        for (const std::string eol : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(first + testing::PrintToString(eol));
            std::string text = first + "\n" + titles + series;
            if (eol == "\r\n")
                text = crlf(text);
            else if (eol == "\r")
                std::replace(text.begin(), text.end(), '\n', '\r');
            ASSERT_TRUE(fresh_read("t.rwl", text));
            ASSERT_GE(detdata::nc, 3);
            const int s = detdata::nc - 2; // the header lines may read as refused series
            expect_series(s, {"ABC001", 1950, 1989, 40, detdata::ad(s)});
            expect_series(s + 1, {"ABC002", 1953, 1982, 30, detdata::ad(s) + 40});
            expect_series(s + 2, {"ABC003", 1958, 1969, 12, detdata::ad(s) + 70});
            EXPECT_DOUBLE_EQ(ring(s, 40), 1.39);
            EXPECT_DOUBLE_EQ(ring(s + 2, 1), 3.00);
            for (const std::string& m : messages())
                EXPECT_EQ(m.find("goes on with it"), std::string::npos) << m;
        }
    }
    // Lone CR files with a CR inside a line (a later line, a series' first line, the file's first
    // line, a card number) against their LF twins.
    std::string carded;
    {
        std::istringstream in(series);
        int k = 0;
        for (std::string l; std::getline(in, l);)
            carded += core::pad(l, 72) + fixtures::fmt("%8d", ++k) + "\n";
    }
    std::string cases[] = {
        split_by_cr(four_series_lines(), 3, 30, "\r"),     split_by_cr(four_series_lines(), 5, 20, "\r"),
        split_by_cr(four_series_lines(), 1, 20, "\r"),     carded.substr(0, 150) + "\r" + carded.substr(150),
        carded.substr(0, 156) + "\r" + carded.substr(156), // inside line 2's card number
    };
    std::replace(cases[3].begin(), cases[3].end(), '\n', '\r');
    std::replace(cases[4].begin(), cases[4].end(), '\n', '\r');
    for (const std::string& cr : cases) {
        SCOPED_TRACE(testing::PrintToString(cr.substr(0, 200)));
        std::string lf = cr;
        std::replace(lf.begin(), lf.end(), '\r', '\n');
        const bool read = fresh_read("t.rwl", lf);
        const std::vector<std::string> twin = reading();
        EXPECT_EQ(fresh_read("t.rwl", cr), read);
        EXPECT_EQ(reading(), twin);
    }
}

// A split line whose second part would pass for a series' first line of its own ("   112   113"
// from column 19: year 113, 54 columns; "  1951   202" from column 7: year 202, 60 columns) is
// still read with its first part where together they make the series' line or first line.
TEST_F(Raw, TucsonSplitLineWhosePartPassesForAFirstLineIsJoined) {
    std::istringstream in(tucson("AA01", 1949, ramp(22, 110), 999) +
                          tucson("BB02", 1951, ramp(12, 202), 999));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    const struct {
        int line, col;
        std::string name;
    } cases[] = {{2, 19, "AA01"}, {5, 7, "BB02"}};
    for (const auto& c : cases) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(c.line) + testing::PrintToString(eol));
            testsupport::Heard heard;
            ASSERT_TRUE(fresh_read("t.rwl", split_by_cr(lines, c.line, c.col, eol)));
            ASSERT_EQ(detdata::nc, 2);
            expect_series(1, {"AA01", 1949, 1970, 22, 1});
            expect_series(2, {"BB02", 1951, 1962, 12, 23});
            for (int j = 1; j <= 22; ++j)
                ASSERT_DOUBLE_EQ(ring(1, j), (109 + j) / 100.0) << j;
            for (int j = 1; j <= 12; ++j)
                ASSERT_DOUBLE_EQ(ring(2, j), (201 + j) / 100.0) << j;
            EXPECT_EQ(heard.said(), std::vector<std::string>{"t.rwl line " + std::to_string(c.line) + " - " +
                                                             c.name + ": line " + std::to_string(c.line + 1) +
                                                             " goes on with it (a line split in two: a CR "
                                                             "inside it?), read as one line"});
        }
    }
}

// A line split by a CR whose two parts do not make a line of its series (another fault in it)
// costs that series alone: read as one line, refused by the usual rules with its line, the
// file's other series read. A series' first line split after the lines of a series refused are
// passed over is read as one line too.
TEST_F(Raw, TucsonLineSplitByACrThatMakesNoLineRefusesItsSeriesAlone) {
    const std::string note = " goes on with it (a line split in two: a CR inside it?), read as one line";
    const struct {
        int line;         // the line damaged
        std::string text; // as it is then
        int split, col;   // the line a CR splits, and its column
        std::vector<std::string> said;
    } cases[] = {
        // An eleventh value pushed against the tenth.
        {3,
         "AA01    1960   115   116   117   118   119   120   121   122   123   124125",
         3,
         30,
         {"t.rwl line 3 - AA01: line 4" + note,
          "t.rwl - AA01 not read: line 3, text past column 72 \"125\""}},
        // A year not due.
        {7,
         "BB02    1961   213   214   215   216   217   218   219   220   221   222",
         7,
         40,
         {"t.rwl line 7 - BB02: line 8" + note,
          "t.rwl - BB02 not read: line 7, year 1961 where 1960 is due"}},
        // A letter in a value, on a series' first line.
        {12,
         "DD04    1952   400   401   4x2   403   404   405   406   407",
         12,
         20,
         {"t.rwl line 12 - DD04: line 13" + note, "t.rwl - DD04 not read: line 12, value 3 (columns 25-30) "
                                                  "\"   4x2\": no number, \"x\" at column 29"}},
        // A year not due, then the next series' first line split.
        {3,
         "AA01    1961   115   116   117   118   119   120   121   122   123   124",
         5,
         20,
         {"t.rwl - AA01 not read: line 3, year 1961 where 1960 is due",
          "t.rwl line 5 - BB02: line 6" + note}},
    };
    for (const auto& c : cases) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(c.text + testing::PrintToString(eol));
            std::vector<std::string> lines = four_series_lines();
            lines[static_cast<std::size_t>(c.line - 1)] = c.text;
            testsupport::Heard heard;
            ASSERT_TRUE(fresh_read("t.rwl", split_by_cr(lines, c.split, c.col, eol)));
            ASSERT_EQ(detdata::nc, 3);
            std::vector<std::string> said = c.said;
            said.push_back("t.rwl - 1 of 4 series not read");
            EXPECT_EQ(heard.said(), said);
            // The other three, whole.
            for (int i = 1; i <= 3; ++i) {
                const int s = std::stoi(detdata::nam(i).substr(2));
                EXPECT_EQ(detdata::yr(i), 35 - 5 * s) << i;
                for (int j = 1; j <= detdata::yr(i); ++j)
                    ASSERT_DOUBLE_EQ(ring(i, j), (100 * s + j - 1) / 100.0) << i << " " << j;
            }
        }
    }
}

// A data line split in two by a line end, as an editor's Enter leaves it, under LF, CR LF and
// lone CR line ends: read as one line, said, where the two make the series' next line (its
// name, the year due, its values to the decade's end) or a first line the series' next line
// goes on from (the file's first line too, not passed over as two title lines). A first part
// holding a series' name and a year that is not joined is a title line said, not passed over
// unsaid.
TEST_F(Raw, TucsonLineSplitByALineEndIsReadWhereItsPartsMakeTheLine) {
    const std::string a1 = "ABC001  1968   100   101";
    const std::string a2 = "ABC001  1970   176   157   342    92   202    55    51    53   372   317";
    const std::string a3 = "ABC001  1980   120   999";
    const std::string b1 = "ABC002  1975   300   301   302   303   304";
    const std::string b2 = "ABC002  1980   305   999";
    const std::string t1 = "TO001A  1766  1638  1605  2548  4200";
    const std::string t2 = "TO001A  1770   100   200   999";
    const std::string note = " goes on with it (a line split in two: a CR inside it?), read as one line";
    const struct {
        std::string what;
        std::vector<std::string> lines; // "|" where the line end falls
        std::vector<std::string> names;
        std::vector<int> first, count;
        std::vector<std::pair<int, double>> rings; // (position in the store, value)
        std::vector<std::string> said;
    } cases[] = {
        {"a decade line after its values",
         {a1, "ABC001  1970   176   157   342    92|   202    55    51    53   372   317", a3, b1, b2},
         {"ABC001", "ABC002"},
         {1968, 1975},
         {13, 6},
         {{3, 1.76}, {7, 2.02}, {12, 3.17}, {13, 1.20}, {14, 3.00}, {19, 3.05}},
         {"t.rwl line 2 - ABC001: line 3" + note}},
        {"a decade line inside its name",
         {a1, "ABC00|1  1970   176   157   342    92   202    55    51    53   372   317", a3, b1, b2},
         {"ABC001", "ABC002"},
         {1968, 1975},
         {13, 6},
         {{3, 1.76}, {12, 3.17}, {14, 3.00}},
         {"t.rwl line 2 - ABC001: line 3" + note}},
        {"a series' last line before its end marker",
         {a1, a2, "ABC001  1980   120|   999", b1, b2},
         {"ABC001", "ABC002"},
         {1968, 1975},
         {13, 6},
         {{13, 1.20}, {14, 3.00}},
         {"t.rwl line 3 - ABC001: line 4" + note}},
        {"a later series' first line",
         {a1, a2, a3, "ABC002  1975   300   301|   302   303   304", b2},
         {"ABC001", "ABC002"},
         {1968, 1975},
         {13, 6},
         {{14, 3.00}, {16, 3.02}, {19, 3.05}},
         {"t.rwl line 4 - ABC002: line 5" + note}},
        {"the file's first line",
         {"TO001A  1766  1638 | 1605  2548  4200", t2, b1, b2},
         {"TO001A", "ABC002"},
         {1766, 1975},
         {6, 6},
         {{1, 16.38}, {2, 16.05}, {4, 42.00}, {5, 1.00}, {7, 3.00}},
         {"t.rwl line 1 - TO001A: line 2" + note}},
        {"the file's first line after a title line",
         {"Site TO, Pinus", "TO001A  1766  1638 | 1605  2548  4200", t2},
         {"TO001A"},
         {1766},
         {6},
         {{1, 16.38}, {4, 42.00}, {6, 2.00}},
         {"t.rwl line 2 - TO001A: line 3" + note}},
        {"the file's first line in its name",
         {"TO0|01A  1766  1638  1605  2548  4200", t2},
         {"TO001A"},
         {1766},
         {6},
         {{1, 16.38}, {4, 42.00}},
         {"t.rwl line 1 - TO001A: line 2" + note}},
        {"the file's first line, its second part damaged",
         {"TO001A  1766  1638 | 1605  2x48  4200", t2, b1, b2},
         {"TO001A", "ABC002"},
         {1770, 1975},
         {2, 6},
         {{1, 1.00}, {2, 2.00}, {3, 3.00}},
         {"t.rwl line 1 - a damaged data line? passed over as a header: TO001A  1766  1638"}},
        // The series' next line not due after the two parts: no first line goes on from them.
        {"the file's first line, the next line's year not due",
         {"TO001A  1766  1638 | 1605  2548  4200", "TO001A  1780   100   200   999", b1, b2},
         {"TO001A", "ABC002"},
         {1780, 1975},
         {2, 6},
         {{1, 1.00}, {2, 2.00}, {3, 3.00}},
         {"t.rwl line 1 - a damaged data line? passed over as a header: TO001A  1766  1638"}},
        // A short line before its series' next line, the name a number: the next line bears the
        // name, so the two (values "176", "1001  ", "  1980", ...) are not the line due.
        {"a short line before the series' next line",
         {"1001    1968   100   101", "1001    1970   176", "1001    1980   120   999", b1, b2},
         {"ABC002"},
         {1975},
         {6},
         {{1, 3.00}, {6, 3.05}},
         {"t.rwl - 1001 not read: blank value in 1971", "t.rwl - 1 of 2 series not read"}},
        // A one-line first series (no line goes on from it): joined only where a lone CR ended its
        // first part in a file whose lines end otherwise; else its first part is said.
        {"a one-line first series",
         {"AA01    1996     7  |   8   999", b1, b2},
         {"ABC002"},
         {1975},
         {6},
         {{1, 3.00}, {6, 3.05}},
         {"t.rwl line 1 - a damaged data line? passed over as a header: AA01    1996     7"}},
    };
    for (const auto& c : cases) {
        for (const std::string eol : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(c.what + testing::PrintToString(eol));
            std::string text;
            for (std::string l : c.lines) {
                if (const std::size_t at = l.find('|'); at != std::string::npos)
                    l.replace(at, 1, eol);
                text += l + eol;
            }
            ASSERT_TRUE(fresh_read("t.rwl", text));
            ASSERT_EQ(detdata::nc, static_cast<int>(c.names.size()));
            for (int i = 1; i <= detdata::nc; ++i) {
                const auto k = static_cast<std::size_t>(i - 1);
                EXPECT_EQ(detdata::nam(i), c.names[k]);
                EXPECT_EQ(detdata::fy(i), c.first[k]);
                EXPECT_EQ(detdata::yr(i), c.count[k]);
            }
            for (const auto& [p, x] : c.rings)
                EXPECT_DOUBLE_EQ(detdata::x(p), x) << p;
            EXPECT_EQ(messages(), c.said);
        }
    }
}

// A line end put inside a data line (an Enter pressed in an editor) splits it in two: wherever
// it falls past the line's first column (every other column, each under one of LF, CR LF and
// lone CR line ends in turn), on a series' first, middle or last line (its end marker on it),
// in a file with title lines (its first series) and without, the two parts are read as one line,
// said once, and every series and value is read as written.
TEST_F(Raw, TucsonLineSplitByALineEndAnywhereIsReadAsOneLine) {
    const std::vector<std::string> heads = {"ABC  1 A site                      Pine",
                                            "ABC  2 Somewhere                   PISY",
                                            "ABC  3 Someone     1945 1974"};
    const std::vector<std::string> lines = four_series_lines();
    const std::vector<std::string> names = {"AA01", "AA01", "AA01", "AA01", "BB02", "BB02", "BB02",
                                            "BB02", "CC03", "CC03", "CC03", "DD04", "DD04"};
    const std::string eols[] = {"\n", "\r\n", "\r"};
    for (const bool head : {false, true}) {
        const std::size_t skip = head ? heads.size() : 0;
        for (std::size_t at = 0; at < (head ? 4 : lines.size()); ++at) {
            for (std::size_t col = 2 + at % 2; col <= lines[at].size(); col += 2) {
                const std::string& eol = eols[(col / 2 + at) % 3];
                std::string text;
                for (std::size_t k = 0; k < skip; ++k)
                    text += heads[k] + eol;
                for (std::size_t k = 0; k < lines.size(); ++k)
                    text +=
                        (k == at ? lines[k].substr(0, col - 1) + eol + lines[k].substr(col - 1) : lines[k]) +
                        eol;
                const int line = static_cast<int>(at + 1 + skip);
                SCOPED_TRACE(std::to_string(line) + ":" + std::to_string(col) + testing::PrintToString(eol));
                ASSERT_TRUE(fresh_read("t.rwl", text));
                ASSERT_EQ(detdata::nc, 4);
                for (int i = 1; i <= 4; ++i) {
                    ASSERT_EQ(detdata::yr(i), 35 - 5 * i) << i;
                    for (int j = 1; j <= detdata::yr(i); ++j)
                        ASSERT_DOUBLE_EQ(ring(i, j), (100 * i + j - 1) / 100.0) << i << " " << j;
                }
                ASSERT_EQ(messages(), std::vector<std::string>{
                                          "t.rwl line " + std::to_string(line) + " - " + names[at] +
                                          ": line " + std::to_string(line + 1) +
                                          " goes on with it (a line split in two: a CR inside it?), read as "
                                          "one line"});
            }
        }
    }
}

// A value out of step with its line's other values is named by its own field, the series read:
// the first value of a line, one inside a series written left (a writer's habit), the last; so
// is the first of the values that a column lost or added before it moved.
TEST_F(Raw, AValueOutOfStepIsNamedByItsField) {
    // AB01 1951-1975 in 0.01 mm, values 100 + j, written right-aligned or one column left.
    const auto file = [](bool left, int line, int k, const std::string& field) {
        std::string t;
        for (int l = 1, y = 1951; l <= 3; ++l) {
            std::string s = fixtures::fmt("AB01    %4d", y);
            for (int j = 1; y <= 1975 && (j == 1 || y % 10 != 0); ++j, ++y)
                s += l == line && j == k ? field : fixtures::fmt(left ? "%5d " : "%6d", 100 + y - 1951);
            t += s + (y > 1975 ? "   999\n" : "\n");
        }
        return t;
    };
    const struct {
        bool left;
        int line, k;
        std::string field, said;
    } cases[] = {
        {false, 2, 1, "    9 ", "line 2 - AB01 1960: value 1 (columns 13-18) \"    9 \" one column left"},
        {false, 1, 1, "   0  ", "line 1 - AB01 1951: value 1 (columns 13-18) \"   0  \" 2 columns left"},
        {true, 2, 3, "   111", "line 2 - AB01 1962: value 3 (columns 25-30) \"   111\" one column right"},
        {true, 3, 1, " 119  ", "line 3 - AB01 1970: value 1 (columns 13-18) \" 119  \" one column left"},
        {false, 2, 10, "  118", "line 2 - AB01 1969: value 10 (columns 67-72) \"  118\" one column left"},
    };
    for (const auto& c : cases) {
        const std::string text = file(c.left, c.line, c.k, c.field);
        SCOPED_TRACE(text);
        ASSERT_TRUE(fresh_read("t.rwl", text));
        ASSERT_EQ(detdata::nc, 1);
        EXPECT_EQ(detdata::yr(1), 25);
        const int year = c.line == 1 ? 1950 + c.k : 1950 + 10 * (c.line - 1) + c.k - 1;
        EXPECT_DOUBLE_EQ(ring(1, year - 1950), std::stoi(c.field) / 100.0);
        std::string read_as = " of the line's other values, read as " + std::to_string(std::stoi(c.field));
        EXPECT_EQ(messages(), std::vector<std::string>{"t.rwl " + c.said + read_as});
    }
    // A column lost or added before value k of a line written left moves it and the values after
    // it, their digits kept in their fields: value k is named, however many follow it.
    const struct {
        int line, k, moved;
        std::string said;
    } steps[] = {
        {1, 3, -1,
         "line 1 - AB01 1953: value 3 (columns 25-30) \" 102  \" and the values after it one column left"},
        {2, 3, 1,
         "line 2 - AB01 1962: value 3 (columns 25-30) \"   111\" and the values after it one column right"},
        {2, 9, -1,
         "line 2 - AB01 1968: value 9 (columns 61-66) \" 117  \" and the values after it one column left"},
    };
    for (const auto& c : steps) {
        std::string text = file(true, 0, 0, "");
        std::size_t at = 0;
        for (int l = 1; l < c.line; ++l)
            at = text.find('\n', at) + 1;
        at += static_cast<std::size_t>(6 + 6 * c.k);
        text = c.moved < 0 ? text.erase(at, 1) : text.insert(at, " ");
        SCOPED_TRACE(text);
        ASSERT_TRUE(fresh_read("t.rwl", text));
        ASSERT_EQ(detdata::nc, 1);
        ASSERT_EQ(detdata::yr(1), 25);
        for (int j = 1; j <= 25; ++j)
            EXPECT_DOUBLE_EQ(ring(1, j), (99 + j) / 100.0) << j;
        EXPECT_EQ(messages(), std::vector<std::string>{"t.rwl " + c.said +
                                                       " of the values before them, read as written"});
    }
}

// A series whose end marker is lost, the next series beginning on the decade it had due: the
// lines of that name are passed over with it (they may be its lines with their name damaged)
// and, more than one and the series' own name not coming back, named as not read.
TEST_F(Raw, ASeriesAfterALostEndMarkerIsNamed) {
    std::vector<int> v(30, 120);
    std::string a = tucson("A", 1950, v, 999);
    a.erase(a.find("A       1980"));
    const struct {
        std::string next;
        std::vector<std::string> said;
    } cases[] = {
        {tucson("B", 1980, std::vector<int>(13, 50), 999),
         {"t.rwl - A not read: line 4, name \"B\" where A's 1980 is due",
          "t.rwl - B not read: lines 4-5, passed over with A: is A's end marker lost?",
          "t.rwl - 2 of 3 series not read"}},
        // One line of the other name: said by the refusal that names it.
        {tucson("B", 1980, {50, 60}, 999),
         {"t.rwl - A not read: line 4, name \"B\" where A's 1980 is due", "t.rwl - 1 of 2 series not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        ASSERT_TRUE(fresh_read("t.rwl", a + c.next + tucson("C", 1950, {7, 8, 9}, 999)));
        ASSERT_EQ(detdata::nc, 1);
        expect_series(1, {"C", 1950, 1952, 3, 1});
        EXPECT_EQ(messages(), c.said);
    }
}

// One damaged character in a compact or Heidelberg line is said with its line. A digit lost or
// added leaves the line off its grid, read by its blanks where they give the values due (the
// damaged value as it stands, in Heidelberg said with its year); a blank inside a value gives one value more
// than due and a letter "d" or "e" is no exponent (no writer writes one): the series is not read, what broke
// the line named. The series after it reads whole.
TEST_F(Raw, OneDamagedCharacterInCompactOrHeidelbergIsSaid) {
    std::vector<int> v;
    for (int j = 0; j < 20; ++j)
        v.push_back(300 + 7 * j);
    std::vector<std::string> texts;
    for (int x : v)
        texts.push_back(std::to_string(x));
    const std::string comp = compact_header(20, 1990, "A", " -2", "(10F4.0)") + compact_values(texts, 10, 4),
                      comp_b = compact_header(2, 1990, "B", " -2", "(10F4.0)") + "   7   8\n";
    const std::string heid = heidel("A", 1990, v, "1/100 mm"), heid_b = heidel("B", 1990, {7, 8}, "1/100 mm");
    // The second line of values: compact line 3, Heidelberg line 8 (1/100 mm, 2000 on).
    const std::size_t c2 = comp.find(" 370"), h2 = heid.find("   370");
    auto edit = [](std::string t, std::size_t at, std::size_t erase, const std::string& put) {
        return t.replace(at, erase, put);
    };
    const std::string c_read =
                          "c.rwm - A: line 3 off its grid of 10 values of 4 columns: read by its blanks; "
                          "check 2000-2009",
                      h_read =
                          "h.fh - A: line 8 off its 6-column fields: read by its blanks; check 2000-2009";
    const struct {
        std::string file, text;
        std::vector<std::string> said;
        double v2000; // A's 2000 as read (0: A not read)
    } cases[] = {
        {"c.rwm",
         edit(comp, c2 + 1, 1, ""),
         {c_read, "c.rwm line 3 - A: 2000 read as 0.7: it ends a column early, a digit may be lost"},
         0.70},
        {"c.rwm",
         edit(comp, c2 + 4, 0, "7"),
         {c_read, "c.rwm line 3 - A: 2000 read as 37.07: it ends a column late, a digit may be added"},
         37.07},
        {"c.rwm",
         edit(comp, c2 + 2, 0, " "),
         {"c.rwm - A not read: line 3 holds 41 columns, off its grid of 10 values of 4 columns: a blank at "
          "column 3; its blanks give 11 values where 10 are due"},
         0},
        {"c.rwm",
         edit(comp, c2 + 2, 1, "d"),
         {"c.rwm - A not read: no number in 2000 (line 3): \"3d0\", \"d\" at column 3"},
         0},
        {"c.rwm",
         edit(comp, c2 + 2, 1, "e"),
         {"c.rwm - A not read: no number in 2000 (line 3): \"3e0\", \"e\" at column 3"},
         0},
        {"h.fh",
         edit(heid, h2 + 3, 1, ""),
         {h_read, "h.fh line 8 - A: 2000 read as 0.7: it ends a column early, a digit may be lost"},
         0.70},
        {"h.fh",
         edit(heid, h2 + 3, 0, "9"),
         {h_read, "h.fh line 8 - A: 2000 read as 93.7: it ends a column late, a digit may be added"},
         93.70},
        {"h.fh",
         edit(heid, h2 + 4, 0, " "),
         {"h.fh - A not read: line 8, values off their 6-column fields from 2000: a blank at column 5; its "
          "blanks give 11 values where 10 are due"},
         0},
        {"h.fh",
         edit(heid, h2 + 4, 1, "d"),
         {"h.fh - A not read: no number in 2000 (line 8): \"3d0\", \"d\" at column 5"},
         0},
        {"h.fh",
         edit(heid, h2 + 4, 1, "e"),
         {"h.fh - A not read: no number in 2000 (line 8): \"3e0\", \"e\" at column 5"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(fresh_read(c.file, c.text + (c.file == "c.rwm" ? comp_b : heid_b)));
        const bool a = c.v2000 > 0.0;
        ASSERT_EQ(detdata::nc, a ? 2 : 1);
        if (a) {
            expect_series(1, {"A", 1990, 2009, 20, 1});
            for (int j = 1; j <= 20; ++j)
                EXPECT_DOUBLE_EQ(ring(1, j), j == 11 ? c.v2000 : v[static_cast<std::size_t>(j - 1)] / 100.0)
                    << j;
        }
        expect_series(a ? 2 : 1, {"B", 1990, 1991, 2, a ? 21 : 1});
        if (a)
            EXPECT_EQ(messages(), c.said);
        else
            EXPECT_EQ(messages(),
                      (std::vector<std::string>{c.said.front(), c.file + " - 1 of 2 series not read"}));
    }
}

// A damaged unit that gives widths no tree grows is said with the series' line, the series read
// as written: an exponent "-2" whose minus was lost (values 10,000 times too large),
// "Unit=1000 mm" and "Unit=100" (rings of metres), each unit said besides as unusual. A unit that
// gives widths a tree grows is not said.
TEST_F(Raw, UnitsGivingWidthsNoTreeGrowsAreSaid) {
    const struct {
        std::string file, text, said, unit;
    } cases[] = {
        {"c.rwm", compact_header(3, 1990, "A", "  2", "(10F4.0)") + " 315 300 290\n",
         "c.rwm line 1 - A: a mean ring width of 3.017e+04 mm, wider than any tree grows: is its unit "
         "right?",
         ""},
        {"c.rwm", compact_header(3, 1990, "A", " -2", "(10F4.0)") + " 315 300 290\n", "", ""},
        {"h.fh", heidel("A", 1990, {315, 300, 290}, "1000 mm"),
         "h.fh line 1 - A: a mean ring width of 3.017e+05 mm, wider than any tree grows: is its unit right?",
         "h.fh - Unit=1000 mm unusual, values of A (line 5) read as 1000 mm"},
        {"h.fh", heidel("A", 1990, {315, 300, 290}, "100"),
         "h.fh line 1 - A: a mean ring width of 3.017e+04 mm, wider than any tree grows: is its unit right?",
         "h.fh - Unit=100 unusual, values of A (line 5) read as 100 mm"},
        {"h.fh", heidel("A", 1990, {315, 300, 290}, "1/100 mm"), "", ""},
        {"h.fh", heidel("A", 1990, {9999, 10001}, "1/100 mm"), "", ""}, // 100 mm on average: a tree may
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::Heard heard;
        ASSERT_TRUE(fresh_read(c.file, c.text));
        ASSERT_EQ(detdata::nc, 1);
        std::vector<std::string> said;
        for (const std::string* t : {&c.said, &c.unit})
            if (!t->empty())
                said.push_back(*t);
        EXPECT_EQ(messages(), said);
        EXPECT_EQ(heard.said(), said);
    }
}

// ---- Tucson: blank lines, series kept before a failing line, no empty series

TEST_F(Raw, TucsonKeepsCompletedSeriesAndAddsNoEmptyOnes) {
    const std::string a = "A       1995     1     2     3     4     5\n\n   \nA       2000     6   999\n";
    write_file("t.rwl", a + "E       1990   999\n" + "B       19x0     1     2   999\n" +
                            "B       2000     3   999\n" + tucson("C", 2001, {7}, -9999) +
                            "D       2001     1  x  2   999\n");
    ASSERT_TRUE(read("t.rwl"));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(1, {"A", 1995, 2000, 6, 1});
    expect_series(2, {"C", 2001, 2001, 1, 7});
    EXPECT_DOUBLE_EQ(ring(1, 6), 0.06);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "t.rwl - E not read: no rings",
                  "t.rwl - B not read: line 6, year (columns 9-12) \"19x0\": no number, \"x\" at column 11",
                  "t.rwl - D not read: line 9, value 2 (columns 19-24) \"  x  2\": no number, \"x\" at "
                  "column 21",
                  "t.rwl - 3 of 5 series not read"}));
    EXPECT_TRUE(errors().empty());
}

// A name field of nothing but a year's minus sign leaves no name: the series is named from the
// file and its number in it.
TEST_F(Raw, TucsonSeriesWithoutNameIsNamedFromTheFile) {
    write_file("bc.rwl", tucson("A", 1990, {1}, 999) + tucson("", -1234, {1, 2}, 999));
    ASSERT_TRUE(read("bc.rwl"));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(2, {"bc_2", -1234, -1233, 2, 2});
    EXPECT_EQ(messages(), std::vector<std::string>{"bc.rwl - a series without a name is named bc_2"});
}

// A name made for a series without one that another series of the store already holds (one
// of the same file, before or after it, or one read earlier) is made unique by the one rule and
// said; every other name is kept, and no value moves.
TEST_F(Raw, MadeNamesNeverRepeatAnotherOfTheStore) {
    const struct {
        std::string earlier, file, text;
        std::vector<std::string> names;
        std::vector<std::string> said;
    } cases[] = {
        {"",
         "bc.rwl",
         tucson("bc_2", 1990, {1, 2}, 999) + tucson("", -1234, {3, 4}, 999),
         {"bc_2", "bc_2_2"},
         {"bc.rwl - a series without a name is named bc_2",
          "bc.rwl - names made for series without a name that would repeat made unique: bc_2 as bc_2_2"}},
        {"",
         "site.fh",
         heidel("", 1900, {1, 2}, "1/100 mm") + heidel("site_1", 1900, {3, 4}, "1/100 mm"),
         {"site_1_2", "site_1"},
         {"site.fh - a series without a name is named site_1",
          "site.fh - names made for series without a name that would repeat made unique: site_1 as "
          "site_1_2"}},
        {tucson("site_1", 1900, {5, 6}, 999),
         "site.fh",
         heidel("", 1900, {1, 2}, "1/100 mm") + heidel("X", 1900, {3, 4}, "1/100 mm"),
         {"site_1", "site_1_2", "X"},
         {"site.fh - a series without a name is named site_1",
          "site.fh - names made for series without a name that would repeat made unique: site_1 as "
          "site_1_2"}},
        {"",
         "site.fh",
         heidel("", 1900, {1, 2}, "1/100 mm") + heidel("X", 1900, {3, 4}, "1/100 mm"),
         {"site_1", "X"},
         {"site.fh - a series without a name is named site_1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        if (!c.earlier.empty()) {
            write_file("a.rwl", c.earlier);
            ASSERT_TRUE(read("a.rwl"));
        }
        gfx::erase();
        write_file(c.file, c.text);
        ASSERT_TRUE(read(c.file));
        std::vector<std::string> names;
        for (int i = 1; i <= detdata::nc; ++i)
            names.push_back(detdata::nam(i));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(messages(), c.said);
        // Widths 0.01 .. 0.06 mm in file order, the earlier file's first.
        const int from = c.earlier.empty() ? 1 : 2;
        const double first[] = {0.01, 0.03};
        for (int i = from; i <= detdata::nc; ++i)
            for (int j = 1; j <= 2; ++j)
                EXPECT_DOUBLE_EQ(ring(i, j), first[i - from] + 0.01 * (j - 1)) << i;
    }
}

// ---- compact headers read by their markers

TEST_F(Raw, CompactHeadersByTheirMarkers) {
    struct Case {
        std::string what, head;
        double unit; // mm per file unit
    };
    const std::vector<Case> cases = {
        {"fixed columns", compact_header(3, 1277, "TWYN01", " -2", "(26F3.0)"), 0.01},
        {"fixed columns with ~", compact_header(3, 1277, "TWYN01", " -2", "(26F3.0)", "~"), 0.01},
        {"fixed columns, blank exponent, width 3", compact_header(3, 1277, "TWYN01", "   ", "(26F3.0)"),
         0.01},
        {"fixed columns, exponent 0, width 4", compact_header(3, 1277, "TWYN01", "  0", "(26F4.0)"), 0.001},
        {"left-aligned with ~", compact_header_left(3, 1277, "TWYN01", -2, "(26F3.0)"), 0.01},
        {"left-aligned without ~", compact_header_left(3, 1277, "TWYN01", -3, "(26F3.0)", ""), 0.001},
        {"left-aligned, ~ after blanks", compact_header_left(3, 1277, "TWYN01", -2, "(26F3.0)", "  ~  "),
         0.01},
        {"exponent apart from the format", "3=N 1277=I TWYN01 -2 (26F3.0)~\n", 0.01},
        {"numeric name, blank exponent",
         "       3=N    1277=I 1234                                        (26F3.0)\n", 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        const int w = c.head.find("F4.") != std::string::npos ? 4 : 3;
        testsupport::Heard heard;
        write_file("c.rwm", "\n" + c.head + compact_values({"142", "338", "334"}, 26, w) +
                                compact_header_left(1, 2000, "NEXT", -2, "(26F3.0)") + "  5\n");
        ASSERT_TRUE(read("c.rwm"));
        ASSERT_EQ(detdata::nc, 2);
        const std::string name = c.what.starts_with("numeric") ? "1234" : "TWYN01";
        expect_series(1, {name, 1277, 1279, 3, 1});
        EXPECT_DOUBLE_EQ(ring(1, 1), 142 * c.unit);
        EXPECT_DOUBLE_EQ(ring(1, 3), 334 * c.unit);
        expect_series(2, {"NEXT", 2000, 2000, 1, 4});
        EXPECT_DOUBLE_EQ(ring(2, 1), 0.05);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// ---- outcome of a read and the count of problems

TEST_F(Raw, FileWithoutSeriesSaysSoAndFails) {
    struct Case {
        std::string what, file, text;
        std::vector<std::string> msgs;
    };
    const std::vector<Case> cases = {
        {"Heidelberg mean curve only",
         "h.fh",
         "HEADER:\nKeyCode=Q1\nDateBegin=1900\nLength=1\nDATA:Quadro\n   108     1     0     0\n",
         {"Heidelberg block not read Q1 - mean curves: only single series are read",
          "h.fh - 1 of 1 series not read"}},
        {"compact blank name first",
         "c.rwm",
         compact_header(2, 1900, "", " -2", "(19F4.0)") + "   1   2\n",
         {"c.rwm line 1: a header without a name ends the file, 0 more series (1 line) not read",
          "c.rwm - no series read"}},
        {"Tucson empty series only",
         "t.rwl",
         "E       1990   999\nF       1990   999\n",
         {"t.rwl - E not read: no rings", "t.rwl - F not read: no rings", "t.rwl - 2 of 2 series not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        write_file(c.file, c.text);
        EXPECT_FALSE(read(c.file));
        EXPECT_EQ(detdata::nc, 0);
        EXPECT_EQ(messages(), c.msgs);
    }
}

TEST_F(Raw, AtMostFiveBoxesPerFileThenACount) {
    // The report's heading at a fixed time.
    std::tm at{};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 11;
    at.tm_mday = 17;
    at.tm_hour = 14;
    at.tm_min = 5;
    at.tm_sec = 9;
    rawfmt::set_problems_clock([at] { return at; });
    struct Back {
        ~Back() { rawfmt::set_problems_clock({}); }
    } back;
    std::string text = tucson("A", 1990, {1}, 999);
    for (int k = 1; k <= 12; ++k)
        text += "E" + std::to_string(k) + std::string(k < 10 ? 6 : 5, ' ') + "1990   999\n";
    write_file("t.rwl", text + tucson("Z", 1990, {2}, 999));
    // Exactly one key for each box shown.
    gfx::test::keys("       ");
    EXPECT_NO_THROW(EXPECT_TRUE(stand::read_rft("t.rwl")));
    EXPECT_EQ(detdata::nc, 2);
    std::vector<std::string> want, all = {"Kesta 2026-12-17 14:05:09 - t.rwl - 12 problems"};
    for (int k = 1; k <= 12; ++k)
        all.push_back("t.rwl - E" + std::to_string(k) + " not read: no rings");
    want.assign(all.begin() + 1, all.begin() + 6);
    want.push_back("t.rwl - 12 of 14 series not read");
    want.push_back("7 more problems in t.rwl: all 12 in problems.prn");
    EXPECT_EQ(messages(), want);
    // Every one of them in the problems report under its heading, the count of series last.
    all.push_back("t.rwl - 12 of 14 series not read");
    std::string report;
    for (const std::string& l : all)
        report += (report.empty() ? "" : "  ") + l + "\n";
    const std::string written = fixtures::slurp("problems.prn"); // its own first line aside
    EXPECT_EQ(written.substr(written.find('\n') + 1), report);
    // The next file counts afresh.
    gfx::erase();
    write_file("u.rwl", "E1      1990   999\n" + tucson("Z", 1990, {2}, 999));
    ASSERT_TRUE(read("u.rwl"));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"u.rwl - E1 not read: no rings", "u.rwl - 1 of 2 series not read"}));
}

// A ring is missing by the sign of its value alone, however large the value.
TEST_F(Raw, HugeValuesAreMeasuredNegativeOnesMissing) {
    testsupport::Heard heard;
    write_file("c.rwm", compact_header(3, 1990, "BIG", " 15", "(19F4.0)") + "9999-999   1\n");
    ASSERT_TRUE(read("c.rwm"));
    EXPECT_EQ(flag(1, 1), 1);
    EXPECT_DOUBLE_EQ(ring(1, 1), 9999e15);
    EXPECT_EQ(flag(1, 2), 0);
    EXPECT_EQ(flag(1, 3), 1);
    detdata::nc = 0;
    const std::string e25 = "1" + std::string(25, '0');
    write_file("h.fh", "HEADER:\nKeyCode=H\nDateBegin=1990\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + e25 +
                           " -" + e25 + " 100\n");
    ASSERT_TRUE(read("h.fh"));
    EXPECT_EQ(flag(1, 1), 1);
    EXPECT_DOUBLE_EQ(ring(1, 1), 1e23);
    EXPECT_EQ(flag(1, 2), 0);
    EXPECT_EQ(flag(1, 3), 1);
    // Read as written; widths no tree grows are said.
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"c.rwm line 1 - BIG: a mean ring width of 5e+18 mm, "
                                                      "wider than any tree grows: is its unit right?",
                                                      "h.fh line 1 - H: a mean ring width of 5e+22 mm, wider "
                                                      "than any tree grows: is its unit right?"}));
}

// A value that no number in mm holds once its unit is applied refuses its series, said with
// its year; the series after it are read. No infinity enters the store.
TEST_F(Raw, ValuesBeyondANumberInMillimetresRefuseTheirSeries) {
    write_file("h.fh", "HEADER:\nKeyCode=BIG\nDateBegin=1990\nLength=3\nUnit=1000 mm\nDATA:Tree\n"
                       "100 1" +
                           std::string(306, '0') +
                           " 100\n"
                           "HEADER:\nKeyCode=FITS\nDateBegin=1990\nLength=2\nUnit=1000 mm\nDATA:Tree\n1" +
                           std::string(300, '0') + " 2\n");
    ASSERT_TRUE(read("h.fh"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::nam(1), "FITS");
    EXPECT_DOUBLE_EQ(ring(1, 1), 1e303);
    EXPECT_DOUBLE_EQ(ring(1, 2), 2000.0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "h.fh - BIG not read: value out of range in 1991",
                              "h.fh line 8 - FITS: a mean ring width of 5e+302 mm, wider than any tree "
                              "grows: is its unit right?",
                              "h.fh - Unit=1000 mm unusual, values of FITS (line 12) read as 1000 mm",
                              "h.fh - 1 of 2 series not read"}));
    // The compact layout: 5 columns under an exponent of 300 stay finite, and an exponent inside
    // a value ("1e300") is no number.
    gfx::erase();
    detdata::nc = 0;
    write_file("c.rwm", compact_header(2, 1990, "BIG", " 99", "(2F5.0)") + "    11e300\n" +
                            compact_header(1, 1990, "FITS", "300", "(2F5.0)") + "99999\n");
    ASSERT_TRUE(read("c.rwm"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::nam(1), "FITS");
    EXPECT_DOUBLE_EQ(ring(1, 1), 99999e300);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "c.rwm - BIG not read: no number in 1991 (line 2): \"1e300\", \"e\" at column 7",
                  "c.rwm line 3 - FITS: a mean ring width of 1e+305 mm, wider than any tree "
                  "grows: is its unit right?",
                  "c.rwm - 1 of 2 series not read"}));
}

// ---- pith files

TEST_F(Raw, PithFileGivesPithYearsAndDistances) {
    std::string raw;
    for (int i = 1; i <= 8; ++i)
        raw += tucson("P" + std::to_string(i), 1900, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    // Distances in cm: 0 or less is unknown and reads as 0.1 cm; every positive one as written
    // (0.0100 cm is the 0.1 mm the program writes for no known distance).
    write_file("site.pth", pith_line("P1", 1890, 0.5) + pith_line("P2", 1900, 2.0) +
                               pith_line("XX", 1850, 2.0) + pith_line("P4", 1899, 0.0) +
                               pith_line("P5", 1880, -0.3) + pith_line("P6", 1870, 0.01, 4) +
                               pith_line("P7", 1860, 0.05, 2));
    ASSERT_TRUE(read("site.rwl"));
    ASSERT_EQ(detdata::nc, 8);
    const std::vector<int> pth = {1890, 1899, 1899, 1899, 1880, 1870, 1860, 1899};
    const std::vector<double> mm = {5.0, 1.0, 1.0, 1.0, 1.0, 0.1, 0.5, 1.0};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(detdata::pth(i), pth[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(detdata::pthr(i), mm[static_cast<std::size_t>(i - 1)]) << i;
    }
    const std::string p60 = "site.pth" + std::string(52, ' ');
    EXPECT_EQ(messages(), (std::vector<std::string>{"8Pith after first ring P2          " + p60,
                                                    "7Pith XX           tree P3          " + p60}));
    // The pith file ends before series 8: one error box, then the defaults.
    EXPECT_EQ(errors(), std::vector<std::string>{"Read1 P8          site.pth fail err =    -1: end of file"});
}

// Pith lines go to the trees they name, in any order: the line of a series the reader refused
// goes with it, a tree whose line is missing keeps the default, said, and a line no tree takes is
// said. Lines whose names are damaged go by order, said as not their trees'.
TEST_F(Raw, PithLinesFollowTheirTreesByName) {
    // P2 holds a blank value: refused.
    const std::string raw = tucson("P1", 1900, ramp(5, 1), -9999) + "P2      1900     1      \n" +
                            "P2      1910 -9999\n" + tucson("P3", 1900, ramp(5, 1), -9999) +
                            tucson("P4", 1900, ramp(5, 1), -9999) + tucson("P5", 1900, ramp(5, 1), -9999);
    const std::string p60 = "site.pth" + std::string(52, ' ');
    const struct {
        std::string what, pith;
        std::vector<int> year;
        std::vector<std::string> said;
    } cases[] = {
        {"every line",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("P4", 1894, 1.0) + pith_line("P5", 1895, 1.0),
         {1891, 1893, 1894, 1895},
         {}},
        {"a tree's line missing",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("P5", 1895, 1.0),
         {1891, 1893, 1899, 1895},
         {"site.pth - P4: no line of its own, pith at the first ring"}},
        // Any order: swapped, sorted backwards, the refused series' line anywhere.
        {"lines in another order",
         pith_line("P3", 1893, 1.0) + pith_line("P1", 1891, 1.0) + pith_line("P5", 1895, 1.0) +
             pith_line("P4", 1894, 1.0) + pith_line("P2", 1892, 1.0),
         {1891, 1893, 1894, 1895},
         {}},
        {"lines sorted backwards, one missing",
         pith_line("P5", 1895, 1.0) + pith_line("P4", 1894, 1.0) + pith_line("P2", 1892, 1.0) +
             pith_line("P1", 1891, 1.0),
         {1891, 1899, 1894, 1895},
         {"site.pth - P3: no line of its own, pith at the first ring"}},
        // A line naming no tree beyond the tree not read, and a tree's second line, are said.
        {"a line of no tree and a second line",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("X9", 1880, 1.0) + pith_line("P4", 1894, 1.0) + pith_line("P5", 1895, 1.0) +
             pith_line("P3", 1870, 1.0),
         {1891, 1893, 1894, 1895},
         {"site.pth line 4 - X9: names no tree of site.rwl, passed over",
          "site.pth line 7 - P3: a second line of this tree (line 3 read), passed over"}},
        // Lines after every line taken: the trees of a twin raw file of the stem, unsaid.
        {"lines of no tree after the last taken",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("P4", 1894, 1.0) + pith_line("P5", 1895, 1.0) + pith_line("X9", 1880, 1.0),
         {1891, 1893, 1894, 1895},
         {}},
        // A tree without a line: a line of no tree after the last taken may be its own, said.
        {"a damaged name after the last taken, its tree without a line",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("P5", 1895, 1.0) + pith_line("Q4", 1894, 1.0),
         {1891, 1893, 1899, 1895},
         {"site.pth - P4: no line of its own, pith at the first ring",
          "site.pth line 5 - Q4: names no tree of site.rwl, passed over"}},
        // A line without a name among the trees' lines is said; column headings after them, as
        // the figure sets write them, are not.
        {"a line without a name, headings after the last",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("", 1880, 1.0) + pith_line("P4", 1894, 1.0) + pith_line("P5", 1895, 1.0) +
             "          pth yr  offset          fy    yr   age\n",
         {1891, 1893, 1894, 1895},
         {"site.pth line 4: no tree's name, passed over"}},
        // Two lines naming no tree read before P4's: the refused series' first, then P3's.
        {"a damaged name after the refused series' line",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("Q3", 1893, 1.0) +
             pith_line("P4", 1894, 1.0) + pith_line("P5", 1895, 1.0),
         {1891, 1899, 1894, 1895},
         {"7Pith Q3           tree P3          " + p60}},
        {"a damaged name",
         pith_line("P1", 1891, 1.0) + pith_line("P2", 1892, 1.0) + pith_line("P3", 1893, 1.0) +
             pith_line("Q4", 1894, 1.0) + pith_line("P5", 1895, 1.0),
         {1891, 1893, 1899, 1895},
         {"7Pith Q4           tree P4          " + p60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        gfx::erase();
        write_file("site.rwl", raw);
        write_file("site.pth", c.pith);
        testsupport::Heard heard;
        ASSERT_TRUE(read("site.rwl"));
        ASSERT_EQ(detdata::nc, 4);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(detdata::pth(i), c.year[static_cast<std::size_t>(i - 1)]) << detdata::nam(i);
        std::vector<std::string> said = {"site.rwl - P2 not read: blank value in 1901"};
        said.insert(said.end(), c.said.begin(), c.said.end());
        said.push_back("site.rwl - 1 of 5 series not read");
        EXPECT_EQ(heard.said(), said);
    }
}

// A series of years <= -1000 carries the year's sign in column 8 of its Tucson line; its pith
// line names it by the whole name, column 8 blank, "_" (as the writer writes it) or "-", and a
// longer name sharing its first seven characters names another series.
TEST_F(Raw, PithLinesOfSeriesBeforeYearMinus1000MatchTheirWholeName) {
    const std::string raw = tucson("ABC12345", 1900, ramp(5, 1), -9999) +
                            tucson("ABC1234", -1100, ramp(5, 1), -9999) +
                            tucson("ABC1236", -1200, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    for (const char* sign : {"_", "-", " "}) {
        SCOPED_TRACE(std::string("column 8 \"") + sign + "\"");
        detdata::nc = 0;
        gfx::erase();
        write_file("site.pth", pith_line("ABC12345", 1890, 1.0) +
                                   pith_line("ABC1236" + std::string(sign), -1250, 2.0) +
                                   pith_line("ABC1234" + std::string(sign), -1150, 3.0));
        testsupport::Heard heard;
        ASSERT_TRUE(read("site.rwl"));
        ASSERT_EQ(detdata::nc, 3);
        EXPECT_EQ(detdata::nam(2), "ABC1234");
        EXPECT_EQ(detdata::pth(1), 1890);
        EXPECT_DOUBLE_EQ(detdata::pthr(1), 10.0);
        EXPECT_EQ(detdata::pth(2), -1150);
        EXPECT_DOUBLE_EQ(detdata::pthr(2), 30.0);
        EXPECT_EQ(detdata::pth(3), -1250);
        EXPECT_DOUBLE_EQ(detdata::pthr(3), 20.0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// Series named by more than 8 characters (a Heidelberg KeyCode) take lines that give the first 8
// of their names (a pith file that keeps 8 columns of a name, "-" in column 8 written "_"), in the
// order of the lines among those that share them; a line naming one whole goes to it first. A
// tree whose name is the first 8 characters of another's keeps its own line, in any order.
TEST_F(Raw, PithLinesOfEightColumnsNameLongerNames) {
    struct Case {
        std::vector<std::string> trees;
        std::string pth;
        std::vector<int> pith; // by tree
    };
    const auto line = [](const std::string& name, int year) { return pith_line(name, year, 1.0); };
    const std::vector<Case> cases = {
        {{"SITE0001AB", "SITE0002AB", "SITE0002CD", "P4", "SITE000-AB"},
         line("P4", 1894) + line("SITE0002", 1892) + line("SITE0001", 1891) + line("SITE0002AB", 1893) +
             line("SITE000_", 1895),
         {1891, 1893, 1892, 1894, 1895}},
        {{"SITE0001AB", "SITE0001", "SITE0002"},
         line("SITE0002", 1893) + line("SITE0001", 1892) + line("SITE0001AB", 1891),
         {1891, 1892, 1893}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pth);
        TearDown();
        SetUp();
        std::string fh;
        for (const std::string& t : c.trees)
            fh += heidel(t, 1900, ramp(5, 100), "1/100 mm");
        write_file("site.fh", fh);
        write_file("site.pth", c.pth);
        testsupport::Heard heard;
        ASSERT_TRUE(read("site.fh"));
        ASSERT_EQ(detdata::nc, static_cast<int>(c.trees.size()));
        for (int i = 1; i <= detdata::nc; ++i)
            EXPECT_EQ(detdata::pth(i), c.pith[static_cast<std::size_t>(i - 1)]) << detdata::nam(i);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// A Tucson file holds 7 characters of a name whose lines all lie before -999 (column 8 carries
// the year's sign) and 8 of any other: a pith line giving the longer name, in any order, goes to
// the series whose name it begins with, where no line names that series whole; a line naming it
// whole as well takes it, the longer one then said as its second line.
TEST_F(Raw, PithLinesOfLongerNamesGoToTheNamesTheTucsonFileCut) {
    write_file("site.rwl", tucson("ABCDEFG", -1100, ramp(5, 1), -9999) +
                               tucson("LONGNAME", 1900, ramp(5, 1), -9999) +
                               tucson("P3", 1900, ramp(5, 1), -9999));
    const struct {
        std::string what, pith;
        std::vector<int> year;
        std::vector<std::string> said;
    } cases[] = {
        {"longer names",
         pith_line("P3", 1893, 1.0) + pith_line("LONGNAME12", 1890, 1.0) + pith_line("ABCDEFGH", -1150, 1.0),
         {-1150, 1890, 1893},
         {}},
        {"a line naming the series whole as well",
         pith_line("ABCDEFGH", -1150, 1.0) + pith_line("P3", 1893, 1.0) + pith_line("LONGNAME", 1880, 1.0) +
             pith_line("ABCDEFG", -1160, 1.0),
         {-1160, 1880, 1893},
         {"site.pth line 1 - ABCDEFGH: a second line of this tree (line 4 read), passed over"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        gfx::erase();
        write_file("site.pth", c.pith);
        testsupport::Heard heard;
        ASSERT_TRUE(read("site.rwl"));
        ASSERT_EQ(detdata::nc, 3);
        EXPECT_EQ(detdata::nam(1), "ABCDEFG");
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(detdata::pth(i), c.year[static_cast<std::size_t>(i - 1)]) << detdata::nam(i);
        EXPECT_EQ(heard.said(), c.said);
    }
}

// A distance pushed on past column 24 by a character added before it ("    40." and "5"), split
// by a blank added inside it ("   40.5" and "5" past column 24) or written with an exponent
// ("5e4", which no writer writes) is no distance: the line is said and the series takes the
// defaults. A column of its own after the distance (figure sets' pith files) is no part of it,
// also after a blank distance field (read as the least distance, 0.1 cm).
TEST_F(Raw, PithDistanceRunningPastItsFieldIsDamage) {
    std::string raw;
    for (const char* n : {"P1", "P2", "P3", "P4", "P5"})
        raw += tucson(n, 1900, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    std::string pushed = pith_line("P1", 1890, 40.5);
    pushed.insert(16, " ");
    std::string split = pith_line("P3", 1870, 40.55, 2);
    split.insert(22, " ");
    write_file("site.pth", pushed + core::rtrim(pith_line("P2", 1880, 40.5)) + "  3273\n" + split +
                               "P4          1860     5e4\n" + "P5          1850        7\n");
    ASSERT_TRUE(read("site.rwl"));
    EXPECT_EQ(detdata::pth(1), 1899);
    EXPECT_DOUBLE_EQ(detdata::pthr(1), 1.0);
    EXPECT_EQ(detdata::pth(2), 1880);
    EXPECT_DOUBLE_EQ(detdata::pthr(2), 405.0);
    for (int i = 3; i <= 4; ++i) {
        EXPECT_EQ(detdata::pth(i), 1899) << i;
        EXPECT_DOUBLE_EQ(detdata::pthr(i), 1.0) << i;
    }
    EXPECT_EQ(detdata::pth(5), 1850);
    EXPECT_DOUBLE_EQ(detdata::pthr(5), 1.0);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"Read1 P1          site.pth fail err =    22: Invalid argument",
                                        "Read1 P3          site.pth fail err =    22: Invalid argument",
                                        "Read1 P4          site.pth fail err =    22: Invalid argument"}));
}

// A line split in two by a CR inside it (a lone CR ends a line) is said and read as one line,
// wherever the split falls, in a file of LF or CR LF lines; a distance without its decimal point,
// or ending before column 24 between lines that end there (where every writer writes them), is
// said, read as written. A short line that the next does not complete is read alone.
TEST_F(Raw, PithLinesSplitInTwoOrWithoutTheirPointAreSaid) {
    std::string raw;
    for (const char* n : {"P1", "P2", "P3"})
        raw += tucson(n, 1900, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    const std::string p2 = core::rtrim(pith_line("P2", 1880, 40.5)); // "P2          1880    40.5"
    for (const std::size_t cut : {3, 10, 13, 20, 22, 23}) {
        for (const char* end : {"\n", "\r\n"}) {
            SCOPED_TRACE("split at " + std::to_string(cut) + (end[0] == '\r' ? " in CR LF" : " in LF"));
            detdata::nc = 0;
            gfx::erase();
            const std::string text = core::rtrim(pith_line("P1", 1890, 12.5)) + end + p2.substr(0, cut) +
                                     "\r" + p2.substr(cut) + end +
                                     core::rtrim(pith_line("P3", 1870, 3.25, 2)) + end;
            write_file("site.pth", text);
            testsupport::Heard heard;
            ASSERT_TRUE(read("site.rwl"));
            EXPECT_EQ(detdata::pth(2), 1880);
            EXPECT_DOUBLE_EQ(detdata::pthr(2), 405.0);
            EXPECT_EQ(detdata::pth(3), 1870);
            EXPECT_DOUBLE_EQ(detdata::pthr(3), 32.5);
            EXPECT_EQ(heard.said(), std::vector<std::string>{
                                        "site.pth line 2 - P2: line 3 goes on with it (a line split in two: "
                                        "a CR inside it?), read as one line"});
        }
    }
    detdata::nc = 0;
    gfx::erase();
    write_file("site.pth", "P1          1890     912\nP2          1880\nP3          1870     -1\n");
    testsupport::Heard heard;
    ASSERT_TRUE(read("site.rwl"));
    const std::vector<int> pth = {1890, 1880, 1870};
    const std::vector<double> mm = {9120.0, 1.0, 1.0};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(detdata::pth(i), pth[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(detdata::pthr(i), mm[static_cast<std::size_t>(i - 1)]) << i;
    }
    EXPECT_EQ(heard.said(), std::vector<std::string>{"site.pth line 1 - P1: pith distance \"912\" without a "
                                                     "decimal point, read as 912 cm"});
    // A distance ending a column early between lines that end in column 24 (a digit lost from
    // 140.5) is said, read as written.
    detdata::nc = 0;
    gfx::erase();
    std::string early = pith_line("P2", 1880, 140.5);
    early.erase(19, 1);
    write_file("site.pth", pith_line("P1", 1890, 12.5) + early + pith_line("P3", 1870, 3.25, 2));
    heard.clear();
    ASSERT_TRUE(read("site.rwl"));
    EXPECT_EQ(detdata::pth(2), 1880);
    EXPECT_DOUBLE_EQ(detdata::pthr(2), 405.0);
    EXPECT_DOUBLE_EQ(detdata::pthr(3), 32.5);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"site.pth line 2 - P2: pith distance \"40.5\" ends in column "
                                       "23, the lines around it in column 24; read as 40.5 cm"});
}

// Lines with an altitude after the distance (columns 25-30, the China sites' files): a CR
// anywhere in such a line, inside the altitude too, joins its two parts, said, and the series
// after reads its own line, in a file of LF or CR LF lines. A short line followed by the next
// series' own line is read alone, also where that line's name would read as a distance
// ("0102      1880" after "0101        1890").
TEST_F(Raw, PithLinesWithAltitudesSplitAnywhereShortLinesBeforeTheirNeighbours) {
    std::string raw;
    for (const char* n : {"P1", "P2", "P3"})
        raw += tucson(n, 1900, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    const auto with_alt = [](const std::string& line, int metres) {
        return core::rtrim(line) + fixtures::fmt("%6d", metres);
    };
    const std::string p2 = with_alt(pith_line("P2", 1880, 40.5), 3850); // "P2 ... 40.5  3850"
    ASSERT_EQ(p2.size(), 30u);
    for (const std::size_t cut : {3, 13, 23, 24, 26, 29}) {
        for (const char* end : {"\n", "\r\n"}) {
            SCOPED_TRACE("split at " + std::to_string(cut) + (end[0] == '\r' ? " in CR LF" : " in LF"));
            detdata::nc = 0;
            gfx::erase();
            write_file("site.pth", with_alt(pith_line("P1", 1890, 12.5), 3700) + end + p2.substr(0, cut) +
                                       "\r" + p2.substr(cut) + end +
                                       with_alt(pith_line("P3", 1870, 3.25, 2), 3990) + end);
            testsupport::Heard heard;
            ASSERT_TRUE(read("site.rwl"));
            const std::vector<int> pth = {1890, 1880, 1870};
            const std::vector<double> mm = {125.0, 405.0, 32.5};
            for (int i = 1; i <= 3; ++i) {
                EXPECT_EQ(detdata::pth(i), pth[static_cast<std::size_t>(i - 1)]) << i;
                EXPECT_DOUBLE_EQ(detdata::pthr(i), mm[static_cast<std::size_t>(i - 1)]) << i;
            }
            EXPECT_EQ(heard.said(), std::vector<std::string>{
                                        "site.pth line 2 - P2: line 3 goes on with it (a line split in two: "
                                        "a CR inside it?), read as one line"});
        }
    }
    raw.clear();
    for (const char* n : {"0101", "0102", "0103"})
        raw += tucson(n, 1900, ramp(5, 1), -9999);
    write_file("site.rwl", raw);
    write_file("site.pth",
               "0101        1890\n" + pith_line("0102", 1880, 40.5) + pith_line("0103", 1870, 3.25, 2));
    detdata::nc = 0;
    gfx::erase();
    testsupport::Heard heard;
    ASSERT_TRUE(read("site.rwl"));
    ASSERT_EQ(detdata::nc, 3);
    const std::vector<int> pth = {1890, 1880, 1870};
    const std::vector<double> mm = {1.0, 405.0, 32.5};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(detdata::pth(i), pth[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(detdata::pthr(i), mm[static_cast<std::size_t>(i - 1)]) << i;
    }
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

TEST_F(Raw, PithFileNames) {
    struct Case {
        std::string raw, pith;
        bool found;
    };
    fs::create_directory("d.x");
    const std::vector<Case> cases = {
        {"site.raw", "site.PTH", true},     // upper case when the lower-case name is absent
        {"ab", "ab.pth", true},             // no "." in the name: the whole name + ".pth"
        {"a.rwl", "a.rwl.pth", true},       // a "." before the third character does not count
        {"d.x/site", "d.x/site.pth", true}, // a "." of a directory does not count
        {"d.x/site", "d.pth", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw + " " + c.pith);
        detdata::nc = 0;
        write_file(c.raw, tucson("P1", 1900, ramp(5, 1), -9999));
        write_file(c.pith, pith_line("P1", 1800, 1.5));
        const stand::PithFile named = stand::pith_file(c.raw);
        EXPECT_EQ(named.there, c.found);
        if (c.found) {
            EXPECT_EQ(named.name, c.pith);
        }
        ASSERT_TRUE(read(c.raw));
        EXPECT_EQ(detdata::pth(1), c.found ? 1800 : 1899);
        EXPECT_DOUBLE_EQ(detdata::pthr(1), c.found ? 15.0 : 0.1);
        fs::remove(c.pith);
    }
}

// ---- missing rings

TEST_F(Raw, MissingRingsGetYearMeansElseAgeMeansScaledToTheSeries) {
    // Default piths: the first ring of each series has age 2.
    write_file("m.rwl",
               tucson("A", 2000, {1000, 2000, 3000}, -9999) + tucson("B", 2000, {2000, -9990, 6000}, -9999) +
                   tucson("C", 2010, {1000, -9990, 3000}, -9999) + tucson("D", 2001, {-9990, -9990}, -9999));
    ASSERT_TRUE(read("m.rwl"));
    ASSERT_EQ(detdata::nc, 4);
    // Age means: age 2 (1 + 2 + 1) / 3, age 3 2, age 4 (3 + 6 + 3) / 3.
    // B: ratio (2 + 6) / (4/3 + 4) = 1.5, times the 2001 mean 2.0.
    EXPECT_DOUBLE_EQ(ring(2, 2), 3.0);
    // C: ratio 0.75; no measured ring in 2011: the age-3 mean 2.0.
    EXPECT_DOUBLE_EQ(ring(3, 2), 1.5);
    // D has no measured ring: ratio 1, the year means.
    EXPECT_DOUBLE_EQ(ring(4, 1), 2.0);
    EXPECT_DOUBLE_EQ(ring(4, 2), 4.5);
    for (auto [i, j] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 1}, {4, 2}})
        EXPECT_EQ(flag(i, j), 0);
    EXPECT_EQ(flag(2, 1), 1);
}

// A width between -0.0005 and 0 mm (a compact file with decimals, a Heidelberg file in a fine
// unit) rounds to 0.000 mm: it is read as a measured 0, said once for the file with its series;
// -0.0005 mm and less are missing rings.
TEST_F(Raw, WidthsJustBelowZeroAreReadAsAMeasuredZeroAndSaid) {
    struct Case {
        std::string what, file, text, said;
    };
    const std::vector<Case> cases = {
        {"compact with decimals", "f.rwm",
         compact_header(4, 2000, "F", " -3", "(10F5.1)") + " -0.4 -0.5  1.0 -0.1\n" +
             compact_header(4, 2000, "G", " -3", "(10F5.1)") + "  1.0  1.0 -0.0  1.0\n",
         "f.rwm - widths between -0.0005 and 0 mm read as 0 in F"},
        {"Heidelberg in 1/10000 mm", "h.fh",
         heidel("F", 2000, {-4, -5, 10, -1}, "1/10000 mm") +
             heidel("G", 2000, {-4, 10, 10, 10}, "1/10000 mm"),
         "h.fh - widths between -0.0005 and 0 mm read as 0 in F, G (2 in all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        write_file(c.file, c.text);
        testsupport::Heard heard;
        ASSERT_TRUE(read(c.file));
        ASSERT_EQ(detdata::nc, 2);
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
        const std::vector<int> flags = {1, 0, 1, 1};
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(flag(1, j), flags[static_cast<std::size_t>(j - 1)]) << j;
        for (int j : {1, 4})
            EXPECT_EQ(ring(1, j), 0.0) << j;
        EXPECT_DOUBLE_EQ(ring(1, 3), 0.001);
        EXPECT_GE(ring(2, 1), 0.0);
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(flag(2, j), 1) << j;
    }
}

TEST_F(Raw, JoinedFilesKeepEstimatesMissing) {
    write_file("one.rwl",
               tucson("A", 2000, {1000, 2000, 3000}, -9999) + tucson("B", 2000, {2000, -9990, 6000}, -9999));
    write_file("two.rwl", tucson("E", 2001, {4000}, -9999));
    ASSERT_TRUE(read("one.rwl"));
    EXPECT_DOUBLE_EQ(ring(2, 2), 8.0 / 6.0 * 2.0);
    ASSERT_TRUE(read("two.rwl"));
    ASSERT_EQ(detdata::nc, 3);
    EXPECT_EQ(detdata::ad(3), 7);
    // The earlier estimate stays missing and is estimated again from all three series:
    // ratio 8 / (7/3 + 4.5), year mean (2 + 4) / 2.
    EXPECT_EQ(flag(2, 2), 0);
    EXPECT_DOUBLE_EQ(ring(2, 2), 48.0 / 41.0 * 3.0);
    EXPECT_EQ(flag(3, 1), 1);
}

// ---- capacities

// A full store keeps the series read so far, names the last one and says where the file was
// cut and what is left.
TEST_F(Raw, SeriesCapacityInEveryLayout) {
    const std::string tuc = tucson("T1", 1900, ramp(5, 1), -9999) + tucson("T2", 1900, ramp(5, 1), -9999);
    const std::string cmp = compact_header(2, 1900, "T1", " -3", "(19F4.0)") + "   1   2\n" +
                            compact_header(2, 1900, "T2", " -3", "(19F4.0)") + "   1   2\n";
    const std::string hei = heidel("T1", 1900, {1}, "1/100 mm") + heidel("T2", 1900, {1}, "1/100 mm");
    // The file, what is left and the count of the series not read ("" where it is not said).
    const std::tuple<std::string, std::string, std::string> files[] = {
        {tuc, "from line 2 on, 1 more series (1 line) not read", "f.raw - 1 of 2 series not read"},
        {cmp, "from line 3 on, 1 more series (2 lines) not read", "f.raw - 1 of 2 series not read"},
        {hei, "from line 8 on, 1 more series (7 lines) not read", "f.raw - 1 of 2 series not read"},
    };
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        const int max = detdata::max_series();
        for (const auto& [text, left, count] : files) {
            SCOPED_TRACE(text.substr(0, 20) + std::to_string(max));
            // An empty store filled with empty series up to one below the limit.
            auto prefill = [&](int n) {
                detdata::nc = n;
                for (int i = 1; i <= n + 1; ++i)
                    detdata::ad(i) = 1;
                detdata::nam(n) = "LAST";
            };
            gfx::erase();
            prefill(max - 1);
            write_file("f.raw", text);
            ASSERT_TRUE(read("f.raw"));
            EXPECT_EQ(detdata::nc, max);
            EXPECT_EQ(detdata::nam(max), "T1");
            std::vector<std::string> said = {"Too many trees - Last tree read T1          ",
                                             "f.raw - the store holds no more series; " + left};
            if (!count.empty())
                said.push_back(count);
            EXPECT_EQ(messages(), said);
            // A full store takes nothing and names its last series; the read reports failure.
            gfx::erase();
            EXPECT_FALSE(read("f.raw"));
            EXPECT_EQ(detdata::nc, max);
            EXPECT_EQ(messages(), std::vector<std::string>{"Too many trees - Last tree read T1          "});
        }
    }
}

// A series that does not fit the ring pool whole is not read, nor the rest of the file: the
// series before it are kept, the pool after them untouched, and the message names it, its rings
// and the room left, the line where the file was cut and what is left.
TEST_F(Raw, RingCapacityKeepsWholeSeriesOnlyInEveryLayout) {
    struct Case {
        std::string what, text;
        int before;             // rings in the store before the read
        std::vector<int> kept;  // rings of the series kept
        std::string name, said; // the series named by "Too many rings", the line after it
        std::string count = ""; // then the count of the series not read ("" where it is not said)
    };
    std::vector<std::string> v(30, "1");
    const std::string tuc = tucson("A", 1900, {1}, -9999) + tucson("R1", 1900, ramp(30, 1), -9999) +
                            tucson("B", 1900, {1}, -9999);
    const std::string c = "(19F4.0)";
    const std::string cmp = compact_header(1, 1900, "A", " -3", c) + "   1\n" +
                            compact_header(30, 1900, "R1", " -3", c) + compact_values(v, 19, 4) +
                            compact_header(1, 1900, "B", " -3", c) + "   1\n";
    const std::string hei = heidel("A", 1900, {1}, "1/100 mm") +
                            heidel("R1", 1900, std::vector<int>(30, 1), "1/100 mm") +
                            heidel("B", 1900, {1}, "1/100 mm");
    const std::string tuc2 = tucson("A", 1900, {1}, -9999) + tucson("R1", 1900, ramp(30, 1), -9999);
    const std::string cmp2 = compact_header(1, 1900, "A", " -3", c) + "   1\n" +
                             compact_header(30, 1900, "R1", " -3", c) + compact_values(v, 19, 4);
    const std::string hei2 =
        heidel("A", 1900, {1}, "1/100 mm") + heidel("R1", 1900, std::vector<int>(30, 1), "1/100 mm");
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        const int max = detdata::max_rings();
        for (int p = 1; p <= max; ++p) // the rings already in the store are measured
            detdata::xok(p) = 1;
        // A series that fills the pool to its margin exactly is kept (11 rings short of the end
        // for a Tucson series, whose end marker takes one; 15 for the other layouts); one ring
        // more and it is not.
        const std::vector<Case> cases = {
            {"tucson fits", tuc, max - 80, {1, 30, 1}, "", ""},
            {"tucson fills", tuc2, max - 43, {1, 30}, "", ""},
            {"tucson one too many",
             tuc2,
             max - 42,
             {1},
             "R1      ",
             "f.raw - R1 not read: 30 rings, room for 29; from line 2 on, 1 more series (4 lines) not read",
             "f.raw - 1 of 2 series not read"},
            {"compact fills", cmp2, max - 47, {1, 30}, "", ""},
            {"compact one too many",
             cmp2,
             max - 46,
             {1},
             "R1",
             "f.raw - R1 not read: 30 rings, room for 29; from line 3 on, 1 more series (3 lines) not read",
             "f.raw - 1 of 2 series not read"},
            {"heidelberg fills", hei2, max - 47, {1, 30}, "", ""},
            {"heidelberg one too many",
             hei2,
             max - 46,
             {1},
             "R1",
             "f.raw - R1 not read: 30 rings, room for 29; from line 8 on, 1 more series (9 lines) not read",
             "f.raw - 1 of 2 series not read"},
            {"tucson R1 too long",
             tuc,
             max - 20,
             {1},
             "R1      ",
             "f.raw - R1 not read: 30 rings, room for 7; from line 2 on, 2 more series (5 lines) not read",
             "f.raw - 2 of 3 series not read"},
            {"tucson no room",
             tuc,
             max,
             {},
             "A       ",
             "f.raw - A not read: 1 ring, room for 0; from line 1 on, 3 more series (6 lines) not read",
             "f.raw - 3 of 3 series not read"},
            {"compact R1 too long",
             cmp,
             max - 20,
             {1},
             "R1",
             "f.raw - R1 not read: 30 rings, room for 3; from line 3 on, 2 more series (5 lines) not read",
             "f.raw - 2 of 3 series not read"},
            {"heidelberg R1 too long",
             hei,
             max - 20,
             {1},
             "R1",
             "f.raw - R1 not read: 30 rings, room for 3; from line 8 on, 2 more series (16 lines) not read",
             "f.raw - 2 of 3 series not read"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + " " + std::to_string(max));
            gfx::erase();
            detdata::nc = 1;
            detdata::fy(1) = 1000;
            detdata::yr(1) = c.before;
            detdata::ly(1) = 1000 + c.before - 1;
            detdata::ad(2) = c.before + 1;
            for (int p = c.before + 1; p <= max; ++p) // the pool's free positions
                detdata::x(p) = 7.25;
            write_file("f.raw", c.text);
            testsupport::Heard heard;
            EXPECT_EQ(read("f.raw"), !c.kept.empty());
            ASSERT_EQ(detdata::nc, 1 + static_cast<int>(c.kept.size()));
            int rings = c.before;
            for (std::size_t k = 0; k < c.kept.size(); ++k) {
                EXPECT_EQ(detdata::yr(static_cast<int>(k) + 2), c.kept[k]);
                rings += c.kept[k];
            }
            EXPECT_EQ(detdata::ad(detdata::nc + 1) - 1, rings);
            EXPECT_LE(rings, max);
            // A series not read leaves the pool after the series kept as it was.
            for (int p = rings + 1; p <= max; ++p)
                ASSERT_EQ(detdata::x(p), 7.25) << p;
            if (c.said.empty()) {
                EXPECT_TRUE(messages().empty());
                EXPECT_EQ(heard.said(), std::vector<std::string>{});
            } else {
                std::vector<std::string> said = {
                    "Too many rings f.raw " + core::rtrim(c.name) + ", max=" + std::to_string(max), c.said};
                if (!c.count.empty())
                    said.push_back(c.count);
                EXPECT_EQ(messages(), said);
            }
        }
    }
}

// The Tucson reader's value buffer, kept from read to read, shows a read nothing of the reads
// before it, even where the store's room is small: A leaves blank fields after its end marker
// (2081-2089) and is not read, B runs past where A ended and is said as too long for the room,
// not as holding a blank value, and C reads its own values.
TEST_F(Raw, TucsonReadsShowNothingOfTheReadsBefore) {
    const int max = detdata::max_rings();
    detdata::nc = 1;
    detdata::fy(1) = 1000;
    detdata::ad(2) = max - 11 - 100; // room for 100 Tucson rings
    detdata::yr(1) = detdata::ad(2) - 1;
    detdata::ly(1) = 1000 + detdata::yr(1) - 1;
    for (int p = 1; p < detdata::ad(2); ++p)
        detdata::xok(p) = 1;
    testsupport::Heard heard;
    write_file("f1.rwl", tucson("A", 1950, ramp(130, 1), -9999)); // 1950-2079, 14 lines
    EXPECT_FALSE(read("f1.rwl"));
    write_file("f2.rwl", tucson("B", 1955, ramp(145, 1), -9999)); // 1955-2099, 16 lines
    EXPECT_FALSE(read("f2.rwl"));
    write_file("f3.rwl", tucson("C", 1955, ramp(20, 301), -9999));
    EXPECT_TRUE(read("f3.rwl"));
    const std::string full = "Too many rings ",
                      room = " rings, room for 100; from line 1 on, 1 more series (";
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{full + "f1.rwl A, max=" + std::to_string(max),
                                        "f1.rwl - A not read: 130" + room + "14 lines) not read",
                                        "f1.rwl - 1 of 1 series not read",
                                        full + "f2.rwl B, max=" + std::to_string(max),
                                        "f2.rwl - B not read: 145" + room + "16 lines) not read",
                                        "f2.rwl - 1 of 1 series not read"}));
    ASSERT_EQ(detdata::nc, 2);
    expect_series(2, {"C", 1955, 1974, 20, max - 111});
    for (int j = 1; j <= 20; ++j)
        EXPECT_DOUBLE_EQ(ring(2, j), (300 + j) / 1000.0) << j;
    // The buffer holds a series of any years, however small the room: D (-2000 to 9998, 11,999
    // rings, its end marker in 9999) has a blank value in 9000, past the first 10,000 positions,
    // and is refused for it as in a store with room for it.
    std::string d = tucson("D", -2000, ramp(11999, 1), -9999);
    const std::size_t at = d.find("D       9000");
    ASSERT_NE(at, std::string::npos);
    d.replace(at + 12, 6, "      ");
    write_file("f4.rwl", d);
    heard.clear();
    EXPECT_FALSE(read("f4.rwl"));
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"f4.rwl - D not read: blank value in 9000",
                                                      "f4.rwl - 1 of 1 series not read"}));
    EXPECT_EQ(detdata::nc, 2);
}

// ---- the real files

class RawReal : public Raw {
  protected:
    void SetUp() override {
        Raw::SetUp();
        real_ = fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
        ASSERT_TRUE(fs::exists(real_)) << "no real data at " << real_;
    }
    std::string path(const char* f) const { return (real_ / f).string(); }

    struct Expected {
        std::string name;
        int fy = 0;
        std::vector<double> v; // in the file's units
    };
    // Series of a Tucson file read as whitespace-separated tokens: name, year, values.
    static std::vector<Expected> tucson_tokens(const std::string& text, int& marker_count) {
        std::vector<Expected> r;
        std::istringstream in(text);
        std::string line;
        bool open = false;
        marker_count = 0;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string name;
            int year = 0;
            if (!(ls >> name >> year))
                continue;
            if (!open) {
                r.push_back({name, year, {}});
                open = true;
            }
            int v = 0;
            while (ls >> v) {
                if (v == 999 || v == -9999) {
                    open = false;
                    ++marker_count;
                    break;
                }
                r.back().v.push_back(v);
            }
        }
        return r;
    }
    void expect_values(int i, const Expected& e, double unit) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(detdata::nam(i), e.name);
        EXPECT_EQ(detdata::fy(i), e.fy);
        ASSERT_EQ(detdata::yr(i), static_cast<int>(e.v.size()));
        EXPECT_EQ(detdata::ly(i), e.fy + detdata::yr(i) - 1);
        for (int j = 1; j <= detdata::yr(i); ++j)
            ASSERT_DOUBLE_EQ(ring(i, j), e.v[static_cast<std::size_t>(j - 1)] / unit) << j;
    }

    fs::path real_;
};

TEST_F(RawReal, Ca533) {
    int markers = 0;
    const auto exp = tucson_tokens(slurp(real_ / "ca533.rwl"), markers);
    ASSERT_EQ(exp.size(), 34u);
    ASSERT_EQ(markers, 34);
    ASSERT_TRUE(read(path("ca533.rwl")));
    ASSERT_EQ(detdata::nc, 34);
    int lo = 99999, hi = -99999;
    for (int i = 1; i <= 34; ++i) {
        expect_values(i, exp[static_cast<std::size_t>(i - 1)], 100.0);
        lo = std::min(lo, detdata::fy(i));
        hi = std::max(hi, detdata::ly(i));
    }
    EXPECT_EQ(lo, 626);
    EXPECT_EQ(hi, 1983);
    EXPECT_TRUE(messages().empty());
}

// ITRDB files with their writers' habits: tx042.rwl writes its values from line 2344 on one
// column left inside their fields ("  090   095") or zero-padded ("0300"), nm580e.rwl one
// "   0  " field (CRE112L, line 2022); each is the number written in its field, every series read.
// A single value out of step with the values of its line is said, read as written: nm580e's
// "   0  " and tx042's line 431, whose last value ends a column early (a digit lost?).
TEST_F(RawReal, ValuesWrittenLeftInsideTheirFields) {
    const std::map<std::string, std::string> said = {
        {"public/tx042.rwl", " line 431 - BSC31A 1689: value 10 (columns 67-72) \"  453\" one column left of "
                             "the line's other values, read as 453"},
        {"public/nm580e.rwl",
         " line 2022 - CRE112L 742: value 3 (columns 25-30) \"   0  \" 2 columns left of "
         "the line's other values, read as 0"},
    };
    for (const char* file : {"public/tx042.rwl", "public/nm580e.rwl"}) {
        SCOPED_TRACE(file);
        // The series after the three ITRDB header lines.
        std::string text = slurp(real_ / file);
        for (int h = 0; h < 3; ++h)
            text.erase(0, text.find('\n') + 1);
        int markers = 0;
        const auto exp = tucson_tokens(text, markers);
        ASSERT_EQ(static_cast<int>(exp.size()), markers);
        detdata::nc = 0;
        gfx::erase();
        ASSERT_TRUE(read(path(file)));
        ASSERT_EQ(detdata::nc, markers);
        for (int i = 1; i <= detdata::nc; ++i)
            expect_values(i, exp[static_cast<std::size_t>(i - 1)], 1000.0);
        EXPECT_EQ(messages(), std::vector<std::string>{path(file) + said.at(file)});
    }
    int cre = 0;
    for (int i = 1; i <= detdata::nc; ++i)
        cre = detdata::nam(i) == "CRE112L" ? i : cre;
    ASSERT_GT(cre, 0);
    EXPECT_EQ(detdata::fy(cre), 667);
    EXPECT_EQ(detdata::yr(cre), 263);
    EXPECT_DOUBLE_EQ(ring(cre, 742 - 667 + 1), 0.0); // "   0  ", line 2022
    EXPECT_DOUBLE_EQ(ring(cre, 743 - 667 + 1), 0.35);
}

TEST_F(RawReal, GpWithItsPithFile) {
    int markers = 0;
    const auto exp = tucson_tokens(slurp(real_ / "gp.rwl"), markers);
    ASSERT_EQ(exp.size(), 58u);
    ASSERT_TRUE(read(path("gp.rwl")));
    ASSERT_EQ(detdata::nc, 58);
    int lo = 99999, hi = -99999;
    for (int i = 1; i <= 58; ++i) {
        expect_values(i, exp[static_cast<std::size_t>(i - 1)], 100.0);
        lo = std::min(lo, detdata::fy(i));
        hi = std::max(hi, detdata::ly(i));
    }
    EXPECT_EQ(lo, 1570);
    EXPECT_EQ(hi, 1990);
    // Pith years: the first year minus the pith offset of gp.po.txt; the unknown distance 0.0 cm
    // reads as 0.1 cm.
    std::map<std::string, int> offset;
    std::istringstream po(slurp(real_ / "gp.po.txt"));
    std::string id, header;
    std::getline(po, header);
    for (int o = 0; po >> id >> o;)
        offset[id] = o;
    ASSERT_EQ(offset.size(), 58u);
    for (int i = 1; i <= 58; ++i) {
        SCOPED_TRACE(detdata::nam(i));
        EXPECT_EQ(detdata::pth(i), detdata::fy(i) - offset.at(detdata::nam(i)));
        EXPECT_DOUBLE_EQ(detdata::pthr(i), 1.0);
    }
    EXPECT_TRUE(messages().empty());
}

// gp.pth with its lines in another order (the first two swapped; sorted by name, as a
// spreadsheet gives it back): every tree still takes its own line, nothing said.
TEST_F(RawReal, GpPithLinesInAnotherOrder) {
    std::map<std::string, int> offset;
    std::istringstream po(slurp(real_ / "gp.po.txt"));
    std::string id, header;
    std::getline(po, header);
    for (int o = 0; po >> id >> o;)
        offset[id] = o;
    ASSERT_EQ(offset.size(), 58u);
    std::vector<std::string> lines;
    std::istringstream pth(slurp(real_ / "gp.pth"));
    for (std::string l; std::getline(pth, l);)
        lines.push_back(l + "\n");
    ASSERT_EQ(lines.size(), 58u);
    std::vector<std::string> swapped = lines, sorted = lines;
    std::swap(swapped[0], swapped[1]);
    std::sort(sorted.begin(), sorted.end());
    ASSERT_NE(sorted, lines);
    write_file("gp.rwl", slurp(real_ / "gp.rwl"));
    for (const auto& [what, order] : {std::pair{"first two swapped", swapped}, std::pair{"sorted", sorted}}) {
        SCOPED_TRACE(what);
        std::string text;
        for (const std::string& l : order)
            text += l;
        write_file("gp.pth", text);
        detdata::nc = 0;
        gfx::erase();
        testsupport::Heard heard;
        ASSERT_TRUE(read("gp.rwl"));
        ASSERT_EQ(detdata::nc, 58);
        for (int i = 1; i <= 58; ++i)
            EXPECT_EQ(detdata::pth(i), detdata::fy(i) - offset.at(detdata::nam(i))) << detdata::nam(i);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

TEST_F(RawReal, TwynCompactAfterBlankLines) {
    testsupport::Heard heard;
    ASSERT_TRUE(read(path("twyn01_compact.rwm")));
    ASSERT_EQ(detdata::nc, 1);
    expect_series(1, {"TWYN01", 1277, 1452, 176, 1});
    // The value lines after the header: 26 fields of 3 columns, 0.01 mm.
    std::istringstream in(slurp(real_ / "twyn01_compact.rwm"));
    std::string line;
    std::vector<double> v;
    for (int n = 0; std::getline(in, line); ++n)
        if (n >= 3)
            for (std::size_t c = 0; c + 3 <= line.size() && v.size() < 176; c += 3)
                v.push_back(std::stoi(line.substr(c, 3)));
    ASSERT_EQ(v.size(), 176u);
    for (int j = 1; j <= 176; ++j)
        ASSERT_DOUBLE_EQ(ring(1, j), v[static_cast<std::size_t>(j - 1)] / 100.0) << j;
    EXPECT_DOUBLE_EQ(ring(1, 1), 1.42);
    EXPECT_DOUBLE_EQ(ring(1, 3), 3.34);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

TEST_F(RawReal, Doel1SingleTreesAndSkippedMeanCurves) {
    // Expected series from the key=value blocks: the DATA:Single blocks, values in 0.01 mm
    // (the blocks have no Unit line).
    std::vector<Expected> exp;
    std::istringstream in(slurp(real_ / "DOEL1.fh"));
    std::string line, key;
    int begin = 0, length = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("KeyCode="))
            key = line.substr(8);
        else if (line.starts_with("DateBegin="))
            begin = std::stoi(line.substr(10));
        else if (line.starts_with("Length="))
            length = std::stoi(line.substr(7));
        else if (line.starts_with("DATA:Single")) {
            exp.push_back({key, begin, {}});
            while (static_cast<int>(exp.back().v.size()) < length && std::getline(in, line)) {
                std::istringstream ls(line);
                for (double x; ls >> x && static_cast<int>(exp.back().v.size()) < length;)
                    exp.back().v.push_back(x);
            }
        }
    }
    ASSERT_EQ(exp.size(), 7u);
    ASSERT_TRUE(read(path("DOEL1.fh")));
    ASSERT_EQ(detdata::nc, 7);
    const std::vector<std::string> names = {"K1_091",  "S38-BB",  "GD3-1BB", "K1_095",
                                            "GG1-1BB", "S13A-BB", "S6-SB"};
    int lo = 99999, hi = -99999;
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(detdata::nam(i), names[static_cast<std::size_t>(i - 1)]);
        expect_values(i, exp[static_cast<std::size_t>(i - 1)], 100.0);
        lo = std::min(lo, detdata::fy(i));
        hi = std::max(hi, detdata::ly(i));
    }
    EXPECT_EQ(lo, 1158);
    EXPECT_EQ(hi, 1324);
    // Oak rings of about 1.5 mm.
    double sum = 0.0;
    for (int p = 1; p <= detdata::pool_used(); ++p)
        sum += detdata::x(p);
    EXPECT_NEAR(sum / detdata::pool_used(), 1.5, 0.3);
    // The unit taken without a Unit line and the three mean curves passed over are said once,
    // with why, the curves counted among the series not read.
    const auto said = [](const std::string& file) {
        return std::vector<std::string>{file + " - no Unit line, values of K1_091, S38-BB, GD3-1BB, K1_095, "
                                               "GG1-1BB, ... (7 in all) read as 1/100 mm",
                                        "Heidelberg block not read GR1mBB, GQ1mBB, S13mSB (3 in all) - "
                                        "mean curves: only single series are read",
                                        file + " - 3 of 10 series not read"};
    };
    EXPECT_EQ(messages(), said(path("DOEL1.fh")));

    // Read again unchanged (chosen, then Detrend): not said again; a copy, or the copy once it
    // changes, is a file of its own.
    gfx::erase();
    detdata::nc = 0;
    ASSERT_TRUE(read(path("DOEL1.fh")));
    EXPECT_EQ(detdata::nc, 7);
    EXPECT_TRUE(messages().empty());
    fs::copy_file(path("DOEL1.fh"), "copy.fh");
    for (const char* when : {"a copy", "read again", "changed"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "changed")
            std::ofstream("copy.fh", std::ios::app) << "\n";
        gfx::erase();
        detdata::nc = 0;
        testsupport::Heard heard;
        ASSERT_TRUE(read("copy.fh"));
        EXPECT_EQ(messages(),
                  std::string(when) == "read again" ? std::vector<std::string>{} : said("copy.fh"));
        if (std::string(when) == "read again")
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// ---- corrupted inputs: every case ends in the store or a message, never a stop; the store stays sound

TEST_F(Raw, CorruptedFilesNeverBreakTheStore) {
    const std::vector<std::string> bases = {
        "Title line\n" + tucson("BC1", -1234, ramp(40, 100), -9999) + tucson("S2", 1745, {50, -1, 70}, 999) +
            tucson("S3", 1990, ramp(12, 5), -9999),
        "\n" + compact_header(21, 1601, "C1", " -2", "(19F4.0)") +
            compact_values(std::vector<std::string>(21, "123"), 19, 4) +
            compact_header(3, -5, "C2", "  0", "(26F3.0)") + "  1 -2  3\n",
        "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=12\nUnit=1/100 mm\nDATA:Tree\n"
        "   100   200   300   400   500   600   700   800   900  1000\n  1100  -999     0\n"
        "HEADER:\nKeyCode=Q1\nDateBegin=1900\nLength=1\nDATA:Quadro\n   108     1     0     0\n"
        "HEADER:\nLength=2\nKeyCode=H2\nDateEnd=1800\nDATA:Tree\n   500   600\n",
        compact_header_left(27, 1277, "L1", -2, "(26F3.0)") + compact_values(texts(ramp(27, 100)), 26, 3) +
            compact_header_left(2, 1300, "L2", -3, "(19F4.0)", "") + "   1   2\n",
        "header:\nkeycode=S1\ndatebegin=1800\nlength=4\ndata:single\n12\n34\n\n56\n78\n" +
            heidel("S2", 1700, {123456, 234567, 5}, "1/1000 mm") +
            "HEADER:\nDateEnd=1750\nLength=2\nDATA:Tree\n1 2\n",
        "A       1995     1     2     3     4     5\n\nA       2000     6   999\n" +
            tucson("B", 1990, ramp(25, 3), -9999) + "\n" + tucson("C", 2001, {7, 8}, 999),
    };
    const std::string pith =
        pith_line("BC1", -1300, 0.5) + pith_line("S2", 1700, 1.0) + pith_line("S3", 1980, -0.2);
    // Unspoiled, each base reads whole.
    const std::vector<int> whole = {3, 2, 2, 2, 3, 3};
    for (std::size_t b = 0; b < bases.size(); ++b) {
        SCOPED_TRACE(bases[b]);
        detdata::nc = 0;
        write_file("f.rwl", bases[b]);
        ASSERT_TRUE(read("f.rwl"));
        ASSERT_EQ(detdata::nc, whole[b]);
    }
    const std::string noise = " -0123456789.\n\r\tHEADER:DATA(F)=xE+";
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int k = 0; k < 480; ++k) {
        std::string text = bases[static_cast<std::size_t>(k) % bases.size()];
        std::string pth = pith;
        std::string& target = (k % 7 == 6) ? pth : text;
        switch (k / 3 % 4) {
        case 0: // truncated
            target.resize(pick(target.size() + 1));
            break;
        case 1: // a few bytes replaced
            for (int m = 0, n = 1 + static_cast<int>(pick(3)); m < n && !target.empty(); ++m)
                target[pick(target.size())] = noise[pick(noise.size())];
            break;
        case 2: { // a line dropped or doubled
            const std::size_t at = target.empty() ? 0 : pick(target.size());
            const std::size_t b =
                target.rfind('\n', at) == std::string::npos ? 0 : target.rfind('\n', at) + 1;
            const std::size_t e =
                target.find('\n', at) == std::string::npos ? target.size() : target.find('\n', at) + 1;
            if (pick(2) == 0)
                target.erase(b, e - b);
            else
                target.insert(b, target.substr(b, e - b));
            break;
        }
        default: // a byte inserted
            target.insert(target.empty() ? 0 : pick(target.size()), 1, noise[pick(noise.size())]);
        }
        SCOPED_TRACE("case " + std::to_string(k) + ":\n" + text);
        write_file("f.rwl", text);
        write_file("f.pth", pth);
        detdata::nc = 0;
        gfx::erase();
        gfx::test::clear_script();
        // Never a program stop: at most five boxes, a count, and the outcome.
        EXPECT_NO_THROW(read("f.rwl", 8));
        // The store's invariants hold for whatever was read.
        const int nc = detdata::nc;
        ASSERT_GE(nc, 0);
        ASSERT_EQ(detdata::ad(1), 1);
        for (int i = 1; i <= nc; ++i) {
            ASSERT_GE(detdata::yr(i), 0);
            ASSERT_EQ(detdata::ad(i + 1), detdata::ad(i) + detdata::yr(i));
            ASSERT_EQ(detdata::ly(i), detdata::fy(i) + detdata::yr(i) - 1);
            ASSERT_LT(detdata::pth(i), detdata::fy(i));
            ASSERT_TRUE(std::isfinite(detdata::pthr(i)));
        }
        ASSERT_LE(detdata::ad(nc + 1) - 1, detdata::max_rings());
        for (int p = 1; p < detdata::ad(nc + 1); ++p) {
            ASSERT_TRUE(std::isfinite(detdata::x(p))) << p;
            ASSERT_TRUE(detdata::xok(p) == 0 || detdata::xok(p) == 1);
        }
    }
}

} // namespace
