// Entries 68 to 72 on the demo data: the one- and two-curve site means against the test's own
// averaging and smoothing, the stitching measures against its own sums, both reports rebuilt
// line by line, the figures' texts and colours; and, on sites that are one tree each, a factor
// of 1 with the scaled chronology equal to the unscaled one.
#include "figures/yamal1/site_rcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/stitch.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::colours_in;

class SiteRcs : public testsupport::SetsPage {
  protected:
    SiteRcs() : SetsPage(yamal1::reset) {}
};

// The colours a panel must show: site k is drawn in colour k, so a missing number means a site
// without a line and a 12 would mean a twelfth site.
std::set<int> eleven() {
    std::set<int> s;
    for (int k = 1; k <= 11; ++k)
        s.insert(k);
    return s;
}

// Site k's mean of v over its present rings by ring age (year - pith + 1) or by row of `axis`,
// then smoothed as the study does; rows lo..hi of the result.
struct Curve {
    // First and last age or axis row, taken from the full extent of the series, absent rings at
    // their ends included.
    int lo = 0, hi = 0;
    std::vector<double> g; // g[r - lo]
    // Present rings behind each point, indexed like g; 0 where the site has a gap.
    std::vector<int> n;
};
// Sums the present rings into maps keyed by age or row, copies the means into arrays without gaps
// in the index, and smooths those with the engine's own splines. Only the averaging is independent
// of the study; the splines are shared with it.
Curve site_curve(core::Span1<const double> v, int a, int b, bool by_age, int axis) {
    std::map<int, double> sum;
    std::map<int, int> count;
    Curve c{9999, -9999, {}, {}};
    for (int i = a; i <= b; ++i) {
        // Key of the series' first ring. A series from 1800 with pith year 1790 starts at age 11;
        // on an axis from 1500 it starts at row 301.
        const int k0 = by_age ? fy(i) - pth(i) + 1 : fy(i) - axis + 1;
        c.lo = std::min(c.lo, k0);
        c.hi = std::max(c.hi, k0 + yr(i) - 1);
        for (int j = 0; j < yr(i); ++j)
            if (xok(ad(i) + j) == 1) {
                sum[k0 + j] += v(ad(i) + j);
                ++count[k0 + j];
            }
    }
    const int n = c.hi - c.lo + 1;
    // Index 0 is padding, so passing data() + 1 makes element 1 of each span the key c.lo. Keys
    // without a present ring keep mean 0, count 0 and flag 0.
    std::vector<double> m(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<int> cnt(static_cast<std::size_t>(n) + 1, 0), ok(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [key, s] : sum) {
        const auto at = static_cast<std::size_t>(key - c.lo + 1);
        cnt[at] = count[key];
        ok[at] = 1;
        m[at] = s / count[key];
    }
    c.g.assign(static_cast<std::size_t>(n) + 1, 0.0);
    // The age curve is smoothed with the counts, the year curve with flags that tell the spline
    // which rows hold a mean, so the zeros in gaps are not taken for data.
    if (by_age)
        stand::spline3(n, core::Span1<const double>(m.data() + 1, n),
                       core::Span1<const int>(cnt.data() + 1, n), 10, core::Span1<double>(c.g.data() + 1, n),
                       0);
    else
        stand::spline_miss(n, core::Span1<const double>(m.data() + 1, n), 20,
                           core::Span1<double>(c.g.data() + 1, n), core::Span1<const int>(ok.data() + 1, n));
    // Dropping the padding element makes g[0] the value at c.lo, in step with n.
    c.g.erase(c.g.begin());
    c.n.assign(cnt.begin() + 1, cnt.end());
    return c;
}

// Checks the report against the slots first, then repeats both engine runs and compares every
// smoothed site mean with site_curve. The values are copied out before the repeat; spans and
// counts are read live, so the repeat must leave those of slots 1-22 alone.
TEST_F(SiteRcs, OneAndTwoCurveSiteMeansAndReport) {
    yamal1::yml_sep1r();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 80);
    EXPECT_EQ(srcno, 2);
    std::vector<std::vector<double>> kept(45, std::vector<double>(kYearCap + 1));
    for (int s = 1; s <= 44; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            kept[s][static_cast<std::size_t>(r)] = crn(r, s);
    const int axis = cfy(80), rows = cyr(80);
    const std::vector<std::string> report = testsupport::lines_of("zzz.prn");
    // One heading, 22 span lines, a blank with four column lines, then the two blocks of rows with
    // a blank between them.
    ASSERT_EQ(report.size(), static_cast<std::size_t>(1 + 22 + 5 + rows + 1 + rows));
    EXPECT_EQ(report[0], "Name    Start  End");
    EXPECT_EQ(report[1], fixtures::fmt("SUB site%5d%5d", cfy(1), cly(1)));
    EXPECT_EQ(report[22], fixtures::fmt("Old site%5d%5d", cfy(22), cly(22)));
    EXPECT_EQ(report[24], "Column 1     = Row");
    EXPECT_EQ(report[27], "Column 24-34 = Site chronologies by row");
    // The first, middle and last row stand for each block.
    for (const int i : {1, rows / 2, rows}) {
        for (const int half : {0, 1}) {
            std::string l = fixtures::fmt("%6d", i);
            for (int k = 1; k <= 11; ++k)
                l += fixtures::fmt("%4d", num(i, k));
            for (int s = 1 + 22 * half; s <= 22 + 22 * half; ++s)
                l += fixtures::fmt("%7.3f", crn(i, s));
            EXPECT_EQ(report[static_cast<std::size_t>(28 + i - 1 + half * (rows + 1))], l) << i;
        }
    }

    core::Vec1<int> ns;
    ASSERT_TRUE(yamal1::read_yml(11, ns));
    for (int curves = 1; curves <= 2; ++curves) {
        study::rcs_options(curves, true);
        // The repeat writes its chronology to slot 90, and its axis must start in the same year as
        // slot 80's, or rows could not be compared one to one.
        cf = 90;
        stand::detrend();
        ASSERT_EQ(cfy(90), axis);
        for (int k = 1; k <= 11; ++k) {
            const int a = k == 1 ? 1 : ns(k - 1) + 1;
            for (const bool by_age : {true, false}) {
                const Curve c =
                    site_curve(core::Span1<const double>(by_age ? fx : dx), a, ns(k), by_age, axis);
                // The two-curve slots lie 22 above the one-curve ones but have no spans of their
                // own: for k = 5 by row in the two-curve run, slot is 38 and span is 16.
                const int slot = (by_age ? k : 11 + k) + (curves == 2 ? 22 : 0);
                const int span = by_age ? k : 11 + k;
                ASSERT_EQ(cfy(span), c.lo);
                ASSERT_EQ(cly(span), c.hi);
                for (int r = c.lo; r <= c.hi; ++r) {
                    ASSERT_NEAR(kept[slot][static_cast<std::size_t>(r)],
                                c.g[static_cast<std::size_t>(r - c.lo)], 1e-9)
                        << slot << " " << r;
                    ASSERT_EQ(num(r, span), c.n[static_cast<std::size_t>(r - c.lo)]) << span << " " << r;
                }
            }
        }
    }
}

TEST_F(SiteRcs, CurveAndChronologyFigures) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(68, 68);
    ASSERT_TRUE(testsupport::messages().empty());
    // Site labels stand 150 apart from x 250, so the eleventh is at 250 + 10 * 150 = 1750.
    testsupport::expect_captions({{"a) One-curve RCS Site Curves", 1000, 200, 15, 22},
                                  {"b) Two-curve Site RCS Curves", 1000, 610, 15, 22},
                                  {"SUB", 250, 105, 1, 22},
                                  {"Old", 1750, 105, 11, 22}});
    EXPECT_TRUE(gfx::test::texts_with("KHA").empty());
    EXPECT_EQ(colours_in(150, 550), eleven());
    EXPECT_EQ(colours_in(560, 960), eleven());
    EXPECT_EQ(gfx::test::texts_with("Ring Age").size(), 1u);
    gfx::erase();
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 68);
    EXPECT_TRUE(fs::exists("yamal/ym168.eps"));

    gfx::erase();
    gfx::test::click(2800, 50);
    yamal1::yam1v(69, 2);
    testsupport::expect_captions({{"a) One-curve RCS Site Chronologies", 400, 180, 15, 22},
                                  {"b) Two-curve RCS Site Chronologies", 400, 590, 15, 22}});
    EXPECT_EQ(colours_in(150, 550), eleven());
    EXPECT_EQ(colours_in(560, 960), eleven());
    // SUB begins before 1600 and is drawn from 1600.
    EXPECT_LT(cfy(80) + cfy(12) - 1, 1600);
    double lo = 1e9;
    // Horizontal extent is what counts, so vertical lines are left out. x 200 is the frame's left
    // edge, the year 1600; if no line matched, lo would stay at 1e9 and the check would fail.
    for (const auto& l : gfx::test::lines())
        if (l.colour == 1 && l.y1 > 150 && l.y1 < 550 && l.x1 != l.x2)
            lo = std::min({lo, l.x1, l.x2});
    EXPECT_NEAR(lo, 200.0, 1e-6);
}

