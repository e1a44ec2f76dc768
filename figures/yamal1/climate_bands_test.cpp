#include "figures/yamal1/climate_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/expvrep.h"
#include "figures/yamal1/grid_comp.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::extent;
using ytest::framed;
using ytest::Page;

// The climate studies on a copy of the demo sets, entry 48 run first.
class ClimateBands : public testsupport::SetsPage {
  protected:
    ClimateBands() : SetsPage(yamal1::reset) {}
    void SetUp() override {
        SetsPage::SetUp();
        yamal1::grid_comp();
        ASSERT_TRUE(fs::exists(yamal1::kAdjusted));
    }
};

// Mean and sample standard deviation of slot s over rows from..to.
std::pair<double, double> mean_sd(int s, int from, int to) {
    double m = 0, q = 0;
    const int n = to - from + 1;
    for (int r = from; r <= to; ++r)
        m += crn(r, s) / n;
    for (int r = from; r <= to; ++r)
        q += (crn(r, s) - m) * (crn(r, s) - m);
    return {m, std::sqrt(q / (n - 1))};
}

// Every panel of the 4 by 3 grid is framed.
void expect_grid_frames() {
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(
                framed(240 + 780 * (i - 1), 1000 + 780 * (i - 1), 180 + 410 * (j - 1), 580 + 410 * (j - 1)))
                << j << " " << i;
}

// Entries 50 and 51: the parts rebuild each chronology row by product or sum; the June-July low
// pass is centred, the June-August one keeps its level; the figure's frames, captions, colours.
TEST_F(ClimateBands, FilteredChronologiesAndSummerBands) {
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        yamal1::expvar(k);
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(idb, k);
        for (int f = 1; f <= 3; ++f) {
            ASSERT_GT(cyr(f), 1000);
            EXPECT_EQ(core::rtrim(cnam(f)), yamal1::kRegional[f - 1]);
            for (int r = 1; r <= cyr(f); ++r) {
                const double back = k == 1 ? crn(r, f + 3) * crn(r, f + 9) * crn(r, f + 12)
                                           : crn(r, f + 3) + crn(r, f + 9) + crn(r, f + 12);
                ASSERT_NEAR(back, crn(r, f), 1e-9) << f << " " << r;
            }
        }
        double sum = 0;
        int n = 0;
        for (int r = 1; r <= myr(1); ++r)
            if (okm(r, 2) == 1) {
                sum += met(r, 4);
                ++n;
            }
        EXPECT_NEAR(sum / n, 0.0, 1e-9);
        core::Vec1<double> low(kMetYears);
        stand::spline_miss(myr(3), core::Span1<const double>(met.column(3), kMetYears), 100, low,
                           core::Span1<const int>(okm.column(3), kMetYears));
        for (int r = 1; r <= myr(3); ++r)
            if (okm(r, 3) == 1) {
                EXPECT_NEAR(met(r, 6), low(r), 1e-9) << r;
            }

        gfx::erase();
        yamal1::expvard(k);
        testsupport::expect_captions(
            {{k == 1 ? "Two-curve RCS, Ratios" : "Two-curve RCS, Normal Distribution", 250, 110, 15, 22},
             {"15yr High Pass", 1200, 110, 9, 22},
             {"100-15 Band Pass", 1600, 110, 12, 22},
             {"100yr Low Pass", 2000, 110, 11, 22},
             {"a) Yamal TRW", 700, k == 1 ? 161 : 455, 15, 22},
             {"b) Polar TRW", 700, k == 1 ? 521 : 815, 15, 22},
             {"c) Polar MXD", 700, k == 1 ? 881 : 1175, 15, 22},
             {"d) June-July Temp", 520, 1330, 15, 22},
             {"e) June-August Temp", 1615, 1330, 15, 22}});
        // The panel titles stand clear of the horizontal grid lines, ticks and curves (the
        // vertical grid lines cross the whole frame).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        for (const char* title : {"a) Yamal TRW", "b) Polar TRW", "c) Polar MXD"})
            for (const gfx::test::Text& t : gfx::test::texts_with(title))
                EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << title;
        // x from 800 to 2005 on 200..2400: Yamal begins before 800, Polar in 850; both end in
        // 2006, past the right edge. The summer panels run over the June-July years.
        for (int f = 1; f <= 3; ++f)
            EXPECT_TRUE(framed(200, 2400, 150 + 360 * (f - 1), 500 + 360 * (f - 1))) << f;
        EXPECT_TRUE(framed(220, 1305, 1300, 1650));
        EXPECT_TRUE(framed(1315, 2400, 1300, 1650));
        const double per_year = 2200.0 / 1205.0;
        EXPECT_NEAR(extent(9, 1, 150, 500).first, 200, 0.5);
        EXPECT_NEAR(extent(12, 4, 150, 500).second, 2400, 0.5);
        EXPECT_NEAR(extent(11, 4, 510, 860).first, 200 + 50 * per_year, 0.5);
        EXPECT_NEAR(extent(9, 1, 1300, 1650).first, 220, 0.5);
        EXPECT_NEAR(extent(11, 4, 1300, 1650).second, 2400, 0.5);
        const Page first;
        gfx::erase();
        yamal1::expvard(k);
        EXPECT_TRUE(Page() == first);
        gfx::erase();
        yamal1::expvard(3 - k); // the other variant's figure is not what the slots hold
        EXPECT_TRUE(gfx::test::lines().empty());
    }
}

