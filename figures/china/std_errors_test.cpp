// Low- and high-pass standard errors: the per-year sums against a computation made here on a
// store set up by hand (the 0.003 floor, years of 3 and 4 series), the study's scaling and report,
// the figure and its redraw, a missing site file.
#include "figures/china/std_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/curvefit.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/china_sites.h"

namespace {

using namespace detdata;
using ctest::Ser;
namespace fs = std::filesystem;

// Per-year means, standard deviations (divisor N - 1, squared deviations floored at 0.001; 0 for
// N of 3 or less), as formed here from the indices of the store.
struct Year {
    int n = 0;
    double mean[3] = {0, 0, 0}, sd[3] = {0, 0, 0};
};
std::vector<Year> per_year(int t) {
    std::vector<std::vector<double>> v[3];
    for (auto& k : v)
        k.resize(static_cast<std::size_t>(cyr(t) + 1));
    for (int i = 1; i <= nc; ++i) {
        std::vector<double> d(static_cast<std::size_t>(yr(i))), low(d.size());
        for (int k = 1; k <= yr(i); ++k)
            d[static_cast<std::size_t>(k - 1)] = dx(ad(i) + k - 1);
        stand::splinet(yr(i), core::Span1<const double>(d.data(), yr(i)), 100,
                       core::Span1<double>(low.data(), yr(i)));
        for (int k = 1; k <= yr(i); ++k) {
            if (xok(ad(i) + k - 1) != 1)
                continue;
            const auto j = static_cast<std::size_t>(fy(i) - cfy(t) + k);
            const double l = std::max(low[static_cast<std::size_t>(k - 1)], 0.003),
                         x = d[static_cast<std::size_t>(k - 1)];
            v[0][j].push_back(x);
            v[1][j].push_back(l);
            v[2][j].push_back(x / l);
        }
    }
    std::vector<Year> r(static_cast<std::size_t>(cyr(t) + 1));
    for (std::size_t j = 1; j < r.size(); ++j) {
        r[j].n = static_cast<int>(v[0][j].size());
        for (int q = 0; q < 3; ++q) {
            const auto& a = v[q][j];
            double m = 0.0, ss = 0.0;
            for (double x : a)
                m += x;
            m = a.empty() ? 0.0 : m / static_cast<double>(a.size());
            for (double x : a)
                ss += (x - m) * (x - m);
            r[j].mean[q] = m;
            r[j].sd[q] =
                a.size() > 3 ? std::sqrt(std::max(ss, 0.001) / static_cast<double>(a.size() - 1)) : 0.0;
        }
    }
    return r;
}

class StdErrors : public ctest::Sites {};

// Five series by hand over 8 years of slot 1 (1001 to 1008): years with 2 to 5 series, one
// series of indices near 0 (its spline floored at 0.003), one ring missing.
TEST_F(StdErrors, YearlySumsOfAHandMadeStore) {
    const int first[5] = {1001, 1001, 1002, 1004, 1005}, rings[5] = {8, 7, 6, 5, 2};
    nc = 5;
    int p = 1;
    for (int i = 1; i <= nc; ++i) {
        fy(i) = first[i - 1];
        yr(i) = rings[i - 1];
        ly(i) = fy(i) + yr(i) - 1;
        ad(i) = p;
        for (int k = 0; k < yr(i); ++k, ++p) {
            dx(p) = i == 3 ? 0.0005 * (k % 2) : 0.7 + 0.1 * i + 0.05 * ((k * i) % 3);
            xok(p) = 1;
        }
    }
    ad(nc + 1) = p;
    xok(ad(2) + 3) = 0; // series 2, year 1004
    cf = 1;
    cfy(1) = 1001;
    cly(1) = 1008;
    cyr(1) = 8;
    crn(8, 1) = 0.5; // a year's value before the sums
    china::bcomlp();
    const auto want = per_year(1);
    // Years 1001 to 1008 hold 2, 3, 3, 3, 5, 5, 4, 2 present rings.
    const int depth[9] = {0, 2, 3, 3, 3, 5, 5, 4, 2};
    for (int j = 1; j <= 8; ++j) {
        SCOPED_TRACE(j);
        const Year& w = want[static_cast<std::size_t>(j)];
        EXPECT_EQ(w.n, depth[j]);
        EXPECT_EQ(crn(j, 13), depth[j]);
        EXPECT_EQ(crn(j, 14), depth[j] - 1);
        for (int q = 0; q < 3; ++q) {
            EXPECT_NEAR(crn(j, 1 + q), w.mean[q], 1e-9) << q;
            EXPECT_NEAR(crn(j, 4 + q), w.sd[q], 1e-9) << q;
        }
        if (depth[j] <= 3) {
            for (int s = 4; s <= 6; ++s)
                EXPECT_EQ(crn(j, s), 0.0) << s;
        }
    }
    // Series 3's low pass is the floor; its high pass the index over it.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(ax(ad(3) + k), 0.003);
        EXPECT_DOUBLE_EQ(fx(ad(3) + k), dx(ad(3) + k) / 0.003);
    }
}

