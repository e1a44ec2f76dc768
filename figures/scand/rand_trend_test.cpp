// The random-tree trend test: the tree sets and their trends, the shared noise, the chronology
// and curve slots against runs made here, the rescaled trend, and both figures.
#include "figures/scand/rand_trend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class RandTrend : public testsupport::ScandMethodPage {
  protected:
    RandTrend() : ScandMethodPage("scand_randtrend") {}
};

// Each variant's set: trees, spans, names, pith, short name 20, the trend at its ends and middle,
// every ring within 5 % of the trend; variants 1 and 2 (and 3 and 4) share the noise.
TEST_F(RandTrend, TreeSetsAndTrends) {
    struct Case {
        int v, trees, last1, last30, mid;
        double t1, tmid, tend;
        const char* name;
    };
    const Case cases[] = {{1, 81, 200, 490, 500, 1.2495, 1.0, 0.75, "randb81dn.raw"},
                          {2, 81, 200, 490, 500, 0.7505, 1.0, 1.25, "randb81up.raw"},
                          {3, 30, 400, 400, 200, 1.24875, 1.0, 0.75, "randb81dn.raw"},
                          {4, 30, 400, 400, 200, 0.75125, 1.0, 1.25, "randb81up.raw"}};
    std::vector<double> noise[5];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        scand::hb_rand(c.v);
        const int span = c.v <= 2 ? 1000 : 400;
        EXPECT_NEAR(crn(1, c.v), c.t1, 1e-12);
        EXPECT_NEAR(crn(c.mid, c.v), c.tmid, 1e-12);
        EXPECT_NEAR(crn(span, c.v), c.tend, 1e-12);
        EXPECT_EQ(core::trim(wnam(20)), c.name);
        ASSERT_EQ(nc, c.trees);
        EXPECT_EQ(nam(1), core::pad("Tree 1", 12));
        EXPECT_EQ(core::trim(nam(c.trees)), c.v <= 2 ? "Tree81" : "Tree30");
        EXPECT_EQ(ly(1), c.last1);
        EXPECT_EQ(ly(30), c.last30);
        int at = 1;
        for (int i = 1; i <= nc; ++i) {
            ASSERT_EQ(fy(i), 10 * (i - 1) + 1);
            ASSERT_EQ(yr(i), ly(i) - fy(i) + 1);
            ASSERT_EQ(ad(i), at);
            ASSERT_EQ(pth(i), fy(i) - 1);
            ASSERT_EQ(pthr(i), 0.1);
            ASSERT_EQ(tre(i), i);
            for (int j = 1; j <= yr(i); ++j) {
                const double f = x(at + j - 1) / crn(fy(i) + j - 1, c.v);
                ASSERT_GE(f, 0.95);
                ASSERT_LT(f, 1.05);
                ASSERT_EQ(xok(at + j - 1), 1);
                noise[c.v].push_back(f);
            }
            at += yr(i);
        }
        ASSERT_EQ(ad(nc + 1), at);
    }
    ASSERT_EQ(noise[1].size(), noise[2].size());
    for (std::size_t k = 0; k < noise[1].size(); ++k)
        ASSERT_NEAR(noise[1][k], noise[2][k], 1e-12) << k;
    for (std::size_t k = 0; k < noise[3].size(); ++k)
        ASSERT_NEAR(noise[3][k], noise[4][k], 1e-12) << k;
}