// Entries 52 and 53: slots standardised over 1883 to their end; k = 2 before the split, k = 1
// each part centred and divided by the chronology's standard deviation; "zzz.prn".
TEST_F(ClimateBands, ChronologyAndTemperatureBands) {
    yamal1::expvar(1);
    core::Mat1<double> raw(kYearCap, 15);
    for (int s = 1; s <= 15; ++s)
        for (int r = 1; r <= cyr((s - 1) % 3 + 1); ++r)
            raw(r, s) = crn(r, s);
    yamal1::climexp(1);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::rtrim(cnam(40)), "Two RCS Curve Ratios");
    for (int f = 1; f <= 3; ++f) {
        const int from = 1883 - cfy(f) + 1, to = cyr(f);
        auto stats = [&](int s) {
            double m = 0, q = 0;
            for (int r = from; r <= to; ++r)
                m += raw(r, s) / (to - from + 1);
            for (int r = from; r <= to; ++r)
                q += (raw(r, s) - m) * (raw(r, s) - m);
            return std::pair{m, std::sqrt(q / (to - from))};
        };
        const double sd = stats(f).second;
        for (int s : {f, f + 3, f + 6, f + 9, f + 12}) {
            const double m = stats(s).first;
            for (int r = 1; r <= to; r += 7)
                ASSERT_NEAR(crn(r, s), (raw(r, s) - m) / sd, 1e-9) << s << " " << r;
        }
    }

    yamal1::climexp(2);
    EXPECT_EQ(idb, 2);
    EXPECT_EQ(core::rtrim(wnam(21)), "Yamal TRW");
    for (int f = 1; f <= 3; ++f) {
        const auto [m, sd] = mean_sd(f, 1883 - cfy(f) + 1, cyr(f));
        EXPECT_NEAR(m, 0.0, 1e-9);
        EXPECT_NEAR(sd, 1.0, 1e-9);
        for (int r = 1; r <= cyr(f); ++r)
            ASSERT_NEAR(crn(r, f + 3) + crn(r, f + 9) + crn(r, f + 12), crn(r, f), 1e-9);
    }
    const auto lines = testsupport::lines_of("zzz.prn");
    const std::size_t years = static_cast<std::size_t>(myr(1));
    ASSERT_EQ(lines.size(), 2 * years + 2);
    EXPECT_EQ(lines[0], "CRNs");
    EXPECT_EQ(lines[years + 1], "CRNs");
    const int y = 1950;
    const std::string& row = lines[static_cast<std::size_t>(1 + y - mfy(1))];
    EXPECT_EQ(row.size(), 6u + 12 * 8);
    EXPECT_EQ(row.substr(6 + 8 * 4, 8), fixtures::fmt("%8.2f", crn(y - cfy(2) + 1, 5)));
    const std::string& clim = lines[static_cast<std::size_t>(2 + years + y - mfy(1))];
    EXPECT_EQ(clim.size(), 6u + 10 * 8);
    EXPECT_EQ(clim.substr(6 + 8 * 9, 8), fixtures::fmt("%8.2f", met(y - mfy(1) + 1, 10)));

    gfx::erase();
    yamal1::climexpd();
    testsupport::expect_captions({{"Yamal TRW", 270, 135, 9, 22},
                                  {"Polar MXD", 1830, 135, 9, 22},
                                  {"June-August Temp", 2100, 135, 12, 22},
                                  {"Two RCS, Normal Distribution CRNs", 740, 90, 15, 22}});
    expect_grid_frames();
    EXPECT_NE(gfx::test::find_text("100-15yr Band Pass"), nullptr);
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    // Panels (1, i): 1883-2005 on 240..1000 + 780 (i - 1); the chronologies end in 2006 (clipped), the summer
    // series begins in 1880 (clipped). Rows 2 and 3 at width 4, rows 1 and 4 at width 1.
    EXPECT_NEAR(extent(9, 1, 180, 580).second, 2560, 0.5);
    EXPECT_NEAR(extent(12, 1, 180, 580).first, 240, 0.5);
    EXPECT_NEAR(extent(9, 4, 590, 990).first, 240, 0.5);
    EXPECT_NEAR(extent(12, 4, 1000, 1400).second, 2560, 0.5);
    EXPECT_EQ(extent(9, 4, 1410, 1810).first, 1e9);
    const Page first;
    gfx::erase();
    yamal1::climexpd();
    EXPECT_TRUE(Page() == first);
}

