// The Tornedalen temperature study against means, high-pass and z-scores made here from a small
// climate file with partial and empty summers; the Tornetrask-Finnish study against its two
// chronologies (grid placing, first differences, the lowest rows by an independent sort, the
// report byte for byte); both figures through the display list and "Save this plot".
#include "figures/scand/tornedalen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/curvefit.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kTemps = "../../clim/swetemp.raw";
constexpr const char* kTorn = "../../raw/tornetrask.raw";
constexpr const char* kFinn = "../../raw/advance.raw";
constexpr int kC0 = 1900, kC1 = 1929;

// Monthly temperatures (tenths of a degree) for 1900-1929: June missing in 1900 (so June's span
// starts a year after July's), July alone in 1903, no summer month in 1910, August missing in 1915.
core::Mat1<double> temps() {
    core::Mat1<double> t(kC1 - kC0 + 1, 12);
    for (int y = kC0; y <= kC1; ++y)
        for (int m = 1; m <= 12; ++m)
            t(y - kC0 + 1, m) = -150 + 25 * std::min(m, 13 - m) + 7 * ((y * 7 + m * 3) % 11);
    auto gone = [&](int y, int m) { t(y - kC0 + 1, m) = -999; };
    gone(1900, 6);
    gone(1903, 6);
    gone(1903, 8);
    for (int m : {6, 7, 8})
        gone(1910, m);
    gone(1915, 8);
    return t;
}

class Tornedalen : public testsupport::SetPage {
  protected:
    Tornedalen()
        : SetPage("scand_torned", core::Program::sylvor, {"raw", "clim", "a/b/scand"}, scand::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        ASSERT_TRUE(crcsutil::write_met(kTemps, "Tornedalen test", kC0, kC1, temps()));
    }
};

// Sample mean and SD (n - 1) of the present values.
void mean_sd(const std::vector<double>& v, const std::vector<bool>& ok, double& mean, double& sd) {
    double s = 0, q = 0;
    int n = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (ok[i]) {
            s += v[i];
            ++n;
        }
    mean = s / n;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (ok[i])
            q += (v[i] - mean) * (v[i] - mean);
    sd = std::sqrt(q / (n - 1));
}

// The summer means, their high-pass and both z-scores, made here; the report byte for byte.
TEST_F(Tornedalen, SummerSeriesAndReport) {
    scand::plot7000t();
    ASSERT_TRUE(testsupport::messages().empty());
    const core::Mat1<double> t = temps();
    const int n = kC1 - kC0 + 1;
    EXPECT_EQ(mfy(1), kC0);
    EXPECT_EQ(mly(1), kC1);
    EXPECT_EQ(myr(1), n);
    std::vector<double> mean(n), hp(n);
    std::vector<bool> ok(n);
    core::Vec1<double> y(n), fit(n);
    core::Vec1<int> flag(n);
    for (int r = 1; r <= n; ++r) {
        double s = 0;
        int c = 0;
        for (int m = 6; m <= 8; ++m)
            if (t(r, m) != -999) {
                s += t(r, m);
                ++c;
            }
        ok[r - 1] = c > 0;
        mean[r - 1] = c > 0 ? s / (c * 10.0) : -999.0;
        y(r) = mean[r - 1];
        flag(r) = c > 0;
        EXPECT_EQ(num(r, 1), c) << r;
    }
    EXPECT_DOUBLE_EQ(met(1903 - kC0 + 1, 1), t(1903 - kC0 + 1, 7) / 10.0); // July alone
    EXPECT_EQ(okm(1910 - kC0 + 1, 1), 0);
    stand::spline_miss(n, y, 10, fit, flag);
    for (int r = 1; r <= n; ++r)
        hp[r - 1] = ok[r - 1] ? mean[r - 1] - fit(r) : -999.0;
    double m1, s1, m2, s2;
    mean_sd(mean, ok, m1, s1);
    mean_sd(hp, ok, m2, s2);

    std::string want =
        "June to August temperature\n10-year High Pass\nNormalised June to Aug\nNormalised 10-year\n";
    for (int r = 1; r <= n; ++r) {
        const int i = r - 1;
        const double z1 = ok[i] ? (mean[i] - m1) / s1 : -999.0, z2 = ok[i] ? (hp[i] - m2) / s2 : -999.0;
        want += fixtures::fmt("%6d%8.3f%8.3f%8.3f%8.3f\n", kC0 + i, mean[i], hp[i], z1, z2);
        if (ok[i]) {
            EXPECT_NEAR(met(r, 3), z1, 1e-12);
            EXPECT_NEAR(met(r, 4), z2, 1e-12);
        }
    }
    EXPECT_EQ(fixtures::slurp("Tornedalen.prn"), want);
    // Both z-score series: mean 0, SD 1 over the present summers.
    for (int k : {3, 4}) {
        std::vector<double> z(n);
        for (int r = 1; r <= n; ++r)
            z[r - 1] = met(r, k);
        double zm, zs;
        mean_sd(z, ok, zm, zs);
        EXPECT_NEAR(zm, 0.0, 1e-12) << k;
        EXPECT_NEAR(zs, 1.0, 1e-12) << k;
    }
}

