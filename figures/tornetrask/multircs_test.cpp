#include "figures/tornetrask/multircs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/torn_methods.h"

namespace {

using namespace detdata;
using mtest::Methods;

const char* kPath[3] = {"../../raw/torn/S88G1112A.mxd", "../../raw/torn/S88G0812.raw",
                        "../../raw/torn/alltrw.raw"};

// Eight slow series of 120 rings from 430 on and one fast series of 40 rings: the fast group
// of three ends at age 40.
void write_set(const std::string& path) {
    std::vector<mtest::Ser> s;
    for (int i = 0; i < 8; ++i)
        s.push_back(mtest::grown("S" + std::to_string(i), 430 + 4 * i, 120 - 3 * i, 600 + 40 * i, i + 1));
    s.push_back(mtest::grown("FAST", 470, 40, 2500, 11));
    mtest::raw(path, s);
}

// With N series and n groups each group takes N / n + 1 series, the last the rest.
TEST_F(Methods, GrowthRateGroups) {
    struct Case {
        int variant, series;
        std::vector<int> groups;
    };
    const Case cases[] = {{2, 130, {66, 64}}, {3, 650, {217, 217, 216}}};
    for (const Case& c : cases) {
        std::vector<mtest::Ser> s;
        for (int i = 0; i < c.series; ++i)
            s.push_back(
                mtest::grown("G" + std::to_string(i), 1700 + i % 17, 20 + i % 7, 500 + (i * 37) % 900, i));
        mtest::raw(kPath[c.variant - 1], s);
        vantle::irv_12rcs(c.variant);
        ASSERT_EQ(nc, c.series);
        std::vector<int> got(c.groups.size());
        for (int i = 1; i <= nc; ++i)
            ++got[static_cast<std::size_t>(trm(i) - 1)];
        EXPECT_EQ(got, c.groups) << c.variant;
    }
}

// The one-curve chronology of the file made here, smoothed with the 100-year spline.
std::vector<double> smoothed(const std::string& path, int curves) {
    nc = 0;
    study::rcs_options(curves, true);
    EXPECT_TRUE(stand::read_rft(path));
    cf = 70;
    stand::detrend();
    const int n = cyr(70);
    std::vector<double> g(static_cast<std::size_t>(n));
    stand::spline_miss(n, core::Span1<const double>(crn.column(70), n), 100, core::Span1<double>(g.data(), n),
                       core::Span1<const int>(okc.column(70), n));
    return g;
}

std::string pair(int n, double v) { return fixtures::fmt("%5d", n) + core::fmt_f(n > 0 ? v : 0.0, 8, 3); }

// Columns `cols` of the current chronology of the file detrended here with `curves` curves, each
// smoothed with the 100-year spline over its years with series: per year the written pairs.
std::vector<std::string> current(const std::string& path, int curves, std::initializer_list<int> cols) {
    nc = 0;
    study::rcs_options(curves, true);
    EXPECT_TRUE(stand::read_rft(path));
    cf = 70;
    stand::detrend();
    const int n = xyr;
    std::vector<std::string> rows(static_cast<std::size_t>(n));
    for (int c : cols) {
        std::vector<double> v(static_cast<std::size_t>(n)), g(v.size());
        std::vector<int> ok(v.size());
        for (int i = 1; i <= n; ++i) {
            v[static_cast<std::size_t>(i - 1)] = xcrn(i, c);
            ok[static_cast<std::size_t>(i - 1)] = xnum(i, c) > 0 ? 1 : 0;
        }
        stand::spline_miss(n, core::Span1<const double>(v.data(), n), 100, core::Span1<double>(g.data(), n),
                           core::Span1<const int>(ok.data(), n));
        for (int i = 1; i <= n; ++i)
            rows[static_cast<std::size_t>(i - 1)] += pair(xnum(i, c), g[static_cast<std::size_t>(i - 1)]);
    }
    return rows;
}

TEST_F(Methods, MultiCurveTables) {
    const char* tables[3] = {"Fig3.col", "S10.col", "S11.col"};
    const char* titles[3][6] = {{"Low MXD Values", "High MXD Values", "All Samples mean", "Low Chronology",
                                 "High Chronology", "Mean Chronology"},
                                {"Slow Growing", "Fast Growing", "All Samples mean", "Slow Chronology",
                                 "Fast Chronology", "Mean Chronology"},
                                {"Slow Growth Rate", "Medium Growth Rate", "Fast Growth Rate",
                                 "Slow Chronology", "Medium Chronology", "Fast Chronology"}};
    for (int v = 1; v <= 3; ++v) {
        write_set(kPath[v - 1]);
        vantle::irv_12rcs(v);
        EXPECT_EQ(cf, v == 3 ? 8 : 2);
        const auto t = testsupport::lines_of(tables[v - 1]);
        const int ages = sly(12), years = cyr(1), K = v == 3 ? 3 : 12;
        EXPECT_EQ(ages, 121); // ages from 2: the pith is the year before the first ring
        ASSERT_EQ(static_cast<int>(t.size()), 3 + ages + 3 + (v == 3 ? 3 : 2) + years) << v;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(t[static_cast<std::size_t>(j)], core::pad(titles[v - 1][j], 20));
            EXPECT_EQ(t[static_cast<std::size_t>(3 + ages + j)], core::pad(titles[v - 1][3 + j], 20));
        }
        EXPECT_EQ(t[static_cast<std::size_t>(6 + ages)], "1 Curve CRN");
        EXPECT_EQ(t[static_cast<std::size_t>(7 + ages)], "2 Curve CRN");
        if (v == 3) {
            EXPECT_EQ(t[static_cast<std::size_t>(8 + ages)], "3 Curve CRN");
        }
        // Block 1: curves 1, 2 and 12 (3 in variant 3) by age; a group curve past its span is empty.
        for (int a = 1; a <= ages; ++a)
            EXPECT_EQ(t[static_cast<std::size_t>(2 + a)],
                      fixtures::fmt("%6d", a) + pair(mcnt(a, 1), mval(a, 1)) + pair(mcnt(a, 2), mval(a, 2)) +
                          pair(mcnt(a, K), mval(a, K)))
                << v << " " << a;
        if (v == 3) {
            EXPECT_EQ(sly(3), 41);
            EXPECT_EQ(t[2 + 42].substr(32), "    0   0.000");
            EXPECT_EQ(mcnt(42, 12), 8);
        }
        // Block 2: the smoothed chronologies, one and two curves made here; the group and final
        // columns of the last run (two curves; three in variant 3), smoothed here.
        const auto groups =
            v == 3 ? current(kPath[v - 1], 3, {1, 2, 3}) : current(kPath[v - 1], 2, {1, 2, 12});
        const auto three = v == 3 ? smoothed(kPath[v - 1], 3) : std::vector<double>{};
        const auto one = smoothed(kPath[v - 1], 1), two = smoothed(kPath[v - 1], 2);
        ASSERT_EQ(static_cast<int>(groups.size()), years);
        const std::size_t b2 = static_cast<std::size_t>(3 + ages + 3 + (v == 3 ? 3 : 2));
        ASSERT_EQ(static_cast<int>(one.size()), years);
        for (int i = 1; i <= years; ++i) {
            const std::string& l = t[b2 + static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(l.substr(0, 6), fixtures::fmt("%6d", 430 + i - 1));
            EXPECT_EQ(l.substr(45, 26), pair(num(i, 70), one[static_cast<std::size_t>(i - 1)]) +
                                            pair(num(i, 70), two[static_cast<std::size_t>(i - 1)]))
                << v << " " << i;
            EXPECT_EQ(l.substr(6, 39), groups[static_cast<std::size_t>(i - 1)]) << v << " " << i;
            if (v == 3) {
                EXPECT_EQ(l.substr(71), pair(num(i, 70), three[static_cast<std::size_t>(i - 1)])) << i;
            }
            EXPECT_EQ(l.size(), v == 3 ? 84u : 71u);
        }
    }
}

// The three panels of each variant: texts, places and colours; "Save this plot" draws the same.
TEST_F(Methods, MultiCurveDrawing) {
    struct Text {
        std::string text;
        int x, y, colour;
    };
    const std::vector<Text> common = {{"One RCS Chronology", 700, 1145, 15},
                                      {"Two RCS Chronology", 1200, 1145, 2}};
    for (int v = 1; v <= 3; ++v) {
        write_set(kPath[v - 1]);
        gfx::labels("NONE", "X");
        const int entry = v == 1 ? 63 : v == 2 ? 48 : 49;
        run_entry(entry);
        const std::vector<Text> own[3] = {
            {{"Low MXD Values", 1700, 165, 9},
             {"High MXD Values", 1200, 165, 12},
             {"All Samples mean", 700, 165, 15},
             {"Adjusted MXD", 300, 95, 15},
             {"Low Chronology", 1700, 705, 9},
             {"Mean Chronology", 700, 705, 15},
             {"a) Mean MXD", -1, -1, -1}},
            {{"Slow Growing", 1700, 165, 9}, {"TRW 130 Trees", 300, 95, 15}, {"a) Mean TRW", -1, -1, -1}},
            {{"Fast Growth Rate", 700, 165, 15},
             {"Fast Chronology", 700, 705, 15},
             {"Three RCS Chronology", 1700, 1145, 9},
             {"Two RCS Chronology", 1200, 1145, 12},
             {"One RCS Chronology", 700, 1145, 15}}};
        auto texts = own[v - 1];
        if (v < 3)
            texts.insert(texts.end(), common.begin(), common.end());
        for (const Text& t : texts) {
            const auto* p = gfx::test::find_text(t.text);
            ASSERT_NE(p, nullptr) << v << " " << t.text;
            if (t.x < 0)
                continue;
            EXPECT_EQ(p->x, t.x) << v << " " << t.text;
            EXPECT_EQ(p->y, t.y) << v << " " << t.text;
            EXPECT_EQ(p->colour, t.colour) << v << " " << t.text;
        }
        EXPECT_EQ(gfx::test::find_text("Three RCS Chronology") != nullptr, v == 3);
        for (const char* axis : {"Ring Age", "b) Index", "c) Index", "Calendar Year"})
            EXPECT_NE(gfx::test::find_text(axis), nullptr) << v << " " << axis;
        // Panel a has its own age labels, whatever the drawing before left.
        bool age_label = false;
        for (const auto& t : gfx::test::texts())
            age_label = age_label || (core::trim(t.text).starts_with("100") && t.y > 560 && t.y < 640);
        EXPECT_TRUE(age_label) << v;

        // Frames: ages 0.4-0.8 (MXD) or 0.2-1.7 (TRW); indices 0.9-1.15 or 0.4-1.5.
        EXPECT_GE(mtest::y_scale(140, 560, v == 1 ? 0.4 : 0.2, v == 1 ? 0.8 : 1.7), 2) << v;
        for (int top : {680, 1120})
            EXPECT_GE(mtest::y_scale(top, top + 420, v == 1 ? 0.9 : 0.4, v == 1 ? 1.15 : 1.5), 2) << v;
        // Frames over 200-2400: ages 1-580, then the years 441-2010.
        EXPECT_TRUE(mtest::grid_on_hundreds(140, 560, 2400, 1, 580)) << v;
        for (int top : {680, 1120})
            EXPECT_TRUE(mtest::grid_on_hundreds(top, top + 420, 2400, 441, 2010)) << v;
        // Thick only where more than 4 series stand behind a year: from 446, the fifth series' first.
        if (v < 3) {
            double thick = 1e9;
            for (const auto& l : mtest::lines_in(2, 4))
                if (l.y1 > 1120 && l.y1 < 1540)
                    thick = std::min({thick, l.x1, l.x2});
            EXPECT_NEAR(thick, 200.0 + 2200.0 * (446 - 441) / 1569, 0.01) << v;
        }
        // Panel a, ring widths: the first RCS curve age by age (x 200 at age 1, 2400 at 580; y 560
        // at 0.2, 140 at 1.7), thin where rings stand behind both ends, thick where more than 4 do;
        // the segments inside the frame (the densities' young ages lie above theirs).
        if (v > 1) {
            auto px = [](int a) { return 200.0 + 2200.0 * (a - 1) / 579.0; };
            auto py = [](int a) { return 560.0 - (mval(a, 1) - 0.2) / 1.5 * 420.0; };
            const auto thin = mtest::lines_in(9, 1), thick = mtest::lines_in(9, 4);
            auto drawn = [&](int width, int a) {
                for (const auto& l : width == 1 ? thin : thick)
                    if (std::abs(l.x1 - px(a)) < 0.01 && std::abs(l.y1 - py(a)) < 0.01 &&
                        std::abs(l.x2 - px(a + 1)) < 0.01 && std::abs(l.y2 - py(a + 1)) < 0.01)
                        return true;
                return false;
            };
            int checked = 0;
            for (int a = std::max(sfy(1), 1); a < std::min(sly(1), 580); ++a) {
                if (py(a) <= 140 || py(a) >= 560 || py(a + 1) <= 140 || py(a + 1) >= 560)
                    continue;
                ++checked;
                EXPECT_EQ(drawn(1, a), mcnt(a, 1) > 0 && mcnt(a + 1, 1) > 0) << v << " " << a;
                EXPECT_EQ(drawn(4, a), mcnt(a, 1) > 4 && mcnt(a + 1, 1) > 4) << v << " " << a;
            }
            EXPECT_GT(checked, 50) << v;
        }
        const auto screen = mtest::dump();
        gfx::erase();
        vantle::irv_12rcsd(v);
        EXPECT_TRUE(screen.starts_like(mtest::dump())) << v;
        run_entry(2, entry);
        run_entry(2, 3);
        EXPECT_GT(mtest::fs::file_size(fmt::format("vantle/irv{}.eps", entry)),
                  mtest::fs::file_size("vantle/irv03.eps") + 10000);
    }
}

// Panels b and c carry the sample counts of the years 441 to 2010 as a profile under the curves:
// the set's nine series by year (at most nine, so the scale tops at 50), one step of 2200 / 1570
// page units a year; years before 441 are left out, years past the last ring count none.
TEST_F(Methods, MultiCurveYearBars) {
    auto covering = [](int y) {
        int n = y >= 470 && y <= 509 ? 1 : 0; // the fast series
        for (int i = 0; i < 8; ++i)
            n += y >= 430 + 4 * i && y <= 549 + i ? 1 : 0;
        return n;
    };
    ASSERT_EQ(covering(556), 1); // the last ring of the set
    for (int v = 1; v <= 3; ++v) {
        write_set(kPath[v - 1]);
        vantle::irv_12rcs(v);
        gfx::erase();
        vantle::irv_12rcsd(v);
        for (int bottom : {1100, 1540}) {
            std::vector<std::pair<int, int>> want = {{0, bottom}};
            for (int j = 1; j <= 1570; ++j)
                want.emplace_back(200 + static_cast<int>(std::lround(j * 2200.0 / 1570.0)),
                                  bottom - static_cast<int>(std::lround(covering(440 + j) * 420.0 / 50.0)));
            want.front().first = want[1].first;
            want.emplace_back(2400, bottom);
            const gfx::test::Fill* bars = nullptr;
            for (const auto& f : gfx::test::fills())
                if (f.colour == 7 && f.x.size() == want.size() && f.y.front() == bottom)
                    bars = &f;
            ASSERT_NE(bars, nullptr) << v << " " << bottom;
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(static_cast<int>(std::lround(bars->x[i])), want[i].first)
                    << v << " " << bottom << " " << i;
                EXPECT_EQ(static_cast<int>(std::lround(bars->y[i])), want[i].second)
                    << v << " " << bottom << " " << i;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(Methods, MultiCurveMissingData) {
    answer(2);
    run_entry(48);
    testsupport::expect_ended("../../raw/torn/S88G0812.raw", "S10.col", [] { vantle::irv_12rcsd(2); });
}

} // namespace
