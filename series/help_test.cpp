#include "series/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

// A record line: end flag, button, message, line count, title; then its text lines.
std::string record(int more, int button, int message, const std::string& title,
                   std::vector<std::string> text) {
    std::string s = fixtures::fmt("%2d%4d%4d%4d%s\n", more, button, message, static_cast<int>(text.size()),
                                  title.c_str());
    for (const auto& t : text)
        s += t + "\n";
    return s;
}

const std::string kHead = "Help file of the test\n-------------------\n";

class Help : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("help");
        testsupport::reset_data();
        testsupport::open_test_page();
        // Button 10 over message 5's box; button 11 hidden over message 6's box.
        b(10) = {100, 100, 300, 145, core::pad("Ten", kLabel), 1, 1};
        b(11) = {100, 200, 300, 245, core::pad("Eleven", kLabel), 0, 1};
        madd(5) = {50, 90, 400, 160};
        madd(6) = {100, 200, 300, 245};
        madd(7) = {500, 500, 600, 545};
        fixtures::write_file("help.prn",
                             kHead + record(1, 10, 0, "Button ten", {"It does ten things."}) +
                                 record(1, 0, 6, "Message six", {"a", "b", "c", "d", "e", "f", "g"}) +
                                 record(1, 0, 7, "Message seven", {}) +
                                 record(0, 0, 0, "No help here", {"Nothing is known about it."}));
    }
    void TearDown() override {
        gfx::test::clear_script();
        stand::help_dirs() = dirs_;
        work_.leave();
    }
    void ask(int x, int y) {
        msx = x;
        msy = y;
        const int list[3] = {5, 6, 7};
        stand::prog_help(3, core::Span1<const int>(list, 3), 9, 12);
    }
    const gfx::test::Text* title() const {
        for (const auto& t : gfx::test::texts())
            if (t.x == 88 && t.y == 1822)
                return &t;
        return nullptr;
    }
    testsupport::WorkDir work_;
    std::vector<std::string> dirs_ = stand::help_dirs();
};

TEST_F(Help, ButtonOnItsBorderWinsOverTheMessageBehindIt) {
    ask(300, 145);
    EXPECT_EQ(mous, 10);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Button ten");
    const auto* line = gfx::test::find_text("It does ten things.");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 88);
    EXPECT_EQ(line->y, 1872);
    EXPECT_EQ(line->height, 20);
    // The help box: filled in colour 7, outlined in 12; text height 25 afterwards.
    const auto& fills = gfx::test::fills();
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[fills.size() - 2].colour, 7);
    EXPECT_EQ(fills.back().colour, 12);
    EXPECT_EQ(fills.back().pattern, 0);
    EXPECT_DOUBLE_EQ(fills.back().x[0], 80);
    EXPECT_DOUBLE_EQ(fills.back().y[2], 2080);
    gfx::messag("next", 0, 0);
    EXPECT_EQ(gfx::test::texts().back().height, 25);
}

TEST_F(Help, HiddenButtonIsSkippedForTheMessageBehind) {
    ask(150, 220);
    EXPECT_EQ(mous, 6);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Message six");
    // Seven lines: the later ones go on below the box, 50 apart.
    const auto* g = gfx::test::find_text("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->y, 1872 + 6 * 50);
}

TEST_F(Help, RecordWithoutLinesAndTheLastRecordForEveryOtherItem) {
    ask(550, 520);
    EXPECT_EQ(mous, 7);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Message seven");
    EXPECT_EQ(gfx::test::texts().size(), 1u);

    // Message 5 (outside button 10) has no record of its own: the last record is shown.
    gfx::erase();
    ask(60, 95);
    EXPECT_EQ(mous, 5);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "No help here");
}

TEST_F(Help, NothingUnderTheCursorReadsAndDrawsNothing) {
    fixtures::write_file("help.prn", "");
    ask(1000, 1000);
    EXPECT_EQ(mous, 0);
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
}

// Without "help.prn" here, the file that came with the program is read: beside it or, for a
// program run from its build tree (as this test), the source tree's demo/.
TEST_F(Help, WithoutAHelpFileHereTheOneThatCameWithTheProgramIsRead) {
    std::remove("help.prn");
    ASSERT_EQ(stand::help_dirs().size(), 2u);
    EXPECT_EQ(stand::help_dirs()[0], std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(stand::help_dirs()[1], std::string(TR_SOURCE_DIR) + "/demo");
    ask(150, 120);
    EXPECT_EQ(mous, 10);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Number of RCS curves"); // demo/help.prn's record of button 10
    EXPECT_TRUE(gfx::test::texts_with("fail err").empty());

    // The first place that holds one is read; the working directory's comes before all.
    std::filesystem::create_directories("first");
    std::filesystem::create_directories("second");
    fixtures::write_file("second/help.prn", kHead + record(0, 10, 0, "From second", {}));
    stand::help_dirs() = {"first", "second", std::string(TR_SOURCE_DIR) + "/demo"};
    gfx::erase();
    ask(150, 120);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "From second");
    fixtures::write_file("help.prn", kHead + record(0, 10, 0, "From here", {}));
    gfx::erase();
    ask(150, 120);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "From here");
}

// No help file anywhere: said on the message strip (through the message hook), never drawn as
// an error box or a help box.
TEST_F(Help, NoHelpFileAnywhereIsSaidOnTheMessageStrip) {
    std::remove("help.prn");
    stand::help_dirs().clear();
    gfx::test::keys("x");
    ask(150, 120);
    EXPECT_EQ(gfx::test::pending(), 0); // the message waited for its key
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Help file help.prn not found"});
    EXPECT_TRUE(gfx::test::texts_with("fail err").empty());
    EXPECT_EQ(title(), nullptr);
    EXPECT_EQ(gfx::test::fills().size(), 1u); // the strip cleared, no help box

    std::vector<std::string> said;
    core::set_message_display([&](const std::string& t) { said.push_back(t); });
    ask(150, 120);
    core::set_message_display(nullptr);
    EXPECT_EQ(said, std::vector<std::string>{"Help file help.prn not found"});
}

TEST_F(Help, FileEndingBeforeALastRecordShowsOneErrorAndNothingElse) {
    fixtures::write_file("help.prn", kHead + record(1, 0, 6, "Message six", {"a"}));
    gfx::test::keys("x");
    ask(150, 120); // button 10: no record, no last record
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("fail err =").size(), 1u);
    EXPECT_EQ(title(), nullptr);
}

// A record that does not read is said on the strip; a later record that answers is still
// drawn, and the menu is not asked to draw its screen again over it.
TEST_F(Help, BadRecordBeforeTheAnsweringOneKeepsTheBoxShown) {
    fixtures::write_file("help.prn",
                         kHead + " 1  xx   0   0Bad\n" + record(1, 10, 0, "Button ten", {"shown"}));
    gfx::test::keys("x"); // the error's key
    msx = 150;
    msy = 120;
    const int list[3] = {5, 6, 7};
    const bool redraw = stand::prog_help(3, core::Span1<const int>(list, 3), 9, 12);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("fail err =").size(), 1u);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Button ten");
    EXPECT_FALSE(redraw);
}

TEST_F(Help, ShortLinesReadAsBlankPaddedAndABlankFlagEndsTheFile) {
    // A record line cut after the button field; the last record's flag is blank.
    fixtures::write_file("help.prn", kHead + " 1  99\n" + "     0   0   1Last\nshown\n");
    ask(150, 120);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Last");
    EXPECT_NE(gfx::test::find_text("shown"), nullptr);
}

} // namespace
