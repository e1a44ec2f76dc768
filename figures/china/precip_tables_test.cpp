// Station precipitation tables: the report of a small case byte by byte, the group rescaling of
// entry 8, and the five-panel figure with its redraw.
#include "figures/china/precip_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_met.h"
#include "testing/china_sites_setup.h"
#include "testing/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

// Same order as the stations in the code under test: the position gives the file name, the value
// 10 i and the series numbers.
const char* const kNames[] = {"Delingha", "Dulan", "Chaka", "Qilian", "Tuole", "Yeniugou"};

// Station i holds 10 i mm every month of 1951-1955, but Yeniugou starts in 1953, Dulan lacks
// July 1954, Chaka has no February and Delingha's January 1955 is 20.
void write_stations() {
    fs::create_directories("../../raw/bbb/clim/stat");
    for (int i = 1; i <= 6; ++i)
        write_met(std::string("../../raw/bbb/clim/stat/P_") + kNames[i - 1] + ".met", i == 6 ? 1953 : 1951,
                  1955, [i](int y, int m) {
                      // -999 stands for a missing month; it must drop out of sums and counts
                      // instead of entering a mean.
                      if ((i == 2 && m == 7 && y == 1954) || (i == 3 && m == 2))
                          return -999;
                      return i == 1 && m == 1 && y == 1955 ? 20 : 10 * i;
                  });
}

// Values get the width and decimals of the report, so a fraction such as 40 / 3 is compared after
// rounding.
std::string row(const std::string& head, std::initializer_list<double> v) {
    std::string l = head;
    for (double x : v)
        l += core::fmt_f(x, 8, 1);
    return l;
}
std::string counts(std::initializer_list<int> v) {
    std::string l = "     ";
    for (int x : v)
        l += core::fmt_i(x, 8);
    return l;
}

// The common-period table of the fixture: 24 lines.
std::string common_part() {
    const std::string mon = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string t;
    for (int m = 1; m <= 12; ++m) {
        const std::string h = mon.substr(static_cast<std::size_t>(3 * (m - 1)), 3) + "  ";
        // January 1955 makes Delingha's mean (4 * 10 + 20) / 5 = 12 over five years but 40 / 3
        // over 1953-1955, the years left once Yeniugou is in. In July the lost 1954 takes the DDC
        // count to 4 and the count of all six to 2.
        if (m == 1)
            t += row(h, {12, 20, 30, 40, 50, 60, 40.0 / 3, 20, 30, 40, 50, 60}) + "\n" +
                 counts({5, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3}) + "\n";
        else if (m == 2) // no DDC common year: 0.0 with count 0
            t += row(h, {0, 0, 0, 40, 50, 60, 0, 0, 0, 0, 0, 0}) + "\n" +
                 counts({0, 0, 0, 3, 3, 3, 0, 0, 0, 0, 0, 0}) + "\n";
        else if (m == 7)
            t += row(h, {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60}) + "\n" +
                 counts({4, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2}) + "\n";
        else
            t += row(h, {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60}) + "\n" +
                 counts({5, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3}) + "\n";
    }
    return t;
}

class ChinaPrecip : public chtest::ChinaStudy {
  protected:
    ChinaPrecip() : ChinaStudy("chinaprecip") {}
};

