// The Yamal1 set's Polar Urals entries (6, 31 to 43) through Sylvor's browser on the demo data,
// each followed by "Save this plot" and Continue: no missing-data message (the update header's
// mistyped tree name is the only message, once for each entry that reads it), every figure
// saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST(SylvorYamalPolar, EntriesRunAndSave) {
    const testsupport::Heard heard; // what is said, pass after pass
    testsupport::SetsRoot root;
    root.enter();
    testsupport::open_browser();
    const std::vector<int> entries = {6, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    for (int entry : entries) {
        click_entry(entry);
        if (entry == 6 || entry == 35 || entry == 36)
            click_continue(); // the header message's wait
        click_continue();
        click_entry(2);
        click_continue();
    }
    EXPECT_THROW(zibprocs::tfigs_menu(3), gfx::test::ScriptEnded);
    gfx::test::clear_script();
    core::set_program(core::Program::kesta);
    for (const auto& m : heard.said())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
    for (int entry : entries)
        EXPECT_GT(fs::file_size((entry < 10 ? "yamal/ym10" : "yamal/ym1") + std::to_string(entry) + ".eps"),
                  50000u)
            << entry;
    EXPECT_TRUE(fs::exists("Fig5.col"));
    EXPECT_TRUE(fs::exists("zzz.prn"));
}

} // namespace
