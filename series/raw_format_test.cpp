#include "series/raw_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

// Integers as the readers take them: leading blanks, one sign, digits. A blank after the first
// digit is damage in a column field (int_at: a field shifted by a stray blank) and in free text
// when more follows (int_text, whose trailing blanks are blanks); a value beyond the int range, a
// lone sign or any other character does not read.
TEST(RawFormat, IntegersReadRightAlignedFieldsAndRefuseShiftedOnes) {
    struct Case {
        const char* text;
        rawfmt::Field field; // int_text
        int value;
        rawfmt::Field column; // int_at
    };
    using rawfmt::kBad, rawfmt::kBlank, rawfmt::kOk;
    const Case cases[] = {
        {"   123", kOk, 123, kOk},
        {"  -999", kOk, -999, kOk},
        {"-9999", kOk, -9999, kOk},
        {"    -0", kOk, 0, kOk},
        {"12    ", kOk, 12, kBad},
        {"0  ", kOk, 0, kBad},
        {" 1 2 3", kBad, 0, kBad},
        {"1000 5", kBad, 0, kBad},
        {"- 5", kOk, -5, kOk},
        {"  +42", kOk, 42, kOk},
        {"\t7", kOk, 7, kOk},
        {"7\t", kOk, 7, kBad},
        {"2147483647", kOk, INT_MAX, kOk},
        {"-2147483647", kOk, -INT_MAX, kOk},
        {"-2147483648", kBad, 0, kBad},
        {"2147483648", kBad, 0, kBad},
        {"99999999999", kBad, 0, kBad},
        {"      ", kBlank, 0, kBlank},
        {"", kBlank, 0, kBlank},
        {"    -", kBad, 0, kBad},
        {"  12a", kBad, 0, kBad},
        {"1-2", kBad, 0, kBad},
        {"--1", kBad, 0, kBad},
        {" 1.5", kBad, 0, kBad},
        // The characters either side of the digits, and the longest and shortest fields the
        // inline read takes against those it leaves to the full rules.
        {"  1:", kBad, 0, kBad},
        {"  /1", kBad, 0, kBad},
        {"123456789", kOk, 123456789, kOk},
        {"-987654321", kOk, -987654321, kOk},
        {"1000000000", kOk, 1000000000, kOk},
        {"   0000000000042", kOk, 42, kOk},
        {"-", kBad, 0, kBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        int v = 77;
        EXPECT_EQ(rawfmt::int_text(c.text, v), c.field);
        EXPECT_EQ(v, c.value);
        const std::string line = std::string("xy") + c.text;
        v = 77;
        EXPECT_EQ(rawfmt::int_at(line, 3, static_cast<int>(line.size()) - 2, v), c.column);
        EXPECT_EQ(v, c.column == kOk ? c.value : 0);
    }
}

// Decimal numbers as the compact and Heidelberg values are read: blanks around them, one leading
// sign, digits and at most one point; without a point a field takes its implied decimals, a zero
// reading +0 whatever its sign. The value is the decimal rounded once (what a literal gives),
// however many digits it has. A blank inside, an exponent ("3e6", "3d6", "1.5-3"), a second point
// or sign, or no digit is no number; a blank field is blank.
TEST(RawFormat, DecimalsReadAsWrittenAndRefuseExponents) {
    struct Case {
        const char* text;
        int decimals;
        rawfmt::Field field;
        double value;
    };
    using rawfmt::kBad, rawfmt::kBlank, rawfmt::kOk;
    const Case cases[] = {
        {"   1.5", 0, kOk, 1.5},
        {" 0.1", 0, kOk, 0.1},
        {"2.675", 3, kOk, 2.675}, // a point: no implied decimals
        {"  -0.25\t", 0, kOk, -0.25},
        {"+12", 0, kOk, 12.0},
        {".5", 0, kOk, 0.5},
        {"5.", 2, kOk, 5.0},
        {"-.125", 0, kOk, -0.125},
        {"123456789012345", 0, kOk, 123456789012345.0},
        {"0.123456789012345678", 0, kOk, 0.123456789012345678}, // past the digits a double holds
        {"12345678901234567", 0, kOk, 12345678901234567.0},
        {"  1234", 2, kOk, 12.34},
        {"0400", 3, kOk, 0.4},
        {"-999", 2, kOk, -9.99},
        {"", 0, kBlank, 0.0},
        {" \t ", 3, kBlank, 0.0},
        {"1 2", 0, kBad, 0.0},
        {"1e3", 0, kBad, 0.0},
        {"3d6", 0, kBad, 0.0},
        {"1.5-3", 0, kBad, 0.0},
        {"1.2.3", 0, kBad, 0.0},
        {"--5", 0, kBad, 0.0},
        {"+-5", 0, kBad, 0.0},
        {"-", 0, kBad, 0.0},
        {".", 2, kBad, 0.0},
        {"12x", 0, kBad, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' decimals " + std::to_string(c.decimals));
        double v = 77.0;
        EXPECT_EQ(rawfmt::real_text(c.text, c.decimals, v), c.field);
        if (c.decimals > 0 && std::string_view(c.text).find('.') == std::string_view::npos)
            EXPECT_DOUBLE_EQ(v, c.value); // the digits times 10^-decimals
        else
            EXPECT_EQ(v, c.value);
    }
    // The sign of a zero: kept as written with a point or without implied decimals, dropped
    // where implied decimals scale it.
    double v = 1.0;
    EXPECT_EQ(rawfmt::real_text("-0.0", 0, v), kOk);
    EXPECT_TRUE(v == 0.0 && std::signbit(v));
    EXPECT_EQ(rawfmt::real_text("-0", 0, v), kOk);
    EXPECT_TRUE(v == 0.0 && std::signbit(v));
    EXPECT_EQ(rawfmt::real_text("-000", 3, v), kOk);
    EXPECT_TRUE(v == 0.0 && !std::signbit(v));
}

// The in-place read of a plain decimal gives what core's full rules give (core::try_real_field,
// the rules every reader followed before), to the last bit and the sign of zero: every length
// from 1 to 20 digits, with and without a point, a sign and implied decimals. Past 15 digits the
// integer of its digits is no longer exact: "95142426273599.37" divided from 9514242627359937
// would be rounded twice, one unit in the last place off.
TEST(RawFormat, DecimalsReadInPlaceAsTheFullRules) {
    std::mt19937 g(4711);
    std::vector<std::string> texts = {"95142426273599.37",
                                      "984575670374010.3",
                                      "-9214555895.4727276",
                                      "35",
                                      "-41",
                                      "0.000000000000001",
                                      "999999999999999",
                                      "+0",
                                      "-0"};
    for (int digits = 1; digits <= 20; ++digits) {
        for (int k = 0; k < 150; ++k) {
            std::string t;
            for (int i = 0; i < digits; ++i)
                t += static_cast<char>('0' + g() % 10);
            const unsigned point = g() % (static_cast<unsigned>(digits) + 2); // digits + 1: none
            if (point <= static_cast<unsigned>(digits))
                t.insert(point, ".");
            const char* signs[] = {"", "-", "+"};
            texts.push_back(signs[g() % 3] + t);
        }
    }
    for (const std::string& t : texts) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            SCOPED_TRACE(t + " decimals " + std::to_string(decimals));
            double got = 77.0, want = 77.0;
            const bool full = core::try_real_field(t, 1, static_cast<int>(t.size()), want, decimals);
            ASSERT_EQ(rawfmt::real_text(" " + t + " ", decimals, got), full ? rawfmt::kOk : rawfmt::kBad);
            if (full) {
                EXPECT_EQ(got, want);
                EXPECT_EQ(std::signbit(got), std::signbit(want));
            }
        }
    }
}

