#include "series/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/store_setup.h"

namespace {

using gfx::test::Fill;
using gfx::test::Line;
using gfx::test::Text;

constexpr int kField = 5;                           // the button the typed-input tests type into
constexpr int kStripTextAt = stand::kStripTop + 10; // y of the message strip's text

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
        gfx::shdpat(16); // as start-up leaves it
        gfx::height(25);
        // The status box.
        detdata::mtext(268) = core::pad("Status", 60);
        detdata::madd(268) = {10, 30, 150, 75};
        auto& st = detdata::b(268);
        st.x1 = 150, st.y1 = 30, st.x2 = 400, st.y2 = 75, st.on = 1;
        // A field to type into.
        auto& f = detdata::b(kField);
        f.x1 = 500, f.y1 = 500, f.x2 = 900, f.y2 = 545, f.on = 1;
        f.label = core::pad("old name", 60);
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_stop_display(nullptr);
    }
    static void reset_page() {
        gfx::erase();
        gfx::test::clear_script();
    }
    static std::vector<Fill> fills_of(int colour) {
        std::vector<Fill> r;
        for (const auto& f : gfx::test::fills())
            if (f.colour == colour)
                r.push_back(f);
        return r;
    }
    static std::vector<Line> lines_of(int colour) {
        std::vector<Line> r;
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour)
                r.push_back(l);
        return r;
    }
    static const Text* text_at(int x, int y) {
        for (const auto& t : gfx::test::texts())
            if (t.x == x && t.y == y)
                return &t;
        return nullptr;
    }
    static bool is_box(const Fill& f, int x1, int y1, int x2, int y2) {
        return f.x == std::vector<double>{double(x1), double(x2), double(x2), double(x1)} &&
               f.y == std::vector<double>{double(y1), double(y1), double(y2), double(y2)};
    }
};

// ---- buttons and messages

TEST_F(Screen, HiddenButtonDrawsNothing) {
    auto& btn = detdata::b(7);
    btn = {100, 100, 300, 145, core::pad("Hidden", 60), 0, 1};
    stand::but_draw(7, "Some text");
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

TEST_F(Screen, ShownButtonFillOutlineAndText) {
    auto& btn = detdata::b(7);
    btn = {100, 100, 300, 145, core::pad("Calc CRN", 60), 1, 0};
    for (int hi : {0, 1}) {
        SCOPED_TRACE(hi);
        reset_page();
        btn.hi = hi;
        detdata::bhigh = 3;
        stand::but_draw(7, "   "); // blank text: the label is shown
        const auto& f = gfx::test::fills();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[0].colour, hi ? 3 : 7);
        EXPECT_EQ(f[0].pattern, 16);
        EXPECT_TRUE(is_box(f[0], 100, 100, 300, 145));
        EXPECT_EQ(f[1].colour, 12);
        EXPECT_EQ(f[1].pattern, 0);
        EXPECT_TRUE(is_box(f[1], 100, 100, 300, 145));
        const Text* t = text_at(110, 112);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(core::rtrim(t->text), "Calc CRN");
        EXPECT_EQ(t->colour, 15);
    }
    // A given text replaces the label; pattern 16 and colour 15 are left in force.
    reset_page();
    stand::but_draw(7, "Running");
    ASSERT_NE(text_at(110, 112), nullptr);
    EXPECT_EQ(text_at(110, 112)->text, "Running");
    int xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    gfx::areaf(xs, ys, 4);
    EXPECT_EQ(gfx::test::fills().back().pattern, 16);
    EXPECT_EQ(gfx::test::fills().back().colour, 15);
}

TEST_F(Screen, MessageWrittenBelowBoxTop) {
    detdata::mtext(12) = "Chronology"; // shorter texts count as blank-padded
    detdata::madd(12) = {40, 300, 200, 345};
    gfx::setclr(3);
    stand::mwrite(12);
    const Text* t = text_at(40, 315);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, core::pad("Chronology", 60));
    EXPECT_EQ(t->colour, 15);
}

// ---- typed input

struct StrCase {
    std::string keys;
    std::string label; // expected label, trailing blanks dropped
    int left;          // keys left in the script
};

