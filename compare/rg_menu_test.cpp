#include "compare/rg_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "compare/tables.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/compare_setup.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/index_file.h"
#include "utils/settings.h"

namespace {

using namespace detdata;
using testsupport::add_met;

class RgMenu : public testsupport::ComparePage {
  protected:
    RgMenu() : ComparePage("rgmenu") {}
    template <class F> static int add_crn(const std::string& name, int f, int n, F val) {
        return testsupport::add_crn(name, f, n, val, 3);
    }
    void SetUp() override {
        ComparePage::SetUp();
        journal = 0;
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
    }
    void TearDown() override {
        core::set_message_display({});
        ComparePage::TearDown();
    }
    // A click on entry e of the list in c columns.
    static void click_entry(int e, int c) {
        const int w = (2400 - 200) / c;
        gfx::test::click(200 + ((e - 1) / 30) * w + w / 2, 200 + ((e - 1) % 30) * 50 + 25);
    }
    // "Ok" stands beside the button that armed it.
    static void click_ok(int k) { gfx::test::click(2935, (b(k).y1 + b(k).y2) / 2); }
    static std::string label(int k) { return core::rtrim(b(k).label); }
    std::vector<std::string> shown;
};

// Chosen series that share fewer years than a period needs: no year fits either field, and the
// message says why, with the common years and the least a period holds; "Regress" refuses the
// short period by the same rule and stores nothing.
TEST_F(RgMenu, NoPeriodFitsSaysWhy) {
    toplin = 0;
    botlin = 1;
    add_crn("Site", 1850, 171, [](int y) { return std::sin(y); }); // 1850-2020
    add_met("T", 1982, 9, [](int y) { return std::cos(y); });      // 1982-1990
    click_button(415);
    click_entry(1, 6); // Y: Site
    click_ok(415);
    click_button(416);
    click_entry(1, 8); // X: T
    click_ok(416);
    click_button(411);
    gfx::test::keys("1985\r ");
    click_button(412);
    gfx::test::keys("1985\r ");
    click_button(418);
    click_ok(418);
    click_button(420);
    testsupport::Heard heard;
    zibprocs::rg_menu();
    const std::string why =
        " (none fits within the 9 years in common, 1982-1990: a period needs 11): 1985 not taken, ";
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Period from" + why + "1982 kept", "Period to" + why + "1990 kept",
                                "Regression: the period 1982-1990 holds 9 years: a period needs 11"}));
    EXPECT_EQ(chrondata::rgfy, 1982);
    EXPECT_EQ(chrondata::rgly, 1990);
    EXPECT_EQ(icf, 1); // no Reg1
    EXPECT_EQ(chrondata::rgnom, 1);
}

