#include "compare/xcorr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/plots.h"
#include "compare/tables.h"
#include "compare/xc_display.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/compare_setup.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/settings.h"

namespace {

using namespace detdata;
using testsupport::add_met;

// Pearson correlation, written out.
double pearson(const std::vector<double>& x, const std::vector<double>& y, std::size_t from, std::size_t to) {
    double mx = 0, my = 0;
    const double n = static_cast<double>(to - from + 1);
    for (std::size_t i = from; i <= to; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = from; i <= to; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

class XcorrTest : public testsupport::ComparePage {
  protected:
    XcorrTest() : ComparePage("xcorr") {}
    static int add_crn(const std::string& name, int f, const std::vector<double>& v) {
        return testsupport::add_crn(name, f, v, 4);
    }
    static std::vector<double> noise(std::mt19937& g, int n) {
        std::normal_distribution<double> d;
        std::vector<double> v(static_cast<std::size_t>(n));
        for (auto& x : v)
            x = d(g);
        return v;
    }
    static void click_ok(int k) { gfx::test::click(2927, (b(k).y1 + b(k).y2) / 2); }
    // A click on the lower part of the column-name strip of the table over column position p.
    static void click_col(int p) { gfx::test::click(342 + 121 * (p - 1) + 60, 236); }
};

TEST_F(XcorrTest, PairsHalvesAndSignificance) {
    std::mt19937 g(1);
    const std::vector<double> a = noise(g, 100), c = noise(g, 100);
    std::vector<double> bb = noise(g, 100);
    for (std::size_t i = 0; i < 100; ++i)
        bb[i] += 0.6 * a[i];
    toplin = 0;
    botlin = 1;
    add_crn("A", 1901, a);                                                // 1901-2000
    add_met("B30", 1971, std::vector<double>(bb.begin() + 70, bb.end())); // 1971-2000: 30 years
    add_met("B29", 1972, std::vector<double>(bb.begin() + 71, bb.end())); // 29 years
    std::vector<double> gap(bb.begin() + 60, bb.end());
    gap[5] = -999.0; // 1966 and 1971-1978 missing
    for (int i = 0; i < 8; ++i)
        gap[static_cast<std::size_t>(10 + i)] = -999.0;
    add_met("Gap", 1961, gap); // 40 - 9 = 31 valid years
    add_met("C", 1901, c);
    // without spread over 100 years: constant, and equal up to rounding
    add_met("Flat", 1901, std::vector<double>(100, 1.5));
    std::vector<double> round(100, 1.5);
    for (std::size_t i = 0; i < 100; i += 3)
        round[i] += 1e-13;
    add_met("Round", 1901, round);
    chron::xcor_tab();
    EXPECT_EQ(chrondata::xcf, 1);
    EXPECT_EQ(chrondata::xrf, 6);
    EXPECT_NEAR(chrondata::xtt(1, 1), pearson(a, bb, 70, 99), 1e-12);
    EXPECT_NEAR(chrondata::xte(1, 1), pearson(a, bb, 70, 84), 1e-12);
    EXPECT_NEAR(chrondata::xtl(1, 1), pearson(a, bb, 85, 99), 1e-12);
    EXPECT_EQ(chrondata::xt95(1, 1), 1);
    EXPECT_EQ(chrondata::xtt(1, 2), 0.0);
    EXPECT_EQ(chrondata::xte(1, 2), 0.0);
    EXPECT_EQ(chrondata::xtl(1, 2), 0.0);
    EXPECT_EQ(chrondata::xt95(1, 2), chron::kNoCorr); // 29 pairs: no correlation
    // 31 pairs: the first half is pairs 1..16, the second pairs 16..31
    std::vector<double> x, y;
    for (int yr = 1961; yr <= 2000; ++yr) {
        const double v = gap[static_cast<std::size_t>(yr - 1961)];
        if (v == -999.0)
            continue;
        x.push_back(a[static_cast<std::size_t>(yr - 1901)]);
        y.push_back(v);
    }
    ASSERT_EQ(x.size(), 31u);
    EXPECT_NEAR(chrondata::xtt(1, 3), pearson(x, y, 0, 30), 1e-12);
    EXPECT_NEAR(chrondata::xte(1, 3), pearson(x, y, 0, 15), 1e-12);
    EXPECT_NEAR(chrondata::xtl(1, 3), pearson(x, y, 15, 30), 1e-12);
    EXPECT_EQ(chrondata::xcx, 1);
    EXPECT_EQ(chrondata::xcy, 1);
    for (int r : {5, 6}) {
        EXPECT_EQ(chrondata::xt95(1, r), chron::kNoCorr) << r;
        EXPECT_EQ(chrondata::xtt(1, r), 0.0) << r;
    }
    // shown as "--": the 29-pair row and the two without spread
    chron::plot_xc1();
    const auto dash = gfx::test::texts_with("  -- ");
    ASSERT_EQ(dash.size(), 3u);
    // and why, under the table
    const std::string note =
        "-- (no correlation): a pair needs 30 common years with values; 1 pair has fewer, "
        "at most 29; 2 pairs have a series constant over its common years";
    EXPECT_EQ(chron::xc_note(), note);
    const gfx::test::Text* under = gfx::test::find_text(note);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->x, 40);
    EXPECT_EQ(under->y, 240 + 46 * chrondata::lrow + 30);
    EXPECT_EQ(dash[1].y, dash[0].y + 46 * 3);
    EXPECT_EQ(dash[2].y, dash[0].y + 46 * 4);

    // critical values: n 30 without autocorrelation, any neff below 4, neff 18 for p 0.25
    EXPECT_NEAR(chron::crit95(30, 0.0), 0.3603, 5e-5);
    EXPECT_NEAR(chron::crit95(30, 0.9), 0.9611, 5e-5);
    EXPECT_NEAR(chron::crit95(30, 0.25), std::tanh(1.96 / std::sqrt(15.0)), 1e-15);
    // the flag: p from the lag-1 autocorrelations over the first n - 1 deviations; strictly above
    for (int n : {30, 45}) {
        std::vector<double> u = noise(g, n), w = noise(g, n);
        for (int i = 1; i < n; ++i) {
            u[static_cast<std::size_t>(i)] += 0.6 * u[static_cast<std::size_t>(i - 1)];
            w[static_cast<std::size_t>(i)] -= 0.3 * w[static_cast<std::size_t>(i - 1)];
        }
        auto lag1 = [n](const std::vector<double>& v) {
            double m = 0;
            for (double e : v)
                m += e;
            m /= n;
            double s = 0, q = 0;
            for (std::size_t i = 0; i + 1 < v.size(); ++i) {
                s += (v[i] - m) * (v[i] - m);
                q += (v[i] - m) * (v[i + 1] - m);
            }
            return q / s;
        };
        const double p = lag1(u) * lag1(w);
        const double neff = std::max(4.0, n * (1 - p) / (1 + p));
        const double rc = std::tanh(1.96 / std::sqrt(neff - 3));
        core::Vec1<double> uu(n), ww(n);
        for (int i = 1; i <= n; ++i) {
            uu(i) = u[static_cast<std::size_t>(i - 1)];
            ww(i) = w[static_cast<std::size_t>(i - 1)];
        }
        int flag = -1;
        chron::xc_b95(uu, ww, n, rc * (1 + 1e-9), flag);
        EXPECT_EQ(flag, 1) << n;
        chron::xc_b95(uu, ww, n, -rc * (1 + 1e-9), flag);
        EXPECT_EQ(flag, 1) << n;
        chron::xc_b95(uu, ww, n, rc * (1 - 1e-9), flag);
        EXPECT_EQ(flag, 0) << n;
        EXPECT_LT(p, 0.0); // opposite signs: neff above n
    }
}

TEST_F(XcorrTest, ClimateAgainstClimateHasAFlaggedDiagonal) {
    std::mt19937 g(4);
    toplin = botlin = 1;
    for (int s = 1; s <= 5; ++s)
        add_met("M" + std::to_string(s), 1901 + s, noise(g, s == 5 ? 29 : 60));
    chron::xcor_tab();
    for (int s = 1; s <= 4; ++s) {
        EXPECT_NEAR(chrondata::xtt(s, s), 1.0, 1e-12);
        EXPECT_EQ(chrondata::xt95(s, s), 1);
    }
    EXPECT_EQ(chrondata::xtt(5, 5), 0.0); // 29 years
    EXPECT_EQ(chrondata::xt95(5, 5), chron::kNoCorr);
    // no bank series: a table without rows
    botlin = 0;
    chron::xcor_tab();
    EXPECT_EQ(chrondata::xrf, 0);
    EXPECT_EQ(chrondata::xcf, 5);
}

// Chronologies of 21 years against themselves: every cell "--", the diagonal included; the menu
// says why as it opens (through core's hook) and the table shows it under its cells; with C and D
// (31 years in common) left out, no pair has them.
TEST_F(XcorrTest, EveryCellEmptySaysTheRule) {
    std::mt19937 g(5);
    toplin = botlin = 0;
    add_crn("A", 1970, noise(g, 21));
    add_crn("B", 1970, noise(g, 21));
    add_crn("C", 1960, noise(g, 31));
    add_crn("D", 1960, noise(g, 31));
    click_button(404);
    testsupport::Heard heard;
    zibprocs::xc_menu();
    // C and D share 31 years; every other pair at most 21. Sixteen cells hold six pairs (A-B and
    // B-A are one; a series against itself is none), five of them short.
    const std::string some =
        "-- (no correlation): a pair needs 30 common years with values; 5 pairs have fewer, "
        "at most 21";
    EXPECT_EQ(heard.said(), std::vector<std::string>{some});
    const std::string none =
        "-- (no correlation): a pair needs 30 common years with values; no pair here has them, at most 21";
    chrondata::xcf = chrondata::xrf = 3; // A, B and C: three pairs, C against itself none
    EXPECT_EQ(chron::xc_note(), none);
    chrondata::xcf = chrondata::xrf = 1; // A against itself alone
    EXPECT_EQ(chron::xc_note(), none);
    chrondata::xcf = chrondata::xrf = 2; // A and B alone
    EXPECT_EQ(chron::xc_note(), none);
    gfx::erase();
    chron::plot_xc1();
    EXPECT_EQ(gfx::test::texts_with("  -- ").size(), 4u);
    EXPECT_NE(gfx::test::find_text(chron::xc_note()), nullptr);
}

class XcorrMenu : public XcorrTest {
  protected:
    void SetUp() override {
        XcorrTest::SetUp();
        std::mt19937 g(8);
        toplin = botlin = 1;
        for (int s = 1; s <= 40; ++s)
            add_met("Met" + std::to_string(s), 1901, noise(g, 60));
    }
};

TEST_F(XcorrMenu, DeleteAndSelectColumnsKeepTheChosen) {
    click_button(395); // Delete Col
    click_col(5);
    click_col(2);
    click_ok(395);
    click_button(404);
    zibprocs::xc_menu();
    ASSERT_EQ(chrondata::xcf, 38);
    EXPECT_EQ(chrondata::xco(1), 1);
    EXPECT_EQ(chrondata::xco(2), 3);
    EXPECT_EQ(chrondata::xco(3), 4);
    EXPECT_EQ(chrondata::xco(4), 6);
    EXPECT_EQ(chrondata::xco(38), 40);
    EXPECT_EQ(b(403).on, 0);
    EXPECT_EQ(chs, 0);

    click_button(397); // Select Col: 5 then 3
    click_col(5);
    click_col(3);
    click_col(7);
    click_col(7);      // chosen twice: dropped again
    click_button(396); // Delete Row pending: column clicks no longer choose
    click_button(397);
    click_col(5);
    click_col(3);
    gfx::test::click(50, 250); // a row click while a column operation is pending: nothing
    click_ok(397);
    click_button(404);
    zibprocs::xc_menu(); // a new entry starts from all columns
    ASSERT_EQ(chrondata::xcf, 2);
    EXPECT_EQ(chrondata::xco(1), 5);
    EXPECT_EQ(chrondata::xco(2), 3);
    EXPECT_EQ(chrondata::xrf, 40);
    EXPECT_EQ(chrondata::xro(1), 1);

    click_button(398); // Select Row, nothing chosen: only clears the pending operation
    click_ok(398);
    click_button(396); // Delete Row 1 and 3
    gfx::test::click(100, 240 + 10);
    gfx::test::click(100, 240 + 46 * 2 + 10);
    click_ok(396);
    click_button(404);
    zibprocs::xc_menu();
    ASSERT_EQ(chrondata::xrf, 38);
    EXPECT_EQ(chrondata::xro(1), 2);
    EXPECT_EQ(chrondata::xro(2), 4);
}

TEST_F(XcorrMenu, ScrollingAndSlantedClicks) {
    click_button(393); // Right: 1 + 19 div 2 = 10, limited to 40 - 19 + 1 = 22
    click_button(393); // 19
    click_button(393); // 22
    click_button(394); // Down: min(max(1, 11), 1 + 15) = 11
    click_button(394); // 11
    click_button(404);
    zibprocs::xc_menu();
    EXPECT_EQ(chrondata::xcx, 22);
    EXPECT_EQ(chrondata::xcy, 11);
    EXPECT_EQ(chrondata::lcoll, 19);
    EXPECT_EQ(chrondata::lrow, 30);

    // with xcx = 1 again: a click near the top of the strip, along the slant of column 3
    click_button(395);
    gfx::test::click(342 + 121 * 2 + 60 - 236, 150); // carried right by 2 * 121 * 90 div 92 = 236
    click_button(404);
    zibprocs::xc_menu();
    ASSERT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 3); // uncarried, the click would lie over column 1
    // less than one cell left of the first column's lower edge: the first visible column
    click_button(395);
    gfx::test::click(342 - 100, 239);
    click_button(392); // Left
    click_button(391); // Up
    click_button(404);
    zibprocs::xc_menu();
    ASSERT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 1);
    EXPECT_EQ(chrondata::xcx, 1);
    EXPECT_EQ(chrondata::xcy, 1);

