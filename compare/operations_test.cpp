#include "compare/operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "compare/plots.h"
#include "compare/stores.h"
#include "core/message.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/compare_setup.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/index_file.h"
#include "utils/settings.h"

namespace {

using chron::Op;
using testsupport::add_met;
using testsupport::choose;

class OpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_compare_data();
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
        wd.enter("ops");
    }
    void TearDown() override {
        core::set_message_display({});
        wd.leave();
    }
    // Chronologies with depth 10 + their number.
    template <class F> static int add_crn(const std::string& name, int f, int n, F val) {
        return testsupport::add_crn(name, f, n, val, 11 + detdata::icf);
    }
    static void field(int k, const std::string& t) { detdata::b(k).label = core_pad(t); }
    static std::string core_pad(const std::string& t) { return t + std::string(60 - t.size(), ' '); }
    std::vector<std::string> shown;
    testsupport::WorkDir wd;
    int series = 1;
};

TEST_F(OpsTest, LagAndLeadCopies) {
    add_met("Tmean", 1901, 100, [](int y) { return y * 0.01; });
    choose({1});
    chron::store_op(1, Op::LastYear, series, 382);
    ASSERT_EQ(detdata::mcf, 2);
    EXPECT_EQ(detdata::mnam(2), "Tmean-1");
    EXPECT_EQ(detdata::mfy(2), 1902);
    EXPECT_EQ(detdata::mly(2), 2001);
    EXPECT_DOUBLE_EQ(detdata::met(1, 2), 19.01); // the 1901 value stands at 1902
    EXPECT_EQ(detdata::lm, 2001);

    add_crn("Site", 1500, 491, [](int y) { return 1.0 + (y % 7) * 0.1; });
    choose({1});
    chron::store_op(0, Op::NextYear, series, 446);
    ASSERT_EQ(detdata::icf, 2);
    EXPECT_EQ(detdata::wnam(2), "Site+1");
    EXPECT_EQ(detdata::cfy(2), 1499);
    EXPECT_EQ(detdata::cly(2), 1989);
    EXPECT_EQ(detdata::num(5, 2), 11); // depths travel with the copy
}

