/*
 * Checks the paired-measurement study against statistics computed here from the generated series,
 * without calling the study's own helpers. The fixture builds both measurements in memory, write()
 * turns them into the four input files, and a test then runs vantle::mxd_tst and inspects the
 * store, the report or the recorded drawing. Tests may alter g08 and g11 first, but must do so
 * before write(). The drawing tests also need a completed mxd_tst, since the panels come from the
 * store it leaves behind.
 */
#include "figures/tornetrask/mxdtst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"

namespace {

using namespace detdata;
using ttest::Ser;

class MxdTst : public ttest::TornTest {
  protected:
    // 29 trees: 15 old (1750 on), 14 young (1925 on); each G08 series of values that are
    // multiples of 20, its G11 re-measurement those values times 1.05. Tree 3's G11 series misses
    // its ring 5; tree 20's G11 series is 4 rings shorter; tree 7's G08 series misses ring 2.
    void SetUp() override {
        TornTest::SetUp();
        for (int t = 1; t <= 29; ++t) {
            const bool old = t <= 15;
            // Old trees get 61 to 75 rings and young ones 46 to 59, so within a cohort no two
            // trees share a length and a mixed-up pair shows in the ring count.
            const int n = old ? 60 + t : 30 + t;
            // Values run from 500 to 820. Being multiples of 20, they can be scaled by 21 / 20 in
            // integers without rounding, as in 680 to 714.
            std::vector<int> v;
            for (int k = 0; k < n; ++k)
                v.push_back(20 * (25 + (k * 7 + t) % 13 + t % 5));
            std::vector<int> w;
            for (int x : v)
                w.push_back(x * 21 / 20);
            // A negative value stands for a missing ring. Gaps on either side of a pair (tree 3 in
            // G11, tree 7 in G08) check that both series must hold a ring for it to count.
            if (t == 3)
                w[4] = -1;
            if (t == 20)
                w.resize(w.size() - 4);
            if (t == 7)
                v[1] = -1;
            const std::string name = fixtures::fmt("TR%02d", t);
            g08.push_back({name, old ? 1750 + t : 1925 + t, v});
            g11.push_back({name, old ? 1750 + t : 1925 + t, w});
        }
    }
    // drop_last removes whole series from the end of the last file, so the first three files still
    // pass their count check.
    void write(int drop_last = 0) {
        ttest::raw("raw/torn/supp/G08o15.mxd", {g08.begin(), g08.begin() + 15});
        ttest::raw("raw/torn/supp/G08y14.mxd", {g08.begin() + 15, g08.end()});
        ttest::raw("raw/torn/G11o.mxd", {g11.begin(), g11.begin() + 15});
        ttest::raw("raw/torn/G11y.mxd", {g11.begin() + 15, g11.end() - drop_last});
    }
    std::vector<Ser> g08, g11;
};

struct Stat {
    int n = 0;
    double mean = 0.0, sd = 0.0;
};
// Statistics of the present values (in file units / 1000) of the given rings.
Stat stat(const std::vector<double>& v) {
    Stat s;
    s.n = static_cast<int>(v.size());
    for (double x : v)
        s.mean += x / s.n;
    // The divisor is n - 1, so this helper needs at least two values; a single one would give 0 /
    // 0.
    double q = 0.0;
    for (double x : v)
        q += (x - s.mean) * (x - s.mean);
    s.sd = std::sqrt(q / (s.n - 1));
    return s;
}
// Takes the half-open range from..to of 0-based indices: 15, 29 means trees 16 to 29. Missing
// rings are dropped series by series, so ring 5 of tree 3 still counts in the pooled G08 figures
// though its pair leaves it out.
std::vector<double> present(const std::vector<Ser>& s, std::size_t from, std::size_t to) {
    std::vector<double> r;
    for (std::size_t i = from; i < to; ++i)
        for (int x : s[i].v)
            if (x >= 0)
                r.push_back(x / 1000.0);
    return r;
}
std::string line(const char* label, const Stat& s) {
    return fixtures::fmt("%s%6d%8.3f%8.3f", label, s.n, s.mean, s.sd);
}

TEST_F(MxdTst, ReportAgainstIndependentStatistics) {
    write();
    vantle::mxd_tst();
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(nc, 58);
    auto lines = testsupport::lines_of("zzz.prn");
    // Two headings, 29 pairs, then a blank with a heading and three sets, a blank with four
    // cohorts, and a blank with three ratios: 45 lines.
    ASSERT_EQ(lines.size(), 2u + 29u + 5u + 5u + 4u);
    EXPECT_EQ(lines[0], "Common   G08    G11    G08    G11   Mean   SDev   Tree");
    EXPECT_EQ(lines[1], " Years   Mean   Mean   SDev   SDev  Ratio  Ratio  Name");
    for (std::size_t t = 0; t < 29; ++t) {
        std::vector<double> a, b;
        const auto& v = g08[t].v;
        const auto& w = g11[t].v;
        // Stopping at the shorter series matters for tree 20, whose re-measurement lacks the last
        // four rings.
        for (std::size_t j = 0; j < v.size() && j < w.size(); ++j)
            if (v[j] >= 0 && w[j] >= 0) {
                a.push_back(v[j] / 1000.0);
                b.push_back(w[j] / 1000.0);
            }
        const Stat sa = stat(a), sb = stat(b);
        EXPECT_EQ(num(static_cast<int>(t) + 1, 9), sa.n);
        EXPECT_EQ(lines[2 + t],
                  fixtures::fmt("%6d%7.2f%7.2f%7.2f%7.2f%7.2f%7.2f  %-8s", sa.n, sa.mean, sb.mean, sa.sd,
                                sb.sd, sa.mean / sb.mean, sa.sd / sb.sd, g08[t].name.c_str()))
            << t;
    }
    // Tree 3 has 63 rings and one gap, giving 62; tree 20 has 50 against 46, giving 46.
    EXPECT_EQ(num(3, 9), static_cast<int>(g08[2].v.size()) - 1);
    EXPECT_EQ(num(20, 9), static_cast<int>(g08[19].v.size()) - 4);
    EXPECT_EQ(lines[31], "");
    EXPECT_EQ(lines[32], "          Rings    Mean    SDev");
    std::vector<Ser> all = g08;
    // Pooling all 58 series gives a spread that also contains the 5 percent offset between the
    // measurements, so it can't be derived by averaging the two sets' spreads.
    all.insert(all.end(), g11.begin(), g11.end());
    const Stat s08 = stat(present(g08, 0, 29)), s11 = stat(present(g11, 0, 29));
    EXPECT_EQ(lines[33], line("G08 & G11", stat(present(all, 0, 58))));
    EXPECT_EQ(lines[34], line("G08 Trees", s08));
    EXPECT_EQ(lines[35], line("G11 Trees", s11));
    EXPECT_EQ(lines[36], "");
    const Stat o08 = stat(present(g08, 0, 15)), y08 = stat(present(g08, 15, 29));
    const Stat o11 = stat(present(g11, 0, 15)), y11 = stat(present(g11, 15, 29));
    EXPECT_EQ(lines[37], line("G08 Old  ", o08));
    EXPECT_EQ(lines[38], line("G08 Young", y08));
    EXPECT_EQ(lines[39], line("G11 Old  ", o11));
    EXPECT_EQ(lines[40], line("G11 Young", y11));
    EXPECT_EQ(lines[41], "");
    EXPECT_EQ(lines[42], fixtures::fmt("Ratio All      %8.3f%8.3f", s08.mean / s11.mean, s08.sd / s11.sd));
    EXPECT_EQ(lines[43], fixtures::fmt("Ratio Old      %8.3f%8.3f", o08.mean / o11.mean, o08.sd / o11.sd));
    EXPECT_EQ(lines[44], fixtures::fmt("Ratio Young    %8.3f%8.3f", y08.mean / y11.mean, y08.sd / y11.sd));
    // G11 = 1.05 G08 ring by ring: every pair's ratios are 0.95 (1 / 1.05 = 0.952).
    for (std::size_t t = 0; t < 29; ++t)
        EXPECT_EQ(lines[2 + t].substr(34, 14), "   0.95   0.95") << t;
    // The stored names carry trailing blanks, which are trimmed before comparing.
    EXPECT_EQ(core::rtrim(wnam(63)), "G08 Old");
    EXPECT_EQ(core::rtrim(wnam(66)), "G11 Young");
    const int groups[] = {1, 15, 16, 29, 30, 44, 45, 58};
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(num(r, 90), groups[r - 1]);
}

TEST_F(MxdTst, PanelsOfEachCohort) {
    write();
    vantle::mxd_tst();
    for (int variant = 1; variant <= 2; ++variant) {
        // Erasing first keeps the texts of one variant out of the count for the next.
        gfx::erase();
        vantle::mxd_tstd(variant);
        // Each panel writes its tree's name once, so names starting with TR count the panels.
        int names = 0;
        for (const auto& t : gfx::test::texts())
            names += t.text.starts_with("TR");
        EXPECT_EQ(names, variant == 1 ? 15 : 14);
        const auto* g08 = gfx::test::find_text("G08 Measurements");
        const auto* g11 = gfx::test::find_text("G11 Measurements");
        ASSERT_NE(g08, nullptr);
        ASSERT_NE(g11, nullptr);
        // The legends are placed from the right panel's left edge: 1310 + 400 = 1710 and 1310 -
        // 800 = 510, at the height 140 - 45 = 95.
        EXPECT_EQ(g08->x, 1710);
        EXPECT_EQ(g11->x, 510);
        EXPECT_EQ(g11->y, 95);
    }
    // Frames: years 1746 (old) or 1920 (young) to 2004 over 200-1290, values 0.3 to 1.09 over
    // row 0's box 140-350; the first ring of the first tree of each variant, both measurements.
    for (int variant = 1; variant <= 2; ++variant) {
        gfx::erase();
        vantle::mxd_tstd(variant);
        const int t = variant == 1 ? 0 : 15;
        const double x0 = variant == 1 ? 1746.0 : 1920.0;
        // Tree 1 starts in 1751, 5 of 258 years into the frame, so x is about 221.1; tree 16
        // starts in 1941, 21 of 84 years in, so x is 472.5.
        const double px = 200.0 + (g08[t].fy - x0) / (2004.0 - x0) * 1090.0;
        for (int colour : {9, 12}) {
            const double v = (colour == 9 ? g08[t].v[0] : g11[t].v[0]) / 1000.0;
            bool found = false;
            // The other trees of the variant start later, so among the curves just the first
            // tree's opening segment begins at this x, once per colour.
            for (const auto& l : gfx::test::lines())
                if (l.colour == colour && std::abs(l.x1 - px) < 0.01) {
                    found = true;
                    // The vertical coordinate grows downwards, hence the subtraction from the
                    // box's bottom edge. Tree 1 opens at 0.540, which lies 0.24 / 0.79 of 210
                    // above 350, at about 286.2.
                    EXPECT_NEAR(l.y1, 350.0 - (v - 0.3) / 0.79 * 210.0, 0.01) << variant << " " << colour;
                }
            EXPECT_TRUE(found) << variant << " " << colour;
        }
    }
    // The last row of the old trees holds tree 15 alone, at the left.
    gfx::erase();
    vantle::mxd_tstd(1);
    const auto* t15 = gfx::test::find_text("TR15");
    ASSERT_NE(t15, nullptr);
    // Names stand 50 right of the frame's edge and 30 below its top; row 7 starts at 140 + 1540 =
    // 1680.
    EXPECT_EQ(t15->x, 250);
    EXPECT_EQ(t15->y, 140 + 220 * 7 + 30);
}

TEST_F(MxdTst, AWrongSeriesCountEndsTheStudy) {
    write(1);
    answer(1);
    vantle::mxd_tst();
    ASSERT_FALSE(testsupport::messages().empty());
    EXPECT_EQ(testsupport::messages().back(),
              "../../raw/torn/G11y.mxd holds 13 series, not 14 - study ended");
    // The count check fails before any line is put together, so no report may appear.
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));
    // After the erase, any line found must come from mxd_tstd, which has to return on the cleared
    // flag.
    gfx::erase();
    vantle::mxd_tstd(1);
    EXPECT_TRUE(gfx::test::lines().empty());
}

// A pair with two rings in common has the spread of those two; with one ring in common the
// spreads are 0 and so is their ratio.
TEST_F(MxdTst, PairsWithOneOrTwoCommonRings) {
    // Index 20 is tree 21. Shortening a series leaves the number of series per file alone, so the
    // count check still passes.
    g11[20].v.resize(2); // TR21: 680 560, re-measured 714 588
    g11[21].v.resize(1); // TR22: 720, re-measured 756
    write();
    vantle::mxd_tst();
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GT(lines.size(), 24u);
    // TR21: means 0.620 and 0.651, spreads 0.12 / sqrt 2 = 0.085 and 0.126 / sqrt 2 = 0.089.
    EXPECT_EQ(lines[2 + 20], "     2   0.62   0.65   0.08   0.09   0.95   0.95  TR21    ");
    // The mean ratio is 0.720 / 0.756 = 0.952, while 0 over 0 in the spreads has to print as 0.00.
    EXPECT_EQ(lines[2 + 21], "     1   0.72   0.76   0.00   0.00   0.95   0.00  TR22    ");
}

} // namespace
