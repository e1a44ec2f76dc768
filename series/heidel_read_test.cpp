// The Heidelberg parse that every program reads with, on its own: key lines run together where a
// line end was lost and free text that only looks like a key, keys one character off, the notes on
// how values were scaled, and how many lines a block's keys may take before its "DATA:" line.
#include "series/heidel_read.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/workdir.h"

namespace {

// What the parse made of a file: its series and what it said, through core's message hook.
struct Read {
    std::vector<rawfmt::ParsedSeries> series;
    std::vector<std::string> said;
};

class HeidelRead : public ::testing::Test {
  protected:
    void SetUp() override {
        core::reset_displays(); // messages go to the hook and stderr, whatever an earlier test installed
        dir_.enter("heidelread");
    }
    void TearDown() override { dir_.leave(); }

    // Parses `text` as the file h.fh, in Kesta's rules unless others are given, with room for far
    // more than it holds.
    static Read parse(const std::string& text, const rawfmt::HeidelRules& rules = {}) {
        fixtures::write_file("h.fh", text);
        rawfmt::TextFile in;
        EXPECT_TRUE(in.open("h.fh"));
        const testsupport::Heard heard;
        rawfmt::Problems problems("h.fh");
        rawfmt::StoreRoom room;
        room.series = 100;
        room.rings = 100000;
        rawfmt::Parsed got;
        rawfmt::parse_heidel(in, "h.fh", rules, room, problems, got);
        problems.close();
        return {std::move(got.series), heard.said()};
    }
    // The names of the series read, with their first year.
    static std::vector<std::string> names(const Read& r) {
        std::vector<std::string> out;
        for (const rawfmt::ParsedSeries& s : r.series)
            out.push_back(s.name + " " + std::to_string(s.first));
        return out;
    }