// Summers without spread have no z-score: series 3 reads 0 in every present summer, not degrees.
TEST_F(Tornedalen, EqualSummersGiveZeroScores) {
    core::Mat1<double> t = temps();
    for (int r = 1; r <= kC1 - kC0 + 1; ++r)
        for (int m = 6; m <= 8; ++m)
            if (t(r, m) != -999)
                t(r, m) = 120;
    ASSERT_TRUE(crcsutil::write_met(kTemps, "Tornedalen test", kC0, kC1, t));
    scand::plot7000t();
    for (int r = 1; r <= myr(1); ++r) {
        EXPECT_EQ(met(r, 3), okm(r, 1) == 1 ? 0.0 : -999.0) << r;
        EXPECT_TRUE(std::isfinite(met(r, 4))) << r;
    }
}

// A missing climate file ends the study with the set's message; nothing is written or drawn.
TEST_F(Tornedalen, MissingClimateFile) {
    fs::remove(kTemps);
    testsupport::answer_boxes(2);
    scand::plot7000t();
    EXPECT_EQ(testsupport::messages().back(), "Scandinavian data missing - study ended");
    EXPECT_FALSE(fs::exists("Tornedalen.prn"));
    gfx::erase();
    scand::plot7000td();
    EXPECT_TRUE(gfx::test::lines().empty());
}

// Finnish trees from `f0`, Tornetrask trees from `t0`, `step` years apart, each `len` years
// (to 1999 at most).
void write_sets(int f0, int t0, int step, int len, int last) {
    auto trees = [&](const char* stem, int first) {
        std::vector<testsupport::MethodTree> t;
        for (int k = 0; first + step * k <= last; ++k)
            t.push_back(
                {stem + std::to_string(k), first + step * k, std::min(first + step * k + len - 1, 1999)});
        return t;
    };
    testsupport::write_method_trees(kFinn, trees("FL", f0));
    testsupport::write_method_trees(kTorn, trees("TT", t0));
}

// Rows of slot k (flagged), lowest value first, the first of equal values first: at most 20.
std::vector<int> lowest_here(int k) {
    std::vector<int> rows;
    for (int r = 1; r <= kYearCap; ++r)
        if (num(r, k) > 2)
            rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return crn(a, k) < crn(b, k); });
    rows.resize(std::min<std::size_t>(rows.size(), 20));
    return rows;
}

// F8.2 as the report writes it: a value that rounds to zero has no sign.
std::string f82(double v) {
    const std::string s = fixtures::fmt("%8.2f", v);
    return s == "   -0.00" ? "    0.00" : s;
}

