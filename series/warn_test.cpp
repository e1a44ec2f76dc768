// The one warning rule: a warning holds until the next action; the action it names goes ahead
// then, any other lets it lapse; the close button is an action of its own; a save asks before
// replacing a file no save of this run wrote.
#include "series/warn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/stop.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/reset_check.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

// Another program's kit: its strip higher up the page.
stand::Kit other_kit() {
    stand::Kit k = stand::kit();
    k.strip_top = 1705;
    return k;
}

TEST(Warn, EveryMemberResetsToAFreshInstance) {
    testsupport::expect_resets("warn_data", stand::warn_data, stand::reset_warnings,
                               {TR_DIRT(stand::warn_data.named),
                                TR_DIRT(stand::warn_data.text),
                                TR_DIRT(stand::warn_data.was),
                                TR_DIRT(stand::warn_data.saved),
                                {"kit", [] { stand::set_warning_kit(other_kit); }}});
}

// The kit the warnings are drawn with is module data: after a reset a warning is drawn on
// Kesta's strip, whichever program's kit was set before.
TEST(Warn, AResetPutsBackKestasKit) {
    testsupport::reset_data();
    testsupport::open_test_page();
    stand::set_warning_kit(other_kit);
    stand::reset_warnings();
    stand::action_came();
    EXPECT_FALSE(stand::warn_once("Quit", "drops 1 series"));
    const gfx::test::Text* t = gfx::test::find_text("drops 1 series");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->y, stand::kStripTop + 10);
    stand::set_warning_kit(other_kit); // as another program sets it at its start
    stand::action_came();
    gfx::erase();
    EXPECT_FALSE(stand::warn_once("Exit", "drops 2 series"));
    t = gfx::test::find_text("drops 2 series");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->y, 1715);
    testsupport::reset_data();
}

