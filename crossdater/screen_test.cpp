// Vimo's screen kit through the test page: buttons, messages, the title, the name grid, typed
// input, the error strip, the click wait and the help box.
#include "crossdater/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "crossdater/store.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/screen.h"
#include "series/warn.h"
#include "testing/layout_check.h"
#include "testing/vimo_setup.h"

namespace {

using gfx::test::Fill;
using gfx::test::Text;
using vimotest::VimoTest;

const Text* text_at(int x, int y) {
    for (const auto& t : gfx::test::texts())
        if (t.x == x && t.y == y)
            return &t;
    return nullptr;
}

bool is_box(const Fill& f, int x1, int y1, int x2, int y2) {
    return f.x == std::vector<double>{double(x1), double(x2), double(x2), double(x1)} &&
           f.y == std::vector<double>{double(y1), double(y1), double(y2), double(y2)};
}

void set_button(int k, int x1, int y1, int x2, int y2, const std::string& label, int on = 1, int hi = 0) {
    vimodata::b(k) = {x1, y1, x2, y2, core::pad(label, 60), on, hi};
}

class VimoScreen : public VimoTest {
  protected:
    static void reset_page() {
        gfx::erase();
        gfx::test::clear_script();
    }
};

// ---- buttons, messages, title

TEST_F(VimoScreen, ButtonColoursBorderAndLabel) {
    set_button(7, 100, 100, 300, 145, "Crossdate");
    struct Case {
        int hi, colour, fill;
    };
    for (const Case c : {Case{0, 0, 7}, Case{1, 0, 14}, Case{0, 3, 3}, Case{1, 9, 9}}) {
        SCOPED_TRACE(c.fill);
        reset_page();
        vimodata::b(7).hi = c.hi;
        vimoutil::but_draw(7, c.colour);
        const auto& f = gfx::test::fills();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[0].colour, c.fill);
        EXPECT_EQ(f[0].pattern, 16);
        EXPECT_TRUE(is_box(f[0], 100, 100, 300, 145));
        EXPECT_EQ(f[1].colour, 12);
        EXPECT_EQ(f[1].pattern, 0);
        EXPECT_TRUE(is_box(f[1], 100, 100, 300, 145));
        const Text* t = text_at(105, 112);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, core::pad("Crossdate", 60));
        EXPECT_EQ(t->colour, 15);
    }
    // The solid pattern is left in force.
    int xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    gfx::areaf(xs, ys, 4);
    EXPECT_EQ(gfx::test::fills().back().pattern, 16);

    reset_page();
    vimodata::b(7).on = 0;
    vimoutil::but_draw(7, 14);
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_TRUE(gfx::test::texts().empty());
}

TEST_F(VimoScreen, MessageAndTitle) {
    vimodata::mtext(33) = core::pad("Crossdate the Data", 60);
    vimodata::madd(33) = {40, 300, 400, 345};
    gfx::setclr(3);
    vimoutil::mwrite(33);
    ASSERT_NE(text_at(40, 315), nullptr);
    EXPECT_EQ(text_at(40, 315)->colour, 15);
    EXPECT_EQ(core::rtrim(text_at(40, 315)->text), "Crossdate the Data");

    reset_page();
    set_button(34, 2500, 105, 2700, 150, "");
    set_button(35, 2500, 180, 2700, 225, "");
    vimodata::nam(3) = "TOPCORE ";
    vimodata::nam(8) = "BOTTOM  ";
    vimodata::tr1 = 3;
    vimodata::tr2 = 8;
    vimoutil::graph_mes("Cores");
    const Text* title = text_at(2710, 55);
    const Text* top = text_at(2710, 117);
    const Text* bottom = text_at(2710, 192);
    ASSERT_TRUE(title && top && bottom);
    EXPECT_EQ(title->text, "Cores");
    EXPECT_EQ(title->colour, 15);
    EXPECT_EQ(top->text, "TOPCORE ");
    EXPECT_EQ(top->colour, 9);
    EXPECT_EQ(bottom->text, "BOTTOM  ");
    EXPECT_EQ(bottom->colour, 12);
}

// ---- typed input

