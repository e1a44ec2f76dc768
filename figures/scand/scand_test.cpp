// Set 9's label table and module data.
#include "figures/scand/scand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/text.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/tthh_page.h"

namespace {

// The table samples the labels rather than listing all 90. It names ten of the blank entries, such
// as 3, 10 and 87, and the count of 26 below covers the other sixteen.
TEST(ScandLabels, TableOfNinetyLabels) {
    scand::scand_val();
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3)"},
        {4, "( 4) Fig1 Torn All v Living"},
        {9, "( 9) Fig6 Ages and Steps"},
        {10, "(10)"},
        {11, "(11) SM01 Long Step RCS"},
        {25, "(25) SM15 Ages and Slopes"},
        {26, "(26)"},
        {30, "(30)"},
        {31, "(31) TTHH Fig1 GCHN/CHTD"},
        {32, "(32) TTHH Fig2 raw ring"},
        {34, "(34) TTHH Fig4 NEXP CRNs"},
        {37, "(37) TTHH Fig7 Mean Tree"},
        {38, "(38)"},
        {39, "(39) TTHH slope adjusted"},
        {46, "(46) TTHH SigFree Counts"},
        {50, "(50)"},
        {52, "(52) Rescale TTHH"},
        {56, "(56) 32 Resp/Not mean raw"},
        {57, "(57) 34 Resp NEXP CRNs"},
        {58, "(58) 35 Resp SF NEXP"},
        {60, "(60)"},
        {61, "(61) 2RC01 Pith Offset"},
        {67, "(67) 2RC07 MRCS Random Reset"},
        {69, "(69)"},
        {71, "(71) SM201 RCS Power Trans"},
        {79, "(79)"},
        {80, "(80) EA Oak"},
        {86, "(86) TTHH Spline v CHTD"},
        {87, "(87)"},
        {89, "(89) Plot 7000 - 10yr SigFree"},
        {90, "(90) Plot 7000 - First diff"},
    };
    testsupport::expect_labels(scand::scnam, cases);
    // Every label is 30 characters and begins with its number, except entries 1 and 2; the blank
    // entries are the 26 the set leaves unbound.
    EXPECT_EQ(testsupport::bare_labels(scand::scnam).size(), 26u);
}

// The list of members is kept by hand, so a member added to scand::Data does not join it by
// itself.
TEST(ScandData, EveryMemberResetsToAFreshInstance) {
    testsupport::expect_resets("scand", scand::data, scand::reset,
                               {TR_DIRT(scand::scnam), TR_DIRT(scand::qx), TR_DIRT(scand::data.tthh_ready),
                                TR_DIRT(scand::data.methods_ready), TR_DIRT(scand::data.ptdev_ready),
                                TR_DIRT(scand::data.ucurve_ready), TR_DIRT(scand::data.sdev_ready),
                                TR_DIRT(scand::data.rand_ready), TR_DIRT(scand::data.torn_ready),
                                TR_DIRT(scand::data.torn_finn_ready), TR_DIRT(scand::data.sine_ready)});
}

namespace fs = std::filesystem;

// Gives the entries a small TTHH file to study, so that a real figure can be drawn and saved
// without the full data set.
class Scandv : public testsupport::TthhPage {
  protected:
    Scandv() : TthhPage("scandv") {}
    void SetUp() override {
        TthhPage::SetUp();
        std::vector<testsupport::TthhTree> trees;
        // Six trees in two name groups, 00T1 to 00T3 and UT4 to UT6; the year argument steps by
        // 20, from 1620 for t = 1 to 1720 for t = 6.
        for (int t = 1; t <= 6; ++t)
            trees.push_back(
                testsupport::tthh_tree(t <= 3 ? "00T" + std::to_string(t) : "UT" + std::to_string(t),
                                       1600 + 20 * t, 300, t % 3 == 0, t));
        testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", trees);
    }
    // Runs entry cur after prev, then clicks "Continue".
    static void run(int cur, int prev) {
        // The click is queued before the call because scandv does its waiting inside; a click made
        // afterwards would come too late to end the wait. The pending count of 0 then shows that
        // the click was used up.
        gfx::test::click(2800, 50);
        scand::scandv(cur, prev);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
};

TEST_F(Scandv, SaveThisPlotAndTheContinueWait) {
    // "Save this plot" first (prev 3, an empty entry) and twice in a row: pages of one line each,
    // the entry's no-figure line.
    run(2, 3);
    // With entry 2 as its own predecessor the file is named after it, Scan02.eps, and holds the
    // no-figure line, since entry 2 has no drawing of its own.
    run(2, 2);
    // Entry 34, then its figure saved.
    run(34, 2);
    EXPECT_TRUE(fs::exists("zzz.prn"));
    EXPECT_NE(gfx::test::find_text("a) NEXP Chronology"), nullptr);
    run(2, 34);
    for (const char* eps : {"scand/Scan03.eps", "scand/Scan02.eps", "scand/Scan34.eps"})
        ASSERT_TRUE(fs::exists(eps)) << eps;
    // Both pages hold a single line, so their sizes may differ by 200 bytes at most; the real
    // figure must be over three times as large, which tells a drawn page from a no-figure page.
    EXPECT_NEAR(double(fs::file_size("scand/Scan03.eps")), double(fs::file_size("scand/Scan02.eps")), 200);
    EXPECT_GT(fs::file_size("scand/Scan34.eps"), 3 * fs::file_size("scand/Scan03.eps"));
    EXPECT_EQ(detdata::b(271).hi, 1);
    EXPECT_EQ(detdata::b(272).on, 0);

    // An empty entry: a cleared page and the wait; 50 clicks beside "Continue" end it.
    for (int i = 0; i < 50; ++i)
        gfx::test::click(1000, 1000);
    // Called directly because run would queue a click on "Continue" and hide the limit on misses.
    // All 50 clicks must be consumed for the pending count to reach 0.
    scand::scandv(38, 2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(detdata::b(272).on, 0);
}

TEST_F(Scandv, NoScandFolderShowsTheOpenBox) {
    fs::remove_all("scand");
    run(34, 3);
    // The answer to the message box is queued before the save that opens it. The missing title
    // afterwards shows that the figure is not drawn when its file cannot be opened.
    answer(1);
    run(2, 34);
    EXPECT_FALSE(fs::exists("scand/Scan34.eps"));
    EXPECT_EQ(gfx::test::texts_with("Open scand/Scan34.eps fail err =").size(), 1u);
    EXPECT_EQ(gfx::test::find_text("a) NEXP Chronology"), nullptr);
}

} // namespace
