// Site EPS: where the 50-year windows lie, the EPS formula, the window and overall RBar against
// an independent Pearson computation, a chronology without two series, and the study on a raw
// file.
#include "figures/nat98/site_eps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "figures/nat98/nat98_data.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using testsupport::messages;

class Nat98Eps : public testsupport::SetPage {
  protected:
    Nat98Eps() : SetPage("nat98eps", core::Program::sylvor, {"a/b/nat98"}, nat98::reset) {}

    // A series of the store from `first`, its indices given; rings at -1 are missing.
    static void series(int first, const std::vector<double>& v) {
        const int i =
            testsupport::append_series("s" + std::to_string(nc + 1), first, static_cast<int>(v.size()));
        for (std::size_t k = 0; k < v.size(); ++k) {
            const int j = ad(i) + static_cast<int>(k);
            xok(j) = v[k] < 0 ? 0 : 1;
            dx(j) = v[k] < 0 ? 0.5 : v[k];
        }
    }
    // Slot 1 as the chronology of the store's series: years and depths.
    static void chronology() {
        int f = fy(1), l = ly(1);
        for (int i = 2; i <= nc; ++i) {
            f = std::min(f, fy(i));
            l = std::max(l, ly(i));
        }
        cf = 1;
        cfy(1) = f;
        cly(1) = l;
        cyr(1) = l - f + 1;
        for (int r = 1; r <= cyr(1); ++r) {
            num(r, 1) = 0;
            for (int i = 1; i <= nc; ++i)
                num(r, 1) += f + r - 1 >= fy(i) && f + r - 1 <= ly(i) ? 1 : 0;
        }
    }
    // Pearson correlation of series a and b over the years y1 .. y1 + 49, missing rings at the
    // mean of the present ones.
    static double pearson(int a, int b, int y1) {
        auto dev = [&](int i) {
            std::vector<double> v;
            double s = 0;
            int n = 0;
            for (int y = y1; y < y1 + 50; ++y) {
                const int j = ad(i) + y - fy(i);
                if (xok(j) == 1) {
                    s += dx(j);
                    ++n;
                }
            }
            for (int y = y1; y < y1 + 50; ++y) {
                const int j = ad(i) + y - fy(i);
                v.push_back(xok(j) == 1 ? dx(j) - s / n : 0.0);
            }
            return v;
        };
        const auto u = dev(a), v = dev(b);
        double sxy = 0, sxx = 0, syy = 0;
        for (std::size_t k = 0; k < u.size(); ++k) {
            sxy += u[k] * v[k];
            sxx += u[k] * u[k];
            syy += v[k] * v[k];
        }
        return sxy / std::sqrt(sxx * syy);
    }
};

