#include "utils/index_file.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/index_read.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/text_file.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"

namespace {

using fixtures::fmt;
using testsupport::lines_of;
using testsupport::messages;

// A decade line written from the layout: site, year in columns 7-10 (5-10 below -999), ten
// pairs; pairs not given are 9990 with depth 0.
std::string decade(const std::string& site, int year, std::vector<std::pair<int, int>> p) {
    std::string s = year < -999 ? fmt("%-5.5s%5d", site.c_str(), year) : fmt("%-6.6s%4d", site.c_str(), year);
    p.resize(10, {9990, 0});
    for (const auto& [v, d] : p)
        s += fmt("%4d%3d", v, d);
    return s + "  CRN";
}

std::string name_line(const std::string& name) { return fmt("%20s%-20s", "", name.c_str()); }

// Fills slot s with n values from `first`: value 0.5 + 0.001 * (7 r mod 1000), depth r mod 30 + 1.
void fill_slot(int s, int first, int n, const std::string& name) {
    using namespace detdata;
    cfy(s) = first, cyr(s) = n, cly(s) = first + n - 1, wnam(s) = name;
    for (int r = 1; r <= n; ++r) {
        crn(r, s) = 0.5 + 0.001 * ((7 * r) % 1000);
        num(r, s) = r % 30 + 1;
        okc(r, s) = 1;
    }
}

class IndexFile : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("indexfile");
        testsupport::reset_data();
        testsupport::open_test_page();
        using namespace detdata;
        idt = -2, itn = 1, ind = 1, krb = 1, isb = 1, poo = 2, rdt = 1, idb = 1;
        trc = 1, tst = 4, sfo = 1, src = 1, gtr = 1, bfc = 1, jrb = 1;
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    static void keys(int n) { gfx::test::keys(std::string(static_cast<std::size_t>(n), ' ')); }
    static std::vector<std::string> errors() {
        std::vector<std::string> r;
        for (const auto& t : gfx::test::texts_with("fail err ="))
            r.push_back(t.text);
        return r;
    }
    static void write(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream f(name);
        for (const auto& l : lines)
            f << l << "\n";
    }
    // Slot b holds what slot a held (years, values to three decimals, depths, flags).
    static void same_slot(int a, int b) {
        using namespace detdata;
        EXPECT_EQ(cfy(b), cfy(a));
        EXPECT_EQ(cly(b), cly(a));
        ASSERT_EQ(cyr(b), cyr(a));
        for (int r = 1; r <= cyr(a); ++r) {
            SCOPED_TRACE(r);
            ASSERT_NEAR(crn(r, b), crn(r, a), 5e-10);
            ASSERT_EQ(num(r, b), num(r, a));
            ASSERT_EQ(okc(r, b), 1);
        }
        EXPECT_EQ(okc(cyr(a) + 1, b), 0);
    }

    testsupport::WorkDir work_;
};

TEST_F(IndexFile, TucsonChronologyWrittenByWriteIndexReadsBack) {
    using namespace detdata;
    struct Case {
        int first, n;
        std::string name, site; // the slot's name, the site code of its decade lines
    } cases[] = {
        {1900, 10, "Torn MXD", "Torn M"}, // a second decade line of missing pairs
        {1905, 27, "Torn MXD", "Torn M"}, // starts inside a decade
        {1901, 5, "Torn MXD", "Torn M"},  // a single decade line
        {1881, 29, "Torn MXD", "Torn M"}, // ends on a tenth pair
        {-1205, 23, "Torn MXD", "Torn "}, // BC years, with the sign in column 6
        {-1015, 31, "Torn MXD", "Torn "}, // across -1000: both year layouts
        {1, 9999, "Torn MXD", "Torn M"},  // a long one
        // A "-" as 6th character of the name would read as the sign of every year.
        {1905, 27, "POLAR-URALS", "POLAR_"},
        {-515, 23, "POLAR-URALS", "POLAR_"},
        {-1015, 31, "POLAR-URALS", "POLAR"},
    };
    testsupport::Heard heard;
    std::vector<std::string> said;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.first));
        reset_store();
        fill_slot(1, c.first, c.n, c.name);
        cf = 1;
        // A code cut to 5 columns for years before -999 is said, as a code made unique is.
        const bool cut = c.site.size() == 5;
        keys(cut ? 1 : 0);
        stand::write_index("t.crn");
        if (cut)
            said.push_back(
                "t.crn - site codes cut to 5 characters, column 6 holding the sign of years before "
                "-999: " +
                std::string(c.name == "Torn MXD" ? "Torn M as Torn" : "POLAR_ as POLAR"));
        const auto lines = lines_of("t.crn");
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[3].substr(0, c.site.size()), c.site);
        icf = 1;
        keys(c.n == 9999 ? 1 : 0); // the long one's years after this one, said
        crcsutil::read_index("t.crn");
        if (c.n == 9999)
            said.push_back(
                "t.crn - years after this one, read as written: Torn M (line 4) ends in 9999; are the "
                "years right?");
        ASSERT_EQ(icf, 2);
        EXPECT_EQ(wnam(2), c.name);
        same_slot(1, 2);
        EXPECT_EQ(chs, 1);
        EXPECT_EQ(chc(1), 1);
    }
    EXPECT_EQ(messages(), said);
    EXPECT_EQ(heard.said(), said);
    EXPECT_TRUE(errors().empty());
}

