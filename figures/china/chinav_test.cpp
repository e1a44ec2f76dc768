// The China set's menu: its 90 labels, its module data's reset, and the dispatcher: "Save this
// plot" into "china/chNN.eps", entries whose studies have not landed, the Continue wait.
#include "figures/china/chinav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/reset_check.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;

TEST(ChinaLabels, TableOfNinetyLabels) {
    china::reset();
    china::china_val();
    struct Case {
        int n;
        const char* label;
    };
    const Case cases[] = {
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
    for (const Case& c : cases)
        EXPECT_EQ(china::chnam(c.n), core::pad(c.label, 30)) << c.n;
    // The 24 empty entries show only their number field; the 64 others a title after it.
    const int empty[] = {6,  9,  13, 17, 19, 37, 39, 44, 49, 53, 54, 55,
                         58, 59, 60, 69, 72, 75, 76, 81, 82, 88, 89, 90};
    int titled = 0;
    for (int n = 3; n <= 90; ++n) {
        EXPECT_EQ(china::chnam(n).size(), 30u);
        EXPECT_EQ(china::chnam(n).substr(0, 4), (n < 10 ? "( " : "(") + std::to_string(n) + ")") << n;
        const bool bare = core::rtrim(china::chnam(n)).size() == 4;
        EXPECT_EQ(bare, std::find(std::begin(empty), std::end(empty), n) != std::end(empty)) << n;
        titled += bare ? 0 : 1;
    }
    EXPECT_EQ(titled, 64);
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
    cont();
    china::chinav(2, 3);
    EXPECT_TRUE(fs::exists("china/ch03.eps"));
    EXPECT_EQ(detdata::b(271).hi, 1);
    EXPECT_EQ(detdata::b(272).on, 0);
    // Chosen twice in a row: the previous entry is 2, an empty page; two digits from 10 on.
    for (const int prev : {2, 45, 87}) {
        cont();
        china::chinav(2, prev);
    }
    EXPECT_TRUE(fs::exists("china/ch02.eps"));
    EXPECT_TRUE(fs::exists("china/ch45.eps"));
    EXPECT_TRUE(fs::exists("china/ch87.eps"));
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(Chinav, WithoutTheFolderTheOpenBoxAndNothingWritten) {
    fs::remove("china");
    gfx::test::click(100, 2000); // the error box
    cont();
    china::chinav(2, 50);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("Openchina/ch50.eps fail err =").size(), 1u);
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
                        t.text.starts_with("Click Mouse") || t.text.starts_with("Running"))
                << t.text;
        EXPECT_TRUE(gfx::test::lines().empty());
        EXPECT_EQ(detdata::b(272).on, 0);
    }
    EXPECT_TRUE(fs::is_empty("china"));
}

TEST_F(Chinav, TheFiftiethClickEndsTheWait) {
    for (int k = 1; k <= 50; ++k)
        gfx::test::click(1000, 1000);
    gfx::test::click(2800, 50); // left for whatever comes next
    china::chinav(88, 2);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(detdata::mous, 0);
    EXPECT_EQ(detdata::b(272).on, 0);
}

} // namespace
