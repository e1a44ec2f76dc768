// Entries 65 and 66 on the demo data: the template's slots against independent runs of the
// engine and an independent averaging, the two figures through the display list, their redraw
// and save, and the study ended by a missing site file.
#include "figures/yamal1/site_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::colours_in;
using ytest::display;
using ytest::expect_redrawn;
using ytest::List;

class SiteCurves : public testsupport::SetsPage {
  protected:
    SiteCurves() : SetsPage(yamal1::reset, study::reset_site) {}
};

using Column = std::vector<double>; // rows 1.. of a slot, index 0 unused
Column site_curves_column(int s, int rows) {
    Column c(static_cast<std::size_t>(rows) + 1);
    for (int r = 1; r <= rows; ++r)
        c[static_cast<std::size_t>(r)] = crn(r, s);
    return c;
}

// Site means over the present rings of series a..b, by ring age (year - pith + 1) or by row of
// the axis year `axis`, with their counts; the test's own loop.
struct Means {
    std::map<int, double> sum;
    std::map<int, int> n;
};
Means means(core::Span1<const double> v, int a, int b, bool by_age, int axis) {
    Means m;
    for (int i = a; i <= b; ++i)
        for (int j = 0; j < yr(i); ++j)
            if (xok(ad(i) + j) == 1) {
                const int key = by_age ? fy(i) + j - pth(i) + 1 : fy(i) + j - axis + 1;
                m.sum[key] += v(ad(i) + j);
                ++m.n[key];
            }
    for (auto& [k, s] : m.sum)
        s /= m.n[k];
    return m;
}