TEST_F(RgMenu, EntryDefaultsPeriodClampsModeAndPermutations) {
    toplin = 0;
    botlin = 1;
    add_crn("Site", 1850, 171, [](int y) { return std::sin(y); });    // 1850-2020
    add_met("T", 1901, 120, [](int y) { return std::cos(y); });       // 1901-2020
    add_met("P", 1880, 100, [](int y) { return std::cos(0.3 * y); }); // 1880-1979
    // nothing is chosen at the start, so there is no period to show
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(chrondata::xcf, 0);
    EXPECT_EQ(chrondata::xrf, 0);
    EXPECT_EQ(label(411), "none");
    EXPECT_EQ(label(412), "none");
    click_button(415);
    click_entry(1, 6); // Y: Site
    click_ok(415);
    click_button(416);
    click_entry(1, 8); // X: T
    click_ok(416);
    click_button(411);
    gfx::test::keys("2015\r "); // later than the last year - 10: 2010, said
    click_button(412);
    gfx::test::keys("1950\r "); // before the first year + 10: 2020
    click_button(411);
    gfx::test::keys("1700\r "); // before the common first year: 1901
    click_button(412);
    gfx::test::keys("1990\r");
    click_button(411);
    gfx::test::keys("1920x "); // no number: unchanged
    click_button(420);
    {
        testsupport::Heard heard;
        zibprocs::rg_menu();
        EXPECT_EQ(heard.said(), (std::vector<std::string>{"Period from 1901 to 2010: 2015 taken as 2010",
                                                          "Period to 2020 only: 1950 taken as 2020",
                                                          "Period from 1901 to 2010: 1700 taken as 1901",
                                                          "Period from 1901 to 1980: 1920x not taken"}));
    }
    EXPECT_EQ(chrondata::xco(1), 1);
    EXPECT_EQ(chrondata::xcf, 1);
    EXPECT_EQ(chrondata::xro(1), 1);
    EXPECT_EQ(chrondata::xrf, 1);
    EXPECT_EQ(chrondata::rgnom, 1);
    EXPECT_EQ(chrondata::rgconst, 1);
    EXPECT_EQ(chrondata::savres, 0);
    EXPECT_EQ(chrondata::itail, 1);
    EXPECT_EQ(chrondata::rgfy, 1901);
    EXPECT_EQ(chrondata::rgly, 1990);
    EXPECT_EQ(label(411), "1901");
    EXPECT_EQ(label(412), "1990"); // the period in force, not the common last year
    EXPECT_EQ(label(413), " Constant");
    EXPECT_EQ(label(414), "No Resids");
    EXPECT_EQ(label(421), "Two tailed");
    EXPECT_EQ(label(422), "Perm Residuals");
    EXPECT_EQ(label(423), " 999");

    // Mode cycles 2, 0, 1, 2; "Perms" hidden at 0; typed counts
    chrondata::rgly = 2020;
    click_button(422);
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(chrondata::rgmod, 0);
    EXPECT_EQ(label(422), "No Permutation");
    EXPECT_EQ(b(423).on, 0);
    click_button(422);
    click_button(422);
    click_button(422);
    click_button(423);
    gfx::test::keys("1\r "); // refused and said: kept
    click_button(423);
    gfx::test::keys("12000\r");
    click_button(413);
    click_button(414);
    click_button(421);
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(chrondata::rgmod, 2);
    EXPECT_EQ(label(422), "Perm Residuals");
    EXPECT_EQ(b(423).on, 1);
    EXPECT_EQ(chrondata::nperm, 12000);
    EXPECT_EQ(label(423), "12000"); // the count in force, in the characters it needs
    EXPECT_EQ(label(413), "No Constant");
    EXPECT_EQ(label(414), "Save Resid");
    EXPECT_EQ(label(421), "One tailed");
}

// Each field shows the year in force after the other is typed, and the run takes the period the
// fields show: From 1950, then To 1990, is a run of 41 years stored over 1950 to 1990.
TEST_F(RgMenu, FieldsShowThePeriodTheRunUses) {
    toplin = 0;
    botlin = 1;
    journal = 1;
    add_crn("Site", 1851, 170, [](int y) { return 1.0 + 0.3 * std::sin(y * 0.7) + 0.1 * std::cos(y * 1.9); });
    add_met("T", 1901, 120, [](int y) { return std::sin(y * 0.7); });
    click_button(415);
    click_entry(1, 6);
    click_ok(415);
    click_button(416);
    click_entry(1, 8);
    click_ok(416);
    click_button(411);
    gfx::test::keys("1950\r");
    click_button(412);
    gfx::test::keys("1990\r");
    click_button(418);
    click_ok(418);
    gfx::test::keys(" "); // "Cont"
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(label(411), "1950");
    EXPECT_EQ(label(412), "1990");
    const auto journal_lines = testsupport::lines_of("Journal.prn");
    ASSERT_GE(journal_lines.size(), 4u);
    EXPECT_EQ(journal_lines[3].substr(0, 12), " Years=  41 ");
    ASSERT_EQ(icf, 2);
    EXPECT_EQ(cfy(2), 1950);
    EXPECT_EQ(cly(2), 1990);

    // With nothing chosen there is no period: a typed year leaves both fields at "none".
    click_button(412);
    gfx::test::keys("1990\r");
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(chrondata::xrf, 0);
    EXPECT_EQ(label(411), "none");
    EXPECT_EQ(label(412), "none");
}