    // rows deleted until 10 remain: the first row shown is pulled back
    chrondata::xcy = 11;
    chrondata::xrf = 10;
    chron::plot_xc1();
    EXPECT_EQ(chrondata::xcy, 1);
    EXPECT_EQ(chrondata::lrow, 10);
    EXPECT_EQ(b(389).y2, 240 + 46 * 10);
}

TEST_F(XcorrMenu, ReportBlocksBlanksAndFailedOpen) {
    toplin = 1;
    botlin = 0;
    mcf = 13;
    std::mt19937 g(3);
    add_crn("Site one long name", 1901, noise(g, 60));
    add_crn("Short", 1980, noise(g, 20)); // too few years: no correlation, "--"
    chron::xcor_tab();
    chrondata::xtt(13, 1) = -1.0;
    chrondata::xt95(13, 1) = 1;
    // no "work" folder: made, the report said
    testsupport::Heard heard;
    gfx::test::keys(" ");
    chron::write_xctab();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved work/XCrep.prn"});
    auto lines = testsupport::lines_of("work/XCrep.prn");
    ASSERT_EQ(lines.size(), 1u + 2 * (3 + 2) + 2); // and what "--" means, after an empty line
    EXPECT_EQ(lines[0], "Cross Correlation tables");
    auto nm = [](int s) { return core::pad(core::cut("Met" + std::to_string(s), 12), 12); };
    EXPECT_EQ(lines[1],
              std::string(12, ' ') + nm(1) + "   " + nm(4) + "   " + nm(7) + "   " + core::rtrim(nm(10)));
    EXPECT_EQ(lines[2],
              std::string(17, ' ') + nm(2) + "   " + nm(5) + "   " + nm(8) + "   " + core::rtrim(nm(11)));
    EXPECT_EQ(lines[3],
              std::string(22, ' ') + nm(3) + "   " + nm(6) + "   " + nm(9) + "   " + core::rtrim(nm(12)));
    ASSERT_EQ(lines[4].size(), 72u);
    EXPECT_EQ(lines[4].substr(0, 12), "Site one lon");
    EXPECT_EQ(lines[4].substr(12, 5), " " + chron::xc_cell(chrondata::xtt(1, 1)));
    for (std::size_t k = 0; k < 12; ++k) // values apart: a blank before each
        EXPECT_EQ(lines[4][12 + 5 * k], ' ') << lines[4];
    std::string dashes;
    for (int k = 0; k < 12; ++k)
        dashes += "   --";
    EXPECT_EQ(lines[5], "Short       " + dashes);
    // the second block: one column, header lines 2 and 3 empty
    EXPECT_EQ(lines[6], std::string(12, ' ') + "Met13");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Site one lon -1.0" + std::string(55, ' '));
    EXPECT_EQ(lines[10], "Short" + std::string(10, ' ') + "--" + std::string(55, ' '));
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12],
              "-- (no correlation): a pair needs 30 common years with values; 13 pairs have fewer, "
              "at most 0");

    // blank where not significant: no "--" left, nor the note
    chrondata::blank95 = 1;
    gfx::test::keys(" ");
    chron::write_xctab();
    lines = testsupport::lines_of("work/XCrep.prn");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[10], "Short" + std::string(67, ' '));
    EXPECT_EQ(lines[9], "Site one lon -1.0" + std::string(55, ' ')); // flagged: significant
    // nor on the screen
    gfx::erase();
    chron::plot_xc1();
    EXPECT_TRUE(gfx::test::texts_with("--").empty());
    EXPECT_NE(gfx::test::find_text("-1.0"), nullptr);

    // the table shows -1.00 in four characters; a pair without a correlation "--" or blank
    chrondata::xcx = 13;
    chrondata::blank95 = 0;
    gfx::erase();
    chron::plot_xc1();
    EXPECT_EQ(chrondata::xcx, 1); // 13 columns fit: no scrolling
    const gfx::test::Text* m1 = gfx::test::find_text("-1.0");
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->x, 352 + 121 * 12);
    EXPECT_EQ(m1->y, 256);
    const auto dash = gfx::test::texts_with("  -- ");
    ASSERT_EQ(dash.size(), 13u); // the row of Short
    for (const auto& t : dash)
        EXPECT_EQ(t.y, 256 + 46);
    EXPECT_TRUE(gfx::test::texts_with("0.00").empty());
    EXPECT_EQ(chron::xc_cell(-0.45), "-.45");
    EXPECT_EQ(chron::xc_cell(0.454), "0.45");
    EXPECT_EQ(chron::xc_cell(-0.996), "-1.0");

    // "work" a file, not a folder: the error box, nothing written, nothing said saved
    std::filesystem::remove_all("work");
    std::ofstream("work") << "x\n";
    heard.clear();
    gfx::test::keys(" ");
    chron::write_xctab();
    EXPECT_TRUE(std::filesystem::is_regular_file("work"));
    ASSERT_EQ(heard.said().size(), 1u);
    EXPECT_TRUE(heard.said()[0].starts_with("Make directory work fail err =")) << heard.said()[0];
    // no columns: the title alone
    std::filesystem::remove("work");
    chrondata::xcf = 0;
    gfx::test::keys(" ");
    chron::write_xctab();
    EXPECT_EQ(testsupport::lines_of("work/XCrep.prn"),
              (std::vector<std::string>{"Cross Correlation tables"}));
}

