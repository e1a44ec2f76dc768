// Raw file reading: layout detection, the three layouts, pith files, missing-ring estimates,
// capacities, the real files of ../shared/data/real and corrupted inputs.
#include "series/raw_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/stop.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace fs = std::filesystem;

namespace {

// ---- fixture writers (the layouts as documented, independent of the code under test)

std::string fmt(const char* f, auto... a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// One series in the Tucson decadal layout: values in file units followed by the marker; a new
// line at every year that is a multiple of 10; years of -1000 or earlier with the name in 7
// columns and the year in columns 8-12.
std::string tucson(const std::string& name, int fy, std::vector<int> v, int marker) {
    v.push_back(marker);
    std::string out, line;
    for (std::size_t j = 0; j < v.size(); ++j) {
        const int year = fy + static_cast<int>(j);
        if (j == 0 || year % 10 == 0) {
            if (!line.empty())
                out += line + "\n";
            line =
                year <= -1000 ? fmt("%-7.7s%5d", name.c_str(), year) : fmt("%-8.8s%4d", name.c_str(), year);
        }
        line += fmt("%6d", v[j]);
    }
    return out + line + "\n";
}

std::vector<int> ramp(int n, int from) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        v[static_cast<std::size_t>(j)] = from + j;
    return v;
}

// A compact header: count, first year, name, exponent text (3 columns), format (8 columns).
std::string compact_header(int n, int fy, const std::string& name, const std::string& e,
                           const std::string& f) {
    return fmt("%8d=N%8d=I %-12s%35s%3s%s\n", n, fy, name.c_str(), "", e.c_str(), f.c_str());
}

// Value lines of `per` fields of width w.
std::string compact_values(const std::vector<std::string>& v, int per, int w) {
    std::string out;
    for (std::size_t j = 0; j < v.size(); ++j) {
        out += fmt("%*s", w, v[j].c_str());
        if ((j + 1) % static_cast<std::size_t>(per) == 0 || j + 1 == v.size())
            out += "\n";
    }
    return out;
}

std::string pith_line(const std::string& name, int year, double cm) {
    return fmt("%-10s%6d%8.1f\n", name.c_str(), year, cm);
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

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

TEST_F(Raw, TucsonBcYearsMixedUnitsHeadersAndTrailingBlankLine) {
    // The −1234 line: 7 name columns and the year's sign in column 8.
    const std::string bc = tucson("BC1", -1234, ramp(250, 100), -9999);
    ASSERT_EQ(bc.substr(0, 36), "BC1    -1234   100   101   102   103");
    ASSERT_NE(bc.find("\nBC1    -1000   334"), std::string::npos);
    ASSERT_NE(bc.find("\nBC1     -990   344"), std::string::npos);
    std::vector<int> s2 = ramp(12, 50);
    write_file("site.rwl", "Site: Somewhere, a header\nSpecies and years\n" + bc +
                               tucson("S2", 1745, s2, 999) + tucson("LONGNAME", 1740, ramp(10, 7), -9999) +
                               "\n");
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
    // The trailing blank line ends reading with "Null name" and the year it would begin.
    EXPECT_EQ(messages(), std::vector<std::string>{"Null namesite.rwlLONGNAME     1760"});
}

TEST_F(Raw, TucsonCrLfLinesReadAsLfLines) {
    const std::string text =
        "A title line\n" + tucson("T1", 1901, ramp(25, 300), -9999) + tucson("T2", -5, ramp(8, 10), 999);
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    write_file("lf.rwl", text);
    write_file("crlf.rwl", crlf);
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

TEST_F(Raw, UnrecognisedLayoutsStopTheProgram) {
    struct Case {
        std::string what, text, stop;
    };
    const std::vector<Case> cases = {
        {"four header lines", "H1\nH2\nH3\nH4\n" + tucson("T1", 1950, ramp(30, 1), -9999),
         "File type unknown t.rwl"},
        {"free text", "just some words\n", "File type unknown t.rwl"},
        {"empty file", "", "File type unknown t.rwl"},
        {"no end marker",
         "T1      1990" + std::string(60, ' ').replace(55, 5, "  100") + "\nT1      2000   100   200\n",
         "Bad end t.rwl T1       2000 1989T1          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detdata::nc = 0;
        write_file("t.rwl", c.text);
        try {
            read("t.rwl");
            ADD_FAILURE() << "no stop";
        } catch (const core::Stop& s) {
            EXPECT_EQ(std::string(s.what()), c.stop);
        }
        EXPECT_EQ(detdata::nc, 0);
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
    EXPECT_EQ(errors()[0], "Openadir fail err =    21");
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
         {0.0125, 0.0125, -0.0004, 0}},
        {"exponent -1, exponent form", " -1", "(10F5.0)", {"1.5+1", "2E0"}, {1.5, 0.2}},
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
    // Two series in different units and a blank-name line that ends the file's series.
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
    EXPECT_TRUE(messages().empty());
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
    EXPECT_DOUBLE_EQ(ring(3, 2), 0.6);
    EXPECT_DOUBLE_EQ(ring(4, 1), 0.25);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Heidelberg block not read Q1          ",
                                                    "Heidelberg block not read D1          "}));
}

TEST_F(Raw, HeidelbergBadHeaderFieldDropsOnlyThatBlock) {
    write_file("h.fh", "HEADER:\nKeyCode=B1\nDateBegin=19x0\nLength=1\nDATA:Tree\n   100\n"
                       "HEADER:\nKeyCode=G1\nDateBegin=1900\nLength=1\nDATA:Tree\n   100\n");
    ASSERT_TRUE(read("h.fh"));
    ASSERT_EQ(detdata::nc, 1);
    EXPECT_EQ(detdata::nam(1), "G1");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(errors()[0].starts_with("Readh2 DateBegin=19x0")) << errors()[0];
    EXPECT_TRUE(errors()[0].ends_with(" fail err =    22")) << errors()[0];
}

// ---- pith files

TEST_F(Raw, PithFileGivesPithYearsAndDistances) {
    write_file("site.rwl", tucson("P1", 1900, ramp(5, 1), -9999) + tucson("P2", 1900, ramp(5, 1), -9999) +
                               tucson("P3", 1900, ramp(5, 1), -9999) + tucson("P4", 1900, ramp(5, 1), -9999) +
                               tucson("P5", 1900, ramp(5, 1), -9999));
    write_file("site.pth", pith_line("P1", 1890, 0.5) + pith_line("P2", 1900, 2.0) +
                               pith_line("XX", 1850, 2.0) + pith_line("P4", 1899, 0.0));
    ASSERT_TRUE(read("site.rwl"));
    ASSERT_EQ(detdata::nc, 5);
    const std::vector<int> pth = {1890, 1899, 1899, 1899, 1899};
    const std::vector<double> mm = {5.0, 1.0, 1.0, 0.1, 1.0};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(detdata::pth(i), pth[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(detdata::pthr(i), mm[static_cast<std::size_t>(i - 1)]) << i;
    }
    const std::string p60 = "site.pth" + std::string(52, ' ');
    EXPECT_EQ(messages(), (std::vector<std::string>{"8Pith after first ring P2          " + p60,
                                                    "7Pith XX           tree P3          " + p60}));
    // The pith file ends before series 5: one error box, then the defaults.
    EXPECT_EQ(errors(), std::vector<std::string>{"Read1P5          site.pth fail err =    -1"});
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

TEST_F(Raw, RoundedFlagsAndJoinedFilesKeepEstimatesMissing) {
    // -0.0004 mm rounds to 0.000 and counts as measured; -0.0005 mm is missing.
    write_file("f.rwm", compact_header(3, 2000, "F", " -3", "(10F5.1)") + " -0.4 -0.5  1.0\n");
    ASSERT_TRUE(read("f.rwm"));
    EXPECT_EQ(flag(1, 1), 1);
    EXPECT_EQ(flag(1, 2), 0);
    EXPECT_EQ(flag(1, 3), 1);

    detdata::nc = 0;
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

TEST_F(Raw, SeriesCapacityInEveryLayout) {
    const std::string tuc = tucson("T1", 1900, ramp(5, 1), -9999) + tucson("T2", 1900, ramp(5, 1), -9999);
    const std::string cmp = compact_header(2, 1900, "T1", " -3", "(19F4.0)") + "   1   2\n" +
                            compact_header(2, 1900, "T2", " -3", "(19F4.0)") + "   1   2\n";
    const std::string hei = "HEADER:\nKeyCode=T1\nDateBegin=1900\nLength=1\nDATA:Tree\n     1\n"
                            "HEADER:\nKeyCode=T2\nDateBegin=1900\nLength=1\nDATA:Tree\n     1\n";
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        const int max = detdata::max_series();
        for (const std::string& text : {tuc, cmp, hei}) {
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
            EXPECT_EQ(messages(), std::vector<std::string>{"Too many trees - Last tree read T1          "});
            // A full store takes nothing and names its last series.
            gfx::erase();
            ASSERT_TRUE(read("f.raw"));
            EXPECT_EQ(detdata::nc, max);
            EXPECT_EQ(messages(), std::vector<std::string>{"Too many trees - Last tree read T1          "});
        }
    }
}

TEST_F(Raw, RingCapacityCutsTheSeriesInEveryLayout) {
    struct Case {
        std::string what, text;
        int before; // rings in the store before the read
        int yr;     // rings of the new series kept
    };
    std::vector<std::string> v(30, "1");
    const std::string hei = "HEADER:\nKeyCode=R1\nDateBegin=1900\nLength=30\nDATA:Tree\n" +
                            std::string(10 * 6, ' ').replace(0, 6, "     1") + "\n" + std::string(60, ' ') +
                            "\n" + std::string(60, ' ') + "\n";
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        const int max = detdata::max_rings();
        for (int p = 1; p <= max; ++p) // the rings already in the store are measured
            detdata::xok(p) = 1;
        const std::vector<Case> cases = {
            {"tucson fits", tucson("R1", 1900, ramp(30, 1), -9999), max - 42, 30},
            {"tucson cut", tucson("R1", 1900, ramp(30, 1), -9999), max - 15, 15},
            {"tucson no room", tucson("R1", 1900, ramp(30, 1), -9999), max, 0},
            {"compact cut", compact_header(30, 1900, "R1", " -3", "(19F4.0)") + compact_values(v, 19, 4),
             max - 15, 4},
            {"heidelberg cut", hei, max - 15, 4},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + " " + std::to_string(max));
            gfx::erase();
            detdata::nc = 1;
            detdata::fy(1) = 1000;
            detdata::yr(1) = c.before;
            detdata::ly(1) = 1000 + c.before - 1;
            detdata::ad(2) = c.before + 1;
            write_file("f.raw", c.text);
            ASSERT_TRUE(read("f.raw"));
            EXPECT_EQ(detdata::nc, c.yr > 0 ? 2 : 1);
            EXPECT_EQ(detdata::ad(detdata::nc + 1) - 1, c.before + c.yr);
            EXPECT_LE(detdata::ad(detdata::nc + 1) - 1, max);
            if (c.what == "tucson fits") {
                EXPECT_TRUE(messages().empty());
            } else {
                const std::string name = c.what.starts_with("tucson") ? "R1      " : "R1";
                EXPECT_EQ(messages(),
                          std::vector<std::string>{"Too many rings f.raw" + name + std::to_string(max)});
            }
            if (c.yr > 0) {
                EXPECT_EQ(detdata::ly(2), 1900 + c.yr - 1);
            }
        }
    }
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
                if (v == 999) {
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
    // Pith years: the first year minus the pith offset of gp.po.txt; distance 0.0 cm -> the default 0.1 mm.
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
        EXPECT_DOUBLE_EQ(detdata::pthr(i), 0.1);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(RawReal, TwynCompactAfterBlankLines) {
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
}

TEST_F(RawReal, Doel1SingleTreesAndSkippedMeanCurves) {
    // Expected series from the key=value blocks: the DATA:Single blocks, values in 0.001 mm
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
        expect_values(i, exp[static_cast<std::size_t>(i - 1)], 1000.0);
        lo = std::min(lo, detdata::fy(i));
        hi = std::max(hi, detdata::ly(i));
    }
    EXPECT_EQ(lo, 1158);
    EXPECT_EQ(hi, 1324);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Heidelberg block not read GR1mBB      ",
                                                    "Heidelberg block not read GQ1mBB      ",
                                                    "Heidelberg block not read S13mSB      "}));
}

// ---- corrupted inputs: every case ends in the store, a message or a stop; the store stays sound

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
    };
    const std::string pith =
        pith_line("BC1", -1300, 0.5) + pith_line("S2", 1700, 1.0) + pith_line("S3", 1980, 0.2);
    const std::string noise = " -0123456789.\n\r\tHEADER:DATA(F)=xE+";
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int stops = 0;
    for (int k = 0; k < 360; ++k) {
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
        try {
            read("f.rwl", 200);
        } catch (const core::Stop&) {
            ++stops;
        }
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
    EXPECT_GT(stops, 0);
}

} // namespace