// The period fields show years before -999 whole, as they show the count of permutations: two
// chronologies of the first millennium BC, 1200 BC to 901 BC in common.
TEST_F(RgMenu, PeriodFieldsShowEarlyYearsWhole) {
    toplin = 0;
    botlin = 0;
    add_crn("Early", -1250, 350, [](int y) { return 1.0 + 0.2 * std::sin(y * 0.7); });
    add_crn("Other", -1200, 300, [](int y) { return 1.0 + 0.2 * std::cos(y * 0.3); });
    click_button(415);
    click_entry(1, 6);
    click_ok(415);
    click_button(416);
    click_entry(2, 6);
    click_ok(416);
    click_button(411);
    gfx::test::keys("-1100\r");
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(chrondata::rgfy, -1100);
    EXPECT_EQ(chrondata::rgly, -901);
    EXPECT_EQ(label(411), "-1100");
    EXPECT_EQ(label(412), "-901");
}

TEST_F(RgMenu, ChoosingKeepsTheOrderAndResetsThePeriod) {
    toplin = 1;
    botlin = 1;
    for (int s = 1; s <= 9; ++s)
        add_met("M" + std::to_string(s), 1900 + s, 100, [s](int y) { return std::sin(y * s); });
    click_button(412);
    gfx::test::keys("1960\r");
    click_button(416);
    click_entry(3, 8);
    click_entry(5, 8);
    click_entry(7, 8);
    click_entry(5, 8); // removed again
    click_ok(416);     // Ok ends the choosing
    click_button(415);
    click_entry(9, 8);
    click_ok(415);
    click_button(420);
    zibprocs::rg_menu();
    ASSERT_EQ(chrondata::xrf, 2);
    EXPECT_EQ(chrondata::xro(1), 3);
    EXPECT_EQ(chrondata::xro(2), 7);
    EXPECT_EQ(chrondata::xco(1), 9);
    EXPECT_EQ(chrondata::rgfy, 1909);
    EXPECT_EQ(chrondata::rgly, 2002);
    EXPECT_EQ(b(419).on, 0);
    for (int k = 415; k <= 418; ++k)
        EXPECT_EQ(b(k).hi, 0);
}

TEST_F(RgMenu, ManyClimateSeriesListInTwelveColumns) {
    toplin = 1;
    botlin = 1;
    for (int s = 1; s <= 300; ++s)
        add_met("Climate series " + std::to_string(s), 1901, 60, [s](int y) { return std::sin(y * s); });
    click_button(416);
    click_entry(290, 12);
    click_entry(1, 12);
    click_button(420);
    zibprocs::rg_menu();
    ASSERT_EQ(chrondata::xrf, 2);
    EXPECT_EQ(chrondata::xro(1), 290);
    EXPECT_EQ(chrondata::xro(2), 1);
    // names wider than their cells show their ends, which tell them apart: the list was drawn
    // on the last pass before the exit
    EXPECT_EQ(gfx::test::find_text("Climate series 290"), nullptr);
    const auto ends = gfx::test::texts_with("...");
    ASSERT_EQ(ends.size(), 300u);
    for (int s : {1, 29, 290, 291})
        EXPECT_EQ(std::count_if(
                      ends.begin(), ends.end(),
                      [s](const gfx::test::Text& t) { return t.text.ends_with(" " + std::to_string(s)); }),
                  1)
            << s;
}

