#include "reports/rfigs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

TEST(RfigsLabels, TableOfNinetyLabels) {
    core::set_program(core::Program::kesta);
    rfigs::rfig_val();
    for (int n = 1; n <= 90; ++n)
        EXPECT_EQ(rfigs::rfnam(n).size(), 30u) << n;
    EXPECT_EQ(rfigs::rfnam(1), core::pad("(1) Exit Figures Menu", 30));
    EXPECT_EQ(rfigs::rfnam(2), core::pad("(2) Save this plot", 30));
    EXPECT_EQ(rfigs::rfnam(4), core::pad("(4) Mean tree   (mean.fil)", 30));
    EXPECT_EQ(rfigs::rfnam(15), core::pad("(15) Trees by start (ars.fil)", 30));
    EXPECT_EQ(rfigs::rfnam(30), core::pad("(30) TRW Adjust (ars.fil)", 30));
    EXPECT_EQ(rfigs::rfnam(8), core::pad("(8)", 30));
    EXPECT_EQ(rfigs::rfnam(26), core::pad("(26)", 30));
    EXPECT_EQ(rfigs::rfnam(45), core::pad("(45)", 30));
    EXPECT_EQ(rfigs::rfnam(90), core::pad("(90)", 30));
    int labelled = 0;
    for (int n = 1; n <= 90; ++n)
        labelled += core::rtrim(rfigs::rfnam(n)) != "(" + std::to_string(n) + ")";
    EXPECT_EQ(labelled, 18);

    core::set_program(core::Program::sylvor);
    rfigs::rfig_val();
    EXPECT_EQ(rfigs::rfnam(26), core::pad("(26) EPS Rep 2 RCS (ars.fil)", 30));
    EXPECT_EQ(rfigs::rfnam(27), core::pad("(27) EPS Rep 1 RCS (ars.fil)", 30));
    core::set_program(core::Program::kesta);
    rfigs::rfig_val();
    EXPECT_EQ(rfigs::rfnam(27), core::pad("(27)", 30));
}

class RfPlot : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("rfplot");
        testsupport::reset_data();
        testsupport::open_test_page();
        b(268) = {150, 30, 400, 75, core::pad("", kLabel), 1, 0};
        b(272) = {2700, 30, 2900, 75, core::pad("Continue", kLabel), 0, 1};
        fs::create_directories("rfigs");
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

TEST_F(RfPlot, SaveThisPlotWritesThePreviousEntrysFile) {
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 3);
    ASSERT_TRUE(fs::exists("rfigs/rfig03.eps"));
    EXPECT_EQ(gfx::test::texts_with("Saved rfigs/rfig03.eps").size(), 1u); // on the screen's page
    const std::string gs =
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage rfigs/rfig03.eps >/dev/null 2>&1";
    EXPECT_EQ(std::system(gs.c_str()), 0);
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 2);
    EXPECT_TRUE(fs::exists("rfigs/rfig02.eps"));
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 16);
    EXPECT_TRUE(fs::exists("rfigs/rfig16.eps"));
    EXPECT_EQ(gfx::test::texts_with("Saved rfigs/rfig16.eps").size(), 1u);
    EXPECT_EQ(figm, "rfigs/rfig16.eps");
    EXPECT_EQ(b(272).on, 0);
}

// "Save this plot" over a figure file of an earlier run asks, naming the entry's label, leaves
// the file as it is and returns without the Continue wait; the same click next writes it.
TEST_F(RfPlot, SaveOverAnEarlierRunsFileAsksFirst) {
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0\n% an earlier run's figure\n";
    fixtures::write_file("rfigs/rfig03.eps", earlier);
    testsupport::Heard heard;
    stand::action_came(); // the browser's click
    rfigs::rf_plot(2, 3);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"rfigs/rfig03.eps exists (not written in this run): click "
                                       "(2) Save this plot again to replace it"});
    EXPECT_EQ(fixtures::slurp("rfigs/rfig03.eps"), earlier);
    EXPECT_EQ(b(272).on, 0);
    EXPECT_TRUE(gfx::test::texts_with("Saved").empty());
    stand::action_came();
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_NE(fixtures::slurp("rfigs/rfig03.eps"), earlier);
    EXPECT_EQ(gfx::test::texts_with("Saved rfigs/rfig03.eps").size(), 1u);
}

