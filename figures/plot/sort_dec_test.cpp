// The decade-sorted study on a small raw file: which trees are ranked, the rankings against the
// trees' decade means, each half's chronology against an independent mean of whole series, and
// the figure through the display list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/yamal_page.h"

namespace {

using namespace detdata;

// A tree of level w (0.01 mm) from fy to ly with an age decline and a wobble of its own phase.
std::string sort_dec_tree(const std::string& name, int fy, int ly, int w, int phase) {
    std::vector<int> v;
    for (int y = fy; y <= ly; ++y)
        v.push_back(w + 150 * 40 / (y - fy + 40) + ((y + phase) * 13 % 11) * w / 25);
    return fixtures::tucson(name, fy, v, 999);
}

class SortDec : public testsupport::SetPage {
  protected:
    SortDec() : SetPage("sort_dec", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
};

// Five trees cover 1875-1980; T6 starts in 1876 and T7 ends in 1979.
void write_slow() {
    fixtures::write_file(
        plot::kSlowPath,
        sort_dec_tree("T1", 1820, 1995, 90, 1) + sort_dec_tree("T2", 1850, 1990, 140, 4) +
            sort_dec_tree("T3", 1860, 2000, 60, 7) + sort_dec_tree("T4", 1875, 1980, 110, 2) +
            sort_dec_tree("T5", 1830, 1985, 180, 6) + sort_dec_tree("T6", 1876, 2000, 100, 3) +
            sort_dec_tree("T7", 1800, 1979, 120, 5));
}

double sort_dec_decade_mean(int i, int first) {
    double s = 0.0;
    for (int y = first; y <= first + 10; ++y)
        s += dx(ad(i) + y - fy(i));
    return s / 11;
}

TEST_F(SortDec, HalvesOfEachDecadeRankingAgainstAnIndependentMean) {
    write_slow();
    plot::sort_dec();
    ASSERT_EQ(nc, 7);
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 3);
    EXPECT_TRUE(std::filesystem::exists("zzz.prn"));
    EXPECT_EQ(std::filesystem::file_size("zzz.prn"), 0u);
    const int decades[3] = {1875, 1920, 1970};
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        // The five covering trees by decade mean (chosen place = series number here).
        std::vector<std::pair<double, int>> ranked;
        for (int i = 1; i <= 5; ++i)
            ranked.push_back({sort_dec_decade_mean(i, decades[d - 1]), i});
        std::sort(ranked.begin(), ranked.end());
        for (int m = 1; m <= 5; ++m) {
            EXPECT_NEAR(crn(m, 3 + d), ranked[static_cast<std::size_t>(m - 1)].first, 1e-12);
            // The permutation names a tree of that mean (T1 and T5 tie in 1970-1980).
            EXPECT_NEAR(sort_dec_decade_mean(num(m, 3 + d), decades[d - 1]), crn(m, 3 + d), 1e-12);
        }
        // Lower half the two lowest, upper the two highest, the middle in neither; whole series.
        const auto expect_half = [&](int column, std::vector<int> members) {
            for (int t = 1; t <= cyr(1); ++t) {
                const int year = cfy(1) + t - 1;
                double s = 0.0;
                int n = 0;
                for (int i : members)
                    if (year >= fy(i) && year <= ly(i)) {
                        s += dx(ad(i) + year - fy(i));
                        ++n;
                    }
                ASSERT_EQ(num(t, column), n) << year;
                ASSERT_EQ(okc(t, column), n > 0 ? 1 : 0) << year;
                if (n > 0)
                    ASSERT_NEAR(crn(t, column), s / n, 1e-12) << year;
            }
        };
        EXPECT_EQ(num(6, 3 + d), 0); // T6 (from 1876) and T7 (to 1979) are not ranked
        expect_half(9 + d, {num(1, 3 + d), num(2, 3 + d)});
        expect_half(12 + d, {num(5, 3 + d), num(4, 3 + d)});
    }
}

TEST_F(SortDec, MissingFileEndsTheStudy) {
    answer(2);
    plot::sort_dec();
    testsupport::expect_ended("Site", plot::kSlowPath, "zzz.prn", [] { plot::sort_decd(); });
}

TEST_F(SortDec, FigureOfThreeDecades) {
    write_slow();
    plot::sort_dec();
    gfx::erase();
    plot::sort_decd();
    testsupport::expect_captions(
        {{"1875-1885", 215, 225, 15, 22},
         {"1920-1930", 215, 545, 15},
         {"1970-1980", 215, 865, 15},
         {"Low chronology", 1640, 160, 12},
         {"High chronology", 920, 160, 9},
         {"Sig-free tree indices, sorted on period, mean 1/2 highest and lowest chronologies", 215, 100,
          15}});
    for (int d = 1; d <= 3; ++d) {
        EXPECT_TRUE(ytest::framed(200, 2600, 200 + 320 * (d - 1), 510 + 320 * (d - 1))) << d;
        EXPECT_EQ(ytest::colours_in(200 + 320 * (d - 1), 510 + 320 * (d - 1)), (std::set<int>{9, 12})) << d;
    }
    // From 1800 to 2000: the halves begin with T1 or T5 (1820, 1830) at the earliest.
    const auto [left, right] = ytest::extent(12, 4, 200, 510);
    EXPECT_GE(left, 200 + 2400.0 * 20 / 200 - 0.5);
    EXPECT_LE(right, 2600.5);
    const ytest::Page first;
    nc = 0;
    gfx::erase();
    plot::sort_decd();
    EXPECT_TRUE(ytest::Page() == first);
}

} // namespace