TEST_F(RgMenu, RunStoresFittedAndResidualSeriesWithMissingYears) {
    toplin = 0;
    botlin = 1;
    std::mt19937 g(2);
    std::normal_distribution<double> d;
    std::vector<double> t(200), p(200);
    for (auto& v : t)
        v = d(g);
    for (auto& v : p)
        v = d(g);
    add_met("T", 1901, 100, [&](int y) { return y == 1950 ? -999.0 : t[y - 1901]; });
    add_met("P", 1901, 100, [&](int y) { return p[y - 1901]; });
    add_crn("Site", 1851, 170,
            [&](int y) { return y > 1900 ? 1.0 + 0.5 * t[y - 1901] - 0.2 * p[y - 1901] + 0.1 * d(g) : 1.0; });
    click_button(414); // save residuals
    click_button(415);
    click_entry(1, 6); // predictand Site
    click_ok(415);
    click_button(416);
    click_entry(1, 8); // predictors T, P
    click_entry(2, 8);
    click_ok(416);
    click_button(418); // arm
    click_ok(418);     // run: report, "Cont"
    gfx::test::keys(" ");
    click_button(420);
    zibprocs::rg_menu();
    ASSERT_EQ(icf, 3);
    EXPECT_EQ(wnam(2), "Reg1");
    EXPECT_EQ(wnam(3), "Res1");
    EXPECT_EQ(chrondata::rgnom, 2);
    for (int s : {2, 3}) {
        EXPECT_EQ(cfy(s), 1901);
        EXPECT_EQ(cly(s), 2000);
        EXPECT_EQ(cyr(s), 100);
    }
    // 1950 is missing in T: left out of the fit, missing (1.0 in the bank, depth 0) in both series
    for (int s : {2, 3}) {
        EXPECT_EQ(okc(50, s), 0);
        EXPECT_EQ(crn(50, s), 1.0);
        EXPECT_EQ(num(50, s), 0);
    }
    for (int k : {1, 49, 51, 100}) {
        EXPECT_EQ(okc(k, 2), 1);
        EXPECT_EQ(num(k, 2), 1);
        EXPECT_NEAR(crn(k, 2) + crn(k, 3), crn(k + 50, 1), 1e-12);
    }
    EXPECT_NEAR(crn(1, 2), 1.0 + 0.5 * t[0] - 0.2 * p[0], 0.3);
    // the report was drawn, then waited on "Cont"
    EXPECT_EQ(gfx::test::pending(), 0);

    // Saved, the Tucson copy leaves 1950 out of both series: no value made up for it.
    testsupport::choose({2, 3});
    int series = 1;
    chron::store_op(0, chron::Op::Save, series, 446);
    icf = 0;
    crcsutil::read_index(chron::kSavedCrn);
    ASSERT_EQ(icf, 2);
    for (int s : {1, 2}) {
        EXPECT_EQ(okc(49, s), 1);
        EXPECT_EQ(okc(50, s), 0) << wnam(s);
        EXPECT_EQ(okc(51, s), 1);
    }
}

