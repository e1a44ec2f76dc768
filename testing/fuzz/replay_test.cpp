// The readers' cross-check: its line-end conversion, what it takes for a difference nobody said,
// and the fuzz corpus (hand-made reader cases and the inputs fuzzing found) read through it.
#include "testing/fuzz/reader_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::Layout;
using fuzzcheck::Pair;
using fuzzcheck::Series;

TEST(ReaderCheck, LineEndsConvertAsTheReadersSplitLines) {
    struct Case {
        std::string in, lf;
    };
    const std::vector<Case> cases = {
        {"a\nb\n", "a\nb\n"},
        {"a\r\nb", "a\nb"},
        {"a\r\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\n\rb", "a\n\nb"},         // LF then a lone CR: a blank line between
        {"a\r\rb\r\r", "a\n\nb\n\n"}, // CR CR without LF: a line end and a blank line
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(fuzzcheck::with_line_ends(c.in, "\n"), c.lf);
        EXPECT_EQ(fuzzcheck::with_line_ends(fuzzcheck::with_line_ends(c.in, "\r\r\n"), "\n"), c.lf);
    }
}

// What a message names, as the checks read it: a line by its whole number, a name not inside a
// longer one, a year as itself or within a span.
TEST(ReaderCheck, TextsNameLinesNamesAndYears) {
    const std::string t = "in.rwl line 12 - AB1: years 1690 to 1699 (from -20) read as line 3";
    EXPECT_TRUE(fuzzcheck::names_line(t, 12));
    EXPECT_TRUE(fuzzcheck::names_line(t, 3));
    EXPECT_FALSE(fuzzcheck::names_line(t, 1));
    EXPECT_FALSE(fuzzcheck::names_line(t, 2));
    EXPECT_TRUE(fuzzcheck::names_word(t, "AB1"));
    EXPECT_FALSE(fuzzcheck::names_word(t, "AB"));
    EXPECT_FALSE(fuzzcheck::names_word("in.rwl - AB1X not read", "AB1"));
    for (long y : {1690L, 1695L, 1699L, -20L})
        EXPECT_TRUE(fuzzcheck::names_year(t, y)) << y;
    for (long y : {1689L, 1700L, 20L, 169L})
        EXPECT_FALSE(fuzzcheck::names_year(t, y)) << y;
}

// Two readings of three series, alike: Kesta keeps a long name whole where Vimo keeps 8
// characters, and each fills a missing ring with its own estimate.
Pair alike() {
    Pair p;
    p.kesta.took = p.vimo.took = true;
    p.vimo.kind = 3;
    p.kesta.series = {{"A1", 1900, {0.5, 0.6}, {1, 1}},
                      {"LONGNAME12", 1950, {1.0, 0.9, 1.2}, {1, 0, 1}},
                      {"C3", 1801, {0.2}, {1}}};
    p.vimo.series = p.kesta.series;
    p.vimo.series[1].name = "LONGNAME";
    p.vimo.series[1].values[1] = 0.8;
    return p;
}