// Kesta's Append onto a chronology file whose last line has no line end (as other programs
// leave it), under every line end: the appended block starts on a line of its own, and both
// chronologies read back.
TEST_F(IndexFile, AppendOntoAnUnendedLastLineReadsBack) {
    using namespace detdata;
    for (const std::string eol : {"\n", "\r\n", "\r", "\r\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        reset_store();
        std::ofstream("crns.crn", std::ios::binary)
            << name_line("first") << eol << decade("AB", 1900, {{1000, 1}, {1001, 2}}) << eol
            << decade("AB", 1910, {{1100, 3}});
        fill_slot(1, 1905, 12, "second");
        cf = 1;
        append = 1;
        stand::write_index("crns.crn");
        icf = 0;
        crcsutil::read_index("crns.crn");
        ASSERT_EQ(icf, 2);
        EXPECT_EQ(wnam(1), "first");
        EXPECT_EQ(cfy(1), 1900);
        EXPECT_EQ(cly(1), 1910);
        EXPECT_DOUBLE_EQ(crn(11, 1), 1.1);
        EXPECT_EQ(wnam(2), "second");
        EXPECT_EQ(cfy(2), 1905);
        EXPECT_EQ(cyr(2), 12);
    }
    EXPECT_TRUE(errors().empty());
}

// Files of the chronology writers whose first decade line lost the line end before it: joined to
// the name line (a chronology save file) or to the last option line (a bank slot's file, a line
// longer than a decade line), the chronology reads whole under its name, the join said with its
// line and column.
TEST_F(IndexFile, ADecadeLineJoinedToAHeaderLineOfTheWritersReadsWhole) {
    using namespace detdata;
    fill_slot(1, 1905, 27, "Torn MXD");
    cf = 1;
    chs = 1, chc(1) = 1;
    sfo = 2, sfono = 5; // an option line of more than 80 columns
    crcsutil::write_crnsav("s.crn");
    stand::write_index("t.crn");
    const struct {
        const char* file;
        std::size_t header; // the header line (from 0) the first decade line follows
    } cases[] = {{"s.crn", 0}, {"t.crn", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> lines = lines_of(c.file);
        ASSERT_EQ(lines.size(), c.header + 5); // the header and four decade lines
        const std::size_t column = lines[c.header].size() + 1;
        if (c.header == 2)
            ASSERT_GT(column, 81u);
        lines[c.header] += lines[c.header + 1];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(c.header) + 1);
        write("j.crn", lines);
        icf = 1;
        keys(1);
        testsupport::Heard heard;
        crcsutil::read_index("j.crn");
        ASSERT_EQ(icf, 2);
        EXPECT_EQ(wnam(2), "Torn MXD");
        same_slot(1, 2);
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"j.crn line " + std::to_string(c.header + 1) +
                                           " - a decade line joined to the title line at column " +
                                           std::to_string(column) + ": read as Torn M's 1905 line"});
    }
    EXPECT_TRUE(errors().empty());
}

// The walk a writer takes of a chronology file (rawfmt::walk_index_file, which says nothing)
// meets the chronologies the bank's reader reads, in its order and under its names, and where
// that reader stops before the end of the file and why: a damaged chronology passed over, a
// stray year (2970 for 1970); a title of more than three lines is read. The file's lines are
// counted, a last line without a line end among them.
TEST_F(IndexFile, AWritersWalkMeetsTheChronologiesTheBankReads) {
    using namespace detdata;
    std::vector<std::pair<int, int>> ten;
    for (int k = 0; k < 10; ++k)
        ten.push_back({900 + k, 3});
    std::string letter = decade("TWO", 1950, ten);
    letter[18] = 'x';
    struct Case {
        const char* file;
        std::vector<std::string> lines;
        std::vector<std::string> names;
        int stop_at;
        std::string why;
    };
    const Case cases[] = {
        {"damaged.crn",
         {name_line("One"), decade("ONE", 1900, {{500, 1}}), name_line("Two"), letter,
          decade("TWO", 1960, ten), name_line("Three"), decade("THR", 1800, {{700, 1}})},
         {"One", "Three"},
         0,
         ""},
        {"stray.crn",
         {name_line("One"), decade("ONE", 1950, ten), decade("ONE", 1960, ten),
          decade("ONE", 2970, {{950, 1}}), decade("ONE", 1980, {{951, 1}}), name_line("Two"),
          decade("TWO", 1900, {{600, 1}})},
         {"One"},
         4,
         "year 2970 where 1970 was due"},
        {"longtitle.crn",
         {name_line("One"), decade("ONE", 1900, {{500, 1}}), name_line("Two"), "options", "more options",
          "yet more", decade("TWO", 1900, {{600, 1}})},
         {"One", "Two"},
         0,
         ""},
        {"bare.crn",
         {decade("ONE", 1900, {{500, 1}}), "", decade("TWO", 1900, {{600, 1}})},
         {"ONE", "TWO"},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.lines);
        testsupport::Heard heard;
        const rawfmt::IndexFileWalk w = rawfmt::walk_index_file(c.file);
        EXPECT_TRUE(heard.said().empty());
        icf = 0;
        keys(2);
        crcsutil::read_index(c.file);
        std::vector<std::string> bank, walked;
        for (int s = 1; s <= icf; ++s)
            bank.push_back(core::rtrim(wnam(s)));
        for (const rawfmt::IndexFileWalk::Chron& r : w.read)
            walked.push_back(r.name);
        EXPECT_EQ(bank, c.names);
        EXPECT_EQ(walked, c.names);
        EXPECT_TRUE(w.opened);
        EXPECT_EQ(w.lines, static_cast<int>(c.lines.size()));
        EXPECT_EQ(w.stop_at, c.stop_at);
        EXPECT_EQ(w.stop_why, c.why);
        gfx::erase();
    }
    // CR LF line ends, none after the last line: three lines, the last a chronology's.
    std::ofstream("ends.crn", std::ios::binary) << decade("ONE", 1900, {{500, 1}}) << "\r\n\r\n"
                                                << decade("TWO", 1900, {{600, 1}});
    const rawfmt::IndexFileWalk w = rawfmt::walk_index_file("ends.crn");
    EXPECT_EQ(w.lines, 3);
    ASSERT_EQ(w.read.size(), 2u);
    EXPECT_EQ(w.read[1].start, 3);
    EXPECT_FALSE(rawfmt::walk_index_file("missing.crn").opened);
}