// A text's blank-separated fields by kind, each case worked by hand: a number is an optional sign
// and digits, a damaged field holds a digit among other characters, a word holds no digit; blanks
// and tabs part them.
TEST(RawFormat, FieldKindsCountNumbersDamagedAndWords) {
    struct Case {
        const char* text;
        int numbers, damaged, words;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {" \t ", 0, 0, 0},
        {"  12 -5 +7\t300 ", 4, 0, 0},
        {"1\t2", 2, 0, 0},
        {"1950 1000  12", 3, 0, 0},
        {"-12 +7 -0", 3, 0, 0},
        {"12\t34\t\t-5", 3, 0, 0},
        {"5x002 19O0 1a", 0, 3, 0},
        {"--5 +-1 5- 1.5", 0, 4, 0},
        {"abc - + STD", 0, 0, 4},
        {"+-", 0, 0, 1},
        {"STD  1 2100M 3712N  ", 1, 2, 1},
        {"\t12 Pine\t2100M  ", 1, 1, 1},
        {"1 2100M 3712N 10830W 1400 1980", 3, 3, 0},
        {"CO524  2 Colorado Douglas Fir", 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const rawfmt::FieldKinds k = rawfmt::field_kinds(c.text);
        EXPECT_EQ(k.numbers, c.numbers);
        EXPECT_EQ(k.damaged, c.damaged);
        EXPECT_EQ(k.words, c.words);
    }
}

// A value written left inside its own columns reads where the next field begins with a blank or
// the line ends there (as ITRDB's tx042.rwl writes "  090   095"); a number running on into the
// next field, or a blank between digits, is damage. A year keeps to its right-aligned column.
TEST(RawFormat, ValuesWrittenLeftInsideTheirColumnsRead) {
    struct Case {
        const char* line; // the field at columns 3-8, then what follows it
        rawfmt::Field field;
        int value;
        const char* fault; // field_fault of a field that does not read
    };
    using rawfmt::kBad, rawfmt::kBlank, rawfmt::kOk;
    const Case cases[] = {
        {"xy  090   095", kOk, 90, ""},
        {"xy   0     350", kOk, 0, ""},
        {"xy  039", kOk, 39, ""},       // the line ends within the field
        {"xy  039 ", kOk, 39, ""},      // or right after it
        {"xy   123   4", kOk, 123, ""}, // right-aligned, as before
        {"xy123456123456", kOk, 123456, ""},
        {"xy      ", kBlank, 0, ""},
        {"xy  12  3456", kBad, 0,
         "value (columns 3-8) \"  12  \": a number across the field's edge, \"3\" at column 9"},
        {"xy 1 2 3   4", kBad, 0, "value (columns 3-8) \" 1 2 3\": a blank between digits at column 5"},
        {"xy  0 9 ", kBad, 0, "value (columns 3-8) \"  0 9 \": a blank between digits at column 6"},
        {"xy  12a    4", kBad, 0, "value (columns 3-8) \"  12a \": no number, \"a\" at column 7"},
        {"xy  1-2    4", kBad, 0, "value (columns 3-8) \"  1-2 \": no number, \"-\" at column 6"},
        {"xy 1\t2 3   4", kBad, 0, "value (columns 3-8) \" 1\t2 3\": a tab between digits at column 5"},
        {"xy   -     4", kBad, 0, "value (columns 3-8) \"   -  \": no number, \"-\" at column 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.line + "'");
        const std::string line = c.line;
        int v = 77;
        EXPECT_EQ(rawfmt::value_at(line, 3, 6, v), c.field);
        EXPECT_EQ(v, c.field == kOk ? c.value : 0);
        if (c.field == kBad) {
            EXPECT_EQ(rawfmt::field_fault(line, "value", 3, 6), c.fault);
        }
    }
    // A year written left is damage whatever follows it (cana209.rwl's "EGR108 1713" would read
    // as 713).
    int y = 0;
    EXPECT_EQ(rawfmt::int_at("EGR108 1713   156", 9, 4, y), kBad);
    EXPECT_EQ(rawfmt::field_fault("EGR108 1713   156", "year", 9, 4, false),
              "year (columns 9-12) \"713 \": not right-aligned, a blank at column 12");
}

// Where a line of right-aligned fields leaves its grid, the first character that breaks it is
// named with its column: a tab, a blank after a field's first digit, a character that is no part
// of a number, a line ending inside a field, text past the last field.
TEST(RawFormat, GridFaultNamesTheCharacterThatBreaksTheGrid) {
    const struct {
        const char* line;
        int width, fields;
        const char* fault;
    } cases[] = {
        {"   100\t200   300", 6, 10, "a tab at column 7"},
        {"   100  200   300", 6, 10, "a blank at column 12"},
        {"   100   2x0", 6, 10, "\"x\" at column 11"},
        {"   100   20", 6, 10, "the line ending at column 11"},
        {"   100   200", 6, 1, "text past column 6"},
        {"   100         300   ", 6, 10, ""}, // a blank field, trailing blanks
        {" 300 307 3141000", 4, 10, ""},
        {" 300 3071000", 4, 2, "text past column 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rawfmt::grid_fault(c.line, c.width, c.fields), c.fault);
    }
}

// A Tucson line's fields read in place as value_at reads them alone: every kind of value field
// (the usual ones and those left to the full rules), at the first, a middle and the last place of
// a full line and of a line cut within its last field; the name padded to 8 columns whatever the
// line before held.
TEST(RawFormat, TucsonLineFieldsReadAsValueAt) {
    const char* fields[] = {"   123", "  -999", " -9999", "     0", "    -0",  "999999", "-99999",
                            "12    ", " 1 2 3", "  -  5", "   +42", "\t   77", "      ", "     -",
                            "  12a ", "1-2   ", "--1   ", "  1.5 ", "    1:",  "   /1 "};
    const std::string head = "ABC12345"
                             "1950";
    rawfmt::TucsonLine t;
    t.name = "LONGER NAME";
    for (const char* text : fields) {
        for (const int k : {1, 5, 10}) {
            for (const bool cut : {false, true}) {
                SCOPED_TRACE(std::string("'") + text + "' at " + std::to_string(k) + (cut ? " cut" : ""));
                std::string line = head;
                for (int j = 1; j <= 10; ++j)
                    line += j == k ? std::string(text) : std::string("   ") + std::to_string(100 + j);
                if (cut)
                    line.resize(static_cast<std::size_t>(12 + 6 * k - 2));
                rawfmt::parse_tucson(line, t);
                EXPECT_EQ(t.name, "ABC12345");
                EXPECT_EQ(t.year_f, rawfmt::kOk);
                EXPECT_EQ(t.year, 1950);
                for (int j = 1; j <= 10; ++j) {
                    int want = 0;
                    const rawfmt::Field f = rawfmt::value_at(line, 7 + 6 * j, 6, want);
                    EXPECT_EQ(t.f(j), f) << j;
                    EXPECT_EQ(t.v(j), want) << j;
                }
            }
        }
    }
    // A short line: the name padded, the fields past the end blank.
    rawfmt::parse_tucson("AB", t);
    EXPECT_EQ(t.name, "AB      ");
    EXPECT_EQ(t.year_f, rawfmt::kBlank);
    EXPECT_EQ(t.f(1), rawfmt::kBlank);
    EXPECT_EQ(t.v(10), 0);
}

// A "Unit=" value by its size, whatever its spelling: the file units per millimetre; only a text
// that is no unit is said, and read as 1/1000 mm. A unit understood that is not 1/10, 1/100,
// 1/1000 or 1/10000 mm, or a fraction other than 1 over a whole number, is read as it stands and
// marked unusual (a damaged unit often still reads as one).
TEST(RawFormat, HeidelbergUnitsBySize) {
    const struct {
        const char* value;
        double divisor; // 0: not known
        bool odd;
    } cases[] = {
        {"1/100 mm", 100, false},
        {" 1/100 mm", 100, false},
        {"1/100MM", 100, false},
        {"1/1000 mm", 1000, false},
        {"1/10 mm", 10, false},
        {"1/10000 mm", 10000, false},
        {"0.01 mm", 100, false},
        {"0,01 mm", 100, false},
        {"0.001 mm", 1000, false},
        {".01mm", 100, false},
        {"0.1 mm", 10, false},
        {"micron", 1000, false},
        {"Microns", 1000, false},
        {"um", 1000, false},
        {"10 um", 100, false},
        {"1/100", 100, false},
        {"\xb5m", 1000, false},
        {"\xc2\xb5m", 1000, false},
        {"mm", 1, true},
        {"2 mm", 0.5, true},
        {"1/20 mm", 20, true},
        {"0.05 mm", 20, true},
        {"1/1009 mm", 1009, true},
        {"1/107 mm", 107, true},
        {"2/200 mm", 100, true},
        {"1/10.0 mm", 10, true},
        {"", 0, false},
        {"1/100 inch", 0, false},
        {"1/0 mm", 0, false},
        {"0 mm", 0, false},
        {"1/100 mm approx", 0, false},
        {"1//100 mm", 0, false},
        {"1.2.3 mm", 0, false},
        {"1/10000000 mm", 0, false},
        {"5000 mm", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        const rawfmt::HeidelUnit u = rawfmt::heidel_unit(c.value);
        if (c.divisor == 0) {
            EXPECT_EQ(u.divisor, 1000.0);
            EXPECT_EQ(u.note, "Unit=" + core::trim(c.value) + " not known");
        } else {
            EXPECT_EQ(u.divisor, c.divisor); // exact: values divided by it keep their decimals
            EXPECT_EQ(u.note, "");
        }
        EXPECT_EQ(u.odd, c.odd ? "Unit=" + core::trim(c.value) + " unusual" : "");
    }
    EXPECT_EQ(rawfmt::unit_text(100), "1/100 mm");
    EXPECT_EQ(rawfmt::unit_text(1), "mm");
    EXPECT_EQ(rawfmt::unit_text(0.5), "2 mm");

    // Two Unit lines of one block: the last is in force; another size than the first is said.
    rawfmt::UnitKeys k;
    k.add("1/100 mm", 4);
    k.add("0.01 mm", 5);
    EXPECT_EQ(k.unit.divisor, 100.0);
    EXPECT_EQ(k.said("f.fh", "A"), "");
    k.add("1/1000 mm", 9);
    k.add("1/10 mm", 10);
    EXPECT_EQ(k.unit.divisor, 10.0);
    EXPECT_EQ(k.said("f.fh", "A"),
              "f.fh - A: Unit=1/100 mm and Unit=1/1000 mm (line 9) disagree, values read in 1/10 mm");
}

// A line of numbers is data, never a title: three or more numbers in columns 7-80, the year
// first, damaged fields holding a digit fewer than half as many; a word makes a title.
TEST(RawFormat, HoldsNumbersTellsDataFromTitles) {
    std::string decade = "SITE  1950";
    for (int k = 0; k < 10; ++k)
        decade += std::to_string(1000 + k) + "  5"; // "SITE  19501000  51001  5..."
    ASSERT_EQ(decade.size(), 80u);
    std::string letter = decade, two = decade;
    letter[17] = 'x'; // "1  5x002  5"
    two[17] = two[31] = 'x';
    const struct {
        std::string line;
        bool numbers;
    } cases[] = {
        {decade, true},
        {decade + "  STD", true},
        {decade.substr(0, 10) + " " + decade.substr(10) + "  STD", true}, // shifted past column 80
        {letter, true},
        {letter + "  STD", true},
        {two, true},
        {"ABC   1 2100M 3712N 10830W 1400 1980", false},
        // Damaged fields exactly half the numbers make a title; one number more, a data line.
        {"XY    1950 12 34 56 7a 8b", false},
        {"XY    1950 12 34 56 78 9a 1b", true},
        {"SITE  1950 1000", false},
        {"SITE  1950 1000  5", true},
        {"CO524  2 Colorado      Douglas Fir       2100M  3712-10830     1400 1980", false},
        {"CO524  1950 2000 100 Mesa", false},
        {"XY    Site 1950 2000 100", false},
        {"ABC001  19O0   100   200   300", true}, // a damaged year leads
        {"XY    A1 B2 C3 12", false},
        {"                    Name of the chronology", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rawfmt::holds_numbers(c.line), c.numbers);
    }
}

// An index line's fields read in place as int_at reads them (no blank after a digit, a tab or a
// plus sign left to it), in the year, a value and a depth field, in full
// lines and lines cut within the field; a site of fewer than 6 columns padded.
TEST(RawFormat, IndexLineFieldsReadAsTheColumnReader) {
    const char* fields[] = {"  12",  " -12", "   0", "  -0", "9990", "-999", "12  ", "+12 ", " 1 2",
                            "\t 12", "    ", "   -", " 12x", "--1 ", "1.5 ", "  1:", " /1 "};
    struct Field {
        int col, width;
    };
    const Field places[] = {{7, 4}, {11, 4}, {15, 3}, {11 + 7 * 4, 4}, {15 + 7 * 9, 3}};
    std::string base = "SITE  1950";
    for (int k = 0; k < 10; ++k)
        base += " " + std::to_string(100 + k) + " 1" + std::to_string(k) + "";
    ASSERT_EQ(base.size(), 80u);
    for (const char* text : fields) {
        for (const Field& at : places) {
            for (const bool cut : {false, true}) {
                SCOPED_TRACE(std::string("'") + text + "' at " + std::to_string(at.col) +
                             (cut ? " cut" : ""));
                std::string line = base;
                line.replace(static_cast<std::size_t>(at.col - 1), static_cast<std::size_t>(at.width),
                             std::string(text).substr(0, static_cast<std::size_t>(at.width)));
                if (cut)
                    line.resize(static_cast<std::size_t>(at.col + at.width - 3));
                // The column reader's view of every field; the line reads when all of them do.
                int year = 0;
                bool want_ok = rawfmt::int_at(line, 7, 4, year) != rawfmt::kBad;
                int v[10]{}, d[10]{};
                for (int k = 0; k < 10 && want_ok; ++k)
                    want_ok = rawfmt::int_at(line, 11 + 7 * k, 4, v[k]) != rawfmt::kBad &&
                              rawfmt::int_at(line, 15 + 7 * k, 3, d[k]) != rawfmt::kBad;
                rawfmt::IndexLine l;
                ASSERT_EQ(rawfmt::parse_index(line, l), want_ok);
                EXPECT_EQ(l.site, "SITE  ");
                if (want_ok) {
                    EXPECT_EQ(l.year, year);
                    for (int k = 0; k < 10; ++k) {
                        EXPECT_EQ(l.v[k], v[k]) << k;
                        EXPECT_EQ(l.d[k], d[k]) << k;
                    }
                }
            }
        }
    }
    // Column 6 carries the sign of a year below -999; a line shorter than its site field.
    rawfmt::IndexLine l;
    ASSERT_TRUE(rawfmt::parse_index("SITE -1020 100 10", l));
    EXPECT_EQ(l.site, "SITE -");
    EXPECT_EQ(l.year, -1020);
    EXPECT_EQ(l.v[0], 100);
    EXPECT_EQ(l.d[0], 10);
    EXPECT_EQ(l.v[1], 0);
    ASSERT_TRUE(rawfmt::parse_index("AB", l));
    EXPECT_EQ(l.site, "AB    ");
    EXPECT_EQ(l.year, 0);
}

// The block reader gives the lines and the end status that the stream reader gives, across
// block ends (a file over 1 MiB, a line over 2 MiB), with CR LF ends, NUL bytes, blank lines,
// no final line end and an empty file; no line keeps a CR of its line end.
TEST(RawFormat, TextFileGivesTheLinesOfTheStreamReader) {
    const auto dir = std::filesystem::temp_directory_path() / ("raw_format_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string big;
    for (int k = 0; big.size() < (3u << 19); ++k)
        big += "LINE" + std::to_string(k) + (k % 3 == 0 ? "\r\n" : "\n");
    const std::string contents[] = {
        "",
        "\n",
        "a\nb",
        "a\r\n\r\nb\r\n",
        "one\r\rtwo\n",
        std::string("nul\0inside\nend\n", 15),
        big,
        big + std::string(2u << 20, 'x') + "\n" + big + "tail",
        // Lone CRs, and a CR CR LF end split by the first block's end.
        "a\rb\rc",
        // Line ends of one kind for a while, then of the other.
        "a\nb\nc\rd\r\ne\n\nf\rg\r\rh",
        "a\rb\r\rc\nd\n\ne\r\n",
        std::string((1u << 20) - 2, 'y') + "\r\r\nlast\r\r\n",
        std::string((1u << 20) - 1, 'y') + "\r\r",
        std::string((1u << 20) - 1, 'y') + "\r\rz",
        std::string((1u << 20) - 2, 'y') + "\r\r\rz",
    };
    int n = 0;
    for (const std::string& text : contents) {
        SCOPED_TRACE(n);
        const std::string path = (dir / ("f" + std::to_string(n++))).string();
        std::ofstream(path, std::ios::binary) << text;
        std::vector<std::string> want, got;
        std::ifstream in(path);
        std::string line;
        int want_status = 0, got_status = 0;
        while (rawfmt::read_line(in, line, want_status))
            want.push_back(line);
        rawfmt::TextFile file;
        ASSERT_TRUE(file.open(path));
        while (rawfmt::read_line(file, line, got_status))
            got.push_back(line);
        EXPECT_EQ(got, want);
        for (const std::string& l : got)
            EXPECT_EQ(l.find('\r'), std::string::npos);
        EXPECT_EQ(got_status, want_status);
        EXPECT_EQ(got_status, -1);
    }
    rawfmt::TextFile missing;
    EXPECT_FALSE(missing.open((dir / "none").string()));
    EXPECT_FALSE(missing.is_open());
    std::filesystem::remove_all(dir);
}

// The block reader's lines by the one line-end rule (core/lines.h), pinned on their own: LF, CR
// LF and CR CR LF are one end each, CR CR not followed by LF an end and a blank line, a lone CR
// an end, also where the line end straddles the first block's end; blank lines are kept, a last
// line without an end is a line, a NUL byte is a character of its line, and a line longer than
// the block comes whole.
TEST(RawFormat, TextFileLineEndsAsTheRuleSays) {
    const auto path = std::filesystem::temp_directory_path() / ("ends_" + std::to_string(getpid()));
    const std::string y((1u << 20) - 1, 'y');
    const std::string longest(3u << 20, 'z');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
        {"a\r\r\n\r\r\nb", {"a", "", "b"}},
        {std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')}},
        {longest + "\r\n" + longest, {longest, longest}},
        {"a\r\r\nb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"\r\r", {"", ""}},
        {"a\n\rb\r\n\r", {"a", "", "b", ""}},
        {y + "\r\r\nz", {y, "z"}},
        {y + "\r\rz\n", {y, "", "z"}},
        {y + "y\r\nz", {y + "y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(c.text.size() > 8 ? c.text.size() - 8 : 0)));
        std::ofstream(path, std::ios::binary) << c.text;
        rawfmt::TextFile file;
        ASSERT_TRUE(file.open(path.string()));
        std::vector<std::string> got;
        std::string line;
        int status = 0;
        while (rawfmt::read_line(file, line, status))
            got.push_back(line);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(file.line_number(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(status, -1);
    }
    std::filesystem::remove(path);
}

// A file taken over by a move reads on from where it was, its line count with it.
TEST(RawFormat, TextFileMovedReadsOnWithItsLineCount) {
    const auto path = std::filesystem::temp_directory_path() / ("moved_" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << "a\r\nb\nc";
    rawfmt::TextFile first;
    ASSERT_TRUE(first.open(path.string()));
    std::string line;
    int status = 0;
    ASSERT_TRUE(rawfmt::read_line(first, line, status));
    rawfmt::TextFile taken;
    taken = std::move(first);
    EXPECT_EQ(taken.line_number(), 1);
    ASSERT_TRUE(rawfmt::read_line(taken, line, status));
    EXPECT_EQ(line, "b");
    EXPECT_EQ(taken.line_number(), 2);
    rawfmt::TextFile built(std::move(taken));
    EXPECT_EQ(built.line_number(), 2);
    ASSERT_TRUE(rawfmt::read_line(built, line, status));
    EXPECT_EQ(line, "c");
    EXPECT_EQ(built.line_number(), 3);
    EXPECT_FALSE(rawfmt::read_line(built, line, status));
    EXPECT_EQ(status, -1);
    std::filesystem::remove(path);
}

// ---- one chronology of index lines

constexpr int kNo = rawfmt::kNoData;

// An index line of site "SITE": the year, then ten values (missing ones 9990), each with the
// depth value % 100 + 1, or 0 for 9990.
std::string idx_line(int year, std::vector<int> v) {
    v.resize(10, kNo);
    std::string s = rawfmt::index_head("SITE", year);
    for (const int x : v)
        s += core::fmt_i(x, 4) + core::fmt_i(x == kNo ? 0 : x % 100 + 1, 3);
    return s;
}

// The values 1 .. n.
std::vector<int> idx_ramp(int from, int n) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k)
        v.push_back(from + k);
    return v;
}

// index_chron on `lines`, the first one in hand; the read of line `fail_at` (from 1) fails.
struct ChronRun {
    rawfmt::IndexChron c;
    std::string line;      // the line left in hand
    std::size_t taken = 1; // lines taken from the source, the first included
    std::vector<int> values() const {
        std::vector<int> v;
        for (const rawfmt::IndexRow& r : c.rows)
            v.push_back(r.value);
        return v;
    }
};
ChronRun read_chron(const std::vector<std::string>& lines, const rawfmt::IndexRules& rules,
                    std::size_t fail_at = 0) {
    ChronRun r;
    r.line = lines.at(0);
    rawfmt::index_chron(
        r.line,
        [&](std::string& l, int& status) {
            if (r.taken + 1 == fail_at) {
                status = EIO;
                return false;
            }
            if (r.taken >= lines.size()) {
                status = -1;
                return false;
            }
            l = lines[r.taken++];
            status = 0;
            return true;
        },
        rules, r.c);
    return r;
}

using rawfmt::IndexEnd;
using rawfmt::IndexFirst;
using rawfmt::IndexNext;
using rawfmt::IndexTail;
const rawfmt::IndexRules kKestaRules{IndexFirst::fillers, IndexNext::decades, IndexTail::last_line, 100,
                                     true};
const rawfmt::IndexRules kVimoRules{IndexFirst::place, IndexNext::unblank, IndexTail::last_rows, 100, false};

// 9990 is a year without data whatever depth stands beside it: in both programs' rules the row
// keeps 9990 with depth 0, counted with the year of the first.
TEST(IndexChron, NoDataBesideADepthIsAYearWithoutData) {
    std::string first = idx_line(1950, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    first.replace(10 + 7 * 2, 7, "9990  4"); // 1952
    first.replace(10 + 7 * 6, 7, "9990 12"); // 1956
    const std::string second = idx_line(1960, {11});
    for (const rawfmt::IndexRules& rules : {kKestaRules, kVimoRules}) {
        const ChronRun r = read_chron({first, second}, rules);
        ASSERT_EQ(r.c.first, 1950);
        ASSERT_EQ(r.c.rows.size(), 11u);
        EXPECT_EQ(r.c.nodata_depth, 2);
        EXPECT_EQ(r.c.nodata_first, 1952);
        for (const std::size_t k : {2u, 6u}) {
            EXPECT_EQ(r.c.rows[k].value, kNo) << k;
            EXPECT_EQ(r.c.rows[k].depth, 0) << k;
        }
        EXPECT_EQ(r.c.rows[3].depth, 5);
    }
    // None beside a depth: nothing counted.
    EXPECT_EQ(read_chron({idx_line(1950, {1, kNo, 3}), second}, kKestaRules).c.nodata_depth, 0);
}

// The first row: by the year's place in its decade, or with the leading 9990 passed over (a
// decade year's line then starts later; another year's line keeps its year, read from pair 1
// when its data start there, and a first year without data stays in place).
TEST(IndexChron, FirstRowByRule) {
    struct Case {
        int year;
        std::vector<int> v;
        IndexFirst rule;
        int first;
        std::vector<int> rows;
    };
    const std::vector<int> from4 = {kNo, kNo, kNo, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {1953, from4, IndexFirst::place, 1953, {4, 5, 6, 7, 8, 9, 10}},
        {1953, from4, IndexFirst::fillers, 1953, {4, 5, 6, 7, 8, 9, 10}},
        {1950, idx_ramp(1, 10), IndexFirst::place, 1950, idx_ramp(1, 10)},
        {1950, idx_ramp(1, 10), IndexFirst::fillers, 1950, idx_ramp(1, 10)},
        {-5, {kNo, kNo, kNo, kNo, kNo, 6, 7, 8, 9, 10}, IndexFirst::place, -5, {6, 7, 8, 9, 10}},
        {-5, {kNo, kNo, kNo, kNo, kNo, 6, 7, 8, 9, 10}, IndexFirst::fillers, -5, {6, 7, 8, 9, 10}},
        {0, idx_ramp(1, 10), IndexFirst::place, 0, idx_ramp(1, 10)},
        {0, idx_ramp(1, 10), IndexFirst::fillers, 0, idx_ramp(1, 10)},
        {-10, idx_ramp(1, 10), IndexFirst::place, -10, idx_ramp(1, 10)},
        {-10, idx_ramp(1, 10), IndexFirst::fillers, -10, idx_ramp(1, 10)},
        {-1234, {kNo, kNo, kNo, kNo, kNo, kNo, 7, 8, 9, 10}, IndexFirst::place, -1234, {7, 8, 9, 10}},
        {-1234, {kNo, kNo, kNo, kNo, kNo, kNo, 7, 8, 9, 10}, IndexFirst::fillers, -1234, {7, 8, 9, 10}},
        // A decade year's line starting with 9990.
        {1950, {kNo, kNo, 3, 4}, IndexFirst::place, 1950, {kNo, kNo, 3, 4}},
        {1950, {kNo, kNo, 3, 4}, IndexFirst::fillers, 1952, {3, 4}},
        {0, {kNo, 2}, IndexFirst::fillers, 1, {2}},
        // Data from pair 1 on the line of 1703.
        {1703, {1, 2}, IndexFirst::place, 1703, {}},
        {1703, {1, 2}, IndexFirst::fillers, 1703, {1, 2}},
        // 1953 without data: its pair stays the first row.
        {1953, {kNo, kNo, kNo, kNo, 5, 6}, IndexFirst::place, 1953, {kNo, 5, 6}},
        {1953, {kNo, kNo, kNo, kNo, 5, 6}, IndexFirst::fillers, 1953, {kNo, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + (c.rule == IndexFirst::place ? " place" : " fillers"));
        rawfmt::IndexRules rules = kVimoRules;
        rules.first = c.rule;
        rules.tail = IndexTail::last_line;
        const ChronRun r = read_chron({idx_line(c.year, c.v)}, rules);
        EXPECT_EQ(r.c.end, IndexEnd::eof);
        EXPECT_EQ(r.c.site, c.year < -999 ? "SITE -" : "SITE  ");
        EXPECT_EQ(r.c.first, c.first);
        EXPECT_EQ(r.values(), c.rows);
        if (!r.c.rows.empty()) {
            EXPECT_EQ(r.c.rows[0].depth, c.rows[0] == kNo ? 0 : c.rows[0] + 1);
        }
    }
    // A decade line of ten 9990 gives no row: the first year is the next decade's.
    const ChronRun r = read_chron({idx_line(1950, {}), idx_line(1960, {1, 2})}, kKestaRules);
    EXPECT_EQ(r.c.first, 1960);
    EXPECT_EQ(r.values(), (std::vector<int>{1, 2}));
}

// Which lines follow the first: each by its year (the second within ten years of the first
// line's, each later one + 10), Kesta's decade lines of the first line's site with the year
// right-aligned, Vimo's every line to a blank one. A year that does not follow ends the
// chronology before its line (stray); a line that does not read fails where it belongs to the
// chronology; a read error says the line it was.
TEST(IndexChron, ContinuationByRule) {
    const std::string l1 = idx_line(1953, {kNo, kNo, kNo, 4}), l2 = idx_line(1960, idx_ramp(11, 10)),
                      l3 = idx_line(1970, {21});
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        IndexEnd kesta_end, vimo_end;
        int kesta_lines, vimo_lines; // lines of the chronology
    };
    std::string left = l3;
    left.replace(6, 4, "197 "); // the year left-aligned
    std::string bad2 = l2, bad3 = l3;
    bad2.replace(10, 4, "  x1");
    bad3.replace(17, 4, "1 2x");
    std::string other = l3;
    other.replace(0, 4, "ELSE"); // another site
    const Case cases[] = {
        {"three decades", {l1, l2, l3}, IndexEnd::eof, IndexEnd::eof, 3, 3},
        {"a year of 15 years on", {l1, l2, idx_line(1985, {1}), l3}, IndexEnd::stray, IndexEnd::stray, 2, 2},
        {"a blank line", {l1, l2, "", l3}, IndexEnd::next, IndexEnd::next, 2, 2},
        // A later decade is a gap only when the line after it carries on from it (or is none of
        // the chronology): 2970 typed for 1970 is a stray year, not 1000 years without data.
        {"a mistyped decade",
         {l1, l2, idx_line(2970, {1}), idx_line(1980, {1})},
         IndexEnd::stray,
         IndexEnd::stray,
         2,
         2},
        {"a later decade, then a blank line",
         {l1, l2, idx_line(1990, {1}), ""},
         IndexEnd::next,
         IndexEnd::next,
         3,
         3},
        {"a later decade, then another site",
         {l1, l2, idx_line(1990, {1}), other},
         IndexEnd::next,
         IndexEnd::stray,
         3,
         2},
        {"a name line", {l1, l2, std::string(20, ' ') + "NEXT"}, IndexEnd::next, IndexEnd::bad_line, 2, 3},
        {"another site", {l1, l2, other}, IndexEnd::next, IndexEnd::eof, 2, 3},
        {"second line 1963",
         {l1, idx_line(1963, {1}), idx_line(1973, {1})},
         IndexEnd::eof,
         IndexEnd::eof,
         3,
         3},
        {"second line 1954", {l1, idx_line(1954, {1})}, IndexEnd::eof, IndexEnd::eof, 2, 2},
        {"second line 1964", {l1, idx_line(1964, {1})}, IndexEnd::stray, IndexEnd::stray, 1, 1},
        {"second line 1953", {l1, idx_line(1953, {1})}, IndexEnd::stray, IndexEnd::stray, 1, 1},
        // A blank after the year's first digit: damage where the line is read (Vimo), no decade
        // line of the chronology where its year must be right-aligned (Kesta).
        {"a year left-aligned", {l1, l2, left}, IndexEnd::next, IndexEnd::bad_line, 2, 3},
        {"a bad second line", {l1, bad2, l3}, IndexEnd::bad_line, IndexEnd::bad_line, 2, 2},
        {"a bad third line", {l1, l2, bad3}, IndexEnd::bad_line, IndexEnd::bad_line, 3, 3},
        {"a bad line of a later decade",
         {l1, l2, idx_line(1990, {1}).replace(10, 4, "  x1")},
         IndexEnd::bad_line,
         IndexEnd::bad_line,
         3,
         3},
        {"a bad first line",
         {idx_line(1953, {1}).replace(10, 4, "   x"), l2},
         IndexEnd::bad_line,
         IndexEnd::bad_line,
         1,
         1},
        // The closing line of no data whose year 10000 shifts its fields.
        {"a closing line of 10000",
         {idx_line(9990, {1}), "SITE  10000 9990  0 9990  0"},
         IndexEnd::next,
         IndexEnd::next,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool kesta : {true, false}) {
            const ChronRun r = read_chron(c.lines, kesta ? kKestaRules : kVimoRules);
            const IndexEnd end = kesta ? c.kesta_end : c.vimo_end;
            const int lines = kesta ? c.kesta_lines : c.vimo_lines;
            EXPECT_EQ(r.c.end, end) << kesta;
            EXPECT_EQ(r.c.lines, lines) << kesta;
            EXPECT_EQ(r.c.at, end == IndexEnd::bad_line ? lines
                              : end == IndexEnd::stray  ? lines + 1
                                                        : 0)
                << kesta;
            if (end == IndexEnd::next || end == IndexEnd::stray) {
                EXPECT_EQ(r.line, c.lines[static_cast<std::size_t>(lines)]) << kesta;
            }
            if (end == IndexEnd::eof && lines == 3 && c.lines.size() == 3) {
                EXPECT_EQ(r.c.rows.size(), 7u + 10u + 1u) << kesta;
            }
        }
    }
    // The first line's year must be right-aligned.
    std::string first = l1;
    first.replace(6, 4, "195 ");
    EXPECT_EQ(read_chron({first}, kKestaRules).c.end, IndexEnd::bad_line);
    EXPECT_EQ(read_chron({first}, kVimoRules).c.end, IndexEnd::bad_line);

    for (const bool kesta : {true, false}) {
        const ChronRun r = read_chron({l1, l2, l3}, kesta ? kKestaRules : kVimoRules, 3);
        EXPECT_EQ(r.c.end, IndexEnd::read_error);
        EXPECT_EQ(r.c.at, 3);
        EXPECT_EQ(r.c.status, EIO);
    }
}

// Which decade lines are the chronology's: those of its site, compared in columns 1-6, or 1-5
// where either line carries the sign of a year below -999 in column 6; a line too short to hold
// a decade year is none.
TEST(IndexChron, DecadeLinesOfTheSite) {
    const std::string l1 = idx_line(-1020, {1}), l2 = idx_line(-1010, {2}), l3 = idx_line(-1000, {3}),
                      l4 = idx_line(-990, {4});
    ASSERT_EQ(l1.substr(0, 10), "SITE -1020");
    ASSERT_EQ(l4.substr(0, 10), "SITE  -990");
    std::string other6 = l4, other5 = l4, near = idx_line(1960, {2});
    other6.replace(5, 1, "X");
    other5.replace(4, 1, "X");
    near.replace(5, 1, "X");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        IndexEnd end;
        int lines_read;
    };
    const Case cases[] = {
        {"across -1000", {l1, l2, l3, l4}, IndexEnd::eof, 4},
        {"another fifth column", {l1, l2, l3, other5}, IndexEnd::next, 3},
        // The chronology's site carries the sign there: column 6 is not compared.
        {"the sign column after -1000", {l1, l2, l3, other6}, IndexEnd::eof, 4},
        {"another sixth column", {idx_line(1950, {1}), near}, IndexEnd::next, 1},
        {"a short line", {idx_line(1950, {1}), "SITE  196"}, IndexEnd::next, 1},
        {"the year ending in column 9", {idx_line(1950, {1}), "SITE 1960 "}, IndexEnd::next, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChronRun r = read_chron(c.lines, kKestaRules);
        EXPECT_EQ(r.c.end, c.end);
        EXPECT_EQ(r.c.lines, c.lines_read);
    }
    const ChronRun r = read_chron({l1, l2, l3, l4}, kKestaRules);
    EXPECT_EQ(r.c.first, -1020);
    EXPECT_EQ(r.values(), std::vector<int>({1,   kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, 2,
                                            kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, 3,   kNo,
                                            kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, 4}));
}

// A decade line left out (1953, 1970, 1980: no line of 1960): its years are years without data,
// the later values at their own years, and the gap is told with the line after it. A gap past
// the capacity is cut (Kesta) or fills the reader (Vimo).
TEST(IndexChron, LeftOutDecadesAreYearsWithoutData) {
    const std::vector<std::string> lines = {idx_line(1953, {kNo, kNo, kNo, 4, 5, 6, 7, 8, 9, 10}),
                                            idx_line(1970, idx_ramp(21, 10)), idx_line(1980, {31, 32}),
                                            idx_line(2010, {41})};
    std::vector<int> want = {4, 5, 6, 7, 8, 9, 10};
    want.insert(want.end(), 10, kNo);
    for (const int v : idx_ramp(21, 10))
        want.push_back(v);
    want.insert(want.end(), {31, 32});
    want.insert(want.end(), 28, kNo);
    want.push_back(41);
    for (const bool kesta : {true, false}) {
        SCOPED_TRACE(kesta ? "Kesta" : "Vimo");
        rawfmt::IndexRules rules = kesta ? kKestaRules : kVimoRules;
        const ChronRun r = read_chron(lines, rules);
        EXPECT_EQ(r.c.end, IndexEnd::eof);
        EXPECT_EQ(r.c.first, 1953);
        EXPECT_EQ(r.c.lines, 4);
        EXPECT_EQ(r.values(), want);
        ASSERT_EQ(r.c.gaps.size(), 2u);
        EXPECT_EQ(r.c.gaps[0].at, 2);
        EXPECT_EQ(r.c.gaps[0].from, 1960);
        EXPECT_EQ(r.c.gaps[0].to, 1969);
        EXPECT_EQ(r.c.gaps[1].at, 4);
        EXPECT_EQ(r.c.gaps[1].from, 1990);
        EXPECT_EQ(r.c.gaps[1].to, 2009);
        for (const rawfmt::IndexRow& row : r.c.rows)
            EXPECT_EQ(row.depth == 0, row.value == kNo);

        rules.capacity = 30;
        const ChronRun small = read_chron(lines, rules);
        EXPECT_EQ(small.c.end, kesta ? IndexEnd::eof : IndexEnd::full);
        EXPECT_EQ(small.c.cut, kesta);
        EXPECT_EQ(small.values(), std::vector<int>(want.begin(), want.begin() + 30));
    }
}

// Decade lines left out one decade apart are gaps too (a later decade followed by a later one
// still); a decade line's values go to its own year's rows, whatever the first line held past
// its decade: its 9990 there are dropped, values there leave the line shifted, said.
TEST(IndexChron, LeftOutDecadesOneApartAndLabelsAgree) {
    struct Gap {
        int at, from, to;
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int first;
        std::vector<std::pair<int, int>> at; // year, value
        std::vector<Gap> gaps;
        std::vector<rawfmt::IndexShift> kesta_shifts;
    };
    std::vector<int> left7 = idx_ramp(1, 7);
    left7.insert(left7.end(), 3, kNo);
    const std::string d50 = idx_line(1950, idx_ramp(1, 10)), d60 = idx_line(1960, idx_ramp(11, 10));
    const Case cases[] = {
        {"1950, 1970, 1990, 2000",
         {d50, idx_line(1970, {31}), idx_line(1990, {51}), idx_line(2000, {61})},
         1950,
         {{1950, 1}, {1959, 10}, {1960, kNo}, {1969, kNo}, {1970, 31}, {1980, kNo}, {1990, 51}, {2000, 61}},
         {{2, 1960, 1969}, {3, 1980, 1989}},
         {}},
        {"1950, 1960, 1980, 2000, 2010",
         {d50, d60, idx_line(1980, {41}), idx_line(2000, {61}), idx_line(2010, {71})},
         1950,
         {{1969, 20}, {1970, kNo}, {1980, 41}, {1999, kNo}, {2000, 61}, {2010, 71}},
         {{3, 1970, 1979}, {4, 1990, 1999}},
         {}},
        // 1953's values from its first pair, 9990 past 1959: the 1970s at their own years.
        {"1953 left-aligned, then 1970",
         {idx_line(1953, left7), idx_line(1970, {31}), idx_line(1980, {41})},
         1953,
         {{1970, 31}, {1980, 41}, {1969, kNo}},
         {{2, 1960, 1969}},
         {}},
        {"1953 left-aligned, then 1960",
         {idx_line(1953, left7), idx_line(1960, {11})},
         1953,
         {{1960, 11}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool kesta : {true, false}) {
            const ChronRun r = read_chron(c.lines, kesta ? kKestaRules : kVimoRules);
            EXPECT_EQ(r.c.end, IndexEnd::eof) << kesta;
            EXPECT_EQ(r.c.lines, static_cast<int>(c.lines.size())) << kesta;
            ASSERT_EQ(r.c.first, c.first) << kesta;
            for (const auto& [year, v] : c.at) {
                const std::size_t row = static_cast<std::size_t>(year - c.first);
                ASSERT_LT(row, r.c.rows.size()) << kesta << " " << year;
                EXPECT_EQ(r.c.rows[row].value, v) << kesta << " " << year;
            }
            ASSERT_EQ(r.c.gaps.size(), c.gaps.size()) << kesta;
            for (std::size_t k = 0; k < c.gaps.size(); ++k) {
                EXPECT_EQ(r.c.gaps[k].at, c.gaps[k].at);
                EXPECT_EQ(r.c.gaps[k].from, c.gaps[k].from);
                EXPECT_EQ(r.c.gaps[k].to, c.gaps[k].to);
            }
            EXPECT_TRUE(r.c.shifts.empty()) << kesta;
        }
    }
    // Values of 1953 up to 1962, then the line of 1960: its values cannot go to 1960 (Kesta
    // reads the left-aligned line from 1953), so the rows run on from 1963, and that is said.
    const ChronRun r = read_chron({idx_line(1953, idx_ramp(1, 10)), idx_line(1960, {11})}, kKestaRules);
    EXPECT_EQ(r.c.end, IndexEnd::eof);
    EXPECT_EQ(r.values(), idx_ramp(1, 11));
    ASSERT_EQ(r.c.shifts.size(), 1u);
    EXPECT_EQ(r.c.shifts[0].at, 2);
    EXPECT_EQ(r.c.shifts[0].year, 1960);
    EXPECT_EQ(r.c.shifts[0].read_at, 1963);
}

// Another site's decade line where the chronology's next decade is due ends it (Kesta's
// decade lines): its values are never joined, and the site is given for the message.
TEST(IndexChron, AnotherSitesDecadeLineEndsTheChronology) {
    std::string xyz = idx_line(1970, {31}), late = idx_line(1990, {31});
    xyz.replace(0, 4, "XYZ ");
    late.replace(0, 4, "XYZ ");
    const std::string d50 = idx_line(1950, idx_ramp(1, 10)), d60 = idx_line(1960, idx_ramp(11, 10));
    ChronRun r = read_chron({d50, d60, xyz, idx_line(1980, {41}), idx_line(1990, {51})}, kKestaRules);
    EXPECT_EQ(r.c.end, IndexEnd::next);
    EXPECT_EQ(r.c.lines, 2);
    EXPECT_EQ(r.values(), idx_ramp(1, 20));
    EXPECT_EQ(r.c.other, "XYZ");
    EXPECT_EQ(r.c.due, 1970);
    EXPECT_EQ(r.line, xyz);
    // A line of another site at any other year begins the next chronology without a word.
    r = read_chron({d50, d60, late}, kKestaRules);
    EXPECT_EQ(r.c.end, IndexEnd::next);
    EXPECT_EQ(r.c.other, "");
}

// Trailing 9990: after the last value of the last line, or among the last 11 rows.
TEST(IndexChron, TrailingNoDataByRule) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<int> last_line, last_rows;
    };
    std::vector<int> eight = idx_ramp(1, 8);
    std::vector<int> eight_n = eight;
    eight_n.push_back(kNo);
    std::vector<int> eight_nn = eight_n;
    eight_nn.push_back(kNo);
    std::vector<int> inside = idx_ramp(1, 10);
    for (const int v : {1, 2, 3, kNo, 5})
        inside.push_back(v);
    const Case cases[] = {
        // Rows 9-20 without data: the last line goes; by rows, the last 11.
        {"a last line of 9990", {idx_line(1950, eight), idx_line(1960, {})}, eight_nn, eight_n},
        {"9990 inside and after",
         {idx_line(1950, idx_ramp(1, 10)), idx_line(1960, {1, 2, 3, kNo, 5, kNo, kNo})},
         inside,
         inside},
        {"one line", {idx_line(1950, {1, kNo, 3, kNo})}, {1, kNo, 3}, {1, kNo, 3}},
        {"one line of 9990", {idx_line(1957, {})}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rawfmt::IndexRules rules = kVimoRules;
        rules.tail = IndexTail::last_line;
        EXPECT_EQ(read_chron(c.lines, rules).values(), c.last_line);
        rules.tail = IndexTail::last_rows;
        EXPECT_EQ(read_chron(c.lines, rules).values(), c.last_rows);
    }
}

// The capacity counts the years kept, not the 9990 the tail rule drops: a chronology of
// exactly the capacity reads whole, one year more is cut (the first years kept, the rest of
// the chronology read) or stops the reading at once.
TEST(IndexChron, CapacityExactlyAndOneOver) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::size_t stop_at; // 0 fits; else the line whose row does not fit
    };
    const std::string d1 = idx_line(1950, idx_ramp(1, 10)), d2 = idx_line(1960, idx_ramp(11, 10));
    const Case cases[] = {
        {"20 years", {d1, d2}, 0},
        {"20 years and a line of 9990", {d1, d2, idx_line(1970, {})}, 0},
        {"20 years from 1951",
         {idx_line(1951, {kNo, 1, 2, 3, 4, 5, 6, 7, 8, 9}), idx_line(1960, idx_ramp(10, 10)),
          idx_line(1970, {20})},
         0},
        {"21 years", {d1, d2, idx_line(1970, {21}), idx_line(1980, {31}), idx_line(1990, {41})}, 3},
        {"9990 past the capacity, then data", {d1, d2, idx_line(1970, {kNo, kNo, 23})}, 3},
        {"a decade of 9990 past the capacity, then 9990 and data",
         {d1, d2, idx_line(1970, {}), idx_line(1980, {kNo, kNo, 33})},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool kesta : {true, false}) {
            rawfmt::IndexRules rules = kesta ? kKestaRules : kVimoRules;
            rules.capacity = 20;
            const ChronRun r = read_chron(c.lines, rules);
            const std::size_t all = c.lines.size();
            if (c.stop_at == 0) {
                EXPECT_EQ(r.c.end, IndexEnd::eof) << kesta;
                EXPECT_FALSE(r.c.cut) << kesta;
                EXPECT_EQ(r.c.rows.size(), 20u) << kesta;
                EXPECT_EQ(r.c.rows.back().value, 20) << kesta;
            } else if (kesta) {
                // Cut: the first 20 kept, every line of the chronology read.
                EXPECT_EQ(r.c.end, IndexEnd::eof);
                EXPECT_TRUE(r.c.cut);
                EXPECT_EQ(r.values(), idx_ramp(1, 20));
                EXPECT_EQ(r.c.lines, static_cast<int>(all));
            } else {
                // Full: no line read after the one that did not fit.
                EXPECT_EQ(r.c.end, IndexEnd::full);
                EXPECT_FALSE(r.c.cut);
                EXPECT_EQ(r.taken, c.stop_at);
            }
        }
    }
    // A cut chronology still fails on a line of it that does not read.
    rawfmt::IndexRules rules = kKestaRules;
    rules.capacity = 20;
    EXPECT_EQ(
        read_chron({d1, d2, idx_line(1970, {21}), idx_line(1980, {31}).replace(10, 4, "  x1")}, rules).c.end,
        IndexEnd::bad_line);

    // Eleven 9990 past a capacity of 19: the last 11 rows, but one of them not on the last line.
    const std::vector<std::string> tail11 = {d1, idx_line(1960, idx_ramp(11, 9)), idx_line(1970, {})};
    rules = kVimoRules;
    rules.capacity = 19;
    ChronRun r = read_chron(tail11, rules);
    EXPECT_EQ(r.c.end, IndexEnd::eof);
    EXPECT_EQ(r.values(), idx_ramp(1, 19));
    rules = kKestaRules;
    rules.capacity = 19;
    r = read_chron(tail11, rules);
    EXPECT_TRUE(r.c.cut);
    EXPECT_EQ(r.values(), idx_ramp(1, 19));
}

// An output file dropped open (a module reset after a stop) leaves the earlier file as it was;
// one whose write failed tells that the earlier file is kept, and none of the values it noted
// as changed to fit, since the file holds none of them.
TEST(RawFormat, OutFileDroppedOrFailedKeepsTheEarlierFileAndTellsNoChanges) {
    const testsupport::WorkDir dir("outfile");
    testsupport::reset_data();
    testsupport::open_test_page();
    gfx::test::keys("      "); // the error box and the messages, whichever wait for a key
    fixtures::write_file("a.crn", "earlier\n");
    {
        stand::OutFile out;
        ASSERT_TRUE(out.open("a.crn", false, "Open"));
        out.put("cut short", "Write", "a.crn");
        out = stand::OutFile(); // the module's reset
    }
    EXPECT_EQ(fixtures::slurp("a.crn"), "earlier\n");

    testsupport::Heard heard;
    {
        stand::OutFile out;
        ASSERT_TRUE(out.open("a.crn", false, "Open"));
        out.changed("values clamped");
        const testsupport::FileSizeLimit limit(10);
        for (int i = 0; i < 5 && out.ok(); ++i)
            out.put(std::string(20, 'x'), "Write", "a.crn", true);
        out.close();
    }
    EXPECT_EQ(fixtures::slurp("a.crn"), "earlier\n");
    ASSERT_FALSE(heard.said().empty());
    EXPECT_EQ(heard.said().back(), "a.crn: the earlier file is kept");
    for (const std::string& t : heard.said())
        EXPECT_EQ(t.find("values clamped"), std::string::npos) << t;
    gfx::test::clear_script();
}

// Lines appended to a file end as its first line does: CR LF after CR LF, LF after LF (and in a
// new file); a file whose only line has no end takes LF.
TEST(RawFormat, OutFileAppendKeepsTheFileLineEnds) {
    const testsupport::WorkDir dir("outfile_crlf");
    testsupport::reset_data();
    struct Case {
        const char* earlier; // nullptr: no file
        const char* after;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", "A\r\nB\r\nC\r\nD\r\n"},
        {"A\nB\r\n", "A\nB\r\nC\nD\n"},
        {nullptr, "C\nD\n"},
        {"A", "A\nC\nD\n"},
        {"A\r\nB", "A\r\nB\r\nC\r\nD\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("a.crn");
        if (c.earlier != nullptr)
            fixtures::write_file("a.crn", c.earlier);
        stand::OutFile out;
        ASSERT_TRUE(out.open("a.crn", true, "Open"));
        out.put("C", "Write", "a.crn");
        out.put("D", "Write", "a.crn");
        out.close();
        EXPECT_EQ(fixtures::slurp("a.crn"), c.after) << (c.earlier ? c.earlier : "(none)");
    }
    // A file written anew takes LF whatever the file it replaces held.
    fixtures::write_file("a.crn", "A\r\n");
    stand::OutFile out;
    ASSERT_TRUE(out.open("a.crn", false, "Open"));
    out.put("C", "Write", "a.crn");
    out.close();
    EXPECT_EQ(fixtures::slurp("a.crn"), "C\n");
}

// A writer that leaves its file open (never closed) has not saved it: the earlier file stays and
// that is said, a new file is not made; a file closed while a Together is open waits for the
// set, whose failure drops it too (said with the failed file, in one text) and whose close puts
// every file in place.
TEST(RawFormat, OutFileLeftOpenIsAFailureSaidAndTogetherIsAllOrNone) {
    const testsupport::WorkDir dir("outfile");
    testsupport::reset_data();
    testsupport::open_test_page();
    gfx::test::keys("        ");
    fixtures::write_file("a.crn", "earlier a\n");
    testsupport::Heard heard;
    for (const char* name : {"a.crn", "b.crn"}) {
        stand::OutFile out;
        ASSERT_TRUE(out.open(name, false, "Open"));
        out.put("never closed", "Write", name);
    }
    EXPECT_EQ(fixtures::slurp("a.crn"), "earlier a\n");
    EXPECT_FALSE(std::filesystem::exists("b.crn"));
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"a.crn: not finished - the earlier file is kept",
                                                      "b.crn: not finished - nothing was written"}));
    EXPECT_NE(detdata::ios, 0);

    // A set of two whose second file fails after the first was closed: neither is written.
    heard.clear();
    {
        rawfmt::Together set;
        stand::OutFile a, b;
        ASSERT_TRUE(a.open("a.crn", false, "Open"));
        a.put("new a", "Write", "a.crn");
        a.after_close("said once a is in place");
        a.close();
        EXPECT_EQ(fixtures::slurp("a.crn"), "earlier a\n"); // waits for the set
        ASSERT_TRUE(b.open("b.crn", false, "Open"));
        {
            const testsupport::FileSizeLimit limit(10);
            b.put(std::string(20, 'x'), "Write", "b.crn", true);
        }
        EXPECT_TRUE(set.failed());
        EXPECT_FALSE(set.close());
    }
    EXPECT_EQ(fixtures::slurp("a.crn"), "earlier a\n");
    EXPECT_FALSE(std::filesystem::exists("b.crn"));
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Write b.crn fail err =    27: File too large",
                                        "a.crn: the earlier file is kept; b.crn: nothing was written"}));

    heard.clear();
    {
        rawfmt::Together set;
        stand::OutFile a, b;
        ASSERT_TRUE(a.open("a.crn", false, "Open"));
        a.put("new a", "Write", "a.crn");
        a.after_close("said once a is in place");
        a.close();
        ASSERT_TRUE(b.open("b.crn", false, "Open"));
        b.put("new b", "Write", "b.crn");
        b.close();
        EXPECT_FALSE(std::filesystem::exists("b.crn"));
        EXPECT_TRUE(set.close());
    }
    EXPECT_EQ(fixtures::slurp("a.crn"), "new a\n");
    EXPECT_EQ(fixtures::slurp("b.crn"), "new b\n");
    EXPECT_EQ(heard.said(), std::vector<std::string>{"said once a is in place"});
    EXPECT_EQ(stand::file_data.together, nullptr);
    gfx::test::clear_script();
}

// A header's count against the values its data hold: read whole within the room, the dates of
// the header and the year limit (+-1000000), else the count; a header of no rings reads none.
TEST(FitCount, WholeOrTheCountByRoomDatesAndYearLimit) {
    using Y = std::optional<long long>;
    struct Case {
        long count, more;
        long long first;
        Y begin, end;
        long room;
        bool broken;
        long want_count;
        long long want_first;
        std::string note;
    };
    const std::string w = "Length=5, the data hold 10 values: ";
    const std::string n2 = "Length=2, the data hold ";
    const std::vector<Case> cases = {
        {5, 5, 1900, 1900, 1909, 10, false, 10, 1900, w + "read as 1900 to 1909"},
        {5, 5, 1900, 1900, 1909, 9, false, 5, 1900, w + "5 read as 1900 to 1904, the other 5 not read"},
        {5, 5, 1900, 1900, 1904, 10, false, 5, 1900, w + "5 read as 1900 to 1904, the other 5 not read"},
        {5, 5, 1900, 1900, 1909, 10, true, 5, 1900, w + "5 read as 1900 to 1904, the other 5 not read"},
        {5, 5, 1905, std::nullopt, 1909, 10, false, 10, 1900, w + "read as 1900 to 1909"},
        {2, 1, 999998, 999998, std::nullopt, 10, false, 3, 999998,
         n2 + "3 values: read as 999998 to 1000000"},
        {2, 2, 999998, 999998, std::nullopt, 10, false, 2, 999998,
         n2 + "4 values: 2 read as 999998 to 999999, the other 2 not read"},
        {2, 1, -999999, std::nullopt, -999998, 10, false, 3, -1000000,
         n2 + "3 values: read as -1000000 to -999998"},
        {2, 2, -999999, std::nullopt, -999998, 10, false, 2, -999999,
         n2 + "4 values: 2 read as -999999 to -999998, the other 2 not read"},
        {0, 1, 1900, 1900, std::nullopt, 10, false, 0, 1900, "Length=0, 1 value not read"},
        {0, 3, 1900, 1900, std::nullopt, 10, true, 0, 1900, "Length=0, 3 values not read"},
        {5, 0, 1900, 1900, 1909, 10, false, 5, 1900, ""},
        {0, 0, 1900, 1900, std::nullopt, 10, false, 0, 1900, ""},
    };
    for (const Case& c : cases) {
        const rawfmt::CountFit f = rawfmt::fit_count("Length=" + std::to_string(c.count), c.count, c.more,
                                                     c.first, c.begin, c.end, c.room, c.broken);
        SCOPED_TRACE(c.note);
        EXPECT_EQ(f.count, c.want_count);
        EXPECT_EQ(f.first, c.want_first);
        EXPECT_EQ(f.note, c.note);
    }
    const rawfmt::CountFit none{0, 0, "Length=0, 1 value not read"};
    EXPECT_EQ(none.said("h.fh", 4, "H0  "), "h.fh line 4 - H0: Length=0, 1 value not read");
}

} // namespace
