// Set 2's label table and dispatcher: the labels as the set lists them, "Save this plot" with the
// set's EPS names, the Continue wait, and no "Plot" folder.
#include "figures/plot/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;

TEST(PlotLabels, TableOfNinetyLabels) {
    plot::plot_val();
    const testsupport::LabelCase cases[] = {
        {1, "Exit plot menu"},
        {2, "Save this plot"},
        {3, "(3)   read Pek data"},
        {8, "(8)   Obzrel Pith"},
        {9, "(9)"},
        {10, "(10)  Bax Oak"},
        {16, "(16)  Ux's Boot Errors"},
        {18, "(18) MND - year and age"},
        {19, "(19) Site RCSs (ARS.FIL)"},
        {25, "(25) QOR 3.0 Temp/Rain/Cloud"},
        {29, "(29) QORTEM4 High Limit"},
        {31, "(31) fast/slow separated"},
        {36, "(36) small/big together"},
        {50, "(50) Multi RAW & PTH"},
        {54, "(54) Read Oak (in plot.fil)"},
        {57, "(57) Ring mean density HER"},
        {61, "(61) NEXP SF off - (ars.fil)"},
        {72, "(72) Read year -month met"},
        {79, "(79) Read Duv's Climate"},
        {82, "(82) Save Vib's recons"},
        {88, "(88) KQ NEXP Hor/slope"},
        {90, "(90) KQ SF NEXP"},
    };
    testsupport::expect_labels(plot::plnam, cases);
    // Every label is 30 characters and from entry 3 on begins with its number; these 25 show only it.
    EXPECT_EQ(testsupport::bare_labels(plot::plnam, testsupport::Heads::plain),
              (std::set<int>{9,  14, 17, 20, 21, 30, 37, 38, 39, 40, 41, 43, 47,
                             56, 58, 59, 60, 64, 67, 73, 74, 75, 83, 84, 87}));
}

TEST(PlotData, EveryMemberResetsToAFreshInstance) {
    testsupport::expect_resets("plot", plot::data, plot::reset,
                               {TR_DIRT(plot::plnam), TR_DIRT(plot::errors_ready), TR_DIRT(plot::rcs_ready),
                                TR_DIRT(plot::smooth_ready), TR_DIRT(plot::data.baxoak_ready),
                                TR_DIRT(plot::data.bax_first), TR_DIRT(plot::data.bax_rows),
                                TR_DIRT(plot::data.obzrel_ready), TR_DIRT(plot::data.obzrelx_ready),
                                TR_DIRT(plot::data.can_exp_ready), TR_DIRT(plot::data.sort_dec_ready),
                                TR_DIRT(plot::data.sfindex_ready), TR_DIRT(plot::data.can_exp_file)});
}

class PlPlot : public testsupport::SetPage {
  protected:
    PlPlot() : SetPage("pl_plot", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
    // Runs entry cur after prev, then clicks "Continue".
    static void run(int cur, int prev) {
        gfx::test::click(2800, 50);
        plot::pl_plot(cur, prev);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(detdata::b(272).on, 0);
    }
};

TEST_F(PlPlot, SaveThisPlotWritesTheNoFigureLineUntilStudiesDraw) {
    detdata::b(271).hi = 0;
    run(2, 3);  // first click after the browser opens
    run(2, 2);  // twice in a row
    answer(2);  // entry 46's study ends on its missing list file
    run(46, 2); // studies without a drawing routine
    run(2, 46);
    run(55, 2);
    run(2, 55);
    EXPECT_EQ(detdata::figm.substr(0, 9), "Plot/Plot");
    // Each page holds its entry's no-figure line alone: a page of one text line.
    for (const char* eps : {"Plot/Plot03.eps", "Plot/Plot02.eps", "Plot/Plot46.eps", "Plot/Plot55.eps"}) {
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_NEAR(double(fs::file_size(eps)), double(fs::file_size("Plot/Plot03.eps")), 4000) << eps;
    }
    // The label grid is not the set's to highlight.
    EXPECT_EQ(detdata::b(271).hi, 0);
}

TEST_F(PlPlot, EmptyEntryClearsThePageAndFiftyClicksEndTheWait) {
    gfx::messag("old page", 100, 100);
    for (int i = 0; i < 50; ++i)
        gfx::test::click(1000, 1000);
    plot::pl_plot(37, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(detdata::b(272).on, 0);
    EXPECT_EQ(gfx::test::find_text("old page"), nullptr);
    EXPECT_NE(gfx::test::find_text("Continue"), nullptr);
}

// Help in the wait explains "Continue", and nothing over the figure: not the browser's grid,
// whose shown flag stays set under it.
TEST_F(PlPlot, ContinueWaitHelpExplainsContinueOnly) {
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    gfx::test::help(2800, 50);
    gfx::test::help(1000, 1000);
    run(37, 3);
    std::vector<std::string> titles;
    for (const auto& t : gfx::test::texts())
        if (t.x == 88 && t.y == 1822)
            titles.push_back(core::rtrim(t.text));
    EXPECT_EQ(titles, std::vector<std::string>{"Continue"});
}

TEST_F(PlPlot, NoPlotFolderShowsTheOpenBox) {
    testsupport::expect_open_box(plot::pl_plot, "Plot", 37, "Plot/Plot37.eps");
    EXPECT_EQ(detdata::b(272).on, 0);
}

// Before a list is read no list entry is current (cf 0): the entries on the current entry's file
// say first which list holds their inputs, then their input missing, as for a file that is not
// there, and end.
TEST_F(PlPlot, EntriesOnTheCurrentFileBeforeAList) {
    detdata::cf = 0;
    const testsupport::Heard heard;
    answer(2);
    run(8, 2);
    answer(3);
    run(18, 2);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Choose the list plot1.fil and its file 2 on the main menu first",
                                        "'' - Does not exist",
                                        "Choose the list plot1.fil and its file 1 on the main menu first",
                                        "'raw' - Does not exist", "Site data missing - study ended"}));
}

} // namespace