// Pearson's r of x and y over the positions with ok set.
double pearson(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& ok) {
    double n = 0, mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i]) {
            ++n;
            mx += x[i];
            my += y[i];
        }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i]) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
        }
    return sxy / std::sqrt(sxx * syy);
}

// Summer series j in year y (rows of its season k), or -999.
double summer(int j, int y) {
    const int k = (j - 1) % 3 + 1, r = y - mfy(k) + 1;
    return r >= 1 && r <= myr(k) && okm(r, k) == 1 ? met(r, j) : -999.0;
}
double slot(int s, int f, int y) { return crn(y - cfy(f) + 1, s); }

// r squared of a(y) and b(y) over lo..hi, over the years the mask has (every year when mask 0);
// -1 when fewer than 5 of a span with gaps.
template <class A, class B> double r2(A a, B b, int lo, int hi, int mask) {
    std::vector<double> x, y;
    std::vector<int> ok;
    int n = 0;
    for (int t = lo; t <= hi; ++t) {
        x.push_back(a(t));
        y.push_back(b(t));
        ok.push_back(mask == 0 || summer(mask, t) != -999.0 ? 1 : 0);
        n += ok.back();
    }
    if (n < static_cast<int>(ok.size()) && n < 5)
        return -1;
    const double r = pearson(x, y, ok);
    return r * r;
}