TEST_F(VimoScreen, TypedText) {
    struct Case {
        std::string keys;
        std::string label; // without trailing blanks
        int left;          // keys left in the script
    };
    const std::vector<Case> cases = {
        {"\r", "old", 0},
        {"a\r", "old", 0},
        {"ab\r", "ab", 0},
        {"site12.rwl\r", "site12.rwl", 0},
        {"abcdefghijklXY", "abcdefghijkl", 2}, // 12 keys end the input
        {"abcdefghijk\r", "abcdefghijk", 0},
        {"reX\bal.fil\r", "real.fil", 0},        // BackSpace takes back a character
        {"abcdefghijk\bLMN", "abcdefghijLM", 1}, // 12 characters held end the input
        {"abc\x1b", "old", 0},                   // Escape keeps the label
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        set_button(9, 500, 500, 900, 545, "old");
        gfx::test::keys(c.keys);
        vimoutil::get_str(9);
        EXPECT_EQ(core::rtrim(vimodata::b(9).label), c.label);
        EXPECT_EQ(vimodata::b(9).label.size(), 60u);
        EXPECT_EQ(gfx::test::pending(), c.left);
    }
    // Each key is echoed where the label stands, (x1 + 5, y1 + 12), clear of the border at x1.
    EXPECT_NE(text_at(505, 512), nullptr);
    EXPECT_EQ(text_at(500, 512), nullptr);
}

TEST_F(VimoScreen, TypedInteger) {
    struct Case {
        std::string keys;
        int value; // from 77
        int left;
    };
    const std::vector<Case> cases = {
        {"123\r", 123, 0}, {"-45\r", -45, 0},  {"12a", 77, 0},        {"123456", 77, 0},
        {"\r", 77, 0},     {"-\r", 77, 0},     {"12345\r", 12345, 0}, {"-12345\r", -12345, 0},
        {"1-2\r", 77, 2},  {"999\r9", 999, 1}, {"12\b3\r", 13, 0},    {"-12\x1b", 77, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        set_button(9, 500, 500, 900, 545, "old");
        int v = 77;
        gfx::test::keys(c.keys);
        vimoutil::get_int(9, v);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(gfx::test::pending(), c.left);
        // Escape, or Enter on the empty field or a lone minus, leaves the field as it was: not
        // highlighted, its label kept.
        const bool escaped = c.keys.ends_with('\x1b') || c.keys == "\r" || c.keys == "-\r";
        EXPECT_EQ(vimodata::b(9).hi, escaped ? 0 : 1);
        if (escaped)
            EXPECT_EQ(vimodata::b(9).label, core::pad("old", 60));
    }
    // Typed characters echo at (x1 + 8, y1 + 12) in height 30; height 25 afterwards.
    const Text* t = text_at(508, 512);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->height, 30);
    gfx::messag("after", 0, 0);
    EXPECT_EQ(gfx::test::texts().back().height, 25);
}

// ---- one kit, two programs