TEST_F(OpsTest, DerivedNamesCutToTwenty) {
    struct Case {
        std::string name, result;
    };
    // A name cut back to its own would repeat it: the one name rule makes it unique.
    for (const Case& t : {Case{"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRSH"},
                          Case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQR_2"}, Case{"Prec", "PrecHP"}}) {
        testsupport::reset_data();
        add_met(t.name, 1900, 30, [](int y) { return std::sin(y); });
        choose({1});
        chron::store_op(1, Op::HighPass, series, 382);
        EXPECT_EQ(detdata::mnam(2), t.result);
    }
}

// Series the tools make never repeat a name of their store: the second high-pass copy, mean,
// rename or component of one name gets "_2", "_3", ..., said by name.
TEST_F(OpsTest, MadeNamesNeverRepeatInTheirStore) {
    add_met("Prec", 1900, 30, [](int y) { return std::sin(y); });
    add_met("Temp", 1900, 30, [](int y) { return std::cos(y); });
    testsupport::Heard heard;
    for (int i = 0; i < 3; ++i) {
        choose({1});
        chron::store_op(1, Op::HighPass, series, 382);
    }
    EXPECT_EQ(detdata::mnam(3), "PrecHP");
    EXPECT_EQ(detdata::mnam(4), "PrecHP_2");
    EXPECT_EQ(detdata::mnam(5), "PrecHP_3");
    for (int i = 0; i < 2; ++i) {
        choose({1, 2});
        chron::store_op(1, Op::Mean, series, 382);
    }
    EXPECT_EQ(detdata::mnam(6), "Mean");
    EXPECT_EQ(detdata::mnam(7), "Mean_2");
    field(382, "Temp");
    choose({1});
    chron::store_op(1, Op::Rename, series, 382);
    EXPECT_EQ(detdata::mnam(1), "Temp_2");
    std::vector<std::string> made;
    for (const std::string& t : heard.said())
        if (t.starts_with("names that would repeat"))
            made.push_back(t);
    EXPECT_EQ(made, (std::vector<std::string>{"names that would repeat made unique: PrecHP as PrecHP_2",
                                              "names that would repeat made unique: PrecHP as PrecHP_3",
                                              "names that would repeat made unique: Mean as Mean_2",
                                              "names that would repeat made unique: Temp as Temp_2"}));
}

TEST_F(OpsTest, CreateMeanAveragesWhereBothArePresent) {
    add_met("A", 1901, 50, [](int y) { return y == 1910 ? -999.0 : 1.0; });
    add_met("B", 1931, 70, [](int) { return 3.0; });
    add_met("C", 1901, 10, [](int) { return -999.0; }); // no values: not chosen
    choose({1, 2, 9});                                  // 9 is outside the store and is dropped
    chron::store_op(1, Op::Mean, series, 382);
    ASSERT_EQ(detdata::mcf, 4);
    EXPECT_EQ(detdata::mnam(4), "Mean");
    EXPECT_EQ(detdata::mfy(4), 1901);
    EXPECT_EQ(detdata::mly(4), 2000);
    EXPECT_EQ(detdata::myr(4), 100);
    EXPECT_DOUBLE_EQ(detdata::met(1, 4), 1.0);
    EXPECT_DOUBLE_EQ(detdata::met(31, 4), 2.0);    // 1931
    EXPECT_DOUBLE_EQ(detdata::met(50, 4), 2.0);    // 1950
    EXPECT_DOUBLE_EQ(detdata::met(51, 4), 3.0);    // 1951
    EXPECT_DOUBLE_EQ(detdata::met(10, 4), -999.0); // 1910: neither present
    EXPECT_EQ(detdata::okm(10, 4), 0);
    EXPECT_EQ(series, 4);
    EXPECT_EQ(detdata::chs, 1);
    EXPECT_EQ(detdata::chc(1), 4);

    field(446, "My mean chronology name long");
    add_crn("X", 1800, 10, [](int) { return 1.0; });
    add_crn("Y", 1805, 10, [](int) { return 2.0; });
    choose({1, 2});
    chron::store_op(0, Op::Mean, series, 446);
    EXPECT_EQ(detdata::wnam(3), "My mean chronology n");
    EXPECT_EQ(detdata::num(6, 3), 2);
    EXPECT_EQ(detdata::num(1, 3), 1);
    EXPECT_DOUBLE_EQ(detdata::crn(6, 3), 1.5);
}

TEST_F(OpsTest, NormaliseOverThePeriodOrTheWholeSeries) {
    for (int overlap : {9, 10}) {
        testsupport::reset_data();
        add_met("T", 1901, 40, [](int y) { return (y * 37 % 11) * 1.0; });
        chrondata::dsfy = 1800;
        chrondata::dsly = 1900 + overlap;
        choose({1});
        std::vector<double> x(41);
        for (int i = 1; i <= 40; ++i)
            x[static_cast<std::size_t>(i)] = detdata::met(i, 1);
        const int b = overlap == 10 ? 10 : 40;
        double m = 0, s = 0;
        for (int i = 1; i <= b; ++i)
            m += x[static_cast<std::size_t>(i)];
        m /= b;
        for (int i = 1; i <= b; ++i)
            s += (x[static_cast<std::size_t>(i)] - m) * (x[static_cast<std::size_t>(i)] - m);
        s = std::sqrt(s / (b - 1));
        chron::store_op(1, Op::Normalise, series, 382);
        for (int i = 1; i <= 40; ++i)
            EXPECT_NEAR(detdata::met(i, 1), (x[static_cast<std::size_t>(i)] - m) / s, 1e-12) << overlap;
    }
    // values equal up to rounding have no spread: no z-scores, not a rounding error blown up nor
    // zeros in every year; the series stays as it was and the message names it
    testsupport::reset_compare_data();
    core::set_message_display([this](const std::string& t) { shown.push_back(t); });
    add_met("Level", 1901, 40, [](int y) { return 2.5 + 1e-13 * (y % 3); });
    add_met("Wave", 1901, 40, [](int y) { return (y % 4) * 1.0; });
    chrondata::dsfy = 1800;
    chrondata::dsly = 2100;
    choose({1, 2});
    shown.clear();
    chron::store_op(1, Op::Normalise, series, 382);
    for (int i = 1; i <= 40; ++i)
        EXPECT_NEAR(detdata::met(i, 1), 2.5, 1e-12) << i;
    EXPECT_NEAR(detdata::met(1, 2), (1.0 - 1.5) / std::sqrt(50.0 / 39), 1e-12); // the other one is done
    EXPECT_EQ(shown, std::vector<std::string>{"Normalise: Level has no spread in 1901-1940; left as it was"});
    EXPECT_EQ(chrondata::data.made_met(1), 0); // unchanged, so not unsaved
    EXPECT_EQ(chrondata::data.made_met(2), 1);
}

TEST_F(OpsTest, DeleteRenumbersAndMovesFlags) {
    for (int s = 1; s <= 6; ++s)
        add_met("S" + std::to_string(s), 1900 + s, 20, [s](int y) { return y == 1910 + s ? -999.0 : s; });
    choose({3, 5});
    series = 6;
    chron::store_op(1, Op::Delete, series, 382);
    ASSERT_EQ(detdata::mcf, 4);
    const int orig[] = {1, 2, 4, 6};
    for (int k = 1; k <= 4; ++k) {
        const int s = orig[k - 1];
        EXPECT_EQ(detdata::mnam(k), "S" + std::to_string(s));
        EXPECT_EQ(detdata::mfy(k), 1900 + s);
        EXPECT_EQ(detdata::okm(11, k), 0); // its own gap, 1910 + s
        EXPECT_EQ(detdata::okm(10, k), 1);
        EXPECT_DOUBLE_EQ(detdata::met(1, k), s);
    }
    // the shown series keeps its place in the list; nothing stays chosen for the next "Ok"
    EXPECT_EQ(series, 4);
    EXPECT_EQ(detdata::chs, 0);
    EXPECT_EQ(chrondata::data.done, "Deleted S3, S5");
    EXPECT_EQ(detdata::lm, 1925);
    // the shown series deleted: the line shows series 1; nothing chosen: nothing deleted, said
    choose({4});
    chron::store_op(1, Op::Delete, series, 382);
    EXPECT_EQ(series, 1);
    shown.clear();
    chron::store_op(1, Op::Delete, series, 382);
    EXPECT_EQ(detdata::mcf, 3);
    EXPECT_EQ(shown, std::vector<std::string>{"Delete: no series chosen; click them in the list first"});
}

TEST_F(OpsTest, RenameFillsOrTakesTheField) {
    add_met("Tmean", 1901, 10, [](int) { return 1.0; });
    choose({1});
    field(382, "");
    chron::store_op(1, Op::Rename, series, 382);
    EXPECT_EQ(detdata::b(382).label, core_pad("Tmean"));
    EXPECT_EQ(detdata::mnam(1), "Tmean");
    field(382, "Summer temperature of the north");
    chron::store_op(1, Op::Rename, series, 382);
    EXPECT_EQ(detdata::mnam(1), "Summer temperature o");
}

TEST_F(OpsTest, SaveThenLoadKeepsGaps) {
    add_met("A", 1901, 30, [](int y) { return y == 1905 ? -999.0 : y * 0.5; });
    add_met("B", 1911, 30, [](int y) { return y * 0.25; });
    choose({1, 2});
    field(382, "T2");
    chron::store_op(1, Op::Save, series, 382);
    ASSERT_TRUE(std::filesystem::exists("T2.met"));
    detdata::mcf = 0;
    series = 2;
    chron::store_op(1, Op::Load, series, 382);
    ASSERT_EQ(detdata::mcf, 2);
    EXPECT_EQ(series, 1);
    EXPECT_EQ(detdata::mnam(2), "B");
    EXPECT_EQ(detdata::okm(5, 1), 0);
    EXPECT_DOUBLE_EQ(detdata::met(6, 1), 953.0);

    add_crn("Site1", 1700, 40, [](int y) { return 0.5 + (y % 5) * 0.25; });
    add_crn("Site2", 1720, 40, [](int) { return 1.125; });
    choose({1, 2});
    field(446, "T2");
    chron::store_op(0, Op::Save, series, 446);
    ASSERT_TRUE(std::filesystem::exists("T2.ind"));
    detdata::icf = 0;
    crcsutil::read_index("saved.crn");
    ASSERT_EQ(detdata::icf, 2);
    EXPECT_EQ(detdata::cfy(2), 1720);
    EXPECT_NEAR(detdata::crn(3, 1), 0.5 + (1702 % 5) * 0.25, 1e-9);
    detdata::icf = 0;
    chron::store_op(0, Op::Load, series, 446);
    ASSERT_EQ(detdata::icf, 2);
    EXPECT_EQ(detdata::okc(1, 2), 1);
    EXPECT_EQ(chron::save_name(446, "Crnsav.ind", ".ind"), "T2.ind");
    field(446, std::string(45, 'n'));
    EXPECT_EQ(chron::save_name(446, "Crnsav.ind", ".ind"), std::string(40, 'n') + ".ind");
    field(446, "x");
    EXPECT_EQ(chron::save_name(446, "Crnsav.ind", ".ind"), "Crnsav.ind");
}

// A chronology read with gap years (depth 0, the file's 9.990 in the slot): the index save file
// writes them as no data and they load back as gaps; each file written is said, and a
// chronology whose values do not fit the Tucson lines is left out of them, named, never
// clamped: the index save file holds it.
TEST_F(OpsTest, SavedGapsLoadBackAsGapsAndEachFileIsSaid) {
    add_crn("Site1", 1700, 40, [](int y) { return 0.5 + (y % 5) * 0.25; });
    for (int r = 11; r <= 13; ++r) { // 1710-1712
        detdata::crn(r, 1) = 9.99;
        detdata::num(r, 1) = detdata::okc(r, 1) = 0;
    }
    add_crn("Site2", 1720, 40, [](int y) { return y == 1725 || y == 1730 || y == 1759 ? -1.5 : 1.125; });
    choose({1, 2});
    field(446, "T2");
    chron::store_op(0, Op::Save, series, 446);
    // The two files are put in place together: what was changed to fit is said as they are.
    EXPECT_EQ(shown, (std::vector<std::string>{"saved.crn - Site2 left out: values beyond -0.999 to 9.999 do "
                                               "not fit its decade lines; T2.ind holds them",
                                               "Saved T2.ind", "Saved saved.crn"}));
    EXPECT_FALSE(std::filesystem::exists("saved .crn"));
    const auto l = testsupport::lines_of("T2.ind");
    ASSERT_GE(l.size(), 14u);
    EXPECT_EQ(l[13], "  1710 -9.999 -9.999");
    EXPECT_EQ(l[12], "  1709  1.500 -9.999");
    detdata::icf = 0;
    chron::store_op(0, Op::Load, series, 446);
    ASSERT_EQ(detdata::icf, 2);
    for (int r = 9; r <= 15; ++r)
        EXPECT_EQ(detdata::okc(r, 1), r >= 11 && r <= 13 ? 0 : 1) << r;
    EXPECT_DOUBLE_EQ(detdata::crn(10, 1), 1.5);

    // a save name in a folder that is missing: the folder is made
    shown.clear();
    field(382, "out/T3");
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    choose({1});
    chron::store_op(1, Op::Save, series, 382);
    EXPECT_EQ(shown, std::vector<std::string>{"Saved out/T3.met"});
    EXPECT_TRUE(std::filesystem::is_regular_file("out/T3.met"));
}

// Save Files cut short by a full disk (the file-size limit) leaves the earlier save files byte
// for byte, says of both in one text that the earlier files are kept and not "Saved", and the
// series stay unsaved.
TEST_F(OpsTest, ACutSaveKeepsTheEarlierFilesAndTheSeriesUnsaved) {
    add_crn("Site1", 1700, 40, [](int y) { return 0.5 + (y % 5) * 0.25; });
    add_crn("Site2", 1720, 40, [](int) { return 1.125; });
    chrondata::data.made_bank(1) = chrondata::data.made_bank(2) = 1;
    choose({1, 2});
    field(446, "T2");
    fixtures::write_file("T2.ind", "an earlier run's index\n");
    fixtures::write_file("saved.crn", "an earlier run's chronologies\n");
    // Their replacement already agreed to (or an earlier save of this run): no question first.
    stand::note_saved("T2.ind");
    stand::note_saved("saved.crn");
    {
        const testsupport::FileSizeLimit limit(100);
        chron::store_op(0, Op::Save, series, 446);
    }
    EXPECT_EQ(testsupport::lines_of("T2.ind"), std::vector<std::string>{"an earlier run's index"});
    EXPECT_EQ(testsupport::lines_of("saved.crn"), std::vector<std::string>{"an earlier run's chronologies"});
    // The chronology file is cut short: the save file written before it is not put in place either.
    EXPECT_EQ(shown, std::vector<std::string>{"saved.crn and T2.ind: the earlier files are kept"});
    EXPECT_EQ(chrondata::data.made_bank(1), 1);
    EXPECT_EQ(chrondata::data.made_bank(2), 1);
    shown.clear();
    chron::store_op(0, Op::Save, series, 446);
    EXPECT_EQ(shown, (std::vector<std::string>{"Saved T2.ind", "Saved saved.crn"}));
    EXPECT_EQ(chrondata::data.made_bank(1), 0);
}

// A value moved off the no-data code is said of a save file only once the file is in place:
// a save cut short says the earlier files are kept, and nothing of what they would have held.
// Saves done again in one run (whole, cut, whole) each say what they must.
TEST_F(OpsTest, ACutSaveSaysNothingOfValuesItDidNotWrite) {
    add_crn("Site1", 1700, 40, [](int y) { return y == 1710 ? -9.999 : 1.0; });
    choose({1});
    field(446, "T3");
    chron::store_op(0, Op::Save, series, 446);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.back(), "Saved saved.crn");
    const std::string whole = fixtures::slurp("T3.ind");
    shown.clear();
    {
        const testsupport::FileSizeLimit limit(100);
        chron::store_op(0, Op::Save, series, 446);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"T3.ind and saved.crn: the earlier files are kept"});
    EXPECT_EQ(fixtures::slurp("T3.ind"), whole);
    shown.clear();
    chron::store_op(0, Op::Save, series, 446);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"T3.ind - 1 value of -9.999 written as -9.998 (-9.999 is no data)",
                                        "saved.crn - Site1 left out: values beyond -0.999 to 9.999 do not "
                                        "fit its decade lines; T3.ind holds them",
                                        "Saved T3.ind", "Saved saved.crn"}));
}

