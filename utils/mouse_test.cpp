/*
 * Runs the menu click wait, the help lookup and the special button drawings against a scripted
 * graphics layer. A test lays out boxes in the shared button and message tables, queues clicks and
 * keys, makes the call, then checks the globals mous, msx and msy and the texts, lines and fills
 * that were recorded. Input has to be queued before mouse_click is called, because the wait takes
 * its keys from that queue. The help-table tests queue nothing: they set msx and msy by hand and
 * call zib_help directly.
 */
#include "utils/mouse.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "utils/settings.h"

namespace {

using namespace detdata;

class Mouse : public ::testing::Test {
  protected:
    // The tables, settings and program are globals that outlive a test, so they are set again
    // here. The resets come before the boxes, which they could otherwise wipe, and the work folder
    // is entered before help.prn is written by its relative name.
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("mouse");
        testsupport::reset_data();
        reset_settings();
        testsupport::open_test_page();
        // Item 268 is the status box: its caption takes x 10 to 150 and the button itself starts
        // at 150, which fixes the text positions checked below.
        b(268) = {150, 30, 400, 75, core::pad("", kLabel), 1, 0};
        madd(268) = {10, 30, 150, 75};
        mtext(268) = core::pad("Status", kLabel);
        // 40 and 41 overlap; 42 hidden; 43 elsewhere.
        b(40) = {100, 100, 300, 145, core::pad("Forty", kLabel), 1, 1};
        b(41) = {200, 100, 400, 145, core::pad("Forty-one", kLabel), 1, 1};
        b(42) = {500, 100, 700, 145, core::pad("Hidden", kLabel), 0, 1};
        b(43) = {800, 100, 900, 145, core::pad("Forty-three", kLabel), 1, 1};
        // The help file: a record for button 41 and the last record.
        fixtures::write_file(
            "help.prn", "Help\n----\n" + fixtures::fmt("%2d%4d%4d%4d%s\n", 1, 41, 0, 1, "Help 41") +
                            "About button 41.\n" + fixtures::fmt("%2d%4d%4d%4d%s\n", 0, 0, 0, 0, "No help"));
    }
    void TearDown() override {
        // A test may end with input still queued, as the one with two clicks does; left there, it
        // would answer the next test's wait.
        gfx::test::clear_script();
        work_.leave();
    }
    // The click is queued first, so the wait finds it at once and the call returns.
    int choose(int x, int y, int first = 40, int last = 43) {
        gfx::test::click(x, y);
        crcsutil::mouse_click(1, first, last);
        return mous;
    }
    testsupport::WorkDir work_;
};