// The same routines draw Kesta's and Vimo's fields, each by its program's rules: the same keys
// give the same label; the echo, the status box, the label place, the highlight and the strip
// cleared differ as the kits say.
TEST_F(VimoScreen, KestaAndVimoThroughOneKit) {
    detdata::reset_screen();
    detdata::b(268) = {150, 30, 400, 75, core::pad("", 60), 1, 0}; // Kesta's status box
    detdata::madd(268) = {10, 30, 150, 75};
    detdata::b(5) = {500, 500, 900, 545, core::pad("old", 60), 1, 0};
    set_button(9, 500, 500, 900, 545, "old");
    struct Program {
        const char* name;
        std::function<void()> type;
        std::function<const std::string&()> label;
        int echo_x;
        bool status;
    };
    const std::vector<Program> programs = {
        {"Kesta", [] { stand::get_str(5); }, []() -> const std::string& { return detdata::b(5).label; }, 510,
         true},
        {"Vimo", [] { vimoutil::get_str(9); }, []() -> const std::string& { return vimodata::b(9).label; },
         505, false},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        reset_page();
        gfx::test::keys("reX\bal\r");
        p.type();
        EXPECT_EQ(p.label(), core::pad("real", 60));
        std::vector<std::string> echoes;
        for (const auto& t : gfx::test::texts())
            if (t.x == p.echo_x && t.y == 512 && core::rtrim(t.text) != "")
                echoes.push_back(t.text);
        EXPECT_EQ(echoes, (std::vector<std::string>{"r", "re", "reX", "re", "rea", "real", "real\r"}));
        // The box drawn when the input starts and again after the BackSpace.
        int boxes = 0;
        for (const auto& f : gfx::test::fills())
            boxes += f.colour == 7 && is_box(f, 500, 500, 900, 545);
        EXPECT_EQ(boxes, 2);
        EXPECT_EQ(gfx::test::find_text("Input Name") != nullptr, p.status);
        EXPECT_EQ(gfx::test::find_text("Running") != nullptr, p.status);
    }

    // Buttons: label place and highlight colour.
    detdata::bhigh = 3;
    detdata::b(5).hi = vimodata::b(9).hi = 1;
    reset_page();
    stand::but_draw(5, "");
    vimoutil::but_draw(9);
    ASSERT_EQ(gfx::test::fills().size(), 4u);
    EXPECT_EQ(gfx::test::fills()[0].colour, 3);
    EXPECT_EQ(gfx::test::fills()[2].colour, 14);
    EXPECT_NE(text_at(510, 512), nullptr);
    EXPECT_NE(text_at(505, 512), nullptr);

    // The message strip: the same text; Kesta's stands below its plots, Vimo's below its lists
    // and tables, and Vimo clears its taller strip before the text too.
    struct Strip {
        int top, text_y, bottom;
    };
    for (const Strip s : {Strip{stand::kStripTop, stand::kStripTop + 10, stand::kStripBottom},
                          Strip{vimoutil::kStripTop, vimoutil::kStripTextY, 1760}}) {
        SCOPED_TRACE(s.bottom);
        reset_page();
        gfx::test::keys(" ");
        if (s.bottom == stand::kStripBottom)
            stand::out_err("No series");
        else
            vimoutil::out_err("No series");
        ASSERT_NE(text_at(310, s.text_y), nullptr);
        EXPECT_EQ(text_at(310, s.text_y)->text, "No series - hit key to continue");
        ASSERT_EQ(gfx::test::fills().size(), s.bottom == stand::kStripBottom ? 1u : 2u);
        EXPECT_TRUE(is_box(gfx::test::fills().back(), 300, s.top, 2100, s.bottom));
    }
}

// ---- clicks

TEST_F(VimoScreen, ClickFindsLowestShownButtonEdgesIncluded) {
    // Buttons 22, 23 and 28 share a place; 30 lies elsewhere.
    for (int k : {22, 23, 28})
        set_button(k, 100, 100, 300, 145, "b", 1);
    set_button(30, 400, 100, 600, 145, "c", 1);
    set_button(31, 700, 100, 900, 145, "hidden", 0);
    struct Case {
        int x, y;
        std::vector<int> hidden;
        int want;
    };
    const std::vector<Case> cases = {
        {100, 100, {}, 22}, {300, 145, {}, 22},   {301, 145, {}, 0},        {300, 146, {}, 0},
        {99, 120, {}, 0},   {200, 120, {22}, 23}, {200, 120, {22, 23}, 28}, {200, 120, {22, 23, 28}, 0},
        {500, 120, {}, 30}, {800, 120, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int k : {22, 23, 28})
            vimodata::b(k).on = 1;
        for (int k : c.hidden)
            vimodata::b(k).on = 0;
        gfx::test::click(c.x, c.y);
        vimoutil::mouse_click(1, 40);
        EXPECT_EQ(vimodata::mous, c.want);
        EXPECT_EQ(vimodata::msx, c.x);
        EXPECT_EQ(vimodata::msy, c.y);
    }
    // A button outside the range is not reported.
    gfx::test::click(500, 120);
    vimoutil::mouse_click(1, 29);
    EXPECT_EQ(vimodata::mous, 0);
    // Keys do not end the wait; nothing is drawn while waiting.
    reset_page();
    gfx::test::keys("ab");
    gfx::test::click(200, 120);
    vimoutil::mouse_click(1, 40);
    EXPECT_EQ(vimodata::mous, 22);
    EXPECT_TRUE(gfx::test::texts().empty());
}

// ---- name grid