class StdErrorStudy : public ctest::Sites {
  protected:
    // Two series a site; 1001-1007 hold the first series of DLH, GM and HYG alone, 1008 a fourth.
    static void write_group() {
        std::vector<std::vector<Ser>> sites;
        for (int k = 1; k <= 7; ++k) {
            std::vector<Ser> s;
            for (int i = 0; i < 2; ++i) {
                const int first = k <= 3 && i == 0 ? 1001 : 1004 + 3 * k + i;
                s.push_back(ctest::grown("E" + std::to_string(10 * k + i), first, 240 - 11 * k + 7 * i,
                                         500 + 70 * k + 30 * i, 5 * k + i));
            }
            sites.push_back(s);
        }
        ctest::write_sites(sites);
    }
};

TEST_F(StdErrorStudy, ScaledTablesAndReport) {
    write_group();
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        china::bcomplp(n);
        EXPECT_EQ(src, n == 1 ? 1 : 2);
        EXPECT_EQ(srcno, n);
        EXPECT_EQ(cnam(40), core::pad(std::to_string(n) + " RCS Chronology", 60));
        const auto w = per_year(1);
        const int rows = cyr(1);
        // m, s over the years with series; each mean series less its mean, over s.
        double m[3] = {0, 0, 0}, ss = 0.0;
        int present = 0;
        for (int j = 1; j <= rows; ++j)
            if (w[static_cast<std::size_t>(j)].n > 0) {
                ++present;
                for (int q = 0; q < 3; ++q)
                    m[q] += w[static_cast<std::size_t>(j)].mean[q];
            }
        for (double& x : m)
            x /= present;
        for (int j = 1; j <= rows; ++j)
            if (w[static_cast<std::size_t>(j)].n > 0)
                ss += std::pow(w[static_cast<std::size_t>(j)].mean[0] - m[0], 2);
        const double s = std::sqrt(ss / (present - 1));
        double z = 0.0, zz = 0.0;
        for (int j = 1; j <= rows; ++j) {
            const Year& y = w[static_cast<std::size_t>(j)];
            ASSERT_GT(y.n, 0);
            for (int q = 0; q < 3; ++q) {
                EXPECT_NEAR(crn(j, 1 + q), (y.mean[q] - m[q]) / s, 1e-9) << j;
                const double cv = y.n > 3 ? y.sd[q] / y.mean[q] : 0.0;
                EXPECT_NEAR(crn(j, 4 + q), cv / s, 1e-9) << j;
                EXPECT_NEAR(crn(j, 7 + q), 2.0 * cv / std::sqrt(y.n) / s, 1e-9) << j;
            }
            z += crn(j, 1);
            zz += crn(j, 1) * crn(j, 1);
        }
        EXPECT_NEAR(z / rows, 0.0, 1e-9);
        EXPECT_NEAR(zz / (rows - 1), 1.0, 1e-9);
        // 1001 to 1007: 3 series, means but no spread; 1008: 4 series.
        for (int j = 1; j <= 7; ++j) {
            EXPECT_EQ(crn(j, 13), 3);
            for (int k = 4; k <= 9; ++k)
                EXPECT_EQ(crn(j, k), 0.0) << j << " " << k;
        }
        EXPECT_EQ(crn(8, 13), 4);
        EXPECT_GT(crn(8, 7), 0.0);
        const auto t = testsupport::lines_of("zzz.prn");
        ASSERT_EQ(static_cast<int>(t.size()), rows + 4);
        EXPECT_EQ(t[0], " all mn" + core::fmt_f(m[0], 8, 3));
        EXPECT_EQ(t[1], " low mn" + core::fmt_f(m[1], 8, 3));
        EXPECT_EQ(t[2], "high mn" + core::fmt_f(m[2], 8, 3));
        EXPECT_EQ(t[3], " From   To Year    Corr");
        std::string row = core::fmt_i(1004, 6) + core::fmt_i(num(4, 1), 6);
        for (int k = 1; k <= 10; ++k)
            row += core::fmt_f(crn(4, k), 8, 3);
        EXPECT_EQ(t[7], row);
    }
}

