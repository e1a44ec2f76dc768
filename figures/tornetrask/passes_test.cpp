#include "figures/tornetrask/passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/torn_methods.h"

namespace {

using namespace detdata;
using mtest::Methods;

// Fw.d as the tables write it: a value that rounds to zero carries no sign.
std::string f(double v, int w = 8, int d = 3) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
    std::string s = buf;
    if (const auto p = s.find("-0.000");
        p != std::string::npos && s.find_first_not_of("-0. ") == std::string::npos)
        s.replace(p, 6, " 0.000");
    return s;
}

// The study's two inputs: six density and six ring-width series, series s (0-5) from the year
// first(s) with len(s) rings, grown with levels and seeds of their own.
template <class First, class Len> void passes_write_inputs(First first, Len len) {
    std::vector<mtest::Ser> mxd, trw;
    for (int s = 0; s < 6; ++s) {
        mxd.push_back(mtest::grown("M" + std::to_string(s), first(s), len(s), 520 + 30 * s, s + 1));
        trw.push_back(mtest::grown("W" + std::to_string(s), first(s), len(s), 900 + 120 * s, s + 7));
    }
    mtest::raw("../../raw/torn/S88G1112A.mxd", mxd);
    mtest::raw("../../raw/torn/alltrw.raw", trw);
}

// Five series of equal indices over 2001-2012; the fourth and fifth miss their sixth ring, so
// 2006 has three series.
TEST_F(Methods, SplitOfEqualSeriesAndFewSeries) {
    std::vector<double> d(12);
    for (int k = 0; k < 12; ++k)
        d[k] = 1.0 + 0.3 * std::sin(1.3 * k) + 0.02 * k;
    for (int s = 1; s <= 5; ++s) {
        const int i = testsupport::append_series("S" + std::to_string(s), 2001, 12);
        for (int k = 1; k <= 12; ++k) {
            dx(ring_pos(i, k)) = d[k - 1];
            xok(ring_pos(i, k)) = s >= 4 && k == 6 ? 0 : 1;
        }
    }
    cf = 30;
    cfy(30) = 2001;
    cyr(30) = 12;
    for (int t = 1; t <= 12; ++t)
        num(t, 30) = t == 6 ? 3 : 5;
    for (int t = 1; t <= 20; ++t)
        crn(t, 31) = 9.0;
    vantle::torn_comlp();

    std::vector<double> l(12);
    stand::splinet(12, core::Span1<const double>(d.data(), 12), 10, core::Span1<double>(l.data(), 12));
    const double floor5 = std::sqrt(0.001 / 4.0);
    for (int t = 1; t <= 12; ++t) {
        const double lo = l[t - 1], hi = d[t - 1] - l[t - 1];
        const int n = t == 6 ? 3 : 5;
        EXPECT_NEAR(crn(t, 31), lo, 1e-12) << t;
        EXPECT_NEAR(crn(t, 32), hi, 1e-12) << t;
        EXPECT_NEAR(crn(t, 33), t == 6 ? 0.0 : floor5, 1e-12) << t;
        EXPECT_NEAR(crn(t, 34), t == 6 ? 0.0 : floor5, 1e-12) << t;
        EXPECT_NEAR(crn(t, 35), n * lo * lo, 1e-9) << t;
        EXPECT_NEAR(crn(t, 36), n * hi * hi, 1e-9) << t;
        EXPECT_EQ(crn(t, 37), n);
        EXPECT_EQ(crn(t, 38), n - 1);
        // Every ring is split, present or not.
        EXPECT_NEAR(ax(ring_pos(5, t)), lo, 1e-12);
        EXPECT_NEAR(fx(ring_pos(5, t)), hi, 1e-12);
    }
    EXPECT_EQ(crn(13, 31), 9.0); // rows past the slot stay
}