TEST_F(VimoScreen, GridOf31NamesInThreeColumns) {
    core::Vec1<std::string> names(40);
    for (int i = 1; i <= 40; ++i)
        names(i) = core::pad(vimotest::numbered("N", i), 8);
    vimodata::chs = 2;
    vimodata::chc(1) = 2;
    vimodata::chc(2) = 31;
    vimoutil::ch_disp(3, 31, names);

    const Text* first = text_at(205, 252);
    const Text* n30 = text_at(205, 252 + 46 * 29);
    const Text* n31 = text_at(1038, 252);
    ASSERT_TRUE(first && n30 && n31);
    EXPECT_EQ(first->text, names(1));
    EXPECT_EQ(n30->text, names(30));
    EXPECT_EQ(n31->text, names(31));
    EXPECT_EQ(gfx::test::texts().size(), 31u);

    // Column 1: 31 horizontal lines and two verticals; column 2: 2 horizontals and two verticals.
    int h1 = 0, h2 = 0, v = 0;
    for (const auto& l : gfx::test::lines()) {
        EXPECT_EQ(l.colour, 2);
        if (l.y1 == l.y2 && l.x1 == 200 && l.x2 == 1033)
            ++h1;
        else if (l.y1 == l.y2 && l.x1 == 1033 && l.x2 == 1866)
            ++h2;
        else if (l.x1 == l.x2)
            ++v;
    }
    EXPECT_EQ(h1, 31);
    EXPECT_EQ(h2, 2);
    EXPECT_EQ(v, 4);
    // Chosen entries filled in 14 (one colour mode).
    const auto& f = gfx::test::fills();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_TRUE(is_box(f[0], 200, 286, 1033, 332));
    EXPECT_TRUE(is_box(f[1], 1033, 240, 1866, 286));
    EXPECT_EQ(f[0].colour, 14);
    EXPECT_EQ(f[1].colour, 14);

    // Own colour for the last chosen: 4, the others 11.
    reset_page();
    vimodata::chok = 0;
    vimoutil::ch_disp(3, 31, names);
    ASSERT_EQ(gfx::test::fills().size(), 2u);
    EXPECT_EQ(gfx::test::fills()[0].colour, 11);
    EXPECT_EQ(gfx::test::fills()[1].colour, 4);

    // Seven columns are 357 wide.
    reset_page();
    vimoutil::ch_disp(7, 40, names);
    EXPECT_NE(text_at(200 + 357 + 5, 252), nullptr);
}

// The start menu lists files by path, up to 60 characters in columns 833 wide: a name wider
// than its cell shows its end, which names the file, and stays in its cell.
TEST_F(VimoScreen, GridNamesWiderThanTheirCellShowTheirEnd) {
    core::Vec1<std::string> names(40);
    for (int i = 1; i <= 40; ++i)
        names(i) = core::pad("/home/researcher/sites/tornetrask/cores/" + vimotest::numbered("core", i) +
                                 "_site.rwl",
                             60); // padded as the list table holds them
    names(2) = core::pad("short.rwl", 60);
    testsupport::LayoutCheck check;
    vimoutil::ch_disp(3, 40, names);
    check.check();
    check.expect_none();
    const Text* n1 = text_at(205, 252);
    const Text* n2 = text_at(205, 252 + 46);
    const Text* n31 = text_at(1038, 252);
    ASSERT_TRUE(n1 && n2 && n31);
    EXPECT_EQ(n2->text, names(2));
    for (const Text* t : {n1, n31}) {
        ASSERT_TRUE(t->text.starts_with("...")) << t->text;
        EXPECT_TRUE(core::rtrim(names(t == n1 ? 1 : 31)).ends_with(t->text.substr(3))) << t->text;
        EXPECT_LE(gfx::text_length(t->text, stand::kLabelHeight), 833 - 10) << t->text;
        // One character more would not fit.
        const std::string whole = core::rtrim(names(t == n1 ? 1 : 31));
        const std::string wider = "..." + whole.substr(whole.size() - (t->text.size() - 3) - 1);
        EXPECT_GT(gfx::text_length(wider, stand::kLabelHeight), 833 - 10) << wider;
    }
}

TEST_F(VimoScreen, GridScrolledTo180) {
    core::Vec1<std::string> names(300);
    for (int i = 1; i <= 300; ++i)
        names(i) = core::pad(vimotest::numbered("C", i), 8);
    vimodata::sccc = 180;
    vimodata::chs = 2;
    vimodata::chc(1) = 5; // scrolled off: not drawn
    vimodata::chc(2) = 181;
    vimoutil::ch_disp(3, 300 - 180, names);
    ASSERT_NE(text_at(205, 252), nullptr);
    EXPECT_EQ(text_at(205, 252)->text, names(181));
    EXPECT_EQ(text_at(1038 + 833, 252 + 46 * 29)->text, names(270));
    EXPECT_EQ(gfx::test::texts().size(), 90u);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    EXPECT_TRUE(is_box(gfx::test::fills()[0], 200, 240, 1033, 286));
}

