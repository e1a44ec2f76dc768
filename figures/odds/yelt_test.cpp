// Entry 20 on the demo files and on small fixtures: the table's 53 lines in their layout, the
// counts by curve code, the truncated share, the slopes against the test's own least-squares
// fits, the blank slope of a chronology ending before 1950, and a rerun writing the same file.
#include "figures/odds/yelt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/odds/odds.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Yelt : public testsupport::SetsPage {
  protected:
    Yelt() : SetsPage(odds::reset) {}
};

// The test's own least-squares slope of values v(1..n) against x = 1..n.
double ls_slope(const std::vector<double>& v) {
    const double n = static_cast<double>(v.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double xi = static_cast<double>(i + 1);
        sx += xi;
        sy += v[i];
        sxx += xi * xi;
        sxy += xi * v[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

const char* const kYeltFiles[23] = {"DP21", "DP27", "DP30", "OC9",  "OC10", "OC50", "OC52", "OC53",
                                    "OC54", "PC18", "TM1",  "TM2",  "DP23", "DP24", "DP25", "DP26",
                                    "DP31", "JC1",  "OC2",  "OC51", "PC17", "SC1",  "TH1"};

// The table on the demo files: its lines in order, the counts (a rising series takes the
// horizontal mean; no spline without signal-free passes), the share truncated, and each
// signal-free slope against a fit of the file's chronology over 1930 (or its first year) to
// min(last year, 2007); a rerun writes the same bytes.
TEST_F(Yelt, TableOfTheDemoFiles) {
    odds::yelt_nexp();
    ASSERT_TRUE(testsupport::messages().empty());
    const std::vector<std::string> t = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(t.size(), 53u);
    EXPECT_EQ(t[0], " Cores Horiz  NEXP  Line Splin     %   Slope");
    const std::vector<std::pair<std::size_t, std::string>> groups = {
        {1, "Mixed   - SF off"}, {3, "Group 1 - SF off"}, {15, "Group 2 - SF off"},
        {27, "Mixed   - SF on"}, {29, "Group 1 - SF on"}, {41, "Group 2 - SF on"}};
    for (const auto& [at, text] : groups)
        EXPECT_EQ(t[at], text);
    // Row i's line: after its group lines.
    const auto line_of = [](int i) {
        const int before = i == 1 ? 1 : i <= 12 ? 2 : i <= 23 ? 3 : i == 24 ? 4 : i <= 35 ? 5 : 6;
        return static_cast<std::size_t>(i + before);
    };
    int sloped = 0;
    for (int f = 1; f <= 23; ++f) {
        SCOPED_TRACE(kYeltFiles[f - 1]);
        const std::string name = std::string(kYeltFiles[f - 1]) + ".raw";
        EXPECT_EQ(core::rtrim(cnam(f)), "../../raw/div/Yelt2/" + name);
        // The file's series, read on their own: how many rise.
        study::empty_store();
        ASSERT_TRUE(stand::read_rft("../../raw/div/Yelt2/" + name));
        int rising = 0;
        for (int i = 1; i <= nc; ++i) {
            std::vector<double> v(x.data() + ad(i) - 1, x.data() + ad(i) - 1 + yr(i));
            rising += ls_slope(v) > 0;
        }
        const std::string off = t[line_of(f)], on = t[line_of(23 + f)];
        EXPECT_EQ(off.substr(46), core::pad(name, 8));
        EXPECT_EQ(on.substr(48), core::pad(name, 8));
        const auto field = [](const std::string& l, int c) { return std::stoi(l.substr(6 * c, 6)); };
        for (const std::string& l : {off, on}) {
            EXPECT_EQ(field(l, 0), nc);
            EXPECT_EQ(field(l, 1) + field(l, 2) + field(l, 3) + field(l, 4), nc);
            EXPECT_EQ(field(l, 5), field(l, 1) * 100 / nc);
        }
        EXPECT_EQ(field(off, 1), rising);
        EXPECT_EQ(field(off, 4), 0);
        // The signal-free chronology is left in slot f.
        const int first = cfy(f), last = std::min(cly(f), 2007), from = std::max(first, 1930);
        if (last - from + 1 > 20) {
            ++sloped;
            std::vector<double> v;
            for (int y = from; y <= last; ++y)
                v.push_back(crn(y - first + 1, f));
            EXPECT_EQ(on.substr(36, 8), fixtures::fmt("%8.4f", ls_slope(v)));
            EXPECT_NEAR(crn(23 + f, 25), ls_slope(v), 1e-9);
        } else {
            EXPECT_LT(cly(f), 1950);
            EXPECT_EQ(on.substr(36, 8), "        ");
            EXPECT_EQ(off.substr(36, 8), "        ");
        }
    }
    EXPECT_EQ(sloped, 20); // DP21, DP27 and TM1 end before 1950
    EXPECT_EQ(cfy(23), 1935);
    int splines = 0;
    for (int i = 24; i <= 46; ++i)
        splines += num(i, 29);
    EXPECT_GT(splines, 0); // signal-free passes put a spline in place of some curves
    const std::string bytes = fixtures::slurp("zzz.prn");
    odds::yelt_nexp();
    EXPECT_EQ(fixtures::slurp("zzz.prn"), bytes);
}

// A file of 30 series, 7 of them rising: 7 horizontal lines, 23 percent.
TEST_F(Yelt, ShareTruncates) {
    std::string text;
    for (int k = 1; k <= 30; ++k) {
        std::vector<int> v;
        for (int j = 0; j < 60; ++j)
            v.push_back(k <= 7 ? 500 + 10 * j
                               : static_cast<int>(2000 * std::exp(-0.05 * j)) + 300 + (j % 3) * 5);
        text += fixtures::tucson(fixtures::fmt("T%02d", k), 1900, v, -9999);
    }
    fixtures::write_file("../../raw/div/Yelt2/DP21.raw", text);
    fs::remove("../../raw/div/Yelt2/DP21.pth");
    odds::yelt_nexp();
    const std::string row = testsupport::lines_of("zzz.prn").at(2);
    EXPECT_EQ(row.substr(0, 36), "    30     7    23     0     0    23");
}

// The slope needs more than 20 years from 1930 (or the first year) to the last: chronologies
// ending in 1950 and 1949, and ones starting after 1930 with 21 and 20 years.
TEST_F(Yelt, SlopeNeedsMoreThanTwentyYears) {
    struct Case {
        const char* file;
        int row, first, last;
        bool sloped;
    };
    const Case cases[] = {{"DP21", 1, 1880, 1950, true},
                          {"DP27", 2, 1880, 1949, false},
                          {"DP30", 3, 1935, 1955, true},
                          {"OC9", 4, 1935, 1954, false}};
    for (const Case& c : cases) {
        std::string text;
        for (int k = 1; k <= 5; ++k) {
            std::vector<int> v;
            for (int y = c.first; y <= c.last; ++y) {
                const int j = y - c.first;
                v.push_back(static_cast<int>(1500 * std::exp(-0.03 * j)) + 300 + ((j * 7 + k * 3) % 11) * 30);
            }
            text += fixtures::tucson(fixtures::fmt("S%02d", k), c.first, v, -9999);
        }
        const std::string stem = std::string("../../raw/div/Yelt2/") + c.file;
        fixtures::write_file(stem + ".raw", text);
        fs::remove(stem + ".pth");
    }
    odds::yelt_nexp();
    ASSERT_TRUE(testsupport::messages().empty());
    const std::vector<std::string> t = testsupport::lines_of("zzz.prn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(cfy(c.row), c.first);
        ASSERT_EQ(cly(c.row), c.last);
        // Lines: heading, group line, row 1, group line, rows 2 onwards; then the signal-free
        // rows after their own two group lines.
        const std::size_t off = static_cast<std::size_t>(c.row + (c.row == 1 ? 1 : 2)),
                          on = static_cast<std::size_t>(23 + c.row + (c.row == 1 ? 4 : 5));
        if (!c.sloped) {
            EXPECT_EQ(t.at(off).substr(36, 8), "        ");
            EXPECT_EQ(t.at(on).substr(36, 8), "        ");
            EXPECT_EQ(crn(23 + c.row, 25), 0.0);
            continue;
        }
        std::vector<double> v;
        for (int y = std::max(c.first, 1930); y <= c.last; ++y)
            v.push_back(crn(y - c.first + 1, c.row));
        ASSERT_EQ(v.size(), 21u);
        EXPECT_NEAR(crn(23 + c.row, 25), ls_slope(v), 1e-12);
        EXPECT_EQ(t.at(on).substr(36, 8), fixtures::fmt("%8.4f", ls_slope(v)));
        EXPECT_NE(t.at(off).substr(36, 8), "        ");
    }
}

TEST_F(Yelt, MissingFileEndsTheStudy) {
    fs::remove("../../raw/div/Yelt2/OC53.raw");
    testsupport::answer_boxes(2);
    gfx::test::click(2800, 50);
    odds::oddsv(20, 2);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'../../raw/div/Yelt2/OC53.raw' - Does not exist",
                                        "Odds data missing - study ended"}));
    EXPECT_FALSE(fs::exists("zzz.prn"));
}

} // namespace