TEST_F(Screen, TypedName) {
    const std::string sixty = std::string(30, 'x') + std::string(30, 'y');
    const std::vector<StrCase> cases = {
        {"ab\r", "ab", 0},
        {"a\r", "old name", 0},
        {"\r", "old name", 0},
        {"a b c\rzz", "a b c", 2},
        {sixty, sixty, 0},
        {sixty + "z\r", sixty, 2},       // the field is full after 60 keys
        {"\x05\x07q\r", "\x05\x07q", 0}, // other control keys are characters of the name
        // BackSpace takes back the last character; on an empty field it does nothing.
        {"reX\bal.fil\r", "real.fil", 0},
        {"\b\bab\r", "ab", 0},
        {"ab\b\r", "old name", 0}, // one character left: the old name stays
        {"ab\b\b\bcd\r", "cd", 0},
        {std::string(59, 'x') + "\bzzq", std::string(58, 'x') + "zz", 1}, // 60 characters held end it
        // Escape leaves the field as it was, whatever was typed.
        {"abc\x1b\r", "old name", 1},
        {"\x1b", "old name", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        detdata::b(kField).label = core::pad("old name", 60);
        gfx::test::keys(c.keys);
        stand::get_str(kField);
        const std::string& label = detdata::b(kField).label;
        EXPECT_EQ(label.size(), 60u);
        EXPECT_EQ(core::rtrim(label), c.label);
        EXPECT_EQ(gfx::test::pending(), c.left);
    }
    // "ab" then Enter: two letters and 58 blanks exactly.
    reset_page();
    gfx::test::keys("ab\r");
    stand::get_str(kField);
    EXPECT_EQ(detdata::b(kField).label, "ab" + std::string(58, ' '));
}

TEST_F(Screen, TypedNameStatusEchoAndCursor) {
    gfx::test::click(700, 520);
    gfx::test::keys("Na\r");
    const int hi = detdata::b(kField).hi;
    stand::get_str(kField);
    EXPECT_EQ(detdata::msx, 700);
    EXPECT_EQ(detdata::msy, 520);
    EXPECT_EQ(detdata::b(kField).hi, hi);
    // The click is a key like any other: code 5 becomes the first character.
    EXPECT_EQ(core::rtrim(detdata::b(kField).label), "\x05Na");
    EXPECT_FALSE(gfx::test::texts_with("Input Name").empty());
    // Each key echoes the keys so far at the label position.
    std::vector<std::string> echoes;
    for (const auto& t : gfx::test::texts())
        if (t.x == 510 && t.y == 512 && core::rtrim(t.text) != "")
            echoes.push_back(t.text);
    EXPECT_EQ(echoes, (std::vector<std::string>{"\x05", "\x05N", "\x05Na", "\x05Na\r"}));
    // The status box reads "Running" last.
    const Text* last = nullptr;
    for (const auto& t : gfx::test::texts())
        if (t.x == 160 && t.y == 42)
            last = &t;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, "Running");
}

// The field after a BackSpace: redrawn at once (a fresh fill of its box) with the characters
// left; Escape draws the field again with the label it had.
TEST_F(Screen, TypedNameBackSpaceAndEscapeRedrawTheField) {
    auto field_fills = [] {
        int n = 0;
        for (const auto& f : gfx::test::fills())
            n += f.colour == 7 && is_box(f, 500, 500, 900, 545);
        return n;
    };
    auto echoes = [] {
        std::vector<std::string> r;
        for (const auto& t : gfx::test::texts())
            if (t.x == 510 && t.y == 512)
                r.push_back(t.text);
        return r;
    };
    gfx::test::keys("reX\b"); // the script ends while the field waits for its next key
    EXPECT_THROW(stand::get_str(kField), gfx::test::ScriptEnded);
    EXPECT_EQ(detdata::b(kField).label, "re" + std::string(58, ' '));
    EXPECT_EQ(field_fills(), 2);
    ASSERT_FALSE(echoes().empty());
    EXPECT_EQ(echoes().back(), "re");
    EXPECT_EQ(echoes().back().size(), 2u);

    reset_page();
    detdata::b(kField).label = core::pad("old name", 60);
    gfx::test::keys("abc\x1b");
    stand::get_str(kField);
    EXPECT_EQ(detdata::b(kField).label, core::pad("old name", 60));
    EXPECT_EQ(field_fills(), 2);
    EXPECT_EQ(echoes().back(), core::pad("old name", 60));
    EXPECT_EQ(echoes().back().size(), 60u);
    EXPECT_EQ(gfx::test::pending(), 0);
}

struct RealCase {
    std::string keys;
    double value;
    int left;
};