TEST_F(VimoScreen, EmptyGridHasItsTopLine) {
    core::Vec1<std::string> names(1);
    vimoutil::ch_disp(3, 0, names);
    EXPECT_TRUE(gfx::test::texts().empty());
    ASSERT_FALSE(gfx::test::lines().empty());
    EXPECT_EQ(gfx::test::lines()[0].y1, 240);
}

// ---- message strip

TEST_F(VimoScreen, ErrorStrip) {
    vimodata::ios = 0;
    vimoutil::io_err("Open", "x.rwl");
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_EQ(gfx::test::pending(), 0); // no wait: an empty script would have thrown

    vimodata::ios = 2;
    gfx::test::keys(" ");
    EXPECT_TRUE(vimoutil::io_err("Open", "x.rwl    "));
    ASSERT_NE(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY), nullptr);
    EXPECT_EQ(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY)->text,
              "Open x.rwl fail err =     2: No such file or directory - hit key to continue");
    // The strip is cleared before the text (which stands on no text of the page) and after the key.
    auto strip_cleared_around = [](const Text& t) {
        const auto& f = gfx::test::fills();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(t.fills, 1);
        for (const auto& box : f) {
            EXPECT_EQ(box.colour, 0);
            EXPECT_EQ(box.pattern, 16);
            EXPECT_TRUE(is_box(box, 300, vimoutil::kStripTop, 2100, 1760));
        }
    };
    strip_cleared_around(*text_at(vimoutil::kStripTextX, vimoutil::kStripTextY));
    EXPECT_EQ(gfx::test::pending(), 0);
    // One blank between operation and name, whatever blanks the label ends in.
    for (const char* label : {"Read1", "Read1 ", "Read1   "}) {
        reset_page();
        gfx::test::keys(" ");
        vimoutil::io_err(label, "x.rwl");
        EXPECT_EQ(vimotest::messages(),
                  std::vector<std::string>{"Read1 x.rwl fail err =     2: No such file or directory"})
            << '"' << label << '"';
    }

    reset_page();
    gfx::test::click(5, 5);
    vimoutil::out_err("Vimo.fil does not exist");
    ASSERT_NE(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY), nullptr);
    EXPECT_EQ(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY)->text,
              "Vimo.fil does not exist - hit key to continue");
    strip_cleared_around(*text_at(vimoutil::kStripTextX, vimoutil::kStripTextY));
    EXPECT_EQ(gfx::test::pending(), 0);

    // A reader's message said through core's hook goes the same way.
    reset_page();
    gfx::test::click(5, 5);
    core::message("Heidelberg block skipped");
    ASSERT_NE(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY), nullptr);
    EXPECT_EQ(text_at(vimoutil::kStripTextX, vimoutil::kStripTextY)->text,
              "Heidelberg block skipped - hit key to continue");
    strip_cleared_around(*text_at(vimoutil::kStripTextX, vimoutil::kStripTextY));
    EXPECT_EQ(gfx::test::pending(), 0);
}

// Each text on Vimo's strip clears what the one before it left: after a save's question that
// runs past the strip's usual edge, the answer or a failure stands pixel for pixel as on a clear
// strip, and after its key no ink of either is left.
TEST_F(VimoScreen, EachStripTextClearsTheOneBefore) {
    const std::string question = std::string(60, 'q') +
                                 ".rwl exists (not written in this run): click Save Raw "
                                 "again to replace it";
    ASSERT_GT(310 + gfx::text_length(question, stand::kLabelHeight), 2100);
    const auto ink = [] { return gfx::test::inked(300, vimoutil::kStripTop, 2970, 2100); };
    long at_key = -1;
    gfx::test::on_wait([&] { at_key = ink(); });
    const struct {
        const char* what;
        void (*show)();
    } answers[] = {
        {"saved", [] { vimoutil::show_message("Saved 12 series to work/site.rwl"); }},
        {"failed",
         [] {
             vimodata::ios = 13;
             vimoutil::io_err("Open", "work/site.rwl");
         }},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        reset_page();
        gfx::test::keys(" ");
        a.show();
        const long alone = at_key;
        ASSERT_GT(alone, 0);

        reset_page();
        stand::action_came();
        ASSERT_FALSE(stand::warn_once("Save Raw", question));
        EXPECT_GT(ink(), alone);
        stand::action_came(); // the named click: the save goes ahead
        gfx::test::keys(" ");
        a.show();
        EXPECT_EQ(at_key, alone);
        EXPECT_EQ(ink(), 0);
    }
    gfx::test::on_wait({});
}

