/*
 * Checks the set's label table, the reset of its module data and the dispatcher's paths for saving
 * and waiting. The label and reset tests work on the module's global data directly. The dispatcher
 * tests share a fixture, queue clicks before each wait they run, and then read back the texts, the
 * button state and the clicks still pending. The entries they open directly, 4 and 13, carry bare
 * labels, so no study stands between the call and its wait.
 */
#include "figures/polar_urals_uncertainty/yamal2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/torn_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// The cases name each titled entry and the bare ones at the edges of each untitled run, so a title
// that slips by one place meets a mismatch. The count at the end covers the bare labels between
// those edges.
TEST(Yamal2Labels, TableOfNinetyLabels) {
    yamal2::yam2_val();
    // Every titled entry of the table, and the bare numbers around them.
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3)"},
        {9, "( 9)"},
        {11, "(11)"},
        {12, "(12) Boot General"},
        {13, "(13)"},
        {14, "(14)"},
        {15, "(15) Ux Boot Errors - Urals"},
        {16, "(16) Ux Boot - mean - Urals"},
        {17, "(17) Urals1000- +/-2.5%"},
        {18, "(18) Urals create 1000 crns"},
        {19, "(19)"},
        {21, "(21)"},
        {22, "(22) Boot QOR"},
        {23, "(23)"},
        {30, "(30)"},
        {31, "(31) E1 Fig1 Num Pol-Yam"},
        {32, "(32) E3 Yamal TRW - tree/crn"},
        {33, "(33) E4 Polar TRW - tree/crn"},
        {34, "(34) E5 Polar MXD - tree/crn"},
        {35, "(35) E6 Yamalia - tree/crn"},
        {36, "(36) E7 EPS Polar TRW"},
        {37, "(37) E8 EPS Polar MXD"},
        {38, "(38) E9 EPS Yamal TRW"},
        {39, "(39) E10 EPS Yamal (2000)"},
        {40, "(40) E11 EPS Polar TRW Norm"},
        {41, "(41) E12 EPS Polar MXD Norm"},
        {42, "(42) E13 EPS Yamal Norm"},
        {43, "(43)"},
        {44, "(44)"},
        {45, "(45) R02 poluroot.raw"},
        {46, "(46) R03 poluroot.mxd"},
        {47, "(47) R04 pou_la_mod.raw"},
        {48, "(48) R05 pou_la_mod.mxd"},
        {49, "(49) R06 polustem.raw"},
        {50, "(50) R07 polustem.mxd"},
        {51, "(51) R08 purlax.raw"},
        {52, "(52) R09 purlax.mxd"},
        {53, "(53) R10 polurulax.raw"},
        {54, "(54) R11 polurulax.mxd"},
        {55, "(55) R12 purlasi_scm.raw"},
        {56, "(56) R13 purlasi_scm.mxd"},
        {57, "(57) R14 polar.raw"},
        {58, "(58)"},
        {60, "(60)"},
        {61, "(61) U1 Boot Urals RCS"},
        {62, "(62) U2 Boot Urals CRN"},
        {63, "(63) U3 Boot Urals CRN 1.0"},
        {64, "(64) U4 -Mavrin with/no root"},
        {65, "(65) U5 -Urals with/no root"},
        {66, "(66) U6 - EPS Urals"},
        {67, "(67) U7 - EPS Urals no root"},
        {68, "(68) U8 - EPS Polar"},
        {69, "(69) U9 - EPS Polar no root"},
        {70, "(70) UTab1 - Urals Xcorr"},
        {71, "(71)"},
        {73, "(73)"},
        {74, "(74) PY03 Yam/Pol U Curves"},
        {75, "(75) PY04 Yamal Distrib"},
        {76, "(76) PY05 Polar TRW Distrib"},
        {77, "(77) PY06 Polar MXD Distrib"},
        {78, "(78) PY07 Yamal Norm Distrib"},
        {79, "(79) PY08 Polar TRW Normal"},
        {80, "(80) PY09 Polar MXD Normal"},
        {81, "(81)"},
        {90, "(90)"},
    };
    testsupport::expect_labels(yamal2::y2nam, cases);
    // 50 titled entries: 1, 2 and 48 numbered ones.
    EXPECT_EQ(testsupport::bare_labels(yamal2::y2nam).size(), 88u - 48u);
}

// y2nam is a reference into data, so the label table is checked as part of the same instance as
// the three flags.
TEST(Yamal2Data, ResetGivesAFreshInstance) {
    testsupport::expect_resets("yamal2", yamal2::data, yamal2::reset,
                               {TR_DIRT(yamal2::y2nam), TR_DIRT(yamal2::data.boot_ready),
                                TR_DIRT(yamal2::data.rescale_ready), TR_DIRT(yamal2::data.counts_ready)});
}

// The module data is one object for the whole program, so flags set by an earlier test would still
// stand here without the reset in SetUp.
class Yamal2v : public testsupport::TornPage {
  protected:
    Yamal2v() : TornPage("yamal2v", true, {"a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
};

TEST_F(Yamal2v, SaveThisPlotAndTheContinueWait) {
    // Entry 2 first saves entry 3, twice in a row entry 2: empty pages.
    testsupport::expect_saved(yamal2::yam2v, 3, "yamal/ym203.eps");
    // Read between the two saves, so it shows the button state that the first one left.
    EXPECT_EQ(b(271).hi, 1);
    testsupport::expect_saved(yamal2::yam2v, 2, "yamal/ym202.eps");

    // A bare entry: a cleared window with "Continue" only; a click elsewhere waits on.
    gfx::messag("left over", 500, 500);
    // The first click misses "Continue" and the second hits it. Both must be used up, and mous
    // must hold 272, which shows that the button ended the wait and not the limit of 50.
    gfx::test::click(1000, 1000);
    gfx::test::click(2900, 30);
    yamal2::yam2v(4, 2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(mous, 272);
    EXPECT_EQ(gfx::test::find_text("left over"), nullptr);
    EXPECT_EQ(b(272).on, 0);

    // Fifty clicks beside "Continue" end the wait; the 51st is left to the browser.
    for (int i = 0; i < 51; ++i)
        gfx::test::click(1000, 1000);
    // Of the 51 queued clicks the wait takes 50, so one stays pending. The button must be off
    // after this ending too, as it is after a hit.
    yamal2::yam2v(13, 4);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(b(272).on, 0);
}

// The file name is the prefix "yamal/ym2" followed by the entry in two digits, so entry 12 gives
// ym212. The last check makes sure that the failed save does not create the folder.
TEST_F(Yamal2v, NoYamalFolderShowsTheOpenBoxAndWritesNothing) {
    testsupport::expect_open_box(yamal2::yam2v, "yamal", 12, "yamal/ym212.eps");
    EXPECT_FALSE(fs::exists("yamal"));
}

} // namespace