TEST_F(IndexFile, BlocksFollowOneAnother) {
    using namespace detdata;
    // Hand-written: a block with two header lines, a block with none whose last value is the
    // tenth pair of its last line, a one-line block, a block whose first line starts with
    // missing pairs in a decade year, and one with missing pairs inside.
    write("multi.crn",
          {name_line("first"), "header two", "header three",
           decade("AB", 1905,
                  {{9990, 0},
                   {9990, 0},
                   {9990, 0},
                   {9990, 0},
                   {9990, 0},
                   {1000, 3},
                   {1100, 4},
                   {1200, 5},
                   {1300, 6},
                   {1400, 7}}),
           decade("AB", 1910, {{1500, 8}, {1600, 9}}), name_line("second"),
           decade("CD", 1990,
                  {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}),
           decade("CD", 2000,
                  {{11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 2}, {18, 2}, {19, 2}, {20, 2}}),
           name_line("third"), decade("EF", 1703, {{2000, 12}, {2500, 11}}), name_line("fourth"),
           decade("GH", 1720, {{9990, 0}, {9990, 0}, {800, 1}, {9990, 0}, {900, 2}})});
    icf = 0;
    testsupport::Heard heard;
    keys(1);
    crcsutil::read_index("multi.crn");
    // The third block's first line is left-aligned: its values move to their years, said.
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"multi.crn line 10 - the values of 1703 begin in the line's "
                                       "first pair: read as the years 1703 to 1709"});
    ASSERT_EQ(icf, 4);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(wnam(1), "first");
    EXPECT_EQ(cfy(1), 1905);
    EXPECT_EQ(cly(1), 1911);
    EXPECT_DOUBLE_EQ(crn(7, 1), 1.6);
    EXPECT_EQ(num(7, 1), 9);
    EXPECT_EQ(wnam(2), "second");
    EXPECT_EQ(cfy(2), 1990);
    EXPECT_EQ(cly(2), 2009); // the tenth pair of the last line is kept
    EXPECT_DOUBLE_EQ(crn(20, 2), 0.02);
    EXPECT_EQ(wnam(3), "third");
    EXPECT_EQ(cfy(3), 1703);
    EXPECT_EQ(cyr(3), 2);
    EXPECT_DOUBLE_EQ(crn(2, 3), 2.5);
    EXPECT_EQ(cfy(4), 1722);
    EXPECT_EQ(cyr(4), 3);
    EXPECT_DOUBLE_EQ(crn(2, 4), 9.99);
    EXPECT_EQ(okc(2, 4), 0);
    EXPECT_EQ(okc(3, 4), 1);
}

// A titled block whose decade line of 1960 is missing (1953, 1970, 1980): one chronology with
// the 1960s as years without data, said with the line of 1970; the next block still reads.
TEST_F(IndexFile, DecadeLineLeftOutIsYearsWithoutData) {
    using namespace detdata;
    std::vector<std::pair<int, int>> d1953(3, {9990, 0}), d1970, d1980;
    for (int k = 0; k < 7; ++k)
        d1953.push_back({1000 + k, 5});
    for (int k = 0; k < 10; ++k)
        d1970.push_back({1100 + k, 6});
    for (int k = 0; k < 5; ++k)
        d1980.push_back({1200 + k, 7});
    write("gap.crn", {name_line("oak"), "header two", "header three", decade("OAK", 1953, d1953),
                      decade("OAK", 1970, d1970), decade("OAK", 1980, d1980), name_line("pine"),
                      decade("PIN", 1900, {{800, 2}})});
    testsupport::Heard heard;
    keys(5);
    icf = 0;
    crcsutil::read_index("gap.crn");
    ASSERT_EQ(icf, 2);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"gap.crn line 5 - no decade line for 1960 to 1969, read as "
                                       "years without data"});
    EXPECT_EQ(wnam(1), "oak");
    EXPECT_EQ(cfy(1), 1953);
    EXPECT_EQ(cly(1), 1984);
    for (int y = 1953; y <= 1984; ++y) {
        SCOPED_TRACE(y);
        const int r = y - 1953 + 1;
        const bool gap = y >= 1960 && y <= 1969;
        EXPECT_EQ(okc(r, 1), gap ? 0 : 1);
        EXPECT_EQ(num(r, 1), gap ? 0 : y < 1960 ? 5 : y < 1980 ? 6 : 7);
        if (!gap)
            EXPECT_NEAR(crn(r, 1),
                        (y < 1960   ? 1.0 + (y - 1953) * 0.001
                         : y < 1980 ? 1.1 + (y - 1970) * 0.001
                                    : 1.2 + (y - 1980) * 0.001),
                        1e-12);
    }
    EXPECT_EQ(wnam(2), "pine");
    EXPECT_EQ(cfy(2), 1900);
}

// A later decade's line makes the reader look one line ahead (whether the years carry on
// from it): what is said of that line still names it, not the line read ahead.
TEST_F(IndexFile, LinesReadAheadAreNotTheLinesSaid) {
    using namespace detdata;
    const std::vector<std::string> head = {name_line("oak"), decade("OAK", 1950, {{1000, 1}, {1001, 1}}),
                                           decade("OAK", 1960, {{1100, 2}})};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> said, errors;
        int slots, rows; // slots filled; years of the first
    } cases[] = {
        {"2970 typed for 1970",
         {decade("OAK", 2970, {{1200, 3}}), decade("OAK", 1980, {{1300, 4}})},
         {"ahead.crn line 4 - year 2970 where 1970 was due: oak ends before it, and the file is read no "
          "further"},
         {},
         1,
         11},
        {"a later decade whose values do not read",
         {decade("OAK", 1990, {{1200, 3}}).replace(17, 4, "  xx"), decade("OAK", 2000, {{1300, 4}})},
         {"ahead.crn - oak not read: line 4, value 2 (columns 18-21) \"  xx\": no number, \"x\" at column "
          "20"},
         {},
         0,
         0},
        {"a later decade carried on",
         {decade("OAK", 1990, {{1200, 3}}), decade("OAK", 2000, {{1300, 4}}), name_line("ash"),
          decade("ASH", 1900, {{900, 5}})},
         {"ahead.crn line 4 - no decade line for 1970 to 1989, read as years without data"},
         {},
         2,
         51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = head;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        write("ahead.crn", lines);
        testsupport::open_test_page();
        testsupport::Heard heard;
        keys(4);
        icf = 0;
        crcsutil::read_index("ahead.crn");
        EXPECT_EQ(heard.said(), c.said);
        EXPECT_EQ(errors(), c.errors);
        ASSERT_EQ(icf, c.slots);
        if (c.slots > 0) {
            EXPECT_EQ(cfy(1), 1950);
            EXPECT_EQ(cyr(1), c.rows);
        }
    }
}

