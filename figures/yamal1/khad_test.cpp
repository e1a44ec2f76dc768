// Entry 67 on the demo data: the KHAD mean and the trees' smoothed indices against the test's
// own computation, the figure over the KHAD years only, tree colours by store position and a
// tree line broken at a missing ring.
#include "figures/yamal1/khad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "core/program.h"
#include "engine/curvefit.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Khad : public testsupport::SetsPage {
  protected:
    Khad() : SetsPage(yamal1::reset) {}
};

TEST_F(Khad, MeanAndTreeSmooths) {
    yamal1::yml_khad();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(cdsp, 50);
    EXPECT_EQ(srcno, 2);
    const int first = num(1, 50), last = num(2, 50);
    ASSERT_EQ(last, nc);
    ASSERT_EQ(last - first + 1, 5); // the five KHAD trees, after the other sites' series
    for (int i = first; i <= last; ++i)
        EXPECT_EQ(nam(i).substr(0, 4), "KHAD") << i;
    // The mean by year, and the rows and years of the KHAD series.
    std::map<int, double> sum;
    std::map<int, int> count;
    int y1 = 9999, y2 = -9999;
    for (int i = first; i <= last; ++i) {
        y1 = std::min(y1, fy(i));
        y2 = std::max(y2, fy(i) + yr(i) - 1);
        for (int j = 0; j < yr(i); ++j)
            if (xok(ad(i) + j) == 1) {
                sum[fy(i) + j] += dx(ad(i) + j);
                ++count[fy(i) + j];
            }
        // tx: the indices' 30-year spline.
        std::vector<double> g(static_cast<std::size_t>(yr(i)) + 1);
        stand::splinet(yr(i), core::Span1<const double>(dx.data() + ad(i) - 1, yr(i)), 30,
                       core::Span1<double>(g.data() + 1, yr(i)));
        for (int j = 1; j <= yr(i); ++j)
            ASSERT_NEAR(tx(ad(i) + j - 1), g[static_cast<std::size_t>(j)], 1e-12) << i << " " << j;
    }
    EXPECT_EQ(cfy(7), y1);
    EXPECT_EQ(cly(7), y2);
    EXPECT_EQ(cyr(7), y2 - y1 + 1);
    EXPECT_EQ(cfy(6), y1 - cfy(1) + 1);
    EXPECT_EQ(cly(6), y2 - cfy(1) + 1);
    bool single = false;
    for (int y = y1; y <= y2; ++y) {
        const int r = y - cfy(1) + 1;
        ASSERT_EQ(num(r, 6), count[y]) << y;
        ASSERT_NEAR(crn(r, 6), sum[y] / count[y], 1e-12) << y;
        single = single || count[y] == 1;
    }
    EXPECT_TRUE(single); // a year of one ring: that ring's index
}

TEST_F(Khad, Figure) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(67, 67);
    ASSERT_TRUE(testsupport::messages().empty());
    testsupport::expect_captions({{"a) KHAD Chronology", 500, 180, 12, 22},
                                  {"Yamal Chronology", 1000, 180, 15, 22},
                                  {"b) KHAD tree indices", 500, 640, 15, 22}});
    const int first = num(1, 50), last = num(2, 50);
    std::set<int> want;
    for (int i = first; i <= last; ++i)
        want.insert(i % 12 + 1);
    std::set<int> trees;
    int yamal = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.y1 > 610 && l.y1 < 1050 && l.y2 > 610 && l.y2 < 1050 && l.x1 != l.x2 && l.colour != 15 &&
            std::abs(l.x2 - l.x1) < 2199)
            trees.insert(l.colour);
        // The all-site chronology's segments (ticks outside the frame aside).
        if (l.colour == 15 && l.y1 > 150 && l.y1 < 600 && l.x1 != l.x2 && std::abs(l.x2 - l.x1) < 2199 &&
            std::max(l.x1, l.x2) > 200 && std::min(l.x1, l.x2) < 2400)
            ++yamal;
    }
    EXPECT_EQ(trees, want);
    // Drawn over the KHAD years only (thick and thin: at most two segments a year), though the
    // chronology is far longer.
    EXPECT_GT(yamal, cyr(7) / 2);
    EXPECT_LE(yamal, 2 * cyr(7) + 20); // with the frame's own short lines
    EXPECT_GT(cyr(1), cyr(7) + 100);

    // A missing ring breaks its tree's line: one segment fewer on each side of the gap.
    const int i = first, j = 40;
    const auto segments = [&] {
        int n = 0;
        for (const auto& l : gfx::test::lines())
            if (l.colour == i % 12 + 1 && l.y1 > 610 && l.y1 < 1050 && l.x1 != l.x2 &&
                std::abs(l.x2 - l.x1) < 2199)
                ++n;
        return n;
    };
    gfx::erase();
    yamal1::yml_khadd();
    const int whole = segments();
    xok(ad(i) + j - 1) = 0;
    gfx::erase();
    yamal1::yml_khadd();
    EXPECT_EQ(segments(), whole - 2);
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 67);
    EXPECT_TRUE(fs::exists("yamal/ym167.eps"));
}

} // namespace
