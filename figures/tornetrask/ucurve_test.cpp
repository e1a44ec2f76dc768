#include "figures/tornetrask/ucurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using ttest::Ser;
using ttest::wave;

class UCurve : public ttest::TornTest {};

TEST_F(UCurve, BinsRoundHalvesAwayFromZero) {
    // 100 z of exactly -0.5 and 0.5.
    ASSERT_EQ(100.0 * -0.005, -0.5);
    ASSERT_EQ(100.0 * 0.005, 0.5);
    struct Case {
        double z;
        int bin;
    };
    const Case cases[] = {{0.0, 501},  {-0.005, 500}, {0.005, 502}, {0.0049, 501}, {-0.0151, 499},
                          {-5.0, 1},   {-5.2, 1},     {-4.99, 2},   {4.98, 999},   {4.99, 1000},
                          {7.0, 1000}, {1.0, 601},    {-1e300, 1},  {NAN, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(vantle::tucurve_bin(c.z), c.bin) << c.z;
}

// The counts of a pool sum to its size; the normal deviates repeat; for 100000 deviates the
// smoothed histogram follows N times the standard normal density over 100 bins per unit.
TEST_F(UCurve, NormalHistogram) {
    const int n = 100000;
    vantle::normal_pool(n);
    const double first = dx(1), last = dx(n);
    vantle::normal_pool(n);
    EXPECT_EQ(dx(1), first);
    EXPECT_EQ(dx(n), last);
    vantle::tucurve_count(n, 8);
    double sum = 0.0, mean = 0.0;
    for (int b = 1; b <= 1000; ++b)
        sum += crn(b, 8);
    for (int k = 1; k <= n; ++k)
        mean += dx(k) / n;
    EXPECT_EQ(sum, n);
    EXPECT_NEAR(mean, 0.0, 1e-12);
    core::Span1<double> h = core::Span1<double>::column(crn, 8, 1000);
    stand::splinet(1000, h, 60, h);
    for (int b = 351; b <= 651; ++b) {
        const double z = (b - 501) / 100.0;
        const double expect = n * std::exp(-z * z / 2) / std::sqrt(2 * M_PI) / 100.0;
        EXPECT_NEAR(crn(b, 8), expect, 0.05 * expect) << z;
    }
}

// The deviate step on a pool within 5 rings of its capacity stays inside the pool.
TEST_F(UCurve, DeviatesAtThePoolCapacity) {
    const int n = kRingCap - 3;
    dx(kRingCap) = 7.0;
    vantle::normal_pool(n);
    EXPECT_NE(dx(n), 0.0);
    EXPECT_EQ(dx(kRingCap), 7.0);
}

std::vector<Ser> ucurve_trees(int count, int level) {
    std::vector<Ser> s;
    for (int t = 1; t <= count; ++t)
        s.push_back({"U" + std::to_string(t), 1850 + 3 * t, wave(60 + t, level + 40 * t, t % 4, 4), 1840});
    return s;
}

TEST_F(UCurve, StudyTableAndRepeatedNormals) {
    ttest::raw("raw/torn/S88G0812.raw", ucurve_trees(8, 900));
    ttest::raw("raw/torn/S88G1112A.mxd", ucurve_trees(6, 500));
    vantle::tucurve();
    EXPECT_TRUE(testsupport::messages().empty());
    auto lines = testsupport::lines_of("S12.col");
    ASSERT_EQ(lines.size(), 1008u);
    const char* titles[] = {"TRW Spline", "TRW 1 RCS ", "TRW 2 RCS ", "TRW Normal",
                            "MXD Spline", "MXD 1 RCS ", "MXD 2 RCS ", "MXD Normal"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(k)], titles[k]);
    // Each smoothed histogram keeps the count of its pool; the spline keeps sums.
    int rings_trw = 0, rings_mxd = 0;
    for (int t = 1; t <= 8; ++t)
        rings_trw += 60 + t;
    for (int t = 1; t <= 6; ++t)
        rings_mxd += 60 + t;
    for (int s = 5; s <= 12; ++s) {
        double sum = 0.0;
        for (int b = 1; b <= 1000; ++b)
            sum += crn(b, s);
        EXPECT_NEAR(sum, s <= 8 ? rings_trw : rings_mxd, 1e-6) << s;
    }
    for (int b : {481, 501, 522}) {
        std::string row = fixtures::fmt("%8.3f", (b - 501) / 100.0);
        for (int s = 5; s <= 12; ++s)
            row += fixtures::fmt("%8.3f", crn(b, s));
        EXPECT_EQ(lines[static_cast<std::size_t>(7 + b)], row);
    }
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(src, 1);
    EXPECT_EQ(cf, 2);
    std::vector<double> normal_trw(1000), normal_mxd(1000);
    for (int b = 1; b <= 1000; ++b) {
        normal_trw[static_cast<std::size_t>(b - 1)] = crn(b, 8);
        normal_mxd[static_cast<std::size_t>(b - 1)] = crn(b, 12);
    }
    // The "Normal" column: as many deviates as rings, counted and smoothed over 60 bins.
    for (int b = 1; b <= 1000; ++b)
        crn(b, 20) = 0.0;
    vantle::normal_pool(rings_trw);
    vantle::tucurve_count(rings_trw, 20);
    core::Span1<double> h = core::Span1<double>::column(crn, 20, 1000);
    stand::splinet(1000, h, 60, h);
    for (int b = 1; b <= 1000; ++b)
        ASSERT_NEAR(crn(b, 20), normal_trw[static_cast<std::size_t>(b - 1)], 1e-9) << b;

    vantle::tucurve();
    for (int b = 1; b <= 1000; ++b) {
        EXPECT_EQ(crn(b, 8), normal_trw[static_cast<std::size_t>(b - 1)]);
        EXPECT_EQ(crn(b, 12), normal_mxd[static_cast<std::size_t>(b - 1)]);
    }
    // A missing second set ends the study: nothing more written, nothing drawn.
    std::filesystem::remove("S12.col");
    std::filesystem::remove("../../raw/torn/S88G1112A.mxd");
    answer(2);
    vantle::tucurve();
    testsupport::expect_ended("../../raw/torn/S88G1112A.mxd", "S12.col", vantle::tucurved);
}

// The ring-width slots against runs made here: ratio indices without transform, slot 5 a
// 30-year spline, slot 6 one RCS curve, slot 7 two RCS curves of the growth-rate groups.
TEST_F(UCurve, MethodOfEachSlot) {
    ttest::raw("raw/torn/S88G0812.raw", ucurve_trees(8, 900));
    ttest::raw("raw/torn/S88G1112A.mxd", ucurve_trees(6, 500));
    crcsutil::det_default();
    ind = 1;
    itn = 1;
    cf = 1;
    nc = 0;
    ASSERT_TRUE(stand::read_rft("../../raw/torn/S88G0812.raw"));
    const int n = pool_used();
    for (int m = 1; m <= 3; ++m) {
        idt = m == 1 ? 30 : -2;
        if (m > 1)
            src = srcno = m - 1;
        stand::detrend();
        for (int b = 1; b <= 1000; ++b)
            crn(b, 19 + m) = 0.0;
        vantle::tucurve_count(n, 19 + m);
        core::Span1<double> h = core::Span1<double>::column(crn, 19 + m, 1000);
        stand::splinet(1000, h, 60, h);
    }
    vantle::tucurve();
    ASSERT_TRUE(testsupport::messages().empty());
    for (int m = 1; m <= 3; ++m)
        for (int b = 1; b <= 1000; ++b)
            ASSERT_NEAR(crn(b, 4 + m), crn(b, 19 + m), 1e-9) << m << " " << b;
}

// The figure: curves of slots 6, 7, 5 in colours 11, 12, 9 at line width 4, over z -3 to 3 on
// 200 to 2400; the normal deviates (colour 7) as pieces of two bin steps from bins 1, 6, 11, ...
TEST_F(UCurve, DrawingCurvesAndDashes) {
    ttest::raw("raw/torn/S88G0812.raw", ucurve_trees(8, 900));
    ttest::raw("raw/torn/S88G1112A.mxd", ucurve_trees(6, 500));
    vantle::tucurve();
    gfx::erase();
    vantle::tucurved();
    auto page_x = [](int bin) { return 200.0 + ((bin - 501) / 100.0 + 3.0) * 2200.0 / 6.0; };
    // Segments of panel a (box 150-550) from bin b to b + 1, by colour.
    auto has = [&](int colour, int b) {
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && l.y1 <= 550.01 && l.y2 <= 550.01 && std::abs(l.x1 - page_x(b)) < 0.01 &&
                std::abs(l.x2 - page_x(b + 1)) < 0.01)
                return l.width == 4;
        return false;
    };
    for (int c : {11, 12, 9})
        EXPECT_TRUE(has(c, 501)) << c;
    EXPECT_TRUE(has(7, 501));
    EXPECT_TRUE(has(7, 502));
    EXPECT_FALSE(has(7, 503));
    EXPECT_FALSE(has(7, 504));
    EXPECT_TRUE(has(7, 506));
    EXPECT_TRUE(has(7, 497));
    EXPECT_FALSE(has(7, 495));
    const auto* title = gfx::test::find_text("Normal Distribution");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1900);
    EXPECT_EQ(title->y, 110);
    EXPECT_NE(gfx::test::find_text("b) S88G1112A MXD"), nullptr);
}