// Entry 54: the band table and the variance report against an independent working of the slots
// and summer series the study left; the grid figure.
TEST_F(ClimateBands, ExplainedVarianceReport) {
    yamal1::expvrep();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    EXPECT_EQ(core::rtrim(cnam(40)), "Two RCS, Normal Distribution CRNs");
    using fixtures::fmt;

    std::string dat = std::string(6, ' ') + "       Mean Monthly     " + "        High Pass       " +
                      "        Band Pass       " + "         Low Pass       " + "\n  Year";
    for (int i = 0; i < 4; ++i)
        dat += "  JJ-Yam  JJ-Pol JJA-MXD";
    dat += "\n";
    for (int y = mfy(1); y <= mly(1); ++y) {
        dat += fmt("%6d", y);
        for (int j : {1, 2, 3, 13, 14, 15, 10, 11, 12, 4, 5, 6})
            dat += fmt("%8.3f", summer(j, y));
        dat += "\n";
    }
    EXPECT_EQ(fixtures::slurp("PY_Clim.dat"), dat + "\n");

    const char* names[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};
    const char* seasons[3] = {"JJ-Yam", "JJ-Pol", "JJA MXD"};
    std::vector<std::string> want;
    auto sum_lines = [&](std::vector<double> v, int lo, int hi, const std::string& name, bool gap,
                         std::vector<std::string>& props) {
        std::string line = fmt("%6d%6d", lo, hi);
        for (double x : v)
            line += fmt("%8.2f", x);
        const double s = v[v.size() - 3] + v[v.size() - 2] + v[v.size() - 1];
        want.push_back(line + fmt("%8.2f  ", s) + name);
        props.push_back(fmt("%6d%6d", lo, hi) + (gap ? "        " : "") +
                        fmt("%8.2f%8.2f%8.2f%8.2f  ", v[v.size() - 3] / s, v[v.size() - 2] / s,
                            v[v.size() - 1] / s, 1.0) +
                        name);
    };
    for (int p = 0; p < 2; ++p) {
        const int lo = p == 0 ? 872 : 1883, base = p == 0 ? 3 : 15;
        want.push_back(p == 0 ? "Common Period     HP      BP      LP     Sum"
                              : "Climate period    HP      BP      LP     Sum");
        want.push_back("Chronologies Internal Variance");
        std::vector<std::string> props;
        for (int f = 1; f <= 3; ++f) {
            std::vector<double> v;
            for (int d : {3, 6, 9})
                v.push_back(r2([&](int y) { return slot(base + d + f, f, y); },
                               [&](int y) { return slot(base + f, f, y); }, lo, 2005, 0));
            sum_lines(v, lo, 2005, fmt("%-20s", names[f - 1]), false, props);
        }
        want.push_back("Chronologies Variance Proportion");
        want.insert(want.end(), props.begin(), props.end());
        want.emplace_back();
    }
    {
        want.push_back("Climate period    HP      BP      LP     Sum");
        want.push_back("Climate Internal Variance");
        std::vector<std::string> props;
        for (int k = 1; k <= 3; ++k) {
            std::vector<double> v;
            for (int d : {12, 9, 3})
                v.push_back(r2([&](int y) { return summer(k + d, y); }, [&](int y) { return summer(k, y); },
                               1883, 2005, k));
            sum_lines(v, 1883, 2005, fmt("%-20s", seasons[k - 1]), false, props);
        }
        want.push_back("Climate Variance Proportion");
        want.insert(want.end(), props.begin(), props.end());
        want.emplace_back();
    }
    {
        want.push_back("Climate Period   All      HP      BP      LP     Sum");
        want.push_back("Trees to Full Climate Variance");
        std::vector<std::string> props;
        for (int k = 1; k <= 3; ++k) {
            std::vector<double> v;
            for (int d : {15, 18, 21, 24})
                v.push_back(r2([&](int y) { return summer(k, y); }, [&](int y) { return slot(d + k, k, y); },
                               1883, 2005, k));
            sum_lines(v, 1883, 2005, fmt("%-20s", names[k - 1]), true, props);
        }
        want.push_back("Trees to Full Climate Variance Proportion");
        want.insert(want.end(), props.begin(), props.end());
        want.emplace_back();
    }
    want.push_back("Climate Period   All      HP      BP      LP     Sum");
    want.push_back("Trees to Climate Sub-sets Variance");
    for (int k = 1; k <= 3; ++k) {
        std::vector<double> v;
        const int pairs[4][2] = {{k, 15 + k}, {k + 12, 18 + k}, {k + 9, 21 + k}, {k + 3, 24 + k}};
        for (const auto& pr : pairs) {
            const int j = pr[0], s = pr[1];
            v.push_back(
                r2([&](int y) { return summer(j, y); }, [&](int y) { return slot(s, k, y); }, 1883, 2005, k));
        }
        std::vector<std::string> unused;
        sum_lines(v, 1883, 2005,
                  (std::string(names[k - 1]) + " v " + std::string(seasons[k - 1]).substr(0, 6)), false,
                  unused);
    }
    EXPECT_EQ(testsupport::lines_of("ClimVar.prn"), want);
    EXPECT_TRUE(want.back().ends_with("Polar MXD v JJA MX"));
    EXPECT_TRUE(want[want.size() - 3].ends_with("Yamal TRW v JJ-Yam"));

    gfx::erase();
    yamal1::expvrepd();
    testsupport::expect_captions({{"Normal RCS", 1320, 135, 9, 22},
                                  {"Temperature", 2100, 135, 12, 22},
                                  {"Two RCS, Normal Distribution CRNs", 740, 90, 15, 22},
                                  {"Yamal TRW", 270, 135, 15, 22},
                                  {"Polar MXD", 1830, 135, 15, 22}});
    expect_grid_frames();
    EXPECT_NE(gfx::test::find_text("15-yr High Pass"), nullptr);
    EXPECT_NEAR(extent(9, 4, 1410, 1810).first, 240, 0.5); // every row at width 4
    EXPECT_NEAR(extent(12, 4, 180, 580).second, 2560, 0.5);
    const Page first;
    gfx::erase();
    yamal1::expvrepd();
    EXPECT_TRUE(Page() == first);
}