TEST_F(StdErrorStudy, FigureAndRedraw) {
    write_group();
    china::bcomplp(2);
    gfx::erase();
    china::bcomplpd();
    testsupport::expect_captions(
        {{"2 RCS Chronology", 400, 105, 9, 22}, {"2 Standard Errors", 1600, 105, 15}});
    // Bars of two standard errors in colour 7 in each panel, the mean series in colour 12.
    int bars[3] = {0, 0, 0}, curves[3] = {0, 0, 0};
    for (const auto& l : gfx::test::lines()) {
        const int p = (static_cast<int>(std::min(l.y1, l.y2)) - 150) / 410;
        if (p < 0 || p > 2)
            continue;
        bars[p] += l.colour == 7 ? 1 : 0;
        curves[p] += l.colour == 12 ? 1 : 0;
    }
    // A bar in each year of more than 3 series (1008 holds 4), none in those of 3.
    const auto w = per_year(1);
    int deep = 0;
    for (int j = 1; j <= cyr(1); ++j)
        deep += w[static_cast<std::size_t>(j)].n > 3 ? 1 : 0;
    ASSERT_EQ(w[8].n, 4);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(bars[p], deep) << p;
        EXPECT_GT(curves[p], 0) << p;
    }
    expect_redraw(78, china::bcomplpd);
}

// Trees of one constant width all over the same years: the mean index has no spread, and the
// three mean series stay at 0 with a message.
TEST_F(StdErrorStudy, NoIndexSpreadLeavesTheMeansAtZero) {
    std::vector<std::vector<Ser>> sites;
    for (int k = 1; k <= 7; ++k)
        sites.push_back({Ser{"C" + std::to_string(k), 1001, std::vector<int>(150, 800)}});
    ctest::write_sites(sites);
    answer();
    china::bcomplp(1);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"The mean index has no spread - mean series set to 0"});
    for (int j = 1; j <= cyr(1); ++j)
        for (int k = 1; k <= 9; ++k)
            ASSERT_EQ(crn(j, k), 0.0) << j << " " << k;
    EXPECT_EQ(crn(1, 13), 7);
    EXPECT_TRUE(fs::exists("zzz.prn"));
}

TEST_F(StdErrorStudy, AMissingSiteFileEndsTheStudy) {
    write_group();
    fs::remove("../../raw/bbb/HYGm.raw");
    answer(2);
    china::bcomplp(1);
    testsupport::expect_ended("China", "../../raw/bbb/HYGm.raw", "zzz.prn", china::bcomplpd);
}

} // namespace