// What the reader does with decade lines out of place is said, and no values move: another
// site's line inside a chronology ends it (never joined), decade lines left out one decade
// apart are gaps and the file reads on, and a left-aligned first line whose values run past
// its decade leaves the next line's values shifted.
TEST_F(IndexFile, DecadeLinesOutOfPlaceAreSaid) {
    using namespace detdata;
    std::vector<std::pair<int, int>> ten;
    for (int k = 0; k < 10; ++k)
        ten.push_back({1000 + k, 5});
    struct Slot {
        std::string name;
        int first, last;
        int year;     // a year of data ...
        double value; // ... and its value
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> said;
        std::vector<Slot> slots;
    } cases[] = {
        {"another site's decade inside",
         {name_line("abc"), decade("ABC", 1950, ten), decade("ABC", 1960, ten), decade("XYZ", 1970, ten),
          decade("ABC", 1980, ten), decade("ABC", 1990, {{900, 1}})},
         {"odd.crn line 4 - a decade line of XYZ where abc's 1970 was due: abc ends before it, XYZ is "
          "read as a chronology of its own",
          "odd.crn line 5 - a decade line of ABC where XYZ's 1980 was due: XYZ ends before it, ABC is "
          "read as a chronology of its own"},
         {{"abc", 1950, 1969, 1969, 1.009}, {"XYZ", 1970, 1979, 1970, 1.0}, {"ABC", 1980, 1990, 1990, 0.9}}},
        {"1950, 1970, 1990, 2000, then a block",
         {name_line("oak"), decade("OAK", 1950, ten), decade("OAK", 1970, ten), decade("OAK", 1990, ten),
          decade("OAK", 2000, {{900, 1}}), name_line("ash"), decade("ASH", 1900, {{800, 2}})},
         {"odd.crn line 3 - no decade line for 1960 to 1969, read as years without data",
          "odd.crn line 4 - no decade line for 1980 to 1989, read as years without data"},
         {{"oak", 1950, 2000, 1991, 1.001}, {"ash", 1900, 1900, 1900, 0.8}}},
        // Every line keeps the years it names, as in Vimo: the values before 1953's place do not
        // fit and are not read, said.
        {"1953 from its first pair, then 1960",
         {name_line("elm"), decade("ELM", 1953, ten), decade("ELM", 1960, {{900, 1}})},
         {"odd.crn line 2 - values before 1953's place in its decade not read"},
         {{"elm", 1953, 1960, 1960, 0.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_store();
        write("odd.crn", c.lines);
        testsupport::open_test_page();
        testsupport::Heard heard;
        keys(static_cast<int>(c.said.size()));
        icf = 0;
        crcsutil::read_index("odd.crn");
        EXPECT_EQ(heard.said(), c.said);
        ASSERT_EQ(icf, static_cast<int>(c.slots.size()));
        for (int s = 1; s <= icf; ++s) {
            const Slot& w = c.slots[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(wnam(s), w.name);
            EXPECT_EQ(cfy(s), w.first);
            EXPECT_EQ(cly(s), w.last);
            EXPECT_NEAR(crn(w.year - w.first + 1, s), w.value, 1e-12);
        }
    }
}

// Blank lines before a block are no title lines: the name line after them names the block, and
// a block of three title lines after a blank line reads.
TEST_F(IndexFile, BlankLinesBeforeABlockAreNoTitle) {
    using namespace detdata;
    write("blank.crn", {"", name_line("first"), decade("AB", 1900, {{1000, 1}, {1001, 2}}), "", "  ",
                        name_line("second"), "option one", "", "", "option two",
                        decade("CD", 1950, {{900, 3}}), "", decade("EF", 1960, {{800, 4}}), "", ""});
    testsupport::Heard heard;
    keys(2);
    icf = 0;
    crcsutil::read_index("blank.crn");
    EXPECT_TRUE(heard.said().empty()) << heard.said().front();
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(icf, 3);
    EXPECT_EQ(wnam(1), "first");
    EXPECT_EQ(cyr(1), 2);
    EXPECT_DOUBLE_EQ(crn(2, 1), 1.001);
    EXPECT_EQ(wnam(2), "second");
    EXPECT_EQ(cfy(2), 1950);
    EXPECT_DOUBLE_EQ(crn(1, 2), 0.9);
    EXPECT_EQ(wnam(3), "EF"); // no title: named by its site code
    EXPECT_EQ(cfy(3), 1960);
    EXPECT_EQ(num(1, 3), 4);
}

TEST_F(IndexFile, ChronologySaveFileReadsBack) {
    using namespace detdata;
    fill_slot(3, 1850, 48, "Yamal RCS");
    fill_slot(5, -20, 35, "Polar Urals");
    namc = "SITE01";
    chs = 2;
    chc(1) = 5;
    chc(2) = 3;
    crcsutil::write_crnsav("saved.crn");
    const auto l = lines_of("saved.crn");
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], core::pad("", 20) + core::pad("Polar Urals", 20));
    // Each block's decade lines carry its own name as site code; namc is untouched.
    EXPECT_EQ(l[1].substr(0, 10), "Polar  -20");
    EXPECT_EQ(l[1].substr(l[1].size() - 5), "  CRN");
    const auto yamal = std::find(l.begin(), l.end(), core::pad("", 20) + core::pad("Yamal RCS", 20));
    ASSERT_NE(yamal, l.end());
    ASSERT_NE(yamal + 1, l.end());
    EXPECT_EQ((yamal + 1)->substr(0, 10), "Yamal 1850");
    EXPECT_EQ(namc, "SITE01");
    icf = 5;
    crcsutil::read_index("saved.crn");
    ASSERT_EQ(icf, 7);
    EXPECT_EQ(wnam(6), "Polar Urals");
    EXPECT_EQ(wnam(7), "Yamal RCS");
    same_slot(5, 6);
    same_slot(3, 7);

    // A value moved off the no-data code is said once for the file; a chronology with a value
    // beyond the fields is left out whole, named, never clamped.
    crn(2, 3) = 12.5;
    crn(6, 5) = 9.99; // 9990, the code of a year without data
    chs = 2;
    chc(1) = 5;
    chc(2) = 3;
    testsupport::Heard heard;
    keys(2);
    crcsutil::write_crnsav("saved.crn", "saved.ind");
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"saved.crn - values of 9990, the code of a year without "
                                        "data, written as 9989: 1",
                                        "saved.crn - Yamal RCS left out: values beyond -0.999 to "
                                        "9.999 do not fit its decade lines; saved.ind holds them"}));
    std::vector<std::string> polar(l.begin(), yamal);
    polar[1].replace(45, 7, "9989  7");
    EXPECT_EQ(lines_of("saved.crn"), polar);
}

