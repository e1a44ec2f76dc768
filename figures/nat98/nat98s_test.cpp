// The network set's menu: its 90 labels, its module data's reset, and the dispatcher: "Save this
// plot" into "nat98/natNN.eps", entries without a study, the Continue wait.
#include "figures/nat98/nat98.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/reset_check.h"
#include "testing/set_menu.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;

TEST(Nat98Labels, TableOfNinetyLabels) {
    nat98::reset();
    nat98::nat98_val();
    const testsupport::LabelCase cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3) Hug 1998 sites"},
        {4, "( 4) ABD 2001 sites"},
        {5, "( 5) ABD Method"},
        {6, "( 6)"},
        {9, "( 9) NEUR HUG CRNs  not SF"},
        {10, "(10) NEUR HUG CRNs  SF"},
        {12, "(12) NEUR correlations"},
        {14, "(14) TRW - HUG SF off"},
        {25, "(25) MXD - 100yr SF on"},
        {27, "(27) Site EPS calcs"},
        {28, "(28)"},
        {60, "(60)"},
        {63, "(63) J-A Grids/reg  80% n"},
        {67, "(67) Met regions MXD"},
        {72, "(72) Old grid boxes MXD"},
        {76, "(76) Ulvo curves (hur+hum)"},
        {77, "(77) Hug Compare"},
        {79, "(79) Ulvo CRNS > Tuscon"},
        {80, "(80) Hug+  CRNS > Tuscon"},
        {83, "(83) Compare TRW chons"},
        {84, "(84) Compare MXD chons"},
        {85, "(85) Compare Report"},
        {90, "(90)"},
    };
    testsupport::expect_labels(nat98::natnam, cases);
    std::set<int> empty = {6, 7, 8, 13, 26, 65, 68, 73, 74, 75, 78, 81, 82, 86, 87, 88, 89, 90};
    for (int n = 28; n <= 60; ++n)
        empty.insert(n);
    EXPECT_EQ(testsupport::bare_labels(nat98::natnam), empty);
}

TEST(Nat98Data, ResetGivesAFreshInstance) {
    testsupport::expect_resets(
        "nat98", nat98::data, nat98::reset,
        {TR_DIRT(nat98::natnam), TR_DIRT(nat98::data.comp_ready), TR_DIRT(nat98::data.first_raw)});
}

class Nat98s : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::sylvor);
        work_.enter("nat98s");
        testsupport::reset_data();
        nat98::reset();
        testsupport::open_test_page();
        using detdata::b;
        b(271) = {200, 200, 2400, 1700, core::pad("", detdata::kLabel), 1, 0};
        b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
        fs::create_directories("nat98");
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    static void cont() { gfx::test::click(2800, 50); }
    testsupport::WorkDir work_;
};

TEST_F(Nat98s, SaveThisPlotWritesThePreviousEntrysFile) {
    // The first click after the browser opens: entry 3 counts as the previous one.
    testsupport::expect_saved(nat98::nat98s, 3, "nat98/nat03.eps");
    EXPECT_EQ(detdata::b(271).hi, 1);
    // Chosen twice in a row: the previous entry is 2, an empty page.
    testsupport::expect_saved(nat98::nat98s, 2, "nat98/nat02.eps");
    testsupport::expect_saved(nat98::nat98s, 85, "nat98/nat85.eps");
}

TEST_F(Nat98s, WithoutTheFolderTheOpenBoxAndNothingWritten) {
    testsupport::expect_open_box(nat98::nat98s, "nat98", 83, "nat98/nat83.eps");
    EXPECT_FALSE(fs::exists("nat98"));
}

