#include "series/index_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/message.h"
#include "testing/heard.h"

namespace {

// The lines a chronology reading is given one by one, then the end of the file (status -1).
struct GivenLines {
    std::vector<std::string> lines;
    std::size_t taken = 0;
    bool operator()(std::string& l, int& status) {
        if (taken >= lines.size()) {
            status = -1;
            return false;
        }
        l = lines[taken++];
        status = 0;
        return true;
    }
};

// Walks the lines `read` gives, as the file `name`, to its first block (past damaged ones where
// `past_damaged`) into `b`; what the walk said in `said`.
void first_block(GivenLines& read, const char* name, const rawfmt::IndexRules& rules, bool past_damaged,
                 rawfmt::IndexBlock& b, std::vector<std::string>& said) {
    std::string in_hand;
    rawfmt::IndexWalk walk(in_hand, std::ref(read), name, rules,
                           [&](const std::string& t) { said.push_back(t); });
    int status = 0;
    ASSERT_TRUE(walk.begin(status));
    if (past_damaged) {
        while (walk.next(b) && b.met == rawfmt::IndexMet::damaged) {
        }
    } else {
        ASSERT_TRUE(walk.next(b));
    }
}

// A decade line of site `site`: the year, then ten pairs of value 1000 + k and depth `depth`.
std::string idxr_decade(const std::string& site, int year, int depth = 12) {
    std::string s = site;
    s.resize(6, ' ');
    std::string y = std::to_string(year);
    s += std::string(4 - y.size(), ' ') + y;
    const std::string d = std::to_string(depth);
    for (int k = 0; k < 10; ++k)
        s += std::to_string(1000 + k) + std::string(3 - d.size(), ' ') + d;
    return s;
}

// A decade line joined to the end of a title line, its line end lost, is read from where it
// begins and said, whatever the title holds in its first six columns: the site of the decade line
// (a title of the usual published layout) or not (the chronology writers' own title lines, blanks
// and a name, and their option lines). The name is the title's own text. A title line without a
// whole decade line at its end is none.
TEST(ChronologyStart, ADecadeLineJoinedToATitleLineIsReadFromWhereItBegins) {
    const std::string d1950 = idxr_decade("SITE", 1950), d1960 = idxr_decade("SITE", 1960);
    const std::string own = std::string(20, ' ') + "North ridge"; // 31 columns
    const std::string options = "Neg Exp       , Mean          , Ratios        , Biweight      , Full pool";
    const std::string published = "SITE   1 A site     Pinus"; // the name in columns 21-25
    const struct {
        const char* what;
        std::vector<std::string> lines;
        rawfmt::IndexStart kind;
        std::string name, line, said;
    } cases[] = {
        {"the writers' name line",
         {own + d1950, d1960},
         rawfmt::IndexStart::decade,
         "North ridge",
         d1950,
         "j.crn line 1 - a decade line joined to the title line at column 32: read as SITE's 1950 line"},
        {"their last option line",
         {own, options, options + d1950, d1960},
         rawfmt::IndexStart::decade,
         "North ridge",
         d1950,
         "j.crn line 3 - a decade line joined to the title line at column 74: read as SITE's 1950 line"},
        {"a title of the decade line's site",
         {published + d1950, d1960},
         rawfmt::IndexStart::decade,
         "Pinus",
         d1950,
         "j.crn line 1 - a decade line joined to the title line at column 26: read as SITE's 1950 line"},
        {"a decade line with a label after its pairs",
         {own + d1950 + "  IND", d1960},
         rawfmt::IndexStart::decade,
         "North ridge",
         d1950 + "  IND",
         "j.crn line 1 - a decade line joined to the title line at column 32: read as SITE's 1950 line"},
        {"a decade line whose fields run together (depths over 99)",
         {own + idxr_decade("SITE", 1950, 150), d1960},
         rawfmt::IndexStart::decade,
         "North ridge",
         idxr_decade("SITE", 1950, 150),
         "j.crn line 1 - a decade line joined to the title line at column 32: read as SITE's 1950 line"},
        {"no decade line joined: the next line is the first",
         {own + " 1950 1960 " + options, d1950},
         rawfmt::IndexStart::decade,
         "North ridge 1950 196",
         d1950,
         ""},
        {"a tail of numbers without data is no decade line",
         {own + "SITE  1950" + std::string(10 * 7, ' ').replace(0, 7, "9990  0"), d1960},
         rawfmt::IndexStart::decade,
         "North ridgeSITE  195",
         d1960,
         ""},
        {"a tail of fewer than ten pairs is no decade line",
         {own + d1950.substr(0, 70), d1960},
         rawfmt::IndexStart::decade,
         "North ridgeSITE  195",
         d1960,
         ""},
        {"a title ending in a year, padded with blanks, is no decade line",
         {own + "  1992" + std::string(80, ' '), d1950},
         rawfmt::IndexStart::decade,
         "North ridge  1992",
         d1950,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t taken = 0;
        std::string line = c.lines[taken++];
        int at = 1;
        const auto next = [&](int& status) {
            if (taken >= c.lines.size()) {
                status = -1;
                line.clear();
                return false;
            }
            line = c.lines[taken++];
            ++at;
            status = 0;
            return true;
        };
        // Heard only: whatever display another test left waits for no key here.
        core::set_message_display([](const std::string&) {});
        testsupport::Heard heard;
        const rawfmt::IndexHead h = rawfmt::chronology_start(line, at, next, "j.crn");
        core::set_message_display({});
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.name, c.name);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(heard.said(),
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
}

// A title line of codes that reads as numbers (no word among them) is a title line in a title of the
// published layout (the site and the line's number before each line): the chronology is read with
// its title's name, nothing said. Another line of numbers of that layout (its site first) that is no
// decade line by its columns, between the name line and a title line of text of the site, is a title
// line too, passed over and said with its line; the chronology it stands in is read, not refused.
// A line of numbers not numbered in its place where the first decade line may stand (the next line
// no title line of text), one where the lines do not all begin with the site, and a damaged decade
// line, stay a damaged decade line where the first was due.
TEST(IndexWalk, ATitleLineOfCodesIsNoDamagedDecadeLine) {
    const std::string d1950 = idxr_decade("SITE", 1950), d1960 = idxr_decade("SITE", 1960);
    const std::string name = "SITE   1 A site     Pinus chronology", text = "SITE   3 Synthetic title";
    // "SITE   2 ..." and "SITE   3 ...": numbered in column 8.
    const std::string codes = "SITE   2 1050 6512 2401 1950 1969";
    const std::string other = "OTHER  2" + codes.substr(8), bare = "  1050 6512 2401 1950 1969",
                      unnumbered = "SITE   1050 6512 2401 1950 1969";
    const auto passed = [](const std::string& line) {
        return "t.crn line 2 - a line of numbers between title lines passed over: \"" + line.substr(0, 24) +
               "\"";
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        rawfmt::IndexMet met;
        int at; // the first decade line read, or the line that does not read
        std::string said;
    } cases[] = {
        {"codes as the second line", {name, codes, text, d1950, d1960}, rawfmt::IndexMet::read, 4, ""},
        {"codes as the third line",
         {name, text, std::string(codes).replace(7, 1, "3"), d1950, d1960},
         rawfmt::IndexMet::read,
         4,
         ""},
        {"codes as the second line, numbered 3",
         {name, std::string(codes).replace(7, 1, "3"), text, d1960},
         rawfmt::IndexMet::read,
         4,
         passed(std::string(codes).replace(7, 1, "3"))},
        {"codes unnumbered", {name, unnumbered, text, d1960}, rawfmt::IndexMet::read, 4, passed(unnumbered)},
        // Not the published layout: the site not on every line.
        {"codes of another site", {name, other, text, d1960}, rawfmt::IndexMet::damaged, 2, ""},
        {"codes without a site", {name, bare, text, d1960}, rawfmt::IndexMet::damaged, 2, ""},
        {"a title line of text without the site",
         {name, unnumbered, "Synthetic title", d1960},
         rawfmt::IndexMet::damaged,
         2,
         ""},
        {"codes numbered 3 before the first decade line",
         {name, std::string(codes).replace(7, 1, "3"), d1960},
         rawfmt::IndexMet::damaged,
         2,
         ""},
        {"a damaged decade line",
         {name, std::string(d1950).replace(12, 1, "x"), text, d1960},
         rawfmt::IndexMet::damaged,
         2,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GivenLines read{c.lines};
        std::vector<std::string> said;
        rawfmt::IndexBlock b;
        ASSERT_NO_FATAL_FAILURE(first_block(read, "t.crn", rawfmt::kBankRules, false, b, said));
        ASSERT_EQ(b.met, c.met);
        EXPECT_EQ(b.name, "Pinus chronology");
        EXPECT_EQ(said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        if (c.met == rawfmt::IndexMet::read) {
            EXPECT_EQ(b.first_line, c.at);
            EXPECT_EQ(b.chron.first, c.lines[static_cast<std::size_t>(c.at - 1)] == d1950 ? 1950 : 1960);
            EXPECT_EQ(b.chron.rows.size(), 10 * (c.lines.size() - static_cast<std::size_t>(c.at) + 1));
        } else {
            EXPECT_EQ(b.bad_at, c.at);
            EXPECT_EQ(b.site, rawfmt::index_site_name(c.lines[1])); // the site of the line refused
        }
    }
}

// Where SITE's 1960 line is due after its 1950 line (both programs read by decades): a line
// holding that site and year with a blank moved inside them is a damaged line of the chronology,
// the second; a decade line of another site, a real code ending in a digit included, ends the
// chronology (said as another site's where the decade was due), as does a closing line of no
// data.
TEST(IndexChronology, ASiteOrYearWithABlankMovedInsideIsADamagedLine) {
    const std::string d1950 = idxr_decade("SITE", 1950);
    std::string nodata = "SITE 1 960";
    for (int k = 0; k < 10; ++k)
        nodata += "9990  0";
    const struct {
        std::string second;
        rawfmt::IndexEnd end;
        int at;
        std::string other;
        std::size_t rows;
    } cases[] = {
        {idxr_decade("SITE", 1960), rawfmt::IndexEnd::eof, 0, "", 20},
        {idxr_decade("SITE 1", 960), rawfmt::IndexEnd::bad_line, 2, "", 10},
        {"SIT E 1960" + idxr_decade("", 0).substr(10), rawfmt::IndexEnd::next, 0, "SIT E", 10},
        {idxr_decade("SITE 1", 1960), rawfmt::IndexEnd::next, 0, "SITE 1", 10},
        {idxr_decade("SITE 1", 970), rawfmt::IndexEnd::next, 0, "", 10},
        {idxr_decade("SITE 1", 950), rawfmt::IndexEnd::next, 0, "", 10},
        {nodata, rawfmt::IndexEnd::next, 0, "", 10},
    };
    for (const rawfmt::IndexFirst first : {rawfmt::IndexFirst::place, rawfmt::IndexFirst::fillers})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.second);
            GivenLines lines{{c.second}};
            std::string line = d1950;
            rawfmt::IndexChron ch;
            rawfmt::index_chron(line, std::ref(lines),
                                {first, rawfmt::IndexNext::decades, rawfmt::IndexTail::last_rows, 100, false},
                                ch);
            EXPECT_EQ(ch.end, c.end);
            EXPECT_EQ(ch.at, c.at);
            EXPECT_EQ(ch.other, c.other);
            EXPECT_EQ(ch.first, 1950);
            EXPECT_EQ(ch.rows.size(), c.rows);
        }
}

// What follows column 80 is passed over unless it is damage, by one rule: a digit right after
// column 80 (a depth pushed past its columns) or a decade line with data (the next line joined);
// a label, a year after it or a decade line of no data is text. A line that does not read is
// named by its first field that breaks, as the raw readers name a field.
TEST(IndexLine, TextPastColumn80AndTheFieldThatBreaksALine) {
    const std::string d = idxr_decade("SITE", 1950); // values 1000 + k, depths 12
    std::string nodata = "SITE  1960";
    for (int k = 0; k < 10; ++k)
        nodata += "9990  0";
    const auto with = [&](int col, char c) {
        std::string l = d;
        l[static_cast<std::size_t>(col - 1)] = c;
        return l;
    };
    const struct {
        std::string line;
        bool reads;
        std::string tail, fault;
    } cases[] = {
        {d + "  IND  123", true, "IND  123", ""},
        {d + "  IND 17", true, "IND 17", ""},
        {d + "  IND", true, "", ""},
        {d + " " + nodata, true, nodata, ""},
        {d + "  " + idxr_decade("SITE", 1960), false, idxr_decade("SITE", 1960),
         "text past column 80 \"SITE  196010\""},
        {d + "5", false, "5", "text past column 80 \"5\""},
        {with(9, 'x'), false, "", "year (columns 7-10) \"19x0\": no number, \"x\" at column 9"},
        {with(28, 'x'), false, "", "value 3 (columns 25-28) \"100x\": no number, \"x\" at column 28"},
        {with(16, 'x'), false, "", "depth 1 (columns 15-17) \" x2\": no number, \"x\" at column 16"},
        {" " + d, false, "2", "depth 1 (columns 15-17) \"0 1\": a blank between digits at column 16"},
        {idxr_decade("SITE 1", 960), true, "",
         "columns 1-10 \"SITE 1 960\": no site and year of a decade line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        rawfmt::IndexLine l;
        EXPECT_EQ(rawfmt::parse_index(c.line, l), c.reads);
        EXPECT_EQ(rawfmt::index_tail(c.line), c.tail);
        if (!c.fault.empty())
            EXPECT_EQ(rawfmt::index_fault(c.line), c.fault);
    }
}

// A writer that numbers what it adds reads a file's chronologies up to the limit it needs and no
// further (no count of lines then); without a limit, the whole file.
// A decade line whose site and year stand one column right (a blank added among columns 1-10) is
// read without that blank, said with its line: a chronology's first line where the line after is
// its site's next decade (a title's name kept), a later line where it then is the decade due (one
// chronology, as said). Otherwise it stays a damaged line, refused: the next chronology read.
TEST(IndexWalk, ADecadeLineShiftedByABlankIsReadAndSaid) {
    const std::string d1950 = idxr_decade("TST001", 1950), d1960 = idxr_decade("TST001", 1960),
                      d1970 = idxr_decade("TST001", 1970);
    const auto shifted = [](const std::string& d, std::size_t at) {
        return d.substr(0, at) + " " + d.substr(at);
    };
    const auto said = [](int line, const std::string& cols, int at, int year) {
        return "s.crn line " + std::to_string(line) + " - \"" + cols +
               "\": the site and year one column right of their fields (a blank added at column " +
               std::to_string(at) + "?), read as TST001's " + std::to_string(year) + " line";
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::string name;
        int first, first_line;
        std::size_t rows;
        std::vector<std::string> said;
    } cases[] = {
        {"a first line, a blank before the site",
         {shifted(d1950, 0), d1960},
         "TST001",
         1950,
         1,
         20,
         {said(1, " TST0011950", 1, 1950)}},
        {"a first line, a blank inside the year",
         {shifted(d1950, 8), d1960},
         "TST001",
         1950,
         1,
         20,
         {said(1, "TST00119 50", 9, 1950)}},
        {"a titled chronology's first line",
         {std::string(20, ' ') + "Forest name", shifted(d1950, 0), d1960},
         "Forest name",
         1950,
         2,
         20,
         {said(2, " TST0011950", 1, 1950)}},
        {"a later line, a blank before the site",
         {d1950, shifted(d1960, 0), d1970},
         "TST001",
         1950,
         1,
         30,
         {said(2, " TST0011960", 1, 1960)}},
        {"a later line, a blank after the site (year 196)",
         {d1950, shifted(d1960, 6), d1970},
         "TST001",
         1950,
         1,
         30,
         {said(2, "TST001 1960", 7, 1960)}},
        {"a later line, a blank inside the year",
         {d1950, shifted(d1960, 8), d1970},
         "TST001",
         1950,
         1,
         30,
         {said(2, "TST00119 60", 9, 1960)}},
        // The line after is no next decade of the site: the line is refused, the next read.
        {"not followed by its next decade", {shifted(d1950, 0), d1970}, "TST001", 1970, 2, 10, {}},
        {"followed by another site's decade",
         {shifted(d1950, 0), idxr_decade("OTH001", 1960)},
         "OTH001",
         1960,
         2,
         10,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GivenLines read{c.lines};
        std::vector<std::string> heard;
        rawfmt::IndexBlock b;
        ASSERT_NO_FATAL_FAILURE(first_block(read, "s.crn", rawfmt::kBankRules, true, b, heard));
        ASSERT_EQ(b.met, rawfmt::IndexMet::read);
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.first_line, c.first_line);
        EXPECT_EQ(b.chron.first, c.first);
        EXPECT_EQ(b.chron.rows.size(), c.rows);
        EXPECT_EQ(b.chron.end, rawfmt::IndexEnd::eof);
        EXPECT_EQ(heard, c.said);
    }
}

// A decade line of another site shifted by a blank where the chronology's next decade is due is
// no line of the chronology: the chronology ends before it, and it begins the other site's
// chronology, read without the blank and said as that site's line.
TEST(IndexWalk, AnotherSitesShiftedLineEndsTheChronology) {
    const std::string other = " " + idxr_decade("OTH001", 1960); // the blank added at column 1
    GivenLines read{{idxr_decade("TST001", 1950), other, idxr_decade("OTH001", 1970)}};
    std::string in_hand;
    std::vector<std::string> said;
    rawfmt::IndexWalk walk(in_hand, std::ref(read), "s.crn", rawfmt::kBankRules,
                           [&](const std::string& t) { said.push_back(t); });
    int status = 0;
    ASSERT_TRUE(walk.begin(status));
    std::vector<std::pair<std::string, std::size_t>> chronologies;
    for (rawfmt::IndexBlock b; walk.next(b);)
        if (b.met == rawfmt::IndexMet::read)
            chronologies.emplace_back(b.name + " " + std::to_string(b.chron.first), b.chron.rows.size());
    EXPECT_EQ(chronologies,
              (std::vector<std::pair<std::string, std::size_t>>{{"TST001 1950", 10}, {"OTH001 1960", 20}}));
    EXPECT_EQ(said,
              std::vector<std::string>{"s.crn line 2 - \" OTH0011960\": the site and year one column right "
                                       "of their fields (a blank added at column 1?), read as OTH001's 1960 "
                                       "line"});
}

// A depth whose digit swapped with the blank after it leaves the depth blank and the next value a
// digit longer ("  8 832" as "   8832"): read as written and said with the line, the site, both
// years and the columns. A blank depth of other shapes is no such damage and is read unsaid: a line
// written without depths (values in 7-column fields), one beside 9990, and one before a value
// that does not fill its columns. Likewise a value of one digit swapped with the blank after it
// leaves the value blank beside a depth a digit longer ("   9 39" as "    939"): read as written,
// said; a pair wholly blank is no such damage.
TEST(IndexWalk, ADepthOrValueLeftBlankByADigitMovedIsSaid) {
    const auto line = [](int year, const std::string& pairs) {
        return "TST001" + std::to_string(year) + pairs;
    };
    std::string whole, bare; // ten pairs " 832  8"; ten values of 1832 without depths
    for (int k = 0; k < 10; ++k) {
        whole += " 832  8";
        bare += "1832   ";
    }
    const auto with = [&](std::size_t col, const std::string& text) {
        return std::string(whole).replace(col - 11, text.size(), text);
    };
    const struct {
        const char* what;
        std::string second;
        int value53, depth52; // as read
        std::string said;
    } cases[] = {
        {"written", whole, 832, 8, ""},
        {"a depth's digit moved into the next value", with(29, "   8832"), 8832, 0,
         "d.crn line 2 - TST001: the depth of 1962 blank before the value of 1963 (\" 832   8832\"): read as "
         "written, depth 0 and 8832"},
        {"no depth on the line", bare, 1832, 0, ""},
        {"a blank depth beside 9990", with(25, "9990   8832"), 8832, 0, ""},
        {"a blank depth before a value not filling its columns", with(29, "    832"), 832, 0, ""},
        {"a value's digit moved into its depth", with(25, "    939"), 832, 939,
         "d.crn line 2 - TST001: the value of 1962 blank beside its depth (\"    939\"): read as written, "
         "value 0 "
         "and depth 939"},
        {"a pair wholly blank", with(25, "       "), 832, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GivenLines read{{line(1950, whole), line(1960, c.second)}};
        for (const rawfmt::IndexRules& rules :
             {rawfmt::kBankRules, rawfmt::IndexRules{rawfmt::IndexFirst::place, rawfmt::IndexNext::decades,
                                                     rawfmt::IndexTail::last_rows, 100, false}}) {
            read.taken = 0;
            std::vector<std::string> said;
            rawfmt::IndexBlock b;
            ASSERT_NO_FATAL_FAILURE(first_block(read, "d.crn", rules, false, b, said));
            ASSERT_EQ(b.met, rawfmt::IndexMet::read);
            ASSERT_EQ(b.chron.first, 1950);
            ASSERT_GE(b.chron.rows.size(), 14u);
            EXPECT_EQ(b.chron.rows[13].value, c.value53);
            EXPECT_EQ(b.chron.rows[12].depth, c.depth52);
            EXPECT_EQ(said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        }
    }
    // A first line beginning after its decade's first year leaves the pairs before it blank, depth
    // and value: a value filling its columns after them is no depth's digit.
    std::string late = line(1953, std::string(21, ' '));
    for (int k = 3; k < 10; ++k)
        late += "1832  8";
    GivenLines read{{late, line(1960, whole)}};
    std::vector<std::string> said;
    rawfmt::IndexBlock b;
    ASSERT_NO_FATAL_FAILURE(first_block(read, "d.crn", rawfmt::kBankRules, false, b, said));
    ASSERT_EQ(b.met, rawfmt::IndexMet::read);
    ASSERT_EQ(b.chron.first, 1953);
    ASSERT_GE(b.chron.rows.size(), 2u);
    EXPECT_EQ(b.chron.rows[0].value, 1832);
    EXPECT_EQ(b.chron.rows[0].depth, 8);
    EXPECT_EQ(said, std::vector<std::string>{});
}

// A decade line that a CR inside it split where its site or year stands (the part before the CR no
// decade line) is read with the line after it as one, said with the line, where the CR ended its
// part and the line after ends otherwise: no chronology of another site or invented years, no
// decade lost, whatever year of the site the two make (a later decade than due: the decades
// between read as years without data). In a file whose lines all end with a lone CR a CR cannot be
// told from a line end, nor where the part after the CR ends with a lone CR itself: there, as
// after an LF, only the shape joins the two (the site's decade due, below), and a later decade's
// line stays apart.
TEST(IndexWalk, ADecadeLineSplitByACrInItsSiteOrYearIsReadAsOne) {
    const std::string d1950 = idxr_decade("ABC", 1950), d1960 = idxr_decade("ABC", 1960),
                      d1970 = idxr_decade("ABC", 1970);
    const std::string next = idxr_decade("DEF", 1950);
    const std::string joined =
        "t.crn line 2 - the 1960 line goes on in line 3 (a line end inside it): read as one line";
    const std::string later =
        "t.crn line 2 - the 1970 line goes on in line 3 (a line end inside it): read as "
        "one line\nt.crn line 3 - no decade line for 1960 to 1969, read as years without data";
    const struct {
        const char* what;
        std::string text;
        std::size_t rows; // of ABC
        std::string said; // of ABC ("" none; lines apart by "\n")
        int next_first;   // the line DEF's first decade line is read at (0: not read)
    } cases[] = {
        {"in the site", d1950 + "\n" + d1960.substr(0, 2) + "\r" + d1960.substr(2) + "\n" + next + "\n", 20,
         joined, 4},
        {"in the year", d1950 + "\n" + d1960.substr(0, 8) + "\r" + d1960.substr(8) + "\n" + next + "\n", 20,
         joined, 4},
        {"the last line of the file", d1950 + "\r\n" + d1960.substr(0, 6) + "\r" + d1960.substr(6), 20,
         joined, 0},
        // Text holding a digit after column 80 (passed over on a whole line) bears no join out.
        {"a line with digits after column 80",
         d1950 + "\n" + d1960.substr(0, 2) + "\r" + d1960.substr(2) + "  IND 17\n" + next + "\n", 10, "", 4},
        {"a later decade", d1950 + "\n" + d1970.substr(0, 2) + "\r" + d1970.substr(2) + "\n" + next + "\n",
         30, later, 4},
        {"a later decade, every line ended by a lone CR",
         d1950 + "\r" + d1970.substr(0, 2) + "\r" + d1970.substr(2) + "\r" + next + "\r", 10, "", 4},
        {"a later decade, an LF in its place",
         d1950 + "\n" + d1970.substr(0, 2) + "\n" + d1970.substr(2) + "\n" + next + "\n", 10, "", 4},
        {"a later decade, the part after it ended by a lone CR",
         d1950 + "\n" + d1970.substr(0, 2) + "\r" + d1970.substr(2) + "\r" + next + "\n", 10, "", 4},
    };
    const std::string file = ::testing::TempDir() + "split_by_cr.crn";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.text;
        rawfmt::TextFile in;
        ASSERT_TRUE(in.open(file));
        std::string in_hand;
        std::vector<std::string> said;
        rawfmt::IndexWalk walk(
            in_hand, [&in](std::string& l, int& status) { return rawfmt::read_line(in, l, status); }, "t.crn",
            rawfmt::kBankRules, [&](const std::string& t) { said.push_back(t); });
        walk.lone_cr([&in] { return in.ended_by_cr(); });
        int status = 0;
        ASSERT_TRUE(walk.begin(status));
        rawfmt::IndexBlock b;
        ASSERT_TRUE(walk.next(b));
        ASSERT_EQ(b.met, rawfmt::IndexMet::read);
        EXPECT_EQ(b.chron.first, 1950);
        EXPECT_EQ(b.chron.rows.size(), c.rows);
        if (c.rows == 20)
            EXPECT_EQ(b.chron.rows[10].value, 1000);
        std::string all;
        for (const std::string& t : said)
            all += (all.empty() ? "" : "\n") + t;
        EXPECT_EQ(all, c.said);
        std::vector<int> after; // the first lines of the blocks read after ABC
        while (walk.next(b))
            if (b.met == rawfmt::IndexMet::read)
                after.push_back(b.first_line);
        EXPECT_EQ(after, c.next_first > 0 ? std::vector<int>{c.next_first} : std::vector<int>{});
    }
    std::remove(file.c_str());
}

// A decade line broken in two by a line end inside its site or year (an Enter pressed in an
// editor), in a file of any line ends: the two parts are read as one line, said as a line end
// inside a line, where the shape bears it out: a part shorter than the site and year whose join
// with the line after is the site's decade due (a later line), or a first decade line with data
// followed by its site's next decade. A broken first line without that next decade is said and not
// joined (the part a title line, the rest a damaged line, as without the join). No chronology is
// split in two, no decade lost unsaid.
TEST(IndexWalk, ADecadeLineBrokenByALineEndInItsSiteOrYearIsReadAsOne) {
    const std::string d1650 = idxr_decade("CRN2", 1650), d1660 = idxr_decade("CRN2", 1660),
                      d1670 = idxr_decade("CRN2", 1670), other = idxr_decade("DEF", 1950),
                      title = std::string(20, ' ') + "North ridge";
    const auto broken = [](const std::string& line, std::size_t at) {
        return std::vector<std::string>{line.substr(0, at), line.substr(at)};
    };
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (const auto& p : parts)
            lines.insert(lines.end(), p.begin(), p.end());
        return lines;
    };
    const auto goes_on = [](int at, int year) {
        return "t.crn line " + std::to_string(at) + " - the " + std::to_string(year) +
               " line goes on in line " + std::to_string(at + 1) +
               " (a line end inside it): read as one line";
    };
    struct Read {
        std::string name;
        int first_line, first;
        std::size_t rows;
        bool operator==(const Read&) const = default;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<Read> read; // the chronologies read, in order
        std::vector<std::string> said;
    } cases[] = {
        {"a later line, in its site",
         join({{d1650}, broken(d1660, 3), {d1670, other}}),
         {{"CRN2", 1, 1650, 30}, {"DEF", 5, 1950, 10}},
         {goes_on(2, 1660)}},
        {"a later line, in its year",
         join({{d1650}, broken(d1660, 8), {d1670, other}}),
         {{"CRN2", 1, 1650, 30}, {"DEF", 5, 1950, 10}},
         {goes_on(2, 1660)}},
        {"the last line, before another site's",
         join({{d1650, d1660}, broken(d1670, 6), {other}}),
         {{"CRN2", 1, 1650, 30}, {"DEF", 5, 1950, 10}},
         {goes_on(3, 1670)}},
        {"the first line of a file",
         join({broken(d1650, 8), {d1660, d1670}}),
         {{"CRN2", 2, 1650, 30}},
         {goes_on(1, 1650)}},
        {"the first line after a title",
         join({{title}, broken(d1650, 1), {d1660, d1670}}),
         {{"North ridge", 3, 1650, 30}},
         {goes_on(2, 1650)}},
        {"the first line of a chronology after another",
         join({{other}, broken(d1650, 4), {d1660, d1670}}),
         {{"DEF", 1, 1950, 10}, {"CRN2", 3, 1650, 30}},
         {goes_on(2, 1650)}},
        // Nothing bears a first line's join out: said, the lines read as they stand.
        {"a first line followed by a later decade",
         join({{title}, broken(d1650, 3), {d1670}}),
         {{"CRN2", 4, 1670, 10}}, // the lines before it a damaged chronology, refused by the readers
         {"t.crn line 2 - \"CRN\": with line 3 it would make CRN2's 1650 line (a line end inside it?), but "
          "no CRN2 line of 1660 follows: not joined"}},
        {"a blank line between the parts",
         join({{title}, {d1650.substr(0, 3), ""}, {d1650.substr(3)}, {d1660}}),
         {{"CRN2", 5, 1660, 10}},
         {}},
    };
    const std::string file = ::testing::TempDir() + "broken_by_a_line_end.crn";
    for (const std::string eol : {"\n", "\r\n", "\r"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (eol == "\n" ? ", LF" : eol == "\r" ? ", CR" : ", CR LF"));
            {
                std::ofstream out(file, std::ios::binary);
                for (const std::string& l : c.lines)
                    out << l << eol;
            }
            rawfmt::TextFile in;
            ASSERT_TRUE(in.open(file));
            std::string in_hand;
            std::vector<std::string> said;
            rawfmt::IndexWalk walk(
                in_hand, [&in](std::string& l, int& status) { return rawfmt::read_line(in, l, status); },
                "t.crn", rawfmt::kBankRules, [&](const std::string& t) { said.push_back(t); });
            walk.lone_cr([&in] { return in.ended_by_cr(); });
            int status = 0;
            ASSERT_TRUE(walk.begin(status));
            std::vector<Read> read;
            for (rawfmt::IndexBlock b; walk.next(b);)
                if (b.met == rawfmt::IndexMet::read)
                    read.push_back({b.name, b.first_line, b.chron.first, b.chron.rows.size()});
            EXPECT_EQ(read, c.read);
            EXPECT_EQ(said, c.said);
        }
    std::remove(file.c_str());
}

TEST(IndexFileWalk, StopsAtItsLimit) {
    const std::string file = ::testing::TempDir() + "walk_limit_" + std::to_string(getpid()) + ".crn";
    {
        std::ofstream out(file);
        for (const char* site : {"AAA", "BBB", "CCC"})
            out << std::string(20, ' ') << site << "\n"
                << idxr_decade(site, 1950) << "\n"
                << idxr_decade(site, 1960) << "\n";
    }
    const rawfmt::IndexFileWalk all = rawfmt::walk_index_file(file);
    EXPECT_TRUE(all.opened);
    EXPECT_FALSE(all.full);
    EXPECT_EQ(all.lines, 9);
    ASSERT_EQ(all.read.size(), 3u);
    EXPECT_EQ(all.read[2].start, 7);
    EXPECT_EQ(all.read[2].first_line, 8);
    const rawfmt::IndexFileWalk two = rawfmt::walk_index_file(file, 2);
    EXPECT_TRUE(two.opened);
    EXPECT_TRUE(two.full);
    EXPECT_EQ(two.lines, 0);
    ASSERT_EQ(two.read.size(), 2u);
    EXPECT_EQ(two.read[1].name, "BBB");
    EXPECT_EQ(two.read[1].first_line, 5);
    const rawfmt::IndexFileWalk four = rawfmt::walk_index_file(file, 4);
    EXPECT_FALSE(four.full);
    EXPECT_EQ(four.lines, 9);
    std::remove(file.c_str());
}

} // namespace