// A warning of more lines than the strip holds is seen whole: its beginning is said first, in
// parts with their key waits, and its end stays on the strip until the next action; every line
// ends inside the page, clear of the others (the layout check). The longest question a save
// asks: Kesta's Save RAW of every set, directory and name of 60 characters, all of an earlier run.
TEST(Warn, AWarningLongerThanTheStripIsSeenWhole) {
    testsupport::reset_data();
    testsupport::open_test_page();
    const testsupport::WorkDir dir("warn");
    detdata::dirr = std::string(60, 'd');
    detdata::namr = std::string(60, 'n');
    detdata::rft = 1;
    std::filesystem::create_directory(detdata::dirr);
    for (const char* ext : {".rww", ".trn", ".sfm", ".crv", ".ind", ".res", ".pth"})
        fixtures::write_file(detdata::dirr + "/" + detdata::namr + ext, "earlier\n");
    stand::DataSave all;
    std::fill(std::begin(all.sets), std::end(all.sets), true);
    gfx::test::keys("        ");
    testsupport::Heard heard;
    testsupport::LayoutCheck layout;
    stand::save_data(all);
    layout.check();
    layout.expect_none();
    ASSERT_EQ(heard.said().size(), 1u);
    const std::string text = heard.said().front();
    const std::size_t parts = 8 - static_cast<std::size_t>(gfx::test::pending());
    EXPECT_GE(parts, 1u); // said in parts before its end was left on the strip
    // The strip's lines, in order, the prompts taken off: the text whole.
    constexpr std::string_view kPrompt = " - hit key to continue";
    std::string shown;
    std::size_t prompts = 0;
    for (const auto& t : gfx::test::texts()) {
        if (t.x != 310)
            continue;
        EXPECT_LE(gfx::test::extent(t).r, 2970.0 - 30) << t.text;
        EXPECT_LE(gfx::test::extent(t).b, 2100.0) << t.text;
        std::string line = t.text;
        if (line == kPrompt.substr(1)) { // a line of its own after a name as long as a line
            ++prompts;
            continue;
        }
        if (line.ends_with(kPrompt)) {
            line.resize(line.size() - kPrompt.size());
            ++prompts;
        }
        shown += (shown.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(shown, text);
    EXPECT_EQ(prompts, parts);
    // What stays on the strip is the end, with no prompt: the action it names.
    const std::vector<std::string> rest = stand::strip_lines(stand::warn_data.text);
    EXPECT_LE(rest.size(), 4u); // the lines of Kesta's strip above the page's bottom
    EXPECT_EQ(gfx::test::texts().back().text, rest.back());
    EXPECT_EQ(gfx::test::texts().back().y,
              stand::kStripTop + 10 + stand::kStripLineStep * (static_cast<int>(rest.size()) - 1));
    EXPECT_FALSE(stand::warn_data.named.empty());
    EXPECT_TRUE(text.ends_with(stand::warn_data.text)) << stand::warn_data.text;
    EXPECT_EQ(fixtures::slurp(detdata::dirr + "/" + detdata::namr + ".rww"), "earlier\n"); // asked only
    testsupport::reset_data();
}

// Each road: the steps ('Q' Quit asks, 'S' Save asks, 'C' the close button, 'a' another click,
// 'k' a key, which is no action) and whether each asking step went ahead.
TEST(Warn, TheNamedActionGoesAheadNextAndAnyOtherLetsItLapse) {
    const struct {
        const char* steps;
        std::vector<bool> ahead; // one per Q, S or C step
    } roads[] = {
        {"QQ", {false, true}},          // the same click again at once
        {"QaQ", {false, false}},        // another click between: warned afresh
        {"QkQ", {false, true}},         // a key is no action: the warning holds
        {"QS", {false, false}},         // another warned action: its own warning
        {"QCQ", {false, false, false}}, // the close button is its own action
        {"CC", {false, true}},          // closed again at once
        {"CaC", {false, false}},        // a click between: the close is warned again
        {"QQQ", {false, true, false}},  // gone ahead: the next one is warned again
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.steps);
        stand::reset_warnings();
        testsupport::Heard heard;
        std::vector<bool> ahead;
        for (const char* s = r.steps; *s != '\0'; ++s) {
            if (*s == 'a')
                stand::action_came();
            else if (*s == 'C')
                ahead.push_back(stand::close_once("drops 1 series: close the window again to drop it"));
            else if (*s == 'Q' || *s == 'S') {
                stand::action_came();
                ahead.push_back(stand::warn_once(*s == 'Q' ? "Quit" : "Save", "drops 1 series"));
            }
        }
        EXPECT_EQ(ahead, r.ahead);
        EXPECT_EQ(heard.said().size(),
                  static_cast<std::size_t>(std::count(r.ahead.begin(), r.ahead.end(), false)));
    }
    stand::reset_warnings();
    EXPECT_TRUE(stand::close_once("")); // nothing unsaved: closes at once
}

TEST(Warn, ASaveAsksOnlyForAnEarlierRunsFile) {
    const testsupport::WorkDir dir("warn");
    stand::reset_warnings();
    testsupport::Heard heard;
    EXPECT_TRUE(stand::may_replace("new.crn", "Save CRN")); // missing: no question
    fixtures::write_file("old.crn", "earlier\n");
    fixtures::write_file("src.rwl", "earlier\n");
    EXPECT_TRUE(stand::may_replace("src.rwl", "Save Raw", "./src.rwl")); // the file the work came from
    stand::action_came();
    EXPECT_FALSE(stand::may_replace(std::vector<std::string>{"old.crn", "src.rwl", "./old.crn"}, "Save CRN"));
    stand::action_came();
    EXPECT_TRUE(stand::may_replace(std::vector<std::string>{"old.crn", "src.rwl"}, "Save CRN"));
    stand::note_saved("./old.crn");
    stand::action_came();
    EXPECT_TRUE(stand::may_replace("old.crn", "Save CRN")); // written by this run: no question
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{
                  "old.crn, src.rwl exist (not written in this run): click Save CRN again to replace them"});
}