    testsupport::WorkDir dir_;
};

// The key lines of block A (lines 2-5: KeyCode, DateBegin, Length, Unit), 1/100 mm from 1900.
const std::string kKeysA = "KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n";
const std::string kValues = "   100   200   300\n";

// A key the readers take in the value of a key whose value is free text (a comment, a place) is
// that text's own where a blank stands before it or it begins the text: the block reads as
// written, nothing said. Only a key glued to the text before it, as a lost line end leaves it,
// begins another line, said with its line; in the value of a key the readers take, a key is
// another line however it stands.
TEST_F(HeidelRead, KeysInFreeTextAreTextUnlessGluedOn) {
    const std::string b = "HEADER:\nKeyCode=B\nDateBegin=1950\nLength=1\nUnit=1/100 mm\nDATA:Tree\n   500\n";
    const struct {
        std::string keys, data; // line 6 on: keys after A's own, then the DATA line (if any)
        std::vector<std::string> said;
    } cases[] = {
        {"Comment=raw data: lab sheet 4\n", "DATA:Tree\n", {}},
        {"Remark=total length=12 cm\n", "DATA:Tree\n", {}},
        {"Location=near DateBegin=1850 bridge\n", "DATA:Tree\n", {}},
        {"Comment=Length=12 before the bark was lost\n", "DATA:Tree\n", {}},
        {"Location=Unit=5 forest\n", "DATA:Tree\n", {}},
        {"Comment=hull plankDATA:Tree\n",
         "",
         {"h.fh line 6 - \"Comment=hull plankDATA:Tree\": two key lines joined, read as Comment=hull plank "
          "and DATA:Tree"}},
        {"Comment=hull plankLength=3\n",
         "DATA:Tree\n",
         {"h.fh line 6 - \"Comment=hull plankLength=3\": two key lines joined, read as Comment=hull plank "
          "and "
          "Length=3"}},
        {"DataFormat=Tree DATA:Tree\n",
         "",
         {"h.fh line 6 - \"DataFormat=Tree DATA:Tree\": two key lines joined, read as DataFormat=Tree and "
          "DATA:Tree"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Read r = parse("HEADER:\n" + kKeysA + c.keys + c.data + kValues + b);
        EXPECT_EQ(names(r), (std::vector<std::string>{"A 1900", "B 1950"}));
        ASSERT_FALSE(r.series.empty());
        EXPECT_EQ(r.series[0].rings, 3);
        EXPECT_EQ(r.said, c.said);
    }
}

// A line among the keys that is a key the readers take with one character lost, added or changed,
// or without its "=", is said with its line and first 32 characters, and passed over; keys of
// other names, however close in part, are not. The block reads by its other keys.
TEST_F(HeidelRead, KeysOneCharacterOffAreSaidWithTheirLine) {
    const auto said = [](const std::string& text, const std::string& key) {
        return std::vector<std::string>{"h.fh line 6 - \"" + text +
                                        "\": no key the readers know, passed over: is it " + key + "=?"};
    };
    const struct {
        std::string line;
        std::vector<std::string> said;
    } cases[] = {
        {"Unt=1/100 mm", said("Unt=1/100 mm", "Unit")},
        {"Uniit=1/100 mm", said("Uniit=1/100 mm", "Unit")},
        {"Lengtn=3", said("Lengtn=3", "Length")},
        {"keycod=A", said("keycod=A", "KeyCode")},
        {"DateBegin 1900", said("DateBegin 1900", "DateBegin")},
        {"DataFormat:Tree", said("DataFormat:Tree", "DataFormat")},
        {"Unt=1/100 mm, measured on the old table", said("Unt=1/100 mm, measured on the ol", "Unit")},
        {"Dated=Dated", {}},
        {"DataType=Ringwidth", {}},
        {"DateOfSampling=1990", {}},
        {"KeyNo=S6-SB", {}},
        {"Pith=-", {}},
        {"LengthOfSample=12", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Read r = parse("HEADER:\n" + kKeysA + c.line + "\nDATA:Tree\n" + kValues);
        EXPECT_EQ(names(r), std::vector<std::string>{"A 1900"});
        EXPECT_EQ(r.said, c.said);
    }
}

// How a file's values were scaled is said however many problems came before it, never folded
// into "<n> more problems": two "Unit=" lines that disagree, a block without one (Kesta's 1/100 mm,
// or the unit Vimo takes by the mean value).
TEST_F(HeidelRead, UnitNotesAreSaidAfterAnyNumberOfProblems) {
    std::string text;
    std::vector<std::string> refused;
    for (int b = 1; b <= 6; ++b) {
        text += "HEADER:\nKeyCode=B" + std::to_string(b) + "\nDateBegin=19x0\nLength=1\nDATA:Tree\n   100\n";
        refused.push_back("h.fh line " + std::to_string(6 * b - 3) +
                          " DateBegin=19x0 is no year within +-1000000: block B" + std::to_string(b) +
                          " not read");
    }
    text += "HEADER:\nKeyCode=V\nDateBegin=1900\nLength=2\nUnit=1/100 mm\nUnit=1/1000 mm\nDATA:Tree\n   250  "
            " 273\n"
            "HEADER:\nKeyCode=W\nDateBegin=1900\nLength=2\nDATA:Tree\n   400   500\n";
    refused.resize(5); // the sixth is counted
    const std::string clash =
        "h.fh - V: Unit=1/100 mm and Unit=1/1000 mm (line 42) disagree, values read in 1/1000 mm";
    std::vector<std::string> kesta = refused, vimo = refused;
    // The blocks passed over are counted among the series not read.
    kesta.insert(kesta.end(),
                 {clash, "h.fh - no Unit line, values of W read as 1/100 mm", "h.fh - 6 of 8 series not read",
                  "1 more problems in h.fh: all 6 in problems.prn"});
    vimo.insert(vimo.end(),
                {clash, "h.fh - series without a \"Unit=\" line: 1 in 1/1000 mm (mean value above 300)",
                 "h.fh - 6 of 8 series not read", "1 more problems in h.fh: all 6 in problems.prn"});
    EXPECT_EQ(parse(text).said, kesta);
    rawfmt::HeidelRules by_mean;
    by_mean.no_unit = rawfmt::NoUnit::by_mean;
    const Read r = parse(text, by_mean);
    EXPECT_EQ(r.said, vimo);
    ASSERT_EQ(names(r), (std::vector<std::string>{"V 1900", "W 1900"}));
    EXPECT_DOUBLE_EQ(r.series[1].mm[1], 0.5);
}

// A block's keys take at most 200 lines from its "HEADER:" line on, the "DATA:" line among them:
// one whose "DATA:" line comes later is passed over, said, and the next block read.
TEST_F(HeidelRead, ABlockHoldsItsDataLineWithin200Lines) {
    const std::string b = "HEADER:\nKeyCode=B\nDateBegin=1950\nLength=1\nUnit=1/100 mm\nDATA:Tree\n   500\n";
    for (const int notes : {194, 195}) { // the DATA line at line 200, 201
        SCOPED_TRACE(notes);
        std::string text = "HEADER:\n" + kKeysA;
        for (int k = 1; k <= notes; ++k)
            text += "Note" + std::to_string(k) + "=measured twice\n";
        const Read r = parse(text + "DATA:Tree\n" + kValues + b);
        if (notes == 194) {
            EXPECT_EQ(names(r), (std::vector<std::string>{"A 1900", "B 1950"}));
            EXPECT_EQ(r.said, std::vector<std::string>{});
        } else {
            EXPECT_EQ(names(r), std::vector<std::string>{"B 1950"});
            EXPECT_EQ(r.said,
                      (std::vector<std::string>{"Heidelberg block not read A - no DATA line, length or dates",
                                                "h.fh - 1 of 2 series not read"}));
        }
    }
}

// A line of values off its 6-column fields is read by its blanks. Where a digit was lost or added
// inside a value, that value is ten times off: it is said with its line, year and the width
// read; a blank lost or added moves the value whole and reads true, said only as the line read
// by its blanks. Block A from 1901 in 1/100 mm: line 7 holds 1901-1910 (100 to 190), line 8
// 1911-1920 (200 to 290, 230 for 1914 in columns 19-24).
TEST_F(HeidelRead, AValueWhoseOwnWidthChangedIsSaidWithItsYear) {
    const std::string head = "HEADER:\nKeyCode=A\nDateBegin=1901\nLength=20\nUnit=1/100 mm\nDATA:Tree\n"
                             "   100   110   120   130   140   150   160   170   180   190\n";
    const std::string by_blanks =
        "h.fh - A: line 8 off its 6-column fields: read by its blanks; check 1911-1920";
    const struct {
        std::string line8;
        double v1914, v1916; // as read, mm
        std::vector<std::string> said;
    } cases[] = {
        {"   200   210   220   23   240   250   260   270   280   290",
         0.23,
         2.5,
         {by_blanks, "h.fh line 8 - A: 1914 read as 0.23: it ends a column early, a digit may be lost"}},
        {"   200   210   220   2301   240   250   260   270   280   290",
         23.01,
         2.5,
         {by_blanks, "h.fh line 8 - A: 1914 read as 23.01: it ends a column late, a digit may be added"}},
        // Two values, one digit lost and one added: the value between them moved, not resized.
        {"   200   210   220   23   240   2501   260   270   280   290",
         0.23,
         25.01,
         {by_blanks, "h.fh line 8 - A: 1914 read as 0.23: it ends a column early, a digit may be lost",
          "h.fh line 8 - A: 1916 read as 25.01: it ends a column late, a digit may be added"}},
        {"   200   210   220  230   240   250   260   270   280   290", 2.3, 2.5, {by_blanks}},
        {"   200   210   220    230   240   250   260   270   280   290", 2.3, 2.5, {by_blanks}},
        {"   200   210   220\t230   240   250   260   270   280   290", 2.3, 2.5, {by_blanks}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line8);
        const Read r = parse(head + c.line8 + "\n");
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1901"});
        ASSERT_EQ(r.series[0].mm.size(), 20u);
        EXPECT_DOUBLE_EQ(r.series[0].mm[12], 2.2);
        EXPECT_DOUBLE_EQ(r.series[0].mm[13], c.v1914);
        EXPECT_DOUBLE_EQ(r.series[0].mm[15], c.v1916);
        EXPECT_DOUBLE_EQ(r.series[0].mm[19], 2.9);
        EXPECT_EQ(r.said, c.said);
    }
}

// A value whose width changed but that reads as a value of its series is no doubt: one ending
// late no wider than the block's widest other value (a blank added before a wider value), one
// ending early, no narrower than the others, that a digit put back would make wider than all of
// them (a blank lost before a 2-digit value). Its line is said read by its blanks; a value ten
// times off is still said with its year. Block A from 1901 in 1/100 mm: line 7 holds 1901-1910
// (100 to 190 with 1700 or 30 for 1908, or 400 to 490), line 8 1911-1920, its fourth value 1914.
TEST_F(HeidelRead, AValuePlausibleInItsSeriesIsNoDoubt) {
    const auto block = [](const std::string& line7, const std::string& line8) {
        return "HEADER:\nKeyCode=A\nDateBegin=1901\nLength=20\nUnit=1/100 mm\nDATA:Tree\n" + line7 + "\n" +
               line8 + "\n";
    };
    const std::string wide = "   100   110   120   130   140   150   160  1700   180   190";
    const std::string narrow = "   100   110   120   130   140   150   160    30   180   190";
    const std::string by_blanks =
        "h.fh - A: line 8 off its 6-column fields: read by its blanks; check 1911-1920";
    const struct {
        std::string line7, line8;
        double v1914;
        std::vector<std::string> said;
    } cases[] = {
        {wide, "   200   210   220   1030   240   250   260   270   280   290", 10.3, {by_blanks}},
        {wide,
         "   200   210   220   2301   240   250   260   270   280   290",
         23.01,
         {by_blanks, "h.fh line 8 - A: 1914 read as 23.01: it ends a column late, a digit may be added"}},
        {narrow, "   200   210   220   45   240   250   260   270   280   290", 0.45, {by_blanks}},
        {narrow,
         "   200   210   220   15   240   250   260   270   280   290",
         0.15,
         {by_blanks, "h.fh line 8 - A: 1914 read as 0.15: it ends a column early, a digit may be lost"}},
        {"   400   410   420   430   440   450   460   470   480   490",
         "   500   510   520   45   540   550   560   570   580   590",
         0.45,
         {by_blanks, "h.fh line 8 - A: 1914 read as 0.45: it ends a column early, a digit may be lost"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line8);
        const Read r = parse(block(c.line7, c.line8));
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1901"});
        ASSERT_EQ(r.series[0].mm.size(), 20u);
        EXPECT_DOUBLE_EQ(r.series[0].mm[13], c.v1914);
        EXPECT_DOUBLE_EQ(r.series[0].mm[19], c.line8.ends_with("590") ? 5.9 : 2.9);
        EXPECT_EQ(r.said, c.said);
    }
}

// A line of values split in two by a CR inside it (which ends a line) is read as one with the
// line after where the two make a line of the block's fields holding the values due there, said
// with the first part's line; the values keep their years. A split at a field's end leaves two
// lines of fields read as they stand, and a line whose next line makes no line of fields with it
// is read by its blanks as before. Block A from 1901 in 1/100 mm: 100, 110, ... one a year.
TEST_F(HeidelRead, AValueLineSplitByACrIsJoined) {
    const auto values = [](int from, int to) {
        std::string t;
        for (int j = from; j <= to; ++j)
            t += std::string(6 - std::to_string(100 + 10 * j).size(), ' ') + std::to_string(100 + 10 * j);
        return t;
    };
    const auto block = [](int count, const std::string& data) {
        return "HEADER:\nKeyCode=A\nDateBegin=1901\nLength=" + std::to_string(count) +
               "\nUnit=1/100 mm\nDATA:Tree\n" + data;
    };
    const std::string join =
        "h.fh line 8 - A: line 9 goes on with it (a line split in two: a CR inside it?), "
        "read as one line";
    const std::string line7 = values(0, 9) + "\n";
    const struct {
        std::string text;
        int count;
        std::vector<std::string> said;
    } cases[] = {
        // Inside a value (230 of 1914), in the blanks before one, on the count's short last line.
        {block(20, line7 + "   200   210   220   2\r30   240   250   260   270   280   290\n"), 20, {join}},
        {block(20, line7 + "   200   210   220  \r 230   240   250   260   270   280   290\n"), 20, {join}},
        {block(20, line7 + "   200   210   220   2\r30   240   250   260   270   280   290\r\n"), 20, {join}},
        {block(15, line7 + "   200   210   2\r20   230   240\n"), 15, {join}},
        {block(15, line7 + "   200   210   2\r20   230   240     0     0     0     0     0\n"), 15, {join}},
        // Inside the first value of the block's first line, and of its only line.
        {block(20, "   1\r00" + values(1, 9).substr(0) + "\n" + values(10, 19) + "\n"),
         20,
         {"h.fh line 7 - A: line 8 goes on with it (a line split in two: a CR inside it?), read as one "
          "line"}},
        {block(3, "   1\r00   110   120\n"),
         3,
         {"h.fh line 7 - A: line 8 goes on with it (a line split in two: a CR inside it?), read as one "
          "line"}},
        // After the blanks of a line off its fields (a blank too many before 1905): its two parts
        // by their blanks hold the 4 + 6 values due, read as one line by its blanks.
        {block(20,
               "   100   110   120   130    \r140   150   160   170   180   190\n" + values(10, 19) + "\n"),
         20,
         {"h.fh line 7 - A: line 8 goes on with it (a line split in two: a CR inside it?), read as one line",
          "h.fh - A: line 7 off its 6-column fields: read by its blanks; check 1901-1910"}},
        {block(20, line7 + "   200   210   220   230    \r240   250   260   270   280   290\n"),
         20,
         {join, "h.fh - A: line 8 off its 6-column fields: read by its blanks; check 1911-1920"}},
        // One value a line: the block's lines hold one.
        {block(4, "   100\n   110\n   1\r20\n   130\n"),
         4,
         {"h.fh line 9 - A: line 10 goes on with it (a line split in two: a CR inside it?), read as one "
          "line"}},
        // At a field's end: two lines of fields, the first shorter than the block's.
        {block(20, line7 + "   200   210   220\r   230   240   250   260   270   280   290\n"),
         20,
         {"h.fh line 8 - A: 3 values where the block's lines hold 10, not its last line: check 1911-1920"}},
        // A blank lost: with the line after, twenty values where ten are due.
        {block(30, line7 + "   200   210   220  230   240   250   260   270   280   290\n" + values(20, 29) +
                       "\n"),
         30,
         {"h.fh - A: line 8 off its 6-column fields: read by its blanks; check 1911-1920"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Read r = parse(c.text);
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1901"});
        ASSERT_EQ(r.series[0].mm.size(), static_cast<std::size_t>(c.count));
        for (int j = 0; j < c.count; ++j)
            EXPECT_DOUBLE_EQ(r.series[0].mm[static_cast<std::size_t>(j)], 1.0 + 0.1 * j) << j;
        EXPECT_EQ(r.said, c.said);
    }
}

// Only a line ended by a lone CR goes on with the next, and only with a line ended otherwise: a
// line ended by LF (or CR LF) is a line of its own, and in a file whose lines all end with a lone
// CR a CR inside a line cannot be told from a line end, so it reads as with LF. Values written
// by their blanks, the first line ending in a blank: nothing joined, nothing said.
TEST_F(HeidelRead, OnlyALineEndedByALoneCrGoesOn) {
    const std::string keys = "HEADER:\nKeyCode=A\nDateBegin=1901\nLength=5\nUnit=1/100 mm\nDATA:Tree\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"LF", keys + " 100 110 120 \n130 140\n", {}},
        {"CR LF", keys + " 100 110 120 \r\n130 140\r\n", {}},
        {"lone CRs", keys + " 100 110 120 \r130 140\r", {}},
        {"a lone CR, the part after it ended by LF",
         keys + " 100 110 120 \r130 140\n",
         {"h.fh line 7 - A: line 8 goes on with it (a line split in two: a CR inside it?), read as one "
          "line"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        if (std::string(c.what) == "lone CRs")
            for (char& ch : text)
                ch = ch == '\n' ? '\r' : ch;
        const Read r = parse(text);
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1901"});
        EXPECT_EQ(r.series[0].mm, (std::vector<double>{1.0, 1.1, 1.2, 1.3, 1.4}));
        EXPECT_EQ(r.said, c.said);
    }
    // A value split by a line end of its own is two values: the line off its fields refuses A.
    const Read r = parse("HEADER:\nKeyCode=A\nDateBegin=1901\nLength=10\nUnit=1/100 mm\nDATA:Tree\n"
                         "   100   110   1\n20   130   140   150   160   170   180   190\n");
    EXPECT_TRUE(r.series.empty());
}

// A key line split in two by a CR inside it, with no blank at the split, is read as one line,
// said with its first part's line: a date, count or unit key whose line after (no key) gives with
// it a value that reads (a year, a count, a usual unit), or the start of a key's name whose line
// after holds the rest of the key. Otherwise the line after is read as before. Block A's keys on
// lines 2-5, its values 100 to 300 from 1900.
TEST_F(HeidelRead, AKeyLineSplitByACrIsJoined) {
    const auto split = [](int at, const std::string& first) {
        return "h.fh line " + std::to_string(at) + " - \"" + first + "\": line " + std::to_string(at + 1) +
               " goes on with it (a line split in two: a CR inside it?), read as one line";
    };
    const auto unusual = [](int at, const std::string& first, const std::string& unit) {
        return "h.fh line " + std::to_string(at) + " - \"" + first + "\": line " + std::to_string(at + 1) +
               " may go on with it (a line split in two: a CR inside it?), but together they make " + unit +
               ", no usual unit: read as two lines";
    };
    const auto bare = [](int at, const std::string& line) {
        return "h.fh line " + std::to_string(at) + " - \"" + line + "\": no key, passed over";
    };
    const struct {
        std::string keys;
        int first;
        double mm1; // the first width
        std::vector<std::string> said;
    } cases[] = {
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/10\r0 mm\n", 1900, 1.0, {split(5, "Unit=1/10")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nunit=0.0\r1mm\n", 1900, 1.0, {split(5, "unit=0.0")}},
        {"KeyCode=A\nDateBegin=19\r00\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {split(3, "DateBegin=19")}},
        {"KeyCode=A\nDateEnd=190\r2\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {split(3, "DateEnd=190")}},
        {"KeyCode=A\nDateBegin=1900\nLength=\r3\nUnit=1/100 mm\n", 1900, 1.0, {split(4, "Length=")}},
        {"KeyCode=A\nDateB\regin=1900\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {split(3, "DateB")}},
        {"Key\rCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {split(2, "Key")}},
        {"KeyCode=\rA\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {split(2, "KeyCode=")}},
        // Not joined: a blank at the split, no unit or year together, a line holding "=".
        // The line after, which holds no key, is said as such.
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100\r mm\n", 1900, 1.0, {bare(6, " mm")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\rmeasured twice\n",
         1900,
         1.0,
         {bare(6, "measured twice")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\r0\n", 1900, 1.0, {bare(6, "0")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/1000 mm\rSpecies=QUSP\n", 1900, 0.1, {}},
        {"KeyCode=A\nDateBegin=1900\rx\nLength=3\nUnit=1/100 mm\n", 1900, 1.0, {bare(4, "x")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDate\rmeasured=2001\n",
         1900,
         1.0,
         {bare(6, "Date")}},
        // A name's part that begins as a key (its "=" lost) is no part of it.
        {"KeyCode=A\rDateBegin1900\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n",
         1900,
         1.0,
         {"h.fh line 3 - \"DateBegin1900\": no key the readers know, passed over: is it DateBegin=?"}},
        // Two parts that make a unit understood but no usual one: read apart, said (1/5 mm, then
        // a block without a unit line: 1/100 mm).
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/5\r0 mm\n",
         1900,
         20.0,
         {unusual(5, "Unit=1/5", "Unit=1/50 mm"),
          "h.fh - Unit=1/5 unusual, values of A (line 5) read as 1/5 mm"}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUn\rit=1/50 mm\n",
         1900,
         1.0,
         {unusual(5, "Un", "Unit=1/50 mm"), "h.fh - no Unit line, values of A read as 1/100 mm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Read r = parse("HEADER:\n" + c.keys + "DATA:Tree\n" + kValues);
        ASSERT_EQ(names(r), std::vector<std::string>{"A " + std::to_string(c.first)});
        EXPECT_DOUBLE_EQ(r.series[0].mm[0], c.mm1);
        EXPECT_EQ(r.said, c.said);
    }
}

// Two blocks whose KeyCode= lines a CR split inside the name: each name read whole, said; the
// series keep their own names.
TEST_F(HeidelRead, ANameSplitByACrIsReadWhole) {
    const auto block = [](const std::string& key) {
        return "HEADER:\nKeyCode=" + key + "\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues;
    };
    const Read r = parse(block("ABC\r001A") + block("ABC\r002A"));
    EXPECT_EQ(names(r), (std::vector<std::string>{"ABC001A 1900", "ABC002A 1900"}));
    const auto split = [](int at) {
        return "h.fh line " + std::to_string(at) + " - \"KeyCode=ABC\": line " + std::to_string(at + 1) +
               " goes on with it (a line split in two: a CR inside it?), read as one line";
    };
    EXPECT_EQ(r.said, (std::vector<std::string>{split(2), split(10)}));
}

// A key line that may go on on the next (a name, a date) but does not: the line after it, read
// ahead, is read next as it stands, and the lines after keep their numbers. A HEADER: line there
// begins the next block (the block before it without data refused), a DATA: line ends the keys,
// the end of the file ends the block among its keys.
TEST_F(HeidelRead, TheLineReadAheadOfAKeyIsReadNext) {
    const std::string b =
        "HEADER:\nKeyCode=B\nDateBegin=1950\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues;
    const struct {
        std::string what, text;
        std::vector<std::string> names, said;
    } cases[] = {
        {"a HEADER: line after a name",
         "HEADER:\nKeyCode=A\n" + b,
         {"B 1950"},
         {"Heidelberg block not read A - no DATA line, length or dates", "h.fh - 1 of 2 series not read"}},
        {"a DATA: line after a date, a key misspelt after it",
         "HEADER:\nKeyCode=A\nLength=3\nUnit=1/100 mm\nDateBegin=1900\nDATA:Tree\n" + kValues +
             "HEADER:\nKeyCode=B\nDateBegin=1950\nLength=3\nUnti=1/100 mm\nDATA:Tree\n" + kValues,
         {"A 1900", "B 1950"},
         {"h.fh line 12 - \"Unti=1/100 mm\": no key the readers know, passed over: is it Unit=?",
          "h.fh - no Unit line, values of B read as 1/100 mm"}},
        {"the end of the file after a name",
         b + "HEADER:\nKeyCode=C",
         {"B 1950"},
         {"Heidelberg block not read C - no DATA line, length or dates", "h.fh - 1 of 2 series not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = parse(c.text);
        EXPECT_EQ(names(r), c.names);
        EXPECT_EQ(r.said, c.said);
    }
}

// The store's room ends the reading: a block that takes the last room for a series has its name
// told (a block without KeyCode= by its made name) and what the file holds after it said, unless
// nothing follows; a block whose rings do not fit is told and said with the room left and the
// rest of the file from its HEADER: line on, the blocks before it kept.
TEST_F(HeidelRead, TheStoresRoomEndsTheReadingWithWhatIsLeftSaid) {
    const std::string a = "HEADER:\n" + kKeysA + "DATA:Tree\n" + kValues; // lines 1-7
    const std::string unnamed = "HEADER:\nDateBegin=1910\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues;
    const std::string c =
        "HEADER:\nKeyCode=C\nDateBegin=1920\nLength=2\nUnit=1/100 mm\nDATA:Tree\n   100   200\n";
    const struct {
        const char* what;
        std::string text;
        int series;
        long rings;
        std::vector<std::string> names;
        std::string last, no_room;
        std::vector<std::string> said;
    } cases[] = {
        {"the last room taken by a block without a name",
         a + unnamed + c,
         2,
         100,
         {"A 1900", "h_2 1910"},
         "h_2",
         "",
         {"h.fh - the store holds no more series; from line 14 on, 1 more series (7 lines) not read",
          "h.fh - a series without a name is named h_2", "h.fh - 1 of 3 series not read"}},
        {"the last room taken by the file's last block", a, 1, 100, {"A 1900"}, "A", "", {}},
        {"no room for a block's rings",
         a + unnamed + c,
         5,
         5,
         {"A 1900"},
         "",
         "h_2",
         {"h.fh - h_2 not read: 3 rings, room for 2; from line 8 on, 2 more series (13 lines) not read",
          "h.fh - 2 of 3 series not read"}},
        {"no room for a series at all",
         a,
         0,
         100,
         {},
         "",
         "",
         {"h.fh - the store holds no more series; from line 1 on, 1 more series (7 lines) not read",
          "h.fh - 1 of 1 series not read"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        fixtures::write_file("h.fh", t.text);
        rawfmt::TextFile in;
        ASSERT_TRUE(in.open("h.fh"));
        const testsupport::Heard heard;
        rawfmt::Problems problems("h.fh");
        rawfmt::StoreRoom room;
        room.series = t.series;
        room.rings = t.rings;
        std::string last, no_room;
        room.last_taken = [&last](const std::string& name) { last = name; };
        room.rings_full = [&no_room](const std::string& name) { no_room = name; };
        rawfmt::Parsed got;
        rawfmt::parse_heidel(in, "h.fh", {}, room, problems, got);
        problems.close();
        const Read r{std::move(got.series), heard.said()};
        EXPECT_EQ(names(r), t.names);
        EXPECT_EQ(last, t.last);
        EXPECT_EQ(no_room, t.no_room);
        EXPECT_EQ(r.said, t.said);
        EXPECT_EQ(got.full, t.text != a || t.series == 0);
    }
}

// A key the readers take with two neighbouring letters swapped is said with its line, as one with
// a letter changed; a unit whose number has a blank between two digits is read blanks aside and
// said unusual (a character added may have made it another usual unit).
TEST_F(HeidelRead, KeysSwappedAndUnitsSplitAreSaid) {
    const std::string head = "HEADER:\nKeyCode=A\nDateBegin=1900\nLength=3\n";
    const struct {
        std::string unit_line;
        double mm1;
        std::vector<std::string> said;
    } cases[] = {
        {"Unti=1/1000 mm",
         1.0,
         {"h.fh line 5 - \"Unti=1/1000 mm\": no key the readers know, passed over: is it Unit=?",
          "h.fh - no Unit line, values of A read as 1/100 mm"}},
        {"nUit=1/1000 mm",
         1.0,
         {"h.fh line 5 - \"nUit=1/1000 mm\": no key the readers know, passed over: is it Unit=?",
          "h.fh - no Unit line, values of A read as 1/100 mm"}},
        {"Unit=1/100 0mm", 0.1, {"h.fh - Unit=1/100 0mm unusual, values of A (line 5) read as 1/1000 mm"}},
        {"Unit=1 / 100 mm", 1.0, {}},
        {"Unit=1/100  mm", 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit_line);
        const Read r = parse(head + c.unit_line + "\nDATA:Tree\n" + kValues);
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1900"});
        EXPECT_DOUBLE_EQ(r.series[0].mm[0], c.mm1);
        EXPECT_EQ(r.said, c.said);
    }
    const Read swapped =
        parse("HEADER:\neKyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues);
    ASSERT_EQ(swapped.series.size(), 1u);
    ASSERT_FALSE(swapped.said.empty());
    EXPECT_EQ(swapped.said[0],
              "h.fh line 2 - \"eKyCode=A\": no key the readers know, passed over: is it KeyCode=?");
}

// A key line goes on with the next only where a lone CR ends it in a file whose lines end
// otherwise: a word after a KeyCode= line ended by LF or CR LF is a line of its own (the name
// kept, the name the two would make said), and the start of a key's name split from its rest by
// a CR is joined, said.
TEST_F(HeidelRead, AKeyLineGoesOnOnlyWhereACrEndsIt) {
    const std::string rest = "Length=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues;
    const std::string remark = "h.fh line 2 - \"KeyCode=ABC\": KeyCode=ABC read; with line 3 \"Remark\" it "
                               "would make KeyCode=ABCRemark";
    const struct {
        std::string keys;
        std::vector<std::string> names, said;
    } cases[] = {
        {"KeyCode=ABC\nRemark\nDateBegin=1900\n", {"ABC 1900"}, {remark}},
        {"KeyCode=ABC\r\nRemark\r\nDateBegin=1900\r\n", {"ABC 1900"}, {remark}},
        {"KeyCode=HABC0\nD\rateBegin=1900\n",
         {"HABC0 1900"},
         {"h.fh line 3 - \"D\": line 4 goes on with it (a line split in two: a CR inside it?), read as one "
          "line"}},
        // A blank before the CR: no name goes on after it, the line after holds no key.
        {"KeyCode=ABC \r001A\nDateBegin=1900\n",
         {"ABC 1900"},
         {"h.fh line 3 - \"001A\": no key, passed over"}},
        // Two CRs inside a line: the part between them ends as the file's lines do not.
        {"KeyCode=AB\rC\rD\nDateBegin=1900\n",
         {"AB 1900"},
         {"h.fh line 4 - \"D\": no key, passed over",
          "h.fh line 2 - \"KeyCode=AB\": KeyCode=AB read; with line 3 \"C\" it would make KeyCode=ABC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Read r = parse("HEADER:\n" + c.keys + rest);
        EXPECT_EQ(names(r), c.names);
        EXPECT_EQ(r.said, c.said);
    }
}

// A header line that holds no key is said with its line (a run of them once). Where it and the
// key line before it make another value of that key (a line end inside the value?), both
// readings are said and the key line's value read; where the block's other dates and count bear
// only the value the two make, that one is read, said. A key whose name a line end split names
// the block's refusal. Alike under LF, CR LF and CR.
TEST_F(HeidelRead, AHeaderLineWithoutAKeyIsSaid) {
    const auto both = [](int at, const std::string& key, const std::string& read, const std::string& next,
                         const std::string& would) {
        return "h.fh line " + std::to_string(at) + " - \"" + key + read + "\": " + key + read +
               " read; with line " + std::to_string(at + 1) + " \"" + next + "\" it would make " + key +
               would;
    };
    const auto joined = [](int at, const std::string& line, const std::string& next, const std::string& as) {
        return "h.fh line " + std::to_string(at) + " - \"" + line + "\": read with line " +
               std::to_string(at + 1) + " \"" + next + "\" as " + as +
               ", as the block's other dates and count give it";
    };
    const std::string v12 = "   100   200   300   100   200   300   100   200   300   100\n   200   300\n";
    const struct {
        std::string keys, values;
        std::vector<std::string> names; // with the first year
        double mm1;                     // the first width
        std::vector<std::string> said;
    } cases[] = {
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/10\n00 mm\n",
         kValues,
         {"A 1900"},
         10.0,
         {both(5, "Unit=", "1/10", "00 mm", "1/1000 mm")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100\n0 mm\n",
         kValues,
         {"A 1900"},
         1.0,
         {both(5, "Unit=", "1/100", "0 mm", "1/1000 mm")}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/10\n0\n",
         kValues,
         {"A 1900"},
         10.0,
         {both(5, "Unit=", "1/10", "0", "1/100")}},
        // Without DateBegin= both DateEnd= readings fit the count: the one written read, said.
        {"KeyCode=A\nDateEnd=19\n89\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 17"},
         1.0,
         {both(3, "DateEnd=", "19", "89", "1989")}},
        {"KeyCode=A\nDateBegin=1987\nDateEnd=19\n89\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 1987"},
         1.0,
         {joined(4, "DateEnd=19", "89", "DateEnd=1989")}},
        {"KeyCode=A\nDateBegin=19\n87\nDateEnd=1989\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 1987"},
         1.0,
         {joined(3, "DateBegin=19", "87", "DateBegin=1987")}},
        {"KeyCode=A\nDateBegin=1900\nDateEnd=1911\nLength=1\n2\nUnit=1/100 mm\n",
         v12,
         {"A 1900"},
         1.0,
         {joined(5, "Length=1", "2", "Length=12")}},
        // A date the other keys do not bear either way: the one written read, the clash said.
        {"KeyCode=A\nDateBegin=1900\nDateEnd=19\n89\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 1900"},
         1.0,
         {both(4, "DateEnd=", "19", "89", "1989"),
          "h.fh line 4 - A: DateEnd=19 disagrees with DateBegin=1900 (line 3) and 3 values: read as 1900 to "
          "1902"}},
        // Lines that make no value with the key before them, or the value it reads, or that a
        // blank sets apart from it: said as lines without a key.
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100\nmm\n",
         kValues,
         {"A 1900"},
         1.0,
         {"h.fh line 6 - \"mm\": no key, passed over"}},
        {"KeyCode=A\nDateBegin=1900\nLength=3 \n0\nUnit=1/100 mm\n",
         kValues,
         {"A 1900"},
         1.0,
         {"h.fh line 5 - \"0\": no key, passed over"}},
        {"KeyCode=A\n 01\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 1900"},
         1.0,
         {"h.fh line 3 - \" 01\": no key, passed over"}},
        // Lines that make no value with the key before them: said as lines without a key.
        {"KeyCode=A\nSpecies=QUSP\nrobur\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {"A 1900"},
         1.0,
         {"h.fh line 4 - \"robur\": no key, passed over"}},
        {"KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nhull plank\nsecond piece\n",
         kValues,
         {"A 1900"},
         1.0,
         {"h.fh lines 6-7 - from \"hull plank\": 2 lines without a key, passed over"}},
        {"KeyCode=A\nDateE\nnd=1902\nLength=3\nUnit=1/100 mm\n",
         kValues,
         {},
         0.0,
         {"h.fh line 3 - \"DateE\": line 4 \"nd=1902\" would go on with it as DateEnd=, a key split in two: "
          "not read",
          "Heidelberg block not read A - DateEnd= split over lines 3-4: no length or dates",
          "h.fh - 1 of 1 series not read"}},
    };
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys + (end == "\n" ? " (LF)" : end == "\r" ? " (CR)" : " (CR LF)"));
            std::string text = "HEADER:\n" + c.keys + "DATA:Tree\n" + c.values;
            for (std::size_t at = text.find('\n'); at != std::string::npos;
                 at = text.find('\n', at + end.size()))
                text.replace(at, 1, end);
            const Read r = parse(text);
            ASSERT_EQ(names(r), c.names);
            if (!c.names.empty())
                EXPECT_DOUBLE_EQ(r.series[0].mm[0], c.mm1);
            EXPECT_EQ(r.said, c.said);
        }
    }
}

// Two blocks whose KeyCode= lines a line end cut inside the name: the name written read and the
// one the two lines make said, and the second series of the name told apart by "_2" (a third by
// "_3") within the store's width, said.
TEST_F(HeidelRead, TwoSeriesOfOneNameAreToldApart) {
    const auto block = [](const std::string& key) {
        return "HEADER:\nKeyCode=" + key + "\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues;
    };
    const auto cut = [](int at, const std::string& rest) {
        return "h.fh line " + std::to_string(at) + " - \"KeyCode=ABC\": KeyCode=ABC read; with line " +
               std::to_string(at + 1) + " \"" + rest + "\" it would make KeyCode=ABC" + rest;
    };
    const Read r = parse(block("ABC\n001A") + block("ABC\n002A") + block("ABC"));
    EXPECT_EQ(names(r), (std::vector<std::string>{"ABC 1900", "ABC_2 1900", "ABC_3 1900"}));
    EXPECT_EQ(r.said,
              (std::vector<std::string>{
                  cut(2, "001A"), cut(10, "002A"),
                  "h.fh line 9 - ABC: a series before it in the file has this name, read as ABC_2",
                  "h.fh line 17 - ABC: a series before it in the file has this name, read as ABC_3"}));
    // Within the names a program's store holds (Vimo's 8 characters): cut to leave room for "_2".
    rawfmt::HeidelRules ids;
    ids.name_width = 8;
    const Read v = parse(block("CHARLIE") + block("CHARLIE"), ids);
    EXPECT_EQ(names(v), (std::vector<std::string>{"CHARLIE 1900", "CHARLI_2 1900"}));
}

// A minus apart from the digits of a year ("DateBegin=- 1896") is no year BC as written: read as
// it stands, said with its line; a minus before the digits is a year BC, nothing said.
TEST_F(HeidelRead, AMinusApartFromItsYearIsSaid) {
    const auto apart = [](int at, const std::string& line, int year) {
        return "h.fh line " + std::to_string(at) + " - \"" + line +
               "\": a blank between the minus and the year, read as " + std::to_string(year) + "; check it";
    };
    const struct {
        std::string dates;
        std::string name;
        std::vector<std::string> said;
    } cases[] = {
        {"DateBegin=- 1896\n", "A -1896", {apart(3, "DateBegin=- 1896", -1896)}},
        {"DateBegin=-\t1896\n", "A -1896", {apart(3, "DateBegin=-\t1896", -1896)}},
        {"DateBegin=-1896\n", "A -1896", {}},
        {"DateBegin=1896\nDateEnd=-  1898\n",
         "A 1896",
         {apart(4, "DateEnd=-  1898", -1898),
          "h.fh line 4 - A: DateEnd=-1898 disagrees with DateBegin=1896 (line 3) and 3 values: read as 1896 "
          "to 1898"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dates);
        const Read r =
            parse("HEADER:\nKeyCode=A\n" + c.dates + "Length=3\nUnit=1/100 mm\nDATA:Tree\n" + kValues);
        EXPECT_EQ(names(r), std::vector<std::string>{c.name});
        EXPECT_EQ(r.said, c.said);
    }
}

// A value whose width changed that its neighbours single out, five times above or below both,
// is said with its year even where a blank could have moved it within its block's values:
// 1914 read 12.3 (a digit added, or a blank before 1230?) between 2.2 and 2.4, 0.93 (5.93 lost
// its first digit, or a blank lost before 93?) between 5.8 and 6.1; beside 4.2 it is not.
TEST_F(HeidelRead, AValueItsNeighboursSingleOutIsSaidWithItsYear) {
    const std::string head = "HEADER:\nKeyCode=A\nDateBegin=1901\nLength=20\nUnit=1/100 mm\nDATA:Tree\n";
    const std::string by_blanks =
        "h.fh - A: line 8 off its 6-column fields: read by its blanks; check 1911-1920";
    const struct {
        std::string line7, line8;
        double v1914;
        std::vector<std::string> said;
    } cases[] = {
        {"   100   110   120   130   140   150   160  1700   180   190",
         "   200   210   220   1230   240   250   260   270   280   290",
         12.3,
         {by_blanks, "h.fh line 8 - A: 1914 read as 12.3: it ends a column late, a digit may be added"}},
        {"   100   110   120   130   140   150   160    30   180   190",
         "   200   210   580   93   610   250   260   270   280   290",
         0.93,
         {by_blanks, "h.fh line 8 - A: 1914 read as 0.93: it ends a column early, a digit may be lost"}},
        {"   100   110   120   130   140   150   160    30   180   190",
         "   200   210   420   93   610   250   260   270   280   290",
         0.93,
         {by_blanks}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line8);
        const Read r = parse(head + c.line7 + "\n" + c.line8 + "\n");
        ASSERT_EQ(names(r), std::vector<std::string>{"A 1901"});
        ASSERT_EQ(r.series[0].mm.size(), 20u);
        EXPECT_DOUBLE_EQ(r.series[0].mm[13], c.v1914);
        EXPECT_DOUBLE_EQ(r.series[0].mm[19], 2.9);
        EXPECT_EQ(r.said, c.said);
    }
}

} // namespace