// Names alike in their first 12 characters (Pinus_sylvestris_002 and _003) read apart in the
// report's columns and rows by the "_2" rule, said before the save.
TEST_F(XcorrMenu, ReportNamesAlikeInTwelveCharactersReadApart) {
    toplin = 0;
    botlin = 0;
    std::mt19937 g(5);
    for (const char* name : {"Pinus_sylvestris_002", "Pinus_sylvestris_003", "Picea"})
        add_crn(name, 1901, noise(g, 60));
    chron::xcor_tab();
    testsupport::Heard heard;
    gfx::test::keys("  ");
    chron::write_xctab();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"work/XCrep.prn - names that would read alike made unique: "
                                        "Pinus_sylvestris_003 as Pinus_sylv_2",
                                        "Saved work/XCrep.prn"}));
    const auto lines = testsupport::lines_of("work/XCrep.prn");
    ASSERT_EQ(lines.size(), 1u + 3 + 3);
    EXPECT_EQ(lines[1], std::string(12, ' ') + "Pinus_sylves");
    EXPECT_EQ(lines[2], std::string(17, ' ') + "Pinus_sylv_2");
    EXPECT_EQ(lines[3], std::string(22, ' ') + "Picea");
    EXPECT_EQ(lines[4].substr(0, 12), "Pinus_sylves");
    EXPECT_EQ(lines[5].substr(0, 12), "Pinus_sylv_2");
    EXPECT_EQ(lines[6].substr(0, 12), "Picea       ");

    // Rows of _003 and Picea only: _003 reads in its row as in its column, not as _002 does.
    chrondata::xrf = 2;
    chrondata::xro(1) = 2;
    chrondata::xro(2) = 3;
    heard.clear();
    gfx::test::keys("  ");
    EXPECT_TRUE(chron::write_xctab()); // this run's report is replaced without asking
    const auto again = testsupport::lines_of("work/XCrep.prn");
    ASSERT_EQ(again.size(), 1u + 3 + 2);
    EXPECT_EQ(again[4].substr(0, 12), "Pinus_sylv_2");
    EXPECT_EQ(again[5].substr(0, 12), "Picea       ");
    EXPECT_EQ(heard.said().size(), 2u);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// An earlier run's report and figure are asked about first and left byte for byte; the same