// A file this run saved stays this run's only while it has the stamp that save left: changed by
// another program since (rewritten, even to the same length, or replaced by another file), it
// is asked about again. A save from other work (another file read) asks too, and a file's
// question can say what the file holds.
TEST(Warn, AFileThisRunSavedIsAskedAboutWhenChangedSinceOrSavedFromOtherWork) {
    const testsupport::WorkDir dir("warn");
    const auto touch_later = [](const std::string& f) {
        std::filesystem::last_write_time(f, std::filesystem::last_write_time(f) + std::chrono::seconds(5));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string origin, said;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, "", ""},
        {"same origin", [] {}, "a.rwl", ""},
        {"rewritten to the same length",
         [&] {
             fixtures::write_file("s.crn", "ours-2\n");
             touch_later("s.crn");
         },
         "",
         "s.crn (changed by another program since this run saved it) exists: click Save CRN again to replace "
         "it"},
        {"replaced by another file",
         [] {
             fixtures::write_file("t.crn", "ours-1\n");
             std::filesystem::rename("t.crn", "s.crn");
         },
         "",
         "s.crn (changed by another program since this run saved it) exists: click Save CRN again to replace "
         "it"},
        {"other origin", [] {}, "b.rwl",
         "s.crn (saved in this run from a.rwl) exists: click Save CRN again to replace it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand::reset_warnings();
        fixtures::write_file("s.crn", "ours-1\n");
        stand::note_saved("s.crn", "a.rwl");
        c.change();
        testsupport::Heard heard;
        stand::action_came();
        const bool quiet = c.said.empty();
        EXPECT_EQ(stand::may_replace(std::vector<std::string>{"s.crn"}, "Save CRN",
                                     stand::ReplaceAsk{"", c.origin, {}}),
                  quiet);
        EXPECT_EQ(heard.said(), quiet ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
    // What an earlier file holds goes into its question.
    stand::reset_warnings();
    testsupport::Heard heard;
    EXPECT_FALSE(stand::may_replace(
        std::vector<std::string>{"s.crn"}, "Save Raw",
        stand::ReplaceAsk{"", "", [](const std::string& f) { return f + " holds 3 series"; }}));
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"s.crn (not written in this run; s.crn holds 3 series) exists: "
                                       "click Save Raw again to replace it"});
}

// The second click answers the question about the file as it was asked: a file written between
// the two clicks (appended to by another window, rewritten to the same length, replaced by another
// file) is asked about afresh, saying so, and the click after that replaces it; untouched, the
// second click replaces it.
TEST(Warn, AFileWrittenBetweenTheTwoClicksIsAskedAboutAfresh) {
    const testsupport::WorkDir dir("warn");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"untouched", [] {}},
        {"appended to", [] { std::ofstream("a.crn", std::ios::app) << "another window's chronology\n"; }},
        {"rewritten to the same length",
         [] {
             fixtures::write_file("a.crn", "EARLIER\n");
             std::filesystem::last_write_time("a.crn", std::filesystem::last_write_time("a.crn") +
                                                           std::chrono::seconds(5));
         }},
        {"replaced by another file",
         [] {
             fixtures::write_file("b.crn", "earlier\n");
             std::filesystem::last_write_time("b.crn", std::filesystem::last_write_time("a.crn"));
             std::filesystem::rename("b.crn", "a.crn");
         }},
    };
    const std::string ask = "a.crn exists (not written in this run): click Save CRN again to replace it";
    const std::string afresh =
        "a.crn exists (not written in this run), changed since you were asked: click Save CRN again to "
        "replace it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand::reset_warnings();
        fixtures::write_file("a.crn", "earlier\n");
        testsupport::Heard heard;
        stand::action_came();
        EXPECT_FALSE(stand::may_replace("a.crn", "Save CRN"));
        c.change();
        const bool changed = std::string(c.what) != "untouched";
        stand::action_came();
        EXPECT_EQ(stand::may_replace("a.crn", "Save CRN"), !changed);
        stand::action_came();
        if (changed)
            EXPECT_TRUE(stand::may_replace("a.crn", "Save CRN"));
        const std::vector<std::string> want =
            changed ? std::vector<std::string>{ask, afresh} : std::vector<std::string>{ask};
        EXPECT_EQ(heard.said(), want);
    }
}