// Entry 72: three curves; the measures from the test's own sums; the report line by line.
TEST_F(SiteRcs, StitchMeasuresAndReport) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(72, 72);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(srcno, 3);
    EXPECT_EQ(core::rtrim(cnam(40)), "Three-curve RCS");
    testsupport::expect_captions({{"Three-curve RCS", 1000, 230, 15},
                                  {"a) Not Scaled", 300, 260, 15},
                                  {"b) Scaled to Fit", 300, 670, 15},
                                  {"SUB", 350, 155, 1},
                                  {"Old", 1850, 155, 11}});
    EXPECT_EQ(colours_in(200, 600), eleven());
    EXPECT_EQ(colours_in(610, 1010), eleven());
    const std::vector<std::string> report = testsupport::lines_of("zzz.prn");
    // Eleven ring counts, two lines of which the second is the heading, then eleven lines of
    // measures.
    ASSERT_EQ(report.size(), 24u);
    EXPECT_EQ(report[12], " First  Last Years   Index  SF Ind     CRN   Ratio");
    core::Vec1<int> ns;
    std::vector<std::array<double, 4>> measures(12);
    // For each site: mean index, mean ratio of index to chronology (the scaling factor), mean
    // chronology, and the ratio of the two means.
    for (int k = 1; k <= 11; ++k)
        measures[k] = {crn(k, 26), crn(k, 27), crn(11 + k, 26), crn(11 + k, 27)};
    const int axis = cfy(35);
    // The store still holds the run: the sites' series in order.
    int first = 1, off_one = 0;
    for (int k = 1; k <= 11; ++k) {
        int last = first;
        // Sites are told apart by the first three characters of the series names, so neighbouring
        // sites must differ there.
        const std::string code = core::rtrim(nam(first)).substr(0, 3);
        while (last < nc && core::rtrim(nam(last + 1)).substr(0, 3) == code)
            ++last;
        double index = 0, chron = 0, ratio = 0;
        int n = 0;
        int y1 = 9999, y2 = -9999;
        for (int i = first; i <= last; ++i) {
            y1 = std::min(y1, fy(i));
            y2 = std::max(y2, fy(i) + yr(i) - 1);
            for (int j = 0; j < yr(i); ++j)
                if (xok(ad(i) + j) == 1) {
                    const double c = crn(fy(i) + j - axis + 1, 35);
                    index += dx(ad(i) + j);
                    chron += c;
                    // The mean of the ratios is not the ratio of the means: indices 1 and 3 over
                    // chronology values 1 and 2 give 1.25 here, but 2 / 1.5 = 1.333 for the fourth
                    // measure.
                    ratio += dx(ad(i) + j) / c;
                    ++n;
                }
        }
        EXPECT_EQ(report[static_cast<std::size_t>(k - 1)], fixtures::fmt("%6d%6d", k, n));
        EXPECT_NEAR(measures[k][0], index / n, 1e-12) << k;
        EXPECT_NEAR(measures[k][1], ratio / n, 1e-12) << k;
        EXPECT_NEAR(measures[k][2], chron / n, 1e-12) << k;
        EXPECT_NEAR(measures[k][3], (index / n) / (chron / n), 1e-12) << k;
        EXPECT_EQ(report[static_cast<std::size_t>(12 + k)],
                  fixtures::fmt("%6d%6d%6d%8.3f%8.3f%8.3f%8.3f%8.3f%8.3f  %-20s", y1, y2, y2 - y1 + 1,
                                measures[k][0], measures[k][1], measures[k][2], measures[k][3], 0.0, 0.0,
                                wnam(20 + k).c_str()));
        // Scaled to fit: the site's smoothed mean divided by its own factor (the smoothing spline
        // is linear, so dividing before or after it is the same).
        const double f = measures[k][1];
        // Counts the sites whose factor is clearly not 1; with none, the scaling check below would
        // also pass on unscaled values.
        if (std::abs(f - 1.0) > 0.01)
            ++off_one;
        for (int r = cfy(k); r <= cly(k); ++r)
            ASSERT_NEAR(crn(r, 11 + k), crn(r, k) / f, 1e-9) << k << " " << r;
        first = last + 1;
    }
    // The name groups must use up the store exactly, with no series left over after the eleventh
    // site.
    EXPECT_EQ(first, nc + 1);
    EXPECT_GT(off_one, 0); // at least one site whose factor is not 1
}

