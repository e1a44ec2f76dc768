// Station-group climate files: the common-period alignment, the group file's bytes, the
// anomalies and rescaled values over the common years, and the study's refusals.
#include "figures/china/group_climate.h"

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
#include "testing/heard.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

const std::string kStat = "../../raw/bbb/clim/stat/";

// Delingha and Dulan 1951-1954, Chaka 1952-1954 (a later start). January's common years are
// 1952 and 1953 (Dulan lacks 1954), with base means 25, 5 and 10; Chaka has no February, so
// February has no common year; no station has March 1953; the other months are 0.
void write_ddc(const std::string& kind) {
    write_met(kStat + kind + "Delingha.met", 1951, 1954, [](int y, int m) {
        return m == 1 ? 10 * (y - 1950) : m == 3 && y == 1953 ? -999 : 0;
    });
    write_met(kStat + kind + "Dulan.met", 1951, 1954, [](int y, int m) {
        const int jan[] = {-5, 0, 10, -999};
        return m == 1 ? jan[y - 1951] : m == 3 && y == 1953 ? -999 : 0;
    });
    write_met(kStat + kind + "Chaka.met", 1952, 1954, [](int y, int m) {
        const int jan[] = {5, 15, 20};
        return m == 1 ? jan[y - 1952] : m == 2 || (m == 3 && y == 1953) ? -999 : 0;
    });
}

class ChinaGroupClimate : public chtest::ChinaStudy {
  protected:
    ChinaGroupClimate() : ChinaStudy("chinagroupclim") {}
    void SetUp() override {
        ChinaStudy::SetUp();
        fs::create_directories(kStat);
    }
};

TEST_F(ChinaGroupClimate, TemperatureGroupFileAlignsStationsAndAveragesAnomalies) {
    write_ddc("T_");
    fixtures::write_file("zzz.prn", "kept\n");
    answer(); // February has no common year
    china::ddc_temp(1);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"../../raw/bbb/clim/T_DDC.met: no common year in Feb, written -999"});

    // Chaka's rows moved down one year; the earlier year is not present for it.
    EXPECT_EQ(fm, 1951);
    EXPECT_EQ(lm, 1954);
    for (int s : {1, 13, 25, 36}) {
        EXPECT_EQ(mfy(s), 1951) << s;
        EXPECT_EQ(myr(s), 4) << s;
    }
    EXPECT_EQ(okm(1, 25), 0);
    EXPECT_DOUBLE_EQ(met(2, 25), 5.0 - 10.0);
    EXPECT_DOUBLE_EQ(met(4, 25), 20.0 - 10.0);
    // Common-year flags of January; anomalies average 0 over them for each station.
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(okm(j, 73), j == 2 || j == 3 ? 1 : 0) << j;
    for (int s : {1 + 12, 25})
        EXPECT_DOUBLE_EQ(met(2, s) + met(3, s), 0.0) << s;
    const double base[] = {25.0, 5.0, 10.0};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(crn(i, 21), base[i - 1]) << i;
        EXPECT_EQ(num(i, 21), 2) << i;
    }

    // January: 1951 (-15 - 10) / 2 = -12.5, 1954 (15 + 10) / 2 = 12.5; no station has March 1953.
    const std::string zeros9 = "    0    0    0    0    0    0    0    0    0";
    EXPECT_EQ(fixtures::slurp("../../raw/bbb/clim/T_DDC.met"),
              "Mean Delingha, Dulan and Chaka Temper" + std::string(19, ' ') + "19511954\n" +
                  "1951  -13 -999    0" + zeros9 + "\n" + "1952   -5 -999    0" + zeros9 + "\n" +
                  "1953    5 -999 -999" + zeros9 + "\n" + "1954   13 -999    0" + zeros9 + "\n");
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "kept\n"); // temperature leaves the report alone

    // The group file reads back as a station file.
    met.fill(0.0);
    mcf = 0;
    crcsutil::read_metf("../../raw/bbb/clim/T_DDC.met");
    EXPECT_EQ(mcf, 12);
    EXPECT_EQ(mfy(1), 1951);
    EXPECT_DOUBLE_EQ(met(1, 1), -13.0);
    EXPECT_DOUBLE_EQ(met(4, 1), 13.0);
    EXPECT_EQ(okm(3, 3), 0);
}