// Each block's site code is one of its own within the 6 columns of the decade lines: names
// that share their first six characters are made unique by the one name rule, each said.
TEST_F(IndexFile, ChronologySaveFileSiteCodesAreUnique) {
    using namespace detdata;
    for (int k = 1; k <= 3; ++k)
        fill_slot(k, 1900, 12, "Pinus_sylvestris_PC" + std::to_string(k));
    chs = 3;
    for (int k = 1; k <= 3; ++k)
        chc(k) = k;
    testsupport::Heard heard;
    keys(2);
    crcsutil::write_crnsav("saved.crn");
    const std::string head = "saved.crn - site codes that would repeat made unique: ";
    EXPECT_EQ(heard.said(), (std::vector<std::string>{head + "Pinus_sylvestris_PC2 as Pinu_2",
                                                      head + "Pinus_sylvestris_PC3 as Pinu_3"}));
    std::vector<std::string> codes;
    for (const std::string& line : lines_of("saved.crn"))
        if (line.size() > 10 && line.substr(6, 4) == "1900")
            codes.push_back(line.substr(0, 6));
    EXPECT_EQ(codes, (std::vector<std::string>{"Pinus_", "Pinu_2", "Pinu_3"}));
    icf = 3;
    crcsutil::read_index("saved.crn");
    ASSERT_EQ(icf, 6);
    for (int k = 1; k <= 3; ++k)
        same_slot(k, k + 3);
}

TEST_F(IndexFile, BankCapacity) {
    using namespace detdata;
    fill_slot(1, 1900, 15, "c");
    cf = 1;
    stand::write_index("one.crn");
    const auto one = lines_of("one.crn");
    std::vector<std::string> three;
    for (int k = 0; k < 3; ++k)
        three.insert(three.end(), one.begin(), one.end());
    write("three.crn", three);
    write("two.crn", std::vector<std::string>(three.begin(),
                                              three.begin() + 2 * static_cast<std::ptrdiff_t>(one.size())));

    icf = 118; // two fill the bank exactly: nothing refused
    {
        testsupport::Heard heard;
        crcsutil::read_index("two.crn");
        EXPECT_TRUE(heard.said().empty()) << heard.said().front();
    }
    EXPECT_EQ(icf, 120);
    EXPECT_TRUE(messages().empty());

    icf = 119; // the third chronology is the 121st
    keys(1);
    crcsutil::read_index("three.crn");
    EXPECT_EQ(icf, 120);
    EXPECT_EQ(messages(), std::vector<std::string>{"Max CRN limit reached   120"});
    EXPECT_EQ(cyr(120), 15);

    // A chronology of more than 10000 years keeps its first 10000 (years before this one, which
    // are read without a note).
    std::vector<std::string> big{name_line("big")};
    for (int y = -8000; y <= 2010; y += 10)
        big.push_back(decade("BIG", y, std::vector<std::pair<int, int>>(10, {(y + 9000) / 10, 1})));
    write("big.crn", big);
    icf = 0;
    keys(1);
    crcsutil::read_index("big.crn");
    EXPECT_EQ(messages().back(), "big - more than 10000 years, the rest not read");
    EXPECT_EQ(icf, 1);
    EXPECT_EQ(cfy(1), -8000);
    EXPECT_EQ(cyr(1), 10000);
    EXPECT_EQ(cly(1), 1999);
    EXPECT_DOUBLE_EQ(crn(10000, 1), 1.099);

    // Exactly 10000 years are read whole, without a message.
    big.resize(big.size() - 2);
    write("exact.crn", big);
    const auto said = messages().size();
    icf = 0;
    keys(1);
    {
        testsupport::Heard heard;
        crcsutil::read_index("exact.crn");
        EXPECT_TRUE(heard.said().empty()) << heard.said().front();
    }
    EXPECT_EQ(messages().size(), said);
    EXPECT_EQ(cyr(1), 10000);
    EXPECT_EQ(cly(1), 1999);
    EXPECT_DOUBLE_EQ(crn(10000, 1), 1.099);

    icf = 120;
    cyr(120) = 7; // a full bank loads nothing
    keys(1);
    crcsutil::read_index("one.crn");
    EXPECT_EQ(icf, 120);
    EXPECT_EQ(messages().size(), 3u);
    EXPECT_EQ(cyr(120), 7);

    // A caller's own limit (within the bank's slots) bounds the reading and names itself.
    icf = 1;
    keys(1);
    crcsutil::read_index("three.crn", 3);
    EXPECT_EQ(icf, 3);
    EXPECT_EQ(messages().back(), "Max CRN limit reached     3");
    EXPECT_EQ(cyr(3), 15);
    EXPECT_EQ(kBankLimit, 120); // what users are told the bank takes
    EXPECT_LE(kBankLimit, kSlots);
}

