// The oak against spring climate study: its common period, z-scores, window correlations
// against an independent computation, the left-out years, and its three-panel figure.
#include "figures/plot/baxoak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using detdata::met;
using detdata::mok;
using fixtures::fmt;
using fixtures::write_file;
using testsupport::lines_of;
using testsupport::messages;

// A Tucson index file of `count` chronologies, each from the decade year fy with values v(k, y)
// (thousandths, depth 5).
std::string crns(int count, int fy, int ly, const std::function<int(int, int)>& v) {
    std::string s;
    for (int k = 1; k <= count; ++k) {
        s += fmt("%20s%-20s\n", "", fmt("Chron %d", k).c_str());
        for (int d = fy; d <= ly; d += 10) {
            std::string line = fmt("%-6s%4d", fmt("CH%d", k).c_str(), d);
            for (int y = d; y < d + 10; ++y)
                line += y <= ly ? fmt("%4d%3d", v(k, y), 5) : fmt("%4d%3d", 9990, 0);
            s += line + "\n";
        }
    }
    return s;
}

// "clim.fil" naming one climate file of the years fy..ly whose months 3 to 7 hold c(y) and the
// others 1.
void climate(int fy, int ly, const std::function<int(int)>& c) {
    std::string s = core::pad("station", 56) + fmt("%4d%4d\n", fy, ly);
    for (int y = fy; y <= ly; ++y) {
        s += fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            s += fmt("%5d", m >= 3 && m <= 7 ? c(y) : 1);
        s += "\n";
    }
    write_file("oak.met", s);
    write_file("clim.fil", "oak.met\n");
}

int chron(int, int y) { return 1000 + static_cast<int>(std::lround(400 * std::sin(0.7 * y) + 3 * (y % 7))); }

