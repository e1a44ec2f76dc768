// Chronology against the station-group climate: the significance level, correlations against
// an independent computation on calendar years, group files starting in 1951 or 1956, the
// figure and its redraw, and a missing group file.
#include "figures/china/cov_clim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_met.h"
#include "testing/china_sites_setup.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

// Temperature and precipitation by year and month; July 1959 and April to June 1970 missing.
int temp(int y, int m) { return y == 1959 && m == 7 ? -999 : (y * 13 + m * 29) % 41 - 20 + (y - 1950) / 4; }
int prec(int y, int m) {
    return y == 1970 && m >= 4 && m <= 6 ? -999 : (y * 17 + m * 7) % 37 + 5 * m + (y - 1950);
}

double cov_clim_pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - sx / n) * (y[i] - sy / n);
        sxx += (x[i] - sx / n) * (x[i] - sx / n);
        syy += (y[i] - sy / n) * (y[i] - sy / n);
    }
    return sxy / std::sqrt(sxx * syy);
}

class ChinaCovClim : public chtest::ChinaStudy {
  protected:
    ChinaCovClim() : ChinaStudy("chinacovclim") {}
    void SetUp() override {
        ChinaStudy::SetUp();
        fs::create_directories("../../raw/bbb/clim");
        std::vector<chtest::Ser> s;
        for (int k = 0; k < 8; ++k)
            s.push_back({"ALL0" + std::to_string(k), 1890 + 5 * k,
                         chtest::wave(122 - 5 * k, 700 + 60 * k, k % 3 + 1, 2)});
        ttest::raw("raw/bbb/Allm.raw", s);
    }
    static void write_groups(int first) {
        write_met("../../raw/bbb/clim/T_DDCQTY.met", first, 2011, temp, "group");
        write_met("../../raw/bbb/clim/P_DDCQTY.met", first, 2011, prec, "group");
    }
    // The chronology's value of year y.
    static double chron(int y) { return crn(y - cfy(1) + 1, 1); }
};

