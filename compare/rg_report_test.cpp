/*
 * Checks the regression report by running rg_repj and reading back both of its outputs: the lines
 * of Journal.prn and the texts that gfx::test recorded with their positions. The fixture fills the
 * shared store, the settings and a RegFit with one base case, and each test changes what it needs
 * before the call. Keys for page turns have to be scripted before the report runs.
 */
#include "compare/rg_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/settings.h"

namespace {

using namespace detdata;

// The base case has an intercept, two predictors and a permutation of residuals, so element 1 of
// the fit arrays is the intercept and elements 2 and 3 belong to X 1 and X 2.
class RgReport : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::sylvor);
        // The report opens Journal.prn by its bare name, so each test runs in a working directory
        // of its own and finds no journal left by another.
        work.enter("rgrep");
        // The store and the settings are globals that outlive a test, so they are reset before the
        // values below are set.
        testsupport::reset_data();
        reset_settings();
        chrondata::reset();
        testsupport::open_test_page();
        mcf = 3;
        mnam(1) = "climT.Jul";
        mnam(2) = "climT.Jun";
        mnam(3) = "A predictor name over eighteen";
        icf = 1;
        wnam(1) = "SiteA";
        toplin = 1;
        botlin = 1;
        chrondata::xco(1) = 1;
        chrondata::xcf = 1;
        chrondata::xrf = 2;
        // The predictors are deliberately out of column order, so that a report mixing up the
        // predictor number k and the store column xro(k) would show the wrong name.
        chrondata::xro(1) = 3;
        chrondata::xro(2) = 2;
        chrondata::rgconst = 1;
        chrondata::rgmod = 2;
        chrondata::nperm = 999;
        chrondata::itail = 1;
        fit.b(1) = 1.5;
        fit.b(2) = -0.25;
        fit.b(3) = 123456.0;
        fit.t(1) = 12.0;
        fit.t(2) = -2.1;
        fit.t(3) = 0.5;
        fit.p(1) = 0.0;
        fit.p(2) = 0.05;
        // These two sit on either side of the 0.05 limit, which itself counts as significant; both
        // print as 0.05000.
        fit.p(3) = 0.0500001;
        fit.q(2) = 0.001;
        fit.q(3) = 0.62;
        fit.rsq = 0.45;
        fit.f = 1.0e6; // too wide for F12.5
        fit.pf = 0.001;
        fit.pfp = 0.2;
    }
    void TearDown() override {
        // Drops any scripted keys a test left over, so that they cannot answer a page turn in the
        // next one.
        gfx::test::clear_script();
        work.leave();
    }
    chron::RegFit fit;
    testsupport::WorkDir work;
};

