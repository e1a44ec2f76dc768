// Test support of Sylvor's figure-set browser on the test page: Sylvor with fresh module data and
// its set tables, and scripted clicks on the browser's list (entry 1 leaves the browser, entry 2
// is "Save this plot") and on its "Continue" button.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace testsupport {

// Sylvor with a fresh store and default settings, `more` (unless null) resetting further module
// data, the sets' tables and labels, and the test page.
inline void open_browser(void (*more)() = nullptr) {
    core::set_program(core::Program::sylvor);
    reset_all();
    if (more != nullptr)
        more();
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    open_test_page();
}

// Clicks entry n of the browser's list (30 rows a column, columns 733 page units apart).
inline void click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

// Clicks the browser's "Continue".
inline void click_continue() { gfx::test::click(2800, 52); }

// Scripts entry n with its "Continue", then "Save this plot" with its "Continue".
inline void save_entry(int n) {
    click_entry(n);
    click_continue();
    click_entry(2);
    click_continue();
}

// Entry n of set `set` run through the browser: the entry, "Save this plot", then leaving.
inline void run_entry(int set, int n) {
    save_entry(n);
    click_entry(1);
    zibprocs::tfigs_menu(set);
}

// Scripts every entry of set `set` from 2 to 90 with its "Continue" and three clicks more for the
// message boxes an entry may show, then leaving; `check` names each entry's screens.
inline void script_every_entry(int set, LayoutCheck& check) {
    check.mark("set " + std::to_string(set) + " opened");
    for (int n = 2; n <= 90; ++n) {
        check.mark("set " + std::to_string(set) + " entry " + std::to_string(n));
        click_entry(n);
        for (int k = 0; k < 4; ++k)
            click_continue();
    }
    click_entry(1);
}

// Every entry of set `set` in one visit of the open browser, each screen checked for texts that
// overlap or leave their places: nothing said, every click used.
inline void every_entry_laid_out(int set, std::vector<LayoutAllowance> allowed = {}) {
    stand::axis_settings(20); // the axis settings Sylvor starts with
    const Heard heard;
    LayoutCheck layout(std::move(allowed));
    script_every_entry(set, layout);
    zibprocs::tfigs_menu(set);
    layout.expect_none();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(gfx::test::pending(), 0);
}

// A test working in a fresh copy of the figure sets with Sylvor's browser open on the test page;
// at the end the script left is dropped and Kesta is the program again.
class BrowserInSets : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.enter();
        open_browser();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
    SetsRoot root_;
};

} // namespace testsupport
