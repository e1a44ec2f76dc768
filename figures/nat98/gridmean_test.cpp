// Gridded regional means: the mean correlation and variance stabilisation against an
// independent computation, and the regional study on crafted grid files.
#include "figures/nat98/gridmean.h"
#include "figures/nat98/nat98.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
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
    // The same boxes under a regional series of two values (2 and 4), the fewest stabilised,
    // and of one.
    std::vector<double> two(30, NAN);
    two[4] = 2.0;
    two[20] = 4.0;
    put_slot(41, 1901, two);
    rep.clear();
    nat98::stabvarm(8, 41, rep);
    EXPECT_EQ(rep.back(), "  41  Var stab      2   1.000   3.000   1.414   3.000   1.414");
    two[20] = NAN;
    put_slot(41, 1901, two);
    rep.clear();
    nat98::stabvarm(8, 41, rep);
    EXPECT_EQ(rep.back(), "  41  No var stab   1   1.000");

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
    nat98::met_reg(66);
    EXPECT_EQ(messages(), std::vector<std::string>{});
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
    // Hundredths, read back at a tenth: the adjusted and normalised series whole, z-scores below
    // -0.999 too; the header names the scale and the option is 1 again.
    EXPECT_EQ(idb, 1);
    EXPECT_NE(gm_lines_of("Tem3TRW.crn")[1].find("Normal CRN"), std::string::npos);
    ASSERT_EQ(cfy(1), cfy(49));
    ASSERT_EQ(cfy(9), cfy(57));
    double lowest = 0;
    for (int r = 1; r <= cyr(49); ++r) {
        EXPECT_NEAR(10 * crn(r, 1), crn(r, 49), 0.0051) << r;
        EXPECT_NEAR(10 * crn(r, 9), crn(r, 57), 0.0051) << r;
        lowest = std::min(lowest, crn(r, 57));
    }
    EXPECT_LT(lowest, -1.0);
    // Run again with the append switch on: the file is replaced, still 16 chronologies.
    append = 1;
    nat98::met_reg(66);
    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    EXPECT_EQ(icf, 16);

    // April-September, every April missing: the mean of May to September.
    nat98::met_reg(67);
    EXPECT_NEAR(
        crn(r1950, 43),
        (grid_value(1, 1950, 5) + grid_value(1, 1950, 7) + grid_value(1, 1950, 8) + grid_value(1, 1950, 9)) /
            400,
        1e-9);
    EXPECT_TRUE(fs::exists("Tem3MXD.crn"));
}

// The display list without the message boxes' texts.
ytest::List drawing() {
    ytest::List d = ytest::display();
    std::erase_if(d[0],
                  [](const std::string& t) { return t.find(" - hit key to continue") != std::string::npos; });
    return d;
}

