// The Yamal1 set's RCS variant entries (4, 5, 7, 8, 10, 11, 21, 73, 81) through Sylvor's browser
// on the demo data, each followed by "Save this plot" and Continue: no missing-data message,
// finite chronology slots, every figure saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

// Entries fill columns of 30, numbered from 1: entry 30 ends the first column and 31 starts the
// second. Entry 73 gives column 2, row 12, so the click lands at 1766, 810.
void yamal_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

bool finite_slots() {
    using namespace detdata;
    // A slot whose cyr is zero or negative has no rows to check and passes; a larger one is read
    // no further than kYearCap.
    for (int s = 1; s <= 36; ++s)
        for (int r = 1; r <= std::min(std::max(cyr(s), 0), kYearCap); ++r)
            if (!std::isfinite(crn(r, s)))
                return false;
    return true;
}

TEST(SylvorYamalRcs, EntriesRunAndSave) {
    const testsupport::Heard heard; // what is said, pass after pass
    testsupport::SetsRoot root;
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    testsupport::open_test_page();
    const std::vector<int> entries = {4, 5, 7, 8, 10, 11, 21, 73, 81};
    // These clicks are only queued; the entries run later, inside tfigs_menu, which takes them in
    // this order.
    for (int entry : entries) {
        yamal_click_entry(entry);
        gfx::test::click(2800, 52); // Continue
        yamal_click_entry(2);
        gfx::test::click(2800, 52);
    }
    // No click on entry 1 is queued to leave the menu, so running out of clicks is the expected
    // end.
    EXPECT_THROW(zibprocs::tfigs_menu(3), gfx::test::ScriptEnded);
    gfx::test::clear_script();
    core::set_program(core::Program::kesta);
    EXPECT_TRUE(finite_slots());
    for (const auto& m : heard.said())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
    // The prefix pads to three digits: 4 gives ym104, 10 gives ym110.
    for (int entry : entries)
        EXPECT_GT(fs::file_size((entry < 10 ? "yamal/ym10" : "yamal/ym1") + std::to_string(entry) + ".eps"),
                  50000u)
            << entry;
}

} // namespace