// Slots 1-72 after the study: by age and by year for the one- and two-curve runs of all
// twelve sites, each site file's own RCS curve and chronology.
TEST_F(SiteCurves, SlotsEqualIndependentRuns) {
    yamal1::figy(12);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 80);
    for (int i = 1; i <= nc; ++i)
        EXPECT_TRUE(core::rtrim(nam(i)).starts_with("KHAD")) << i; // the store holds site 12 only
    EXPECT_EQ(core::rtrim(cnam(40)), "a) Separate Chronologies");
    EXPECT_EQ(core::rtrim(cnam(41)), "a) Separate RCS Curves");
    EXPECT_EQ(core::rtrim(cnam(42)), "b) One-curve RCS");
    EXPECT_EQ(core::rtrim(cnam(43)), "c) Two-curve RCS");
    const int rows = kYearCap;
    std::vector<Column> kept(73);
    std::vector<std::vector<int>> counts(73, std::vector<int>(rows + 1));
    std::vector<std::array<int, 2>> spans(73);
    for (int s = 1; s <= 72; ++s) {
        kept[s] = site_curves_column(s, rows);
        spans[s] = {cfy(s), cly(s)};
        for (int r = 1; r <= rows; ++r)
            counts[s][static_cast<std::size_t>(r)] = num(r, s);
    }
    const int axis = cfy(81);
    EXPECT_EQ(cfy(80), axis);

    // The combined runs, once more, with the means taken by the test.
    core::Vec1<int> ns;
    ASSERT_TRUE(yamal1::read_yml(12, ns));
    for (int curves = 1; curves <= 2; ++curves) {
        study::rcs_options(curves, true);
        cf = 81;
        stand::detrend();
        ASSERT_EQ(cfy(81), axis);
        for (int k = 1; k <= 12; ++k) {
            const int a = k == 1 ? 1 : ns(k - 1) + 1, b = ns(k);
            const int age_slot = curves == 1 ? k : 24 + k, year_slot = curves == 1 ? 12 + k : 36 + k;
            for (const bool by_age : {true, false}) {
                const Means m = means(core::Span1<const double>(by_age ? fx : dx), a, b, by_age, axis);
                const int span = by_age ? k : 12 + k;
                const int lo = m.n.begin()->first, hi = m.n.rbegin()->first, n = hi - lo + 1;
                ASSERT_EQ(spans[span][0], lo) << k; // every ring present at a series' ends
                ASSERT_EQ(spans[span][1], hi) << k;
                std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
                std::vector<int> c(static_cast<std::size_t>(n) + 1, 0);
                for (const auto& [key, mean] : m.sum) {
                    v[static_cast<std::size_t>(key - lo + 1)] = mean;
                    c[static_cast<std::size_t>(key - lo + 1)] = m.n.at(key);
                    ASSERT_EQ(counts[span][static_cast<std::size_t>(key)], m.n.at(key)) << k << " " << key;
                }
                std::vector<double> g(static_cast<std::size_t>(n) + 1);
                if (by_age) {
                    stand::spline3(n, core::Span1<const double>(v.data() + 1, n),
                                   core::Span1<const int>(c.data() + 1, n), 10,
                                   core::Span1<double>(g.data() + 1, n), 0);
                } else {
                    std::vector<int> ok(c.size());
                    for (std::size_t i = 0; i < c.size(); ++i)
                        ok[i] = c[i] > 0 ? 1 : 0;
                    stand::spline_miss(n, core::Span1<const double>(v.data() + 1, n), 20,
                                       core::Span1<double>(g.data() + 1, n),
                                       core::Span1<const int>(ok.data() + 1, n));
                }
                const int slot = by_age ? age_slot : year_slot;
                for (int r = lo; r <= hi; ++r)
                    ASSERT_NEAR(kept[slot][static_cast<std::size_t>(r)],
                                g[static_cast<std::size_t>(r - lo + 1)], 1e-9)
                        << slot << " " << r;
            }
        }
    }
    // Site file k alone: slot 48 + k its smoothed RCS curve and counts, 60 + k its chronology
    // under a 20-year spline.
    study::rcs_options(1, true);
    for (int k = 1; k <= 12; ++k) {
        study::empty_store();
        ASSERT_TRUE(study::read_more("Yamal", {core::rtrim(cnam(k))}));
        cf = 90;
        stand::detrend();
        EXPECT_EQ(spans[48 + k], (std::array<int, 2>{sfy(12), sly(12)})) << k;
        for (int a = sfy(12); a <= sly(12); ++a) {
            ASSERT_EQ(kept[48 + k][static_cast<std::size_t>(a)], msmo(a, 12)) << k << " " << a;
            ASSERT_EQ(counts[48 + k][static_cast<std::size_t>(a)], mcnt(a, 12)) << k << " " << a;
        }
        EXPECT_EQ(spans[60 + k], (std::array<int, 2>{cfy(90), cly(90)})) << k;
        study::smooth_slot(90, 90, 20);
        for (int r = 1; r <= cyr(90); ++r)
            ASSERT_NEAR(kept[60 + k][static_cast<std::size_t>(r)], crn(r, 90), 1e-9) << k << " " << r;
    }
}

// The smallest x of the lines in `colour` inside top..bottom, in user units of x1..x2 over 200-2400.
double first_x(int top, int bottom, int colour, double x1, double x2) {
    double lo = 1e9;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.y1 > top && l.y1 < bottom && l.x1 != l.x2)
            lo = std::min(
                {lo, x1 + (l.x1 - 200.0) * (x2 - x1) / 2200.0, x1 + (l.x2 - 200.0) * (x2 - x1) / 2200.0});
    return lo;
}

bool has_frame(int top, int bottom) {
    bool t = false, b = false;
    for (const auto& l : gfx::test::lines()) {
        t = t || (std::min(l.x1, l.x2) == 200 && std::max(l.x1, l.x2) == 2400 && l.y1 == top && l.y2 == top);
        b = b ||
            (std::min(l.x1, l.x2) == 200 && std::max(l.x1, l.x2) == 2400 && l.y1 == bottom && l.y2 == bottom);
    }
    return t && b;
}