TEST_F(RgMenu, NamesFullStoresAndRefusals) {
    toplin = 1;
    botlin = 1;
    std::mt19937 g(9);
    std::normal_distribution<double> d;
    add_met("Y", 1901, 80, [&](int) { return d(g); });
    add_met("X", 1901, 80, [&](int) { return d(g); });
    chrondata::xco(1) = 1;
    chrondata::xcf = 1;
    chrondata::xro(1) = 2;
    chrondata::xrf = 1;
    chrondata::rgconst = 1;
    chrondata::rgmod = 0;
    chrondata::savres = 1;
    chrondata::rgfy = 1901;
    chrondata::rgly = 1980;
    chrondata::rgnom = 100;
    chron::rg_given();
    ASSERT_EQ(mcf, 4);
    EXPECT_EQ(mnam(3), "Reg**");
    EXPECT_EQ(mnam(4), "Res**");
    chrondata::rgnom = 12;
    mcf = 359;
    chron::rg_given();
    EXPECT_EQ(mcf, 360);
    EXPECT_EQ(mnam(360), "Reg12"); // no room for the residuals, said
    chron::rg_given();
    EXPECT_EQ(mcf, 360); // a full store keeps nothing, said
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Regression: no room for Res12; the store holds 360 of its 360 series: "
                         "make room with \"Delete File\" (\"Save Files\" keeps them first)",
                         "Regression: no room for Reg12 and Res12; the store holds 360 of its 360 "
                         "series: make room with \"Delete File\" (\"Save Files\" keeps them first)"}));

    mcf = 2;
    // refusals: no shared year, more columns than years, more than 360 columns
    struct Case {
        int fy, ly, xrf;
        const char* text;
    };
    for (const Case& c :
         {Case{1981, 1979, 1, "Regression: the chosen series share no year"},
          Case{1901, 1910, 1, "Regression: the period 1901-1910 holds 10 years: a period needs 11"},
          Case{1901, 1901, 1, "Regression: the period 1901-1901 holds 1 year: a period needs 11"},
          Case{1901, 1911, 10, "Regression: 11 valid years for 11 columns"},
          Case{1901, 1980, 360, "Regression: more than 360 columns"}}) {
        shown.clear();
        chrondata::rgfy = c.fy;
        chrondata::rgly = c.ly;
        chrondata::xrf = c.xrf;
        for (int i = 1; i <= c.xrf; ++i)
            chrondata::xro(i) = 2;
        chron::rg_given();
        EXPECT_EQ(mcf, 2) << c.text;
        EXPECT_EQ(shown, (std::vector<std::string>{c.text}));
    }
    // a predictor without spread (equal values, or equal up to rounding): named, nothing stored,
    // unless it is a nonzero level without the constant (then it is an ordinary column)
    chrondata::rgfy = 1901;
    chrondata::rgly = 1980;
    chrondata::xrf = 1;
    chrondata::xro(1) = 3;
    chrondata::rgmod = 0;
    struct Flat {
        int constant;
        double level, wobble;
        bool refused;
    };
    for (const Flat& f : {Flat{1, 2.5, 0.0, true}, Flat{0, 0.0, 0.0, true}, Flat{0, 2.5, 0.0, false},
                          Flat{1, 2.5, 1e-13, true}}) {
        mcf = 2;
        add_met("Flat", 1901, 80, [&](int y) { return f.level + f.wobble * (y % 3); });
        chrondata::rgconst = f.constant;
        shown.clear();
        testing::internal::CaptureStdout();
        chron::rg_given();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(mcf, f.refused ? 3 : 5) << f.constant << " " << f.level << " " << f.wobble;
        EXPECT_EQ(shown,
                  f.refused ? std::vector<std::string>{"Regression: Flat is constant over the 80 valid years"}
                            : std::vector<std::string>{});
    }
    chrondata::rgconst = 1;
    mcf = 2;
    // a period over 2000 years between bank series
    toplin = botlin = 0;
    add_crn("A", -500, 2600, [&](int) { return d(g); });
    add_crn("B", -500, 2600, [&](int) { return d(g); });
    chrondata::xco(1) = 1;
    chrondata::xro(1) = 2;
    chrondata::xrf = 1;
    chrondata::rgfy = -500;
    chrondata::rgly = 2099;
    shown.clear();
    chron::rg_given();
    EXPECT_EQ(icf, 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"Regression: the period is longer than 2000 years"}));
    // no constant over 1001 years: no permutation tests, and the mode button says so
    chrondata::rgconst = 0;
    chrondata::rgmod = 2;
    chrondata::rgfy = 1;
    chrondata::rgly = 1001;
    chron::rg_given();
    EXPECT_EQ(chrondata::rgmod, 0);
    EXPECT_EQ(label(422), "No Permutation");
    EXPECT_EQ(b(423).on, 0);
    EXPECT_EQ(icf, 4);
    // no predictor or no predictand: refused before any fit, nothing stored
    chrondata::xrf = 0;
    shown.clear();
    chron::rg_given();
    chrondata::xrf = 1;
    chrondata::xcf = 0;
    chron::rg_given();
    EXPECT_EQ(icf, 4);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Regression: no predictor chosen; choose them under \"Rows 'Xs'\"",
                                        "Regression: no predictand chosen; choose it under \"Column 'Y'\""}));
}

// The demo chronology on the summer temperatures of the demo climate files through the
// comparison menu: June, July and August are significant, parametrically and by permutation.
TEST_F(RgMenu, DemoChronologyOnSummerTemperatures) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met", "Journal.prn"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    journal = 1;
    toplin = 0;
    botlin = 1;
    click_button(354);
    click_button(415);
    click_entry(1, 6); // the chronology
    click_ok(415);
    click_button(416);
    click_entry(6, 8);
    click_entry(7, 8);
    click_entry(8, 8);
    click_entry(12, 8); // December, not related
    click_ok(416);
    click_button(418);
    click_ok(418);
    gfx::test::keys(" ");
    click_button(420);
    click_button(340);
    zibprocs::chron_menu();
    const auto lines = testsupport::lines_of("Journal.prn");
    int found = 0;
    for (const std::string& l : lines) {
        if (l.size() < 73 || l[1] != 'X')
            continue;
        const std::string name = core::rtrim(l.substr(6, 20));
        if (name == "climT.Jun" || name == "climT.Jul" || name == "climT.Aug") {
            ++found;
            EXPECT_EQ(l[60], '*') << l; // permutation probability
            EXPECT_EQ(l[72], '*') << l; // parametric
        } else if (name == "climT.Dec") {
            ++found;
            EXPECT_NE(l[72], '*') << l; // the generator gave December no part in growth
        }
    }
    EXPECT_EQ(found, 4);
    EXPECT_NE(mnam(mcf), "Reg1"); // the fitted series went to the bank
    EXPECT_EQ(wnam(icf), "Reg1");
}