TEST_F(IndexFile, FailedReadsLeaveTheBank) {
    using namespace detdata;
    fill_slot(1, 1900, 15, "kept");
    fill_slot(2, 1950, 12, "kept2");
    icf = 1;
    const std::vector<std::string> good = {name_line("a"), decade("AB", 1900, {{1000, 1}}),
                                           decade("AB", 1910, {{1000, 1}, {1000, 1}})};
    // A read that fails in the title lines of the second chronology ends the file there.
    std::size_t good_bytes = 0; // the first chronology's lines and their line ends
    for (const std::string& l : good)
        good_bytes += l.size() + 1;
    {
        std::vector<std::string> lines = good;
        for (const char* l : {"h2", "h3", "h4"})
            lines.push_back(l);
        lines.insert(lines.begin() + 3, name_line("x"));
        lines.push_back(decade("AB", 1900, {{1000, 1}}));
        write("bad.crn", lines);
        keys(2);
        testsupport::Heard heard;
        rawfmt::TextFile::fail_reads_after(good_bytes + name_line("x").size() + 1, EIO);
        crcsutil::read_index("bad.crn");
        rawfmt::TextFile::fail_reads_after(0, 0);
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back(), "Read3 bad.crn fail err =     5: Input/output error");
        // The chronology before the error stays, said.
        EXPECT_EQ(heard.said().back(),
                  "bad.crn - 1 chronology before the error kept, the rest of the file not read");
        EXPECT_EQ(icf, 2);
        EXPECT_EQ(wnam(2), "a");
        EXPECT_EQ(cfy(2), 1900);
        EXPECT_EQ(cyr(2), 12);
        EXPECT_EQ(wnam(3), "");
        icf = 1;
        fill_slot(2, 1950, 12, "kept2");
    }
    // A failed read in the first chronology keeps nothing and says no more than the error.
    write("bad1.crn", {name_line("x"), "h2", "h3", "h4", decade("AB", 1900, {{1000, 1}})});
    keys(2);
    {
        testsupport::Heard heard;
        rawfmt::TextFile::fail_reads_after(name_line("x").size() + 1, EIO);
        crcsutil::read_index("bad1.crn");
        rawfmt::TextFile::fail_reads_after(0, 0);
        EXPECT_EQ(errors().back(), "Read3 bad1.crn fail err =     5: Input/output error");
        EXPECT_TRUE(heard.said().empty() || heard.said().back().find("kept") == std::string::npos);
        EXPECT_EQ(icf, 1);
        EXPECT_EQ(wnam(2), "kept2");
        EXPECT_EQ(cfy(2), 1950);
        EXPECT_DOUBLE_EQ(crn(1, 2), crn(1, 1));
    }
    keys(1);
    crcsutil::read_index("none.crn");
    EXPECT_EQ(messages().back(), "'none.crn' - Does not exist");
    EXPECT_EQ(icf, 1);
    // A trailing name line without decade lines ends the file, said with its line.
    std::vector<std::string> lines = good;
    lines.push_back(name_line("empty"));
    write("tail.crn", lines);
    keys(1);
    crcsutil::read_index("tail.crn");
    EXPECT_EQ(messages().back(), "tail.crn line 4 - a name line without decade lines, not read");
    EXPECT_EQ(icf, 2);
    EXPECT_EQ(cyr(2), 12);
    EXPECT_FALSE(crcsutil::read_ind()); // only while a file is read
}