// Summer values in only four years of 1883-2005 (the years between without one): the
// correlations over the temperature's years cannot be formed and print -9.99, their sums and
// proportions too; the chronology blocks stand.
TEST_F(ClimateBands, TooFewTemperatureYears) {
    std::string text = fixtures::fmt("%-56s%4d%4d\n", "Few summers", 1990, 2010);
    for (int y = 1990; y <= 2010; ++y) {
        text += fixtures::fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            text += fixtures::fmt("%5d", m < 6 || m > 8 || y <= 1993 || y >= 2007 ? 10 * m + y % 7 : -999);
        text += "\n";
    }
    fixtures::write_file(yamal1::kAdjusted, text);
    yamal1::expvrep();
    ASSERT_TRUE(testsupport::messages().empty());
    const auto lines = testsupport::lines_of("ClimVar.prn");
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines[22].substr(0, 12), "  1990  2005");
    EXPECT_EQ(lines[22].substr(12), "   -9.99   -9.99   -9.99   -9.99  JJ-Yam              ");
    EXPECT_EQ(lines[26].substr(12), "   -9.99   -9.99   -9.99    1.00  JJ-Yam              ");
    EXPECT_EQ(lines[37].substr(12), "           -9.99   -9.99   -9.99    1.00  Polar TRW           ");
    EXPECT_EQ(lines[43].substr(12), "   -9.99   -9.99   -9.99   -9.99   -9.99  Polar TRW v JJ-Pol");
    EXPECT_EQ(lines[2].find("-9.99"), std::string::npos);
}

// The browser's road on the demo data: entries 48 to 55 in order, each then Continue, with a
// save after each drawing entry; no missing-data message, every report written.
TEST_F(ClimateBands, DemoEntriesInOrderThroughTheDispatcher) {
    fs::remove(yamal1::kAdjusted);
    int prev = 3;
    for (int e = 48; e <= 55; ++e) {
        gfx::test::click(2800, 50);
        yamal1::yam1v(e, prev);
        if (e >= 49 && e <= 54) {
            gfx::test::click(2800, 50);
            yamal1::yam1v(2, e);
        }
        prev = e;
    }
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(testsupport::messages().empty());
    for (const char* f :
         {yamal1::kAdjusted, "PY_Clim.prn", "climate.prn", "zzz.prn", "PY_Clim.dat", "ClimVar.prn"})
        EXPECT_TRUE(fs::exists(f)) << f;
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 55);
    for (int e = 49; e <= 54; ++e) {
        const std::string eps = fixtures::fmt("yamal/ym1%02d.eps", e);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_GT(fs::file_size(eps), fs::file_size("yamal/ym155.eps") + 10000) << eps;
    }
}