TEST_F(OpsTest, HighPassPlusLowPassGiveTheSeriesBack) {
    detdata::cdsp = 20;
    add_met("T", 1801, 120, [](int y) { return y == 1850 ? -999.0 : std::sin(y * 0.3) + y * 0.01; });
    choose({1});
    chron::store_op(1, Op::HighPass, series, 382);
    choose({1});
    chron::store_op(1, Op::LowPass, series, 382);
    ASSERT_EQ(detdata::mcf, 3);
    for (int i = 1; i <= 120; ++i) {
        EXPECT_EQ(detdata::okm(i, 2), detdata::okm(i, 1));
        if (detdata::okm(i, 1)) {
            EXPECT_NEAR(detdata::met(i, 2) + detdata::met(i, 3), detdata::met(i, 1), 1e-12);
        }
    }
    // High pass removes the trend: the low-pass copy is smooth, not the series
    EXPECT_GT(std::fabs(detdata::met(2, 2)), 1e-6);
}

// Away from the ends the low pass is the smoothing spline's filter: a line passes whole and a
// wave of period P keeps the share 1 / (1 + q(P) / q(s)), q(P) = (1 - cos w)^2 / (2 + cos w)
// with w = 2 pi / P, so half of it at the stiffness s; the high pass keeps the rest. The
// stiffness is the display stiffness, at least 5 years.
TEST_F(OpsTest, HighAndLowPassesFollowTheSplineResponse) {
    const double pi = std::acos(-1.0);
    auto q = [pi](double period) {
        const double c = std::cos(2 * pi / period);
        return (1 - c) * (1 - c) / (2 + c);
    };
    auto wave = [pi](int t, double period) { return std::sin(2 * pi * t / period); };
    struct Case {
        int cdsp, stiffness;
    };
    for (const Case& c : {Case{20, 20}, Case{3, 5}}) {
        SCOPED_TRACE(c.cdsp);
        testsupport::reset_compare_data();
        detdata::cdsp = c.cdsp;
        add_met("T", 1601, 300,
                [&](int y) { return 2 + 0.01 * (y - 1600) + wave(y, 20) + 0.5 * wave(y, 60); });
        choose({1});
        chron::store_op(1, Op::LowPass, series, 382);
        choose({1});
        chron::store_op(1, Op::HighPass, series, 382);
        ASSERT_EQ(detdata::mcf, 3);
        auto share = [&](double period) { return 1 / (1 + q(period) / q(c.stiffness)); };
        for (int t = 80; t <= 220; ++t) {
            const double w20 = share(20) * wave(1600 + t, 20), w60 = 0.5 * share(60) * wave(1600 + t, 60);
            EXPECT_NEAR(detdata::met(t, 2), 2 + 0.01 * t + w20 + w60, 1e-6) << t;
            EXPECT_NEAR(detdata::met(t, 3), wave(1600 + t, 20) - w20 + 0.5 * wave(1600 + t, 60) - w60, 1e-6)
                << t;
        }
    }
}

