#include "figures/odds/odds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/reset_check.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using detdata::b;

TEST(OddsLabels, TableOfNinetyLabels) {
    odds::odds_val();
    EXPECT_EQ(odds::odnam(1), core::pad("Exit end align", 30));
    EXPECT_EQ(odds::odnam(2), core::pad("Save this plot", 30));
    EXPECT_EQ(odds::odnam(20), core::pad("(20) Yelt Neg Exp table", 30));
    EXPECT_EQ(odds::odnam(24), core::pad("(24) Tuv Stem New - Chrons", 30));
    EXPECT_EQ(odds::odnam(25), core::pad("(25) Tuv Stem New - RCS", 30));
    for (int n = 3; n <= 90; ++n) {
        if (n == 20 || n == 24 || n == 25)
            continue;
        const std::string number = n < 10 ? "( " + std::to_string(n) + ")" : "(" + std::to_string(n) + ")";
        EXPECT_EQ(odds::odnam(n), core::pad(number, 30)) << n;
    }
}

TEST(OddsData, ResetGivesAFreshInstance) {
    testsupport::expect_resets("odds", odds::data, odds::reset, {TR_DIRT(odds::odnam)});
}

class Oddsv : public testsupport::SetPage {
  protected:
    Oddsv() : SetPage("oddsv", core::Program::sylvor, {"raw/polar", "a/b/other"}, odds::reset) {}
};

TEST_F(Oddsv, SaveAndBlankEntries) {
    // The first click after the browser opens: prev 3, an empty page.
    for (int prev : {3, 20, 24}) {
        gfx::test::click(2800, 50);
        odds::oddsv(2, prev);
        const std::string file =
            "other/oth" + std::string(prev < 10 ? "0" : "") + std::to_string(prev) + ".eps";
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    gfx::test::click(1000, 1000);
    gfx::test::click(2800, 50);
    odds::oddsv(21, 2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("Continue").size(), 2u);
    EXPECT_EQ(b(272).on, 0);

    fs::remove_all("other");
    answer();
    gfx::test::click(2800, 50);
    odds::oddsv(2, 3);
    EXPECT_EQ(gfx::test::texts_with("Openother/oth03.eps fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("other/oth03.eps"));
}

} // namespace