// ---- help

class VimoHelp : public VimoScreen {
  protected:
    void SetUp() override {
        VimoScreen::SetUp();
        dir.enter("vimohelp");
        // Button 105 at (100, 100)-(300, 145); message 33 at (100, 200)-(500, 245).
        set_button(105, 100, 100, 300, 145, "Crossdate");
        vimodata::madd(33) = {100, 200, 500, 245};
    }
    // A record line: end mark, button, message, text-line count, title.
    static std::string record(int mark, int button, int message, int lines, const std::string& title) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%2d%4d%4d%4d", mark, button, message, lines);
        return buf + title + "\n";
    }
    static const Text* title() { return text_at(88, 1792); }
};

TEST_F(VimoHelp, RecordChosenByButtonMessageOrNothing) {
    // With nothing under the pointer the first record of message 0 is shown, so the button's
    // record names a message too.
    const std::string file = "Help for Vimo\nheader line two\n" + record(1, 105, 36, 2, "Button 105") +
                             "b1\nb2\n" + record(1, 0, 33, 1, "Message 33") + "m1\n" +
                             record(1, 0, 0, 1, "Nothing here") + "n1\n" + record(0, 0, 0, 0, "End record");
    vimotest::write_file("Help.prn", file);
    struct Case {
        int x, y;
        std::string title;
        int mous;
    };
    for (const Case& c : {Case{200, 120, "Button 105", 105}, Case{300, 220, "Message 33", 33},
                          Case{2000, 2000, "Nothing here", 0}}) {
        SCOPED_TRACE(c.title);
        reset_page();
        vimodata::msx = c.x;
        vimodata::msy = c.y;
        vimoutil::vimo_help();
        EXPECT_EQ(vimodata::mous, c.mous);
        ASSERT_NE(title(), nullptr);
        EXPECT_EQ(core::rtrim(title()->text), c.title);
    }
    // Text lines: height 20, from 40 below the title, 30 apart; the box in 7 bordered in 12.
    reset_page();
    vimodata::msx = 200;
    vimodata::msy = 120;
    vimoutil::vimo_help();
    ASSERT_NE(text_at(88, 1832), nullptr);
    EXPECT_EQ(core::rtrim(text_at(88, 1832)->text), "b1");
    EXPECT_EQ(text_at(88, 1832)->height, 20);
    EXPECT_EQ(core::rtrim(text_at(88, 1862)->text), "b2");
    const auto& f = gfx::test::fills();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].colour, 7);
    EXPECT_TRUE(is_box(f[0], 80, 1770, 1640, 2070));
    EXPECT_EQ(f[1].colour, 12);
    EXPECT_EQ(f[1].pattern, 0);
    // A hidden button does not count: the message search follows (none there: first record of message 0).
    reset_page();
    vimodata::b(105).on = 0;
    vimoutil::vimo_help();
    EXPECT_EQ(core::rtrim(title()->text), "Nothing here");
}