// Entries 66 and 67 through the menu: eight framed panels over 1850-2011 x -3.99..5.9 (four
// rows of two, 10 units apart), the captions at their places and colours, the season naming the
// bottom row's x axes, each region's count silhouette from 1850 to its last year (in the
// drawing's own array), the curves at their years and values, a region left empty framed alone;
// "Save this plot" draws the same again from the slots, the grid files gone.
TEST_F(Nat98Grid, MetRegdThroughTheMenuAndSaved) {
    nat98::met_regd(66);
    EXPECT_TRUE(gfx::test::texts().empty());
    for (const int entry : {66, 67}) {
        SCOPED_TRACE(entry);
        grid_regions();
        if (entry == 67)
            fs::remove("../../raw/hug/csib/clim.fil");
        num(1, 99) = 7;
        answer(entry == 66 ? 0 : 2);
        gfx::test::click(2800, 50);
        nat98::nat98s(entry, 3);
        ASSERT_EQ(gfx::test::pending(), 0);
        ASSERT_EQ(messages().size(), entry == 66 ? 0u : 2u);
        const std::vector<std::string> none, csib_empty = {"'../../raw/hug/csib/clim.fil' - Does not exist",
                                                           "csib: no grid-box data - region left empty"};
        EXPECT_EQ(messages(), entry == 66 ? none : csib_empty);
        EXPECT_EQ(num(1, 99), 7);

        // Panel of region k (1 to 8): page box and the place of a year and a value in it.
        struct Panel {
            int l, r, t, b;
            double x(double year) const { return l + (year - 1850) / 161.0 * (r - l); }
            double y(double v) const { return b - (v + 3.99) / 9.89 * (b - t); }
        };
        auto panel = [](int k) {
            const int i = (k + 1) / 2, c = 2 - k % 2, t = 150 + 435 * (i - 1);
            return Panel{c == 1 ? 200 : 1550, c == 1 ? 1450 : 2850, t, t + 425};
        };
        for (int k = 1; k <= 8; ++k) {
            const Panel p = panel(k);
            EXPECT_TRUE(ytest::framed(p.l, p.r, p.t, p.b)) << k;
        }
        testsupport::expect_captions({{"esibMean Grid", 300, 180, 15, 22},
                                      {"Var Adjust", 600, 180, 9, 22},
                                      {"Norm 1881-1940", 900, 180, 12, 22},
                                      {"csibMean Grid", 1650, 180, 15, 22},
                                      {"wsibMean Grid", 300, 615, 15, 22},
                                      {"ena Mean Grid", 1650, 1050, 15, 22},
                                      {"nwnaMean Grid", 300, 1485, 15, 22},
                                      {"swnaMean Grid", 1650, 1485, 15, 22}});
        const char* season = entry == 66 ? "JUNE-AUGUST Year" : "APRIL-SEPT Year";
        const char* other = entry == 66 ? "APRIL-SEPT Year" : "JUNE-AUGUST Year";
        EXPECT_EQ(gfx::test::texts_with(season).size(), 2u);
        EXPECT_TRUE(gfx::test::texts_with(other).empty());
        EXPECT_EQ(gfx::test::texts_with("Anomaly").size(), 4u);
        // The left column's sample depth keeps its count scale (top 50 at grr + 8) but not its
        // caption, which would run into the right column; the counts stand by their own frame,
        // at least 50 units clear of the right column's.
        int left_scale = 0;
        for (const auto& t : gfx::test::texts()) {
            if (core::trim(t.text) == "Sample" || core::trim(t.text) == "Count") {
                EXPECT_EQ(t.x, 2858) << t.text << " " << t.y;
            }
            if (t.x == 1458) {
                EXPECT_LE(gfx::test::extent(t).r, 1550 - 50) << t.text;
                left_scale += core::trim(t.text) == "50" ? 1 : 0;
            }
        }
        EXPECT_EQ(left_scale, 4);
        testsupport::LayoutCheck layout;
        layout.check();
        layout.expect_none();
        // Year labels under the bottom row only, value labels left of the left column only.
        for (const auto& t : gfx::test::texts()) {
            if (t.text == "1900.0") {
                EXPECT_GT(t.y, 1880);
            }
            if (t.text == "2.0") {
                EXPECT_LT(t.x, 200);
            }
        }
        EXPECT_EQ(gfx::test::texts_with("1900.0").size(), 2u);
        EXPECT_EQ(std::count_if(gfx::test::texts().begin(), gfx::test::texts().end(),
                                [](const auto& t) { return t.text == "2.0"; }),
                  4);

        // The curves: each slot's value at its year, in its colour, 2 wide.
        auto point = [](const Panel& p, int colour, int year, int slot) {
            const double v = crn(year - cfy(slot) + 1, slot);
            for (const auto& l : gfx::test::lines())
                if (l.colour == colour && l.width == 2 && std::abs(l.x1 - p.x(year)) < 0.01 &&
                    std::abs(l.y1 - p.y(v)) < 0.01)
                    return true;
            return false;
        };
        for (const auto& [k, colour, year, slot] : std::vector<std::array<int, 4>>{{1, 15, 1900, 41},
                                                                                   {1, 9, 1900, 49},
                                                                                   {1, 12, 1900, 57},
                                                                                   {8, 15, 1950, 48},
                                                                                   {8, 12, 1871, 64}})
            EXPECT_TRUE(point(panel(k), colour, year, slot)) << k << " " << slot;
        // The empty region: its frame alone.
        int in_csib = 0;
        for (const auto& l : gfx::test::lines())
            in_csib += l.width == 2 && std::min(l.x1, l.x2) > 1550 && std::min(l.y1, l.y2) > 150 &&
                               std::max(l.y1, l.y2) < 575 && l.colour != 7
                           ? 1
                           : 0;
        EXPECT_EQ(in_csib > 0, entry == 66);

        // Silhouettes: esib's two boxes over 1870-1960 on a scale of 50, counts from 1850.
        std::vector<gfx::test::Fill> fills;
        for (const auto& f : gfx::test::fills())
            if (f.colour == 7 && f.y.size() > 100)
                fills.push_back(f);
        ASSERT_EQ(fills.size(), 8u);
        const auto& f = fills[0];
        ASSERT_EQ(f.y.size(), 111u + 2u);
        EXPECT_EQ(f.y[20], 575); // 1869
        EXPECT_EQ(f.y[21], 575 - 17);
        EXPECT_EQ(f.y[111], 575 - 17);
        EXPECT_EQ(f.x[111], 1450);
        EXPECT_EQ(f.x[21], 200 + std::lround(21 * 1250.0 / 111));

        const ytest::List shown = drawing();
        for (int k = 1; k <= 8; ++k)
            fs::remove(nat98::region_folder(k) + "clim.fil");
        gfx::test::click(2800, 50);
        nat98::nat98s(2, entry);
        EXPECT_GT(fs::file_size("nat98/nat" + std::to_string(entry) + ".eps"), 20000u);
        gfx::erase();
        nat98::met_regd(entry);
        ytest::expect_redrawn(shown, drawing());
    }
}