TEST_F(OpsTest, FullStoresAndTheOptionButtons) {
    for (int s = 1; s <= 119; ++s)
        add_crn("S", 1900, 5, [](int) { return 1.0; });
    choose({1, 2});
    chron::store_op(0, Op::LastYear, series, 446); // 2 copies do not fit, said
    EXPECT_EQ(detdata::icf, 119);
    chron::store_op(0, Op::HighPass, series, 446);
    EXPECT_EQ(detdata::icf, 119);
    chron::store_op(0, Op::Mean, series, 446); // one more fits
    EXPECT_EQ(detdata::icf, 120);
    chron::store_op(0, Op::Mean, series, 446);
    EXPECT_EQ(detdata::icf, 120);
    const std::string room = "make room with \"Delete\" (\"Save Files\" keeps them first)";
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "Last Year: 2 series chosen, each giving a copy stored beside them; the store holds "
                  "119 of its 120 series, so a run takes at most 1 now: choose fewer, or " +
                      room,
                  "High Pass: 2 series chosen, each giving a copy stored beside them; the store holds "
                  "119 of its 120 series, so a run takes at most 1 now: choose fewer, or " +
                      room,
                  "Create Mean: the mean, stored beside the chosen series, does not fit; the store holds "
                  "120 of its 120 series: " +
                      room}));

    // the highlighted option button picks the operation
    add_met("Tmean", 1901, 10, [](int) { return 1.0; });
    choose({1});
    detdata::b(367).hi = 1; // climate "Last Year"
    chron::met_change(series);
    EXPECT_EQ(detdata::mnam(2), "Tmean-1");
    detdata::b(442).hi = 1; // index "Normalise"
    chron::ind_change(series);
    EXPECT_EQ(detdata::icf, 120);
    choose({});
    series = 1;
    detdata::b(442).hi = 0;
    detdata::b(432).hi = 1; // index "Next Year": nothing chosen is not the shown series
    detdata::icf = 3;
    shown.clear();
    chron::ind_change(series);
    EXPECT_EQ(detdata::icf, 3);
    EXPECT_EQ(shown, std::vector<std::string>{"Next Year: no series chosen; click them in the list first"});
    choose({3});
    chron::ind_change(series);
    EXPECT_EQ(detdata::icf, 4);
    EXPECT_EQ(detdata::cfy(4), 1899);
    EXPECT_EQ(chrondata::data.done, "Next Year of S: made S+1");
}

