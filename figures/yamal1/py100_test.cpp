// Entry 20: the z-scored chronologies against the test's own common period and sums, the two
// half-span panels on planted slots (the middle row of an odd count in both, a short slot drawn
// over its own rows only), the figure through the dispatcher redrawn the same, and a missing set
// ending the study.
#include "figures/yamal1/py100.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Py100 : public testsupport::SetsPage {
  protected:
    Py100() : SetsPage(yamal1::reset) {}
};

TEST_F(Py100, ZScoresOverTheCommonPeriod) {
    yamal1::py100_comp();
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_FALSE(yamal1::data.py100_ended);
    EXPECT_EQ(idt, 100);
    // The store's set (Polar MXD) again under the default options with a 100-year spline.
    study::spline_options(100);
    cf = 30;
    stand::detrend();
    ASSERT_EQ(cyr(30), cyr(3));
    for (int r = 1; r <= cyr(3); ++r)
        ASSERT_NEAR(crn(r, 30), crn(r, 3), 1e-12) << r;

    const int first = std::max({cfy(1), cfy(2), cfy(3)}), last = std::min({cly(1), cly(2), cly(3)});
    ASSERT_GT(last - first, 100);
    for (int k = 1; k <= 3; ++k) {
        const int s = k + 3, r0 = first - cfy(k) + 1;
        EXPECT_EQ(cfy(s), first) << k;
        EXPECT_EQ(cly(s), cly(k)) << k;
        EXPECT_EQ(cyr(s), cly(k) - first + 1) << k;
        // Over the common period: mean 0, standard deviation 1.
        double sum = 0.0, sq = 0.0;
        const int n = last - first + 1;
        for (int y = first; y <= last; ++y) {
            sum += crn(y - first + 1, s);
            sq += crn(y - first + 1, s) * crn(y - first + 1, s);
        }
        EXPECT_NEAR(sum / n, 0.0, 1e-9) << k;
        EXPECT_NEAR((sq - sum * sum / n) / (n - 1), 1.0, 1e-9) << k;
        // Every row to the chronology's end is the same linear map of slot k, with its depth.
        const double a = (crn(2, s) - crn(1, s)) / (crn(r0 + 1, k) - crn(r0, k)),
                     b = crn(1, s) - a * crn(r0, k);
        for (int r = 1; r <= cyr(s); ++r) {
            ASSERT_NEAR(crn(r, s), a * crn(r0 + r - 1, k) + b, 1e-9) << k << " " << r;
            ASSERT_EQ(num(r, s), num(r0 + r - 1, k)) << k << " " << r;
            ASSERT_EQ(okc(r, s), 0);
        }
        EXPECT_EQ(crn(cyr(s) + 1, s), 0.0);
    }
}