TEST_F(ChinaPrecip, ReportOfASmallCase) {
    write_stations();
    china::ch_prec1();
    const std::string mon = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string want = common_part();
    // June years as read: Yeniugou shows 1953-1955 here although its rows are counted from 1951
    // after alignment.
    for (int i = 1; i <= 6; ++i)
        want += core::fmt_i(i, 2) + "  " + core::pad(kNames[i - 1], 20) + "    " +
                (i == 6 ? "  1953  1955     3" : "  1951  1955     5") + "\n";
    want += "     " + std::string("       1       2       3       4       5       6") + "   Mean\n";
    for (int m = 1; m <= 12; ++m) {
        const std::string h = mon.substr(static_cast<std::size_t>(3 * (m - 1)), 3) + "  ";
        // The last column is the mean of the six means, 212 / 6, and below it the sum of the
        // counts, 5 * 5 + 3 = 28.
        if (m == 1)
            want +=
                row(h, {12, 20, 30, 40, 50, 60, 212.0 / 6}) + "\n" + counts({5, 5, 5, 5, 5, 3, 28}) + "\n";
        else if (m == 2)
            want += row(h, {10, 20, 0, 40, 50, 60, 30}) + "\n" + counts({5, 5, 0, 5, 5, 3, 23}) + "\n";
        else if (m == 7)
            want += row(h, {10, 20, 30, 40, 50, 60, 35}) + "\n" + counts({5, 4, 5, 5, 5, 3, 27}) + "\n";
        else
            want += row(h, {10, 20, 30, 40, 50, 60, 35}) + "\n" + counts({5, 5, 5, 5, 5, 3, 28}) + "\n";
    }
    // Sums of the monthly means: Delingha has 12 + 11 * 10 = 122, and Chaka, without February, 11
    // * 30 = 330.
    want += row("Ann  ", {122, 240, 330, 480, 600, 720}) + "\n";
    // substr(5) cuts the five blanks that counts() puts first, to make room for the label.
    want += "Ann  " + counts({60, 59, 55, 60, 60, 36}).substr(5) + "\n";
    EXPECT_EQ(fixtures::slurp("zzz.prn"), want);
    // The late station's rows stand in their own years.
    EXPECT_EQ(fm, 1951);
    // Series 61 is Yeniugou's January, 12 * 5 + 1; row 2 is 1952 and row 3 is 1953.
    EXPECT_EQ(okm(2, 61), 0);
    EXPECT_EQ(okm(3, 61), 1);
    // The all-six counts never exceed either group's.
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(num(7, m) <= num(1, m) && num(7, m) <= num(4, m)) << m;
}

TEST_F(ChinaPrecip, GroupsRescaledAndFigureRedrawn) {
    write_stations();
    // Queued beforehand, since the test gets no turn while chinav runs.
    gfx::test::click(2800, 50); // "Continue"
    china::chinav(8, 3);
    EXPECT_EQ(fixtures::slurp("zzz.prn"), common_part());
    // January: DDC mean of 12, 20, 30; each DDC station's common-period mean becomes it.
    const double d = 62.0 / 3;
    EXPECT_NEAR((4 * 10 + 20) / 5.0 * d / 12, d, 1e-12);
    // Looks at the stored values: the five Januaries of series 1 must now average to d.
    double s1 = 0;
    for (int r = 1; r <= 5; ++r)
        s1 += met(r, 1);
    EXPECT_NEAR(s1 / 5, d, 1e-12);
    EXPECT_NEAR(met(1, 13), d, 1e-12);
    EXPECT_NEAR(met(3, 61), 50.0, 1e-12); // QTY mean of 40, 50, 60
    EXPECT_DOUBLE_EQ(met(1, 2), 10.0);    // February: no DDC common year, not rescaled

    // Names stand at x = 250 i - 50 and y = 140 - 45 over the first panel; Sep stands 30 below the
    // fifth panel's top at 1420.
    testsupport::expect_captions({{"Delingha", 200, 95, 9},
                                  {"Yeniugou", 1450, 95, 15},
                                  {"May", 220, 170, 15},
                                  {"Sep", 220, 1450, 15}});
    chtest::expect_same_redraw(china::ch_prec1d);
}

TEST_F(ChinaPrecip, MissingStationEndsWithoutReport) {
    fs::create_directories("../../raw/bbb/clim/stat");
    // Only the first station exists, so reading stops at Dulan before a report is written;
    // prec_ready stays false and ch_prec1d returns at once.
    write_met("../../raw/bbb/clim/stat/P_Delingha.met", 1951, 1955, [](int, int) { return 1; });
    answer(2);
    china::ch_prec1();
    testsupport::expect_ended("China", "../../raw/bbb/clim/stat/P_Dulan.met", "zzz.prn", china::ch_prec1d);
}

} // namespace