// The report made here from slots 1 and 2 and the lowest rows.
std::string report_here(int variant) {
    const int o = cfy(1) - cfy(2) + 1, n2 = cyr(2);
    std::vector<double> v3(n2 + 1, 0.0), v4(n2 + 1, 0.0);
    std::vector<int> c3(n2 + 1, 0), c4(n2 + 1, 0);
    for (int r = 1; r <= n2; ++r) {
        v4[r] = variant == 2 ? (r > 1 ? crn(r, 2) - crn(r - 1, 2) : 0.0) : crn(r, 2);
        c4[r] = num(r, 2);
        const int i = r - o + 1;
        if (i >= 1 && i <= cyr(1)) {
            v3[r] = variant == 2 ? (i > 1 ? crn(i, 1) - crn(i - 1, 1) : 0.0) : crn(i, 1);
            c3[r] = num(i, 1);
        }
    }
    std::string want;
    std::set<int> low3, low4;
    for (int k : {3, 4}) {
        std::vector<int> rows;
        for (int r = 1; r <= n2; ++r)
            if ((k == 3 ? c3 : c4)[r] > 2)
                rows.push_back(r);
        const auto& v = k == 3 ? v3 : v4;
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return v[a] < v[b]; });
        rows.resize(std::min<std::size_t>(rows.size(), 20));
        want += fixtures::fmt("20 Lowest %-50s\n", k == 3 ? "tornetrask.raw" : "advance.raw");
        int rank = 0;
        for (int r : rows) {
            want +=
                fixtures::fmt("%6d%6d%6d%9.3f%6d\n", k, ++rank, cfy(2) + r - 1, v[r], (k == 3 ? c3 : c4)[r]);
            (k == 3 ? low3 : low4).insert(r);
        }
    }
    want += fixtures::fmt("%6d%6d  %-20s\n%6d%6d  %-20s\n", cfy(1), cly(1), "Tornetrask", cfy(2), cly(2),
                          "Finnish-Lapland");
    want += "  Year    Tornetrask   Finnish-Lapland\n";
    for (int r = 1; r <= n2; ++r) {
        const std::string a = c3[r] > 2 ? f82(v3[r]) : std::string(8, ' ');
        const std::string b = c4[r] > 2 ? f82(v4[r]) : std::string(8, ' ');
        want += fixtures::fmt("%6d%6d%s%8d%s  %s %s\n", cfy(2) + r - 1, c3[r], a.c_str(), c4[r], b.c_str(),
                              low3.contains(r) ? "T" : " ", low4.contains(r) ? "F" : " ");
    }
    return want;
}

// Both variants on trees over 1600-1999: the grid, the markers and the report.
TEST_F(Tornedalen, ChronologiesOnOneGrid) {
    write_sets(1600, 1700, 20, 150, 1880);
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        scand::plot7000(variant);
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(cfy(2), 1600);
        EXPECT_EQ(cfy(1), 1700);
        const int o = 101;
        EXPECT_EQ(num(o + 9, 3), num(10, 1));
        EXPECT_DOUBLE_EQ(crn(o + 9, 3), variant == 1 ? crn(10, 1) : crn(10, 1) - crn(9, 1));
        EXPECT_DOUBLE_EQ(crn(7, 4), variant == 1 ? crn(7, 2) : crn(7, 2) - crn(6, 2));
        EXPECT_EQ(crn(o - 1, 3), 0.0);
        EXPECT_EQ(num(o - 1, 3), 0);
        for (int k : {3, 4}) {
            const std::vector<int> low = lowest_here(k);
            ASSERT_EQ(low.size(), 20u);
            for (int r = 1; r <= kYearCap; ++r)
                ASSERT_EQ(okc(r, k + 2) == 0, std::find(low.begin(), low.end(), r) != low.end())
                    << k << " " << r;
        }
        const std::string report = fixtures::slurp("Torn_Finn.prn");
        EXPECT_EQ(report, report_here(variant));
        EXPECT_NE(report.find("T F\n"), std::string::npos); // a year low in both
    }
}

