// Tree correlation matrices: the correlation's least common rows and its unspread pairs, both
// stages, the group means and the ranking against a plain computation from the store the study
// leaves; the years before 500 of entry 35, the column blocks, and the size limits.
#include "figures/china/tree_corr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"

namespace {

using namespace detdata;

// The store is global, so a test reads what the last study left in it; an Expected has to be taken
// before another study runs.
class ChinaTreeCorr : public chtest::ChinaStudy {
  protected:
    ChinaTreeCorr() : ChinaStudy("chinacorr") {}
};

using Vec = std::vector<double>;

// Correlation over the rows where both are present, from its definition; false below 51 rows
// or without spread.
bool tree_corr_corr(const Vec& a, const std::vector<int>& fa, const Vec& b, const std::vector<int>& fb,
                    double& r) {
    // Both means are taken over the common rows alone, so values outside them have no effect. On
    // false r keeps what it held, which leaves 0.0 in the matrices built below.
    double ma = 0, mb = 0;
    int n = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (fa[k] && fb[k]) {
            ma += a[k];
            mb += b[k];
            ++n;
        }
    if (n < 51)
        return false;
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (fa[k] && fb[k]) {
            ab += (a[k] - ma) * (b[k] - mb);
            aa += (a[k] - ma) * (a[k] - ma);
            bb += (b[k] - mb) * (b[k] - mb);
        }
    // The exact test holds for the flat series of ones: its mean is exactly 1 and each deviation
    // exactly 0. It also keeps a zero out of the divisor.
    if (aa == 0 || bb == 0)
        return false;
    r = ab / std::sqrt(aa * bb);
    return true;
}

// 50 and 51 rows stand on either side of the least count, and the flat case has 60 rows so that
// only the missing spread can refuse it.
TEST_F(ChinaTreeCorr, PairNeedsFiftyOneCommonRowsAndSpread) {
    struct Case {
        const char* what;
        int rows;   // rows with both flags
        bool flat;  // b without spread
        bool value; // a value expected
    };
    const Case cases[] = {
        {"50 rows", 50, false, false}, {"51 rows", 51, false, true}, {"no spread", 60, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = 80;
        core::Vec1<double> a(n), b(n);
        core::Vec1<int> fa(n), fb(n);
        Vec va, vb;
        std::vector<int> ga, gb;
        for (int r = 1; r <= n; ++r) {
            a(r) = std::sin(r * 0.7);
            b(r) = c.flat ? 1.0 : std::cos(r * 0.3) + 0.2 * a(r);
            fa(r) = 1;
            fb(r) = r <= c.rows ? 1 : 0; // b absent past its rows
            va.push_back(a(r));
            vb.push_back(b(r));
            ga.push_back(fa(r));
            gb.push_back(fb(r));
        }
        double got = 9, want = 9;
        EXPECT_EQ(china::pair_corr(a, fa, b, fb, 1, n, got), c.value);
        if (c.value) {
            ASSERT_TRUE(tree_corr_corr(va, ga, vb, gb, want));
            EXPECT_NEAR(got, want, 1e-12);
        }
    }
}

// nt trees of 300 rings from `first` + 4 i, the trees `short50` of 50 rings and `short51` of 51
// rings (0 for none) inside every other tree's span.
void write_trees(const std::string& file, int nt, int first, const std::vector<int>& short50 = {},
                 int short51 = 0) {
    std::vector<chtest::Ser> trees;
    // Tree i covers first + 4 i to first + 4 i + 299. With 57 trees the latest start is first +
    // 228 and the earliest end first + 303, which leaves 76 years common to all full-length trees,
    // above the 51 needed.
    for (int i = 1; i <= nt; ++i) {
        int len = 300, fy0 = first + 4 * i;
        const bool is50 = std::find(short50.begin(), short50.end(), i) != short50.end();
        if (is50 || i == short51) {
            len = is50 ? 50 : 51;
            // A short tree starts at first + 240 and ends at first + 289 or 290, so with up to 60
            // trees its overlap with a full-length tree is its whole length, 50 or 51.
            fy0 = first + 240;
        }
        trees.push_back(
            {"TC" + std::to_string(1000 + i), fy0, chtest::wave(len, 600 + 13 * i, 1 + i % 3, i % 2)});
    }
    ttest::raw(file, trees);
}

struct Expected {
    std::vector<std::vector<double>> cor2;
    std::vector<std::vector<int>> f2;
};

// Both stages from the store and slot 1 as the study left them, rings before `from` left out.
Expected independent(int from) {
    const int n = cyr(1);
    std::vector<Vec> q(static_cast<std::size_t>(nc + 1), Vec(static_cast<std::size_t>(n), 0.0));
    std::vector<std::vector<int>> f(static_cast<std::size_t>(nc + 1),
                                    std::vector<int>(static_cast<std::size_t>(n), 0));
    for (int i = 1; i <= nc; ++i)
        for (int k = 0; k < yr(i); ++k) {
            const int y = fy(i) + k, r = y - cfy(1);
            // A ring left out by its flag or its year stays at flag 0 with value 0.0, and the flag
            // keeps that 0.0 out of the sums.
            if (xok(ad(i) + k) == 1 && y >= from) {
                f[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)] = 1;
                q[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)] = dx(ad(i) + k) / crn(r + 1, 1);
            }
        }
    const auto sz = static_cast<std::size_t>(nc + 1);
    std::vector<Vec> c1(sz, Vec(sz, 0.0));
    std::vector<std::vector<int>> f1(sz, std::vector<int>(sz, 0));
    Expected e{std::vector<Vec>(sz, Vec(sz, 0.0)),
               std::vector<std::vector<int>>(sz, std::vector<int>(sz, 0))};
    // The diagonal stays at flag 0. The second stage relies on it: for the pair i, t the rows m =
    // i and m = t drop out by themselves, so a pair among n usable trees has at most n - 2 rows,
    // and n must be 53 or more for a value.
    for (std::size_t i = 1; i < sz; ++i)
        for (std::size_t t = 1; t < sz; ++t)
            if (i != t)
                f1[i][t] = tree_corr_corr(q[i], f[i], q[t], f[t], c1[i][t]);
    for (std::size_t i = 1; i < sz; ++i)
        for (std::size_t t = 1; t < sz; ++t) {
            if (i == t)
                continue;
            Vec a, b;
            std::vector<int> ok;
            for (std::size_t m = 1; m < sz; ++m)
                if (f1[m][i] && f1[m][t]) {
                    a.push_back(c1[m][i]);
                    b.push_back(c1[m][t]);
                    ok.push_back(1);
                }
            e.f2[i][t] = tree_corr_corr(a, ok, b, ok, e.cor2[i][t]);
        }
    return e;
}