// click again at once ("Ok" of "Save XCrep", "Save .ps") replaces them.
TEST_F(XcorrMenu, SavesAskBeforeReplacingAnEarlierRunsFile) {
    std::filesystem::create_directory("work");
    fixtures::write_file("work/XCrep.prn", "earlier\n");
    fixtures::write_file("XCPlot.eps", "earlier\n");
    click_button(401); // Save XCrep
    click_ok(401);     // asked
    click_ok(401);     // replaced
    gfx::test::keys(" ");
    click_button(406); // Save .ps: asked
    click_button(406); // written
    gfx::test::keys(" ");
    click_button(404);
    testsupport::Heard heard;
    zibprocs::xc_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{
                  "work/XCrep.prn exists (not written in this run): click Ok again to replace it",
                  "Saved work/XCrep.prn",
                  "XCPlot.eps exists (not written in this run): click Save .ps again to "
                  "replace it",
                  "Saved XCPlot.eps"}));
    EXPECT_EQ(testsupport::lines_of("work/XCrep.prn").front(), "Cross Correlation tables");
    EXPECT_NE(fixtures::slurp("XCPlot.eps"), "earlier\n");
    EXPECT_EQ(b(401).hi, 0);
    EXPECT_EQ(b(403).on, 0);
}

TEST_F(XcorrMenu, DisplayListsAndEpsCopies) {
    EXPECT_EQ(chron::xc_bar(0.5), 145);
    EXPECT_EQ(chron::xc_bar(-0.3), -87);
    EXPECT_EQ(chron::xc_bar(0.2), 58);
    chron::xcor_tab();
    chrondata::xcf = 2;
    chrondata::xrf = 1;
    chrondata::xtt(1, 1) = 0.5;
    chrondata::xte(1, 1) = -0.3;
    chrondata::xtl(1, 1) = 0.2;
    b(402).hi = 1;
    gfx::erase();
    chron::plot_xc();
    // bars of the first column: full period 145 up, first half 87 down, second half 58 up
    struct Bar {
        int colour;
        double x1, x2, top, bottom;
    };
    const int base = 300 + 116;
    std::vector<Bar> want = {{11, 282 + 12, 282 + 108, base - 145.0, base},
                             {12, 282 + 24, 282 + 48, base, base + 87.0},
                             {9, 282 + 72, 282 + 96, base - 58.0, base}};
    for (const Bar& w : want) {
        bool hit = false;
        for (const auto& f : gfx::test::fills()) {
            if (f.colour != w.colour)
                continue;
            const auto [xl, xh] = std::minmax_element(f.x.begin(), f.x.end());
            const auto [yl, yh] = std::minmax_element(f.y.begin(), f.y.end());
            hit = hit || (*xl == w.x1 && *xh == w.x2 && *yl == w.top && *yh == w.bottom);
        }
        EXPECT_TRUE(hit) << w.colour;
    }
    EXPECT_NE(gfx::test::find_text("CROSS CORRELATION PLOT"), nullptr);
    EXPECT_EQ(gfx::test::find_text("CROSS CORRELATION PLOT")->x, 40 + 121);
    EXPECT_EQ(gfx::test::find_text("Met1")->y, 300 + 193); // the row name
    EXPECT_EQ(b(389).x2, 282);
    EXPECT_EQ(b(390).x2, 282 + 121 * 2);
    EXPECT_EQ(chrondata::ys, 233);

    b(402).hi = 0;
    gfx::erase();
    chron::plot_xc();
    EXPECT_NE(gfx::test::find_text("CROSS CORRELATION TABLE (uses available years)"), nullptr);
    EXPECT_EQ(gfx::test::find_text("0.50")->x, 352);
    EXPECT_EQ(chrondata::ys, 46);

    // "Save .ps" with the table, then with the bar plot, through the menu
    click_button(406);
    gfx::test::keys(" "); // after "Saved XCPlot.eps"
    click_button(402);
    click_button(406);
    gfx::test::keys(" ");
    click_button(404);
    testsupport::Heard heard;
    zibprocs::xc_menu();
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Saved XCPlot.eps", "Saved XCDisp.eps"}));
    EXPECT_EQ(b(406).hi, 0);
    EXPECT_EQ(b(399).on, 0); // hidden while the bar plot shows
    for (const char* f : {"XCPlot.eps", "XCDisp.eps"}) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        if (std::system("command -v gs >/dev/null 2>&1") == 0) {
            const std::string cmd =
                std::string("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage ") + f + " >gs.out 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << f;
        }
    }
    b(402).hi = 0;
    // A copy cut short by a failed write is said, and leaves the copy written before as it was.
    const auto earlier = testsupport::lines_of("XCPlot.eps");
    ASSERT_FALSE(earlier.empty());
    click_button(406);
    gfx::test::keys(" ");
    click_button(404);
    {
        const testsupport::FileSizeLimit limit(2000);
        testsupport::Heard cut;
        zibprocs::xc_menu();
        EXPECT_EQ(cut.said(), std::vector<std::string>{
                                  "XCPlot.eps not written (the earlier file is kept): File too large"});
    }
    EXPECT_EQ(testsupport::lines_of("XCPlot.eps"), earlier);
}

} // namespace