// TRW spreads relative to their level: where N > 3 only; a divisor of 0 gives 0.
TEST_F(Methods, RelativeSpreads) {
    struct Row {
        int n;
        double full, ml, mh, dl, dh, e;
        double want_dl, want_dh, want_e;
    };
    const Row rows[] = {
        {5, 1.5, 1.25, 0.5, 0.25, 0.3, 0.3, 0.2, 0.2, 0.2},
        {3, 1.5, 1.25, 0.5, 0.25, 0.3, 0.3, 0.25, 0.3, 0.3},
        {4, 0.0, 0.0, -1.0, 0.25, 0.3, 0.3, 0.0, 0.0, 0.0},
    };
    cfy(40) = 1900;
    cyr(40) = 3;
    for (int t = 1; t <= 3; ++t) {
        const Row& r = rows[t - 1];
        num(t, 40) = r.n;
        crn(t, 40) = r.full;
        crn(t, 41) = r.ml;
        crn(t, 42) = r.mh;
        crn(t, 43) = r.dl;
        crn(t, 44) = r.dh;
        xcsd(t, 12) = r.e;
    }
    vantle::torn_relative(40);
    for (int t = 1; t <= 3; ++t) {
        EXPECT_NEAR(crn(t, 43), rows[t - 1].want_dl, 1e-12) << t;
        EXPECT_NEAR(crn(t, 44), rows[t - 1].want_dh, 1e-12) << t;
        EXPECT_NEAR(xcsd(t, 12), rows[t - 1].want_e, 1e-12) << t;
    }
}

// The final values of one data set, computed here from the engine's indices.
struct Set {
    int fy = 0, n = 0;
    std::vector<int> N;
    std::vector<double> col[8]; // full, low, high, LSDev, HSDev, LSE, HSE, 2 SE of the chronology
    double c = 0.0, low = 0.0, high = 0.0;
};

Set independent(const std::string& path, bool relative) {
    Set r;
    nc = 0;
    study::rcs_options(2, true);
    EXPECT_TRUE(stand::read_rft(path));
    cf = 60;
    stand::detrend();
    r.fy = cfy(60);
    r.n = cyr(60);
    const auto n = static_cast<std::size_t>(r.n);
    std::vector<double> sl(n), sh(n), ql(n), qh(n);
    r.N.assign(n, 0);
    for (int i = 1; i <= nc; ++i) {
        const auto m = static_cast<std::size_t>(yr(i));
        std::vector<double> d(m), l(m);
        for (std::size_t j = 0; j < m; ++j)
            d[j] = dx(ad(i) + static_cast<int>(j));
        stand::splinet(yr(i), core::Span1<const double>(d.data(), yr(i)), 10,
                       core::Span1<double>(l.data(), yr(i)));
        for (std::size_t j = 0; j < m; ++j) {
            if (xok(ad(i) + static_cast<int>(j)) != 1)
                continue;
            const std::size_t row = static_cast<std::size_t>(fy(i) - r.fy) + j;
            ++r.N[row];
            sl[row] += l[j];
            sh[row] += d[j] - l[j];
            ql[row] += l[j] * l[j];
            qh[row] += (d[j] - l[j]) * (d[j] - l[j]);
        }
    }
    std::vector<double> full(n), ml(n), mh(n), dl(n), dh(n), e(n);
    for (std::size_t t = 0; t < n; ++t) {
        const int N = r.N[t];
        EXPECT_EQ(N, num(static_cast<int>(t) + 1, 60));
        full[t] = crn(static_cast<int>(t) + 1, 60);
        e[t] = xcsd(static_cast<int>(t) + 1, 12);
        if (N > 0) {
            ml[t] = sl[t] / N;
            mh[t] = sh[t] / N;
        }
        if (N > 3) {
            dl[t] = std::sqrt(std::max(ql[t] - ml[t] * sl[t], 0.001) / (N - 1));
            dh[t] = std::sqrt(std::max(qh[t] - mh[t] * sh[t], 0.001) / (N - 1));
            if (relative) {
                dl[t] /= ml[t];
                dh[t] /= 1.0 + mh[t];
                e[t] /= full[t];
            }
        }
    }
    // Means and spread over the years with rings; a year without is 0 in every column.
    double sum = 0.0, q = 0.0;
    int m = 0;
    for (std::size_t t = 0; t < n; ++t)
        if (r.N[t] > 0) {
            sum += full[t];
            r.low += ml[t];
            r.high += mh[t];
            ++m;
        }
    r.c = sum / m;
    r.low /= m;
    r.high /= m;
    for (std::size_t t = 0; t < n; ++t)
        if (r.N[t] > 0)
            q += (full[t] - r.c) * (full[t] - r.c);
    const double s = std::sqrt(q / (m - 1));
    for (std::size_t t = 0; t < n; ++t) {
        const double root = std::sqrt(static_cast<double>(r.N[t]));
        const double vals[8] = {
            (full[t] - r.c) / s, (ml[t] - r.low) / s,  (mh[t] - r.high) / s, dl[t] / s,
            dh[t] / s,           2 * dl[t] / root / s, 2 * dh[t] / root / s, 2 * e[t] / root / s};
        for (int j = 0; j < 8; ++j)
            r.col[j].push_back(r.N[t] > 0 ? vals[j] : j == 7 ? 2 * e[t] / s : 0.0);
    }
    return r;
}