TEST_F(Screen, TypedReal) {
    const std::vector<RealCase> cases = {
        {"-1.25\r", -1.25, 0},         {".5\r", 0.5, 0},
        {"1.2.", -999999.0, 0},        {"1.2.5\r", -999999.0, 2},
        {"123456789", -999999.0, 0},   {"1234567890", -999999.0, 1},
        {"12345678\r", 12345678.0, 0}, {"\r", -999999.0, 0}, // Enter on the empty field: no value
        {"12a\r", -999999.0, 1},       {"1-2\r", -999999.0, 2},
        {"--1\r", -999999.0, 2},       {"250\r", 250.0, 0},
        {"-\r", -999999.0, 0}, // a lone minus: an empty entry, the field kept
        {".\r", -999999.0, 0},         {"-0\r", 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        detdata::b(kField).hi = 0;
        detdata::b(kField).label = core::pad("old", 60);
        double v = 77.0;
        gfx::test::keys(c.keys);
        stand::get_real(kField, v);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_EQ(gfx::test::pending(), c.left);
        // The label holds exactly the keys read, the ending key included; an empty entry leaves
        // the field as it was.
        const bool empty = c.keys == "\r" || c.keys == "-\r";
        EXPECT_EQ(detdata::b(kField).hi, empty ? 0 : 1);
        const std::string read = c.keys.substr(0, c.keys.size() - static_cast<std::size_t>(c.left));
        EXPECT_EQ(detdata::b(kField).label, core::pad(empty ? "old" : read, 60));
    }
    EXPECT_FALSE(gfx::test::texts_with("Input Real").empty());
}

struct IntCase {
    std::string keys;
    int value;
    int left;
};

TEST_F(Screen, TypedInteger) {
    const std::vector<IntCase> cases = {
        {"-42\r", -42, 0},
        {"12345\r", 12345, 0},
        {"-12345\r", -12345, 0},
        {"123456", 7, 0},
        {"1234567\r", 7, 2},
        {"12a", 7, 0},
        {"\r", 7, 0},
        {"-\r", 7, 0},
        {"1-\r", 7, 1}, // Enter on the empty field or a lone minus: no change
        {"--3\r", 7, 2},
        {"0042\r", 42, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        detdata::b(kField).hi = 0;
        detdata::b(kField).label = core::pad("old", 60);
        int v = 7;
        gfx::test::keys(c.keys);
        stand::get_int(kField, v);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(gfx::test::pending(), c.left);
        const bool empty = c.keys == "\r" || c.keys == "-\r";
        EXPECT_EQ(detdata::b(kField).hi, empty ? 0 : 1);
        const std::string read = c.keys.substr(0, c.keys.size() - static_cast<std::size_t>(c.left));
        EXPECT_EQ(detdata::b(kField).label, core::pad(empty ? "old" : read, 60));
    }
    // Echoed digits are larger than labels; the status box is back at height 25.
    reset_page();
    int v = 0;
    gfx::test::keys("-42\r");
    stand::get_int(kField, v);
    const auto echo = gfx::test::texts_with("-42");
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.back().height, 30);
    const auto running = gfx::test::texts_with("Running");
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(running.back().height, 25);
    EXPECT_FALSE(gfx::test::texts_with("Input Integer").empty());
}

// The rule of every typed number field: only a number changes the value; one out of its range,
// or keys that make no number, are said with the range and not taken, or with a fit taken as the
// fitted value (never when no value fits); nothing typed (Enter, a lone minus, Escape) keeps the
// value unsaid.
TEST_F(Screen, TypedNumberRule) {
    struct Case {
        const char* keys;
        int lo, hi;
        bool fit;
        int want;         // from 1800
        bool taken;       // what typed_number returns
        const char* said; // "" nothing
    } const cases[] = {
        {"1850\r", 1700, 1961, false, 1850, true, ""},
        {"1700\r", 1700, 1961, false, 1700, true, ""},
        {"1961\r", 1700, 1961, false, 1961, true, ""},
        {"3000\r", 1700, 1961, false, 1800, false, "First Year 1700 to 1961 years: 3000 not taken"},
        {"1699\r", 1700, 1961, false, 1800, false, "First Year 1700 to 1961 years: 1699 not taken"},
        {"3000\r", 1700, 1961, true, 1961, true, "First Year 1700 to 1961 years: 3000 taken as 1961"},
        {"1200\r", 1700, 1961, true, 1700, true, "First Year 1700 to 1961 years: 1200 taken as 1700"},
        {"abc", 1700, 1961, true, 1800, false, "First Year 1700 to 1961 years: a not taken"},
        {"19x", 1700, 1961, false, 1800, false, "First Year 1700 to 1961 years: 19x not taken"},
        {"123456", 1700, 1961, false, 1800, false, "First Year 1700 to 1961 years: 123456 not taken"},
        {"-\r", 1700, 1961, true, 1800, false, ""},
        {"\r", 1700, 1961, true, 1800, false, ""},
        {"19\x1b", 1700, 1961, true, 1800, false, ""},
        {"19\x05", 1700, 1961, true, 1800, false, ""}, // a click: gone on to something else
        // A range of one value says it once.
        {"1850\r", 1961, 1961, true, 1961, true, "First Year 1961 years only: 1850 taken as 1961"},
        {"1850\r", 1961, 1961, false, 1800, false, "First Year 1961 years only: 1850 not taken"},
        // Ends that cross: no value fits, so none is taken or fitted, and the value in force is said.
        {"1850\r", 1900, 1890, false, 1800, false, "First Year (none fits): 1850 not taken, 1800 kept"},
        {"1850\r", 1900, 1890, true, 1800, false, "First Year (none fits): 1850 not taken, 1800 kept"},
        // The value the field shows, typed again: kept, and only that said.
        {"1800\r", 1900, 1890, true, 1800, false, "First Year (none fits): 1800 kept"},
        {"01800\r", 1900, 1890, false, 1800, false, "First Year (none fits): 1800 kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        testsupport::Heard heard;
        gfx::test::keys(c.keys);
        gfx::test::keys(" bc"); // the message's key, and keys after it to be left
        int v = 1800;
        const bool taken = stand::typed_number(kField, v, c.lo, c.hi, "First Year", " years",
                                               c.fit ? stand::fit_low_wins : nullptr);
        EXPECT_EQ(v, c.want);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(heard.said(), *c.said != 0 ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        // The message takes one key; "abc" leaves "bc" of its own besides.
        const int left = (*c.said != 0 ? 2 : 3) + (std::string(c.keys) == "abc" ? 2 : 0);
        EXPECT_EQ(gfx::test::pending(), left);
    }
    // Ends that cross by a bound another field set: that field is named, the lower bound's first.
    struct SetCase {
        const char *lo_set, *hi_set, *said;
    } const sets[] = {
        {"above the Overlap 25", "", "Segment (none fits above the Overlap 25): 20 not taken, 50 kept"},
        {"", "within the 12 years in common",
         "Segment (none fits within the 12 years in common): 20 not taken, 50 kept"},
        {"above the Overlap 25", "within the 12 years in common",
         "Segment (none fits above the Overlap 25): 20 not taken, 50 kept"},
    };
    for (const SetCase& c : sets) {
        SCOPED_TRACE(c.said);
        reset_page();
        testsupport::Heard heard;
        gfx::test::keys("20\r ");
        int v = 50;
        EXPECT_FALSE(stand::typed_number(stand::kit(), kField, v, 26, 12, "Segment", " years",
                                         stand::fit_low_wins, c.lo_set, c.hi_set));
        EXPECT_EQ(v, 50);
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
    }
    // The fits where the ends cross: the lower end wins, or the upper.
    EXPECT_EQ(stand::fit_low_wins(5, 10, 8), 10);
    EXPECT_EQ(stand::fit_high_wins(5, 10, 8), 8);
    EXPECT_EQ(stand::fit_high_wins(9, 8, 10), 9);

    // Reals: an open upper end is said so; a point with no digit is no number.
    struct RealCase {
        const char* keys;
        double want; // from 40.25
        const char* said;
    } const reals[] = {
        {"52.5\r", 52.5, ""},
        {"70\r", 40.25, "Latitude 35 to under 70 degrees: 70 not taken"},
        {"34.9\r", 40.25, "Latitude 35 to under 70 degrees: 34.9 not taken"},
        {".\r", 40.25, "Latitude 35 to under 70 degrees: . not taken"},
        {"-\r", 40.25, ""},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.keys);
        reset_page();
        testsupport::Heard heard;
        gfx::test::keys(c.keys);
        gfx::test::keys(" ");
        double v = 40.25;
        stand::typed_real(kField, v, 35, 70, "Latitude", " degrees", true);
        EXPECT_DOUBLE_EQ(v, c.want);
        EXPECT_EQ(heard.said(), *c.said != 0 ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    }
}

// BackSpace and Escape in number fields: the value is read from the characters held; Escape, or
// Enter on a field emptied, gives no value and puts back the field's label and highlight.
// Typed numbers echo at their height (30 for integers, 25 for reals) while the keys fit the
// field, smaller once they would end past its box; a stiffness field's five characters are drawn
// inside its box too. The layout check looks at the field at every key's wait.
TEST_F(Screen, NumbersStayInsideNarrowFields) {
    struct Case {
        int x1, x2;       // the field's box, 45 high from y 1160
        std::string keys; // typed into it
        bool real;
        int first_h; // height of the first key's echo
    } const cases[] = {
        {520, 640, "1000\r", false, 30},   {520, 640, "10000\r", false, 30},  // display-menu field
        {520, 640, "-10000\r", false, 30}, {2865, 2960, "1000\r", false, 30}, // spline field
        {2865, 2960, "-200\r", false, 30}, {520, 640, "-12.5\r", true, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " into " + std::to_string(c.x1));
        reset_page();
        auto& f = detdata::b(kField);
        f.x1 = c.x1, f.x2 = c.x2, f.y1 = 1160, f.y2 = 1205;
        gfx::test::keys(c.keys);
        {
            testsupport::LayoutCheck layout(
                {{"Input Integer", "", "the status box, as in every typed integer"},
                 {"Input Real", "", "the status box, as in every typed real"}});
            int v = 0;
            double r = 0;
            if (c.real)
                stand::get_real(kField, r);
            else
                stand::get_int(kField, v);
            layout.expect_none();
        }
        std::vector<Text> echoes;
        for (const Text& t : gfx::test::texts())
            if (t.x == c.x1 + 10 && t.y == 1172 && !core::trim(t.text).empty())
                echoes.push_back(t); // the keys, not the emptied label before them
        ASSERT_GE(echoes.size(), 2u);
        EXPECT_EQ(echoes.front().height, c.first_h);
        // The whole number, the last echo, inside the box: the width of a character is
        // 0.602 / 0.729 of the height in the suite's fixed-pitch face.
        const Text& last = echoes.back();
        const std::size_t ink = core::rtrim(last.text).find_last_not_of("\r") + 1;
        EXPECT_LE(c.x1 + 10 + ink * last.height * 0.602 / 0.729, c.x2 + 0.5) << last.text;
        const bool fits = c.x1 + 10 + ink * c.first_h * 0.602 / 0.729 <= c.x2 - 2;
        EXPECT_EQ(last.height == c.first_h, fits) << last.text;
    }

    // The stiffness field drawn with its label: five characters, smaller than the label height;
    // four fit at it.
    for (const auto& [label, full] :
         {std::pair<const char*, bool>{"  100", false}, {"  -66", false}, {" 100", true}, {"", true}}) {
        SCOPED_TRACE(label);
        reset_page();
        detdata::b(51) = {2865, 1540, 2960, 1585, core::pad(label, 60), 1, 1};
        stand::field_draw(51);
        const Text* t = text_at(2875, 1552);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->height == stand::kLabelHeight, full);
        EXPECT_LE(gfx::test::extent(*t).r, 2960.5);
    }
}

TEST_F(Screen, TypedNumbersBackSpaceAndEscape) {
    struct Case {
        std::string keys;
        double real; // from get_real
        int integer; // from 7 by get_int
        int left;    // keys left after get_int
    };
    const std::vector<Case> cases = {
        {"12\b3\r", 13.0, 13, 0},          {"-\b5\r", 5.0, 5, 0}, // the minus taken back: a positive number
        {"5\b-4\r", -4.0, -4, 0},                                 // a minus typed first again
        {"1.\b5\r", 15.0, 7, 3}, // the point taken back (an integer ends at the point)
        {"12345\b6\r", 12346.0, 12346, 0}, {"\b\b\r", -999999.0, 7, 0}, // empty: the field kept
        {"42\b\b\r", -999999.0, 7, 0},     {"1.5\b\b2\r", 12.0, 7, 5},  {"42\x1b\r", -999999.0, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_page();
        auto& f = detdata::b(kField);
        f.label = core::pad("old", 60);
        f.hi = 0;
        int v = 7;
        gfx::test::keys(c.keys);
        stand::get_int(kField, v);
        // Escape, or Enter on the field emptied, leaves it as it was.
        const bool escaped = c.keys.find('\x1b') != std::string::npos || (c.integer == 7 && c.real < 0);
        EXPECT_EQ(v, c.integer);
        EXPECT_EQ(gfx::test::pending(), c.left);
        EXPECT_EQ(f.hi, escaped ? 0 : 1);

        reset_page();
        f.label = core::pad("old", 60);
        f.hi = 0;
        double r = 77.0;
        gfx::test::keys(c.keys);
        stand::get_real(kField, r);
        EXPECT_DOUBLE_EQ(r, c.real);
        EXPECT_EQ(f.hi, escaped ? 0 : 1);
        if (escaped)
            EXPECT_EQ(f.label, core::pad("old", 60));
    }
    // The minus and five digits still fit after a BackSpace; the sixth digit ends the input.
    reset_page();
    int v = 7;
    gfx::test::keys("-9\b123456\r");
    stand::get_int(kField, v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(gfx::test::pending(), 1);
}

// ---- name grid

class Grid : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        names.resize(95);
        for (int i = 1; i <= 95; ++i)
            names(i) = std::to_string(i).insert(0, "N");
    }
    core::Vec1<std::string> names;
    core::Vec1<int> chosen{10};
};

TEST_F(Grid, ThreeColumnsOfThirty) {
    const std::vector<int> pick = {1, 45, 90, 91, 95};
    for (std::size_t j = 0; j < pick.size(); ++j)
        chosen(static_cast<int>(j) + 1) = pick[j];
    stand::ch_disp(3, 95, names, 5, chosen, 1);
    const int w = 733; // (2400 - 200) / 3
    // Entries 1 to 90 in three columns; 91 on is not shown.
    int shown = 0;
    for (const auto& t : gfx::test::texts()) {
        EXPECT_EQ(t.colour, 15);
        ++shown;
    }
    EXPECT_EQ(shown, 90);
    for (int e : {1, 30, 31, 60, 61, 90}) {
        SCOPED_TRACE(e);
        const int p = e - 1;
        const Text* t = text_at(200 + (p / 30) * w + 5, 212 + (p % 30) * 50);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "N" + std::to_string(e));
    }
    EXPECT_EQ(gfx::test::find_text("N91"), nullptr);
    // Highlights: only the chosen entries inside the shown cells.
    const auto hl = fills_of(14);
    ASSERT_EQ(hl.size(), 3u);
    EXPECT_TRUE(is_box(hl[0], 200, 200, 200 + w, 250));
    EXPECT_TRUE(is_box(hl[1], 200 + w, 900, 200 + 2 * w, 950));
    EXPECT_TRUE(is_box(hl[2], 200 + 2 * w, 1650, 200 + 3 * w, 1700));
    // Ruling: per column 31 horizontal lines and its two sides.
    const auto ruled = lines_of(2);
    EXPECT_EQ(ruled.size(), 3u * 33u);
    EXPECT_EQ(ruled.size(), gfx::test::lines().size());
    int vertical_to_bottom = 0;
    for (const auto& l : ruled)
        if (l.x1 == l.x2 && l.y1 == 200 && l.y2 == 1700)
            ++vertical_to_bottom;
    EXPECT_EQ(vertical_to_bottom, 6);
}

TEST_F(Grid, PagedListRulesMoreCellsThanNames) {
    detdata::sccc = 70;
    const std::vector<int> pick = {69, 70, 95, 160};
    for (std::size_t j = 0; j < pick.size(); ++j)
        chosen(static_cast<int>(j) + 1) = pick[j];
    stand::ch_disp(3, 95, names, 4, chosen, 1);
    // Names 70 to 95 fill the first column from its top.
    EXPECT_EQ(gfx::test::texts().size(), 26u);
    ASSERT_NE(text_at(205, 212), nullptr);
    EXPECT_EQ(text_at(205, 212)->text, "N70");
    ASSERT_NE(text_at(205, 212 + 25 * 50), nullptr);
    EXPECT_EQ(text_at(205, 212 + 25 * 50)->text, "N95");
    const auto hl = fills_of(14);
    ASSERT_EQ(hl.size(), 2u);
    EXPECT_TRUE(is_box(hl[0], 200, 200, 933, 250));
    EXPECT_TRUE(is_box(hl[1], 200, 1450, 933, 1500));
    EXPECT_EQ(lines_of(2).size(), 3u * 33u);
}

TEST_F(Grid, EmptyListHasOnlyTopLine) {
    stand::ch_disp(1, 0, names, 0, chosen, 1);
    ASSERT_EQ(gfx::test::lines().size(), 1u);
    const auto& l = gfx::test::lines()[0];
    EXPECT_EQ(l.colour, 2);
    EXPECT_EQ(l.x1, 200);
    EXPECT_EQ(l.y1, 200);
    EXPECT_EQ(l.x2, 2400);
    EXPECT_EQ(l.y2, 200);
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
}

TEST_F(Grid, SortOrderAndGroups) {
    detdata::tre(1) = 3, detdata::tre(2) = 1, detdata::tre(3) = 2;
    detdata::trr(3) = 11, detdata::trm(3) = 4;
    detdata::trr(1) = 0, detdata::trm(1) = 12;
    stand::ch_disp(2, 3, names, 0, chosen, 2);
    ASSERT_NE(text_at(205, 212), nullptr);
    EXPECT_EQ(text_at(205, 212)->text, "N3");
    EXPECT_EQ(text_at(205, 262)->text, "N1");
    EXPECT_EQ(text_at(205, 312)->text, "N2");

    reset_page();
    stand::ch_disp(2, 3, names, 0, chosen, 3);
    ASSERT_NE(text_at(205, 212), nullptr);
    EXPECT_EQ(text_at(205, 212)->text, "N3          R11 D 4      ");
    EXPECT_EQ(text_at(205, 262)->text, "N1          R 0 D12      ");

    // Any other mode rules the cells without names.
    reset_page();
    stand::ch_disp(2, 3, names, 0, chosen, 4);
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_EQ(gfx::test::lines().size(), 6u);
}

// ---- message strip

TEST_F(Screen, IoErrorWithStatusZeroShowsNothingAndDoesNotWait) {
    detdata::ios = 0;
    bool shown = true;
    EXPECT_NO_THROW(shown = stand::io_err("Open", "foo.txt   "));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
}

TEST_F(Screen, IoErrorShowsStatusAndWaitsForOneKey) {
    detdata::ios = 2;
    // Without a key to read it is still waiting, with the message on the page.
    EXPECT_THROW(stand::io_err("Open", "foo.txt   "), gfx::test::ScriptEnded);
    const Text* t = text_at(310, kStripTextAt);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Open foo.txt fail err =     2: No such file or directory");
    EXPECT_EQ(t->colour, 15);

    reset_page();
    gfx::test::keys("xy");
    detdata::ios = -1;
    EXPECT_TRUE(stand::io_err("Write head ", "out.crn"));
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_FALSE(gfx::test::texts_with("Write head out.crn fail err =    -1: end of file").empty());
    const auto cleared = fills_of(0);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(is_box(cleared[0], 300, stand::kStripTop, 2100, stand::kStripBottom));
}

// Messages and error texts longer than the strip: each clears its place before it is written
// and is cleared to its end after, so no tail stays for the next to be written over; a short one
// clears the strip as it always does, to x 2100.
TEST_F(Screen, LongMessagesLeaveNoTailUnderTheNext) {
    const std::string a = "A long message " + std::string(70, 'a'),
                      b = "Another long one " + std::string(60, 'b');
    gfx::test::keys("xyz");
    {
        testsupport::LayoutCheck layout;
        stand::out_err(a);
        detdata::ios = 2;
        stand::io_err("Open", "x" + std::string(50, 'c'));
        stand::out_err(b);
        layout.expect_none();
    }
    EXPECT_EQ(gfx::test::pending(), 0);
    for (const Text& t : gfx::test::texts()) {
        // The last clear over each text covers it wholly.
        const auto e = gfx::test::extent(t);
        bool covered = false;
        for (std::size_t i = std::size_t(t.fills); i < gfx::test::fills().size(); ++i) {
            const Fill& f = gfx::test::fills()[i];
            covered = covered ||
                      (f.colour == 0 && f.x[0] <= e.l && f.x[1] >= e.r && f.y[0] <= e.t && f.y[2] >= e.b);
        }
        EXPECT_TRUE(covered) << t.text;
    }
    const auto cleared = fills_of(0);
    ASSERT_EQ(cleared.size(), 6u); // before and after each
    EXPECT_TRUE(is_box(cleared[4], 300, stand::kStripTop, int(cleared[4].x[1]), stand::kStripBottom));
    EXPECT_GT(cleared[4].x[1], 2100);
    EXPECT_EQ(cleared[2].y[2], stand::kStripBottom); // the error text's strip

    reset_page();
    gfx::test::keys("x");
    stand::out_err(std::string(64, 's')); // with " - hit key to continue", 86 characters: inside
    ASSERT_EQ(fills_of(0).size(), 1u);
    EXPECT_TRUE(is_box(fills_of(0)[0], 300, stand::kStripTop, 2100, stand::kStripBottom));
}

// The strip's lines break at the last blank that fits; a kept end (a key prompt) stays with the
// word before it, or, where the two are longer than a line, breaks at its own blanks; a word is
// cut only where it alone is longer than a line.
TEST_F(Screen, StripLinesBreakAtBlanksAndCutOnlyAWordLongerThanALine) {
    // Characters in a line: the most that end 30 units before the page's edge from x 310.
    std::size_t n = 1;
    while (gfx::text_length(std::string(n + 1, 'x'), stand::kLabelHeight) <= 2970 - 30 - 310)
        ++n;
    ASSERT_GT(n, 40u);
    const std::string prompt = " - hit key to continue"; // blanks at 0, 2, 6, 10 and 13
    const std::string x(n, 'x'), a(n - 6, 'a'), b(10, 'b'), p(n - 15, 'p'), w(n - 12, 'w');
    struct Case {
        const char* what;
        std::string text;
        std::size_t keep;
        std::vector<std::string> lines;
    };
    const std::string spaced = a + " cc " + b; // the line's room ends inside b
    const Case cases[] = {
        {"a line's length: whole", x, 0, {x}},
        {"at the last blank that fits", spaced, 0, {a + " cc", b}},
        {"a word longer than a line: cut", x + "yyyyy", 0, {x, "yyyyy"}},
        {"the prompt with the word before it", p + " word" + prompt, prompt.size(), {p, "word" + prompt}},
        {"word and prompt longer than a line: at the prompt's blanks",
         "Saved " + w + prompt,
         prompt.size(),
         {"Saved", w + " - hit key", "to continue"}},
        {"the whole text kept: at its blanks still", spaced, spaced.size(), {a + " cc", b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stand::strip_lines(c.text, c.keep), c.lines);
    }
}

// Kesta's strip holds four lines from y 1910, 40 apart, the descenders of the last inside the
// page: a text left on it shows its first four; a message of more is said in parts of three
// lines, each with the key prompt on the line after; a warning of more says its beginning that
// way and leaves its last four lines.
TEST_F(Screen, TheStripHoldsFourLinesAboveThePageBottom) {
    std::size_t n = 1; // characters in a line
    while (gfx::text_length(std::string(n + 1, 'x'), stand::kLabelHeight) <= 2970 - 30 - 310)
        ++n;
    std::vector<std::string> words;
    std::string text;
    for (char c = 'a'; c < 'a' + 10; ++c) {
        words.emplace_back(n, c);
        text += (text.empty() ? "" : " ") + words.back();
    }
    ASSERT_EQ(stand::strip_lines(text), words);
    const auto shown = [] {
        std::vector<std::pair<std::string, int>> r;
        for (const Text& t : gfx::test::texts())
            if (t.x == 310)
                r.emplace_back(t.text, t.y);
        return r;
    };
    const std::string prompt = "- hit key to continue";
    const auto line_y = [](int i) { return kStripTextAt + 40 * i; };

    stand::strip_text(stand::kit(), text);
    std::vector<std::pair<std::string, int>> want;
    for (int i = 0; i < 4; ++i)
        want.emplace_back(words[std::size_t(i)], line_y(i));
    EXPECT_EQ(shown(), want);
    EXPECT_LE(line_y(3) + 33, 2100); // the last line's descenders inside the page
    EXPECT_GT(line_y(4) + 33, 2100);

    reset_page();
    gfx::test::keys("wxyz");
    stand::show_message(stand::kit(), text);
    EXPECT_EQ(gfx::test::pending(), 0); // four parts, a key each
    want.clear();
    for (std::size_t first = 0; first < words.size(); first += 3) {
        int i = 0;
        for (; i < 3 && first + std::size_t(i) < words.size(); ++i)
            want.emplace_back(words[first + std::size_t(i)], line_y(i));
        want.emplace_back(prompt, line_y(i));
    }
    EXPECT_EQ(shown(), want);

    reset_page();
    gfx::test::keys("xyz");
    std::string last4;
    for (std::size_t i = 6; i < 10; ++i)
        last4 += (last4.empty() ? "" : " ") + words[i];
    EXPECT_EQ(stand::strip_rest(stand::kit(), text), last4);
    EXPECT_EQ(gfx::test::pending(), 1); // the first six said in two parts, a key each
    want.clear();
    for (std::size_t first : {0u, 3u}) {
        for (int i = 0; i < 3; ++i)
            want.emplace_back(words[first + std::size_t(i)], line_y(i));
        want.emplace_back(prompt, line_y(3));
    }
    EXPECT_EQ(shown(), want);
}

// The lines of a wrapped text keep apart on the page: between the descenders of one line and the
// brackets and capitals of the next, a row of pixels across the strip holds no ink.
TEST_F(Screen, TheLinesOfAWrappedTextDoNotTouch) {
    std::string text;
    while (stand::strip_lines(text).size() < 3)
        text += "gjpqy|[H] ";
    stand::strip_text(stand::kit(), text);
    const double pixel = 2970.0 / 1188; // page units of a pixel row of the test page
    for (int i = 0; i + 1 < 3; ++i) {
        SCOPED_TRACE(i);
        const int top = kStripTextAt + stand::kStripLineStep * i;
        bool clear_row = false;
        for (int r = int((top + stand::kLabelHeight) / pixel); r * pixel < top + stand::kStripLineStep; ++r)
            clear_row = clear_row || gfx::test::inked(300, (r + 0.1) * pixel, 2970, (r + 0.9) * pixel) == 0;
        EXPECT_TRUE(clear_row);
    }
}

// The page's messages read back whole (testsupport::messages) also where the strip broke the key
// prompt off the text, onto a line of its own or at its blanks.
TEST_F(Screen, MessagesReadBackWhereThePromptWasBroken) {
    std::size_t n = 1; // characters in a line
    while (gfx::text_length(std::string(n + 1, 'x'), stand::kLabelHeight) <= 2970 - 30 - 310)
        ++n;
    const std::string full(n, 'f'), saved = "Saved " + std::string(n - 12, 'w');
    gfx::test::keys("xyz");
    stand::show_message(stand::kit(), "short");
    stand::show_message(stand::kit(), full);  // the prompt on the next line
    stand::show_message(stand::kit(), saved); // the prompt broken at its blanks
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"short", full, saved}));
}

