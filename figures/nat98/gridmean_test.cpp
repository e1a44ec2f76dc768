// Gridded regional means: the mean correlation and variance stabilisation against an
// independent computation, and the regional study on crafted grid files.
#include "figures/nat98/gridmean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/climate.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

std::vector<std::string> gm_lines_of(const std::string& file) {
    std::vector<std::string> v;
    std::istringstream in(fixtures::slurp(file));
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

std::vector<std::string> gm_folders() {
    std::vector<std::string> d = {"a/b/nat98"};
    for (const auto c : nat98::kCodes98)
        d.push_back("raw/hug/" + core::rtrim(c));
    return d;
}

class Nat98Grid : public testsupport::SetPage {
  protected:
    Nat98Grid() : SetPage("nat98grid", core::Program::sylvor, gm_folders(), nat98::reset) {}
};

// Slot s from year fy: values v (NaN for a year without value), depth 1 where present.
void put_slot(int s, int fy, const std::vector<double>& v) {
    cfy(s) = fy;
    cyr(s) = static_cast<int>(v.size());
    cly(s) = fy + cyr(s) - 1;
    for (int r = 1; r <= kYearCap; ++r) {
        const bool in = r <= cyr(s) && !std::isnan(v[static_cast<std::size_t>(r - 1)]);
        crn(r, s) = in ? v[static_cast<std::size_t>(r - 1)] : 0.0;
        num(r, s) = okc(r, s) = in ? 1 : 0;
    }
}

// Slot 41 := the plain mean of slots 1..n on the years fy..ly, depth the boxes present.
void region_mean(int n, int fy, int ly) {
    std::vector<double> v;
    std::vector<int> d;
    for (int y = fy; y <= ly; ++y) {
        double sum = 0;
        int c = 0;
        for (int s = 1; s <= n; ++s)
            if (y >= cfy(s) && y <= cly(s) && okc(y - cfy(s) + 1, s) > 0) {
                sum += crn(y - cfy(s) + 1, s);
                ++c;
            }
        v.push_back(c > 0 ? sum / c : NAN);
        d.push_back(c);
    }
    put_slot(41, fy, v);
    for (std::size_t i = 0; i < d.size(); ++i)
        num(static_cast<int>(i) + 1, 41) = d[i];
    chs = n;
    for (int s = 1; s <= n; ++s)
        chc(s) = s;
}

double gm_pearson(const std::vector<double>& x, const std::vector<double>& y) {
    double mx = 0, my = 0;
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

std::pair<double, double> mean_sd(const std::vector<double>& v) {
    double m = 0, q = 0;
    for (double x : v)
        m += x / static_cast<double>(v.size());
    for (double x : v)
        q += (x - m) * (x - m);
    return {m, std::sqrt(q / static_cast<double>(v.size() - 1))};
}

// Three boxes, 1901 with one box, two to three boxes later: rbar the mean of the three
// pairs' correlations; each year's deviation scaled by sqrt(n / ((n - 1) rbar + 1)) (unchanged
// where one box is present), then rescaled to the mean and SD of the regional mean.
TEST_F(Nat98Grid, StabvarmAgainstAnIndependentComputation) {
    std::vector<double> a, b, c;
    for (int i = 0; i < 40; ++i) {
        const double common = std::sin(i * 0.7) + 0.3 * ((i * 7) % 5);
        a.push_back(common + 0.4 * std::cos(i * 1.3));
        b.push_back(common + 0.5 * std::sin(i * 2.1 + 1));
    }
    for (int i = 0; i < 25; ++i)
        c.push_back(std::sin((i + 15) * 0.7) + 0.6 * std::cos(i * 0.9));
    b[0] = NAN; // 1901: box 1 alone
    put_slot(1, 1901, a);
    put_slot(2, 1901, b);
    put_slot(3, 1916, c);
    region_mean(3, 1901, 1940);

    // Independent rbar over the common flagged years.
    auto common = [&](int s, int t) {
        std::vector<double> x, y;
        for (int yr = 1901; yr <= 1940; ++yr) {
            const int rs = yr - cfy(s) + 1, rt = yr - cfy(t) + 1;
            if (rs >= 1 && rs <= cyr(s) && rt >= 1 && rt <= cyr(t) && okc(rs, s) > 0 && okc(rt, t) > 0) {
                x.push_back(crn(rs, s));
                y.push_back(crn(rt, t));
            }
        }
        return gm_pearson(x, y);
    };
    const double rbar = (common(1, 2) + common(1, 3) + common(2, 3)) / 3;
    std::vector<double> mean, scaled;
    for (int r = 1; r <= 40; ++r)
        mean.push_back(crn(r, 41));
    const auto [m0, s0] = mean_sd(mean);
    for (int r = 1; r <= 40; ++r) {
        const double n = num(r, 41);
        scaled.push_back(m0 + std::sqrt(n / ((n - 1) * rbar + 1)) * (crn(r, 41) - m0));
    }
    const auto [m1, s1] = mean_sd(scaled);

    std::vector<std::string> rep;
    nat98::stabvarm(8, 41, rep);
    ASSERT_EQ(rep.size(), 6u);
    EXPECT_EQ(rep[0], "RBar   3");
    EXPECT_EQ(rep[1].substr(0, 45), "    1    2 1901 1940    1   40    1   40   39");
    EXPECT_EQ(rep[4], "");
    EXPECT_EQ(rep[5], "  41  Var stab     40" + core::fmt_f(rbar, 8, 3) + core::fmt_f(m0, 8, 3) +
                          core::fmt_f(s0, 8, 3) + core::fmt_f(m1, 8, 3) + core::fmt_f(s1, 8, 3));
    std::vector<double> got;
    for (int r = 1; r <= 40; ++r) {
        EXPECT_NEAR(crn(r, 49), (scaled[static_cast<std::size_t>(r - 1)] - m1) / s1 * s0 + m0, 1e-12) << r;
        got.push_back(crn(r, 49));
    }
    // The one-box year keeps its deviation: its standardised value is that of the mean's.
    EXPECT_NEAR((crn(1, 49) - m0) / s0 * s1 + m1 - m0, crn(1, 41) - m0, 1e-12);
    const auto [gm, gs] = mean_sd(got);
    EXPECT_NEAR(gm, m0, 1e-12);
    EXPECT_NEAR(gs, s0, 1e-12);
}

// rbar 1 leaves the series as it is; no pair with more than 3 common years gives -2.000 and a copy.
TEST_F(Nat98Grid, StabvarmLimits) {
    std::vector<double> a;
    for (int i = 0; i < 30; ++i)
        a.push_back(std::sin(i * 0.9) + 0.1 * i);
    std::vector<double> b = a;
    for (double& x : b)
        x = 2 * x + 1; // correlation 1
    b[3] = NAN;
    put_slot(1, 1901, a);
    put_slot(2, 1901, b);
    region_mean(2, 1901, 1930);
    std::vector<std::string> rep;
    nat98::stabvarm(8, 41, rep);
    EXPECT_EQ(rep.back().substr(0, 21), "  41  Var stab     30");
    EXPECT_EQ(rep.back().substr(21, 8), "   1.000");
    for (int r = 1; r <= 30; ++r)
        EXPECT_NEAR(crn(r, 49), crn(r, 41), 1e-9) << r;

    put_slot(1, 1901, {1, 2, 3, 4, 5});
    put_slot(2, 1903, {2, 1, 4, 3, 7});
    region_mean(2, 1901, 1907);
    rep.clear();
    nat98::stabvarm(8, 41, rep);
    EXPECT_EQ(rep, (std::vector<std::string>{"RBar   2", "", "  41  No var stab   7  -2.000"}));
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(crn(r, 49), crn(r, 41));
        EXPECT_EQ(num(r, 49), num(r, 41));
    }
    EXPECT_EQ(cfy(49), 1901);
}

// The messages other than the chronology writer's "values clamped" (the Tucson file holds
// thousandths from -999).
std::vector<std::string> unclamped() {
    std::vector<std::string> m;
    for (const std::string& s : messages())
        if (s.find("values clamped") == std::string::npos)
            m.push_back(s);
    return m;
}

// A grid file of box b for 1870-1960: month m of year y in hundredths.
double grid_value(int b, int y, int m) { return std::round(100.0 * std::sin(y * 0.37 + b) + 10 * m + 7 * b); }
void grid_file(const std::string& path, int b, const std::vector<std::pair<int, int>>& gaps = {}) {
    core::Mat1<double> v(91, 12);
    for (int y = 1870; y <= 1960; ++y)
        for (int m = 1; m <= 12; ++m) {
            const bool gap = std::find(gaps.begin(), gaps.end(), std::pair{y, m}) != gaps.end() ||
                             std::find(gaps.begin(), gaps.end(), std::pair{0, m}) != gaps.end();
            v(y - 1869, m) = gap ? -999 : grid_value(b, y, m);
        }
    ASSERT_TRUE(crcsutil::write_met(path, "grid box", 1870, 1960, v));
}
// Every region two boxes except wsib (one, its June 1950 and every April missing).
void grid_regions() {
    for (int k = 1; k <= 8; ++k) {
        const std::string f = nat98::region_folder(k);
        const std::string code = core::rtrim(nat98::kCodes98[static_cast<std::size_t>(k - 1)]);
        std::string list;
        for (int b = 1; b <= (k == 3 ? 1 : 2); ++b) {
            const std::string name = f + code + "_box" + std::to_string(b) + ".met";
            if (k == 3)
                grid_file(name, b, {{1950, 6}, {0, 4}});
            else
                grid_file(name, b + k);
            list += name + "\n";
        }
        fixtures::write_file(f + "clim.fil", list);
    }
}

// Sixteen chronologies whatever the file held, headers before esib and ena, the one-box
// region's mean as its adjusted series, a missing June the mean of July and August.
TEST_F(Nat98Grid, MetRegWritesTheRegionalSeries) {
    grid_regions();
    std::ofstream("Tem3TRW.crn") << "old\n";
    cf = 4;
    answer(16); // the chronology writer's boxes for z-scores below -0.999
    nat98::met_reg(66);
    EXPECT_EQ(unclamped(), std::vector<std::string>{});
    EXPECT_EQ(cf, 4);
    EXPECT_EQ(chc(1), 66);
    EXPECT_TRUE(nat98::data.met_ready);
    // wsib: slot 43, one box from 1870.
    EXPECT_EQ(cfy(43), 1870);
    EXPECT_EQ(cly(43), 1960);
    const int r1950 = 1950 - 1869;
    EXPECT_NEAR(crn(r1950, 43), (grid_value(1, 1950, 7) + grid_value(1, 1950, 8)) / 200, 1e-9);
    EXPECT_NEAR(crn(1, 43), (grid_value(1, 1870, 6) + grid_value(1, 1870, 7) + grid_value(1, 1870, 8)) / 300,
                1e-9);
    std::vector<double> period;
    for (int r = 1881 - 1869; r <= 1940 - 1869; ++r)
        period.push_back(crn(r, 43));
    const auto [m, s] = mean_sd(period);
    for (int r = 1; r <= 91; ++r) {
        EXPECT_EQ(crn(r, 51), crn(r, 43));
        EXPECT_NEAR(crn(r, 59), (crn(r, 43) - m) / s, 1e-9);
    }
    EXPECT_EQ(okc(92, 59), 0);
    EXPECT_EQ(num(5, 41), 2);

    const auto rep = gm_lines_of("Grid_mean.prn");
    std::vector<std::size_t> heads;
    for (std::size_t i = 0; i < rep.size(); ++i)
        if (rep[i].starts_with("Reg     Grid box"))
            heads.push_back(i);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0], 0u);
    EXPECT_TRUE(rep[heads[1] + 1].find("ena") != std::string::npos) << rep[heads[1] + 1];
    EXPECT_EQ(gm_lines_of("Grid_TRW.prn").size(), 15u * 12u);

    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    ASSERT_EQ(icf, 16);
    EXPECT_EQ(core::rtrim(wnam(1)), "esib Mean Norm");
    EXPECT_EQ(core::rtrim(wnam(14)), "ena Var Norm");

    // April-September, every April missing: the mean of May to September.
    answer(16);
    nat98::met_reg(67);
    EXPECT_NEAR(
        crn(r1950, 43),
        (grid_value(1, 1950, 5) + grid_value(1, 1950, 7) + grid_value(1, 1950, 8) + grid_value(1, 1950, 9)) /
            400,
        1e-9);
    EXPECT_TRUE(fs::exists("Tem3MXD.crn"));
}