// A region without its list: a message, its slots empty and still written in region order.
TEST_F(Nat98Grid, MetRegRegionWithoutList) {
    grid_regions();
    fs::remove("../../raw/hug/csib/clim.fil");
    answer(2);
    nat98::met_reg(66);
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/hug/csib/clim.fil' - Does not exist",
                                                    "csib: no grid-box data - region left empty"}));
    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    ASSERT_EQ(icf, 16);
    EXPECT_EQ(core::rtrim(wnam(2)), "csib Mean Norm");
    for (int r = 1; r <= cyr(2); ++r)
        EXPECT_EQ(okc(r, 2), 0);
    EXPECT_EQ(okc(1, 3), 1);
}

// A grid box's line gives the mean and SD of its season values from 5 years on; with 4 it shows
// 99.90 for both.
TEST_F(Nat98Grid, MetRegBoxLineNeedsFiveYears) {
    grid_regions();
    const std::string wsib = nat98::region_folder(3);
    for (const auto& [name, first, last] : {std::tuple{"five.met", 1900, 1904}, {"four.met", 1910, 1913}}) {
        core::Mat1<double> v(last - first + 1, 12);
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m)
                v(y - first + 1, m) = grid_value(1, y, m);
        ASSERT_TRUE(crcsutil::write_met(wsib + name, "grid box", first, last, v));
    }
    fixtures::write_file(wsib + "clim.fil", wsib + "five.met\n" + wsib + "four.met\n");
    nat98::met_reg(66);
    std::vector<double> june_august;
    for (int y = 1900; y <= 1904; ++y)
        june_august.push_back((grid_value(1, y, 6) + grid_value(1, y, 7) + grid_value(1, y, 8)) / 300);
    const auto [m, sd] = mean_sd(june_august);
    int found = 0;
    for (const std::string& l : gm_lines_of("Grid_mean.prn")) {
        if (l.find("  1900  1904     5     5") != std::string::npos) {
            EXPECT_TRUE(l.ends_with(fixtures::fmt("%8.2f%8.2f", m, sd))) << l;
            ++found;
        }
        if (l.find("  1910  1913     4     4") != std::string::npos) {
            EXPECT_TRUE(l.ends_with("   99.90   99.90")) << l;
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

// A report that cannot be opened ends the study. Boxes spanning more than 360 years together:
// a message, the region left empty and still written in its place; a single year of data has
// no spread to normalise by: the normalised series is missing.
TEST_F(Nat98Grid, MetRegRegionsLeftEmptyOrUnnormalised) {
    grid_regions();
    fs::create_directory("Grid_TRW.prn");
    answer();
    nat98::met_reg(66);
    EXPECT_EQ(gfx::test::texts_with("Grid_TRW.prn fail err =").size(), 1u);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_FALSE(fs::exists("Tem3TRW.crn"));
    EXPECT_FALSE(nat98::data.met_ready);
    fs::remove("Grid_TRW.prn");

    auto box = [](const std::string& name, int first, int last) {
        core::Mat1<double> v(last - first + 1, 12);
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m)
                v(y - first + 1, m) = grid_value(1, y, m);
        ASSERT_TRUE(crcsutil::write_met(name, "grid box", first, last, v));
    };
    const std::string esib = nat98::region_folder(1), wsib = nat98::region_folder(3);
    box(esib + "old.met", 1600, 1610);
    box(esib + "new.met", 1985, 1994);
    fixtures::write_file(esib + "clim.fil", esib + "old.met\n" + esib + "new.met\n");
    box(wsib + "one.met", 1900, 1900);
    fixtures::write_file(wsib + "clim.fil", wsib + "one.met\n");
    gfx::erase();
    answer();
    nat98::met_reg(66);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"esib: grid boxes span more than 360 years - region left empty"});
    for (const int s : {41, 49, 57}) {
        EXPECT_EQ(cfy(s), 1990);
        EXPECT_EQ(cyr(s), 10);
        for (int r = 1; r <= cyr(s); ++r)
            EXPECT_EQ(okc(r, s), 0) << s << " " << r;
    }
    EXPECT_EQ(cfy(43), 1900);
    EXPECT_EQ(cyr(43), 1);
    EXPECT_EQ(okc(1, 51), 1);
    EXPECT_EQ(crn(1, 51), crn(1, 43));
    EXPECT_EQ(okc(1, 59), 0);
    EXPECT_EQ(crn(1, 59), -9.99);
    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    ASSERT_EQ(icf, 16);
    EXPECT_EQ(core::rtrim(wnam(1)), "esib Mean Norm");
    EXPECT_EQ(core::rtrim(wnam(11)), "wsib Var Norm");
}