// Load Saved reads its series: its line says so, also when the store grows.
TEST_F(OpsTest, LoadSavedSaysItRead) {
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    add_met("B", 1911, 30, [](int y) { return y * 0.25; });
    choose({1, 2});
    field(382, "T2");
    chron::store_op(1, Op::Save, series, 382);
    choose({2});
    chron::store_op(1, Op::Delete, series, 382);
    ASSERT_EQ(detdata::mcf, 1);
    field(382, "T2");
    chron::store_op(1, Op::Load, series, 382);
    EXPECT_EQ(detdata::mcf, 2);
    EXPECT_EQ(chrondata::data.done, "Load Saved read 2 series from T2.met");
}

// "Load Saved" replaces the whole store: with series made or changed here and not saved it says which
// first and loads at the next "Ok"; saved series are no longer unsaved, and a load that fails
// keeps the store and its marks.
// "Save Files" over a file of an earlier run asks first and leaves it byte for byte; a click
// elsewhere lets the question lapse; "Ok" again at once replaces it; a file this run wrote is
// replaced without a question.
TEST_F(OpsTest, SaveFilesAsksBeforeReplacingAnEarlierRunsFile) {
    chrondata::data.open = true;
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    fixtures::write_file("T1.met", "earlier\n");
    const std::string ask = "T1.met exists (not written in this run): click Ok again to replace it";
    testsupport::Heard heard;
    const auto save = [&](int clicks) { // the "Ok" of Save after `clicks` - 1 clicks elsewhere
        for (int i = 0; i < clicks; ++i)
            stand::action_came();
        choose({1});
        field(382, "T1");
        chron::store_op(1, Op::Save, series, 382);
    };
    save(1);
    save(2);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{ask, ask}));
    EXPECT_EQ(fixtures::slurp("T1.met"), "earlier\n");
    save(1); // "Ok" again at once: replaced
    save(1); // written in this run: no question
    EXPECT_EQ(heard.said(), (std::vector<std::string>{ask, ask, "Saved T1.met", "Saved T1.met"}));
    EXPECT_NE(fixtures::slurp("T1.met"), "earlier\n");
}

