// The Polar Urals uncertainty set through Sylvor's figure-set browser (set 4) on the demo data
// set: every entry once, each followed by "Continue", and "Save this plot" right after each entry
// that draws; no missing-data message, the bootstrap files and the figures written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

// Found by the layout check, not yet mended: each needs a decision on its figure's layout.
const std::vector<testsupport::LayoutAllowance> kUralsLayout = {
    {"0.6", "0.4", "entry 77: the level labels of two axis systems on one frame meet"},
};

void urals_demo_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

TEST(SylvorUralsDemo, EveryEntryOnce) {
    const int drawn[] = {12, 15, 16, 17, 18, 22, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                         42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                         61, 62, 63, 64, 65, 66, 67, 68, 69, 74, 75, 76, 77, 78, 79, 80};
    testsupport::SetsRoot root;
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    zibprocs::zib_setup();
    testsupport::open_test_page();
    detdata::lnam = "ars.fil";
    ASSERT_TRUE(zibprocs::start_initt());
    const std::string data = core::trim(detdata::cnam(detdata::cf));
    testsupport::LayoutCheck layout(kUralsLayout);
    layout.mark("set 4 opened");
    for (int n = 2; n <= 90; ++n) {
        layout.mark("set 4 entry " + std::to_string(n));
        urals_demo_click_entry(n);
        gfx::test::click(2800, 52);
        if (std::find(std::begin(drawn), std::end(drawn), n) != std::end(drawn)) {
            layout.mark("set 4 entry 2 after " + std::to_string(n));
            urals_demo_click_entry(2);
            gfx::test::click(2800, 52);
        }
    }
    urals_demo_click_entry(1);
    zibprocs::tfigs_menu(4);
    layout.expect_none();
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    EXPECT_TRUE(testsupport::messages().empty());
    // Entry 18 makes the Urals file the current one, so entry 22 after it bootstraps that file.
    for (const std::string& file :
         {std::string("Saved.boot"), std::string("Saved.bootc"), data + "boot",
          std::string("../../raw/ural/urals.rawbootc"), std::string("yamal/ym203.eps"),
          std::string("Urals.boot"), std::string("zzz.prn"), std::string("PY_Chrons.prn"),
          std::string("UTab1.prn")})
        EXPECT_TRUE(fs::exists(file)) << file;
    // Thirteen rescaling blocks, each finite, and the adjusted files beside their groups.
    const std::string report = fixtures::slurp("Rescale_Pol.prn");
    int blocks = 0;
    for (std::size_t at = report.find("Mean adj"); at != std::string::npos;
         at = report.find("Mean adj", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 13);
    for (const char* bad : {"nan", "inf", "*", "Not adjusted"})
        EXPECT_EQ(report.find(bad), std::string::npos) << bad;
    EXPECT_TRUE(fs::exists("../../raw/polar/poula/polurootadj.mxd"));
    EXPECT_TRUE(fs::exists("../../raw/polar/polaradj.raw"));
    // The table of 17 sites: pairs of 100 common years or more, none of them below 5 valued years.
    const std::string table = fixtures::slurp("UTab1.prn");
    EXPECT_EQ(table.find("2.00"), std::string::npos);
    EXPECT_EQ(table.find("nan"), std::string::npos);
    for (int n : drawn) {
        char eps[32];
        std::snprintf(eps, sizeof eps, "yamal/ym2%02d.eps", n);
        EXPECT_TRUE(fs::exists(eps)) << eps;
    }
    core::set_program(core::Program::kesta);
}

} // namespace
