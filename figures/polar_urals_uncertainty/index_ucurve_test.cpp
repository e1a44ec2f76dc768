#include "figures/polar_urals_uncertainty/index_ucurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/index_hist.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/torn_page.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// n series of `len` rings from first + 4i.
std::string index_set_file(const char* id, int first, int n, int len, int seed) {
    return ytest::trend_set(id, first, n, len, 4, seed);
}

// Rings of the three sets: Yamal and Polar TRW alike in number, the densities fewer.
constexpr int kRings[] = {6 * 120, 6 * 120, 5 * 110};

class IndexUCurve : public testsupport::TornPage {
  protected:
    IndexUCurve() : TornPage("idxucurve", true, {"raw/yam", "raw/polar", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        fixtures::write_file("../../raw/yam/yml-all.raw", index_set_file("YM", 1700, 6, 120, 1));
        fixtures::write_file("../../raw/polar/polar.raw", index_set_file("PO", 1720, 6, 120, 2));
        fixtures::write_file("../../raw/polar/polarxs.mxd", index_set_file("PX", 1710, 5, 110, 3));
    }
};

double slot_sum(int s) {
    double t = 0.0;
    for (int b = 1; b <= 1000; ++b)
        t += crn(b, s);
    return t;
}

// Every smoothed histogram keeps its set's ring count; the sets of equal count have equal
// deviate columns; row 1001 is cleared; the options are the defaults after, cf 3, "Ratios".
// The Polar TRW slots against runs made here: spline, one and two RCS curves, ratio indices.
TEST_F(IndexUCurve, HistogramsOfEachSetAndMethod) {
    for (int s = 5; s <= 16; ++s)
        crn(1001, s) = 9.0;
    yamal2::ucurve(1);
    ASSERT_TRUE(testsupport::messages().empty());
    for (int j = 1; j <= 3; ++j)
        for (int m = 1; m <= 4; ++m) {
            const int s = 4 * j + m;
            EXPECT_NEAR(slot_sum(s), kRings[j - 1], 1e-6) << s;
            EXPECT_EQ(crn(1001, s), 0.0) << s;
        }
    for (int b = 1; b <= 1000; ++b)
        ASSERT_EQ(crn(b, 8), crn(b, 12)) << b;
    EXPECT_NE(crn(501, 8), crn(501, 16));
    EXPECT_EQ(core::trim(wnam(20)), "Ratios");
    EXPECT_EQ(cf, 3);
    EXPECT_EQ(ind, 1);
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(src, 1);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(core::trim(cnam(2)), "../../raw/polar/polar.raw");
    std::vector<double> kept(4 * 1000);
    for (int m = 1; m <= 4; ++m)
        for (int b = 1; b <= 1000; ++b)
            kept[static_cast<std::size_t>((m - 1) * 1000 + b - 1)] = crn(b, 8 + m);

    crcsutil::det_default();
    ind = 1;
    itn = 1;
    cf = 20;
    nc = 0;
    ASSERT_TRUE(stand::read_rft("../../raw/polar/polar.raw"));
    ASSERT_EQ(pool_used(), kRings[1]);
    for (int m = 1; m <= 3; ++m) {
        idt = m == 1 ? 30 : -2;
        src = srcno = m == 3 ? 2 : 1;
        stand::detrend();
        for (int b = 1; b <= 1000; ++b)
            crn(b, 30) = 0.0;
        study::tucurve_count(pool_used(), 30, core::Span1<double>(dx));
        core::Span1<double> h = core::Span1<double>::column(crn, 30, 1000);
        stand::splinet(1000, h, 60, h);
        for (int b = 1; b <= 1000; ++b)
            ASSERT_NEAR(crn(b, 30), kept[static_cast<std::size_t>((m - 1) * 1000 + b - 1)], 1e-9)
                << m << " " << b;
    }
}

// The three panels on x -3 to 3 over 200-2400: counts 1-550, 1-120, 1-120, their floors lowered by
// whole counts to the smoothed histograms' tails (under 0 in the demo files); method curves of
// width 4 in colours 11, 12, 9, the deviates dashed in colour 7 (pieces from points 1, 6, 11,
// ...); legend, option label, panel texts; drawn again it gives the same list; "Save this plot" writes it. A
// missing file ends the study with the set's message and nothing drawn.
TEST_F(IndexUCurve, FigureAndMissingFile) {
    gfx::test::click(2800, 50);
    yamal2::yam2v(74, 3);
    ASSERT_TRUE(testsupport::messages().empty());
    struct Panel {
        int top, bottom;
        double ymin, ymax;
    };
    const Panel panels[] = {{150, 550, -5.0, 550.0}, {560, 960, -1.0, 120.0}, {970, 1370, -1.0, 120.0}};
    auto page_x = [](int b) { return 200.0 + ((b - 501) / 100.0 + 3.0) * 2200.0 / 6.0; };
    // The segment of colour c from point b to b + 1 in panel p: its start height, or -1.
    auto start_y = [&](const Panel& p, int c, int b) {
        for (const auto& l : gfx::test::lines())
            if (l.colour == c && l.width == 4 && l.y1 >= p.top && l.y1 <= p.bottom && l.y2 >= p.top &&
                l.y2 <= p.bottom && std::abs(l.x1 - page_x(b)) < 1e-6 &&
                std::abs(l.x2 - page_x(b + 1)) < 1e-6)
                return l.y1;
        return -1.0;
    };
    for (int j = 1; j <= 3; ++j) {
        const Panel& p = panels[j - 1];
        SCOPED_TRACE(j);
        EXPECT_TRUE(ytest::framed(200, 2400, p.top, p.bottom));
        const struct {
            int colour, slot;
        } curves[] = {{11, 4 * j + 2}, {12, 4 * j + 3}, {9, 4 * j + 1}, {7, 4 * j + 4}};
        for (const auto& c : curves) {
            const double want =
                p.bottom - (crn(501, c.slot) - p.ymin) / (p.ymax - p.ymin) * (p.bottom - p.top);
            EXPECT_NEAR(start_y(p, c.colour, 501), want, 1e-6) << c.colour;
        }
        EXPECT_GE(start_y(p, 7, 502), 0.0);
        EXPECT_LT(start_y(p, 7, 503), 0.0);
        EXPECT_LT(start_y(p, 7, 504), 0.0);
        EXPECT_GE(start_y(p, 7, 506), 0.0);
        EXPECT_GE(start_y(p, 9, 503), 0.0);
    }
    testsupport::expect_captions({{"One RCS Indices", 700, 110, 11, 22},
                                  {"Two RCS Indices", 1100, 110, 12, 22},
                                  {"30yr Spline", 1500, 110, 9, 22},
                                  {"Normal Distribution", 1900, 110, 7, 22},
                                  {"Ratios", 300, 110, 15, 22},
                                  {"a) Yamal TRW", 300, 180, 15, 22},
                                  {"b) Polar TRW", 300, 590, 15, 22},
                                  {"c) Polar MXD", 300, 1000, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("Count of Values").size(), 3u);
    // Counts read as whole numbers; panels b and c keep their top labels off the floor 10 above.
    EXPECT_EQ(testsupport::count_labels_not_whole(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
    EXPECT_EQ(gfx::test::texts_with("Standard Deviation").size(), 1u);

    const ytest::List shown = ytest::display();
    gfx::erase();
    yamal2::ucurved();
    ytest::expect_redrawn(shown, ytest::display());
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 74);
    EXPECT_TRUE(fs::exists("yamal/ym274.eps"));

    fs::remove("../../raw/polar/polarxs.mxd");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::ucurve(1);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'../../raw/polar/polarxs.mxd' - Does not exist",
                                        "Polar Urals data missing - study ended"}));
    EXPECT_EQ(idt, -2);
    gfx::erase();
    yamal2::ucurved();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