TEST_F(Mouse, EdgesCountHiddenNeverLowestWins) {
    struct Case {
        int x, y, first, last, chosen;
    };
    // The point (300, 145) is the far corner of 40 and also lies inside 41, so 40 wins as the
    // lower number. At (250, 120) the range 41..43 leaves 40 out and gives 41, while the reversed
    // range 43..40 holds no button and gives 0.
    const Case cases[] = {
        {100, 100, 40, 43, 40}, {300, 145, 40, 43, 40}, {99, 120, 40, 43, 0},   {100, 146, 40, 43, 0},
        {250, 120, 40, 43, 40}, {250, 120, 41, 43, 41}, {350, 120, 40, 43, 41}, {600, 120, 40, 43, 0},
        {900, 145, 40, 43, 43}, {901, 145, 40, 43, 0},  {250, 120, 43, 40, 0},  {250, 120, 42, 42, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose(c.x, c.y, c.first, c.last), c.chosen)
            << c.x << "," << c.y << " " << c.first << ".." << c.last;
    // The last case chose nothing, yet its position is kept: msx and msy are set even when mous is
    // 0.
    EXPECT_EQ(msx, 250);
    EXPECT_EQ(msy, 120);
}

TEST_F(Mouse, KeysOtherThanChooseAndHelpAreIgnored) {
    // Four keys, the letter, return, space and digit, must all be passed over before the first
    // click is reached.
    gfx::test::keys("a\r 7");
    gfx::test::click(850, 120);
    gfx::test::click(250, 120);
    crcsutil::mouse_click(1, 40, 43);
    EXPECT_EQ(mous, 43);
    EXPECT_EQ(gfx::test::pending(), 1); // the wait ends at the first click
    EXPECT_TRUE(gfx::test::texts_with("Help").empty());
}

TEST_F(Mouse, HelpKeyShowsHelpAndTheWaitGoesOn) {
    gfx::test::help(350, 120); // button 41 (40 does not reach x 350)
    gfx::test::help(350, 120);
    gfx::test::click(850, 120);
    crcsutil::mouse_click(1, 40, 43);
    EXPECT_EQ(mous, 43);
    EXPECT_EQ(msx, 850);
    EXPECT_EQ(gfx::test::texts_with("Help 41").size(), 2u);
    EXPECT_EQ(gfx::test::texts_with("About button 41.").size(), 2u);
    // "Click Mouse" while waiting, "Running" once chosen, in the status box.
    const auto* waiting = gfx::test::find_text("Click Mouse");
    const auto* running = gfx::test::find_text("Running");
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(running, nullptr);
    // 160 is 10 units inside the status box, whose left edge is at 150.
    EXPECT_EQ(waiting->x, 160);
    EXPECT_EQ(running->x, 160);
    // The caption is drawn once with each of the two states; the two help requests in between add
    // no further drawing of it.
    EXPECT_EQ(gfx::test::texts_with("Status").size(), 2u);
}

TEST_F(Mouse, MenusWithoutAHelpEntryShowNoHelp) {
    for (int id : {0, 15, 17, 19, 26, 28}) {
        // Erasing also empties the recorded texts, so each identifier is judged on its own output.
        gfx::erase();
        msx = 350;
        msy = 120;
        // A search leaves 0 or an item number, so -1 surviving the call shows that no search was
        // made.
        mous = -1;
        crcsutil::zib_help(id);
        EXPECT_TRUE(gfx::test::texts().empty()) << id;
        EXPECT_EQ(mous, -1) << id;
    }
    // Identifier 1 searches buttons 1 to 58: button 41 is found.
    crcsutil::zib_help(1);
    EXPECT_EQ(mous, 41);
    EXPECT_EQ(gfx::test::texts_with("Help 41").size(), 1u);
}

TEST_F(Mouse, EachHelpEntrySearchesExactlyItsMessages) {
    // Every message gets a box of its own away from the buttons; a help request over message m
    // finds it exactly when m is on the entry's list.
    for (int m = 1; m <= kMessages; ++m)
        madd(m) = {5 * m, 1000, 5 * m + 4, 1010};
    // Both ends are included: 125 to 185 in steps of 4 gives 125, 129 and so on up to 185, 16
    // numbers.
    auto span = [](std::set<int>& s, int from, int to, int step = 1) {
        for (int m = from; m <= to; m += step)
            s.insert(m);
    };
    std::map<int, std::set<int>> lists;
    lists[1] = {1, 2, 7, 20, 21, 22, 23, 24, 41};
    lists[2] = {7, 8, 9, 55, 56};
    lists[3] = {26, 27, 28, 29, 30, 101, 102, 103, 105, 106, 107, 109, 110, 111, 113, 117, 121};
    span(lists[3], 67, 87);
    span(lists[3], 125, 185, 4);
    span(lists[3], 190, 193);
    span(lists[4], 10, 19);
    span(lists[4], 199, 209);
    span(lists[4], 211, 224);
    lists[6] = {4, 5, 268};
    lists[7] = {271, 273};
    span(lists[8], 45, 50);
    span(lists[13], 303, 318);
    lists[crcsutil::kSrcsHelp] = {235, 236, 237, 238, 239, 249, 250, 254};
    lists[5] = {249, 250, 254, 255, 257};
    lists[crcsutil::kContinueHelp] = {268};
    lists[crcsutil::kGridHelp] = {33, 34};
    span(lists[27], 290, 295);
    // Guards the list against typing slips: 17 single numbers + 21 (67 to 87) + 16 (125 to 185 by
    // 4) + 4 (190 to 193) = 58.
    EXPECT_EQ(lists[3].size(), 58u);
    // Identifiers 9, 10 and 18 have an entry but no list above, so they must search and find no
    // message, giving 0 rather than -1.
    const std::set<int> entries = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 27};
    for (int id = 0; id <= 28; ++id) {
        // Indexing the map creates an empty set for an identifier without a list, which is why the
        // map is not const.
        const std::set<int>& want = lists[id];
        for (int m = 1; m <= kMessages; ++m) {
            // Probes the middle of the message's box: message 41 spans x 205 to 209 and is probed
            // at 207. Neighbouring boxes share no edge, so a hit belongs to one message only.
            msx = 5 * m + 2;
            msy = 1005;
            mous = -1;
            crcsutil::zib_help(id);
            // Identifiers without an entry leave the choice untouched; the others find m or nothing.
            const bool entry = entries.count(id) != 0;
            const int expect = !entry ? -1 : want.count(m) != 0 ? m : 0;
            EXPECT_EQ(mous, expect) << "help " << id << " message " << m;
        }
    }
    // Sylvor's main menu adds message 319.
    core::set_program(core::Program::sylvor);
    // Takes both ends of the range 303 to 319 and the number just outside each.
    for (int m : {302, 303, 318, 319, 320}) {
        msx = 5 * m + 2;
        msy = 1005;
        crcsutil::zib_help(13);
        EXPECT_EQ(mous, m >= 303 && m <= 319 ? m : 0) << "Sylvor message " << m;
    }
    core::set_program(core::Program::kesta);
}

