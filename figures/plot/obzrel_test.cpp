// The curve-type studies on small raw files: membership of each column by final curve type,
// the counts in "zzz.prn" against an independent tally, the modern-series rule, and the figures
// through the display list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/div_trees.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/yamal_page.h"

namespace {

using namespace detdata;

using testsupport::shaped;

class Obzrel : public testsupport::SetPage {
  protected:
    Obzrel() : SetPage("obzrel", core::Program::sylvor, {"raw/div/Obzrel", "a/b/Plot"}, plot::reset) {}
};

// Final types 2 (E1, O1, E2), 5 (U1) and 4 (A1, A2); O1 ends in 1970.
void obz_write_site() {
    fixtures::write_file(plot::kObzrelPath,
                         shaped("E1", 1901, 1990, 'e') + shaped("U1", 1921, 2000, 'u') +
                             shaped("A1", 1941, 2000, 'a') + shaped("O1", 1901, 1970, 'e') +
                             shaped("E2", 1911, 2000, 'e') + shaped("A2", 1901, 1980, 'a'));
}

// Independent tally: the count lines of the store's final types.
std::vector<std::string> tally() {
    int n[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= nc; ++i)
        if (jdt(i) >= 1 && jdt(i) <= 5)
            ++n[jdt(i)];
    std::vector<std::string> want{fixtures::fmt("jdt=5 %4d of%4d", n[5], nc)};
    for (int j = 4; j >= 1; --j)
        want.push_back(fixtures::fmt("jdt=%d %4d", j, n[j]));
    return want;
}

// Column k by row of slot 1 against the members' present indices summed here.
void expect_column(int k, const std::vector<int>& members) {
    for (int t = 1; t <= cyr(1); ++t) {
        double sum = 0.0;
        int count = 0;
        for (int i : members) {
            const int r = cfy(1) + t - fy(i);
            if (r >= 1 && r <= yr(i) && xok(ring_pos(i, r)) == 1) {
                sum += dx(ring_pos(i, r));
                ++count;
            }
        }
        ASSERT_EQ(xnum(t, k), count) << k << " " << t;
        ASSERT_EQ(cok(t, k), count > 0 ? 1 : 0) << k << " " << t;
        if (count > 0) {
            ASSERT_NEAR(xcrn(t, k), sum / count, 1e-12) << k << " " << t;
        }
    }
}

// Series of the store passing `keep`.
template <class F> std::vector<int> members(F keep) {
    std::vector<int> m;
    for (int i = 1; i <= nc; ++i)
        if (keep(i))
            m.push_back(i);
    return m;
}

TEST_F(Obzrel, ColumnsByFinalTypeAgainstAnIndependentTally) {
    obz_write_site();
    struct Case {
        void (*run)();
        int columns;
        bool modern;
    } cases[] = {{plot::obzrel, 4, false}, {plot::obzrel2, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        c.run();
        ASSERT_EQ(nc, 6);
        EXPECT_EQ((std::vector<int>{jdt(1), jdt(2), jdt(3), jdt(4), jdt(5), jdt(6)}),
                  (std::vector<int>{2, 5, 4, 2, 2, 4}));
        // Every series is counted, O1 (ending in 1970) too.
        EXPECT_EQ(testsupport::lines_of("zzz.prn"), tally());
        EXPECT_EQ(tally()[0], "jdt=5    1 of   6");
        const auto in = [&](int i) { return !c.modern || ly(i) > 1970; };
        expect_column(1, members(in));
        expect_column(2, members([&](int i) { return in(i) && jdt(i) == 2; }));
        expect_column(3, members([&](int i) { return in(i) && jdt(i) == 4; }));
        expect_column(4, members([&](int i) { return in(i) && jdt(i) == 5; }));
        if (c.modern) {
            // "Fitted Lines": the sloping and the horizontal lines; first rows by member.
            expect_column(5, members([&](int i) { return in(i) && (jdt(i) == 4 || jdt(i) == 5); }));
            EXPECT_EQ((std::vector<int>{xfa(1), xfa(2), xfa(3), xfa(4), xfa(5)}),
                      (std::vector<int>{1, 1, 1, 21, 1}));
            EXPECT_EQ(xnum(50, 1), 5); // 1950: all six have a ring, O1 left out
        }
        // U1's column smoothed over its own years only: the empty 1901-1920 stay out.
        const int n = cyr(1) - 20;
        core::Vec1<double> want(n);
        stand::splinet(n, core::Span1<const double>(xcrn.column(4) + 20, n), 20, want);
        for (int t = 1; t <= n; ++t)
            ASSERT_NEAR(xcsm(t + 20, 4), want(t), 1e-9) << t;
    }
}

TEST_F(Obzrel, SwitchingSeriesEntersTheFirstColumnOnly) {
    fixtures::write_file(plot::kObzrelPath, testsupport::switching_trees());
    plot::obzrel3();
    ASSERT_EQ(jdt(1), -66);
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), tally());
    expect_column(1, {1, 2, 3});
    // 2010, all three present: S2 and S3 in their type's columns, S1 in none.
    int typed = 0;
    for (int k = 2; k <= 5; ++k)
        typed += xnum(10, k) - (k == 5 ? xnum(10, 3) + xnum(10, 4) : 0);
    EXPECT_EQ(typed, 2);
}