// Planted slots from 1001: slot 4 of m rows (values 0.1 r), slot 5 of 4 rows, slot 6 of 3.
TEST_F(Py100, HalfSpanPanels) {
    for (int k = 1; k <= 3; ++k)
        wnam(20 + k) = core::pad(k == 1 ? "Yamal TRW" : k == 2 ? "Polar TRW" : "Polar MXD", 20);
    struct Case {
        int m, h;
    };
    for (const Case c : {Case{11, 6}, Case{10, 5}}) {
        SCOPED_TRACE(c.m);
        for (int s = 4; s <= 6; ++s) {
            cfy(s) = 1001;
            cyr(s) = s == 4 ? c.m : s == 5 ? 4 : 3;
            cly(s) = 1000 + cyr(s);
            for (int r = 1; r <= 20; ++r)
                crn(r, s) = r <= cyr(s) ? 0.1 * r * (s - 3) : 9.0;
        }
        gfx::erase();
        yamal1::py100_compd();
        EXPECT_TRUE(ytest::framed(200, 2400, 150, 850));
        EXPECT_TRUE(ytest::framed(200, 2400, 930, 1630));
        testsupport::expect_captions({{"Yamal TRW", 1000, 105, 9, 22},
                                      {"Polar TRW", 1450, 105, 12, 22},
                                      {"Polar MXD", 1900, 105, 15, 22},
                                      {"100-yr Spline Chronologies", 240, 105, 15, 22}});
        EXPECT_NE(gfx::test::find_text("z-score"), nullptr);
        EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
        const double step = 2200.0 / (c.h - 1);
        auto y_of = [](double v, int bottom) { return bottom - (v + 3.0) / 6.0 * 700; };
        // Slot 4: rows 1..h above, m - h + 1..m below, each panel across its whole width.
        std::vector<const gfx::test::Line*> up, low, short_up;
        for (const auto& l : gfx::test::lines()) {
            if (l.colour == 9 && l.width == 1)
                (l.y1 < 900 ? up : low).push_back(&l);
            if (l.colour == 12 && l.width == 1 && l.x1 != l.x2)
                short_up.push_back(&l);
        }
        ASSERT_EQ(up.size(), static_cast<std::size_t>(c.h - 1));
        ASSERT_EQ(low.size(), static_cast<std::size_t>(c.h - 1));
        EXPECT_NEAR(up.front()->x1, 200, 0.01);
        EXPECT_NEAR(up.front()->y1, y_of(0.1, 850), 0.01);
        EXPECT_NEAR(up.back()->x2, 2400, 0.01);
        EXPECT_NEAR(up.back()->y2, y_of(0.1 * c.h, 850), 0.01);
        EXPECT_NEAR(low.front()->x1, 200, 0.01);
        EXPECT_NEAR(low.front()->y1, y_of(0.1 * (c.m - c.h + 1), 1630), 0.01);
        EXPECT_NEAR(low.back()->x2, 2400, 0.01);
        // Slot 5 (4 rows): its own rows in the upper panel, none below.
        ASSERT_EQ(short_up.size(), 3u);
        EXPECT_NEAR(short_up.back()->x2, 200 + 3 * step, 0.01);
        EXPECT_NEAR(short_up.back()->y2, y_of(0.8, 850), 0.01);
    }
}

// Through the dispatcher on the demo sets, redrawn the same; a missing set ends the study.
TEST_F(Py100, EntryAndMissingInput) {
    gfx::erase();
    const gfx::Settings start = gfx::settings();
    gfx::test::click(2800, 50);
    yamal1::yam1v(20, 20);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(ytest::colours_in(150, 850), (std::set<int>{9, 12}));
    const auto shown = ytest::display();
    gfx::erase();
    gfx::restore(start);
    yamal1::py100_compd();
    ytest::expect_redrawn(shown, ytest::display());
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 20);
    EXPECT_TRUE(fs::exists("yamal/ym120.eps"));

    fs::rename("../../raw/polar/polar.raw", "keep.tmp");
    testsupport::answer_boxes(2);
    yamal1::py100_comp();
    testsupport::expect_ended("Yamal", "../../raw/polar/polar.raw", "none.prn", yamal1::py100_compd);
    fs::rename("keep.tmp", "../../raw/polar/polar.raw");
}

// Chronologies that share no two years give no z-scores: the study ends with a message naming
// the period, and nothing is drawn.
TEST_F(Py100, NoCommonPeriodEndsTheStudy) {
    fixtures::write_file("../../raw/polar/polarxs.mxd", ytest::trend_set("PX", 2010, 6, 60, 0, 3));
    fs::remove("../../raw/polar/polarxs.pth");
    testsupport::answer_boxes(3);
    yamal1::py100_comp();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{
                  "../../raw/polar/polarxs.mxd - years after this one, read as written: PX01 (line 1) "
                  "ends in 2069, PX02 (line 8) ends in 2069, PX03 (line 15) ends in 2069, PX04 "
                  "(line 22) ends in 2069, PX05 (line 29) ends in 2069, ... (6 in all); are the "
                  "years right?",
                  "../../raw/polar/polarxs.mxd - every name in problems.prn",
                  "Yamal TRW has fewer than two years in 2010-2006"}));
    EXPECT_TRUE(yamal1::data.py100_ended);
    gfx::erase();
    yamal1::py100_compd();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
