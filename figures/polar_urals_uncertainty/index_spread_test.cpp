#include "figures/polar_urals_uncertainty/index_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/stats.h"
#include "testing/torn_page.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::of_year;
using testsupport::Year;

// n series of 150 rings from first + step i; with step 5 the set has 1, 2, 3 series over its
// first 15 years, then 4 or more.
std::string set_file(const char* id, int first, int n, int step, int seed) {
    return ytest::trend_set(id, first, n, 150, step, seed);
}

class IndexSpread : public testsupport::TornPage {
  protected:
    IndexSpread() : TornPage("idxspread", true, {"raw/yam", "raw/polar", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        fixtures::write_file("../../raw/yam/yml-all.raw", set_file("YM", 1700, 8, 5, 1));
        fixtures::write_file("../../raw/polar/polar.raw", set_file("PO", 1720, 6, 5, 2));
        fixtures::write_file("../../raw/polar/polarxs.mxd", set_file("PX", 1710, 6, 5, 3));
    }
};

// Each variant's file, label, title and chronology form: per-year means and deviations as
// computed here from the indices, from the first year above 3 rings (1715, 1735, 1725: the fifth
// year of the fourth series); slot 4 slot 3 ordered by slot 2; slot 5 slot 3 over slot 2.
TEST_F(IndexSpread, SpreadByYearOfEachVariant) {
    struct Case {
        int k;
        const char* path;
        const char* label;
        int first;
        bool normal;
    };
    const Case cases[] = {{1, "../../raw/yam/yml-all.raw", "Yamal TRW", 1715, false},
                          {2, "../../raw/polar/polar.raw", "Polar TRW", 1735, false},
                          {3, "../../raw/polar/polarxs.mxd", "Polar MXD", 1725, false},
                          {4, "../../raw/yam/yml-all.raw", "Yamal TRW", 1715, true},
                          {6, "../../raw/polar/polarxs.mxd", "Polar MXD", 1725, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        yamal2::yam_sdev(c.k);
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(core::trim(cnam(1)), c.path);
        EXPECT_EQ(core::trim(wnam(21)), c.label);
        EXPECT_EQ(core::trim(cnam(21)),
                  c.normal ? "a) Two-curve RCS, Normal Distribution" : "a) Two-curve RCS Chronology");
        EXPECT_EQ(idb, 1);
        EXPECT_EQ(cfy(1), c.first);
        EXPECT_EQ(cly(1), ly(nc));
        const int n = cyr(1);
        ASSERT_EQ(n, cly(1) - c.first + 1);
        std::vector<std::pair<double, int>> by_mean;
        double level = 0.0;
        for (int r = 1; r <= n; ++r) {
            const Year y = of_year(dx, c.first + r - 1);
            ASSERT_EQ(num(r, 2), y.count) << r;
            EXPECT_NEAR(crn(r, 2), y.mean, 1e-9) << r;
            EXPECT_NEAR(crn(r, 3), y.sd, 1e-9) << r;
            EXPECT_NEAR(crn(r, 5), crn(r, 3) / crn(r, 2), 1e-9) << r;
            by_mean.push_back({crn(r, 2), r});
            level += y.mean / n;
        }
        EXPECT_EQ(num(1, 2), 4);
        std::stable_sort(by_mean.begin(), by_mean.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(crn(i, 4), crn(by_mean[static_cast<std::size_t>(i - 1)].second, 3)) << i;
        // Ratios lie about 1, normal scores about 0.
        EXPECT_NEAR(level, c.normal ? 0.0 : 1.0, 0.3);
    }
}

// The figure of k 1: four panels on 200-2400 (boxes 140-380, 390-620, 630-860, 870-1100), the
// mean index in colour 15 on 0.1-2.6, bars of width 4 in colour 7 on 0-1.5; k 4 three panels, the
// mean on -2.5-2.5; k 3 bars on 0-0.4. drawn again it gives the same list; "Save this plot" writes it.
TEST_F(IndexSpread, FigurePanelsRangesAndRedraw) {
    struct Case {
        int k;
        double lo, hi, bar;
        bool four;
    };
    const Case cases[] = {{1, 0.1, 2.6, 1.5, true}, {4, -2.5, 2.5, 1.5, false}, {3, 0.6, 1.3, 0.4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        gfx::erase();
        gfx::test::click(2800, 50);
        yamal2::yam2v(74 + c.k, 3);
        ASSERT_TRUE(testsupport::messages().empty());
        const int n = cyr(1);
        const double x1 = cfy(1), x2 = cly(1);
        auto page_x = [&](int year) { return 200.0 + (year - x1) / (x2 - x1) * 2200.0; };
        EXPECT_TRUE(ytest::framed(200, 2400, 140, 380));
        EXPECT_TRUE(ytest::framed(200, 2400, 390, 620));
        EXPECT_TRUE(ytest::framed(200, 2400, 630, 860));
        EXPECT_EQ(ytest::framed(200, 2400, 870, 1100), c.four);
        testsupport::expect_captions(
            {{c.k == 4 ? "a) Two-curve RCS, Normal Distribution" : "a) Two-curve RCS Chronology", 1100, 95,
              15, 22},
             {c.k == 3 ? "Polar MXD" : "Yamal TRW", 300, 95, 15, 22},
             {"b) By Calendar Year", 2430, 420, 15, 22},
             {"c) Sorted on Index", 2430, 660, 15, 22}});
        EXPECT_EQ(gfx::test::find_text("d) Scaled by Index") != nullptr, c.four);
        // The titles of panels b) to d) right of their frames, clear of the bars, the grid lines and
        // panel a)'s count scale.
        for (const char* text : {"b) By Calendar Year", "c) Sorted on Index", "d) Scaled by Index"})
            if (c.four || text[0] != 'd')
                EXPECT_TRUE(testsupport::stands_clear(text));
        EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 2u); // the x name and panel b
        EXPECT_EQ(gfx::test::texts_with("S.Dev.").size(), c.four ? 3u : 2u);
        // The mean index of the first year, and the bar of each panel at the third year.
        bool mean_seen = false;
        const int r = 3, year = cfy(1) + r - 1;
        const int slots[] = {3, 4, 5};
        const int tops[] = {390, 630, 870}, bottoms[] = {620, 860, 1100};
        int bars = 0;
        for (const auto& l : gfx::test::lines()) {
            if (l.colour == 15 && l.width == 1 && std::abs(l.x1 - page_x(cfy(1))) < 1e-6 &&
                std::abs(l.x2 - page_x(cfy(1) + 1)) < 1e-6 && l.y1 > 140 && l.y1 < 380) {
                EXPECT_NEAR(l.y1, 380.0 - (crn(1, 2) - c.lo) / (c.hi - c.lo) * 240.0, 1e-6);
                mean_seen = true;
            }
            if (l.colour == 7 && l.width == 4 && std::abs(l.x1 - page_x(year)) < 1e-6 && l.x2 == l.x1)
                for (int p = 0; p < 3; ++p)
                    if (std::max(l.y1, l.y2) == bottoms[p]) {
                        const double want = bottoms[p] - crn(r, slots[p]) / c.bar * (bottoms[p] - tops[p]);
                        EXPECT_NEAR(std::min(l.y1, l.y2), std::max(want, double(tops[p])), 1e-6) << p;
                        ++bars;
                    }
        }
        EXPECT_TRUE(mean_seen);
        EXPECT_EQ(bars, c.four ? 3 : 2);
        EXPECT_GT(n, 100);

        // Drawn again after another variant's figure: the same list.
        const ytest::List shown = ytest::display();
        gfx::erase();
        yamal2::yam_sdevd(c.k == 4 ? 3 : 4);
        gfx::erase();
        yamal2::yam_sdevd(c.k);
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        yamal2::yam2v(2, 74 + c.k);
        EXPECT_TRUE(fs::exists(fixtures::fmt("yamal/ym2%02d.eps", 74 + c.k)));
    }
}

// Panel a of k 3 spans 0.6 to 1.3 right above panel b's 0.0 to 0.4: its level labels start one
// step above its bottom edge (0.8, not 0.6), so they keep clear of panel b's top label; no text of
// any variant's figure meets another.
TEST_F(IndexSpread, LevelLabelsOfStackedPanelsKeepApart) {
    stand::axis_settings(20); // the axis-name height Sylvor starts with
    for (const int k : {1, 3, 4}) {
        SCOPED_TRACE(k);
        yamal2::yam_sdev(k);
        gfx::erase();
        yamal2::yam_sdevd(k);
        testsupport::LayoutCheck layout;
        layout.check();
        EXPECT_EQ(layout.faults(), std::vector<std::string>{});
        if (k != 3)
            continue;
        std::vector<std::string> levels; // panel a's y labels, bottom up
        for (const auto& t : gfx::test::texts())
            if (t.x < 200 && t.angle == 0 && t.y > 130 && t.y < 380)
                levels.push_back(core::trim(t.text));
        EXPECT_EQ(levels, (std::vector<std::string>{"0.8", "1.0", "1.2"}));
    }
}

// No year above 3 rings: one message, empty slots and empty frames; a missing file ends the
// study with the set's message and nothing drawn.
TEST_F(IndexSpread, NoQualifyingYearAndMissingFile) {
    fixtures::write_file("../../raw/yam/yml-all.raw", set_file("YM", 1700, 3, 5, 1));
    testsupport::answer_boxes(1);
    yamal2::yam_sdev(1);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"yml-all.raw has no year with more than 3 rings"}));
    EXPECT_EQ(cyr(1), 0);
    EXPECT_EQ(num(1, 2), 0);
    gfx::erase();
    yamal2::yam_sdevd(1);
    EXPECT_TRUE(ytest::framed(200, 2400, 140, 380));
    EXPECT_TRUE(ytest::framed(200, 2400, 870, 1100));
    for (const auto& l : gfx::test::lines())
        EXPECT_NE(l.colour, 7);

    fs::remove("../../raw/polar/polar.raw");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::yam_sdev(5);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'../../raw/polar/polar.raw' - Does not exist",
                                        "Polar Urals data missing - study ended"}));
    gfx::erase();
    yamal2::yam_sdevd(5);
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
