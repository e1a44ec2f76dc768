// Finding a file's layout from its first lines.
#include "series/layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "series/text_file.h"

namespace {

// A decade line of site `site`: the year, then ten pairs of value 1000 + k and depth 12.
std::string decade(const std::string& site, int year) {
    char head[16];
    std::snprintf(head, sizeof head, "%-6.6s%4d", site.c_str(), year);
    std::string s = head;
    for (int k = 0; k < 10; ++k) {
        char pair[8];
        std::snprintf(pair, sizeof pair, "%4d%3d", 1000 + k, 12);
        s += pair;
    }
    return s;
}

rawfmt::Found found_in(const std::string& text) {
    const std::string path = ::testing::TempDir() + "layout_test_" + std::to_string(getpid()) + ".crn";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    rawfmt::TextFile in;
    EXPECT_TRUE(in.open(path));
    const rawfmt::Found f = rawfmt::find_layout(in);
    std::remove(path.c_str());
    return f;
}

// A chronology file whose first chronology is damaged from its first decade line on is found past
// it, where the next chronology's decade line follows the damaged lines after up to four lines of
// no numbers (a line split off, the next chronology's three title lines), with its title lines or
// without; the reader starts at the damaged line.
TEST(Layout, ChronologyFoundPastADamagedFirstChronology) {
    std::string word = decade("ABC", 1950);
    word[16] = 'x'; // depth 1 "1 x"
    std::string word60 = decade("ABC", 1960);
    word60[16] = 'x';
    const std::string damaged = word + "\n" + word60 + "\n";
    const std::string def = decade("DEF", 1900) + "\n" + decade("DEF", 1910) + "\n";
    const struct {
        const char* what;
        std::string text;
        rawfmt::Layout layout;
        int skip;
    } cases[] = {
        {"no line between", damaged + def, rawfmt::Layout::index, 0},
        {"three title lines", damaged + "DEF   1 A site\nDEF   2 Pinus\nDEF   3 notes\n" + def,
         rawfmt::Layout::index, 0},
        {"four lines of no numbers", damaged + "  STD\nDEF   1 A site\nDEF   2 Pinus\nDEF   3 notes\n" + def,
         rawfmt::Layout::index, 0},
        {"titled first chronology, four lines",
         "ABC   1 A site\nABC   2 Pinus\nABC   3 notes\n" + damaged +
             "  STD\nDEF   1 A site\nDEF   2 Pinus\nDEF   3 notes\n" + def,
         rawfmt::Layout::index, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const rawfmt::Found f = found_in(c.text);
        EXPECT_EQ(f.layout, c.layout);
        if (c.layout == rawfmt::Layout::index)
            EXPECT_EQ(f.skip, c.skip);
    }
}

} // namespace