// The report against the independent matrix: rank lines, then the blocks from `firsts`.
void expect_report(const Expected& e, bool years, int a_lo, int a_hi, const std::vector<int>& firsts) {
    const auto lines = testsupport::lines_of("zzz.prn");
    const auto sz = static_cast<std::size_t>(nc);
    // Each block takes a blank line, a head and nc rows: 57 trees in three blocks give 57 + 3 x 59
    // = 234 lines.
    ASSERT_EQ(lines.size(), sz + firsts.size() * (sz + 2));
    // Group means and ranks.
    std::vector<std::pair<double, int>> keys;
    for (int i = 1; i <= nc; ++i) {
        for (int s : {4, 5}) {
            // hi is cut at nc, so group 223-260 is empty in a store of 51 trees and gives count 0
            // and mean 0. A member never counts itself, as the diagonal has no value: tree 1
            // reaches at most 8 in group 1-9.
            const int lo = s == 4 ? a_lo : 22, hi = std::min(s == 4 ? a_hi : 25, nc);
            double sum = 0;
            int c = 0;
            for (int t = lo; t <= hi; ++t)
                if (e.f2[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)]) {
                    sum += e.cor2[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
                    ++c;
                }
            // A count of 1 is still expected as 1, though the mean then stays 0.
            EXPECT_EQ(num(i, s), c) << i << " " << s;
            EXPECT_NEAR(crn(i, s), c >= 2 ? sum / c : 0.0, 1e-9) << i << " " << s;
        }
        keys.push_back({crn(i, 4), i});
    }
    for (int r = 1; r <= nc; ++r) {
        // The tree at rank r is read from the study's own counts, so trees with equal means may
        // stand in either order.
        const int k = num(r, 6);
        if (r > 1)
            EXPECT_LE(crn(r - 1, 6), crn(r, 6));
        EXPECT_EQ(crn(r, 6), crn(k, 4));
        std::string want = core::fmt_i(r, 5);
        if (years)
            want += core::fmt_i(fy(k), 5) + core::fmt_i(ly(k), 5);
        want += core::pad(core::cut(nam(k), 8), 8) + core::fmt_i(k, 5) + core::fmt_i(num(k, 4), 5) +
                core::fmt_f(crn(k, 4), 8, 3) + core::fmt_i(num(k, 5), 5) + core::fmt_f(crn(k, 5), 8, 3);
        EXPECT_EQ(lines[static_cast<std::size_t>(r - 1)], want);
    }
    std::size_t at = sz;
    for (int t0 : firsts) {
        EXPECT_EQ(lines[at++], "");
        std::string head = "    ";
        for (int m = 0; m < 25; ++m)
            head += core::fmt_i(t0 + m, 6);
        EXPECT_EQ(lines[at++], head);
        for (int i = 1; i <= nc; ++i) {
            std::string want = core::fmt_i(i, 4);
            for (int t = t0; t < t0 + 25; ++t) {
                // Columns past the last tree keep their number in the head but are blank in every
                // row, so a row has the full width of 4 + 25 x 6 = 154 characters.
                const bool has = t <= nc && e.f2[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)];
                want +=
                    has ? core::fmt_f(e.cor2[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)], 6, 2)
                        : std::string(6, ' ');
            }
            ASSERT_EQ(want.size(), 154u);
            EXPECT_EQ(lines[at++], want) << i << " from " << t0;
        }
    }
}