// Every series the tools make in the bank (a mean, filtered copies, a normalised copy, principal
// components, a regression fit) saves with its values: the index save file loads back with
// them (Load Saved), and the Tucson copy holds each year with a value and a depth, none as the
// no-data code.
TEST_F(RgMenu, DerivedChronologiesSaveWithTheirValuesAndLoadBack) {
    toplin = botlin = 0;
    detdata::cdsp = 10;
    add_crn("AAA", 1801, 60, [](int y) { return 1.0 + 0.3 * std::sin(y * 0.7); });
    add_crn("BBB", 1811, 60, [](int y) { return 0.9 + 0.2 * std::cos(y * 0.4) + 0.1 * std::sin(y * 0.7); });
    int series = 1;
    auto op = [&](chron::Op o, const std::vector<int>& c) {
        testsupport::choose(c);
        chron::store_op(0, o, series, 446);
    };
    op(chron::Op::Mean, {1, 2});      // 3
    op(chron::Op::HighPass, {1});     // 4
    op(chron::Op::LowPass, {1});      // 5
    op(chron::Op::Normalise, {5});    // in place
    op(chron::Op::PrincComp, {1, 2}); // 6, 7
    chrondata::xco(1) = 1;
    chrondata::xcf = 1;
    chrondata::xro(1) = 2;
    chrondata::xrf = 1;
    chrondata::rgconst = 1;
    chrondata::rgmod = 0;
    chrondata::rgnom = 1;
    chrondata::rgfy = 1811;
    chrondata::rgly = 1860;
    ASSERT_TRUE(chron::rg_given()); // 8
    ASSERT_EQ(icf, 8);
    EXPECT_EQ(wnam(6), "PC01");
    EXPECT_EQ(wnam(8), "Reg1");
    for (int s = 3; s <= 8; ++s)
        EXPECT_EQ(chrondata::data.made_bank(s), 1) << s;

    // what went in, to three decimals
    struct Year {
        int s, y;
        bool ok;
        double v;
    };
    std::vector<Year> before;
    for (int s = 3; s <= 8; ++s)
        for (int y = cfy(s); y <= cly(s); ++y)
            before.push_back({s, y, okc(y - cfy(s) + 1, s) == 1, crn(y - cfy(s) + 1, s)});
    shown.clear();
    testsupport::choose({3, 4, 5, 6, 7, 8});
    b(446).label = core::pad("derived", kLabel);
    chron::store_op(0, chron::Op::Save, series, 446);
    EXPECT_EQ(shown.back(), "Saved saved.crn");
    for (int s = 3; s <= 8; ++s)
        EXPECT_EQ(chrondata::data.made_bank(s), 0) << "saved " << s;

    // the Tucson copy: the series whose values its decade lines hold (-0.999..9.999), each year
    // with a value as it went in; the others left out whole and named, never clamped
    std::vector<int> kept;
    std::string out;
    for (int s = 3; s <= 8; ++s) {
        const bool fits = std::all_of(before.begin(), before.end(), [&](const Year& y) {
            return y.s != s || !y.ok || (std::round(y.v * 1000) >= -999 && std::round(y.v * 1000) <= 9999);
        });
        if (fits)
            kept.push_back(s);
        else
            out += (out.empty() ? "" : ", ") + core::rtrim(wnam(s));
    }
    ASSERT_FALSE(kept.empty());
    ASSERT_LE(6 - kept.size(), 4u);
    EXPECT_NE(
        std::find(shown.begin(), shown.end(),
                  "saved.crn - " + out +
                      " left out: values beyond -0.999 to 9.999 do not fit its decade lines; derived.ind "
                      "holds them"),
        shown.end())
        << testing::PrintToString(shown);
    icf = 0;
    crcsutil::read_index("saved.crn");
    ASSERT_EQ(icf, static_cast<int>(kept.size()));
    for (const Year& y : before) {
        const auto at = std::find(kept.begin(), kept.end(), y.s);
        if (at == kept.end())
            continue;
        const int s = static_cast<int>(at - kept.begin()) + 1, r = y.y - cfy(s) + 1;
        ASSERT_EQ(okc(r, s), y.ok ? 1 : 0) << wnam(s) << " " << y.y;
        if (y.ok) // -0.999, the missing-value code, is written as -0.998
            EXPECT_NEAR(crn(r, s), std::max(std::round(y.v * 1000), -998.0) / 1000, 1e-9)
                << wnam(s) << " " << y.y;
    }
    // the index save file through Load Saved: every value back
    b(446).label = core::pad("derived", kLabel);
    chron::store_op(0, chron::Op::Load, series, 446);
    ASSERT_EQ(icf, 6);
    EXPECT_EQ(wnam(6), "Reg1");
    for (const Year& y : before) {
        const int s = y.s - 2, r = y.y - cfy(s) + 1;
        ASSERT_EQ(okc(r, s), y.ok ? 1 : 0) << wnam(s) << " " << y.y;
        if (y.ok)
            EXPECT_NEAR(crn(r, s), y.v, 0.0005 + 1e-9) << wnam(s) << " " << y.y;
    }
}