// A figure file cut short by a failed write (the file-size limit) is not said to be saved, and
// the cut file is not left as a figure.
TEST_F(RfPlot, SaveThisPlotCutShortIsNotSaid) {
    gfx::test::click(2800, 50);
    {
        const testsupport::FileSizeLimit limit(2000);
        rfigs::rf_plot(2, 3);
    }
    EXPECT_FALSE(fs::exists("rfigs/rfig03.eps"));
    EXPECT_EQ(gfx::test::texts_with("rfigs/rfig03.eps not written").size(), 1u);
    EXPECT_TRUE(gfx::test::texts_with("Saved").empty());
}

TEST_F(RfPlot, UnboundEntryShowsContinueAndWaitsForIt) {
    gfx::test::click(100, 1000); // outside: the wait goes on
    gfx::test::help(2800, 50);   // help on the button does not end the wait
    gfx::test::click(2700, 75);  // its corner
    gfx::test::click(100, 100);  // left in the script
    rfigs::rf_plot(8, 3);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(mous, 272);
    // The button at each of its two passes and the title of its help.
    EXPECT_EQ(gfx::test::texts_with("Continue").size(), 3u);
    EXPECT_EQ(b(272).on, 0);
}

// Help in the wait explains "Continue", and nothing over the figure: not the name list, whose
// shown flag stays set under it.
TEST_F(RfPlot, ContinueWaitHelpExplainsContinueOnly) {
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    b(264) = {200, 200, 2400, 1700, core::pad("", kLabel), 1, 0};
    gfx::test::help(2800, 50);
    gfx::test::help(1000, 1000);
    gfx::test::click(2800, 50);
    rfigs::rf_plot(8, 3);
    std::vector<std::string> titles;
    for (const auto& t : gfx::test::texts())
        if (t.x == 88 && t.y == 1822)
            titles.push_back(core::rtrim(t.text));
    EXPECT_EQ(titles, std::vector<std::string>{"Continue"});
}

TEST_F(RfPlot, FiftyClicksElsewhereEndTheWait) {
    for (int i = 0; i < 51; ++i)
        gfx::test::click(100, 1000);
    rfigs::rf_plot(45, 3);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(mous, 0);
    EXPECT_EQ(b(272).on, 0);
}

} // namespace

namespace {

TEST_F(RfPlot, SaveWithoutTheFolderShowsTheOpenError) {
    fs::remove_all("rfigs");
    gfx::test::click(100, 2000); // the error box
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 7);
    EXPECT_EQ(gfx::test::texts_with("Open rfigs/rfig07.eps fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("rfigs"));
    EXPECT_TRUE(gfx::test::texts_with("Saved").empty());
    EXPECT_EQ(gfx::test::pending(), 0);
}

// Sylvor's dispatcher: the tree figure in Sylvor's layout, at most 500 rows.
TEST_F(RfPlot, SylvorTreeFigure) {
    core::set_program(core::Program::sylvor);
    for (int i = 1; i <= 600; ++i)
        testsupport::append_series("T" + std::to_string(i), 1800 + i % 50, 40);
    cf = 1;
    cnam(1) = "site.raw";
    gfx::test::click(2800, 50);
    rfigs::rf_plot(15, 3);
    EXPECT_EQ(nc, 600);
    EXPECT_EQ(cfy(1), 1800); // taken again from the store
    EXPECT_EQ(cly(1), 1888);
    int rows = 0;
    for (const auto& l : gfx::test::lines())
        rows += l.colour == 12 && l.y1 == l.y2 && l.width == 1 ? 1 : 0;
    EXPECT_GE(rows, 500);
    EXPECT_LT(rows, 510); // the bars; the button outlines are few
    EXPECT_EQ(gfx::test::find_text("Pith Estimates")->x, 400);
    EXPECT_EQ(gfx::test::find_text("Pith Estimates")->y, 100);
    core::set_program(core::Program::kesta);
}

} // namespace
