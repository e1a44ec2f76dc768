// The Yamal1 set's band and correlation entries (22 to 30, 60) and its climate chain (48 to 56,
// in order: 48 writes the adjusted grid-box file the others read) through Sylvor's browser on the
// demo data, each followed by "Save this plot" and Continue: no missing-data message, every
// figure saved, the reports written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "platform/gfx.h"
#include "testing/browser_page.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_continue;
using testsupport::click_entry;

TEST(SylvorYamalBands, EntriesRunAndSave) {
    const testsupport::Heard heard; // what is said, pass after pass
    testsupport::SetsRoot root;
    root.enter();
    testsupport::open_browser();
    for (int entry : {22, 23, 24, 25, 26, 27, 28, 29, 30, 60, 48, 49, 50, 51, 52, 53, 54, 55, 56}) {
        click_entry(entry);
        click_continue();
        if (entry == 48 || entry == 55) // reports only
            continue;
        click_entry(2);
        click_continue();
    }
    EXPECT_THROW(zibprocs::tfigs_menu(3), gfx::test::ScriptEnded);
    gfx::test::clear_script();
    core::set_program(core::Program::kesta);
    for (const auto& m : heard.said())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
    for (int entry : {22, 23, 24, 25, 26, 27, 28, 29, 30, 60, 49, 50, 51, 52, 53, 54, 56})
        EXPECT_GT(fs::file_size("yamal/ym1" + std::to_string(entry) + ".eps"), 50000u) << entry;
    for (const char* report : {"PY_Clim.prn", "PY_Clim.dat", "ClimVar.prn", "climate.prn"})
        EXPECT_GT(fs::file_size(report), 0u) << report;
    EXPECT_TRUE(fs::exists("../../raw/yam/clim/AdjvT67.5N67.5E.dat"));
}

} // namespace
