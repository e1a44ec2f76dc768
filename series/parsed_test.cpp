// What a parse gives the readers: each series' widths where the reader keeps them (its own
// vector, or the store's pool from the first free position), widths just below 0 mm read as a
// measured 0, and a mean no tree grows said.
#include "series/parsed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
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

} // namespace