TEST_F(Mouse, MainMenuHelpEntryOfEachProgram) {
    // Entry 13: Kesta's start menu searches buttons 452 to 464; Sylvor's main menu 451 to 466.
    struct Case {
        core::Program program;
        int button, found;
    };
    const Case cases[] = {
        {core::Program::kesta, 451, 0},    {core::Program::kesta, 452, 452},
        {core::Program::kesta, 464, 464},  {core::Program::kesta, 465, 0},
        {core::Program::sylvor, 450, 0},   {core::Program::sylvor, 451, 451},
        {core::Program::sylvor, 465, 465}, {core::Program::sylvor, 466, 466},
        {core::Program::sylvor, 467, 0},
    };
    for (const Case& c : cases) {
        core::set_program(c.program);
        // Clears the whole neighbourhood, so that the button of the preceding case cannot be found
        // in place of this one.
        for (int k = 450; k <= 467; ++k)
            b(k) = {0, 0, 0, 0, core::pad("", kLabel), 0, 0};
        b(c.button) = {1000, 500, 1400, 545, core::pad("Main", kLabel), 1, 1};
        msx = 1200;
        msy = 520;
        mous = -1;
        crcsutil::zib_help(13);
        EXPECT_EQ(mous, c.found) << (c.program == core::Program::sylvor ? "Sylvor " : "Kesta ") << c.button;
    }
    core::set_program(core::Program::kesta);
}

TEST_F(Mouse, LineBoxesAndStyleSamples) {
    b(100) = {710, 1520, 810, 1565, core::pad("", kLabel), 1, 1};
    b(101) = {1100, 320, 1200, 365, core::pad("", kLabel), 1, 1};
    // Box k shows record k - 86, so record 14 belongs to box 100 and record 15 to box 101. Record
    // 14 is on, yet box 100 must show no text.
    lins(14) = {true, 2, 0, 9, "Tree chronology"};
    lins(15) = {false, 2, 0, 4, "RCS 1 Smooth"};
    crcsutil::but_draw3(100);
    crcsutil::but_draw3(101);
    const auto& f = gfx::test::fills();
    // Two fills for each box: the colour first, then the outline, recorded as a fill of pattern 0
    // in colour 12.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].colour, 9);
    EXPECT_EQ(f[1].colour, 12);
    EXPECT_EQ(f[1].pattern, 0);
    EXPECT_EQ(f[2].colour, 4);
    ASSERT_EQ(gfx::test::texts().size(), 1u); // only 101 has a text
    EXPECT_EQ(gfx::test::texts()[0].text, "Off");
    // The text starts 5 units right of the box's left edge (1100) and 12 below its top (320).
    EXPECT_EQ(gfx::test::texts()[0].x, 1105);
    EXPECT_EQ(gfx::test::texts()[0].y, 332);
    lins(15).on = true;
    crcsutil::but_draw3(101);
    EXPECT_EQ(gfx::test::texts().back().text, "On");

    gfx::erase();
    b(191) = {2620, 1440, 2900, 1485, core::pad("", kLabel), 1, 1};
    b(193) = {2620, 1560, 2900, 1605, core::pad("", kLabel), 1, 1};
    lth = 5;
    lco = 3; // lcol(3) = 2
    crcsutil::but_draw2(191);
    ASSERT_EQ(gfx::test::lines().size(), 1u);
    // 22 units below the top of the box: 1440 + 22 = 1462.
    EXPECT_EQ(gfx::test::lines()[0].y1, 1462);
    EXPECT_EQ(gfx::test::lines()[0].width, 5);
    EXPECT_EQ(gfx::test::lines()[0].colour, 2);
    ASSERT_EQ(gfx::test::fills().size(), 1u); // the outline only
    EXPECT_EQ(gfx::test::fills()[0].pattern, 0);
    crcsutil::but_draw2(193);
    // Nothing was erased since the sample of 191, so its outline is still fill 0; box 193 adds its
    // colour as fill 1, then one more.
    ASSERT_EQ(gfx::test::fills().size(), 3u);
    EXPECT_EQ(gfx::test::fills()[1].colour, 2);
    EXPECT_EQ(gfx::test::fills()[1].pattern, 16);
    // Line width and colour stay set in the graphics layer between calls. A plain line drawn
    // afterwards shows that the samples put them back to 1 and 15.
    gfx::line(0, 0, 1, 1);
    EXPECT_EQ(gfx::test::lines().back().width, 1);
    EXPECT_EQ(gfx::test::lines().back().colour, 15);

    // The line-type sample: a line of the chosen type 22 units below the top, then solid again.
    gfx::erase();
    b(192) = {2620, 1500, 2900, 1545, core::pad("", kLabel), 1, 1};
    lst = 3;
    crcsutil::but_draw2(192);
    ASSERT_EQ(gfx::test::lines().size(), 1u);
    EXPECT_EQ(gfx::test::lines()[0].x1, 2620);
    EXPECT_EQ(gfx::test::lines()[0].x2, 2900);
    EXPECT_EQ(gfx::test::lines()[0].y1, 1522);
    EXPECT_EQ(gfx::test::lines()[0].y2, 1522);
    EXPECT_EQ(gfx::test::lines()[0].type, 3);
    // The thickness lth is still 5 here, but the line-type sample must not use it.
    EXPECT_EQ(gfx::test::lines()[0].width, 1);
    ASSERT_EQ(gfx::test::fills().size(), 1u); // the outline only
    gfx::line(0, 0, 1, 1);
    EXPECT_EQ(gfx::test::lines().back().type, 0);
}

} // namespace
