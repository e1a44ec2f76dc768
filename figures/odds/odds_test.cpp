/*
 * Checks the odds set's label table, the reset of its data and its dispatcher. The dispatcher
 * tests run on a scripted page: clicks are queued first, then oddsv is called and the texts, files
 * and remaining clicks are examined.
 */
#include "figures/odds/odds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using detdata::b;

TEST(OddsLabels, TableOfNinetyLabels) {
    odds::odds_val();
    const testsupport::LabelCase cases[] = {{1, "Exit end align"},
                                            {2, "Save this plot"},
                                            {20, "(20) Yelt Neg Exp table"},
                                            {24, "(24) Tuv Stem New - Chrons"},
                                            {25, "(25) Tuv Stem New - RCS"}};
    testsupport::expect_labels(odds::odnam, cases);
    // Every other entry shows its number only.
    std::set<int> bare;
    // Starts at 3 because entries 1 and 2 carry texts.
    for (int n = 3; n <= 90; ++n)
        if (n != 20 && n != 24 && n != 25)
            bare.insert(n);
    EXPECT_EQ(testsupport::bare_labels(odds::odnam), bare);
}

TEST(OddsData, ResetGivesAFreshInstance) {
    // odnam is altered first, so a reset that left it alone would show.
    testsupport::expect_resets("odds", odds::data, odds::reset, {TR_DIRT(odds::odnam)});
}

class Oddsv : public testsupport::SetPage {
  protected:
    Oddsv() : SetPage("oddsv", core::Program::sylvor, {"raw/polar", "a/b/other"}, odds::reset) {}
};

// Entry 3 has no binding and entry 20 no drawing routine, yet saving after either must still write
// a file.
TEST_F(Oddsv, SaveAndBlankEntries) {
    // The first click after the browser opens: prev 3, an empty page.
    for (int prev : {3, 20, 24})
        testsupport::expect_saved(odds::oddsv, prev,
                                  "other/oth" + std::string(prev < 10 ? "0" : "") + std::to_string(prev) +
                                      ".eps");
    gfx::test::click(1000, 1000);
    gfx::test::click(2800, 50);
    // Entry 21 is unbound, so only the Continue wait runs; it must use up both queued clicks.
    odds::oddsv(21, 2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("Continue").size(), 2u);
    EXPECT_EQ(b(272).on, 0);

    testsupport::expect_open_box(odds::oddsv, "other", 3, "other/oth03.eps");
}

} // namespace