// A missing regional file or adjusted grid-box file ends each study: its message, no report,
// nothing drawn.
TEST_F(ClimateBands, MissingInputEndsTheStudies) {
    struct Case {
        void (*study)();
        const char* path;
        const char* table;
        void (*draw)();
    };
    const Case cases[] = {
        {[] { yamal1::expvar(2); }, "../../raw/polar/polarxs.mxd", "zzz.prn", [] { yamal1::expvard(2); }},
        {[] { yamal1::climexp(1); }, yamal1::kAdjusted, "zzz.prn", yamal1::climexpd},
        {yamal1::expvrep, "../../raw/polar/polar.raw", "ClimVar.prn", yamal1::expvrepd},
        {yamal1::py_stat, "../../raw/yam/clim/Salehard.dat", "zzz.prn", yamal1::py_statd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::copy_file(c.path, "keep.tmp", fs::copy_options::overwrite_existing);
        fs::remove(c.path);
        fs::remove(c.table);
        gfx::erase();
        testsupport::answer_boxes(2);
        c.study();
        testsupport::expect_ended("Yamal", c.path, c.table, c.draw);
        fs::rename("keep.tmp", c.path);
    }
}

// The demo grid-box files hold the cases the infilling distinguishes: the central box's
// January starts a year after its other months, a June missing in both southern boxes stays
// missing, one missing in one southern box is filled from the other, and two boxes' March
// spans do not meet.
TEST_F(ClimateBands, DemoGridBoxesShowEveryInfillCase) {
    EXPECT_EQ(mfy(1), 1881);
    EXPECT_EQ(mfy(6), 1880);
    const auto lines = testsupport::lines_of("PY_Clim.prn");
    auto line_of = [&](const std::string& start) {
        for (const std::string& l : lines)
            if (l.starts_with(start))
                return l;
        return std::string();
    };
    EXPECT_EQ(line_of("  1899"), "  1899  -999.0  -999.0  -999.0");
    EXPECT_EQ(line_of("  1890").substr(22), "  -999.0");    // July: box 2 alone
    EXPECT_EQ(line_of("  1895").substr(14, 8), "  -999.0"); // August: box 3 alone
    EXPECT_EQ(okm(1890 - 1880 + 1, 7), 1);
    EXPECT_EQ(okm(1899 - 1880 + 1, 6), 0);
    EXPECT_LE(num(12 * 6 + 6, 3), 0);
    EXPECT_EQ(crn(12 * 6 + 6, 3), 0.0);
    EXPECT_EQ(testsupport::lines_of(yamal1::kAdjusted)[0].substr(56), "18802010");
}

} // namespace

namespace {

// Without the adjusted grid-box file the climate entries say first the entry that writes it, then
// their own messages; entry 48 then names on its page the files it wrote, and "Save this plot" puts
// that line into its file.
TEST_F(ClimateBands, ClimateEntriesNameEntry48WhichNamesItsFiles) {
    fs::remove(yamal1::kAdjusted);
    for (int e : {49, 56}) {
        SCOPED_TRACE(e);
        testsupport::answer_boxes(3);
        gfx::test::click(2800, 50);
        yamal1::yam1v(e, 3);
        EXPECT_EQ(gfx::test::pending(), 0);
        const auto said = testsupport::messages();
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said[0], "Run entry 48 first");
        EXPECT_EQ(said[1], "'" + std::string(yamal1::kAdjusted) + "' - Does not exist");
    }

    gfx::test::click(2800, 50);
    yamal1::yam1v(48, 56);
    EXPECT_TRUE(testsupport::messages().empty());
    const std::string line =
        "Entry 48 wrote PY_Clim.prn and " + std::string(yamal1::kAdjusted) + "; no figure";
    const auto shown = gfx::test::texts_with("; no figure");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, line);

    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 48);
    ASSERT_TRUE(fs::exists("yamal/ym148.eps"));
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ghostscript to read the saved page";
    ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=ym148.txt "
                          "yamal/ym148.eps >/dev/null 2>&1"),
              0);
    std::string text;
    for (const std::string& l : testsupport::lines_of("ym148.txt"))
        text += core::trim(l);
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

} // namespace
