// Delingha temperature versions and station trends: loading in degrees C, the panels' value
// ranges and their drawing, the kinds of station file, and the month pairing with the rings.
#include "figures/china/delingha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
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
#include "testing/layout_check.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

std::vector<std::string> file_lines(const std::string& p) {
    std::vector<std::string> l;
    const std::string t = fixtures::slurp(p);
    for (std::size_t a = 0, b; (b = t.find('\n', a)) != std::string::npos; a = b + 1)
        l.push_back(t.substr(a, b - a));
    return l;
}

class ChinaDelingha : public chtest::ChinaStudy {
  protected:
    ChinaDelingha() : ChinaStudy("chinadelingha") {}
    void SetUp() override {
        ChinaStudy::SetUp();
        fs::create_directories("../../raw/bbb/clim/stat");
    }
};

// Station 1951-2011 and homogenised 1955-2011; January spans 0.2 degrees only, March has no
// value, the rest spread widely.
TEST_F(ChinaDelingha, PairInDegreesRangesAndPanels) {
    write_met("../../raw/bbb/clim/stat/T_Delingha.met", 1951, 2011, [](int y, int m) {
        return m == 1 ? -100 - (y % 2) : m == 3 ? -999 : (y % 7) * 10 + m * 3;
    });
    write_met("../../raw/bbb/clim/DelinghaHom.met", 1955, 2011, [](int y, int m) {
        return m == 1 ? -99 : m == 3 ? -999 : (y % 5) * 12 - m;
    });
    gfx::test::click(2800, 50); // "Continue"
    china::chinav(3, 2);
    EXPECT_EQ(mfil, 2);
    EXPECT_EQ(mcf, 24);
    EXPECT_EQ(fm, 1951);
    EXPECT_EQ(lm, 2011);
    EXPECT_DOUBLE_EQ(met(1, 1), -10.1);
    EXPECT_EQ(core::rtrim(cnam(9)), "Delingha Homogenised");

    struct Case {
        int month;
        double low, high;
    };
    // January -10.1 .. -9.9 (0.2): widened; February 0.6 .. 6.6 and -0.2 .. 4.6: narrowed.
    const Case cases[] = {{1, -10.2, -9.8}, {2, -0.2 + 0.1, 6.6 - 0.1}, {3, -1.0, 1.0}};
    for (const Case& c : cases) {
        double low = 0, high = 0;
        china::deli_range(c.month, low, high);
        EXPECT_NEAR(low, c.low, 1e-9) << c.month;
        EXPECT_NEAR(high, c.high, 1e-9) << c.month;
    }

    testsupport::expect_captions({{"Delingha Station", 400, 100, 12},
                                  {"Delingha Homogenised", 1400, 100, 9},
                                  {"Jan", 2420, 170, 9},
                                  {"Dec", 2420, 140 * 12 + 30, 9}});
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    // The twelve panels stand 5 units apart: no value label meets the next panel's.
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    std::set<int> colours;
    for (const auto& l : gfx::test::lines())
        colours.insert(l.colour);
    EXPECT_TRUE(colours.count(12) == 1 && colours.count(9) == 1);
    gfx::erase();
    china::bbbdelid();
    const auto again = gfx::test::lines().size();
    gfx::erase();
    china::bbbdelid();
    EXPECT_EQ(gfx::test::lines().size(), again);
}

// Kind 3 is refused; a missing file ends the study without a report.
TEST_F(ChinaDelingha, StationKindsAndMissingFiles) {
    answer();
    EXPECT_FALSE(china::read_ctemp(3));
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Station temperatures: no file kind 3"});
    gfx::erase();
    answer(2);
    china::bbb_clim(1);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'../../raw/bbb/clim/stat/T_Chaka.met' - Does not exist",
                                        "China data missing - study ended"}));
    EXPECT_FALSE(fs::exists("zzz.prn"));
    gfx::erase();
    answer(2);
    china::bbbdeli2();
    EXPECT_EQ(testsupport::messages().size(), 2u);
    china::bbbdelid();
    EXPECT_TRUE(gfx::test::lines().empty());
}

// July values that follow the chronology of their own year and August values that follow the
// next year's correlate 1.00; a month with 4 values and one with none print -2.00, a month with
// 5 values (the fewest) its correlation.
TEST_F(ChinaDelingha, AugustMeetsTheNextYearsRing) {
    chtest::write_sites(4);
    const char* names[] = {"Chaka", "Delingha", "Dulan", "Jiuquan", "Qilian", "Yeniugou", "Zhangye"};
    for (const char* s : names)
        write_met(std::string("../../raw/bbb/clim/stat/T_") + s + ".met", 1951, 2000,
                  [](int y, int m) { return y + m; });
    china::bbb_clim(1);
    ASSERT_GT(cly(1), 1990);
    // Write July and August from slot 2 (year 1950 + t), then run again.
    std::vector<int> chron(60, 0);
    for (int t = 1; t <= cyr(2); ++t)
        chron[static_cast<std::size_t>(t)] = static_cast<int>(std::lround(crn(t, 2) * 10000.0));
    const int last = cly(1);
    for (const char* s : names)
        write_met(std::string("../../raw/bbb/clim/stat/T_") + s + ".met", 1951, last, [&](int y, int m) {
            if (m == 7)
                return chron[static_cast<std::size_t>(y - 1950)] / 10;
            if (m == 8)
                return y < last ? chron[static_cast<std::size_t>(y + 1 - 1950)] / 10 : 0;
            if (m == 1)
                return y == 1951 || y == 1960 || y == 1970 || y == last ? y % 13 : -999;
            if (m == 2) // the July values of five years
                return y == 1951 || y == 1960 || y == 1970 || y == 1980 || y == last
                           ? chron[static_cast<std::size_t>(y - 1950)] / 10
                           : -999;
            return (y * 7 + m) % 11;
        });
    fs::remove("zzz.prn");
    china::bbb_clim(1);
    const auto l = file_lines("zzz.prn");
    ASSERT_EQ(l.size(), 7u * 14u);
    EXPECT_EQ(l[0], "             n  slope   Horiz");
    EXPECT_EQ(l[7].substr(0, 22), " 1951" + core::fmt_i(last, 5) + core::fmt_i(last - 1950, 4) + "    1.00");
    EXPECT_EQ(l[8].substr(0, 22), " 1952" + core::fmt_i(last, 5) + core::fmt_i(last - 1951, 4) + "    1.00");
    EXPECT_EQ(l[8].substr(32), "T_Chaka.Aug         ");
    EXPECT_EQ(l[1].substr(14), "   -2.00   -2.00  T_Chaka.Jan         ");
    EXPECT_EQ(l[2].substr(0, 22), " 1951" + core::fmt_i(last, 5) + core::fmt_i(last - 1950, 4) + "    1.00");
    EXPECT_EQ(l[2].substr(32), "T_Chaka.Feb         ");
    EXPECT_TRUE(l[13].empty());
    // January's missing years were filled with the mean of its 4 values, still not present.
    EXPECT_EQ(okm(2, 1), 0);
    EXPECT_NEAR(met(2, 1), (1951 % 13 + 1960 % 13 + 1970 % 13 + last % 13) / 40.0, 1e-9);
}

} // namespace
