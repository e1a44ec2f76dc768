// The raw layouts under lone-CR line ends: a file whose lines all end with a lone CR reads as its
// twin with LF line ends, series, values and messages alike, its last line ended or not. A CR
// inside a line cannot be told from a line end there, so nothing is joined that the twin keeps
// apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/message.h"
#include "series/compact_read.h"
#include "series/heidel_read.h"
#include "series/layout.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"
#include "series/tucson_read.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/workdir.h"

namespace {

// A file's reading by the parse of the layout found for it: each series' name, first year and
// widths, then what was said.
std::vector<std::string> reading(const std::string& text) {
    core::reset_displays(); // messages go to the hook and stderr, whatever an earlier test installed
    testsupport::WorkDir dir("lineends_");
    fixtures::write_file("f.rwl", text);
    rawfmt::TextFile in;
    EXPECT_TRUE(in.open("f.rwl"));
    const rawfmt::Found f = rawfmt::find_layout(in);
    EXPECT_TRUE(in.open("f.rwl"));
    const testsupport::Heard heard;
    rawfmt::Problems problems("f.rwl");
    rawfmt::StoreRoom room;
    room.series = 10;
    room.rings = 1000;
    rawfmt::Parsed got;
    std::vector<std::string> out{"layout " + std::to_string(static_cast<int>(f.layout))};
    if (f.layout == rawfmt::Layout::tucson)
        rawfmt::parse_tucson_file(in, "f.rwl", f.skip, {}, room, problems, got);
    else if (f.layout == rawfmt::Layout::compact)
        rawfmt::parse_compact(in, "f.rwl", {}, room, problems, got);
    else if (f.layout == rawfmt::Layout::heidelberg)
        rawfmt::parse_heidel(in, "f.rwl", {}, room, problems, got);
    problems.close();
    for (const rawfmt::ParsedSeries& s : got.series) {
        std::string l = s.name + " " + std::to_string(s.first) + ":";
        for (double w : s.mm)
            l += " " + std::to_string(w);
        out.push_back(l);
    }
    for (const std::string& m : heard.said())
        out.push_back("said: " + m);
    return out;
}

std::string with_ends(std::string text, char end) {
    for (char& c : text)
        c = c == '\n' ? end : c;
    return text;
}

// Each layout's file, with lines that a CR inside a line would join (a short line of values that
// the next completes, a key line and a word after it, a line of values by blanks and the rest of
// it), and a file of each layout as written.
TEST(LineEnds, AFileOfLoneCrLineEndsReadsAsItsLfTwin) {
    const std::string compact_head =
        "      10=N    1900=I ABC                                            -2(5F4.0)~\n";
    const struct {
        const char* what;
        std::string text;
        std::size_t series; // read from the LF twin
    } cases[] = {
        {"Tucson",
         "ABC001  1956   100   200   300   400\nABC001  1960   110   999\n"
         "ABC002  1957   210   220   230\nABC002  1960   240   999\n",
         2},
        {"compact",
         compact_head + " 100 200 300 400 500\n 600 700 800 9001000\n" +
             "       2=N    1950=I ABD                                            -2(5F4.0)~\n 100 200\n",
         2},
        {"compact, a short line before the last",
         compact_head + " 100 200 300 400 500\n 600 700 800\n 9001000\n", 0},
        {"compact, a short line before another",
         compact_head + " 100 200 300\n 400 500\n 600 700 800 9001000\n", 0},
        {"Heidelberg",
         "HEADER:\nKeyCode=ABC\nRemark\nDateBegin=1900\nLength=5\nUnit=1/100 mm\nDATA:Tree\n"
         " 100 110 120 \n130 140\nHEADER:\nKeyCode=ABD\nD\nateBegin=1900\nDateEnd=1902\n"
         "Length=3\nUnit=1/100 mm\nDATA:Tree\n   100   200   300\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lf = reading(c.text);
        const auto series = std::count_if(lf.begin() + 1, lf.end(),
                                          [](const std::string& l) { return !l.starts_with("said: "); });
        EXPECT_EQ(series, static_cast<long>(c.series));
        EXPECT_EQ(reading(with_ends(c.text, '\r')), lf);
        // The last line without its line end, in both.
        const std::string unended = c.text.substr(0, c.text.size() - 1);
        EXPECT_EQ(reading(with_ends(unended, '\r')), reading(unended));
    }
}

} // namespace