TEST_F(VimoHelp, HelpKeyOnTheStartMenuOnly) {
    vimotest::write_file("Help.prn", "h1\nh2\n" + record(1, 105, 0, 1, "Button 105") + "b1\n" +
                                         record(0, 0, 0, 0, "End record"));
    set_button(50, 200, 1200, 2700, 1300, ""); // a screen's own button where message 26 lies
    vimodata::madd(26) = {200, 1159, 2700, 1300};
    struct Case {
        int first, last;
        bool box;
    };
    for (const Case c : {Case{94, 115, true}, Case{1, 60, false}, Case{60, 73, false}}) {
        SCOPED_TRACE(c.first);
        reset_page();
        gfx::test::help(200, 120);
        gfx::test::help(1000, 1250);
        gfx::test::click(2900, 2000);
        vimoutil::mouse_click(c.first, c.last);
        EXPECT_EQ(title() != nullptr, c.box);
        EXPECT_EQ(gfx::test::fills().empty(), !c.box);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

// A help request is no action: the warning on the strip stays, and shows again whole after the
// help box, which covers the strip's lower lines, is drawn.
TEST_F(VimoHelp, AWarningShowsAgainAfterTheHelpBox) {
    vimotest::write_file("Help.prn", "h1\nh2\n" + record(1, 105, 0, 1, "Button 105") + "b1\n" +
                                         record(0, 0, 0, 0, "End record"));
    std::string names;
    for (int i = 1; i <= 6; ++i)
        names += (i == 1 ? "" : ", ") + std::string(40, 'a') + std::to_string(i) + ".rwl";
    const std::string text = names + " exist (not written in this run): click Save Raw again to replace them";
    reset_page();
    stand::action_came();
    EXPECT_FALSE(stand::warn_once("Save Raw", text));
    const std::vector<std::string> lines = stand::strip_lines(text);
    ASSERT_GE(lines.size(), 3u); // its third line lies under the help box's top (1770)
    gfx::test::help(200, 120);
    gfx::test::click(2900, 2000);
    vimoutil::mouse_click(94, 115);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_NE(title(), nullptr); // the help box was drawn
    // The last texts drawn are the warning's lines, written after every fill (the box's too).
    const auto& t = gfx::test::texts();
    ASSERT_GE(t.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Text& line = t[t.size() - lines.size() + i];
        EXPECT_EQ(line.text, lines[i]);
        EXPECT_EQ(line.y, vimoutil::kStripTextY + stand::kStripLineStep * static_cast<int>(i));
        EXPECT_EQ(line.fills, static_cast<int>(gfx::test::fills().size()));
    }
    EXPECT_EQ(stand::warn_data.was, "Save Raw"); // it stood until the click
}

TEST_F(VimoHelp, EndRecordFirstAndLongText) {
    std::string file = "h1\nh2\n" + record(1, 105, 36, 0, "Button 105") + record(0, 0, 0, 12, "The end");
    for (int i = 1; i <= 12; ++i)
        file += "line " + std::to_string(i) + "\n";
    vimotest::write_file("Help.prn", file);
    vimodata::msx = vimodata::msy = 2000; // nothing under the pointer
    vimoutil::vimo_help();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "The end");
    // As many lines as the box holds: 1832 + 30 * 7 = 2042 is the last.
    int shown = 0;
    for (const auto& t : gfx::test::texts())
        if (t.height == 20) {
            ++shown;
            EXPECT_LE(t.y + 20, 2070);
        }
    EXPECT_EQ(shown, 8);
}

TEST_F(VimoHelp, MissingOrShortFile) {
    // Missing here: the file that came with the program (here the source tree's demo/).
    const std::vector<std::string> dirs = stand::help_dirs();
    vimodata::msx = 200;
    vimodata::msy = 120;
    vimoutil::vimo_help();
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(vimotest::messages().empty());
    // Missing everywhere: said on the strip, no error box, no help box.
    reset_page();
    stand::help_dirs().clear();
    core::set_message_display([](const std::string& t) { vimoutil::out_err(t); }); // as Vimo starts
    gfx::test::keys(" ");
    vimoutil::vimo_help();
    core::set_message_display(nullptr);
    stand::help_dirs() = dirs;
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(vimotest::messages(), std::vector<std::string>{"Help file Help.prn not found"});
    EXPECT_EQ(title(), nullptr);
    // Ends before any matching record: no box, no wait.
    reset_page();
    vimotest::write_file("Help.prn", "h1\nh2\n" + record(1, 99, 0, 1, "Other") + "x\n");
    vimodata::msx = 200;
    vimodata::msy = 120;
    vimoutil::vimo_help();
    EXPECT_EQ(title(), nullptr);
    // A record line that does not read: the read error.
    reset_page();
    vimotest::write_file("Help.prn", "h1\nh2\nxx  105\n");
    gfx::test::keys(" ");
    vimoutil::vimo_help();
    ASSERT_EQ(vimotest::messages().size(), 1u);
    EXPECT_EQ(vimotest::messages()[0], "Read Help.prn fail err =    22: Invalid argument");
}

TEST_F(VimoHelp, HelpKeyDuringClickWait) {
    vimotest::write_file("Help.prn", "h1\nh2\n" + record(1, 105, 0, 1, "Button 105") + "text\n" +
                                         record(0, 0, 0, 0, "End"));
    vimodata::b(105).on = 1;
    gfx::test::help(200, 120);
    gfx::test::click(200, 120);
    vimoutil::mouse_click(94, 115);
    EXPECT_EQ(vimodata::mous, 105);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(core::rtrim(title()->text), "Button 105");
}

} // namespace