TEST(ReaderCheck, DifferencesNobodySaidAreFaults) {
    EXPECT_TRUE(fuzzcheck::compare(alike(), Layout::raw).empty());

    struct Case {
        const char* what;
        void (*spoil)(Pair&);
        bool fault;
    };
    const std::vector<Case> cases = {
        {"a series Vimo dropped silently", [](Pair& p) { p.vimo.series.erase(p.vimo.series.begin() + 1); },
         true},
        {"the drop said by name",
         [](Pair& p) {
             p.vimo.series.erase(p.vimo.series.begin() + 1);
             p.vimo.said = {"in.rwl - LONGNAME not read: no end marker"};
         },
         false},
        {"a series only Vimo took, Kesta said the rest of the file unread",
         [](Pair& p) {
             p.kesta.series.pop_back();
             p.kesta.said = {"in.rwl line 9: a line without a name ends the file, 1 line not read"};
         },
         false},
        {"a measured value read otherwise", [](Pair& p) { p.vimo.series[2].values[0] = 0.25; }, true},
        {"one ring of several at ten times its value", [](Pair& p) { p.vimo.series[0].values[1] = 6.0; },
         true},
        {"every ring at ten times its value (units read otherwise)",
         [](Pair& p) {
             p.vimo.series[0].values = {5.0, 6.0};
         },
         true},
        {"every ring at ten times its value, units said without naming the series",
         [](Pair& p) {
             p.vimo.series[0].values = {5.0, 6.0};
             p.vimo.said = {"in.fh - series without a \"Unit=\" line: 1 in 1/1000 mm (mean value above 300)"};
         },
         true},
        {"every ring at ten times its value, the series' units said",
         [](Pair& p) {
             p.vimo.series[0].values = {5.0, 6.0};
             p.kesta.said = {"in.fh - no Unit line, values of A1 read as 1/100 mm"};
         },
         false},
        {"every ring at ten times its value, Kesta's list of names cut short beside Vimo's mean rule",
         [](Pair& p) {
             p.vimo.series[0].values = {0.05, 0.06};
             p.kesta.said = {
                 "in.fh - no Unit line, values of B1, B2, B3, B4, B5, ... (7 in all) read as 1/100 mm"};
             p.vimo.said = {"in.fh - series without a \"Unit=\" line: 1 in 1/1000 mm (mean value above 300)"};
         },
         false},
        {"a ring flagged otherwise", [](Pair& p) { p.kesta.series[0].flags[1] = 0; }, true},
        {"a first year shifted", [](Pair& p) { p.vimo.series[0].first = 1901; }, true},
        {"a series without its first ring in Kesta",
         [](Pair& p) {
             p.kesta.series[1] = {"LONGNAME12", 1951, {0.9, 1.2}, {0, 1}};
         },
         true},
        {"the shift said naming the series",
         [](Pair& p) {
             p.vimo.series[0].first = 1901;
             p.kesta.said = {"in.rwl line 3 - A1 year 1901 where 1900 was due"};
         },
         false},
        {"a message naming another series excuses nothing",
         [](Pair& p) {
             p.vimo.series[0].first = 1901;
             p.kesta.said = {"in.rwl - C3 not read"};
         },
         true},
        {"a name inside a longer name excuses nothing",
         [](Pair& p) {
             p.vimo.series[0].first = 1901;
             p.kesta.said = {"in.rwl line 3 - A1X year 1901 where 1900 was due"};
         },
         true},
        {"a message naming the series but not what differs excuses nothing",
         [](Pair& p) {
             p.vimo.series[0].first = 1901;
             p.kesta.said = {"in.rwl - names cut to 8 characters: A1 as A1"};
         },
         true},
        {"problems beyond those shown excuse nothing",
         [](Pair& p) {
             p.vimo.series[2].values[0] = 0.25;
             p.vimo.said = {"3 more problems in in.rwl"};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair p = alike();
        c.spoil(p);
        EXPECT_EQ(!fuzzcheck::compare(p, Layout::raw).empty(), c.fault);
    }
}

TEST(ReaderCheck, ChronologiesCompareByTheirYearsWithData) {
    // Kesta's first of two blocks against Vimo's column: Vimo keeps no name and drops trailing
    // years without data.
    Pair p;
    p.kesta.took = p.vimo.took = true;
    p.vimo.kind = 4;
    p.kesta.series = {{"SITE", 1950, {0.9, 9.99, 1.1, 9.99}, {5, 0, 6, 0}}, {"NEXT", 1700, {1.0}, {1}}};
    p.vimo.series = {{"", 1950, {0.9, 1.0, 1.1}, {5, 0, 6}}};
    EXPECT_TRUE(fuzzcheck::compare(p, Layout::chron).empty());
    p.vimo.series[0].flags[2] = 7;
    EXPECT_FALSE(fuzzcheck::compare(p, Layout::chron).empty());
    p.vimo.series[0].flags[2] = 6;
    // Shifted by ten years: a note on another matter excuses nothing; one naming the chronology's
    // line and the year does.
    p.vimo.series[0].first = 1960;
    EXPECT_FALSE(fuzzcheck::compare(p, Layout::chron).empty());
    p.kesta.said = {"in.crn line 9 - a name line without decade lines, not read"};
    EXPECT_FALSE(fuzzcheck::compare(p, Layout::chron).empty());
    p.kesta.said = {"in.crn line 2 - the values of the 1950 line read from 1960"};
    EXPECT_TRUE(fuzzcheck::compare(p, Layout::chron).empty());
    // A year named without the chronology or a line excuses nothing.
    p.kesta.said = {"the values of 1950 read from 1960"};
    EXPECT_FALSE(fuzzcheck::compare(p, Layout::chron).empty());
}

// Every corpus file read as a raw file and as a chronology file, under every line end (the
// folder TR_FUZZ_REPLAY names in place of the corpus: the inputs of a fuzzing run). The corpus
// holds the hand-made cases (named files) and the inputs that a merge of the targets' corpora
// (libFuzzer's -merge=1, raw_fuzz then chron_fuzz) kept for the coverage they add. Read in
// slices (every kSlices-th file of the sorted list), a test each, so that the reading spreads
// over the program's parts.
constexpr int kSlices = 6;

class CorpusSlice : public ::testing::TestWithParam<int> {};

TEST_P(CorpusSlice, ReadsAlike) {
    const char* other = std::getenv("TR_FUZZ_REPLAY");
    const fs::path dir = other != nullptr ? fs::path(other) : fs::path(TR_SOURCE_DIR) / "testing/fuzz/corpus";
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            all.push_back(e.path());
    std::sort(all.begin(), all.end());
    ASSERT_FALSE(all.empty()) << dir;
    std::vector<fs::path> files;
    for (size_t i = static_cast<size_t>(GetParam()); i < all.size(); i += kSlices)
        files.push_back(all[i]);
    int both[2] = {0, 0}; // files both programs took, as raw files and as chronologies
    for (const fs::path& f : files) {
        const std::string text = fixtures::slurp(f);
        for (Layout layout : {Layout::raw, Layout::chron}) {
            std::string faults;
            Pair lf;
            for (const std::string& fault : fuzzcheck::check(layout, text, &lf))
                faults += fault + "\n";
            EXPECT_EQ(faults, "") << f.filename().string();
            both[layout == Layout::raw ? 0 : 1] += lf.kesta.took && lf.vimo.took ? 1 : 0;
        }
    }
    // The comparisons compared series: a good part of the corpus (inputs kept for the reader
    // code they reach, many of them damaged) reads as raw files, and some (more than 20 over
    // the slices) as chronologies; each slice holds its share.
    if (other == nullptr) {
        EXPECT_GT(both[0], static_cast<int>(files.size()) / 4);
        EXPECT_GT(both[1], 20 / kSlices);
    }
    std::printf("%zu files of %zu: both programs took %d as raw files, %d as chronologies\n", files.size(),
                all.size(), both[0], both[1]);
}

INSTANTIATE_TEST_SUITE_P(ReaderCheck, CorpusSlice, ::testing::Range(0, kSlices));

} // namespace