class BaxOak : public testsupport::SetPage {
  protected:
    BaxOak() : SetPage("baxoak", core::Program::sylvor, {}, plot::reset) {}
};

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }
// Pearson correlation.
double corr(const std::vector<double>& a, const std::vector<double>& b) {
    const double ma = mean(a), mb = mean(b);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

TEST_F(BaxOak, PerfectWindowsAndClimateCutAtTheChronology) {
    // Chronology 6 from 1900 to 1969; climate 1890-1990 equal to it: every window correlates fully.
    write_file("crns.crn", crns(6, 1900, 1969, chron));
    climate(1890, 1990, [](int y) { return y >= 1900 && y <= 1969 ? chron(6, y) : 5; });
    plot::baxoak();
    EXPECT_TRUE(messages().empty());
    const int n = 70;
    const auto z = lines_of("zzz.prn");
    ASSERT_EQ(z.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(z.front().substr(0, 5), " 1900");
    EXPECT_EQ(z.back().substr(0, 5), " 1969");
    // z-scores: mean 0, standard deviation 1 (divisor n - 1).
    for (int s : {14, 16}) {
        double sum = 0, ss = 0;
        for (int i = 1; i <= n; ++i)
            sum += met(i, s);
        for (int i = 1; i <= n; ++i)
            ss += met(i, s) * met(i, s);
        EXPECT_NEAR(sum / n, 0.0, 1e-12);
        EXPECT_NEAR(ss / (n - 1), 1.0, 1e-12);
    }
    // Window correlation of values standardised with divisor 30: 30/31 at every centre, 0 before.
    EXPECT_EQ(met(15, 24), 0.0);
    EXPECT_NEAR(met(16, 24), 30.0 / 31, 1e-12);
    EXPECT_NEAR(met(n - 15, 24), 30.0 / 31, 1e-12);
    EXPECT_EQ(met(n - 14, 24), 0.0);
    EXPECT_EQ(z[15].substr(29, 8), fmt("%8.3f", 30.0 / 31));
}

TEST_F(BaxOak, WindowMeansAndLeftOutYearsAgainstAnIndependentComputation) {
    write_file("crns.crn", crns(7, 1880, 1979, chron));
    climate(1880, 1979, [](int y) { return 50 + (y * 37) % 23; });
    plot::baxoak();
    const int n = 100, first = 1880;
    // The common-period z-scores the study made, as the test's inputs.
    std::vector<double> zc(n + 1), zk(n + 1);
    for (int i = 1; i <= n; ++i) {
        zc[i] = met(i, 14);
        zk[i] = met(i, 16);
    }
    // Series 24: the window's Pearson correlation x 30/31. Series 21: the mean over the windows
    // that hold a row of the row's product of window-standardised values.
    const auto zwin = [](const std::vector<double>& v, int lo, int i) {
        std::vector<double> w(v.begin() + lo, v.begin() + lo + 31);
        const double m = mean(w);
        double ss = 0;
        for (double x : w)
            ss += (x - m) * (x - m);
        return (v[i] - m) / std::sqrt(ss / 30);
    };
    for (int t : {16, 40, 85}) {
        std::vector<double> a(zc.begin() + t - 15, zc.begin() + t + 16),
            b(zk.begin() + t - 15, zk.begin() + t + 16);
        EXPECT_NEAR(met(t, 24), corr(a, b) * 30 / 31, 1e-12) << t;
    }
    for (int i : {1, 20, 50, 100}) {
        double sum = 0;
        int windows = 0;
        for (int t = std::max(16, i - 15); t <= std::min(n - 15, i + 15); ++t, ++windows)
            sum += zwin(zc, t - 15, i) * zwin(zk, t - 15, i);
        EXPECT_NEAR(met(i, 21), sum / windows, 1e-12) << i;
        EXPECT_EQ(met(i, 20), windows) << i;
    }
    // Left out: 1920, 1900, 1960 (1807 and 1839 lie outside); their rows are gaps, 0 in the
    // report's last two columns, and the packed run's windows span 31 kept years.
    for (int y : {1900, 1920, 1960})
        EXPECT_EQ(mok(y - first + 1, 12), 0) << y;
    EXPECT_EQ(mok(2, 12), 1);
    std::vector<double> pc, pk;
    for (int i = 1; i <= n; ++i)
        if (mok(i, 12) == 1) {
            pc.push_back(zc[static_cast<std::size_t>(i)]);
            pk.push_back(zk[static_cast<std::size_t>(i)]);
        }
    ASSERT_EQ(pc.size(), 97U);
    // Packed row 16 (the first centre) is the kept year 1895; unpacked to its own row.
    std::vector<double> a(pc.begin(), pc.begin() + 31), b(pk.begin(), pk.begin() + 31);
    EXPECT_NEAR(met(1895 - first + 1, 44), corr(a, b) * 30 / 31, 1e-12);
    const auto z = lines_of("zzz.prn");
    ASSERT_EQ(z.size(), 100U);
    EXPECT_EQ(z[1920 - first].substr(45), "   0.000   0.000");
}

TEST_F(BaxOak, ShortPeriodAndMissingInputs) {
    // 20 common years: no window, a message, running columns 0.
    write_file("crns.crn", crns(6, 1900, 1919, chron));
    climate(1900, 1930, [](int y) { return y; });
    testsupport::answer_boxes(1);
    plot::baxoak();
    EXPECT_EQ(messages(), (std::vector<std::string>{"Under 31 common years - no running correlation"}));
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(met(i, 21), 0.0);
        EXPECT_EQ(met(i, 41), 0.0);
    }
    EXPECT_EQ(lines_of("zzz.prn").size(), 20U);

    // Five chronologies only: the study ends.
    gfx::erase();
    fs::remove("zzz.prn");
    write_file("crns.crn", crns(5, 1900, 1949, chron));
    testsupport::answer_boxes(1);
    plot::baxoak();
    EXPECT_EQ(messages(), (std::vector<std::string>{"Site data missing - study ended"}));
    EXPECT_FALSE(fs::exists("zzz.prn"));
    gfx::erase();
    plot::baxoakd();
    EXPECT_TRUE(gfx::test::texts().empty());
}

TEST_F(BaxOak, ThreePanelFigure) {
    write_file("crns.crn", crns(6, 1880, 1979, chron));
    climate(1880, 1979, [](int y) { return 50 + (y * 37) % 23; });
    plot::baxoak();
    gfx::erase();
    plot::baxoakd();
    testsupport::expect_captions({{"MAMJJ Podhole", 215, 175, 15, 22},
                                  {"100-yr Chronology", 1200, 175, 11, 22},
                                  {"Overall", 2720, 770, 9, 22},
                                  {"31 year", 2720, 810, 12, 22},
                                  {"Running with", 215, 1215, 9, 22},
                                  {"Running without", 1200, 1215, 11, 22},
                                  {"S.devs", 73, 489, 15},
                                  {"Correlation", 73, 1604, 15},
                                  {"Year", 1341, 1740, 15}});
    // Panels 20 units apart: no label or name meets another text, and the labels at the bottom
    // edges of panels 1 and 2 (-3 and -4), 2 units over the top labels below, are left out.
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    struct Label {
        const char* text;
        std::size_t count;
    };
    // Panel 1 (-3 to 3) is labelled every 2 (-2, 0, 2), panel 2 (-4 to 4) every 2 from -2.
    for (const Label& l : {Label{"-3.0", 0}, Label{"-4.0", 0}, Label{"-2.0", 2}, Label{"3.0", 0},
                           Label{"2.0", 2}, Label{"4.0", 1}, Label{"-0.2", 1}, Label{"0.8", 1}})
        EXPECT_EQ(std::count_if(gfx::test::texts().begin(), gfx::test::texts().end(),
                                [&](const auto& t) { return core::trim(t.text) == l.text; }),
                  static_cast<long>(l.count))
            << l.text;
    // The y name stands by panels 1 and 2; year labels only under panel 3.
    EXPECT_EQ(gfx::test::texts_with("S.devs").size(), 2U);
    for (const auto& t : gfx::test::texts_with("1900"))
        EXPECT_GT(t.y, 1690);
    // Panel 3: "Running without" (colour 11, width 4) breaks at the left-out 1920, "Running with"
    // (colour 9) runs through it.
    const double x1920 = 200 + (1920 - 1880) * 2400.0 / 99;
    int without = 0, across = 0, at1920[2] = {0, 0};
    for (const auto& l : gfx::test::lines()) {
        if (l.y1 < 1190 || l.y1 > 1690 || (l.colour != 11 && l.colour != 9))
            continue;
        EXPECT_EQ(l.width, 4);
        without += l.colour == 11;
        across += l.colour == 11 && std::min(l.x1, l.x2) < x1920 - 1 && std::max(l.x1, l.x2) > x1920 + 1;
        if (std::abs(l.x1 - x1920) < 1 || std::abs(l.x2 - x1920) < 1)
            ++at1920[l.colour == 11 ? 0 : 1];
    }
    EXPECT_GT(without, 50);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(at1920[0], 0);
    EXPECT_EQ(at1920[1], 2);
}

} // namespace