TEST_F(RgReport, JournalLinesAtTheirPositions) {
    // An existing line shows that the report is appended and does not replace the file.
    std::ofstream("Journal.prn") << "earlier report\n";
    journal = 1;
    chron::rg_repj(60, fit);
    const std::string rule(60, '-');
    auto sp = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    // Right-justifies t in w columns, as the numeric fields of the report are.
    auto r = [&](const std::string& t, int w) { return sp(w - static_cast<int>(t.size())) + t; };
    const std::vector<std::string> want = {
        "earlier report",
        "",
        " REGRESSION REPORT",
        " Predictand Y = climT.Jul" + sp(11) + sp(5),
        " Years=  60  Constant 1  Predictors  2  Mode 2" + sp(15),
        // Rsq F9.5, F F12.5 (too wide), Prob F9.5 and its mark at 58
        " Rsq =" + r("0.45000", 9) + "  F =" + std::string(12, '*') + "  Prob (param) =" + r("0.00100", 9) +
            " *" + sp(2),
        " " + sp(34) + "Prob (perm)  =" + r("0.20000", 9) + "  " + sp(1),
        " Regression coefficients: Two-tailed test" + sp(20),
        " Permutations of residuals:" + r("999", 6) + sp(28),
        " " + rule,
        " Variable" + sp(24) + "Beta" + sp(10) + "t" + sp(5) + "P-perm" + sp(4) + "P-param" + sp(11),
        " " + rule + sp(20),
        " X    Intercept" + sp(12) + r("1.50000", 11) + r("12.00000", 11) + sp(12) + r("0.00000", 11) + " " +
            sp(8),
        // xro(1) = 3 is X 1 (column 2): the store's whole 20-character name, q with its mark at
        // 60, p 0.05 marked at 72
        " X 1  A predictor name ove " + r("-0.25000", 11) + r("-2.10000", 11) + r("0.00100", 11) + "*" +
            r("0.05000", 11) + "*" + sp(8),
        // X 2 (column 3): b too wide for F11.5; p 0.0500001 without a mark
        " X 2  climT.Jun" + sp(11) + " " + std::string(11, '*') + r("0.50000", 11) + r("0.62000", 11) + " " +
            r("0.05000", 11) + " " + sp(8),
        " " + rule + sp(20),
        "  * the parameter estimate is significant at the 0.05 level" + sp(22),
    };
    const std::vector<std::string> got = testsupport::lines_of("Journal.prn");
    // Stops here on a wrong count, because the loop indexes both vectors by the same i.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << i;
        // The first three lines are the earlier text, the blank line and the title, which are not
        // padded. The others have 40, 60 or 80 characters after one leading blank.
        if (i >= 3) {
            EXPECT_TRUE(got[i].size() == 41 || got[i].size() == 61 || got[i].size() == 81) << i;
        }
    }

    // screen pieces: the model line split at 1400, the gap after "Prob (perm)", heading words
    const gfx::test::Text* f = gfx::test::find_text("Prob (param) =  0.00100 *");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 1400);
    // Third line of the page: 100, 145, 190.
    EXPECT_EQ(f->y, 100 + 2 * 45);
    const gfx::test::Text* perm = gfx::test::find_text("Prob (perm)  =  0.20000");
    ASSERT_NE(perm, nullptr);
    EXPECT_EQ(perm->y, 100 + 3 * 45);
    // The permutation line at 235 is followed by a double step of 90, so this heading is at 325.
    EXPECT_EQ(gfx::test::find_text("Regression coefficients: Two-tailed test")->y, 100 + 3 * 45 + 90);
    for (auto [t, x] : std::vector<std::pair<const char*, int>>{
             {"Variable", 200}, {"Beta", 1000}, {"t", 1320}, {"P-Perm", 1500}, {"P_Param", 1820}})
        EXPECT_EQ(gfx::test::find_text(t)->x, x) << t;
    const gfx::test::Text* b = gfx::test::find_text("1.50000");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 950);
    // Value and mark are drawn as one piece, so the asterisk follows its number directly.
    EXPECT_EQ(gfx::test::find_text("0.00100*")->x, 1500);
}

// Predictors whose names differ only in their last characters (Pinus_sylvestris_002 and _003)
// read apart on the screen and in the journal, and the name stays clear of the coefficient.
TEST_F(RgReport, NamesAlikeAtTheirStartReadApart) {
    journal = 1;
    mnam(2) = "Pinus_sylvestris_002";
    mnam(3) = "Pinus_sylvestris_003";
    chron::rg_repj(60, fit);
    const auto got = testsupport::lines_of("Journal.prn");
    ASSERT_EQ(got.size(), 16u);
    // The 27 characters are the leading blank, columns 1-25 with the whole name, and the blank in
    // column 26 that parts it from the coefficient. Column 3 comes first because xro(1) is 3.
    EXPECT_EQ(got[12].substr(0, 27), " X 1  Pinus_sylvestris_003 ");
    EXPECT_EQ(got[13].substr(0, 27), " X 2  Pinus_sylvestris_002 ");
    for (const char* name : {"X 1  Pinus_sylvestris_003", "X 2  Pinus_sylvestris_002"}) {
        const gfx::test::Text* t = gfx::test::find_text(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->x, 200);
        // The coefficient piece starts at x = 950, so the drawn name has to end before it.
        EXPECT_LT(t->x + gfx::text_length(t->text, t->height), 950.0) << name;
    }
}