// Entries without a study and numbers past the table: the page is cleared and only the wait's
// texts show; nothing is written.
TEST_F(Nat98s, EntriesWithoutStudyRunNothing) {
    for (const int n : {6, 13, 28, 60, 65, 78, 86, 90, 91}) {
        SCOPED_TRACE(n);
        gfx::messag("left from before", 500, 500);
        cont();
        nat98::nat98s(n, 3);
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
    EXPECT_TRUE(fs::is_empty("nat98"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// An entry whose input another entry writes says first which entry to run first; after a site
// plot the current file is a chronology file, which entries 27 and 77 cannot read as raw data
// when no entry started with raw data there: they say which entries set a raw file, in one
// message. Once an entry started with a raw file named there, they read that one again, and
// entry 77 looks for its curves beside that file.
TEST_F(Nat98s, EntriesSayWhichEntryToRunFirst) {
    testsupport::Heard heard;
    // Entry e run after entry prev, as the browser runs it.
    auto run = [](int e, int prev) {
        testsupport::answer_boxes(4);
        cont();
        nat98::nat98s(e, prev);
        gfx::test::clear_script();
    };
    struct Case {
        int entry;
        std::vector<std::string> said; // its first messages
        bool whole;                    // and nothing more
    };
    const std::string chron = "nat98/neurhugsf1.crn is a chronology file - Run entry 5 or 9 first";
    const Case cases[] = {
        {14, {"Run entry 9 first"}, false},           {21, {"Run entry 10 first"}, false},
        {12, {"Run entry 9 first"}, false},           {79, {"Run entry 3 first"}, false},
        {83, {"Run entries 79 and 80 first"}, false}, {27, {chron}, true},
        {77, {"Run entries 9 and 76 first"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        heard.clear();
        run(c.entry, 3);
        auto said = heard.said();
        if (!c.whole)
            said.resize(std::min(said.size(), c.said.size()));
        EXPECT_EQ(said, c.said);
    }

    // A raw file named as a site plot starts is found again after it: entry 27 reads it, entry 77
    // also finds the curves entry 76 wrote beside it, and neither says what it says without one.
    struct Back {
        int entry;
        std::string raw, beside, never; // the raw file, a file made beside it, a text not said
    } const backs[] = {
        {27, "../../raw/mxd/site.raw", "", "is a chronology file"},
        {77, "site.raw", "site.hur", "Run entries"},
    };
    for (const Back& k : backs) {
        SCOPED_TRACE(k.entry);
        detdata::cnam(1) = core::pad(k.raw, 60);
        if (!k.beside.empty())
            fixtures::write_file(k.beside, "");
        run(21, 3);
        ASSERT_EQ(core::rtrim(detdata::cnam(1)), "nat98/neurhugsf1.crn");
        heard.clear();
        run(k.entry, 21);
        EXPECT_EQ(core::rtrim(detdata::cnam(1)), k.raw);
        for (const std::string& m : heard.said())
            EXPECT_EQ(m.find(k.never), std::string::npos) << m;
    }
}

// The comparisons refused (no region's files of entries 79 and 80): each says so first, writes
// nothing (the report of an earlier run stays), and its page and saved page give that reason.
TEST_F(Nat98s, RefusedComparisonsWriteNothingAndSayWhy) {
    testsupport::Heard heard;
    fixtures::write_file("zzz.prn", "old\n");
    for (const int entry : {83, 84, 85}) {
        SCOPED_TRACE(entry);
        heard.clear();
        testsupport::answer_boxes(4);
        cont();
        nat98::nat98s(entry, 3);
        gfx::test::clear_script();
        ASSERT_FALSE(heard.said().empty());
        EXPECT_EQ(heard.said().front(), "Run entries 79 and 80 first");
        EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
        const std::string note =
            "Entry " + std::to_string(entry) + " wrote no file; no figure: Run entries 79 and 80 first";
        EXPECT_NE(gfx::test::find_text(note), nullptr);
        std::vector<std::string> saved;
        gfx::test::on_eps_close([&saved] {
            for (const auto& t : gfx::test::texts_with("no figure"))
                saved.push_back(core::trim(t.text));
        });
        testsupport::answer_boxes(4);
        cont();
        nat98::nat98s(2, entry);
        gfx::test::on_eps_close({});
        gfx::test::clear_script();
        EXPECT_EQ(saved, std::vector<std::string>{note});
    }
}

TEST_F(Nat98s, TheFiftiethClickEndsTheWait) {
    testsupport::expect_fifty_clicks_end_wait(nat98::nat98s, 90, 2);
}

} // namespace