// "Save Files" after "Load Saved" writes back, without asking, the file the store was read from
// (an earlier run's): the climate store's file, and the bank's index file, whose saved.crn of an
// earlier run, which the load did not read, is still asked about. A store read again from its own
// files (Reload) is no longer that file's.
TEST_F(OpsTest, SaveFilesWritesBackTheFileLoadSavedReadWithoutAsking) {
    chrondata::data.open = true;
    const auto asked = [](const testsupport::Heard& h) {
        std::vector<std::string> v;
        for (const std::string& t : h.said())
            if (t.find("(not written in this run)") != std::string::npos)
                v.push_back(t);
        return v;
    };
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    add_crn("Site1", 1700, 40, [](int y) { return 0.5 + (y % 5) * 0.25; });
    choose({1});
    field(382, "T1");
    chron::store_op(1, Op::Save, series, 382);
    choose({1});
    field(446, "T2");
    chron::store_op(0, Op::Save, series, 446);
    stand::reset_warnings(); // a new run: T1.met, T2.ind and saved.crn are an earlier run's
    testsupport::Heard heard;
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        const int f = kind == 1 ? 382 : 446;
        field(f, kind == 1 ? "T1" : "T2");
        chron::store_op(kind, Op::Load, series, f);
        choose({1});
        chron::store_op(kind, Op::HighPass, series, f);
        choose({1, 2});
        field(f, kind == 1 ? "T1" : "T2");
        chron::store_op(kind, Op::Save, series, f);
    }
    EXPECT_EQ(asked(heard), std::vector<std::string>{
                                "saved.crn exists (not written in this run): click Ok again to replace it"});
    EXPECT_NE(fixtures::slurp("T1.met").find("AHP"), std::string::npos); // written back
    EXPECT_EQ(chrondata::data.made_met(2), 0);
    EXPECT_EQ(chrondata::data.made_bank(2), 1); // asked first: not yet

    // Reloaded from its own files: T1.met is an earlier run's file again.
    std::filesystem::copy_file("T1.met", "T1.copy");
    fixtures::write_file("clim.fil", ""); // lists no file: the store is read empty
    stand::reset_warnings();
    heard.clear();
    chron::store_op(1, Op::Reload, series, 382);
    ASSERT_EQ(detdata::mcf, 0);
    add_met("B", 1901, 30, [](int y) { return y * 0.25; });
    choose({1});
    field(382, "T1");
    chron::store_op(1, Op::Save, series, 382);
    EXPECT_EQ(asked(heard), std::vector<std::string>{
                                "T1.met exists (not written in this run): click Ok again to replace it"});
    EXPECT_EQ(fixtures::slurp("T1.met"), fixtures::slurp("T1.copy"));
}