// Takes the other branch of each setting: the predictand name comes from wnam, the intercept row
// and the permutation line drop out, and the line with r appears because there is one predictor.
TEST_F(RgReport, OnePredictorWithoutConstantOrPermutation) {
    journal = 1; // Journal.prn missing: it is created
    chrondata::rgconst = 0;
    chrondata::rgmod = 0;
    chrondata::itail = 0;
    chrondata::xrf = 1;
    toplin = 0;
    chrondata::xro(1) = 2;
    // Without a constant the predictor itself is element 1.
    fit.b(1) = -0.7;
    fit.t(1) = -3.0;
    fit.p(1) = 0.004;
    fit.rsq = 0.25;
    // A NaN has to come out as twelve asterisks, the full width of the F field.
    fit.f = std::nan("");
    fit.pf = 1.0;
    chron::rg_repj(30, fit);
    const auto got = testsupport::lines_of("Journal.prn");
    // Two opening lines, nine up to the second rule, one predictor row, the closing rule and the
    // footnote.
    ASSERT_EQ(got.size(), 14u);
    EXPECT_EQ(got[2], " Predictand Y = SiteA" + std::string(20, ' '));
    EXPECT_EQ(got[3], " Years=  30  Constant 0  Predictors  1  Mode 0" + std::string(15, ' '));
    // r takes the sign of the predictor's coefficient
    EXPECT_EQ(got[4], "   r = -0.50000" + std::string(23, ' ') + "Two-tailed test:" + std::string(7, ' '));
    EXPECT_EQ(got[5], " Rsq =  0.25000  F =************  Prob (param) =  1.00000  " + std::string(2, ' '));
    EXPECT_EQ(got[6], " Regression coefficients: One-tailed test" + std::string(20, ' '));
    EXPECT_EQ(got[7], " No permutation test" + std::string(41, ' '));
    EXPECT_EQ(got[11], " X 1  climT.Jun               -0.70000   -3.00000" + std::string(12, ' ') +
                           "    0.00400*" + std::string(8, ' '));
    EXPECT_EQ(gfx::test::find_text("Prob (perm)  ="), nullptr);
}

TEST_F(RgReport, LongReportsPageAndJournalOffTouchesNothing) {
    journal = 1;
    chrondata::xrf = 45;
    for (int k = 1; k <= 45; ++k)
        chrondata::xro(k) = 2;
    // One key is enough: 57 lines are drawn, the 42nd at y = 1990, and the 43rd would start at
    // 2035, so it turns the page. The remaining 15 fit on the second page.
    gfx::test::keys(" ");
    chron::rg_repj(300, fit);
    // No key left means that the report did stop at the page turn and took the key.
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::find_text("Predictand Y = climT.Jul"), nullptr); // the first page was cleared
    // Title lines, lines up to the second rule, intercept, predictors, then closing rule and
    // footnote: 59 in all. Page turns leave no trace in the journal.
    EXPECT_EQ(testsupport::lines_of("Journal.prn").size(), 2u + 9u + 1u + 45u + 2u);
    // after the key the page holds the last lines from the top
    const gfx::test::Text* last =
        gfx::test::find_text("* the parameter estimate is significant at the 0.05 level");
    ASSERT_NE(last, nullptr);
    EXPECT_LT(last->y, 2000);
    for (const auto& t : gfx::test::texts())
        EXPECT_LE(t.y, 2045) << t.text;

    journal = 0;
    std::filesystem::remove("Journal.prn");
    // The window pages the same way with the journal off, so each further run needs a key of its
    // own.
    gfx::test::keys(" ");
    chron::rg_repj(300, fit);
    EXPECT_FALSE(std::filesystem::exists("Journal.prn"));
    std::ofstream("Journal.prn") << "kept\n";
    // The time would show a rewrite with equal content, and the comparison of lines below shows an
    // added or lost one.
    const auto when = std::filesystem::last_write_time("Journal.prn");
    gfx::test::keys(" ");
    chron::rg_repj(300, fit);
    EXPECT_EQ(std::filesystem::last_write_time("Journal.prn"), when);
    EXPECT_EQ(testsupport::lines_of("Journal.prn"), (std::vector<std::string>{"kept"}));
}

} // namespace
