// What a parse gives the readers: each series' widths where the reader keeps them (its own
// vector, or the store's pool from the first free position), widths just below 0 mm read as a
// measured 0, and a mean no tree grows said.
#include "series/parsed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "series/problems.h"

namespace {

// A file's problems told straight into `said`.
rawfmt::Problems told(std::vector<std::string>& said) {
    return rawfmt::Problems("f.fh", rawfmt::Report{[&said](const std::string& t) { said.push_back(t); },
                                                   [&said](std::string_view l, std::string_view n, int) {
                                                       said.push_back(std::string(l) + std::string(n));
                                                       return true;
                                                   }});
}

rawfmt::ParsedSeries series(const std::string& name, int line) {
    rawfmt::ParsedSeries s;
    s.name = name;
    s.first = 1900;
    s.line = line;
    return s;
}

// Hand-worked widths at the edge of the ring flags' rounding: -0.0005 mm rounds to -0.001 (a
// missing ring, kept as written), -0.0004999 mm to 0.000 (a measured 0), 0 is measured. The mean
// of the measured widths leaves the missing ring out and counts the measured 0s: (0 + 0 + w) / 3.
// Over 100 mm it is said with the series' line; 100 mm itself a tree may grow.
TEST(GiveSeries, WidthsJustBelowZeroAndTheWidestMeanInOnePass) {
    struct Case {
        double last;                   // the fourth width, mm
        std::vector<double> mm;        // the widths given
        std::vector<std::string> said; // at the file's close, in order
    };
    const std::string zeroed = "f.fh - widths between -0.0005 and 0 mm read as 0 in S";
    const std::vector<Case> cases = {
        {301.0,
         {-0.0005, 0.0, 0.0, 301.0},
         {"f.fh line 7 - S: a mean ring width of 100.3 mm, wider than any tree grows: is its unit right?",
          zeroed}},
        {300.0, {-0.0005, 0.0, 0.0, 300.0}, {zeroed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        const std::vector<double> widths = {-0.0005, -0.0004999, 0.0, c.last};
        std::vector<std::string> said;
        rawfmt::Problems problems = told(said);
        rawfmt::Parsed out;
        rawfmt::give_series(
            "f.fh", series("S", 7), 4, [&](int j) { return widths[static_cast<std::size_t>(j - 1)]; },
            problems, out);
        problems.close();
        ASSERT_EQ(out.series.size(), 1u);
        EXPECT_EQ(out.series[0].rings, 4);
        EXPECT_EQ(out.series[0].mm, c.mm);
        EXPECT_EQ(said, c.said);
    }
}

// Into a pool: each series' widths follow the last from the pool's position 1, the positions
// after them untouched; a series of missing rings only, or of none, says no mean; -0 mm is a
// measured width, not a small negative.
TEST(GiveSeries, IntoAPoolSeriesFollowOneAnother) {
    core::Vec1<double> store(8, 9.5);
    std::vector<std::string> said;
    rawfmt::Problems problems = told(said);
    rawfmt::Parsed out;
    out.into(core::Span1<double>(store, 2, 6)); // store positions 2 .. 7
    const std::vector<double> a = {1.25, -0.0, 250.0}, b = {-1.0, -9.99};
    rawfmt::give_series(
        "f.fh", series("A", 1), 3, [&](int j) { return a[static_cast<std::size_t>(j - 1)]; }, problems, out);
    rawfmt::give_series(
        "f.fh", series("E", 4), 0, [](int) { return 1000.0; }, problems, out);
    rawfmt::give_series(
        "f.fh", series("B", 9), 2, [&](int j) { return b[static_cast<std::size_t>(j - 1)]; }, problems, out);
    problems.close();
    EXPECT_EQ(out.used, 5);
    ASSERT_EQ(out.series.size(), 3u);
    EXPECT_EQ(out.series[0].rings, 3);
    EXPECT_EQ(out.series[1].rings, 0);
    EXPECT_EQ(out.series[2].rings, 2);
    for (const rawfmt::ParsedSeries& s : out.series)
        EXPECT_TRUE(s.mm.empty()) << s.name;
    const std::vector<double> want = {9.5, 1.25, -0.0, 250.0, -1.0, -9.99, 9.5, 9.5};
    EXPECT_EQ(std::vector<double>(store.begin(), store.end()), want);
    EXPECT_TRUE(std::signbit(store(3)));
    EXPECT_EQ(said, std::vector<std::string>{});
}

// A series given where the store's room for series ends with it: the reader stops, the series
// named to the store, and what the file holds after it said from the line the rest begins on.
// The rest is counted only then; a file that holds nothing more is not cut, one whose count a
// read error cut short is. A last year after this one is said with the line that gives it.
TEST(GiveToStore, TheLastRoomForSeriesCutsTheRestOfTheFile) {
    struct Case {
        int series_room;
        rawfmt::RestAt rest;
        bool more; // the store takes more series
        std::vector<std::string> said;
    };
    const std::string cut = "f.fh - the store holds no more series; from line 9 on, ";
    const Case cases[] = {
        {2,
         {9, {1, 4, -1}},
         true,
         {"f.fh - years after this one, read as written: S (line 5) ends in 2991; are the years right?"}},
        {1,
         {9, {1, 4, -1}},
         false,
         {cut + "1 more series (4 lines) not read",
          "f.fh - years after this one, read as written: S (line 5) ends in 2991; are the years right?",
          "f.fh - 1 of 2 series not read"}},
        {1,
         {9, {0, 0, -1}},
         false,
         {"f.fh - years after this one, read as written: S (line 5) ends in 2991; are the years right?"}},
        {1,
         {9, {0, 0, 5}},
         false,
         {cut + "at least 0 more series (0 lines) not read",
          "f.fh - years after this one, read as written: S (line 5) ends in 2991; are the years right?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.empty() ? "" : c.said.front());
        std::vector<std::string> said;
        rawfmt::Problems problems = told(said);
        rawfmt::Parsed out;
        rawfmt::StoreRoom room;
        room.series = c.series_room;
        room.rings = 100;
        std::string last;
        room.last_taken = [&last](const std::string& name) { last = name; };
        long used = 10;
        int asked = 0;
        rawfmt::ParsedSeries s = series("S", 3);
        s.first = 2990;
        const bool more = rawfmt::give_to_store(
            "f.fh", std::move(s), 2, [](int) { return 1.5; }, 5, room, used, problems, out,
            [&] {
                ++asked;
                return c.rest;
            });
        problems.close();
        EXPECT_EQ(more, c.more);
        EXPECT_EQ(used, 12);
        ASSERT_EQ(out.series.size(), 1u);
        EXPECT_EQ(out.series[0].line, 3);
        EXPECT_EQ(asked, c.more ? 0 : 1);
        EXPECT_EQ(last, c.more ? "" : "S");
        EXPECT_EQ(out.full, !c.more && (c.rest.rest.lines > 0 || c.rest.rest.status != -1));
        EXPECT_EQ(said, c.said);
    }
}

// A series the store's room for rings cannot take: the store told its name as written, the
// message names it trimmed with the room left (none where the rings taken passed the room).
TEST(GiveToStore, NoRoomForASeriesSaysItWithTheRest) {
    struct Case {
        long n, used;
        std::string said;
    };
    const Case cases[] = {
        {30, 70,
         "f.fh - AB12 not read: 30 rings, room for 30; from line 4 on, 2 more series (9 lines) not read"},
        {1, 120,
         "f.fh - AB12 not read: 1 ring, room for 0; from line 4 on, 2 more series (9 lines) not read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> said;
        rawfmt::Problems problems = told(said);
        rawfmt::Parsed out;
        rawfmt::StoreRoom room;
        room.series = 5;
        room.rings = 100;
        std::string told_name;
        room.rings_full = [&told_name](const std::string& name) { told_name = name; };
        rawfmt::say_no_room("f.fh", "AB12    ", c.n, 4, rawfmt::Rest{2, 9, -1}, room, c.used, problems, out);
        EXPECT_EQ(told_name, "AB12    ");
        EXPECT_TRUE(out.full);
        EXPECT_TRUE(problems.explained);
        EXPECT_EQ(said, std::vector<std::string>{c.said});
    }
}

} // namespace

namespace {
// A line's values split at its blanks, as the readers do.
std::vector<std::string_view> words_of_line(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t c = 0;
    while ((c = line.find_first_not_of(" \t", c)) != std::string_view::npos) {
        const std::size_t e = line.find_first_of(" \t", c);
        out.push_back(line.substr(c, e == std::string_view::npos ? std::string_view::npos : e - c));
        c = e;
    }
    return out;
}
} // namespace

// Each line is "   123   145   167   189   201" (6-column fields) with one character lost or
// added: a digit lost or added inside a value moves only its end, a blank lost or added before it
// moves both its ends and is no change of the value's own width.
TEST(WidthChanges, ADigitLostOrAddedToldFromABlankMoved) {
    struct Case {
        const char* line;
        int w;
        std::vector<std::pair<std::size_t, int>> want; // value's place, its end's move
        bool left = false;                             // values written left in their fields
    };
    const Case cases[] = {
        {"   123   145   167   189   201", 6, {}},
        {"   123   145   167   18   201", 6, {{3, -1}}},  // 9 of 189 lost
        {"   123   145   167   1894   201", 6, {{3, 1}}}, // a digit added to 189
        {"   123   145   167  189   201", 6, {}},         // a blank lost before 189
        {"   123   145   167    189   201", 6, {}},       // a blank added before 189
        {"   13   145   167   189   201", 6, {{0, -1}}},  // the first value's digit lost
        {"   123   145   167   189   20", 6, {{4, -1}}},  // the last value's
        {"   123   145   167   89   201", 6, {{3, -1}}},  // a blank or a digit: the usual length says digit
        {"   123   145   167   1   201", 6, {{3, -2}}},   // two digits lost
        {"   123   145\t167   18   201", 6, {}},          // a tab: columns tell nothing
        {"  123  145  167  18  201", 5, {{3, -1}}},       // 5-column fields
        {"  123  145  16  189  201", 5, {{2, -1}}},
        // Written left ("123  145  167  189  201  "): a value's own width shows in the next start.
        {"123  145  167  189  201", 5, {}, true},
        {"123  145  16  189  201", 5, {{2, -1}}, true},  // 7 of 167 lost
        {"123  145  1677  189  201", 5, {{2, 1}}, true}, // a digit added to 167
        {"123  145 167  189  201", 5, {}, true},         // a blank lost before 167
        {"123  145  167  189  20", 5, {}, true},         // the last value tells none
    };
    for (const Case& c : cases) {
        const std::string_view line(c.line);
        const std::vector<rawfmt::WidthChange> got =
            rawfmt::width_changes(line, words_of_line(line), c.w, c.left);
        std::vector<std::pair<std::size_t, int>> seen;
        for (const rawfmt::WidthChange& g : got)
            seen.emplace_back(g.at, g.moved);
        EXPECT_EQ(seen, c.want) << c.line;
    }
}

TEST(WidthChanges, TheNoteNamesYearValueAndWhichEnd) {
    EXPECT_EQ(rawfmt::width_change_note("f.fh", 7, "A ", 1963, 0.18, -1),
              "f.fh line 7 - A: 1963 read as 0.18: it ends a column early, a digit may be lost");
    EXPECT_EQ(rawfmt::width_change_note("f.fh", 7, "A", 1963, 18.94, 1),
              "f.fh line 7 - A: 1963 read as 18.94: it ends a column late, a digit may be added");
    EXPECT_EQ(rawfmt::width_change_note("f.fh", 12, "B", 1700, 0.01, -2),
              "f.fh line 12 - B: 1700 read as 0.01: it ends 2 columns early, digits may be lost");
}