// Both panels over x -3 to 3 (boxes 150-550 and 560-960, x 200-2400) on counts 1 to 140,
// widened by whole counts to their curves: a histogram peak of 400 raises its panel's top until
// the peak stands 3 page units or more under it, and no curve leaves its frame.
TEST_F(UCurve, CurvesStayInTheirPanels) {
    ttest::raw("raw/torn/S88G0812.raw", ucurve_trees(8, 900));
    ttest::raw("raw/torn/S88G1112A.mxd", ucurve_trees(6, 500));
    vantle::tucurve();
    for (int slot : {6, 10}) // "1 RCS Indices", colour 11, of each panel
        for (int b = 480; b <= 520; ++b)
            crn(b, slot) = 400.0; // a peak far above 140 in each panel
    gfx::erase();
    vantle::tucurved();
    double top[2] = {1e9, 1e9};
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != 11 && l.colour != 12 && l.colour != 9 && l.colour != 7)
            continue;
        const bool a = std::max(l.y1, l.y2) <= 550.0 + 1e-6;
        const double lo = a ? 150.0 : 560.0, hi = a ? 550.0 : 960.0;
        for (double y : {l.y1, l.y2})
            EXPECT_TRUE(y >= lo - 1e-6 && y <= hi + 1e-6) << l.colour << " " << y;
        for (double x : {l.x1, l.x2})
            EXPECT_TRUE(x >= 200.0 - 1e-6 && x <= 2400.0 + 1e-6) << l.colour << " " << x;
        if (l.colour == 11)
            top[a ? 0 : 1] = std::min({top[a ? 0 : 1], l.y1, l.y2});
    }
    // A count is about a page unit on a range near 400: the peak lies 3 to 4 units under the top.
    for (int p = 0; p < 2; ++p) {
        EXPECT_GE(top[p] - (p == 0 ? 150.0 : 560.0), 3.0) << p;
        EXPECT_LT(top[p] - (p == 0 ? 150.0 : 560.0), 4.1) << p;
    }
    double px = 0, py = 0; // the frame of the last panel drawn: panel b
    gfx::user_to_page(0.0, 400.0, px, py);
    EXPECT_NEAR(px, 1300.0, 1e-6);
    EXPECT_NEAR(py, top[1], 1e-6);
    EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
    // Counts read as whole numbers; panel b's top label keeps off panel a's floor 10 above it.
    EXPECT_EQ(testsupport::count_labels_not_whole(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
}

} // namespace
