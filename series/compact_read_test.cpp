// The compact parse: its fields read in place (real_text) as the C library reads their decimal,
// its formats, and the damage it reads through and says (a value whose own width changed, a
// line split by a CR, an exponent damaged past reading).
#include "series/compact_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "series/fields.h"
#include "series/layout.h"
#include "series/problems.h"
#include "series/text_file.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/workdir.h"

namespace {

// A field read in place gives what strtod gives for its text, to the last bit and the sign of a
// zero: up to 15 digits by the quick path, more by the full rules (16 digits no longer fit a
// double's integers exactly, so a quick read of them would round twice). A sign, a point or
// blanks alone are no number, blanks are blank, and an exponent is no number although strtod
// reads one (no writer of these layouts writes it).
TEST(CompactRead, FieldsReadAsTheCLibraryReadsTheirDecimal) {
    using rawfmt::kBad, rawfmt::kBlank, rawfmt::kOk;
    const struct {
        const char* text;
        rawfmt::Field field;
    } cases[] = {
        {"123456789012345", kOk},
        {"-999999999999999", kOk},
        {"1234567890123456", kOk},
        {"12345678901234567890", kOk},
        {"93063359.96430919", kOk}, // 16 digits: a quick read would give ...4309 2
        {"919821995971175.7", kOk}, // and ...175.6
        {"0.00000000000001", kOk},
        {"0.000000000000001", kOk},
        {"-0", kOk},
        {"-0.0", kOk},
        {"+0", kOk},
        {".5", kOk},
        {"5.", kOk},
        {"-.5", kOk},
        {"+.25", kOk},
        {"  0.3  ", kOk},
        {"\t2.675", kOk},
        {"0001.10", kOk},
        {"+", kBad},
        {"-", kBad},
        {".", kBad},
        {"-.", kBad},
        {"1e3", kBad},
        {"1E3", kBad},
        {"1.5-3", kBad},
        {"5..", kBad},
        {"1 5", kBad},
        {"", kBlank},
        {"   ", kBlank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double v = 77.0;
        ASSERT_EQ(rawfmt::real_text(c.text, 0, v), c.field);
        if (c.field != kOk) {
            EXPECT_EQ(v, 0.0);
            continue;
        }
        const double want = std::strtod(c.text, nullptr);
        EXPECT_EQ(v, want);
        EXPECT_EQ(std::signbit(v), std::signbit(want));
    }
    // The point at every place of 15 digits, and of 16.
    for (const std::string digits : {"123456789012345", "9876543210987654"}) {
        for (std::size_t at = 0; at <= digits.size(); ++at) {
            const std::string text = digits.substr(0, at) + "." + digits.substr(at);
            SCOPED_TRACE(text);
            double v = 77.0;
            ASSERT_EQ(rawfmt::real_text(text, 0, v), kOk);
            EXPECT_EQ(v, std::strtod(text.c_str(), nullptr));
            ASSERT_EQ(rawfmt::real_text("-" + text, 3, v), kOk); // a point: no implied decimals
            EXPECT_EQ(v, -std::strtod(text.c_str(), nullptr));
        }
    }
}

// A header's format gives its field width in one digit and its decimals in one character: a digit
// added ("(10F4.09)", "(10F4.10)") leaves no format, and the header is refused (said by the reader)
// rather than its values read 10^-9 or 10^-10 of their size.
TEST(CompactRead, FormatsHoldOneCharacterOfDecimals) {
    const struct {
        const char* format;
        rawfmt::Head head;
        int w, d;
    } cases[] = {
        {"(10F4.0)", rawfmt::Head::ok, 4, 0},   {"(10F4.1)", rawfmt::Head::ok, 4, 1},
        {"(10F4.9)", rawfmt::Head::ok, 4, 9},   {"(10F4.)", rawfmt::Head::ok, 4, 0},
        {"(10F4)", rawfmt::Head::ok, 4, 0},     {"(10F4.09)", rawfmt::Head::bad, 0, 0},
        {"(10F4.10)", rawfmt::Head::bad, 0, 0}, {"(10F4.00)", rawfmt::Head::bad, 0, 0},
        {"(10F44.0)", rawfmt::Head::bad, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        rawfmt::CompactHead h;
        ASSERT_EQ(rawfmt::compact_head(fixtures::compact_header(20, 1990, "A", " -2", c.format), h), c.head);
        if (c.head == rawfmt::Head::ok) {
            EXPECT_EQ(h.w, c.w);
            EXPECT_EQ(h.d, c.d);
            EXPECT_EQ(h.name, "A");
        }
    }
}

// A compact file parsed by Kesta's rules with room for 10 series of 1000 rings: what it gave and
// what was said through the message hook, in order.
struct CompactGot {
    rawfmt::Parsed out;
    std::vector<std::string> said;
};
CompactGot parse_text(const std::string& text) {
    core::reset_displays(); // messages go to the hook and stderr, whatever an earlier test installed
    testsupport::WorkDir dir("compact_");
    testsupport::Heard heard;
    fixtures::write_file("c.rwm", text);
    rawfmt::TextFile in;
    EXPECT_TRUE(in.open("c.rwm"));
    CompactGot r;
    rawfmt::Problems problems("c.rwm");
    rawfmt::StoreRoom room;
    room.series = 10;
    room.rings = 1000;
    rawfmt::parse_compact(in, "c.rwm", rawfmt::CompactRules{}, room, problems, r.out);
    r.said = heard.said();
    return r;
}

// The series' values in mm, by year from `first`.
std::vector<double> widths_of(const rawfmt::Parsed& p, std::size_t i) {
    return i < p.series.size() ? p.series[i].mm : std::vector<double>{};
}

// Series A, 1990-2009 in 1/100 mm, values 300 + 7j in 5-column fields (line 3 holds 2000-2009:
// "  370  377  384  391  398  405  412  419  426  433"), then B. One character lost or added on
// line 3 leaves it off its grid, read by its blanks: a digit lost or added inside 391 (2003) moves
// its end alone and is named with its year and value; a blank lost or added before it moves the
// whole value and is no change of its width (the line said as before, no more).
TEST(CompactRead, AValueWhoseOwnWidthChangedIsNamedWithItsYear) {
    std::vector<int> v;
    for (int j = 0; j < 20; ++j)
        v.push_back(300 + 7 * j);
    const std::string a = fixtures::compact_header(20, 1990, "A", " -2", "(10F5.0)") +
                          fixtures::compact_values(fixtures::texts(v), 10, 5),
                      b = fixtures::compact_header(2, 1990, "B", " -2", "(10F5.0)") + "    7    8\n";
    const std::size_t at = a.find("  391");
    const std::string line3 = "c.rwm - A: line 3 off its grid of 10 values of 5 columns: read by its blanks; "
                              "check 2000-2009";
    const struct {
        const char* what;
        std::size_t erase;
        const char* put;
        std::size_t from;
        double v2003; // mm
        std::string note;
    } cases[] = {
        {"a digit lost", 1, "", at + 3, 0.31,
         "c.rwm line 3 - A: 2003 read as 0.31: it ends a column early, a digit may be lost"},
        {"a digit added", 0, "5", at + 5, 39.15,
         "c.rwm line 3 - A: 2003 read as 39.15: it ends a column late, a digit may be added"},
        {"a blank lost", 1, "", at, 3.91, ""},
        {"a blank added", 0, " ", at, 3.91, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = a;
        text.replace(c.from, c.erase, c.put);
        const CompactGot r = parse_text(text + b);
        std::vector<double> want;
        for (int x : v)
            want.push_back(x / 100.0);
        want[13] = c.v2003;
        ASSERT_EQ(r.out.series.size(), 2u);
        EXPECT_EQ(widths_of(r.out, 0), want);
        EXPECT_EQ(widths_of(r.out, 1), (std::vector<double>{0.07, 0.08}));
        std::vector<std::string> said = {line3};
        if (!c.note.empty())
            said.push_back(c.note);
        EXPECT_EQ(r.said, said);
    }
    // Values written left ("370  41   384  391  44   405 ..." on line 3): a digit lost inside 391
    // moves the first column of the value after it, not its own; said as above.
    std::vector<int> u;
    for (int j = 0; j < 20; ++j)
        u.push_back(j % 3 == 2 ? 30 + j : 300 + 7 * j);
    std::string left = fixtures::compact_header_left(20, 1990, "A", -2, "(10F5.0)");
    for (std::size_t j = 0; j < u.size(); ++j)
        left += fixtures::fmt("%-5d", u[j]) + (j % 10 == 9 ? "\n" : "");
    const CompactGot r = parse_text(left.erase(left.find("391") + 1, 1) + b);
    ASSERT_EQ(r.out.series.size(), 2u);
    EXPECT_EQ(widths_of(r.out, 0)[13], 0.31);
    EXPECT_EQ(r.said, (std::vector<std::string>{line3, cases[0].note}));
}

// A line split in two by a CR inside it (a line end to the text reader) is read as one where the
// two parts make a whole line: a line of values on its grid (a series' short last line too), a
// header that reads, a header and its end marker "~". Lines are then named as the file counts
// them: B's line off its grid is line 5 (line 6 to the text reader). A line short of a value that
// the next does not complete, or that ends with a line end of its own, is not joined: its series
// is refused; a header without "~" is not joined to the values after it.
TEST(CompactRead, ALineSplitByACrIsReadAsOne) {
    std::vector<int> v;
    for (int j = 0; j < 20; ++j)
        v.push_back(300 + 7 * j);
    const std::string a = fixtures::compact_header(20, 1990, "A", " -2", "(10F5.0)") +
                          fixtures::compact_values(fixtures::texts(v), 10, 5),
                      b = fixtures::compact_header(2, 1990, "B", " -2", "(10F5.0)") + "   7    8\n";
    const std::string b_off =
        "c.rwm - B: line 5 off its grid of 10 values of 5 columns: read by its blanks; check 1990-1991";
    const auto split = [](int at) {
        return "c.rwm line " + std::to_string(at) + " - A: line " + std::to_string(at + 1) +
               " goes on with it (a line split in two: a CR inside it?), read as one line";
    };
    // A written left: "370  377  ...  433  ", its last value's blanks after it.
    std::string left = fixtures::compact_header_left(20, 1990, "A", -2, "(10F5.0)");
    for (std::size_t j = 0; j < v.size(); ++j)
        left += fixtures::fmt("%-5d", v[j]) + (j % 10 == 9 ? "\n" : "");
    const std::size_t v391 = a.find("  391"), v363 = a.find("  363"), name = a.find("=I") + 2;
    // A's header ended by "~".
    std::string a_marked = fixtures::compact_header(20, 1990, "A", " -2", "(10F5.0)", "~") +
                           fixtures::compact_values(fixtures::texts(v), 10, 5);
    // A of 17 values: its last line holds 7.
    std::string short_a = fixtures::compact_header(17, 1990, "A", " -2", "(10F5.0)") +
                          fixtures::compact_values(fixtures::texts(v), 10, 5);
    short_a.erase(short_a.find("  419"));
    short_a += "\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> said;
        bool a_read;
    } cases[] = {
        {"inside a value", std::string(a).insert(v391 + 4, "\r"), {split(3), b_off}, true},
        {"between two values", std::string(a).insert(v391, "\r"), {split(3), b_off}, true},
        {"the first line of values", std::string(a).insert(a.find("  307"), "\r"), {split(2), b_off}, true},
        {"a header", std::string(a).insert(name, "\r"), {split(1), b_off}, true},
        {"a header before its end marker",
         a_marked.insert(a_marked.find('~'), "\r"),
         {split(1), b_off},
         true},
        {"a header without an end marker, ended by a lone CR",
         std::string(a).replace(a.find('\n'), 1, "\r"),
         {b_off},
         true},
        {"values written left", left.insert(left.find("433") + 1, "\r"), {split(3), b_off}, true},
        {"a short last line", short_a.insert(short_a.find("  412"), "\r"), {split(3), b_off}, true},
        {"a value lost, the next line whole",
         std::string(a).erase(v363, 5),
         {"c.rwm - A not read: blank value in 1999", b_off},
         false},
        {"a line ended by LF that the next would complete",
         std::string(a).insert(v391, "\n"),
         {"c.rwm - A not read: blank value in 2003",
          "c.rwm - B: line 6 off its grid of 10 values of 5 columns: read by its blanks; check 1990-1991"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CompactGot r = parse_text(c.text + b);
        std::vector<double> want;
        for (int x : v)
            want.push_back(x / 100.0);
        if (c.text.starts_with(short_a.substr(0, 40)))
            want.resize(17);
        ASSERT_EQ(r.out.series.size(), c.a_read ? 2u : 1u);
        if (c.a_read)
            EXPECT_EQ(widths_of(r.out, 0), want);
        EXPECT_EQ(r.out.series.back().name, "B");
        EXPECT_EQ(r.out.series.back().mm, (std::vector<double>{0.07, 0.08}));
        EXPECT_EQ(r.said, c.said);
    }
    // B's header split before its "=I" or its end marker, past A's values: not read as values
    // past A's count.
    const std::string b_marked =
        fixtures::compact_header(2, 1990, "B", " -2", "(10F5.0)", "~") + "   7    8\n";
    for (const auto& [bb, at] : {std::pair{b, "=I"}, std::pair{b_marked, "=I"}, std::pair{b_marked, "~"}}) {
        SCOPED_TRACE(bb.substr(0, 80) + " split before " + at);
        const CompactGot r = parse_text(a + std::string(bb).insert(bb.find(at), "\r"));
        ASSERT_EQ(r.out.series.size(), 2u);
        EXPECT_EQ(widths_of(r.out, 0).size(), 20u);
        EXPECT_EQ(r.out.series[1].mm, (std::vector<double>{0.07, 0.08}));
        EXPECT_EQ(r.said, (std::vector<std::string>{
                              "c.rwm line 4 - B: line 5 goes on with it (a line split in two: a "
                              "CR inside it?), read as one line",
                              b_off}));
    }
    // The header without a name that ends the file, its end marker put on a line of its own: no
    // line left unread after it.
    std::string end = fixtures::compact_header(0, 0, "", " -2", "(10F5.0)", "~");
    const CompactGot r = parse_text(a + end.insert(end.find('~'), "\r"));
    ASSERT_EQ(r.out.series.size(), 1u);
    EXPECT_EQ(widths_of(r.out, 0).size(), 20u);
    EXPECT_EQ(r.said, std::vector<std::string>{});
}

// An exponent damaged past reading a digit ("-", "-q" before "(10F5.0)") is read as the file's
// other headers agree on (-2: 1/100 mm), said; where they differ, or the series stands alone, by
// the width's usual unit (-3 for 5 columns), as before.
TEST(CompactRead, ADamagedExponentTakesTheOneTheOtherHeadersAgreeOn) {
    const auto series = [](const std::string& name, const std::string& e) {
        return fixtures::compact_header(2, 1990, name, e, "(10F5.0)") + "  391  405\n";
    };
    const std::string note = "c.rwm line 3 - B: exponent ";
    const struct {
        const char* what;
        std::string text;
        std::vector<double> b; // B's values, mm
        std::string said;
    } cases[] = {
        {"a minus alone",
         series("A", " -2") + series("B", "  -") + series("C", " -2"),
         {3.91, 4.05},
         note + "\"-\" damaged, read as -2 as the file's other headers give it (values in 1/100 mm)"},
        {"a minus and a letter",
         series("A", " -2") + series("B", " -q") + series("C", " -2"),
         {3.91, 4.05},
         note + "\"-q\" damaged, read as -2 as the file's other headers give it (values in 1/100 mm)"},
        {"the others differ",
         series("A", " -2") + series("B", "  -") + series("C", " -3"),
         {0.391, 0.405},
         note + "\"-\" damaged, read as -3 (values in 1/1000 mm)"},
        {"a digit left",
         series("A", " -2") + series("B", "-q3") + series("C", " -2"),
         {0.391, 0.405},
         note + "\"-q3\" damaged, read as -3 (values in 1/1000 mm)"},
        {"alone",
         series("B", "  -"),
         {0.391, 0.405},
         "c.rwm line 1 - B: exponent \"-\" damaged, read as -3 (values in 1/1000 mm)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CompactGot r = parse_text(c.text);
        const auto b = std::find_if(r.out.series.begin(), r.out.series.end(),
                                    [](const rawfmt::ParsedSeries& s) { return s.name == "B"; });
        ASSERT_NE(b, r.out.series.end());
        EXPECT_EQ(b->mm, c.b);
        EXPECT_EQ(r.said, std::vector<std::string>{c.said});
    }
}

// Headers of another field form say nothing of a damaged exponent: microns in 5-column fields
// beside two series of 1/100 mm in 3-column ones keep the width's usual unit. A count of values a
// line of three digits (the exponent's digit moved into it) stands on no line: the series is read
// by the count its lines bear, said, the digit before that count its exponent's.
TEST(CompactRead, AnExponentIsAgreedOnlyAmongHeadersOfItsForm) {
    const std::string a = fixtures::compact_header(2, 1990, "A", " -2", "(26F3.0)") + "391405\n",
                      c = fixtures::compact_header(2, 1990, "C", " -2", "(26F3.0)") + "100135\n";
    {
        const CompactGot r =
            parse_text(a + fixtures::compact_header(2, 1990, "B", "  -", "(16F5.0)") + " 1000 1347\n" + c);
        ASSERT_EQ(r.out.series.size(), 3u);
        EXPECT_EQ(r.out.series[1].mm, (std::vector<double>{1.0, 1.347}));
        EXPECT_EQ(r.said, std::vector<std::string>{
                              "c.rwm line 3 - B: exponent \"-\" damaged, read as -3 (values in 1/1000 mm)"});
    }
    // A form is the count a line and the width together: headers sharing only one of them with
    // B's (10 values of 5 columns, 16 of 3) say nothing of its exponent either.
    for (const std::string& form : {std::string("(10F5.0)"), std::string("(16F3.0)")}) {
        SCOPED_TRACE(form);
        const std::string values = form == "(10F5.0)" ? "  391  405\n" : "391405\n";
        const CompactGot r =
            parse_text(fixtures::compact_header(2, 1990, "A", " -2", form) + values +
                       fixtures::compact_header(2, 1990, "B", "  -", "(16F5.0)") + " 1000 1347\n" +
                       fixtures::compact_header(2, 1990, "C", " -2", form) + values);
        ASSERT_EQ(r.out.series.size(), 3u);
        EXPECT_EQ(r.out.series[0].mm, (std::vector<double>{3.91, 4.05}));
        EXPECT_EQ(r.out.series[1].mm, (std::vector<double>{1.0, 1.347}));
        EXPECT_EQ(r.said, std::vector<std::string>{
                              "c.rwm line 3 - B: exponent \"-\" damaged, read as -3 (values in 1/1000 mm)"});
    }
    // Beside a header of its form the exponent is agreed as before.
    {
        const CompactGot r =
            parse_text(a + fixtures::compact_header(2, 1990, "B", "  -", "(26F3.0)") + "100135\n" + c);
        ASSERT_EQ(r.out.series.size(), 3u);
        EXPECT_EQ(r.out.series[1].mm, (std::vector<double>{1.0, 1.35}));
    }
    const CompactGot r =
        parse_text(a + fixtures::compact_header(17, 1990, "B", "  -", "(216F5.0)") +
                   fixtures::compact_values(std::vector<std::string>(17, "1000"), 16, 5) + c);
    ASSERT_EQ(r.out.series.size(), 3u);
    EXPECT_EQ(r.out.series[1].mm, std::vector<double>(17, 10.0));
    EXPECT_EQ(r.out.series[2].mm, (std::vector<double>{1.0, 1.35}));
    EXPECT_EQ(r.said, (std::vector<std::string>{
                          "c.rwm line 3 - B: exponent \"-\" damaged, read as -2 from the 2 its "
                          "format (216F5.0) holds before its lines' count 16 (values in 1/100 mm)",
                          "c.rwm line 3 - B: its format (216F5.0) asks for 216 values a "
                          "line, its lines hold 16 of 5 columns: read as they stand; "
                          "check its header"}));
}

// An exponent damaged past reading a digit, over lines whose count a line is not the header's, is
// told by the lines: agreed with the file's headers of the lines' count and width, or, where the
// header's count is the lines' count with a digit before it and the exponent a lone minus, that
// digit moved out of the exponent (other headers of the lines' count that differ named). Series
// B, 20 values of 5 columns 16 a line ("  392" ...), between A and C of `form`.
TEST(CompactRead, AnExponentsDigitMovedIntoTheCountIsReadBack) {
    std::vector<int> v;
    for (int j = 0; j < 20; ++j)
        v.push_back(392 + j);
    const std::string values = fixtures::compact_values(fixtures::texts(v), 16, 5);
    auto around = [&](const std::string& e, const std::string& form) {
        const std::string two = form.find("F5") != std::string::npos ? "  391  405\n" : "391405\n";
        return std::pair{fixtures::compact_header(2, 1990, "A", e, form) + two,
                         fixtures::compact_header(2, 1990, "C", e, form) + two};
    };
    const std::string note = "c.rwm line 3 - B: exponent ";
    const struct {
        const char* what;
        std::string e, form; // A's and C's
        std::string b_e, b_form;
        double unit; // B's, in mm
        std::string said;
    } cases[] = {
        {"the digit moved, others of the lines' form agreeing", " -2", "(16F5.0)", "  -", "(216F5.0)", 0.01,
         note + "\"-\" damaged, read as -2 from the 2 its format (216F5.0) holds before its lines' count 16 "
                "(values in 1/100 mm)"},
        {"the digit moved, others of the lines' form differing", " -3", "(16F5.0)", "  -", "(216F5.0)", 0.01,
         note + "\"-\" damaged, read as -2 from the 2 its format (216F5.0) holds before its lines' count 16, "
                "where the file's other headers give -3 (values in 1/100 mm)"},
        {"the digit moved, no other of the lines' form", " -2", "(26F3.0)", "  -", "(316F5.0)", 0.001,
         note + "\"-\" damaged, read as -3 from the 3 its format (316F5.0) holds before its lines' count 16 "
                "(values in 1/1000 mm)"},
        {"two digits swapped, others of the lines' form agreeing", " -2", "(16F5.0)", "  -", "(61F5.0)", 0.01,
         note + "\"-\" damaged, read as -2 as the file's other headers give it (values in 1/100 mm)"},
        {"a letter for the digit, others of the lines' form agreeing", " -2", "(16F5.0)", " -q", "(216F5.0)",
         0.01, note + "\"-q\" damaged, read as -2 as the file's other headers give it (values in 1/100 mm)"},
        {"a letter for the digit, no other of the lines' form", " -2", "(26F3.0)", " -q", "(216F5.0)", 0.001,
         note + "\"-q\" damaged, read as -3 (values in 1/1000 mm)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto [a, c] = around(k.e, k.form);
        const CompactGot r =
            parse_text(a + fixtures::compact_header(20, 1800, "B", k.b_e, k.b_form) + values + c);
        ASSERT_EQ(r.out.series.size(), 3u);
        std::vector<double> mm;
        for (const int x : v)
            mm.push_back(x * k.unit);
        ASSERT_EQ(r.out.series[1].mm.size(), mm.size());
        for (std::size_t j = 0; j < mm.size(); ++j)
            EXPECT_DOUBLE_EQ(r.out.series[1].mm[j], mm[j]) << j;
        ASSERT_EQ(r.said.size(), 2u);
        EXPECT_EQ(r.said[0], k.said);
        EXPECT_EQ(r.said[1], "c.rwm line 3 - B: its format " + k.b_form + " asks for " +
                                 k.b_form.substr(1, k.b_form.find('F') - 1) +
                                 " values a line, its lines hold 16 of 5 columns: read as they stand; check "
                                 "its header");
    }
    // A series on one line under a count of three digits: that line's count said, and the digit
    // before it read back where it is that count (16); 10 values tell no count a line, the width's
    // usual unit kept.
    for (const int n : {16, 10}) {
        SCOPED_TRACE(n);
        const CompactGot r =
            parse_text(fixtures::compact_header(n, 1800, "B", "  -", "(216F5.0)") +
                       fixtures::compact_values(fixtures::texts(std::vector<int>(n, 392)), 16, 5));
        ASSERT_EQ(r.out.series.size(), 1u);
        EXPECT_EQ(r.out.series[0].mm, std::vector<double>(n, n == 16 ? 3.92 : 0.392));
        EXPECT_EQ(r.said,
                  (std::vector<std::string>{
                      n == 16 ? "c.rwm line 1 - B: exponent \"-\" damaged, read as -2 from the 2 its "
                                "format (216F5.0) holds before its lines' count 16 (values in 1/100 mm)"
                              : "c.rwm line 1 - B: exponent \"-\" damaged, read as -3 (values in 1/1000 mm)",
                      "c.rwm line 1 - B: its format (216F5.0) asks for 216 values a line, its one line "
                      "holds " +
                          std::to_string(n) + " of 5 columns: read as they stand; check its header"}));
    }
}

// A full line written right whose last value lost or gained a digit is read by its blanks and the
// value named with its year. A blank lost before a right value (a 2-digit one among 3-digit
// values) moves its end as a digit lost does: where the value read lies within its series' other
// values and its digit put back would make it wider than all of them, the line alone is said, as
// for a value ending late within them (a blank added before it); a value that a digit put back
// leaves within them, one outside them, one its neighbours single out (0.95 beside 3.28 and 3.42
// is not) or one written with a leading zero is named.
TEST(CompactRead, AValueWhoseWidthChangedIsNamedWhereItIsInDoubt) {
    const std::string line2 = "c.rwm - A: line 2 off its grid of 10 values of 4 columns: read by its blanks; "
                              "check 1990-1999",
                      line3 = "c.rwm - A: line 3 off its grid of 10 values of 4 columns: read by its blanks; "
                              "check 2000-2009";
    const struct {
        const char* what;
        int least; // 1992's value, the series' least (1/100 mm)
        const char* was;
        std::size_t erase_at; // within `was`
        std::size_t erase;
        const char* put;
        long year;
        double read; // mm
        std::vector<std::string> said;
    } cases[] = {
        {"the last value lost a digit",
         41,
         " 433",
         1,
         1,
         "",
         2009,
         0.33,
         {line3, "c.rwm line 3 - A: 2009 read as 0.33: it ends a column early, a digit may be lost"}},
        {"the last value gained a digit",
         41,
         " 433",
         4,
         0,
         "4",
         2009,
         43.34,
         {line3, "c.rwm line 3 - A: 2009 read as 43.34: it ends a column late, a digit may be added"}},
        {"a blank lost before a 2-digit value", 41, "  95", 0, 1, "", 1995, 0.95, {line2}},
        {"a digit lost, the value within its series",
         4,
         " 433",
         1,
         1,
         "",
         2009,
         0.33,
         {line3, "c.rwm line 3 - A: 2009 read as 0.33: it ends a column early, a digit may be lost"}},
        {"a value ending late within its series", 41, "  41", 4, 0, "1", 1992, 4.11, {line2}},
        {"a digit lost before a zero",
         4,
         " 405",
         1,
         1,
         "",
         2005,
         0.05,
         {line3, "c.rwm line 3 - A: 2005 read as 0.05: it ends a column early, a digit may be lost"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> v;
        for (int j = 0; j < 20; ++j)
            v.push_back(j == 2 ? c.least : j == 5 ? 95 : 300 + 7 * j);
        std::string text = fixtures::compact_header(20, 1990, "A", " -2", "(10F4.0)") +
                           fixtures::compact_values(fixtures::texts(v), 10, 4);
        const std::size_t at = text.find(c.was);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + c.erase_at, c.erase, c.put);
        const CompactGot r = parse_text(text);
        ASSERT_EQ(r.out.series.size(), 1u);
        EXPECT_EQ(widths_of(r.out, 0)[static_cast<std::size_t>(c.year - 1990)], c.read);
        EXPECT_EQ(r.said, c.said);
    }
}

// A header written left whose name touches "=I" (a character added after it, or the blank after
// it lost or turned into another), or whose exponent touches the name, reads as it stands and is
// said: the name as read, the exponent taken from the end of the name's word.
TEST(CompactRead, AHeaderWithoutABlankAroundItsNameIsSaid) {
    const std::string values = "  391  405\n";
    const struct {
        const char* what;
        std::string header;
        std::string name;
        std::vector<double> mm;
        std::string said;
    } cases[] = {
        {"a digit after \"=I\"",
         "2=N 1632=I1 JK204 -2(10F5.0)~\n",
         "1 JK204",
         {3.91, 4.05},
         "c.rwm line 1 - 1 JK204: no blank between \"=I\" and the name, read as \"1 JK204\"; check it"},
        {"the blank after \"=I\" a letter",
         "2=N 1632=IYJK204 -2(10F5.0)~\n",
         "YJK204",
         {3.91, 4.05},
         "c.rwm line 1 - YJK204: no blank between \"=I\" and the name, read as \"YJK204\"; check it"},
        {"the blank before the exponent a letter",
         "2=N 1632=I AB164w-2(10F5.0)~\n",
         "AB164w",
         {3.91, 4.05},
         "c.rwm line 1 - AB164w: no blank between the name and the exponent, read as \"AB164w\" and -2 "
         "(values "
         "in 1/100 mm); check them"},
        {"the blank before the exponent lost",
         "2=N 1632=I AB164-3(10F5.0)~\n",
         "AB164",
         {0.391, 0.405},
         "c.rwm line 1 - AB164: no blank between the name and the exponent, read as \"AB164\" and -3 (values "
         "in 1/1000 mm); check them"},
        {"a name with a sign and three digits", "2=N 1632=I AB-164(10F5.0)~\n", "AB-164", {0.391, 0.405}, ""},
        {"a name with a minus and two digits", "2=N 1632=I AB-16(10F5.0)~\n", "AB-16", {0.391, 0.405}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CompactGot r = parse_text(c.header + values);
        ASSERT_EQ(r.out.series.size(), 1u);
        EXPECT_EQ(r.out.series[0].name, c.name);
        EXPECT_EQ(r.out.series[0].mm, c.mm);
        EXPECT_EQ(r.said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
}

// Every program finds a compact file by its first header as the parse reads it: one split in two
// by a CR inside it is taken joined (its fields of 5 columns found), before its "=I" or its "=N"
// too; one whose line ends with a line end of its own is not. A Tucson file of lines ended by
// CRs stays one.
TEST(CompactRead, AFilesFirstHeaderSplitByACrIsFoundWhole) {
    const std::string head = fixtures::compact_header(2, 1990, "A", " -2", "(10F5.0)");
    const struct {
        const char* what;
        const char* at;
        std::string end;
        rawfmt::Layout layout;
        int w;
    } cases[] = {
        {"a CR before the exponent", "-2(", "\r", rawfmt::Layout::compact, 5},
        {"a CR before \"=I\"", "=I", "\r", rawfmt::Layout::compact, 5},
        {"a CR before \"=N\"", "=N", "\r", rawfmt::Layout::compact, 5},
        {"a line end before the exponent", "-2(", "\n", rawfmt::Layout::compact, 0},
        {"CR LF before the exponent", "-2(", "\r\n", rawfmt::Layout::compact, 0},
        {"a line end before \"=I\"", "=I", "\n", rawfmt::Layout::unknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WorkDir dir("compact_");
        const std::size_t at = head.find(c.at);
        fixtures::write_file("c.rwm", head.substr(0, at) + c.end + head.substr(at) + "  391  405\n");
        rawfmt::TextFile in;
        ASSERT_TRUE(in.open("c.rwm"));
        const rawfmt::Found f = rawfmt::find_layout(in);
        EXPECT_EQ(f.layout, c.layout);
        EXPECT_EQ(f.head.w, c.w);
    }
    // In a file of lines ended by CRs a CR inside a line is a line end as any other: read as the
    // file with LF line ends is.
    {
        testsupport::WorkDir dir("compact_");
        const std::size_t at = head.find("-2(");
        fixtures::write_file("c.rwm", head.substr(0, at) + "\r" + head.substr(at, head.size() - at - 1) +
                                          "\r  391  405\r");
        rawfmt::TextFile in;
        ASSERT_TRUE(in.open("c.rwm"));
        EXPECT_EQ(rawfmt::find_layout(in).head.w, 0);
    }
    testsupport::WorkDir dir("compact_");
    fixtures::write_file("t.rwl", "ABC001  1956   100   200   300   400\rABC001  1960   110   999\r");
    rawfmt::TextFile in;
    ASSERT_TRUE(in.open("t.rwl"));
    const rawfmt::Found f = rawfmt::find_layout(in);
    EXPECT_EQ(f.layout, rawfmt::Layout::tucson);
    EXPECT_EQ(f.skip, 0);
}

// A short line of values goes on with the next only where a lone CR ends it in a file whose
// lines end otherwise: in an LF file the last line, without a line end of its own, completes the
// line a CR split; in a file of lone CRs the same lines are two (A refused, as with LF).
TEST(CompactRead, AShortLineGoesOnOnlyWhereTheFileEndsLinesOtherwise) {
    const std::string head = fixtures::compact_header(10, 1990, "A", " -2", "(5F4.0)");
    const std::string lines = " 100 200 300 400 500\n 600 700 800\r 9001000";
    const CompactGot lf = parse_text(head + lines);
    EXPECT_EQ(widths_of(lf.out, 0), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(lf.said,
              std::vector<std::string>{"c.rwm line 3 - A: line 4 goes on with it (a line split in two: "
                                       "a CR inside it?), read as one line"});
    std::string cr = head + lines;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    const CompactGot r = parse_text(cr);
    EXPECT_TRUE(r.out.series.empty());
    EXPECT_EQ(r.said, std::vector<std::string>{"c.rwm - A not read: blank value in 1998"});
}

// A minus apart from the digits of the first year ("- 1940=I") is read as it stands, said; one
// apart from an exponent touching the format ("- 2(") is the exponent's own sign: read as -2,
// said. A minus before the digits says nothing.
TEST(CompactRead, AMinusApartFromItsNumberIsSaid) {
    const std::string values = " 100 200 300\n";
    const std::string at = "c.rwm line 1 - ABC: ";
    const struct {
        std::string head;
        int first;
        double mm1;
        std::vector<std::string> said;
    } cases[] = {
        {"3=N- 1940=I ABC -2(3F4.0)",
         -1940,
         1.0,
         {at + "a blank between the minus and the first year, read as -1940; check it"}},
        {"3=N -1940=I ABC -2(3F4.0)", -1940, 1.0, {}},
        {"3=N 1940=I ABC - 2(3F4.0)",
         1940,
         1.0,
         {at + "a blank between the minus and the exponent, read as -2 (values in 1/100 mm); check it"}},
        {"3=N 1940=I ABC  -  3(3F4.0)",
         1940,
         0.1,
         {at + "a blank between the minus and the exponent, read as -3 (values in 1/1000 mm); check it"}},
        {"3=N 1940=I ABC -2(3F4.0)", 1940, 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const CompactGot r = parse_text(c.head + "\n" + values);
        ASSERT_EQ(r.out.series.size(), 1u);
        EXPECT_EQ(r.out.series[0].name, "ABC");
        EXPECT_EQ(r.out.series[0].first, c.first);
        EXPECT_DOUBLE_EQ(widths_of(r.out, 0)[0], c.mm1);
        EXPECT_EQ(r.said, c.said);
    }
}

} // namespace

namespace {

// A header whose count of values a line no line holds (a digit doubled, "(166F5.0)", or two
// swapped, "(61F5.0)", over lines of 16): where every line of the series bears one count on the
// header's width, the values are read as they stand, said with the header's line; else the
// series is refused naming the header, and the next read (a first line short of a count the
// second line does not bear either is read by the header's count, as a value lost: the tests of
// blank values). Series B, 40 values 100 + j in 1/100 mm after A, its header on line 3.
TEST(CompactRead, AHeadersCountNoLineHoldsIsReadByItsLines) {
    const std::string a = fixtures::compact_header(2, 1990, "A", " -2", "(26F3.0)") + "391405\n",
                      c = fixtures::compact_header(2, 1990, "C", " -2", "(26F3.0)") + "100135\n";
    std::vector<int> v;
    std::vector<double> mm;
    for (int j = 0; j < 40; ++j) {
        v.push_back(100 + j);
        mm.push_back((100 + j) / 100.0);
    }
    std::string left; // written left inside the fields, 16 a line
    for (std::size_t j = 0; j < v.size(); ++j)
        left += fixtures::fmt("%-5d", v[j]) + ((j + 1) % 16 == 0 || j + 1 == v.size() ? "\n" : "");
    std::string lost = fixtures::compact_values(fixtures::texts(v), 16, 5); // line 6 one value short
    lost.erase(lost.find("  135"), 5);
    std::string ragged = fixtures::compact_values(fixtures::texts(v), 16, 5); // line 4 off its grid
    ragged.erase(ragged.find("  101") + 1, 1);
    const std::string read = ": read as they stand; check its header";
    const struct {
        const char* what;
        std::string header, values;
        bool cr; // lines ended by a lone CR
        std::vector<std::string> said;
    } cases[] = {
        {"two digits swapped",
         fixtures::compact_header(40, 1800, "B", " -2", "(61F5.0)"),
         fixtures::compact_values(fixtures::texts(v), 16, 5),
         false,
         {"c.rwm line 3 - B: its format (61F5.0) asks for 61 values a line, its lines hold 16 of 5 columns" +
          read}},
        {"a digit doubled, lines ended by a lone CR",
         fixtures::compact_header(40, 1800, "B", " -2", "(166F5.0)"),
         fixtures::compact_values(fixtures::texts(v), 16, 5),
         true,
         {"c.rwm line 3 - B: its format (166F5.0) asks for 166 values a line, its lines hold 16 of 5 "
          "columns" +
          read}},
        {"the series on one line, a digit added before its count",
         fixtures::compact_header(40, 1800, "B", " -2", "(140F5.0)"),
         fixtures::compact_values(fixtures::texts(v), 40, 5),
         false,
         {"c.rwm line 3 - B: its format (140F5.0) asks for 140 values a line, its one line holds 40 of 5 "
          "columns" +
          read}},
        {"values written left",
         fixtures::compact_header_left(40, 1800, "B", -2, "(116F5.0)"),
         left,
         false,
         {"c.rwm line 3 - B: its format (116F5.0) asks for 116 values a line, its lines hold 16 of 5 "
          "columns" +
          read}},
        {"a line holding fewer",
         fixtures::compact_header(40, 1800, "B", " -2", "(61F5.0)"),
         lost,
         false,
         {"c.rwm - B not read: line 3: its format (61F5.0) asks for 61 values of 5 columns a line, line 4 "
          "holds 16 and the lines after it not as many; check its header"}},
        {"a first line off every grid",
         fixtures::compact_header(40, 1800, "B", " -2", "(166F5.0)"),
         ragged,
         false,
         {"c.rwm - B not read: line 3: its format (166F5.0) asks for 166 values of 5 columns a line, more "
          "than a line holds; check its header"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::string text = a + k.header + k.values + c;
        if (k.cr)
            std::replace(text.begin(), text.end(), '\n', '\r');
        const CompactGot r = parse_text(text);
        const bool taken = k.said.front().find(" not read") == std::string::npos;
        ASSERT_EQ(r.out.series.size(), taken ? 3u : 2u);
        EXPECT_EQ(r.out.series.back().name, "C");
        EXPECT_EQ(r.out.series.back().mm, (std::vector<double>{1.0, 1.35}));
        if (taken) {
            EXPECT_EQ(r.out.series[1].first, 1800);
            EXPECT_EQ(r.out.series[1].mm, mm);
        }
        EXPECT_EQ(r.said, k.said);
    }
    // A first line short of a count the second line (off every grid) does not bear, the count ending on
    // the first: read by the header's count, the second line the first past it.
    const CompactGot r = parse_text(a + fixtures::compact_header(8, 1800, "B", " -2", "(10F5.0)") +
                                    "  100  101  102  103  104\n  105  106  107 108\n" + c);
    ASSERT_EQ(r.out.series.size(), 2u);
    EXPECT_EQ(r.said, std::vector<std::string>{"c.rwm - B not read: blank value in 1805"});
}

} // namespace