int flagged(const Expected& e) {
    int c = 0;
    for (const auto& row : e.f2)
        for (int v : row)
            c += v;
    return c;
}

TEST_F(ChinaTreeCorr, BothStagesMeansAndRanksAgainstAPlainComputation) {
    // 57 trees from 1004: tree 20 has 50 rings (no first-stage value), tree 30 has 51.
    write_trees("raw/bbb/Allm.raw", 57, 1000, {20}, 30);
    gfx::test::click(2800, 50);
    china::chinav(34, 3);
    ASSERT_EQ(nc, 57);
    const Expected e = independent(-99999);
    // Without tree 20 there are 56 trees and 54 others for each pair, so up to 56 x 55 = 3080
    // entries carry a value. The bound makes sure the report is not compared with a nearly blank
    // matrix.
    EXPECT_GT(flagged(e), 1000);
    for (std::size_t t = 1; t <= 57; ++t)
        EXPECT_FALSE(e.f2[20][t]);
    EXPECT_TRUE(e.f2[30][1]);
    // Rows of fewer than 4 series hold 1.0 in slot 1.
    EXPECT_EQ(num(1, 1), 1);
    EXPECT_EQ(crn(1, 1), 1.0);
    expect_report(e, false, 1, 9, {1, 26, 51});
}

TEST_F(ChinaTreeCorr, Entry35LeavesOutTheYearsBefore500) {
    write_trees("raw/bbb/Allm.raw", 56, 300);
    china::bbb_tcor5();
    // The chronology still begins with the first ring, tree 1 in 304; only the correlations leave
    // out the early years.
    ASSERT_EQ(cfy(1), 304);
    const Expected e = independent(500);
    expect_report(e, true, 1, 9, {1, 26, 51});
    const Expected all = independent(-99999);
    // Shows that these trees can tell the cut from no cut: trees 1 and 2 share 308 to 603, of
    // which only 104 years lie from 500 on.
    EXPECT_NE(e.cor2[1][2], all.cor2[1][2]);
}