TEST_F(ChinaCovClim, LevelWithAndWithoutAutocorrelation) {
    EXPECT_NEAR(china::cov_level(0.0, 0.7), std::tanh(1.96 / std::sqrt(53.0)), 1e-12);
    EXPECT_NEAR(china::cov_level(0.0, 0.0), 0.263, 5e-4);
    for (double r : {1.0, 0.95, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_NEAR(china::cov_level(r, r == -1.0 ? 1.0 : r), std::tanh(1.96), 1e-12) << r;
    EXPECT_NEAR(china::cov_level(0.95, 0.95), 0.961, 5e-4);
    EXPECT_NEAR(china::cov_level(0.5, 0.5), std::tanh(1.96 / std::sqrt(56.0 * 0.75 / 1.25 - 3)), 1e-12);
    // Either side of the floor of 4: 56 x 0.15 / 1.85 = 4.54 stays, 56 x 0.12 / 1.88 = 3.57 is raised.
    EXPECT_NEAR(china::cov_level(0.85, 1.0), std::tanh(1.96 / std::sqrt(56.0 * 0.15 / 1.85 - 3)), 1e-12);
    EXPECT_NEAR(china::cov_level(0.88, 1.0), std::tanh(1.96), 1e-12);
}

// Panel c with bars at the extremes (1, 0.89 and -1): its own letter, its title and legends in
// the band above every bar and separator, its month labels under the frame, no bar on its top.
TEST_F(ChinaCovClim, PanelCTextsClearOfTheBars) {
    write_groups(1951);
    china::covclim();
    ASSERT_TRUE(china::data.cov_ready);
    for (int r = 13; r <= 46; ++r) {
        crn(r, 97) = r % 3 == 0 ? 1.0 : r % 3 == 1 ? 0.89 : -1.0;
        crn(r, 98) = r % 2 == 0 ? 1.0 : -0.7;
    }
    gfx::erase();
    china::covclimd();
    const auto& frames = gfx::test::frames();
    ASSERT_EQ(frames.size(), 3u);
    const auto c = frames[2];
    EXPECT_EQ(gfx::test::find_text("b) With Trend(Solid) No Trend (Outline)"), nullptr);
    ASSERT_NE(gfx::test::find_text("c) With Trend(Solid) No Trend (Outline)"), nullptr);
    // The highest point of panel c's bars and group separators.
    double bar_top = 1e9;
    for (const auto& f : gfx::test::fills())
        if (*std::max_element(f.y.begin(), f.y.end()) > c.t)
            bar_top = std::min(bar_top, *std::min_element(f.y.begin(), f.y.end()));
    for (const auto& l : gfx::test::lines())
        if (l.colour == 15 && l.x1 == l.x2 && l.x1 > c.l + 1 && l.x1 < c.r - 1 && std::max(l.y1, l.y2) > c.t)
            bar_top = std::min({bar_top, l.y1, l.y2});
    EXPECT_GT(bar_top, c.t + 1); // nothing on the fixed top
    int under = 0;
    for (const auto& t : gfx::test::texts()) {
        if (t.y < c.t - 1 || t.angle != 0)
            continue;
        SCOPED_TRACE(t.text);
        const auto e = gfx::test::extent(t);
        if (e.r < c.l)
            continue; // the value labels of the axis
        if (e.t < c.b)
            EXPECT_LT(e.b, bar_top); // title and legends above every bar and separator
        else
            ++under;
    }
    EXPECT_EQ(under, 17 + 2); // the groups' month labels, two lines for the last two
}

TEST_F(ChinaCovClim, CorrelationsByCalendarYear) {
    write_groups(1951);
    gfx::test::click(2800, 50); // "Continue"
    china::chinav(52, 3);
    ASSERT_LE(cfy(1), 1956);
    ASSERT_GE(cly(1), 2011);

    // Previous July with trend (temperature): growth years 1957-2011 whose July is present.
    std::vector<double> c, t;
    for (int g = 1957; g <= 2011; ++g)
        if (temp(g - 1, 7) != -999) {
            c.push_back(chron(g));
            t.push_back(temp(g - 1, 7) / 10.0);
        }
    EXPECT_NEAR(crn(13, 97), cov_clim_pearson(c, t), 1e-9);
    // April to June (precipitation): 1970 missing; previous July to June over 12 months or 9.
    std::vector<double> c28, p28, c29, p29;
    for (int y = 1956; y <= 2011; ++y) {
        if (y != 1970) {
            c28.push_back(chron(y));
            p28.push_back((prec(y, 4) + prec(y, 5) + prec(y, 6)) / 3.0);
        }
        if (y > 1956) {
            double sum = 0;
            int n = 0;
            for (int m = 7; m <= 12; ++m, ++n)
                sum += prec(y - 1, m);
            for (int m = 1; m <= 6; ++m)
                if (prec(y, m) != -999) {
                    sum += prec(y, m);
                    ++n;
                }
            c29.push_back(chron(y));
            p29.push_back(sum / n);
        }
    }
    EXPECT_NEAR(crn(28, 98), cov_clim_pearson(c28, p28), 1e-9);
    EXPECT_NEAR(crn(29, 98), cov_clim_pearson(c29, p29), 1e-9);
    EXPECT_EQ(okm(1970 - 1955, 28), 0);
    EXPECT_EQ(num(1970 - 1955, 28), 0);
    EXPECT_EQ(num(1970 - 1956, 29), 9); // growth year 1970: no April to June
    for (int r = 13; r <= 46; ++r)
        EXPECT_TRUE(std::abs(crn(r, 97)) <= 1.0 && std::abs(crn(r, 98)) <= 1.0) << r;

    // Report: header, two passes of three lines and an empty line.
    const std::string rep = fixtures::slurp("zzz.prn");
    EXPECT_EQ(rep.substr(0, 24), "    pJul    pAug    pSep");
    EXPECT_NE(rep.find("     Apr    pJul\nTemperature\n"), std::string::npos);
    EXPECT_NE(rep.find("  No trend\n\nPrecipitation\n"), std::string::npos);

    // The figure: the last two groups' labels, the level's dashes, 68 bars; its redraw.
    const int x28 = 190 + static_cast<int>(std::lround(1810.0 * (52 * 15 + 8) / 884.0));
    const int x29 = 190 + static_cast<int>(std::lround(1810.0 * (52 * 16 + 8) / 884.0));
    testsupport::expect_captions({{"cApr-", x28 - 3, 1135, 15},
                                  {"pJul-", x29, 1135, 15},
                                  {"pJul", 190 + static_cast<int>(std::lround(1810.0 * 8 / 884.0)), 1135, 15},
                                  {"Chronology", 390, 110, 9},
                                  {"Annual precipitation", 1390, 110, 12},
                                  {"a) All frequencies", 490, 150, 15},
                                  {"b) Without Trend", 1400, 150, 15}});
    // No line (a curve, a grid line) meets the panels' titles and legend, descenders included.
    for (const char* text :
         {"Chronology", "Annual precipitation", "a) All frequencies", "b) Without Trend"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    int bars = 0;
    for (const auto& f : gfx::test::fills())
        bars += f.x.size() == 4 ? 1 : 0;
    EXPECT_GE(bars, 34); // the solid bars; outlines may be drawn as lines
    chtest::expect_same_redraw(china::covclimd);

    // Group files from 1956 give the same results.
    std::vector<double> before;
    for (int r = 13; r <= 46; ++r)
        before.push_back(crn(r, 97)), before.push_back(crn(r, 98));
    before.push_back(crn(1, 100));
    write_groups(1956);
    china::covclim();
    std::vector<double> after;
    for (int r = 13; r <= 46; ++r)
        after.push_back(crn(r, 97)), after.push_back(crn(r, 98));
    after.push_back(crn(1, 100));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_NEAR(after[k], before[k], 1e-12) << k;
}

TEST_F(ChinaCovClim, MissingGroupFileEndsTheStudy) {
    write_met("../../raw/bbb/clim/T_DDCQTY.met", 1951, 2011, temp, "group");
    answer(2);
    china::covclim();
    testsupport::expect_ended("China", "../../raw/bbb/clim/P_DDCQTY.met", "zzz.prn", china::covclimd);
}

} // namespace
