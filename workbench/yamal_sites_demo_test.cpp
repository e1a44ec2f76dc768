// Entry 3 of the Yamal1 set through Sylvor's browser on the demo data: the study, "Save this
// plot" of it, a blank entry, each followed by Continue, which is hidden again after each entry;
// no missing-data message; the same road from the main menu ends with "Quit" and status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "testing/browser_page.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/sylvor_start.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_entry;

void expect_no_missing(const testsupport::Heard& heard) {
    for (const auto& m : heard.said())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
}

class SylvorYamalSites : public ::testing::Test {
  protected:
    const testsupport::Heard heard; // what is said, pass after pass
    void SetUp() override {
        root_.enter();
        core::set_program(core::Program::sylvor);
        testsupport::reset_sylvor();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
    testsupport::SetsRoot root_;
};

// Each entry's road ends in the browser's wait for the next click: "Continue" is hidden by then.
TEST_F(SylvorYamalSites, ContinueHiddenAfterEachEntry) {
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    testsupport::open_test_page();
    const std::vector<std::vector<int>> roads = {{3}, {3, 2}, {3, 2, 12}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.size());
        for (int entry : road) {
            click_entry(entry);
            gfx::test::click(2800, 52); // Continue
        }
        EXPECT_THROW(zibprocs::tfigs_menu(3), gfx::test::ScriptEnded);
        EXPECT_EQ(detdata::b(272).on, 0);
    }
    expect_no_missing(heard);
    EXPECT_TRUE(fs::exists("yamal/ym103.eps"));
}

TEST_F(SylvorYamalSites, MainMenuRoadQuits) {
    gfx::test::enable();
    detdata::reset_options();
    detdata::idt = 5; // a quick curve fit for the start step
    crcsutil::write_first_default();
    detdata::reset_options();
    detdata::reset_settings();
    gfx::test::click(2700, 652); // "Yamal1"
    for (int entry : {3, 2, 12}) {
        click_entry(entry);
        gfx::test::click(2800, 52); // Continue
    }
    click_entry(1);
    gfx::test::click(2700, 52); // Quit
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    expect_no_missing(heard);
    EXPECT_TRUE(fs::exists("yamal/ym103.eps"));
    EXPECT_GT(fs::file_size("yamal/ym103.eps"), 100000u);
}

} // namespace
