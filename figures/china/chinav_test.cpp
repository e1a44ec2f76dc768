// The China set's menu: its 90 labels, its module data's reset, and the dispatcher: "Save this
// plot" into "china/chNN.eps", entries whose studies have not landed, the Continue wait.
#include "figures/china/chinav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;

TEST(ChinaLabels, TableOfNinetyLabels) {
    china::reset();
    china::china_val();
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3) Delinga Temp Stat/Hom"},
        {5, "( 5) Delinga Temp Hom/Prev"},
        {6, "( 6)"},
        {9, "( 9)"},
        {10, "(10) Create DDC Precip"},
        {22, "(22) All mean prcip"},
        {30, "(30) DHL Region"},
        {31, "(31) bbb sites"},
        {37, "(37)"},
        {43, "(43) bbb Alt - SF extremes"},
        {57, "(57) Figure 3 - HF CRNs"},
        {60, "(60)"},
        {61, "(61) bbb - 1 RCS groups"},
        {64, "(64) bbb - 1 v 4 RCS compare"},
        {77, "(77) St. Error - LP/HP 1 RCS"},
        {85, "(85) Temperature 2"},
        {87, "(87) Temperature 2"},
        {88, "(88)"},
        {90, "(90)"},
    };
    testsupport::expect_labels(china::chnam, cases);
    // The 24 empty entries show only their number field; the 64 others a title after it.
    const std::set<int> empty = {6,  9,  13, 17, 19, 37, 39, 44, 49, 53, 54, 55,
                                 58, 59, 60, 69, 72, 75, 76, 81, 82, 88, 89, 90};
    const std::set<int> bare = testsupport::bare_labels(china::chnam);
    EXPECT_EQ(bare, empty);
    EXPECT_EQ(88 - static_cast<int>(bare.size()), 64);
}

TEST(ChinaData, ResetGivesAFreshInstance) {
    testsupport::expect_resets("china", china::data, china::reset,
                               {TR_DIRT(china::chnam),
                                TR_DIRT(china::data.chron1_ready),
                                TR_DIRT(china::data.chron2_ready),
                                TR_DIRT(china::data.paper_ready),
                                TR_DIRT(china::data.sdev_ready),
                                TR_DIRT(china::data.group_ready),
                                TR_DIRT(china::data.fs_ready),
                                TR_DIRT(china::data.fs2_ready),
                                TR_DIRT(china::data.fs3_ready),
                                TR_DIRT(china::data.rcs_ready),
                                TR_DIRT(china::data.ind_ready),
                                TR_DIRT(china::data.dulan_ready),
                                TR_DIRT(china::data.se_ready),
                                TR_DIRT(china::data.eps_ready),
                                TR_DIRT(china::data.season_ready),
                                TR_DIRT(china::data.deli_ready),
                                TR_DIRT(china::data.prec_ready),
                                TR_DIRT(china::data.cov_ready),
                                TR_DIRT(china::data.sit_ready),
                                TR_DIRT(china::data.volc_ready),
                                TR_DIRT(china::data.sfind_ready),
                                TR_DIRT(china::data.alt_ready),
                                TR_DIRT(china::data.alt2_ready),
                                TR_DIRT(china::data.alt8_ready),
                                TR_DIRT(china::data.alt9_ready)});
}

class Chinav : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::sylvor);
        work_.enter("chinav");
        testsupport::reset_data();
        testsupport::open_test_page();
        using detdata::b;
        b(271) = {200, 200, 2400, 1700, core::pad("", detdata::kLabel), 1, 0};
        b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
        fs::create_directories("china");
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    static void cont() { gfx::test::click(2800, 50); }
    testsupport::WorkDir work_;
};

TEST_F(Chinav, SaveThisPlotWritesThePreviousEntrysFile) {
    // The first click after the browser opens: entry 3 counts as the previous one.
    testsupport::expect_saved(china::chinav, 3, "china/ch03.eps");
    EXPECT_EQ(detdata::b(271).hi, 1);
    // Chosen twice in a row: the previous entry is 2, an empty page; two digits from 10 on.
    testsupport::expect_saved(china::chinav, 2, "china/ch02.eps");
    testsupport::expect_saved(china::chinav, 45, "china/ch45.eps");
    testsupport::expect_saved(china::chinav, 87, "china/ch87.eps");
}

TEST_F(Chinav, WithoutTheFolderTheOpenBoxAndNothingWritten) {
    testsupport::expect_open_box(china::chinav, "china", 50, "china/ch50.eps");
    EXPECT_FALSE(fs::exists("china"));
    EXPECT_TRUE(fs::is_empty("."));
}

// The empty entries and numbers past the table: the page is cleared and only the wait's texts show
// ("Continue", the click prompts and the blanks that clear the message strip); nothing is written.
TEST_F(Chinav, EmptyEntriesRunNothing) {
    const int empty[] = {6,  9,  13, 17, 19, 37, 39, 44, 49, 53, 54, 55, 58,
                         59, 60, 69, 72, 75, 76, 81, 82, 88, 89, 90, 91};
    for (const int n : empty) {
        SCOPED_TRACE(n);
        gfx::messag("left from before", 500, 500);
        cont();
        china::chinav(n, 3);
        EXPECT_EQ(gfx::test::pending(), 0);
        for (const auto& t : gfx::test::texts())
            EXPECT_TRUE(core::trim(t.text).empty() || core::trim(t.text) == "Continue" ||
                        t.text.starts_with("Click Mouse") || t.text.starts_with("Running") ||
                        t.text == "Entry " + std::to_string(n) + " wrote no file; no figure")
                << t.text;
        EXPECT_EQ(gfx::test::texts_with("; no figure").size(), 1u);
        EXPECT_TRUE(gfx::test::lines().empty());
        EXPECT_EQ(detdata::b(272).on, 0);
    }
    EXPECT_TRUE(fs::is_empty("china"));
}

// The precipitation seasons of the station groups and the covariance study read the group
// files of entries 10 to 16: without them, the entries that write them are named first.
TEST_F(Chinav, GroupClimateEntriesNameTheEntriesToRunFirst) {
    const std::pair<int, const char*> cases[] = {{20, "Run entries 10, 11 and 12 first"},
                                                 {52, "Run entries 12 and 16 first"}};
    for (const auto& [entry, first] : cases) {
        SCOPED_TRACE(entry);
        for (int i = 0; i < 6; ++i)
            gfx::test::click(100, 2000); // answers the boxes; the rest fall beside "Continue"
        cont();
        china::chinav(entry, 3);
        EXPECT_EQ(gfx::test::pending(), 0);
        const auto said = testsupport::messages();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front(), first);
    }
}

TEST_F(Chinav, TheFiftiethClickEndsTheWait) {
    testsupport::expect_fifty_clicks_end_wait(china::chinav, 88, 2);
    EXPECT_EQ(detdata::mous, 0);
}

} // namespace