// The layout check reads texts slanted alike in their own frame: names of table columns side by
// side have boxes that meet on the page but no shared ink; slanted over each other they do.
TEST_F(Screen, LayoutCheckReadsSlantedTextsInTheirFrame) {
    struct Case {
        int angle, dx, dy;
        bool fault;
    } const cases[] = {
        {-20, 121, 0, false}, {-27, 121, 0, false}, // table column names, 121 apart
        {-20, 40, 0, true},   {-20, 0, 10, true},   // on top of each other
        {0, 150, 0, false},   {0, 121, 0, true},    // level: the boxes themselves
        {0, 140, 0, true},                          // level, ink 6 apart: the names run together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.dx << " " << c.dy);
        reset_page();
        gfx::height(18);
        gfx::angle(c.angle);
        gfx::messag("climT.Jan", 1000, 500);
        gfx::messag("climT.Feb", 1000 + c.dx, 500 + c.dy);
        gfx::angle(0);
        testsupport::LayoutCheck layout;
        layout.check();
        EXPECT_EQ(!layout.faults().empty(), c.fault);
    }
}

// What the layout check finds besides overlaps, at the label height (a character 20.6 units
// wide, so half a character 10.3): texts on one line that run together, a text against a box,
// a fill drawn over part of a text, two allowed texts over each other, a message past its box and
// a strip message written across a plot.
TEST_F(Screen, LayoutCheckFindsTextsThatRunTogether) {
    const auto text = [](const char* s, int x, int y) { gfx::messag(s, x, y); };
    const auto fill = [](int x1, int y1, int x2, int y2) {
        gfx::setclr(11);
        const int xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
        gfx::areaf(xs, ys, 4);
        gfx::setclr(15);
    };
    const auto button = [](int x1) { // an outlined box from x1, 120 wide, on the row from 190
        auto& f = detdata::b(kField);
        f.x1 = x1, f.y1 = 190, f.x2 = x1 + 120, f.y2 = 235, f.on = 1;
        f.label = core::pad("On", 60);
        stand::but_draw(kField, "");
    };
    const auto plot = [] { // a lower panel as Kesta's screens draw it, 1100 to 1750
        gfx::axspos(500, 1750);
        gfx::axslen(1900, 650);
        gfx::labels("NONE", "XY");
        gfx::graf(0, 10, 0, 1, 0, 1, 0, 1);
        gfx::endgrf();
        gfx::labels("FLOAT", "XY");
    };
    const auto apply_at = [&](int x, int y) { // "Display Options" at (200, 200), "Apply" at (x, y)
        return [&text, x, y] {
            text("Display Options", 200, 200);
            text("Apply", x, y);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<testsupport::LayoutAllowance> allowed;
        std::string fault; // the end of the fault found, empty none
    } const cases[] = {
        // "Display Options" ends at 509.6; "Apply" after it, 9 or 11 units on. Texts 25 high count
        // as one line while they share more than half their height.
        {"9 apart", apply_at(519, 200), {}, "runs into 'Apply'"},
        {"11 apart", apply_at(521, 200), {}, ""},
        {"9 apart, next line", apply_at(519, 230), {}, ""},
        {"9 apart, 12 lower", apply_at(519, 212), {}, "runs into 'Apply'"},
        {"9 apart, 13 lower", apply_at(519, 213), {}, ""},
        {"box 5 beyond",
         [&] {
             button(515);
             text("Display Options", 200, 200);
         },
         {},
         "runs against a box"},
        {"box 10 beyond",
         [&] {
             button(520);
             text("Display Options", 200, 200);
         },
         {},
         ""},
        {"bar over a name",
         [&] {
             text("Column", 300, 300);
             fill(320, 290, 360, 400);
         },
         {},
         "covered in part by a fill"},
        {"bar under a name",
         [&] {
             fill(320, 290, 360, 400);
             text("Column", 300, 300);
         },
         {},
         ""},
        {"name covered wholly",
         [&] {
             text("Column", 300, 300);
             fill(290, 290, 450, 330);
         },
         {},
         ""},
        {"allowed texts over each other",
         [&] {
             text("Column", 300, 300);
             text("Row", 320, 305);
         },
         {{"Column", "", "may leave its place"}, {"Row", "", "may leave its place"}},
         "overlaps 'Row'"},
        {"allowed pair",
         [&] {
             text("Column", 300, 300);
             text("Row", 320, 305);
         },
         {{"Column", "Row", "a pair"}},
         ""},
        {"message past its box", [&] { text("Probability Test", 2580, 810); }, {}, "leaves its message box"},
        {"message in its box", [&] { text("Probability Test", 2565, 810); }, {}, ""},
        {"strip message across a plot",
         [&] {
             plot();
             text("No series - hit key to continue", 310, 1560);
         },
         {},
         "is written across a plot"},
        {"strip message below the plot",
         [&] {
             plot();
             text("No series - hit key to continue", 310, kStripTextAt);
         },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_page();
        gfx::height(25);
        c.draw();
        testsupport::LayoutCheck layout(c.allowed);
        // The message's box at two places, as two menus might have it.
        layout.message_boxes(
            {{"Probability Test", {2580, 795, 2900, 840}}, {"Probability Test", {2565, 795, 2900, 840}}});
        layout.check();
        if (c.fault.empty()) {
            EXPECT_EQ(layout.faults(), std::vector<std::string>{});
        } else {
            ASSERT_EQ(layout.faults().size(), 1u) << testing::PrintToString(layout.faults());
            EXPECT_TRUE(layout.faults()[0].ends_with(c.fault)) << layout.faults()[0];
        }
    }
}

TEST_F(Screen, MessageBoxWaitsForOneKey) {
    EXPECT_THROW(stand::out_err("No series"), gfx::test::ScriptEnded);
    ASSERT_NE(text_at(310, kStripTextAt), nullptr);
    EXPECT_EQ(text_at(310, kStripTextAt)->text, "No series - hit key to continue");

    reset_page();
    gfx::test::click(1000, 1000);
    stand::out_err("No series");
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(detdata::msx, 1000);
    const auto cleared = fills_of(0);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(is_box(cleared[0], 300, stand::kStripTop, 2100, stand::kStripBottom));
}

TEST_F(Screen, StopShowsItsTextInTheStrip) {
    EXPECT_THROW(core::stop("Bad end "), core::Stop);
    const Text* t = text_at(310, kStripTextAt);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Bad end ");
    EXPECT_EQ(t->colour, 15);
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(Screen, ResetRestoresStartValues) {
    detdata::b(3).on = 1;
    detdata::b(3).label = "x";
    detdata::bhigh = 3;
    detdata::sccc = 40;
    detdata::gright(1) = 1000;
    detdata::reset_screen();
    EXPECT_EQ(detdata::b(3).on, 0);
    EXPECT_EQ(detdata::b(3).label, std::string(60, ' '));
    EXPECT_EQ(detdata::mtext(320), std::string(60, ' '));
    EXPECT_EQ(detdata::bhigh, 14);
    EXPECT_EQ(detdata::sccc, 1);
    EXPECT_EQ(detdata::gright(1), 2400);
    EXPECT_EQ(detdata::b.size(), 480);
    EXPECT_EQ(detdata::mtext.size(), 320);
}

} // namespace