// A one-box region of equal season values has no spread: its normalised series is missing and
// its line gives the mean with an SD of 0, never the rounding left in a sum of equal values.
TEST_F(Nat98Grid, MetRegRegionWithoutSpreadLeavesTheNormalisedSeriesMissing) {
    grid_regions();
    const std::string wsib = nat98::region_folder(3);
    core::Mat1<double> v(91, 12);
    for (int r = 1; r <= 91; ++r)
        for (int m = 1; m <= 12; ++m)
            v(r, m) = 10;
    ASSERT_TRUE(crcsutil::write_met(wsib + "flat.met", "grid box", 1870, 1960, v));
    fixtures::write_file(wsib + "clim.fil", wsib + "flat.met\n");
    nat98::met_reg(66);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    ASSERT_EQ(cyr(43), 91);
    for (int r = 1; r <= 91; ++r) {
        ASSERT_NEAR(crn(r, 51), 0.1, 1e-12) << r;
        EXPECT_EQ(okc(r, 59), 0) << r;
        EXPECT_EQ(crn(r, 59), -9.99) << r;
    }
    const auto rep = gm_lines_of("Grid_mean.prn");
    EXPECT_NE(std::find(rep.begin(), rep.end(), "wsib                1870  1960    91    60    0.10    0.00"),
              rep.end());
    // The file holds no value for the missing years.
    icf = 0;
    crcsutil::read_index("Tem3TRW.crn", kSlots);
    ASSERT_EQ(icf, 16);
    ASSERT_EQ(core::rtrim(wnam(11)), "wsib Var Norm");
    for (int r = 1; r <= kYearCap; ++r)
        EXPECT_EQ(okc(r, 11), 0) << r;
}

} // namespace