// Entry 66: three panels 1600-2006, labels 150 apart, KHAD's curve in every panel; entry 65:
// three panels by ring age. Each redrawn and saved the same.
TEST_F(SiteCurves, Figures) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(66, 66);
    ASSERT_TRUE(testsupport::messages().empty());
    for (const auto& [top, bottom] : {std::pair{120, 470}, {480, 830}, {840, 1190}})
        EXPECT_TRUE(has_frame(top, bottom)) << top;
    testsupport::expect_captions({{"a) Separate Chronologies", 700, 425, 15, 22},
                                  {"b) One-curve RCS", 700, 785, 15, 22},
                                  {"c) Two-curve RCS", 700, 1145, 15, 22},
                                  {"SUB", 450, 75, 1, 22},
                                  {"JAH", 900, 75, 4, 22},
                                  {"KHA", 2100, 75, 12, 22}});
    EXPECT_EQ(gfx::test::texts_with("Index Values").size(), 1u);
    EXPECT_EQ(gfx::test::texts_with("Index Value").size(), 3u);
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    EXPECT_EQ(gfx::test::texts_with("1650").size(), 1u); // year labels under panel c only
    std::set<int> sites;
    for (int k = 1; k <= 12; ++k)
        sites.insert(k);
    EXPECT_EQ(colours_in(120, 470), sites);
    EXPECT_EQ(colours_in(480, 830), sites);
    EXPECT_EQ(colours_in(840, 1190), sites);
    // SUB begins before 1600 on every axis and is drawn from 1600.
    EXPECT_LT(cfy(61), 1600);
    EXPECT_LT(cfy(80) + cfy(13) - 1, 1600);
    EXPECT_NEAR(first_x(120, 470, 1, 1600, 2006), 1600.0, 1e-6);
    EXPECT_NEAR(first_x(480, 830, 1, 1600, 2006), 1600.0, 1e-6);
    const List years = display();
    gfx::erase();
    yamal1::figyd(12);
    expect_redrawn(years, display());

    gfx::erase();
    gfx::test::click(2800, 50);
    yamal1::yam1v(65, 66);
    int oldest = 0;
    for (int k = 1; k <= 12; ++k)
        oldest = std::max(oldest, cly(k));
    testsupport::expect_captions({{"a) Separate RCS Curves", 700, 150, 15, 22},
                                  {"b) One-curve RCS, Site curves", 700, 510, 15, 22},
                                  {"c) Two-curve RCS, Site curves", 700, 870, 15, 22},
                                  {"SUB", 250, 75, 1, 22},
                                  {"KHA", 1900, 75, 12, 22}});
    EXPECT_EQ(gfx::test::texts_with("Ring Width").size(), 3u);
    EXPECT_EQ(gfx::test::texts_with("Ring Age").size(), 1u);
    EXPECT_EQ(colours_in(120, 470), sites);
    EXPECT_EQ(colours_in(840, 1190), sites);
    double right = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour >= 1 && l.colour <= 12 && l.y1 > 480 && l.y1 < 830)
            right = std::max({right, l.x1, l.x2});
    EXPECT_NEAR(right, 2400.0, 1e-6); // the oldest site reaches the frame's end, age `oldest`
    const List ages = display();
    gfx::erase();
    yamal1::figyad(12);
    expect_redrawn(ages, display());
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 65);
    ASSERT_TRUE(fs::exists("yamal/ym165.eps"));
    EXPECT_GT(fs::file_size("yamal/ym165.eps"), 20000u);
}

// Without a site file the study ends: the reader's message, the set's end message, no figure.
TEST_F(SiteCurves, MissingSiteEndsTheStudy) {
    fs::remove("../../raw/yam/khad.raw");
    testsupport::answer_boxes(2);
    yamal1::figy(12);
    testsupport::expect_ended("Yamal", "../../raw/yam/khad.raw", "zzz.prn", [] { yamal1::figyd(12); });
    gfx::erase();
    yamal1::figyad(12);
    EXPECT_TRUE(gfx::test::lines().empty());
}

// The template's work arrays and flag start fresh after a reset.
TEST(SiteData, ResetRestoresStart) {
    study::site_data.yx(7) = 1.5;
    study::site_data.ended = true;
    study::reset_site();
    EXPECT_TRUE(study::site_data == study::SiteData{});
}

} // namespace