TEST(Nat98EpsWindows, StartsLaidBackFromTheEnd) {
    const struct {
        int p, q;
        std::vector<int> starts;
    } cases[] = {
        {11, 130, {11, 31, 81}}, // 120 years: window 1 at p overlaps window 2 by 30 years
        {1, 100, {1, 51}},       // 100 years: two windows, none counted twice
        {21, 50, {1}},           // 30 years: the 50 years ending at q
        {5, 5, {-44}},           // one row
        {1, 101, {1, 2, 52}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nat98::eps_windows(c.p, c.q), c.starts) << c.p << "-" << c.q;
}

TEST(Nat98EpsWindows, ExpressedPopulationSignal) {
    EXPECT_NEAR(nat98::eps_of(10, 0.5), 5.0 / 5.5, 1e-12);
    EXPECT_EQ(core::fmt_f(nat98::eps_of(10, 0.5), 8, 3), "   0.909");
    EXPECT_DOUBLE_EQ(nat98::eps_of(1, 0.37), 0.37);
    EXPECT_EQ(nat98::eps_of(0, 0.37), 0.0);
    EXPECT_EQ(nat98::eps_of(3, -0.5), 0.0); // divisor 0
}

// Three series over 1901-2000 (one from 1921, one with missing rings) and a flat one: the window
// RBar is the mean of the Pearson correlations of the series that cover the window, the flat
// series' pairs are left out, and the EPS per year follows the depth.
TEST_F(Nat98Eps, WindowRbarAgainstPearson) {
    std::vector<double> a, b, c, flat(100, 1.0);
    for (int k = 0; k < 100; ++k) {
        a.push_back(1 + 0.3 * std::sin(k * 0.7));
        b.push_back(1 + 0.2 * std::sin(k * 0.7 + 0.5) + 0.1 * std::cos(k * 1.3));
        if (k < 80)
            c.push_back(k % 13 == 4 ? -1 : 1 + 0.25 * std::cos(k * 0.9));
    }
    series(1901, a);
    series(1901, b);
    series(1921, c);
    series(1901, flat);
    chronology();
    std::vector<std::string> report;
    core::Vec1<double> eps(kYearCap);
    nat98::eps_calc(eps, report);
    EXPECT_TRUE(messages().empty());

    // Rows 1-100 with at least two series: windows at rows 1 and 51 (1901-1950, 1951-2000).
    const double w1 = pearson(1, 2, 1901);
    const double r12 = pearson(1, 2, 1951), r13 = pearson(1, 3, 1951), r23 = pearson(2, 3, 1951);
    const double w2 = (r12 + r13 + r23) / 3, all = (w1 + r12 + r13 + r23) / 4;
    ASSERT_GE(report.size(), 6u + 100u);
    EXPECT_EQ(report[0], "     1  1901  1950     1");
    EXPECT_EQ(report[1], "     2  1951  2000    51");
    EXPECT_EQ(report[2], "Rbar" + core::fmt_f(all, 10, 3) + "      4");
    EXPECT_EQ(report[3], "  from    to      Rbar   count   trees");
    EXPECT_EQ(report[4], "  1901  1950" + core::fmt_f(w1, 10, 3) + "      1      3");
    EXPECT_EQ(report[5], "  1951  2000" + core::fmt_f(w2, 10, 3) + "      3      4");
    EXPECT_EQ(report[6], "  1901    3" + core::fmt_f(nat98::eps_of(3, all), 8, 3));
    EXPECT_EQ(report[6 + 30], "  1931    4" + core::fmt_f(nat98::eps_of(4, all), 8, 3));
    EXPECT_NEAR(eps(31), nat98::eps_of(4, all), 1e-12);
    EXPECT_NEAR(eps(100), nat98::eps_of(4, all), 1e-12);
}

// No year holds two series: a message, the headings, EPS 0 for every year.
TEST_F(Nat98Eps, NoYearOfTwoSeries) {
    series(1901, std::vector<double>(30, 1.0));
    series(1931, std::vector<double>(30, 1.2));
    chronology();
    std::vector<std::string> report;
    core::Vec1<double> eps(kYearCap);
    eps(5) = 7;
    answer();
    nat98::eps_calc(eps, report);
    EXPECT_EQ(messages(), (std::vector<std::string>{"No year with two series - EPS 0"}));
    ASSERT_EQ(report.size(), 2u + 60u);
    EXPECT_EQ(report[0], "Rbar     0.000      0");
    EXPECT_EQ(report[2], "  1901    1   0.000");
    EXPECT_EQ(eps(5), 0.0);
}

// The study on the list's first raw file: report in "zzz.prn", EPS into slot 2, cf put back; a
// missing file ends it with the set's message and no report.
TEST_F(Nat98Eps, SiteEpsStudy) {
    std::string raw;
    for (int t = 1; t <= 3; ++t) {
        std::vector<int> w;
        for (int i = 0; i < 120; ++i)
            w.push_back(900 + 200 * ((i * 7 + t * 3) % 5) + 150 * ((i * 3) % 4) - 3 * i);
        raw += fixtures::tucson("site" + std::to_string(t), 1801 + 10 * t, w, -9999);
    }
    fixtures::write_file("site.raw", raw);
    cnam(1) = "site.raw";
    cf = 5;
    nat98::site_eps();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(cf, 5);
    EXPECT_EQ(idt, 100);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines.size(), 4u + 3u + 140u);
    EXPECT_EQ(lines[0], "     1  1821  1870    11"); // rows 11-130 hold two series or more
    EXPECT_EQ(lines[2], "     3  1891  1940    81");
    // 1820 holds one series: its EPS is the overall RBar.
    EXPECT_EQ(lines[3].substr(0, 14), "Rbar" + core::fmt_f(crn(10, 2), 10, 3));
    EXPECT_EQ(lines[3 + 2 + 3 + 9], "  1820    1" + core::fmt_f(crn(10, 2), 8, 3));

    std::filesystem::remove("zzz.prn");
    cnam(1) = "gone.raw";
    answer(2);
    nat98::site_eps();
    testsupport::expect_ended("Network", "gone.raw", "zzz.prn", [] {});
    EXPECT_EQ(cf, 5);
}

} // namespace
