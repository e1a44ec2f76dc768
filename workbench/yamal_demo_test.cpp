// Sylvor's own sets 3 ("Yamal1") and 5 ("Odds") through its main menu on the demo data set: each
// browser opens, "Save this plot" writes the figure of entry 3 (the entry counted as chosen
// when the browser opens), Continue, entry 1 leaves; "Quit" ends with status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/sylvor_start.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "workbench/start.h"

namespace {

namespace fs = std::filesystem;

// The main menu's button k (455 to 466 in one column).
void yamal_menu(int k) { gfx::test::click(2700, 352 + 60 * (k - 455)); }

TEST(SylvorYamalDemo, BothSetsSaveAndLeave) {
    const testsupport::Heard heard; // what is said, pass after pass
    testsupport::SetsRoot root;
    root.enter();
    testsupport::reset_sylvor();
    gfx::test::enable();
    // Options of horizontal-line detrending, a quick curve fit for the start step.
    core::set_program(core::Program::sylvor);
    detdata::reset_options();
    detdata::idt = 5;
    crcsutil::write_first_default();
    detdata::reset_options();
    detdata::reset_settings();
    for (const int set : {460, 462}) {
        yamal_menu(set);
        gfx::test::click(300, 260); // entry 2: "Save this plot"
        gfx::test::click(2800, 52); // Continue
        gfx::test::click(300, 210); // entry 1: leave
    }
    gfx::test::click(2700, 52); // Quit
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    EXPECT_TRUE(fs::exists("yamal/ym103.eps"));
    EXPECT_TRUE(fs::exists("other/oth03.eps"));
    for (const auto& m : heard.said())
        ADD_FAILURE() << m;
    core::set_program(core::Program::kesta);
}

} // namespace
