/*
 * Checks the label table and the dispatcher of the figure set, the latter on a test page with
 * scripted mouse clicks. The label test needs only vantle_val, while the dispatcher test relies on
 * a fixture that prepares the data, the buttons and a working folder.
 */
#include "figures/tornetrask/vantle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/set_menu.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// Samples both kinds of label, with and without a text, at the edges of the labelled ranges. Of
// the 88 entries from 3 to 90, 38 have a text, which leaves 50 bare numbers.
TEST(VantleLabels, TableOfNinetyLabels) {
    vantle::vantle_val();
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3)  Find MXD"},
        {4, "( 4)"},
        {22, "(22)"},
        {23, "(23) MXD EPS S88G08"},
        {26, "(26) TRW ALL (650 trees)"},
        {27, "(27)"},
        {28, "(28) MXD-TRW compare  1-22"},
        {34, "(34) Adj MXD G1112 > G1112A"},
        {45, "(45)"},
        {47, "(47)"},
        {55, "(55) S17 High/Low Pass Error"},
        {58, "(58)"},
        {63, "(63) Fig 3 MXD_A 1 or 2 RCS"},
        {65, "(65) Fig 5 Reconstruct"},
        {66, "(66)"},
        {90, "(90)"},
    };
    testsupport::expect_labels(vantle::vtnam, cases);
    // 40 labelled entries: 1, 2 and 38 numbered ones.
    EXPECT_EQ(testsupport::bare_labels(vantle::vtnam).size(), 88u - 38u);
}

class Vantlev : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        // Comes before the "vantle" folder is made, because that path is relative and must land in
        // the working folder.
        work_.enter("vantlev");
        testsupport::reset_data();
        testsupport::open_test_page();
        b(268) = {150, 30, 400, 75, core::pad("", kLabel), 1, 0};
        b(271) = {200, 200, 2400, 1700, core::pad("", kLabel), 1, 0};
        b(272) = {2700, 30, 2900, 75, core::pad("Continue", kLabel), 0, 1};
        fs::create_directories("vantle");
    }
    void TearDown() override {
        // Drops clicks a failed test left unread, so they cannot reach the next one.
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

TEST_F(Vantlev, SaveThisPlotAndTheContinueWait) {
    // Entry 3 has no drawing routine and entry 23 has one, so both ways of saving are covered, as
    // is the zero in "irv03".
    testsupport::expect_saved(vantle::vantlev, 3, "vantle/irv03.eps");
    EXPECT_EQ(b(271).hi, 1);
    testsupport::expect_saved(vantle::vantlev, 23, "vantle/irv23.eps");

    // An unbound entry: a blank window with "Continue" only; a click elsewhere waits on.
    gfx::test::click(1000, 1000);
    // This point is a corner of the "Continue" box (x 2700 to 2900, y 30 to 75), so the edge
    // counts as a hit; the click before it falls in the label grid.
    gfx::test::click(2900, 30);
    vantle::vantlev(4, 2);
    // Nothing pending shows that the first click was read without ending the wait.
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(mous, 272);
    EXPECT_EQ(gfx::test::texts_with("Continue").size(), 2u);
    EXPECT_EQ(b(272).on, 0);
}

} // namespace
