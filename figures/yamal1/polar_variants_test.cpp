// Entries 7 and 8: the Polar Urals variant chronologies against the test's own z-scores over
// 900-1600 (a fixture with one window year without a ring: the mean still over 701 years), their
// 50-year smooths, Fig7's update-site smooths, and both figures, redrawn the same and leaving the
// bank as it was.
#include "figures/yamal1/polar_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class PolarVariants : public testsupport::SetsPage {
  protected:
    PolarVariants() : SetsPage(yamal1::reset) {}

    // Trees of 300 rings from 850 every 143 years to 2006, every ring of 1200 missing.
    static void write_widths() {
        nc = 0;
        ad(1) = 1;
        int k = 0;
        for (int first = 850; first + 299 <= 2006; first += 143) {
            const int i = testsupport::append_series("P" + std::to_string(++k), first, 300);
            for (int j = 1; j <= 300; ++j) {
                const int y = first + j - 1;
                x(ring_pos(i, j)) = (0.5 + 1.5 * std::exp(-j / 50.0)) * (1.0 + 0.2 * std::sin(y / 3.7));
                xok(ring_pos(i, j)) = y == 1200 ? 0 : 1;
            }
            tre(i) = i;
        }
        stand::write_raw("../../raw/polar/polar.raw", x);
        fs::remove("../../raw/polar/polar.pth");
        nc = 0;
    }

    static std::vector<double> bank() {
        std::vector<double> b;
        for (int s = 1; s <= 80; ++s)
            for (int r = 1; r <= kYearCap; ++r) {
                b.push_back(crn(r, s));
                b.push_back(num(r, s));
            }
        return b;
    }
};

TEST_F(PolarVariants, Fig6ZScoresOverTheFullWindow) {
    write_widths();
    yamal1::fig6();
    ASSERT_FALSE(yamal1::data.fig6_ended);
    EXPECT_EQ(cf, 5);
    EXPECT_EQ(idb, 1);
    EXPECT_EQ(cfy(1), 850);
    EXPECT_EQ(okc(1200 - 850 + 1, 1), 0); // the window year without a ring
    struct Run {
        int slot, curves, idb;
    };
    for (const Run& run : {Run{1, 1, 1}, Run{3, 2, 1}, Run{5, 2, 2}}) {
        SCOPED_TRACE(run.slot);
        study::rcs_options(run.curves, true);
        cdsp = 50;
        idb = run.idb;
        cf = 30;
        stand::detrend();
        ASSERT_EQ(cyr(30), cyr(run.slot));
        double sum = 0.0, sq = 0.0;
        for (int y = 900; y <= 1600; ++y)
            if (okc(y - 849, 30) == 1)
                sum += crn(y - 849, 30);
        const double mean = sum / 701;
        for (int y = 900; y <= 1600; ++y)
            if (okc(y - 849, 30) == 1)
                sq += (crn(y - 849, 30) - mean) * (crn(y - 849, 30) - mean);
        const double sd = std::sqrt(sq / 700);
        for (int r = 1; r <= cyr(30); ++r)
            ASSERT_NEAR(crn(r, run.slot), (crn(r, 30) - mean) / sd, 1e-9) << r;
        study::smooth_slot(run.slot, 31, 50);
        for (int r = 1; r <= cyr(30); ++r)
            ASSERT_NEAR(crn(r, run.slot + 1), crn(r, 31), 1e-12) << r;
    }
}

TEST_F(PolarVariants, Figures) {
    struct Case {
        int entry;
        std::vector<std::pair<int, int>> boxes; // tops and bottoms of the frames
        std::vector<testsupport::Caption> captions;
    };
    const Case cases[] = {
        {7,
         {{190, 540}, {610, 960}},
         {{"a) Polar TRW Smoothed", 400, 199, 15, 22},
          {"b)", 1950, 199, 15, 22},
          {"c) Polar TRW", 2520, 710, 15, 22},
          {"One-curve RCS", 400, 145, 15, 22},
          {"Two-curve RCS, Normal", 1600, 145, 12, 22}}},
        {8,
         {{150, 500}, {510, 860}, {990, 1340}, {1410, 1760}},
         {{"a) 100-year Spline, Signal Free", 300, 158, 15, 22},
          {"10-year Low pass MXD", 1200, 158, 15, 22},
          {"b) One-curve Signal-free RCS", 500, 518, 15, 22},
          {"50-year Low pass MXD", 1200, 518, 15, 22},
          {"c) Polar MXD Smoothed", 400, 999, 15, 22},
          {"d) Polar MXD", 1650, 999, 15, 22},
          {"e) Polar MXD", 2120, 1510, 15, 22},
          {"One-curve RCS", 200, 945, 15, 22},
          {"Two-curve RCS", 700, 945, 9, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        const gfx::Settings start = gfx::settings();
        gfx::test::click(2800, 50);
        yamal1::yam1v(c.entry, c.entry);
        EXPECT_TRUE(testsupport::messages().empty());
        for (auto [top, bottom] : c.boxes) {
            bool framed = false;
            for (int l : {200})
                for (int r : {1890, 1590, 2000, 2400})
                    framed = framed || ytest::framed(l, r, top, bottom);
            EXPECT_TRUE(framed) << top;
            EXPECT_TRUE(ytest::colours_in(top, bottom).contains(12)) << top;
        }
        for (const auto& cap : c.captions)
            testsupport::expect_captions({cap});
        // The captions stand clear of the horizontal grid lines, ticks and curves (the vertical
        // grid lines cross the whole frame).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        for (const auto& cap : c.captions)
            for (const gfx::test::Text& t : gfx::test::texts_with(cap.text))
                EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << t.text;
        // The smooths' panel leaves out its last year (2000), which stood at the corner of the
        // panel 10 right of it; entry 7's legend row, 45 over the frames, spans both.
        EXPECT_EQ(testsupport::texts_crowding_other_frames(),
                  c.entry == 7 ? std::vector<std::string>{"Two-curve RCS, Normal at 1600,145"}
                               : std::vector<std::string>{});
        const std::vector<double> before = bank();
        const auto shown = ytest::display();
        gfx::erase();
        gfx::restore(start);
        if (c.entry == 7)
            yamal1::fig6d();
        else
            yamal1::fig7d();
        ytest::expect_redrawn(shown, ytest::display());
        EXPECT_EQ(bank(), before);
    }
    // Fig7's update-site slots 16-20: 50-year smooths of the one-curve site means.
    for (int k = 1; k <= 5; ++k) {
        yamal1::smooth_span(5 + k, 31, 50);
        for (int r = cfy(k); r <= cly(k); ++r)
            ASSERT_NEAR(crn(r, 15 + k), crn(r, 31), 1e-12) << k << " " << r;
    }
}

} // namespace
