// The site-study set's entries that read the current list entry or the US grid, run from
// Sylvor's figure-set browser on the demo data set with the demo list "plot1.fil": the density
// entry on its first file, the pith entry on its second, and the US box converter on a typed box.
// Nothing is said (messages taken from core's message listener); each writes its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/browser_page.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/start.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_continue;
using testsupport::click_entry;

class SylvorPlot1Demo : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.enter();
        testsupport::open_browser(plot::reset);
        detdata::lnam = "plot1.fil";
        ASSERT_TRUE(zibprocs::start_initt());
        ASSERT_EQ(detdata::nfil, 2);
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
    // Entry n of the site-study set with list entry `cf` current, then leaving the browser.
    static void run(int cf, int n, bool save) {
        detdata::cf = cf;
        if (save)
            testsupport::save_entry(n);
        else {
            click_entry(n);
            click_continue();
        }
        click_entry(1);
        zibprocs::tfigs_menu(2);
        EXPECT_EQ(gfx::test::pending(), 0) << n;
        gfx::test::clear_script();
    }
    testsupport::SetsRoot root_;
};

TEST_F(SylvorPlot1Demo, ListEntriesRunOnTheirFiles) {
    const testsupport::Heard heard;
    run(1, 3, true); // an empty page to compare with
    run(1, 18, true);
    EXPECT_EQ(core::rtrim(detdata::cnam(1)), "../../treerings/wsl/lot1.raw");
    ASSERT_TRUE(fs::exists("Plot/Plot18.eps"));
    EXPECT_GT(fs::file_size("Plot/Plot18.eps"), 3 * fs::file_size("Plot/Plot03.eps"));
    run(2, 8, false);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    // The pith report: a heading and one line per tree of the raw file, each tree matched.
    const std::string ppp = fixtures::slurp("Obzrel/obz1.ppp");
    int lines = 0;
    for (char c : ppp)
        lines += c == '\n';
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(ppp.find("nan"), std::string::npos);
}

TEST_F(SylvorPlot1Demo, UsGridBoxWritesEveryYear) {
    const testsupport::Heard heard;
    click_entry(24);
    gfx::test::click(700, 910); // latitude
    gfx::test::keys("35\r");
    gfx::test::click(700, 1045); // longitude
    gfx::test::keys("100\r");
    gfx::test::click(700, 800); // write
    click_continue();
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    const std::string met = fixtures::slurp("U35N100W.met");
    ASSERT_FALSE(met.empty());
    EXPECT_EQ(met.substr(0, met.find('\n')).substr(56), "18802005");
    EXPECT_NE(met.find("\n2005"), std::string::npos);
}

} // namespace