// Group B (trees 22-25) with two members: trees 22 and 24 have 50 rings, so no second-stage
// value. The mean of two is a mean (the count must reach 2, not pass it): every other tree's
// group B column is the mean of its two correlations, on both entries.
TEST_F(ChinaTreeCorr, GroupOfTwoTreesHasItsMean) {
    // 57 trees less two leave 55, so a pair still has 53 others, and group B keeps trees 23 and
    // 25.
    write_trees("raw/bbb/Allm.raw", 57, 300, {22, 24});
    for (const auto& [entry, from] : {std::pair{34, -99999}, std::pair{35, 500}}) {
        SCOPED_TRACE(entry);
        gfx::test::click(2800, 50);
        china::chinav(entry, 3);
        ASSERT_EQ(nc, 57);
        const Expected e = independent(from);
        expect_report(e, entry == 35, 1, 9, {1, 26, 51});
        const auto lines = testsupport::lines_of("zzz.prn");
        for (int r = 1; r <= nc; ++r) {
            const int k = num(r, 6);
            // Trees 23 and 25 have only each other in the group, and 22 and 24 have no values, so
            // the count of 2 holds just for the trees outside it.
            if (k >= 22 && k <= 25)
                continue;
            const double want =
                (e.cor2[23][static_cast<std::size_t>(k)] + e.cor2[25][static_cast<std::size_t>(k)]) / 2;
            ASSERT_EQ(num(k, 5), 2) << k;
            EXPECT_NEAR(crn(k, 5), want, 1e-9) << k;
            // Keeps a true mean from looking like the 0 of a missing one.
            EXPECT_GT(std::abs(want), 0.001) << k;
            const std::string& line = lines[static_cast<std::size_t>(r - 1)];
            EXPECT_EQ(line.substr(line.size() - 13), core::fmt_i(2, 5) + core::fmt_f(want, 8, 3)) << k;
        }
    }
}

TEST_F(ChinaTreeCorr, Entry36BlocksFollowTheTreeCount) {
    struct Case {
        int nt;
        std::vector<int> firsts;
    };
    // The counts stand at the block edges: 25 trees fill one block, 50 fill two, and the 51st
    // opens a third.
    const Case cases[] = {{25, {1}}, {50, {1, 26}}, {51, {1, 26, 51}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nt);
        write_trees("raw/bbb/bbb1/All_Midm.raw", c.nt, 1000);
        china::bbb_mcor();
        ASSERT_EQ(nc, c.nt);
        const Expected e = independent(-99999);
        EXPECT_EQ(flagged(e), 0); // fewer than 53 trees: a blank matrix, counts and means 0
        expect_report(e, true, 223, 260, c.firsts);
    }
}

TEST_F(ChinaTreeCorr, FilesPastTheLimitsAreRefused) {
    // Tree 281 starts in 500 + 4 x 281 = 1624 and ends in 1923.
    write_trees("raw/bbb/bbb1/All_Midm.raw", 281, 500); // ending before this year
    answer(1);
    china::bbb_mcor();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"All_Midm.raw holds more than 280 trees: study not run"}));
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));

    // One series from -1800 to 1900 is 3701 years, one more than allowed, while the tree count
    // stays far under its own limit.
    ttest::raw("raw/bbb/Allm.raw", {{"LONG1", -1800, chtest::wave(3701, 800, 1, 0)}});
    gfx::erase();
    answer(1);
    china::bbb_tcor();
    EXPECT_EQ(
        testsupport::messages(),
        (std::vector<std::string>{"Allm.raw gives a chronology of more than 3700 years: study not run"}));
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));
}

TEST_F(ChinaTreeCorr, MissingFileEndsTheStudy) {
    answer(2);
    china::bbb_mcor();
    testsupport::expect_ended("China", "../../raw/bbb/bbb1/All_Midm.raw", "zzz.prn", [] {});
}

} // namespace