// The eight panels: captions at their panels' places and colours; no drawing before a run.
TEST_F(Nat98Grid, MetRegdDrawsTheEightRegions) {
    nat98::met_regd(66);
    EXPECT_TRUE(gfx::test::texts().empty());
    grid_regions();
    answer(16);
    nat98::met_reg(66);
    gfx::erase();
    num(1, 99) = 7;
    nat98::met_regd(66);
    testsupport::expect_captions({{"esibMean Grid", 300, 180, 15},
                                  {"Var Adjust", 600, 180, 9},
                                  {"Norm 1881-1940", 900, 180, 12},
                                  {"csibMean Grid", 1650, 180, 15},
                                  {"ena Mean Grid", 1650, 1050, 15},
                                  {"swnaMean Grid", 1650, 1485, 15}});
    EXPECT_EQ(num(1, 99), 7); // the counts are the drawing's own
    EXPECT_FALSE(gfx::test::lines().empty());
}

// A region without its list: a message, its slots empty and still written in region order.
TEST_F(Nat98Grid, MetRegRegionWithoutList) {
    grid_regions();
    fs::remove("../../raw/hug/csib/clim.fil");
    answer(18);
    nat98::met_reg(66);
    EXPECT_EQ(unclamped(), (std::vector<std::string>{"'../../raw/hug/csib/clim.fil' - Does not exist",
                                                     "csib: no grid-box data - region left empty"}));
    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    ASSERT_EQ(icf, 16);
    EXPECT_EQ(core::rtrim(wnam(2)), "csib Mean Norm");
    for (int r = 1; r <= cyr(2); ++r)
        EXPECT_EQ(okc(r, 2), 0);
    EXPECT_EQ(okc(1, 3), 1);
}

} // namespace