// A file the save cannot write (no write bit, the writer refuses it) is not offered for
// replacing: the save goes on to say why it cannot write it, at the first click.
TEST(Warn, ASaveDoesNotAskAboutAFileItCannotWrite) {
    const testsupport::WorkDir dir("warn");
    stand::reset_warnings();
    testsupport::Heard heard;
    fixtures::write_file("ro.crn", "earlier\n");
    fixtures::write_file("rw.crn", "earlier\n");
    std::filesystem::permissions("ro.crn", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    EXPECT_TRUE(stand::may_replace("ro.crn", "Save CRN"));
    EXPECT_FALSE(stand::may_replace(std::vector<std::string>{"ro.crn", "rw.crn"}, "Save CRN"));
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{
                  "rw.crn exists (not written in this run): click Save CRN again to replace it"});
    EXPECT_EQ(fixtures::slurp("ro.crn"), "earlier\n");
}

// Each text on the strip clears what the one before it left: the answer to a save's question,
// or the failure that follows it, stands on the strip pixel for pixel as it does on a clear
// strip (no letter written over a letter of the question, no tail of it beside the answer), and
// after its key no ink of either is left. Kesta's strip, Sylvor's and one higher up the page.
TEST(Warn, EachStripTextClearsTheOneBefore) {
    const struct {
        const char* what;
        core::Program program;
        stand::Kit (*kit)();
    } kits[] = {{"Kesta", core::Program::kesta, stand::kit},
                {"Sylvor", core::Program::sylvor, stand::kit},
                {"a strip higher up", core::Program::kesta, other_kit}};
    const struct {
        const char* what;
        void (*show)(const stand::Kit&);
    } answers[] = {
        {"saved", [](const stand::Kit& k) { stand::show_message(k, "Saved work/crns.crn: CSM 1570-1990"); }},
        {"failed", [](const stand::Kit& k) { stand::io_err(k, "Open", "work/crns.crn", 13); }},
    };
    for (const auto& k : kits) {
        testsupport::reset_data();
        testsupport::open_test_page();
        core::set_program(k.program);
        stand::set_warning_kit(k.kit);
        const testsupport::WorkDir dir("warn");
        std::filesystem::create_directory("work");
        const std::vector<std::string> files = {"work/crns.crn", "work/crns_long_name_of_the_site.prn"};
        for (const std::string& f : files)
            fixtures::write_file(f, "earlier\n");
        const stand::Kit kit = k.kit();
        // The ink on the strip's band, from its left edge to the page's right and bottom edges.
        const auto ink = [&] { return gfx::test::inked(300, kit.strip_top, 2970, 2100); };
        long at_key = -1;
        gfx::test::on_wait([&] { at_key = ink(); });
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(k.what) + ", " + a.what);
            gfx::erase();
            gfx::test::keys(" ");
            a.show(kit);
            const long alone = at_key;
            ASSERT_GT(alone, 0);

            gfx::erase();
            stand::action_came();
            ASSERT_FALSE(stand::may_replace(files, "Save CRN"));
            // It runs past the strip's usual edge (x 2100).
            ASSERT_GT(310 + gfx::text_length(stand::warn_data.text, stand::kLabelHeight), 2100);
            const long question = ink();
            stand::action_came(); // the named click: the save goes ahead
            gfx::test::keys(" ");
            a.show(kit);
            EXPECT_GT(question, alone);
            EXPECT_EQ(at_key, alone);
            EXPECT_EQ(ink(), 0);
        }
        gfx::test::on_wait({});
        // A stop's text, which stays, replaces the question too.
        gfx::erase();
        EXPECT_THROW(core::stop("Out of memory"), core::Stop);
        const long stop_alone = ink();
        gfx::erase();
        stand::action_came();
        ASSERT_FALSE(stand::may_replace(files, "Save CRN"));
        EXPECT_THROW(core::stop("Out of memory"), core::Stop);
        EXPECT_EQ(ink(), stop_alone);
    }
    core::set_program(core::Program::kesta);
    testsupport::reset_data();
}

} // namespace