// A line of numbers is data, never a title, also with text after column 80 or a letter in a
// field; a line that does not read (a stray blank shifts its fields, a letter) is said with the
// chronology, file, line and the field that breaks it, as the raw readers say a series refused,
// and costs that chronology only: the ones around it read as written.
TEST_F(IndexFile, DamagedLineCostsItsOwnChronologyOnly) {
    using namespace detdata;
    const std::vector<std::pair<int, int>> ten = {{1000, 5}, {1001, 5}, {1002, 5}, {1003, 5}, {1004, 5},
                                                  {1005, 5}, {1006, 5}, {1007, 5}, {1008, 5}, {1009, 5}};
    const std::string l1950 = decade("LAT", 1950, ten), l1960 = decade("LAT", 1960, {{2000, 7}});
    std::string stray = l1950; // "LAT   1950 1000  51001  5...": 1950 would read 0.100 at depth 0
    stray.insert(10, " ");
    std::string letter = l1950;
    letter[18] = 'x'; // "1  5x002  51003"
    struct Case {
        const char* what;
        std::vector<std::string> later;
        const char* error; // "" when Later reads
    } cases[] = {
        {"intact, text after column 80", {l1950, l1960}, ""},
        {"a stray blank on the first decade line",
         {stray, l1960},
         "f.crn - Later not read: line 5, depth 1 (columns 15-17) \"0  \": not right-aligned, a blank at "
         "column 16"},
        {"a letter on the first decade line",
         {letter, l1960},
         "f.crn - Later not read: line 5, value 2 (columns 18-21) \"1x01\": no number, \"x\" at column 19"},
        {"a stray blank on the second decade line",
         {l1950, stray.replace(6, 4, "1960")},
         "f.crn - Later not read: line 6, depth 1 (columns 15-17) \"0  \": not right-aligned, a blank at "
         "column 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {name_line("Earlier"), decade("EAR", 1900, {{500, 2}, {501, 3}}),
                                          decade("EAR", 1910, {{502, 4}}), name_line("Later")};
        lines.insert(lines.end(), c.later.begin(), c.later.end());
        for (const std::string& l :
             {name_line("Third"), decade("THI", 1800, {{700, 1}}), decade("THI", 1810, {{701, 1}})})
            lines.push_back(l);
        write("f.crn", lines);
        icf = 0;
        keys(3);
        testsupport::Heard heard;
        crcsutil::read_index("f.crn");
        const bool read = std::string(c.error).empty();
        ASSERT_EQ(icf, read ? 3 : 2);
        EXPECT_EQ(wnam(1), "Earlier");
        EXPECT_EQ(cfy(1), 1900);
        EXPECT_EQ(cyr(1), 11);
        EXPECT_DOUBLE_EQ(crn(2, 1), 0.501);
        EXPECT_EQ(okc(3, 1), 0);
        EXPECT_DOUBLE_EQ(crn(11, 1), 0.502);
        EXPECT_EQ(num(11, 1), 4);
        if (read) {
            EXPECT_EQ(wnam(2), "Later");
            EXPECT_EQ(cfy(2), 1950);
            EXPECT_EQ(cyr(2), 11);
            EXPECT_DOUBLE_EQ(crn(1, 2), 1.0);
            EXPECT_DOUBLE_EQ(crn(10, 2), 1.009);
            EXPECT_EQ(num(10, 2), 5);
            EXPECT_DOUBLE_EQ(crn(11, 2), 2.0);
            EXPECT_TRUE(errors().empty());
        } else {
            EXPECT_TRUE(errors().empty());
            EXPECT_EQ(heard.said(), std::vector<std::string>{c.error});
        }
        const int t = read ? 3 : 2;
        EXPECT_EQ(wnam(t), "Third");
        EXPECT_EQ(cfy(t), 1800);
        EXPECT_EQ(cyr(t), 11);
        EXPECT_DOUBLE_EQ(crn(11, t), 0.701);
        for (const std::string& m : heard.said())
            EXPECT_EQ(m.find("kept"), std::string::npos) << m;
        gfx::erase();
    }
    // A damaged chronology that ends the file costs itself only: no read failed, nothing else
    // said.
    write("h.crn", {name_line("Earlier"), decade("EAR", 1900, {{500, 2}}), name_line("Later"), stray, l1960});
    icf = 0;
    keys(3);
    {
        testsupport::Heard heard;
        crcsutil::read_index("h.crn");
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"h.crn - Later not read: line 4, depth 1 (columns "
                                           "15-17) \"0  \": not right-aligned, a blank at column 16"});
    }
    EXPECT_EQ(icf, 1);
    EXPECT_EQ(wnam(1), "Earlier");
    gfx::erase();
    // After a damaged chronology, a decade line of its site at an earlier decade begins another
    // chronology, read.
    write("g.crn", {name_line("Later"), stray, l1960, decade("LAT", 1700, {{600, 1}}),
                    decade("LAT", 1710, {{601, 2}})});
    icf = 0;
    keys(3);
    crcsutil::read_index("g.crn");
    ASSERT_EQ(icf, 1);
    EXPECT_EQ(wnam(1), "LAT");
    EXPECT_EQ(cfy(1), 1700);
    EXPECT_EQ(cyr(1), 11);
    EXPECT_DOUBLE_EQ(crn(11, 1), 0.601);
}

// The chronology readers say what went wrong through core's hooks (nothing drawn by
// themselves); garbage never crashes them, and the bank keeps what it held.
TEST_F(IndexFile, GarbageIsSaidThroughTheHooks) {
    using namespace detdata;
    fill_slot(1, 1900, 15, "kept");
    icf = 1;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"a name line alone",
         "x\n",
         {"a name line alone line 1 - a name line without decade lines, not read"}},
        {"blank lines", "\n  \n\n", {}},
        {"binary",
         std::string("\0\xff\n\x01\x02\x03\n\xfe\n\0\n", 11),
         {"binary line 1 - a name line without decade lines, not read"}},
        // The damaged chronology is passed over; the file is read on.
        {"a value that is no number",
         name_line("g") + "\n" + decade("AB", 1900, {{1000, 1}}) + "\n" +
             decade("AB", 1910, {{1000, 1}}).replace(10, 4, "12,5") + "\n" + std::string(5000, '#') + "\n",
         {"a value that is no number - g not read: line 3, value 1 (columns 11-14) \"12,5\": no number, "
          "\",\" at "
          "column 13",
          "a value that is no number line 4 - a name line without decade lines, not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::write_file(c.what, c.text);
        testsupport::HookLog log;
        crcsutil::read_index(c.what);
        EXPECT_EQ(log.said, c.said);
        EXPECT_EQ(icf, 1);
        EXPECT_EQ(wnam(1), "kept");
        EXPECT_TRUE(gfx::test::texts().empty());
    }
    testsupport::HookLog log;
    fixtures::write_file("sav", "\xff\xfe garbage\n\n");
    crcsutil::read_indsav("sav");
    EXPECT_EQ(log.said.size(), 1u);
    EXPECT_TRUE(gfx::test::texts().empty());
}