// Fewer than 20 flagged rows: the ranking stops when none is left; variant 2's zero first row
// enters it; Tornetrask years beyond the Finnish grid are left out with a message.
TEST_F(Tornedalen, ShortSetsAndTornetraskBeyondGrid) {
    testsupport::write_method_trees(kFinn, {{"FL1", 1800, 1814}, {"FL2", 1800, 1814}, {"FL3", 1800, 1814}});
    testsupport::write_method_trees(kTorn, {{"TT1", 1805, 1819}, {"TT2", 1805, 1819}, {"TT3", 1805, 1819}});
    testsupport::answer_boxes(1);
    scand::plot7000(2);
    EXPECT_EQ(
        testsupport::messages(),
        (std::vector<std::string>{"5 Tornetrask years lie outside the Finnish-Lapland years: left out"}));
    EXPECT_EQ(fixtures::slurp("Torn_Finn.prn"), report_here(2));
    EXPECT_EQ(okc(1, 6), 0); // the zero difference of the first row is among the lowest
    EXPECT_EQ(okc(6, 5), 0);
    EXPECT_EQ(crn(16, 3), 0.0);
}

// The figures: frames, captions, both circles at every low year; drawn again they give the same
// list; "Save this plot" writes them.
TEST_F(Tornedalen, FiguresRedrawAndSave) {
    write_sets(-200, 100, 25, 150, 1880);
    struct Case {
        int entry;
        std::vector<std::pair<int, int>> frames;
    };
    const Case cases[] = {{88, {{200, 600}, {620, 1020}}},
                          {89, {{150, 620}, {700, 1170}, {1250, 1720}}},
                          {90, {{150, 620}, {700, 1170}, {1250, 1720}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        scand::scandv(c.entry, 3);
        ASSERT_TRUE(testsupport::messages().empty());
        for (const auto& [t, b] : c.frames)
            EXPECT_TRUE(ytest::framed(200, 2400, t, b)) << t;
        if (c.entry == 88) {
            testsupport::expect_captions({{"Tornedalen June to August", 400, 155, 15, 22},
                                          {"All Frequencies", 1700, 155, 15, 22},
                                          {"10-year High Pass", 1700, 650, 15, 22}});
            // The upper panel's name above its frame: no line meets it; the lower one's inside,
            // above the grid line at 2.0.
            const gfx::test::Text* all = gfx::test::find_text("All Frequencies");
            const gfx::test::Text* high = gfx::test::find_text("10-year High Pass");
            ASSERT_NE(all, nullptr);
            ASSERT_NE(high, nullptr);
            EXPECT_EQ(testsupport::lines_touching(*all), std::vector<std::string>{});
            EXPECT_EQ(testsupport::lines_touching(*high, testsupport::grid_or_tick),
                      std::vector<std::string>{});
            EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
        } else {
            testsupport::expect_captions(
                {{c.entry == 89 ? "Index Values" : "First Difference", 2000, 110, 15, 22},
                 {"Tornetrask", 600, 110, 9, 22},
                 {"Finnish-Lapland", 1300, 110, 12, 22}});
            std::set<int> low;
            for (int r = 1; r <= kYearCap; ++r)
                if (okc(r, 5) == 0 || okc(r, 6) == 0)
                    low.insert(r);
            int c9 = 0, c12 = 0;
            for (const auto& f : gfx::test::fills()) // the circles (the page's buttons lie above y 150)
                if (f.y[0] > 150) {
                    c9 += f.colour == 9;
                    c12 += f.colour == 12;
                }
            EXPECT_GT(low.size(), 20u);
            EXPECT_EQ(c9, static_cast<int>(low.size()));
            EXPECT_EQ(c12, static_cast<int>(low.size()));
        }
        const ytest::List shown = ytest::display();
        gfx::erase();
        if (c.entry == 88)
            scand::plot7000td();
        else
            scand::plot7000d(c.entry - 88);
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        scand::scandv(2, c.entry);
        EXPECT_TRUE(fs::exists(fixtures::fmt("scand/Scan%02d.eps", c.entry)));
    }
}

} // namespace
