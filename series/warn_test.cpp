// The one warning rule: a warning holds until the next action; the action it names goes ahead
// then, any other lets it lapse; the close button is an action of its own; a save asks before
// replacing a file no save of this run wrote.
#include "series/warn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/reset_check.h"
#include "testing/workdir.h"

namespace {

TEST(Warn, EveryMemberResetsToAFreshInstance) {
    testsupport::expect_resets("warn_data", stand::warn_data, stand::reset_warnings,
                               {TR_DIRT(stand::warn_data.named), TR_DIRT(stand::warn_data.text),
                                TR_DIRT(stand::warn_data.was), TR_DIRT(stand::warn_data.saved)});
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

} // namespace