// A predictand without spread is refused by name as a predictor is (with the constant, or all
// zero); so is a predictor that the constant and the predictors before it make up ("Singular
// matrix" naming it). A refusal appends nothing to the journal, stores nothing and leaves no
// "Cont" wait: the click after it is the menu's.
TEST_F(RgMenu, RefusalsNameTheSeriesAndLeaveNoWait) {
    toplin = botlin = 1;
    journal = 1;
    std::mt19937 g(4);
    std::normal_distribution<double> d;
    std::vector<double> a(60), c(60);
    for (int i = 0; i < 60; ++i) {
        a[static_cast<std::size_t>(i)] = d(g);
        c[static_cast<std::size_t>(i)] = d(g);
    }
    add_met("Level", 1901, 60, [](int) { return 50.0; });                                   // 1
    add_met("AAA", 1901, 60, [&](int y) { return a[static_cast<std::size_t>(y - 1901)]; }); // 2
    add_met("CCC", 1901, 60, [&](int y) { return c[static_cast<std::size_t>(y - 1901)]; }); // 3
    add_met("Sum", 1901, 60, [&](int y) { // 4 = 2 AAA - CCC + 1
        return 2 * a[static_cast<std::size_t>(y - 1901)] - c[static_cast<std::size_t>(y - 1901)] + 1;
    });
    add_met("Zero", 1901, 60, [](int) { return 0.0; });   // 5
    add_met("Ring", 1901, 60, [&](int) { return d(g); }); // 6
    add_met("Mix", 1901, 60, [&](int y) {                 // 7 = 2 AAA - 3 CCC
        return 2 * a[static_cast<std::size_t>(y - 1901)] - 3 * c[static_cast<std::size_t>(y - 1901)];
    });
    struct Case {
        int y;
        std::vector<int> xs;
        int constant;
        std::string text; // empty: the run goes ahead
    };
    const Case cases[] = {
        {1, {2}, 1, "Regression: the predictand Level is constant over the 60 valid years"},
        {5, {2}, 0, "Regression: the predictand Zero is constant over the 60 valid years"},
        {1, {2}, 0, ""}, // a level without the constant is a series to fit
        {6, {3, 2, 4}, 1, "Singular matrix: Sum is a linear combination of the constant, CCC, AAA"},
        {6, {4, 3, 2}, 0, ""}, // without the constant the three are apart
        {6, {2, 3, 7}, 0, "Singular matrix: Mix is a linear combination of AAA, CCC"},
        {6, {2, 5}, 0, "Regression: Zero is constant over the 60 valid years"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        mcf = 7;
        std::filesystem::remove("Journal.prn");
        std::ofstream("Journal.prn").put('\n');
        const auto journal_before = testsupport::lines_of("Journal.prn").size();
        click_button(415); // Column 'Y'
        click_entry(k.y, 8);
        click_ok(415);
        click_button(416);
        for (int x : k.xs)
            click_entry(x, 8);
        click_ok(416);
        if (k.constant == 0)
            click_button(413);
        click_button(418);
        click_ok(418);
        if (k.text.empty())
            gfx::test::keys(" "); // the report's "Cont"
        click_button(420);
        shown.clear();
        zibprocs::rg_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        if (k.text.empty()) {
            EXPECT_EQ(mcf, 8);
            EXPECT_EQ(chrondata::rgnom, 2);
            EXPECT_GT(testsupport::lines_of("Journal.prn").size(), journal_before);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{k.text});
            EXPECT_EQ(mcf, 7);
            EXPECT_EQ(chrondata::rgnom, 1);
            EXPECT_EQ(testsupport::lines_of("Journal.prn").size(), journal_before);
        }
    }
}