// Sites of one and the same tree each: every site's index is the common chronology, so its
// factor is 1 and its scaled line is its unscaled one.
TEST_F(SiteRcs, SitesOnTheCommonChronologyScaleByOne) {
    std::vector<int> v;
    // A falling age trend with a repeating ripple, in whole numbers: j = 0 gives 1500 + 400 + 0 =
    // 1900, j = 1 gives 1455 + 400 + 80 = 1935.
    for (int j = 0; j < 120; ++j)
        v.push_back(static_cast<int>(1500 * std::exp(-0.03 * j)) + 400 + (j * 37 % 11) * 20);
    const std::string series = fixtures::tucson("ONE01", 1800, v, -9999);
    const char* files[11] = {"yml-sub.rwl", "ccc.rwl", "hdt.rwl", "jahm.raw", "pm0.rwl",    "por.raw",
                             "pvx.rwl",     "tnl.rwl", "yad.raw", "yx0.rwl",  "yml-old.raw"};
    // Every site file is overwritten with the same series, and its pith file with pith year 1790,
    // so the first ring, 1800, has age 11 at each site.
    for (const char* f : files) {
        const std::string path = std::string("../../raw/yam/") + f;
        fixtures::write_file(path, series);
        // The stem keeps its dot, so "yml-sub.rwl" gets "yml-sub.pth" beside it.
        const std::string stem = path.substr(0, path.rfind('.') + 1);
        fixtures::write_file(stem + "pth", fixtures::pith_line("ONE01", 1790, 1.0));
    }
    yamal1::yml_stit(1);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::rtrim(cnam(40)), "One-curve RCS");
    for (int k = 1; k <= 11; ++k) {
        EXPECT_NEAR(crn(k, 27), 1.0, 1e-12) << k;
        EXPECT_NEAR(crn(11 + k, 27), 1.0, 1e-12) << k;
        for (int r = cfy(k); r <= cly(k); ++r)
            ASSERT_NEAR(crn(r, 11 + k), crn(r, k), 1e-12) << k << " " << r;
    }
    gfx::erase();
    yamal1::yml_stitd();
    std::vector<std::pair<double, double>> a, b;
    // Site 3 stands for all. Its lines are sorted into the upper and lower panel by height, with
    // the panel's top subtracted so that the two can be compared; vertical lines and lines as wide
    // as the 2200-unit frame are left out.
    for (const auto& l : gfx::test::lines())
        if (l.colour == 3 && l.x1 != l.x2 && std::abs(l.x2 - l.x1) < 2199) {
            if (l.y1 > 200 && l.y1 < 600)
                a.push_back({l.x1, l.y1 - 200});
            else if (l.y1 > 610 && l.y1 < 1010)
                b.push_back({l.x1, l.y1 - 610});
        }
    // Without this the loop below would pass on a figure with no curve at all.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first) << i;
        EXPECT_NEAR(a[i].second, b[i].second, 1e-6) << i;
    }
}

} // namespace