// Six series each, years 780-850: slots, table and drawing against the computation above.
TEST_F(Methods, HighLowPassStudy) {
    passes_write_inputs([](int s) { return s < 4 ? 780 : 785 + 2 * s; },
                        [](int s) { return s < 4 ? 71 : 55 - 3 * s; });
    run_entry(55);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto screen = mtest::dump();

    struct Got {
        int fy, n;
        std::vector<int> N;
        std::vector<double> col[8];
    } got[2];
    for (int k = 0; k < 2; ++k) {
        const int b = 7 * k + 1;
        got[k].fy = cfy(b);
        got[k].n = cyr(b);
        for (int t = 1; t <= cyr(b); ++t) {
            got[k].N.push_back(num(t, b));
            for (int j = 0; j < 7; ++j)
                got[k].col[j].push_back(crn(t, b + j));
            got[k].col[7].push_back(crn(t, 21 + k));
        }
    }
    for (int t = 1; t <= cyr(8); ++t) {
        EXPECT_EQ(crn(t, 15), num(t, 8));
        EXPECT_EQ(crn(t, 16), num(t, 8) - 1);
    }
    EXPECT_EQ(cf, 8);
    EXPECT_EQ(core::rtrim(cnam(21)), "a) Torn Adjusted MXD Chronology");
    EXPECT_EQ(core::rtrim(cnam(30)), "f) TRW 10-year High pass");
    const auto table = testsupport::lines_of("S17.col");

    const Set want[2] = {independent("../../raw/torn/S88G1112A.mxd", false),
                         independent("../../raw/torn/alltrw.raw", true)};
    std::vector<std::string> lines;
    for (const Set& w : want) {
        lines.push_back(" all mn" + f(w.c));
        lines.push_back(" low mn" + f(w.low));
        lines.push_back("high mn" + f(w.high));
    }
    const char* names[2] = {"S88G1112A.mxd       ", "alltrw.raw          "};
    for (int k = 0; k < 2; ++k) {
        const Set& w = want[k];
        ASSERT_EQ(got[k].fy, w.fy);
        ASSERT_EQ(got[k].n, w.n);
        EXPECT_EQ(got[k].N, w.N);
        for (int j = 0; j < 8; ++j)
            for (int t = 0; t < w.n; ++t)
                EXPECT_NEAR(got[k].col[j][t], w.col[j][t], 1e-9) << k << " " << j << " " << t;
        lines.push_back(names[k]);
        lines.push_back("  Year Count   Full    Low   High  LSDev  HSDev    LSE    HSE");
        for (int t = 0; t < w.n; ++t) {
            std::string l = fixtures::fmt("%6d%6d", w.fy + t, w.N[t]);
            for (int j = 0; j < 7; ++j)
                l += f(w.col[j][t]);
            lines.push_back(l);
        }
    }
    EXPECT_EQ(table, lines);
    EXPECT_EQ(want[0].fy, 780); // years before 800 in the table

    // The drawing: six panels with their titles; bands only from the year 800.
    for (const char* title :
         {"a) Torn Adjusted MXD Chronology", "c) MXD 10-year Low pass", "d) MXD 10-year High pass",
          "b) Torn 650 TRW Chronology", "e) TRW 10-year Low pass", "f) TRW 10-year High pass"})
        EXPECT_NE(gfx::test::find_text(title), nullptr) << title;
    const auto* legend = gfx::test::find_text("2 Standard Errors");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->colour, 7);
    EXPECT_EQ(legend->x, 1600);
    EXPECT_EQ(legend->y, 70);
    // Each title above its panel (240 high, 302 apart), clear of the curves inside the frame.
    EXPECT_EQ(gfx::test::find_text("a) Torn Adjusted MXD Chronology")->y, 150 - 33);
    EXPECT_EQ(gfx::test::find_text("f) TRW 10-year High pass")->y, 150 + 5 * 302 - 33);
    // No line (a curve, a grid line, a tick of the panel above) meets a title's letters, their
    // descenders a third of the height under the baseline included.
    for (const char* text :
         {"a) Torn Adjusted MXD Chronology", "c) MXD 10-year Low pass", "d) MXD 10-year High pass",
          "b) Torn 650 TRW Chronology", "e) TRW 10-year Low pass", "f) TRW 10-year High pass"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    EXPECT_EQ(gfx::test::find_text("Calendar Year")->colour, 15);
    const auto* chron = gfx::test::find_text("Chronology");
    ASSERT_NE(chron, nullptr);
    EXPECT_EQ(chron->x, 400);
    EXPECT_EQ(chron->y, 70);
    EXPECT_EQ(chron->colour, 15);
    EXPECT_EQ(gfx::test::find_text("a) Torn Adjusted MXD Chronology")->x, 240);
    EXPECT_EQ(gfx::test::texts_with("z-score").size(), 6u);
    const auto band = mtest::lines_in(7, 4);
    int rows800 = 0;
    for (int k = 0; k < 2; ++k)
        for (int t = 0; t < want[k].n; ++t)
            rows800 += want[k].fy + t >= 800 ? 3 : 0;
    EXPECT_EQ(static_cast<int>(band.size()), rows800);
    for (const auto& l : band)
        EXPECT_DOUBLE_EQ(l.x1, l.x2);

    // The band of the first panel from the year 800 (the frame's left edge) to 850, on a frame
    // of the years 800 to 2010 over 200-2800.
    const auto [x0, x1] = mtest::x_extent(7, 150, 390);
    EXPECT_NEAR(x0, 200.0, 0.5);
    EXPECT_NEAR(x1, 200.0 + 2600.0 * 50 / 1210, 0.5);
    // Frames of the years 800-2010 over 200-2800 and the z-scores -2.9 to 2.99.
    for (int p = 0; p < 6; ++p)
        EXPECT_TRUE(mtest::grid_on_hundreds(150 + 302 * p, 390 + 302 * p, 2800, 800, 2010)) << p;
    for (int p = 0; p < 6; ++p)
        EXPECT_GE(mtest::y_scale(150 + 302 * p, 390 + 302 * p, -2.9, 2.99), 2) << p;

    // "Save this plot" draws the same figure again.
    gfx::erase();
    vantle::torn_complpd();
    const auto again = mtest::dump();
    ASSERT_GT(again.lines.size(), 100u);
    EXPECT_TRUE(screen.starts_like(again));
    run_entry(2, 55);
    ASSERT_TRUE(mtest::fs::exists("vantle/irv55.eps"));
    run_entry(2, 3);
    EXPECT_GT(mtest::fs::file_size("vantle/irv55.eps"), mtest::fs::file_size("vantle/irv03.eps") + 10000);
}

// A year inside the span without rings (four series end in 1830, two begin in 1832): out of the
// means and the spread, 0 in the table with the count 0.
TEST_F(Methods, HighLowPassGapYear) {
    auto first = [](int s) { return s < 4 ? 1780 + s : 1832; };
    passes_write_inputs(first, [&](int s) { return s < 4 ? 1831 - first(s) : 40 - 3 * s; });
    run_entry(55);
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(num(1831 - 1780 + 1, 1), 0);
    std::vector<double> got[2][8];
    for (int k = 0; k < 2; ++k)
        for (int t = 1; t <= cyr(7 * k + 1); ++t) {
            for (int j = 0; j < 7; ++j)
                got[k][j].push_back(crn(t, 7 * k + 1 + j));
            got[k][7].push_back(crn(t, 21 + k));
        }
    const auto table = testsupport::lines_of("S17.col");
    const Set want[2] = {independent("../../raw/torn/S88G1112A.mxd", false),
                         independent("../../raw/torn/alltrw.raw", true)};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(static_cast<int>(got[k][0].size()), want[k].n);
        for (int j = 0; j < 8; ++j)
            for (int t = 0; t < want[k].n; ++t)
                EXPECT_NEAR(got[k][j][t], want[k].col[j][t], 1e-9) << k << " " << j << " " << t;
        ASSERT_GT(table.size(), 6u);
        EXPECT_EQ(table[3 * k], " all mn" + f(want[k].c));
        EXPECT_EQ(table[3 * k + 1], " low mn" + f(want[k].low));
        EXPECT_EQ(table[3 * k + 2], "high mn" + f(want[k].high));
    }
    const std::string gap = "  1831     0" + f(0.0) + f(0.0) + f(0.0) + f(0.0) + f(0.0) + f(0.0) + f(0.0);
    EXPECT_EQ(std::count(table.begin(), table.end(), gap), 2);
}

// A missing data set ends the study: no table, nothing drawn, now or on "Save this plot".
TEST_F(Methods, HighLowPassMissingData) {
    mtest::raw("../../raw/torn/S88G1112A.mxd", {mtest::grown("M1", 1900, 40, 500, 1)});
    answer(2);
    run_entry(55);
    testsupport::expect_ended("../../raw/torn/alltrw.raw", "S17.col", vantle::torn_complpd);
}

} // namespace
