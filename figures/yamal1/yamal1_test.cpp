/*
 * Checks the figure set's label table, its return to start values and the dispatcher's paths for
 * saving, waiting and failing to open a file. The label and reset tests work on the module data
 * directly, while the others drive yam1v through a fixture with its own folders and the set's
 * reset. The entries used here need no measurement files, because a save runs only the previous
 * entry's drawing routine and a blank entry runs nothing.
 */
#include "figures/yamal1/yamal1.h"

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

TEST(Yamal1Labels, TableOfNinetyLabels) {
    yamal1::yam1_val();
    // The samples include the edges of labelled runs, such as 11 and 18 on either side of the
    // blank 12 to 17, so a row filled under a neighbouring number would show. Entries 1 and 2
    // carry no number in their text, and 25 and 26 keep a double space.
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3) Fig2 Yamal Sites"},
        {9, "( 9) Fig8 All Three detail"},
        {10, "(10) Fig9 RCS 1-2-3 Normal"},
        {11, "(11) Fig10 Yamal History"},
        {18, "(18) PY01 Pol/Yam RCS curve"},
        {25, "(25) PY15  RCS Correlations"},
        {26, "(26) PY16  Norm Correlations"},
        {32, "(32) P02 Polar 100_yr MXD/TRW"},
        {36, "(36) P09 - Individual MXD"},
        {43, "(43) P16 MXD pou_la_Mod"},
        {48, "(48) PC Rep Climate Data"},
        {56, "(56) PC6 Season Plot"},
        {60, "(60) E2 Trees - St.Error"},
        {61, "(61) Y1 Yamal Sites 100-yr"},
        {73, "(73) Y14 Yamal Grow 3 RCs"},
        {83, "(83) PY29 Polar Old"},
    };
    testsupport::expect_labels(yamal1::y1nam, cases);
    // The blank entries show their number only; every other entry has a title after it.
    EXPECT_EQ(
        testsupport::bare_labels(yamal1::y1nam),
        (std::set<int>{12, 13, 14, 15, 16, 17, 44, 45, 46, 47, 57, 58, 59, 74, 84, 85, 86, 87, 88, 89, 90}));
}

// Each member of Data has its own line here; a new member needs one too, or its reset goes
// unchecked. y1nam is a reference into data, so reset must renew that object in place for the
// label to read as fresh.
TEST(Yamal1Data, ResetGivesAFreshInstance) {
    testsupport::expect_resets("yamal1", yamal1::data, yamal1::reset,
                               {TR_DIRT(yamal1::y1nam),
                                TR_DIRT(yamal1::data.fig2_ended),
                                TR_DIRT(yamal1::data.climate_study),
                                TR_DIRT(yamal1::data.bands_study),
                                TR_DIRT(yamal1::data.sep_ended),
                                TR_DIRT(yamal1::data.group_ended),
                                TR_DIRT(yamal1::data.indiv_ended),
                                TR_DIRT(yamal1::data.fig5_ended),
                                TR_DIRT(yamal1::data.update_ended),
                                TR_DIRT(yamal1::data.zx),
                                TR_DIRT(yamal1::data.growth_ended),
                                TR_DIRT(yamal1::data.fig3_ended),
                                TR_DIRT(yamal1::data.his_ended),
                                TR_DIRT(yamal1::data.fig6_ended),
                                TR_DIRT(yamal1::data.fig7_ended),
                                TR_DIRT(yamal1::data.regional_ended),
                                TR_DIRT(yamal1::data.curves_ended),
                                TR_DIRT(yamal1::data.dip_ended),
                                TR_DIRT(yamal1::data.running_ended),
                                TR_DIRT(yamal1::data.py100_ended),
                                TR_DIRT(yamal1::data.closeup_ended),
                                TR_DIRT(yamal1::data.old_ended)});
}

class Yamal1v : public testsupport::SetPage {
  protected:
    // The studies read "../../raw/...", which from a/b leads to the raw folders, and figures are
    // saved under a/b/yamal.
    Yamal1v()
        : SetPage("yam1v", core::Program::sylvor, {"raw/yam", "raw/polar", "a/b/yamal"}, yamal1::reset) {}
};

TEST_F(Yamal1v, SaveNamesThePreviousEntrysFile) {
    // The number is padded to two digits, so 5 gives ym105 and 61 gives ym161.
    struct Case {
        int prev;
        const char* file;
    };
    // Entries without a drawing routine (2, 48, 55, a blank entry) give an empty page.
    const Case cases[] = {{5, "yamal/ym105.eps"},  {61, "yamal/ym161.eps"}, {2, "yamal/ym102.eps"},
                          {48, "yamal/ym148.eps"}, {55, "yamal/ym155.eps"}, {12, "yamal/ym112.eps"}};
    for (const Case& c : cases)
        testsupport::expect_saved(yamal1::yam1v, c.prev, c.file);
}

TEST_F(Yamal1v, BlankEntryWaitsAtMostFiftyClicks) {
    // Text left on the page beforehand shows that the dispatcher clears it even when the entry has
    // nothing to draw.
    gfx::messag("old figure", 100, 100);
    testsupport::expect_fifty_clicks_end_wait(yamal1::yam1v, 12, 3);
    EXPECT_EQ(gfx::test::find_text("old figure"), nullptr);
    EXPECT_EQ(b(271).hi, 1);
}

TEST_F(Yamal1v, SaveWithoutTheFolderShowsTheOpenBox) {
    testsupport::expect_open_box(yamal1::yam1v, "yamal", 5, "yamal/ym105.eps");
}

} // namespace