TEST_F(Obzrel, MissingFileEndsTheStudies) {
    for (void (*run)() : {plot::obzrel, plot::obzrel2, plot::obzrel3}) {
        gfx::erase();
        answer(2);
        run();
        testsupport::expect_ended("Site", plot::kObzrelPath, "zzz.prn", [] {
            plot::obzreld();
            plot::obzrel2d(1);
        });
    }
}

TEST_F(Obzrel, FiguresFromTheColumnsAlone) {
    obz_write_site();
    plot::obzrel();
    gfx::erase();
    plot::obzreld();
    // The panels' labels right of their frames, past the count scale: no line of the page
    // (grid line, tick, curve) meets them.
    testsupport::expect_captions({{"Mean of All", 2530, 170, 15, 22},
                                  {"NEXP Curve", 2530, 410, 15},
                                  {"Sloping Line", 2530, 650, 15},
                                  {"Horizontal", 2530, 890, 15}});
    for (const char* label : {"Mean of All", "NEXP Curve", "Sloping Line", "Horizontal"})
        EXPECT_EQ(testsupport::lines_touching(*gfx::test::find_text(label)), std::vector<std::string>{})
            << label;
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(ytest::framed(200, 2400, 140 + 240 * (k - 1), 370 + 240 * (k - 1))) << k;
    // The axis from 1301: the mean curve starts at 1901, 600/699 of the way along.
    const auto [left, right] = ytest::extent(9, 4, 140, 370);
    EXPECT_NEAR(left, 200 + 2200.0 * 600 / 699, 0.5);
    EXPECT_NEAR(right, 2400, 0.5);
    // The sample depth stands at the years it counts: it rises from the bottom edge where the
    // data begin (1901, one year's step of 2200/699 units either way), not at the frame's 1301.
    for (int k = 1; k <= 4; ++k) {
        const int top = 140 + 240 * (k - 1), bottom = top + 230;
        double rise = 1e9, last = -1e9;
        for (const auto& f : gfx::test::fills())
            for (std::size_t i = 0; i < f.x.size(); ++i)
                if (f.colour == 7 && f.y[i] > top && f.y[i] < bottom - 0.5) {
                    rise = std::min(rise, f.x[i]);
                    last = std::max(last, f.x[i]);
                }
        int from = 9999;
        for (int t = 1; t <= cyr(1); ++t)
            if (xnum(t, k) > 0) {
                from = cfy(1) + t - 1;
                break;
            }
        ASSERT_LT(from, 9999) << k;
        EXPECT_NEAR(rise, 200 + 2200.0 * (from - 1301) / 699, 2200.0 / 699 + 0.5) << k;
        EXPECT_NEAR(last, 2400, 2200.0 / 699 + 0.5) << k;
    }
    const ytest::Page first;
    nc = 0;
    gfx::erase();
    plot::obzreld();
    EXPECT_TRUE(ytest::Page() == first);

    // Entries 89, 90: without a horizontal tree the common start comes from the groups with
    // members, the 1901 of every other group.
    fixtures::write_file(plot::kObzrelPath, shaped("E1", 1901, 1990, 'e') + shaped("A1", 1941, 2000, 'a') +
                                                shaped("E2", 1911, 2000, 'e') +
                                                shaped("A2", 1901, 1980, 'a'));
    plot::obzrel2();
    ASSERT_EQ(xfa(4), cyr(1));
    for (int kind : {1, 2}) {
        gfx::erase();
        plot::obzrel2d(kind);
        testsupport::expect_captions({{kind == 1 ? "Standard NEXP" : "Sig Free NEXP", 860, 100, 15, 22},
                                      {"Fitted Lines", 2530, 1130, 15}});
        for (const gfx::test::Text& t : gfx::test::texts())
            if (t.x == 2530) {
                EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text;
            }
        EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
        EXPECT_TRUE(ytest::framed(200, 2400, 1100, 1330));
        // Types 2 and 4 both start in 1901: the panels are not shrunk to the last year.
        const auto [l, r] = ytest::extent(9, 4, 140, 370);
        EXPECT_NEAR(l, 200, 0.5);
        EXPECT_NEAR(r, 2400, 0.5);
    }
}

} // namespace
