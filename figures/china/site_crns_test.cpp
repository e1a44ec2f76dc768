// Site chronologies: site and region means against sums over the store, a region's line broken
// where it has no ring, the same figure again, and a file of too few trees refused.
#include "figures/china/site_crns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"

namespace {

using namespace detdata;

class ChinaSiteCrns : public chtest::ChinaStudy {
  protected:
    ChinaSiteCrns() : ChinaStudy("chinasitcrn") {}
};

// nt trees of 60 rings from 1760 + 7 (i mod 9); the trees of site 7 (region 3 alone, trees 161 to
// 186) cover 1790-1840 or 1851-1900, so region 3 has no ring in 1841-1850.
void write_pm(int nt) {
    std::vector<chtest::Ser> trees;
    for (int i = 1; i <= nt; ++i) {
        int fy0 = 1760 + 7 * (i % 9), len = 60;
        if (i >= 161 && i <= 186) {
            fy0 = i % 2 == 0 ? 1790 : 1851;
            len = i % 2 == 0 ? 51 : 50;
        }
        trees.push_back({"P" + std::to_string(1000 + i), fy0, chtest::wave(len, 500 + 3 * i, 1 + i % 3, 2)});
    }
    ttest::raw("raw/bbb/bbb1/All_Pm.raw", trees);
}

TEST_F(ChinaSiteCrns, SiteAndRegionMeansAndTheRegionLines) {
    write_pm(419);
    gfx::test::click(2800, 50);
    china::chinav(31, 3);
    ASSERT_EQ(nc, 419);
    const int n = cyr(1);
    ASSERT_EQ(cfy(1), 1760);
    // Sums over each site's and region's trees from the store.
    const int region_of[20] = {0, 4, 1, 1, 1, 2, 1, 3, 1, 2, 2, 1, 1, 4, 4, 1, 1, 1, 4, 4};
    const int bounds[20] = {0,   9,   37,  59,  85,  134, 160, 186, 217, 228,
                            237, 250, 257, 276, 301, 307, 321, 381, 399, 419};
    std::vector<std::vector<double>> sum(25, std::vector<double>(static_cast<std::size_t>(n + 1), 0.0));
    std::vector<std::vector<int>> count(25, std::vector<int>(static_cast<std::size_t>(n + 1), 0));
    for (int k = 1; k <= 19; ++k)
        for (int i = bounds[k - 1] + 1; i <= bounds[k]; ++i)
            for (int m = 0; m < yr(i); ++m)
                if (xok(ad(i) + m) == 1) {
                    const auto r = static_cast<std::size_t>(fy(i) + m - cfy(1) + 1);
                    for (int s : {k + 1, 20 + region_of[k]}) {
                        sum[static_cast<std::size_t>(s)][r] += dx(ad(i) + m);
                        count[static_cast<std::size_t>(s)][r] += 1;
                    }
                }
    for (int s = 2; s <= 24; ++s)
        for (int r = 1; r <= n; ++r) {
            const int c = count[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
            ASSERT_EQ(num(r, s), c) << s << " " << r;
            EXPECT_EQ(okc(r, s), c > 0 ? 1 : 0);
            EXPECT_NEAR(crn(r, s),
                        c > 0 ? sum[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)] / c : 0.0,
                        1e-12);
        }
    // Region 3 has no ring in 1841-1850.
    EXPECT_EQ(okc(1845 - 1760 + 1, 23), 0);
    EXPECT_EQ(okc(1840 - 1760 + 1, 23), 1);
    EXPECT_EQ(okc(1851 - 1760 + 1, 23), 1);

    // Its line (colour 2) breaks there: segments on both sides, none across 1845.
    const double x1845 = 200 + (1845.0 - 1801) / (cly(1) - 1801) * 2500;
    int left = 0, right = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != 2)
            continue;
        EXPECT_FALSE(std::min(l.x1, l.x2) < x1845 && std::max(l.x1, l.x2) > x1845);
        (l.x2 < x1845 ? left : right) += 1;
    }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    // The axis runs from 1801 to the last year: a region's first segment, 1801 to 1802, starts
    // on the left edge and is one year's width long.
    const double year_width = 2500.0 / (cly(1) - 1801);
    bool first_segment = false;
    for (const auto& l : gfx::test::lines())
        first_segment |=
            l.colour != 15 && std::abs(l.x1 - 200) < 0.01 && std::abs(l.x2 - 200 - year_width) < 0.01;
    EXPECT_TRUE(first_segment);
    testsupport::expect_captions({{"China", 215, 100, 15}});
    chtest::expect_same_redraw(china::bbb_sitd);
}

TEST_F(ChinaSiteCrns, TooFewTreesAndAMissingFile) {
    write_pm(418);
    answer(1);
    china::bbb_sit();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"All_Pm.raw holds fewer than 419 trees: study not run"}));
    gfx::erase();
    china::bbb_sitd();
    EXPECT_TRUE(gfx::test::lines().empty());

    std::filesystem::remove("../../raw/bbb/bbb1/All_Pm.raw");
    gfx::erase();
    answer(2);
    china::bbb_sit();
    testsupport::expect_ended("China", "../../raw/bbb/bbb1/All_Pm.raw", "zzz.prn", china::bbb_sitd);
}

} // namespace
