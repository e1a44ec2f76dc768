// Set 2's curve-type, decade, principal-component and site-comparison entries through Sylvor's
// figure-set browser on the demo data set: each entry without a message, finite numbers in its
// files, then "Save this plot": a drawing for the entries that draw, an empty page for the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/browser_page.h"
#include "testing/eps_box.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_continue;
using testsupport::click_entry;
using testsupport::save_entry;

std::string slurp(const std::string& name) {
    std::ifstream in(name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SylvorSiteDivergenceDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.enter();
        testsupport::open_browser(plot::reset);
        // The demo list (its first file, 49 trees covering 1800-2000, the current entry).
        std::ifstream list("ars.fil");
        detdata::nfil = 0;
        for (std::string line; std::getline(list, line);)
            detdata::cnam(++detdata::nfil) = core::pad(core::rtrim(line), 60);
        detdata::cf = 1;
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
    testsupport::SetsRoot root_;
};

TEST_F(SylvorSiteDivergenceDemo, EntriesRunAndSaveTheirFigures) {
    const testsupport::Heard heard;
    click_entry(2); // an empty page to compare with
    click_continue();
    // Entry 19 last: it leaves the current entry at its all-site age curve (118).
    const int entries[] = {46, 61, 62, 63, 65, 66, 68, 88, 89, 90, 19};
    for (int n : entries) {
        save_entry(n);
    }
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(heard.said().empty()) << testing::PrintToString(heard.said());
    for (const char* file :
         {"zzz.prn", "Col.prn", "DivStats.prn", "SiteCompare.prn", "oak_dist.prn", "RCScrns.crn"}) {
        const std::string text = slurp(file);
        EXPECT_FALSE(text.empty()) << file;
        for (const char* bad : {"nan", "inf", "****"})
            EXPECT_EQ(text.find(bad), std::string::npos) << file << " " << bad;
    }
    EXPECT_NE(slurp("Journal.prn").find("PRINCIPLE COMPONENT REPORT"), std::string::npos);
    for (int n : entries) {
        char eps[32];
        std::snprintf(eps, sizeof eps, "Plot/Plot%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        if (n == 19 || n == 46 || n == 63)
            EXPECT_FALSE(testsupport::eps_figure(eps)) << eps;
        else
            EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
        const std::string text = slurp(eps);
        EXPECT_EQ(text.find("nan"), std::string::npos) << eps;
    }
}

} // namespace