// A series read from its file and renamed counts as changed here; the warning names one series
// "it" and several "them".
TEST_F(OpsTest, DropWarningSaysMadeOrChangedAndCountsItsSeries) {
    chrondata::data.open = true;
    add_met("Tmean", 1901, 30, [](int y) { return y * 0.5; });
    add_met("Prec", 1901, 30, [](int y) { return y * 0.25; });
    choose({1});
    field(382, "Tsummer");
    chron::store_op(1, Op::Rename, series, 382);
    ASSERT_EQ(chron::unsaved_series(), std::vector<std::string>{"Tsummer"});
    EXPECT_EQ(chron::drop_warning("Reload", chron::unsaved_series(), "click Ok"),
              "Reload drops 1 series made or changed here and not saved (Tsummer): Save Files keeps it, or "
              "click Ok again to drop it");
    choose({2});
    chron::store_op(1, Op::HighPass, series, 382);
    EXPECT_EQ(
        chron::drop_warning("Quit", chron::unsaved_series(), "click Quit"),
        "Quit drops 2 series made or changed here and not saved (Tsummer, PrecHP): Save Files keeps them, "
        "or click Quit again to drop them");
    EXPECT_EQ(chron::drop_warning("Quit", {}, "click Quit"), "");
}

TEST_F(OpsTest, LoadSavedWarnsBeforeDroppingUnsavedSeries) {
    chrondata::data.open = true;
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    choose({1});
    field(382, "T1");
    chron::store_op(1, Op::Save, series, 382);
    choose({1});
    chron::store_op(1, Op::HighPass, series, 382);
    ASSERT_EQ(detdata::mcf, 2);
    shown.clear();
    field(382, "T1");
    testsupport::Heard heard; // a warning is heard and left on the strip: no box waits
    chron::store_op(1, Op::Load, series, 382);
    EXPECT_EQ(detdata::mcf, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Load Saved drops 1 series made or changed here and not saved "
                                       "(AHP): Save Files keeps it, or click Ok again to drop it"});
    stand::action_came(); // "Ok" clicked again at once
    chron::store_op(1, Op::Load, series, 382);
    EXPECT_EQ(detdata::mcf, 1);
    EXPECT_EQ(chrondata::data.done, "Load Saved read 1 series from T1.met");
    EXPECT_TRUE(chron::unsaved_series().empty());

    // saved, a made series no longer holds a load back
    choose({1});
    chron::store_op(1, Op::LowPass, series, 382);
    EXPECT_EQ(chron::unsaved_series(), std::vector<std::string>{"ALP"});
    choose({2});
    field(382, "T2");
    chron::store_op(1, Op::Save, series, 382);
    EXPECT_TRUE(chron::unsaved_series().empty());
    shown.clear();
    chron::store_op(1, Op::Load, series, 382);
    EXPECT_EQ(detdata::mcf, 1);
    EXPECT_EQ(detdata::mnam(1), "ALP");

    // a load that fails: said by the reader, the store and its marks stay
    choose({1});
    field(382, "");
    chron::store_op(1, Op::Mean, series, 382);
    field(382, "missing");
    chron::store_op(1, Op::Load, series, 382); // warned
    stand::action_came();
    chron::store_op(1, Op::Load, series, 382);
    EXPECT_EQ(detdata::mcf, 2);
    EXPECT_EQ(chrondata::data.done, "");
    EXPECT_EQ(chron::unsaved_series(), std::vector<std::string>{"Mean"});
}

