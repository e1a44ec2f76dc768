#include "reports/raw_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "testing/report_setup.h"
#include "testing/stats.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using rtest::Ser;
using testsupport::lines_of;
using testsupport::pearson;

// The index of series i in `year`, and whether its ring there is present.
double idx(int i, int year) { return dx(ring_pos(i, year - fy(i) + 1)); }
bool present(int i, int year) {
    return year >= fy(i) && year <= ly(i) && xok(ring_pos(i, year - fy(i) + 1)) == 1;
}

// Fields of a file line: cores, first, last, years (6 each from column 61), rings (8), Corr, RBar
// (6), MnRaw (7).
struct Line {
    int cores, first, last, years, rings;
    double corr, rbar, mnraw;
};
Line fields(const std::string& l) {
    return {core::int_field(l, 61, 6),  core::int_field(l, 67, 6),  core::int_field(l, 73, 6),
            core::int_field(l, 79, 6),  core::int_field(l, 85, 8),  core::real_field(l, 93, 6),
            core::real_field(l, 99, 6), core::real_field(l, 105, 7)};
}

// The header names the indices the correlations are computed on (not the user's own
// standardisation).
const std::string kHeader = "File name" + std::string(52, ' ') +
                            "Cores Start   End Years   Rings  Corr  RBar  MnRaw" +
                            "  (Corr, RBar: indices of a signal-free 30-year spline)";

using RawStats = rtest::Report;

TEST_F(RawStats, SingleSeriesHasNeitherPairNorDepth) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    rtest::list({"one.raw"});
    rfigs::raw_stats();
    const auto l = lines_of("rawstats.prn");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], kHeader);
    double mean = 0;
    for (int v : rtest::wave(30, 1000))
        mean += v / 30000.0;
    EXPECT_EQ(l[1], core::pad("one.raw", 60) + "     1  1900  1929    30      30 -2.00 -2.00" +
                        core::fmt_f(mean, 7, 3));
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], "                Cores     Rings     Sites");
    EXPECT_EQ(l[4], "Totals              1        30         1");
    EXPECT_EQ(idt, 30);
    EXPECT_EQ(cf, 1);
}

TEST_F(RawStats, EmptyListWritesTheTotalsOnly) {
    rtest::list({});
    rfigs::raw_stats();
    EXPECT_EQ(lines_of("rawstats.prn"),
              (std::vector<std::string>{"", "                Cores     Rings     Sites",
                                        "Totals              0         0         0"}));
}

// Pairs need more than 20 common years with both rings present; series more than 20 years of
// depth above 1. Each case: second series' first year, a missing ring of the first series in a
// common year (0: none), whether the correlations count.
TEST_F(RawStats, TwentyOneCommonPresentYearsCount) {
    struct Case {
        int fy2, missing;
        bool counted;
    } const cases[] = {
        {1920, 0, false},   // 1920-1939: 20 years
        {1919, 0, true},    // 21 years
        {1918, 1925, true}, // 22 years, one missing: 21
        {1919, 1925, false} // 21 years, one missing: 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fy2);
        std::vector<int> a = rtest::wave(40, 1000), b = rtest::wave(40, 1500, 3);
        if (c.missing != 0)
            a[static_cast<std::size_t>(c.missing - 1900)] = -1;
        rtest::raw("two.raw", {{"AAA01A", 1900, a}, {"BBB01A", c.fy2, b}});
        rtest::list({"two.raw"});
        rfigs::raw_stats();
        const Line f = fields(lines_of("rawstats.prn")[1]);
        EXPECT_EQ(f.cores, 2);
        EXPECT_EQ(f.rings, 80);
        EXPECT_EQ(f.first, 1900);
        EXPECT_EQ(f.last, c.fy2 + 39);
        EXPECT_EQ(f.years, c.fy2 + 40 - 1900);
        if (!c.counted) {
            EXPECT_EQ(f.rbar, -2.0);
            EXPECT_EQ(f.corr, -2.0);
            continue;
        }
        // Independently: the pair over the common present years, and each series against the
        // chronology less its own share over the same years (depth 2 there).
        std::vector<double> p, q, c1, c2, r1, r2;
        for (int y = c.fy2; y <= 1939; ++y) {
            if (!present(1, y) || !present(2, y))
                continue;
            p.push_back(idx(1, y));
            q.push_back(idx(2, y));
            const int row = y - cfy(1) + 1;
            ASSERT_EQ(num(row, 1), 2);
            c1.push_back(crn(row, 1) - idx(1, y) / 2);
            c2.push_back(crn(row, 1) - idx(2, y) / 2);
        }
        EXPECT_NEAR(f.rbar, pearson(p, q), 0.005 + 1e-9);
        EXPECT_NEAR(f.corr, (pearson(p, c1) + pearson(q, c2)) / 2, 0.005 + 1e-9);
    }
}

TEST_F(RawStats, SeriesEqualUpToScaleCorrelatePerfectly) {
    std::vector<int> a = rtest::wave(60, 800), b;
    for (int v : a)
        b.push_back(3 * v);
    rtest::raw("same.raw", {{"AAA01A", 1850, a}, {"AAA01B", 1850, b}});
    rtest::list({"same.raw"});
    rfigs::raw_stats();
    const Line f = fields(lines_of("rawstats.prn")[1]);
    EXPECT_EQ(f.corr, 1.0);
    EXPECT_EQ(f.rbar, 1.0);
    double mean = 0;
    for (int v : a)
        mean += 4.0 * v / 2 / 60 / 1000;
    EXPECT_NEAR(f.mnraw, mean, 0.0005);
}

TEST_F(RawStats, MissingRingsCountAsRingsButNotInTheMean) {
    rtest::raw("m.raw", {{"MMM01A", 1900, {1000, 2000, -1, 3000, 4000}}});
    rtest::list({"m.raw"});
    rfigs::raw_stats();
    const Line f = fields(lines_of("rawstats.prn")[1]);
    EXPECT_EQ(f.rings, 5);
    EXPECT_EQ(f.mnraw, 2.5);
}

TEST_F(RawStats, HeadersBeforeFilesOneAndFortyOne) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    rtest::list(std::vector<std::string>(45, "one.raw"));
    rfigs::raw_stats();
    const auto l = lines_of("rawstats.prn");
    ASSERT_EQ(l.size(), 47u + 3u);
    for (std::size_t i = 0; i < 47; ++i)
        EXPECT_EQ(l[i] == kHeader, i == 0 || i == 41) << i;
    EXPECT_EQ(l[49], "Totals             45      1350        45");
}

TEST_F(RawStats, MissingFileIsReportedAndCountsNothing) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    rtest::list({"gone.raw", "one.raw"});
    answer();
    rfigs::raw_stats();
    const auto l = lines_of("rawstats.prn");
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(fields(l[1]).cores, 0);
    EXPECT_EQ(fields(l[1]).rings, 0);
    EXPECT_EQ(l[5], "Totals              1        30         2");
    EXPECT_EQ(testsupport::messages().size(), 1u);
}

} // namespace