TEST_F(IndexFile, IndexSaveFileRoundTrip) {
    using namespace detdata;
    fill_slot(4, 1801, 6, "Tornetrask");
    fill_slot(9, 1799, 4, "Avam");
    crn(2, 4) = -9.999; // not the no-data code: written as -9.998, said
    crn(3, 4) = 9.99;   // a value like any other
    okc(5, 4) = 0;      // a gap: written as no data whatever its slot holds, reads back missing
    num(1, 4) = 77;
    chs = 2;
    chc(1) = 9;
    chc(2) = 4;
    {
        testsupport::HookLog log;
        crcsutil::write_indsav("save.ind");
        EXPECT_EQ(log.said, std::vector<std::string>{
                                "save.ind - 1 value of -9.999 written as -9.998 (-9.999 is no data)"});
    }
    EXPECT_EQ(namc, "Tornetrask");
    const auto l = lines_of("save.ind");
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[0], "   1  1799  1802  Avam                ");
    EXPECT_EQ(l[2], "   2  1799  1806" + std::string(22, ' '));
    EXPECT_EQ(l[3], "  1799  0.507 -9.999");
    EXPECT_EQ(l[5], "  1801  0.521  0.507");
    EXPECT_EQ(l[6], "  1802  0.528 -9.998");
    EXPECT_EQ(l[9], "  1805 -9.999 -9.999");

    num(1, 1) = 5;
    icf = 30;
    crcsutil::read_indsav("save.ind");
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(icf, 2);
    EXPECT_EQ(wnam(1), "Avam");
    EXPECT_EQ(wnam(2), "Tornetrask");
    EXPECT_EQ(cfy(2), 1801);
    EXPECT_EQ(cly(2), 1806);
    EXPECT_EQ(cyr(1), 4);
    EXPECT_DOUBLE_EQ(crn(1, 2), 0.507);
    EXPECT_EQ(okc(2, 2), 1);
    EXPECT_DOUBLE_EQ(crn(2, 2), -9.998);
    EXPECT_EQ(okc(3, 2), 1);
    EXPECT_EQ(okc(5, 2), 0);
    EXPECT_EQ(okc(6, 2), 1);
    EXPECT_EQ(okc(7, 2), 0);
    EXPECT_EQ(num(1, 1), 1); // the file holds no depths: one a year with a value
    EXPECT_EQ(num(5, 2), 0);
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 1);

    keys(1);
    crcsutil::read_indsav("none.ind");
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Open none.ind fail err =     2: No such file or directory"});
    EXPECT_EQ(icf, 2);
}

// A value keeps a blank before it, apart from its year or the value before it (-10.672 would
// run into its year). Values too wide for the 6 columns after the blank keep them with fewer
// decimals and read back; one too wide even so is clamped to the field. Never asterisks; both
// counted and said.
TEST_F(IndexFile, IndexSaveFileValuesTooWideForTheirFields) {
    using namespace detdata;
    fill_slot(1, 1801, 5, "Wide");
    crn(1, 1) = 1234.5678;
    crn(2, 1) = -10.672;
    crn(3, 1) = 1e50;   // in E form
    crn(4, 1) = -1e300; // not even so
    chs = 1;
    chc(1) = 1;
    {
        testsupport::HookLog log;
        crcsutil::write_indsav("wide.ind");
        EXPECT_EQ(log.said,
                  std::vector<std::string>{"wide.ind - values written with fewer decimals to fit their "
                                           "fields: 3; values clamped to fit their fields: 1"});
    }
    const auto l = lines_of("wide.ind");
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[2], "  1801 1234.6");
    EXPECT_EQ(l[3], "  1802 -10.67");
    EXPECT_EQ(l[4], "  1803 .1E+51");
    EXPECT_EQ(l[5], "  1804 -9999.");
    crcsutil::read_indsav("wide.ind");
    EXPECT_TRUE(errors().empty());
    EXPECT_DOUBLE_EQ(crn(1, 1), 1234.6);
    EXPECT_DOUBLE_EQ(crn(2, 1), -10.67);
    EXPECT_DOUBLE_EQ(crn(3, 1), 1e50);
    EXPECT_DOUBLE_EQ(crn(4, 1), -9999.0);
    EXPECT_EQ(okc(5, 1), 1);
}

// "Load Saved" then "Save Files": the chronology save file written from a loaded index save
// file holds its values and gaps, whatever depths the slots held before.
TEST_F(IndexFile, LoadedIndexSaveFileSavesAsChronology) {
    using namespace detdata;
    fill_slot(1, 1901, 12, "Avam");
    fill_slot(2, 1895, 8, "Torn");
    okc(5, 1) = 0;
    okc(3, 2) = 0;
    chs = 2;
    chc(1) = 1;
    chc(2) = 2;
    crcsutil::write_indsav("c.ind");
    const core::Mat1<double> was = crn;
    const core::Mat1<int> had = okc;
    for (int r = 1; r <= 20; ++r) {
        num(r, 1) = 0; // depths of no chronology
        num(r, 2) = 9; // depths of another chronology, the gap's included
    }
    testsupport::Heard heard;
    keys(50);
    crcsutil::read_indsav("c.ind");
    chs = 2;
    crcsutil::write_crnsav("saved.crn");
    icf = 2;
    crcsutil::read_index("saved.crn");
    EXPECT_TRUE(heard.said().empty()) << heard.said().front();
    ASSERT_EQ(icf, 4);
    EXPECT_TRUE(errors().empty());
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(cfy(s + 2), cfy(s));
        EXPECT_EQ(cly(s + 2), cly(s));
        for (int r = 1; r <= cyr(s); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(okc(r, s + 2), had(r, s));
            EXPECT_EQ(num(r, s + 2), had(r, s));
            if (had(r, s) == 1) {
                EXPECT_NEAR(crn(r, s + 2), was(r, s), 1e-12);
            }
        }
    }
}

TEST_F(IndexFile, IndexSaveFileBeyondTheBank) {
    using namespace detdata;
    std::ofstream f("121.ind");
    for (int j = 1; j <= 121; ++j)
        f << fmt("%4d%6d%6d  %-20s\n", j, 1990 + j % 3, 1992, ("c" + std::to_string(j)).c_str());
    f << fmt("%4d%6d%6d%22s\n", 121, 1990, 1992, "");
    for (int y = 1990; y <= 1992; ++y) {
        f << fmt("%6d", y);
        for (int j = 1; j <= 121; ++j)
            f << fmt("%7.3f", y >= 1990 + j % 3 ? j / 1000.0 : -9.999);
        f << "\n";
    }
    f.close();
    keys(1);
    crcsutil::read_indsav("121.ind");
    EXPECT_EQ(messages(), std::vector<std::string>{"Max CRN limit reached   120"});
    ASSERT_EQ(icf, 120);
    EXPECT_EQ(wnam(120), "c120");
    EXPECT_EQ(cfy(120), 1990);
    EXPECT_DOUBLE_EQ(crn(3, 120), 0.12);
    EXPECT_EQ(cfy(119), 1992);
    EXPECT_DOUBLE_EQ(crn(1, 119), 0.119);
}

} // namespace
