// Extreme and volcanic years: the low-value mark, the event flags (an equal index counts -1)
// and the three-of-four listing against the store; entry 33's groups of present trees, their
// means and the mean difference against a plain computation; the header-only report; the figure.
#include "figures/china/extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"

namespace {

using namespace detdata;

class ChinaExtremes : public chtest::ChinaStudy {
  protected:
    ChinaExtremes() : ChinaStudy("chinaext") {}
};

TEST_F(ChinaExtremes, LowValuesAreMarkedBelowPointEight) {
    struct Case {
        double v;
        const char* line;
    };
    // The first two values print the same 0.80, so the star alone shows that the comparison uses
    // the unrounded value and that exactly 0.8 is not low.
    const Case cases[] = {{0.8, "  1453    12    0.80  "},
                          {0.7999, "  1453    12    0.80 *"},
                          {0.81, "  1453    12    0.81  "}};
    for (const Case& c : cases)
        EXPECT_EQ(china::volc_line(1453, 12, c.v), c.line) << c.v;
}

// Tree A alone in 1400-1459 (so its index in 1453 is the chronology's), B covering one event and C
// two (1641, 1884), and twelve trees over 1460-1900.
void write_events() {
    // A covers 1453 and 1495, B covers 1495, and C covers 1641 and 1884, so none of them can reach
    // a flag sum of 3.
    std::vector<chtest::Ser> t = {{"A", 1400, chtest::wave(101, 800, 1, 1)},
                                  {"B", 1480, chtest::wave(100, 700, 2, 1)},
                                  {"C", 1630, chtest::wave(260, 900, 3, 1)}};
    // These start at 1460, 1465 and so on up to 1515. The first eight, starting by 1495, cover
    // three events and can be listed; the last four cover two.
    for (int i = 0; i < 12; ++i)
        t.push_back(
            {"T" + std::to_string(10 + i), 1460 + 5 * i, chtest::wave(430, 600 + 50 * i, 1 + i % 3, 1)});
    ttest::raw("raw/bbb/Allm.raw", t);
}

TEST_F(ChinaExtremes, EventFlagsAndTheTreesOnOneSide) {
    write_events();
    gfx::test::click(2800, 50);
    china::chinav(32, 3);
    ASSERT_EQ(nc, 15);
    const int n = cyr(1);
    const auto lines = testsupport::lines_of("zzz.prn");
    // Guards the indexing below: the report opens with one line per chronology year, and listed
    // trees follow.
    ASSERT_GE(lines.size(), static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j)
        EXPECT_EQ(lines[static_cast<std::size_t>(j - 1)],
                  china::volc_line(cfy(1) + j - 1, num(j, 1), crn(j, 1)));
    // Tree A alone in 1453: its index equals the chronology's and counts -1.
    EXPECT_EQ(dx(ad(1) + 53), crn(1453 - cfy(1) + 1, 1));
    // The study gives +1 only to an index strictly below the chronology, so a tie counts as -1.
    EXPECT_EQ(num(1, 3), -1);
    std::vector<std::string> listed;
    for (int i = 1; i <= nc; ++i) {
        int s = 0;
        std::string line = core::pad(nam(i), 8) + core::fmt_i(i, 4), values;
        for (int e = 0; e < 4; ++e) {
            const int y = china::kEventYears[e];
            int flag = 0;
            double v = 0.0;
            if (fy(i) <= y && y <= ly(i)) {
                v = dx(ad(i) + y - fy(i));
                // Recomputes the flag from the pool and slot 1, not from the study's own slots, so
                // an error in filling those slots shows up here.
                flag = v < crn(y - cfy(1) + 1, 1) ? 1 : -1;
            }
            // e counts from 0 here, so event e sits in row e + 1 of slot 2 and in slot e + 3 of
            // the flags and indices.
            EXPECT_EQ(num(e + 1, 2), y);
            EXPECT_EQ(num(i, e + 3), flag) << i << " " << y;
            EXPECT_EQ(crn(i, e + 3), v);
            s += flag;
            line += core::fmt_i(flag, 4);
            values += core::fmt_f(v, 6, 2);
        }
        if (std::abs(s) >= 3)
            listed.push_back(line + core::fmt_i(s, 4) + values);
        if (i == 2 || i == 3) // B and C cover fewer than three events
            EXPECT_LE(std::abs(s), 2);
    }
    // Without this, the next comparison would also pass if both lists were empty and the listing
    // went untested.
    EXPECT_FALSE(listed.empty());
    // Comparing everything after the yearly rows also catches surplus lines and a wrong tree
    // order.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + n, lines.end()), listed);
    chtest::expect_same_redraw(china::bbb_volcd);
}

// nt trees of 150 rings from 1700 + (i - 1) mod 30, every fifth one with three missing rings:
// from 1704 one tree more each year, so 34 trees pass through 24, 25 and 26 in turn.
void write_many(int nt) {
    std::vector<chtest::Ser> t;
    // Trees 31 to 34 start again at 1700 to 1703, so 1703 has eight trees. One more joins each
    // year after that, which makes 1720 the first year with 25.
    for (int i = 1; i <= nt; ++i) {
        std::vector<int> v = chtest::wave(150, 500 + 17 * i, 1 + i % 3, 1);
        // For tree 5, which starts in 1704, the gaps fall in 1764, 1765 and 1794. They lie inside
        // the series, so a test of first and last year alone would count the tree as present.
        if (i % 5 == 0)
            v[60] = v[61] = v[90] = -1;
        t.push_back({"M" + std::to_string(100 + i), 1700 + (i - 1) % 30, v});
    }
    ttest::raw("raw/bbb/Allm.raw", t);
}

TEST_F(ChinaExtremes, GroupsOfPresentTreesAgainstAPlainComputation) {
    write_many(34);
    gfx::test::click(2800, 50);
    china::chinav(33, 3);
    ASSERT_EQ(nc, 34);
    const int n = cyr(1);
    // Deviations from the store and slot 1 as the study left it.
    auto dev = [&](int i, int r, double& d) {
        const int k = cfy(1) + r - 1 - fy(i);
        if (k < 0 || k >= yr(i) || xok(ad(i) + k) != 1)
            return false;
        d = dx(ad(i) + k) / crn(r, 1) - 1.0;
        return true;
    };
    // The same start as the study's first row of at least 25. The search has no upper bound and
    // relies on the input reaching that depth.
    int y0 = 1;
    while (num(y0, 1) <= 24)
        ++y0;
    const auto lines = testsupport::lines_of("zzz.prn");
    // Two header lines, then one line for each row from y0 to n.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 + n - y0 + 1));
    EXPECT_EQ(lines[0], "  Year     Counts       Means         CRN   No of   Mean");
    EXPECT_EQ(lines[1], "         Low  High     Low    High   Index Years    Diff");
    int absent_years = 0;
    for (int y = y0; y <= n; ++y) {
        std::vector<std::pair<double, int>> present;
        for (int i = 1; i <= nc; ++i) {
            double d = 0;
            if (dev(i, y, d))
                present.push_back({d, i});
        }
        // Counts the years in which at least one tree is absent, for the check after the loop.
        absent_years += present.size() < static_cast<std::size_t>(nc);
        // Equal deviations stay in tree order.
        std::stable_sort(present.begin(), present.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const int m = static_cast<int>(present.size()), g = (m + 2) / 3;
        double low = 0, high = 0;
        // One element more than n lets the rows 1 to n serve as indices directly; element 0 stays
        // unused.
        std::vector<double> s4(static_cast<std::size_t>(n + 1)), s5(static_cast<std::size_t>(n + 1));
        std::vector<int> c4(static_cast<std::size_t>(n + 1)), c5(static_cast<std::size_t>(n + 1));
        for (int k = 0; k < g; ++k) {
            low += present[static_cast<std::size_t>(k)].first;
            // Ranks count from 0 here: 25 trees with g = 9 take 0 to 8 as low and 16 to 24 as
            // high.
            high += present[static_cast<std::size_t>(m - g + k)].first;
            for (int side = 0; side < 2; ++side) {
                const int t = present[static_cast<std::size_t>(side == 0 ? k : m - g + k)].second;
                // Walks all rows and lets dev reject the absent ones, where the study limits
                // itself to the tree's first and last present row.
                for (int r = 1; r <= n; ++r) {
                    double d = 0;
                    if (dev(t, r, d)) {
                        (side == 0 ? s4 : s5)[static_cast<std::size_t>(r)] += d;
                        (side == 0 ? c4 : c5)[static_cast<std::size_t>(r)] += 1;
                    }
                }
            }
        }
        int rows = 0;
        double diff = 0;
        // As in the study, a row counts only if both groups have a tree in it, and the difference
        // is between the two group means.
        for (std::size_t r = 1; r <= static_cast<std::size_t>(n); ++r)
            if (c4[r] > 0 && c5[r] > 0) {
                ++rows;
                diff += std::abs(s4[r] / c4[r] - s5[r] / c5[r]);
            }
        const std::string want = core::fmt_i(cfy(1) + y - 1, 6) + core::fmt_i(g, 6) + core::fmt_i(g, 6) +
                                 core::fmt_f(g > 0 ? low / g : 0.0, 8, 3) +
                                 core::fmt_f(g > 0 ? high / g : 0.0, 8, 3) + core::fmt_f(crn(y, 1), 8, 3) +
                                 core::fmt_i(rows, 6) + core::fmt_f(rows > 0 ? diff / rows : 0.0, 8, 3);
        // Comparing text checks the values as printed, to three decimals, along with the column
        // layout.
        EXPECT_EQ(lines[static_cast<std::size_t>(2 + y - y0)], want) << y;
    }
    // Trees starting in 1700 end in 1849 and the last one ends in 1878, so the tail alone gives 29
    // such years.
    EXPECT_GT(absent_years, 10); // years where some trees are absent take part
    chtest::expect_same_redraw(china::bbb_sfindd);
}

TEST_F(ChinaExtremes, NeverTwentyFiveSeriesGivesTheHeaderOnly) {
    // Twenty trees can never reach the depth of 25, so the search for a start year runs past the
    // last row and no year is ranked.
    write_many(20);
    china::bbb_sfind();
    ASSERT_EQ(nc, 20);
    EXPECT_EQ(testsupport::lines_of("zzz.prn").size(), 2u);
}

TEST_F(ChinaExtremes, MissingFileEndsBothStudies) {
    using Fn = void (*)();
    // Pairs each study with its own drawing function, since each pair depends on a separate ready
    // flag.
    const std::pair<Fn, Fn> cases[] = {{china::bbb_volc, china::bbb_volcd},
                                       {china::bbb_sfind, china::bbb_sfindd}};
    for (const auto& [study, draw] : cases) {
        gfx::erase();
        answer(2);
        study();
        testsupport::expect_ended("China", "../../raw/bbb/Allm.raw", "zzz.prn", draw);
    }
}

} // namespace
