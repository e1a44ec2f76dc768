// Set 9 through Sylvor's figure-set browser on the demo data set: every entry from 2 to 90 once,
// each bound one followed by "Save this plot", with no missing-data message; the reports and
// figures the bound entries write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/program.h"
#include "figures/scand/scand.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "testing/eps_box.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

void scand_demo_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

TEST(SylvorScandDemo, EveryEntryOnceAndEachBoundFigureSaved) {
    const int bound[] = {7,  14, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                         49, 52, 55, 56, 57, 58, 59, 64, 65, 66, 67, 68, 71, 84, 85, 86, 88, 89, 90};
    testsupport::SetsRoot root;
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    scand::reset();
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    testsupport::open_test_page();
    for (int n = 2; n <= 90; ++n) {
        scand_demo_click_entry(n);
        gfx::test::click(2800, 52);
        if (std::find(std::begin(bound), std::end(bound), n) != std::end(bound)) {
            scand_demo_click_entry(2);
            gfx::test::click(2800, 52);
        }
    }
    scand_demo_click_entry(1);
    zibprocs::tfigs_menu(9);
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    for (const auto& m : testsupport::messages())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
    for (const char* f : {"zzz.prn", "crns.crn", "Rescale_tthh.prn", "../../raw/tthh/tthh_origadj.raw",
                          "Tornedalen.prn", "Torn_Finn.prn"})
        EXPECT_TRUE(fs::exists(f)) << f;
    for (int n : bound) {
        char eps[32];
        std::snprintf(eps, sizeof eps, "scand/Scan%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
    }
    core::set_program(core::Program::kesta);
}

} // namespace
