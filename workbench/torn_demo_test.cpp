// The Tornetrask set through Sylvor's figure-set browser (set 6) on the demo data set: entries of
// each kind of study run without a message (taken from core's message listener), write their
// files, and "Save this plot" right after writes the figure.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/browser_page.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_continue;
using testsupport::click_entry;

TEST(SylvorTornDemo, EntriesOfEachKind) {
    testsupport::Heard heard; // what each entry's visit says
    const std::pair<int, const char*> entries[] = {{23, "S23.col"}, {31, "UpdateG08MXD.prn"}, {35, "S1.col"},
                                                   {40, "S6.col"},  {61, "Fig1.col"},         {53, "S15.col"},
                                                   {55, "S17.col"}, {51, "S13.col"}};
    for (const auto& [n, file] : entries) {
        SCOPED_TRACE(n);
        heard.clear();
        testsupport::SetsRoot root;
        root.enter();
        testsupport::open_browser();
        click_entry(n);
        for (int k = 0; k < 8; ++k)
            click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
        zibprocs::tfigs_menu(6);
        EXPECT_EQ(gfx::test::pending(), 0);
        gfx::test::clear_script();
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(file)) << file;
        char eps[32];
        std::snprintf(eps, sizeof eps, "vantle/irv%02d.eps", n);
        EXPECT_TRUE(fs::exists(eps)) << eps;
        core::set_program(core::Program::kesta);
    }
}

// Every entry of set 6 in one visit of the browser, with its "Continue" (and a few clicks more
// for the message boxes an entry shows), each screen checked for texts that overlap or leave
// their places.
TEST(SylvorTornDemo, EveryEntryLaidOut) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::open_browser();
    testsupport::every_entry_laid_out(6);
    gfx::test::clear_script();
    core::set_program(core::Program::kesta);
}

} // namespace
