// The regional instrumental series (slots, chronology file, period statistics) and the records
// of the grid-box mask.
#include "figures/nat98/climate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

// Spelled out here and not taken from the code under test, so a changed folder there makes the
// tests fail.
const std::string kDir = "../../raw/hug/N98_clim/";

// The lines of a file without their line ends; a newline at the end of the file adds no empty last
// line.
std::vector<std::string> clim_lines_of(const std::string& file) {
    std::vector<std::string> v;
    std::istringstream in(fixtures::slurp(file));
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

class Nat98Climate : public testsupport::SetPage {
  protected:
    Nat98Climate()
        : SetPage("nat98clim", core::Program::sylvor, {"raw/hug/N98_clim", "a/b/nat98"}, nat98::reset) {}
};

// A year's value as the file holds it (a temperature anomaly).
double tenths(int year, int k) { return ((year * 37 + k * 11) % 50 - 25) / 10.0 + 0.014; }

// A series file: header, then (year, value) lines from `first`, NaN for the years in `nan`.
std::string series(int k, int first, int last, const std::vector<int>& nan = {}) {
    // The header line is needed because the reader drops the first line unseen.
    std::string s = "year value\n";
    for (int y = first; y <= last; ++y) {
        const bool missing = std::find(nan.begin(), nan.end(), y) != nan.end();
        // Both forms of the value are 10 characters wide; seven blanks before NaN put it in
        // columns 12-14, where the reader looks for it.
        s += core::fmt_i(y, 4) + (missing ? std::string("       NaN") : core::fmt_f(tenths(y, k), 10, 3)) +
             "\n";
    }
    return s;
}

std::string file_of(int k) {
    // Series 1 to 11 are April-September and 12 to 22 June-August over the same regions: k = 12
    // gives index 0 again, ESU.
    const std::string season = k <= 11 ? "aprsep" : "junaug";
    return kDir + "reginstr_" + season + "_" +
           std::string(nat98::kClimRegions[static_cast<std::size_t>((k - 1) % 11)]) + ".txt";
}

// Mean and SD (divisor n - 1) in degrees of series k over the years given.
std::pair<double, double> stats(int k, int from, int to, const std::vector<int>& skip = {}) {
    // Works the expected figures out apart from the code under test, from values divided by 10 as
    // the slots hold them. At least two years must remain after skip, as the divisor is n - 1.
    std::vector<double> v;
    for (int y = from; y <= to; ++y)
        if (std::find(skip.begin(), skip.end(), y) == skip.end())
            v.push_back(tenths(y, k) / 10);
    double m = 0, q = 0;
    for (double x : v)
        m += x / static_cast<double>(v.size());
    for (double x : v)
        q += (x - m) * (x - m);
    return {m, std::sqrt(q / static_cast<double>(v.size() - 1))};
}

// The part both lines of a series share: three fields of 5 and two of 8, 31 characters. The name
// that follows on the first line is checked separately.
std::string stat_line(int k, int from, int to, std::pair<double, double> ms) {
    return core::fmt_i(k, 5) + core::fmt_i(from, 5) + core::fmt_i(to, 5) + core::fmt_f(ms.first, 8, 3) +
           core::fmt_f(ms.second, 8, 3);
}

// Leading NaN lines leave no rows, an inner NaN keeps its row without depth; the periods start
// at the first year, fall back to the whole series, end at a series' last row; 500 rows at most.
TEST_F(Nat98Climate, Clim98ReadsTheSeriesAndTheirPeriods) {
    // All 22 files exist first, so no message is due; files 1 to 5 are then replaced by the
    // special cases.
    for (int k = 1; k <= 22; ++k)
        fixtures::write_file(file_of(k), series(k, 1871, 1990));
    // The three leading NaN years are dropped, so row 1 is 1881 and the inner NaN year 1905 falls
    // on row 25.
    fixtures::write_file(file_of(1), series(1, 1878, 1960, {1878, 1879, 1880, 1905}));
    fixtures::write_file(file_of(2), series(2, 1890, 1960));
    // Every year of 1901-1940 is NaN. The period from 1881 still has the 20 values of 1881-1900,
    // so only the later period falls back to the whole series.
    fixtures::write_file(file_of(3),
                         series(3, 1850, 1950, {1901, 1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909, 1910,
                                                1911, 1912, 1913, 1914, 1915, 1916, 1917, 1918, 1919, 1920,
                                                1921, 1922, 1923, 1924, 1925, 1926, 1927, 1928, 1929, 1930,
                                                1931, 1932, 1933, 1934, 1935, 1936, 1937, 1938, 1939, 1940}));
    // 601 year lines, more than the 500 that are taken.
    fixtures::write_file(file_of(4), series(4, 1400, 2000));
    fixtures::write_file(file_of(5), series(5, 1871, 1930));
    // Any value clim98 would not leave behind by itself: its writing loop ends with cf at 22.
    cf = 5;
    nat98::clim98();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(cf, 5);

    EXPECT_EQ(cfy(1), 1881);
    EXPECT_EQ(cly(1), 1960);
    // The file holds -1.686 for 1881, the slot -0.1686.
    EXPECT_NEAR(crn(1, 1), tenths(1881, 1) / 10, 1e-12);
    EXPECT_EQ(okc(25, 1), 0); // 1905
    EXPECT_EQ(num(25, 1), 0);
    // The filler of a missing year, stored as it is and not divided by 10.
    EXPECT_DOUBLE_EQ(crn(25, 1), 9.99);
    EXPECT_EQ(okc(26, 1), 1);
    EXPECT_EQ(cyr(4), 500);
    // 1400 + 500 - 1.
    EXPECT_EQ(cly(4), 1899);

    const std::vector<std::string> z = clim_lines_of("zzz3.prn");
    // One heading and two lines for each of the 22 series.
    ASSERT_EQ(z.size(), 45u);
    EXPECT_EQ(z[0], "      From   To    Mean    SDev      Name");
    // One pair per special series: the line from 1881, then the line from 1901. Where NaN years
    // lie inside a period its printed years stay, and only the statistics leave them out.
    const std::vector<std::pair<std::string, std::string>> want = {
        {stat_line(1, 1881, 1940, stats(1, 1881, 1940, {1905})),
         stat_line(1, 1901, 1940, stats(1, 1901, 1940, {1905}))},
        {stat_line(2, 1890, 1940, stats(2, 1890, 1940)), stat_line(2, 1901, 1940, stats(2, 1901, 1940))},
        // No value in 1901-1940: the whole series, 1850-1950, without its NaN years.
        {stat_line(3, 1881, 1940, stats(3, 1881, 1900)), stat_line(3, 1850, 1950,
                                                                   [] {
                                                                       std::vector<int> skip;
                                                                       for (int y = 1901; y <= 1940; ++y)
                                                                           skip.push_back(y);
                                                                       return stats(3, 1850, 1950, skip);
                                                                   }())},
        // 500 rows from 1400 end in 1899: 1901-1940 holds none.
        {stat_line(4, 1881, 1899, stats(4, 1881, 1899)), stat_line(4, 1400, 1899, stats(4, 1400, 1899))},
        // Ends in 1930: the periods end at its last row.
        {stat_line(5, 1881, 1930, stats(5, 1881, 1930)), stat_line(5, 1901, 1930, stats(5, 1901, 1930))},
    };
    // Years exact, mean and SD to the last decimal written.
    auto same = [](const std::string& got, const std::string& exp) {
        // The first 15 characters are the series number and the two years, which must agree
        // exactly.
        EXPECT_EQ(got.substr(0, 15), exp.substr(0, 15));
        // Mean and SD start in columns 16 and 24. The tolerance allows a difference of one in the
        // third decimal, so rounding in the two calculations cannot fail the test.
        for (const int col : {16, 24})
            EXPECT_NEAR(core::real_field(got, col, 8), core::real_field(exp, col, 8), 0.0011) << got;
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Series i + 1 has its two lines at 2i + 1 and 2i + 2, after the heading at 0.
        same(z[2 * i + 1], want[i].first);
        same(z[2 * i + 2], want[i].second);
        // The second line of a pair ends after the SD, with no name.
        EXPECT_EQ(z[2 * i + 2].size(), 31u);
    }
    // The name follows the 31 characters of figures and two blanks; index 43 is the first line of
    // series 22.
    EXPECT_EQ(core::rtrim(z[1].substr(33)), "ESU aprsep");
    EXPECT_EQ(core::rtrim(z[43].substr(33)), "ALL junaug");

    // Reads the file back into the same slots, with the count set to 0 first, so that 22 shows the
    // file holds each series once.
    icf = 0;
    crcsutil::read_index(kDir + "regclim.crn", kSlots);
    ASSERT_EQ(icf, 22);
    EXPECT_EQ(core::rtrim(wnam(12)), "ESU junaug");
    EXPECT_EQ(cfy(1), 1881);
    EXPECT_EQ(okc(25, 1), 0);
    // Row 26 is 1906: 0.814 in the series file, 0.0814 in the slot. The tolerance leaves room for
    // the rounding of values written to the chronology file.
    EXPECT_NEAR(crn(26, 1), tenths(1906, 1) / 10, 0.0006);
}

// A missing series: its message, its place kept as a chronology without a value.
TEST_F(Nat98Climate, Clim98MissingSeriesKeepsItsPlace) {
    // Only file 22, ALL junaug, is left out.
    for (int k = 1; k <= 21; ++k)
        fixtures::write_file(file_of(k), series(k, 1881, 1990));
    // Queued before the call, for the message about the missing file.
    answer(1);
    nat98::clim98();
    EXPECT_EQ(messages(), std::vector<std::string>{"'" + file_of(22) + "' - Does not exist"});
    icf = 0;
    crcsutil::read_index(kDir + "regclim.crn", kSlots);
    ASSERT_EQ(icf, 22);
    // The label is set before the file is tried, so the empty chronology still has its name.
    EXPECT_EQ(core::rtrim(wnam(22)), "ALL junaug");
    for (int r = 1; r <= cyr(22); ++r)
        EXPECT_EQ(okc(r, 22), 0) << r;
    // For 1990-1999 the period's last row, 1940 - 1990 + 1 = -49, lies before its first, so the
    // count is 0 and the whole ten-year span is reported, with mean and SD 0.
    EXPECT_EQ(clim_lines_of("zzz3.prn")[44], stat_line(22, 1990, 1999, {0.0, 0.0}));
}

// The region rules at their edges.
TEST(Nat98Boxes, RegionRules) {
    const struct {
        int r, c, code;
    } cases[] = {{4, 63, 1}, {12, 72, 1}, {13, 72, 9}, {3, 63, 9},  {4, 62, 2}, {6, 52, 2}, {7, 52, 9},
                 {4, 51, 3}, {6, 45, 3},  {4, 44, 4},  {8, 35, 4},  {8, 45, 9}, {9, 44, 5}, {18, 33, 5},
                 {9, 32, 9}, {19, 40, 9}, {4, 17, 6},  {12, 30, 6}, {4, 31, 9}, {4, 16, 7}, {7, 1, 7},
                 {8, 1, 8},  {18, 16, 8}, {19, 1, 9},  {8, 17, 6},  {36, 72, 9}};
    for (const auto& t : cases)
        EXPECT_EQ(nat98::box_region(t.r, t.c), t.code) << t.r << "," << t.c;
}

// One box per region rule and three outside: one record each, in mask order.
TEST_F(Nat98Climate, OcGboxWritesTheBoxes) {
    std::vector<std::string> mask(36, std::string(72, '0'));
    // Lines and characters count from 1 as in the mask, hence the - 1 on both. The pairs are in
    // reading order, which is the order of the records expected.
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{3, 1},
                                                               {4, 17},
                                                               {5, 52},
                                                               {6, 45},
                                                               {7, 1},
                                                               {8, 35},
                                                               {12, 72},
                                                               {18, 16},
                                                               {18, 33},
                                                               {19, 36},
                                                               {36, 37}})
        mask[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = '1';
    std::string text;
    for (const std::string& l : mask)
        text += l + "\n";
    fixtures::write_file(kDir + "alltreeringboxes_5by5.txt", text);
    nat98::oc_gbox();
    EXPECT_EQ(clim_lines_of(kDir + "alltreeringboxes.txt"), (std::vector<std::string>{
                                                                "   3   1  N  77.5  W 177.5   9",
                                                                "   4  17  N  72.5  W  97.5   6",
                                                                "   5  52  N  67.5  E  77.5   2",
                                                                "   6  45  N  62.5  E  42.5   3",
                                                                "   7   1  N  57.5  W 177.5   7",
                                                                "   8  35  N  52.5  W   7.5   4",
                                                                "  12  72  N  32.5  E 177.5   1",
                                                                "  18  16  N   2.5  W 102.5   8",
                                                                "  18  33  N   2.5  W  17.5   5",
                                                                "  19  36  S   2.5  W   2.5   9",
                                                                "  36  37  S  87.5  E   2.5   9",
                                                            }));
    // A mask of fewer lines: the read error, the old output kept.
    fixtures::write_file(kDir + "alltreeringboxes_5by5.txt", "1\n");
    // Answers the box raised when the second mask line cannot be read.
    answer(1);
    nat98::oc_gbox();
    EXPECT_EQ(gfx::test::pending(), 0); // the error box
    // The one box in the short mask would have made a list of one line; 11 shows that nothing was
    // written.
    EXPECT_EQ(clim_lines_of(kDir + "alltreeringboxes.txt").size(), 11u);
}

} // namespace