// The test's slots against runs made here on each set; the depths of the two kinds of set; each
// trend rescaled to a mean of 1 over its signal-free chronology's depths.
TEST_F(RandTrend, ChronologiesCurvesAndRescaledTrends) {
    constexpr int kRows = 420;
    scand::rcfig04();
    EXPECT_EQ(nc, 30);
    EXPECT_EQ(core::trim(wnam(20)), "randb81up.raw");
    EXPECT_EQ(cf, 12);
    // Depth of the sub-fossil chronology: 1 in years 1-10, 20 in 191-810; living: 30 in 291-400.
    EXPECT_EQ(cfy(5), 1);
    EXPECT_EQ(cly(5), 1000);
    for (int t : {1, 10})
        EXPECT_EQ(num(t, 5), 1) << t;
    for (int t = 191; t <= 810; ++t)
        ASSERT_EQ(num(t, 5), 20) << t;
    EXPECT_EQ(num(190, 5), 19);
    EXPECT_EQ(cly(9), 400);
    for (int t = 291; t <= 400; ++t)
        ASSERT_EQ(num(t, 9), 30) << t;
    EXPECT_EQ(num(290, 9), 29);
    for (int v = 1; v <= 4; ++v) {
        SCOPED_TRACE(v);
        const int sf = 4 + 2 * v;
        double sum = 0.0, weight = 0.0;
        for (int t = 1; t <= cyr(sf); ++t) {
            sum += num(t, sf) * crn(t, v);
            weight += num(t, sf);
        }
        EXPECT_NEAR(sum / weight, 1.0, 1e-12);
    }
    std::vector<double> kept;
    for (int s : {5, 6, 11, 12, 25, 26, 31, 32})
        for (int r = 1; r <= kRows; ++r)
            kept.push_back(crn(r, s));
    const int ages25 = cyr(25), ages31 = cyr(31);
    // Ring 1 stands at age 2, its pith the year before.
    EXPECT_EQ(ages25, 201);
    EXPECT_EQ(ages31, 401);

    // Runs made here: variant 1 into slots 45, 46, variant 4 into 51, 52; curves after each.
    std::size_t at = 0;
    for (int v : {1, 4}) {
        scand::hb_rand(v);
        crcsutil::det_default();
        idt = -2;
        for (int pass = 1; pass <= 2; ++pass) {
            sfo = pass;
            cf = 40 + 2 * v + 2 + pass - 1 + (v == 4 ? 3 : 0);
            study::detrend_into(cf);
            for (int r = 1; r <= kRows; ++r)
                ASSERT_NEAR(kept[at + static_cast<std::size_t>(r - 1)], crn(r, cf), 1e-12) << cf << " " << r;
            at += kRows;
        }
    }
    // The curves of the last run (variant 4, signal-free) in slot 32 with their counts.
    for (int a = 1; a <= ages31; ++a) {
        ASSERT_NEAR(kept[7 * kRows + static_cast<std::size_t>(a - 1)], mval(a, 12), 1e-12) << a;
        ASSERT_EQ(num(a, 32), mcnt(a, 12)) << a;
    }
    EXPECT_EQ(sly(12), ages31);
}

// Entry 7: four frames, the expected trend and both chronologies; entry 14: the curves from age
// 2; no curve leaving its frame; redrawn the same; "Save this plot" writes each.
TEST_F(RandTrend, Figures) {
    const int tops[] = {140, 500, 920, 1280}, bottoms[] = {490, 850, 1270, 1630};
    struct Case {
        int entry;
        void (*draw)();
        const char* legend;
    };
    const Case cases[] = {{7, scand::rcfig04d, "Simple RCS Chronology"},
                          {14, scand::rcsm04d, "Simple RCS Curve"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        scand::scandv(c.entry, 3);
        for (int p = 0; p < 4; ++p)
            EXPECT_TRUE(ytest::framed(200, 2000, tops[p], bottoms[p])) << p;
        testsupport::expect_captions({{c.legend, c.entry == 7 ? 220 : 300, 95, 9, 22},
                                      {"a) Sub-Fossil Negative Slope", 800, 170, 15, 22},
                                      {"d) Living Tree Positive Slope", 800, 1310, 15, 22}});
        if (c.entry == 7) {
            EXPECT_NE(gfx::test::find_text("Expected Trend"), nullptr);
        } else {
            // Panel a of the curves (ages 1 to 201 over 200-2000): colour 9 starts at age 2.
            double left = 1e9;
            for (const auto& l : gfx::test::lines())
                if (l.colour == 9 && l.y1 > 140 && l.y1 < 490 && l.x1 != l.x2)
                    left = std::min(left, std::min(l.x1, l.x2));
            EXPECT_NEAR(left, 200 + 1.0 / 200.0 * 1800, 1e-6);
        }
        // The living rising set's simple curve passes 1.3 at its last age, which one tree builds:
        // its panel's range rises to hold it. Panels b and d, 10 under a and c, leave out a top
        // label by those floors.
        EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});
        EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
        const ytest::List shown = ytest::display();
        gfx::erase();
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        scand::scandv(2, c.entry);
        EXPECT_TRUE(fs::exists(c.entry == 7 ? "scand/Scan07.eps" : "scand/Scan14.eps"));
    }
}

} // namespace