// Reload whose files cannot be read keeps the store as it was and says it was not reloaded: no
// clim.fil for the climate store, no chronology file for the bank.
TEST_F(OpsTest, ReloadWithoutItsFilesKeepsTheStore) {
    chrondata::data.open = true;
    add_met("A", 1901, 30, [](int y) { return y * 0.5; });
    add_crn("Site1", 1700, 40, [](int y) { return 0.5 + (y % 5) * 0.25; });
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        const chron::StoreView st = chron::store_view(kind);
        shown.clear();
        chron::store_op(kind, Op::Reload, series, kind == 1 ? 382 : 446);
        EXPECT_EQ(st.count, 1);
        EXPECT_EQ(core::rtrim(st.name(1)), kind == 1 ? "A" : "Site1");
        EXPECT_EQ(st.first(1), kind == 1 ? 1901 : 1700);
        EXPECT_EQ(chrondata::data.done, "Not reloaded: the 1 series stay as they were");
        EXPECT_FALSE(shown.empty()); // what could not be read is said
    }
}

// Chronologies of one name in the bank's file (blocks another program appended) are told apart
// by the one name rule when the bank reads it, said with the file; the first keeps its name.
TEST_F(OpsTest, TheBankTellsApartChronologiesOfOneName) {
    using namespace detdata;
    xfy = 1801;
    xyr = 30;
    for (int i = 1; i <= xyr; ++i) {
        xcrn(i, 12) = 1.0 + 0.01 * i;
        xnum(i, 12) = 5;
    }
    stand::CrnSave save;
    save.stem = "one";
    save.entry = "oak.rwl";
    save.chron = true;
    stand::save_crn(save);
    const std::string block = fixtures::slurp("one.crn");
    fixtures::write_file("crns.crn", block + block + block);
    shown.clear();
    icf = 0;
    chron::read_bank();
    ASSERT_EQ(icf, 3);
    const std::string name = core::rtrim(wnam(1));
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(core::rtrim(wnam(2)), name + "_2");
    EXPECT_EQ(core::rtrim(wnam(3)), name + "_3");
    EXPECT_EQ(shown, std::vector<std::string>{"crns.crn - names that would repeat made unique: " + name +
                                              " as " + name + "_2, " + name + " as " + name + "_3"});
}

} // namespace