// The menu starts with nothing chosen: "Regress" then refuses, and one click on CCC under
// "Rows 'Xs'" makes CCC the only predictor. The predictand and the predictors are named under
// the list before the run.
TEST_F(RgMenu, OnlyTheClickedSeriesAreChosenAndNamed) {
    toplin = botlin = 1;
    std::mt19937 g(5);
    std::normal_distribution<double> d;
    for (const char* n : {"AAA", "BBB", "CCC"})
        add_met(n, 1901, 50, [&](int) { return d(g); });
    std::vector<std::vector<std::string>> seen;
    gfx::test::on_wait([&] {
        seen.push_back({});
        for (const char* head : {"Predictand Y: ", "Predictors X: "})
            for (const gfx::test::Text& t : gfx::test::texts_with(head))
                seen.back().push_back(t.text);
    });
    click_button(418); // Regress with nothing chosen: refused, no wait
    click_ok(418);
    click_button(415);
    click_entry(2, 8); // Y: BBB
    click_ok(415);
    click_button(416);
    click_entry(3, 8); // X: CCC
    click_ok(416);
    click_button(418);
    click_ok(418);
    gfx::test::keys(" "); // the report's "Cont"
    click_button(420);
    zibprocs::rg_menu();
    gfx::test::on_wait({});
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(shown,
              std::vector<std::string>{"Regression: no predictand chosen; choose it under \"Column 'Y'\""});
    ASSERT_EQ(chrondata::xrf, 1);
    EXPECT_EQ(chrondata::xro(1), 3);
    EXPECT_EQ(chrondata::xco(1), 2);
    EXPECT_EQ(mcf, 4);
    EXPECT_EQ(mnam(4), "Reg1");
    using V = std::vector<std::string>;
    const V none{"Predictand Y: none", "Predictors X: none"}, y{"Predictand Y: BBB", "Predictors X: none"},
        both{"Predictand Y: BBB", "Predictors X: CCC"};
    // a wait a click: the refusal has none of its own; the report's "Cont" is the fifth of "both"
    EXPECT_EQ(seen, (std::vector<V>{none, none, none, none, y, y, y, both, both, both, both, both}));
}

// Chosen series that share no year leave no period: the fields say "none", not a first year
// after the last, and a run is refused.
TEST_F(RgMenu, NoSharedYearShowsNoPeriod) {
    toplin = 0;
    botlin = 1;
    add_crn("Old", 1700, 51, [](int y) { return std::sin(y); }); // 1700-1750
    add_met("T", 1800, 100, [](int y) { return std::cos(y); });  // 1800-1899
    click_button(415);
    click_entry(1, 6);
    click_ok(415);
    click_button(416);
    click_entry(1, 8);
    click_ok(416);
    click_button(418);
    click_ok(418);
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"Regression: the chosen series share no year"});
    EXPECT_EQ(label(411), "none");
    EXPECT_EQ(label(412), "none");
    EXPECT_EQ(icf, 1);
}

} // namespace