TEST_F(ChinaGroupClimate, PrecipitationRescalesToTheGroupMeanOfBaseMeans) {
    write_ddc("P_");
    fixtures::write_file("zzz.prn", "old\n");
    answer();
    china::ddc_prec(1);
    // G = (25 + 5 + 10) / 3; each station's rescaled January averages G over 1952 and 1953.
    const double g = 40.0 / 3.0;
    for (int s : {1 + 12, 25})
        EXPECT_NEAR((met(2, s) + met(3, s)) / 2.0, g, 1e-12) << s;
    EXPECT_NEAR(met(4, 25), 20.0 * g / 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(crn(2, 1), 5.0);
    // March has base means of 0: left unscaled, no value that is not a number.
    EXPECT_DOUBLE_EQ(met(1, 3), 0.0);
    EXPECT_EQ(okm(1, 3), 1);
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "");
    // Group January 1951: Delingha 10 g / 25 and Dulan -5 g / 5.
    const std::string text = fixtures::slurp("../../raw/bbb/clim/P_DDC.met");
    EXPECT_EQ(text.substr(0, 37), "Mean Delingha, Dulan and Chaka Precip");
    EXPECT_EQ(core::int_field(text.substr(text.find('\n') + 1), 5, 5),
              core::nint((10 * g / 25 - 5 * g / 5) / 2));
}

// A report that cannot be emptied (zzz.prn marked read-only) is said with the "Open" error box
// and left as it was; the group file is written all the same.
TEST_F(ChinaGroupClimate, PrecipitationSaysAReportItCannotEmpty) {
    write_ddc("P_");
    fixtures::write_file("zzz.prn", "old\n");
    fs::permissions("zzz.prn", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testsupport::Heard heard;
    answer(2); // the error box, then the study's own
    china::ddc_prec(1);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Open zzz.prn fail err =    13: Permission denied",
                                "../../raw/bbb/clim/P_DDC.met: no common year in Feb, written -999"}));
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
    EXPECT_NE(fixtures::slurp("../../raw/bbb/clim/P_DDC.met").find("Mean Delingha, Dulan and Chaka Precip"),
              std::string::npos);
    fs::permissions("zzz.prn", fs::perms::owner_all);
}

TEST_F(ChinaGroupClimate, RefusesMissingStationAndOverlongPeriod) {
    // QTY without Tuole: the reader's message and the set's text, no group file.
    write_met(kStat + "T_Qilian.met", 1951, 1960, [](int, int) { return 1; });
    answer(2);
    china::ddc_temp(2);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'" + kStat + "T_Tuole.met' - Does not exist",
                                        "China data missing - study ended"}));
    EXPECT_FALSE(fs::exists("../../raw/bbb/clim/T_QTY.met"));

    // Stations 1600-1700 and 1900-2000 span more than 360 years: refused, no file.
    gfx::erase();
    write_met(kStat + "T_Tuole.met", 1600, 1700, [](int, int) { return 1; });
    write_met(kStat + "T_Yeniugou.met", 1900, 2000, [](int, int) { return 1; });
    answer();
    china::ddc_temp(2);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Climate series span 1600 to 2000: more than 360 years, not aligned"});
    EXPECT_FALSE(fs::exists("../../raw/bbb/clim/T_QTY.met"));
}

TEST_F(ChinaGroupClimate, SixStationGroupTitleAndEntryDispatch) {
    write_ddc("P_");
    for (const char* s : {"Qilian", "Tuole", "Yeniugou"})
        write_met(kStat + "P_" + s + ".met", 1950, 1953, [](int y, int m) { return m + y - 1950; });
    answer();                   // Chaka has no February
    gfx::test::click(2800, 50); // "Continue"
    china::chinav(12, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    const std::string text = fixtures::slurp("../../raw/bbb/clim/P_DDCQTY.met");
    EXPECT_EQ(text.substr(0, 64), "Mean DDC and QTY" + std::string(40, ' ') + "19501954");
    EXPECT_EQ(mfil, 6);
    EXPECT_EQ(core::rtrim(metn(6)), kStat + "P_Yeniugou.met");
    EXPECT_EQ(core::rtrim(cnam(20)), "../../raw/bbb/clim/P_DDCQTY.met");
}

} // namespace
