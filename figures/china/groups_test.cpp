// Site means and index spread of the Qinghai site group: the site means by position of slot 1
// and by age against sums over the store's rings, the spread's rows from the first year with
// more than 3 trees, the sorted spreads, the figures and their redraw.
#include "figures/china/groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/curvefit.h"
#include "figures/china/chinav.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/frame_check.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class ChinaGroups : public chtest::ChinaStudy {
  protected:
    ChinaGroups() : ChinaStudy("chinagroups") {}
};

// Sum and count of values(ring) over the present rings of series first..last, by key.
using Sums = std::map<int, std::pair<double, int>>;
Sums sums(const core::Vec1<double>& values, int first, int last, bool by_age) {
    Sums m;
    for (int i = first; i <= last; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1;
            if (xok(p) != 1)
                continue;
            auto& e = m[by_age ? fy(i) + k - 1 - pth(i) : fy(i) + k - 1];
            e.first += values(p);
            e.second += 1;
        }
    return m;
}

// Slot s holds the 50-year spline of the means m over its rows cfy(s)..cly(s), row r standing
// for the key r + offset; counts and flags as the sums give them; keys below 1 row are left out.
void expect_smoothed_means(int s, const Sums& m, int offset) {
    std::map<int, std::pair<double, int>> rows;
    for (const auto& [key, e] : m)
        if (key - offset >= 1)
            rows[key - offset] = e;
    ASSERT_FALSE(rows.empty());
    const int first = rows.begin()->first, last = rows.rbegin()->first;
    EXPECT_EQ(cfy(s), first);
    EXPECT_EQ(cly(s), last);
    EXPECT_EQ(cyr(s), last - first + 1);
    const int n = last - first + 1;
    core::Vec1<double> mean(n), fit(n);
    core::Vec1<int> ok(n);
    for (int j = 1; j <= n; ++j) {
        const auto it = rows.find(first + j - 1);
        ok(j) = it != rows.end() ? 1 : 0;
        mean(j) = it != rows.end() ? it->second.first / it->second.second : 0.0;
        const int r = first + j - 1;
        EXPECT_EQ(num(r, s), it != rows.end() ? it->second.second : 0) << s << " " << r;
        EXPECT_EQ(okc(r, s), ok(j)) << s << " " << r;
    }
    stand::spline_miss(n, mean, 50, fit, ok);
    for (int j = 1; j <= n; ++j)
        if (ok(j) == 1) {
            EXPECT_NEAR(crn(first + j - 1, s), fit(j), 1e-9) << s << " " << first + j - 1;
        }
}

// Two sites: the late one (from position 2041) with a gap and a one-tree stretch; ages from the
// pith years, a pith after the first ring leaving four rings of age 0 or less out.
TEST_F(ChinaGroups, SiteMeansByPositionAndAgeFollowTheRings) {
    chtest::write_sites(1);
    auto gm = chtest::site(2);
    gm[0].pith = 1931; // ages 10 to 29
    ttest::raw(chtest::kSiteFiles[1], gm);
    china::SiteCounts ns{};
    ASSERT_TRUE(china::read_bbb(ns, 2));
    pth(ns[1] + 2) = 1974; // held in the store after the first ring: ages -3 to 0 left out
    study::rcs_options(1, true);
    answer();
    china::bbb_group1(ns, 2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"4 rings with a ring age outside 1 to 10000 left out"});
    ASSERT_EQ(cfy(1), -99);
    const int off = cfy(1) - 1; // row = year - off
    expect_smoothed_means(3, sums(dx, 1, ns[1], false), off);
    expect_smoothed_means(4, sums(dx, ns[1] + 1, ns[2], false), off);
    expect_smoothed_means(5, sums(fx, 1, ns[1], true), 0);
    expect_smoothed_means(6, sums(fx, ns[1] + 1, ns[2], true), 0);
    // The late site at its own position; its gap empty; one tree alone keeps its index count 1.
    EXPECT_EQ(cfy(4), 2041);
    EXPECT_EQ(num(2041, 4), 1);
    EXPECT_EQ(num(2065, 4), 0);
    EXPECT_EQ(okc(2065, 4), 0);
    EXPECT_EQ(cfy(6), 1);
    // The other slots of the table are empty, none yet begun.
    EXPECT_EQ(cyr(7), 0);
    EXPECT_EQ(cfy(7), cyr(1) + 1);
}

// The sorted spreads: bar i is the spread of the year with the i-th smallest mean; rows without
// a spread give no bar.
TEST_F(ChinaGroups, SpreadsSortedOnTheMeans) {
    cfy(1) = 1901;
    cly(1) = 1903;
    cyr(1) = 3;
    const double means[] = {1.2, 0.8, 1.0}, spreads[] = {0.3, 0.1, 0.2};
    for (int r = 1; r <= 3; ++r) {
        crn(r, 2) = means[r - 1];
        crn(r, 3) = spreads[r - 1];
        okc(r, 2) = okc(r, 3) = 1;
    }
    china::detail::sort_spreads(3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(crn(i, 4), 0.1 * i) << i;
        EXPECT_EQ(okc(i, 4), 1);
    }
}

// The spread from the first year with more than 3 trees: means and spreads of the indices over
// the present rings of each year; a year of one tree has spread 0 and no bar, a year of none is
// missing.
TEST_F(ChinaGroups, SpreadFromTheFirstYearOfMoreThanThreeTrees) {
    // Trees 1-3 from 1898, 4-5 from 1900; in 1905 only tree 5 has a ring, in 1906 none.
    std::vector<chtest::Ser> trees;
    for (int t = 1; t <= 5; ++t) {
        const int fy0 = t <= 3 ? 1898 : 1900;
        std::vector<int> v = chtest::wave(1910 - fy0, 700 + 90 * t, t, 2);
        for (int year : {1905, 1906})
            if (year != 1905 || t != 5)
                v[static_cast<std::size_t>(year - fy0)] = -1;
        trees.push_back({"T" + std::to_string(t), fy0, v});
    }
    ttest::raw(chtest::kSiteFiles[0], trees);
    china::SiteCounts ns{};
    ASSERT_TRUE(china::read_bbb(ns, 1));
    study::rcs_options(1, true);
    china::bbb_sdev1();
    EXPECT_EQ(cfy(1), 1900);
    EXPECT_EQ(cly(1), 1909);
    ASSERT_EQ(cyr(1), 10);
    std::vector<std::pair<double, int>> order;
    for (int r = 1; r <= 10; ++r) {
        const int year = 1899 + r;
        SCOPED_TRACE(year);
        double sum = 0.0;
        int d = 0;
        for (int i = 1; i <= nc; ++i) {
            const int k = year - fy(i) + 1;
            if (k >= 1 && k <= yr(i) && xok(ad(i) + k - 1) == 1) {
                const double v = dx(ad(i) + k - 1);
                sum += v;
                ++d;
            }
        }
        EXPECT_EQ(d, year == 1905 ? 1 : year == 1906 ? 0 : 5);
        EXPECT_EQ(num(r, 2), d);
        EXPECT_EQ(okc(r, 2), d > 0 ? 1 : 0);
        EXPECT_EQ(okc(r, 3), d > 1 ? 1 : 0);
        if (d == 0)
            continue;
        const double mean = sum / d;
        double dev = 0.0;
        for (int i = 1; i <= nc; ++i) {
            const int k = year - fy(i) + 1;
            if (k >= 1 && k <= yr(i) && xok(ad(i) + k - 1) == 1)
                dev += (dx(ad(i) + k - 1) - mean) * (dx(ad(i) + k - 1) - mean);
        }
        const double sd = d > 1 ? std::sqrt(std::max(dev, 0.001) / (d - 1)) : 0.0;
        EXPECT_NEAR(crn(r, 2), mean, 1e-12);
        EXPECT_NEAR(crn(r, 3), sd, 1e-12);
        EXPECT_NEAR(crn(r, 5), d > 1 ? sd / mean : 0.0, 1e-12);
        order.push_back({mean, r});
    }
    std::stable_sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_DOUBLE_EQ(crn(static_cast<int>(i) + 1, 4), crn(order[i].second, 3)) << i;
    EXPECT_EQ(okc(10, 4), 0);
    // The figure: one bar per year with a spread in each of panels b to d, 8 of the 10 years.
    china::data.sdev_ready = true;
    gfx::erase();
    china::bbb_sdevd();
    int bars = 0;
    for (const auto& l : gfx::test::lines())
        bars += l.colour == 7 && l.x1 == l.x2 ? 1 : 0;
    EXPECT_EQ(bars, 3 * 8);

    // Three trees never make more than 3: no rows, the frames only.
    trees.pop_back();
    trees.pop_back();
    ttest::raw(chtest::kSiteFiles[0], trees);
    ASSERT_TRUE(china::read_bbb(ns, 1));
    china::bbb_sdev1();
    EXPECT_EQ(cyr(1), 0);
    gfx::erase();
    china::bbb_sdevd();
    for (const auto& l : gfx::test::lines())
        EXPECT_TRUE(l.colour == 15 || l.colour == 8) << l.colour;
    EXPECT_FALSE(gfx::test::lines().empty());
}

// The spread figure and the site figure: captions at their places, bars of the spreads, the
// same page drawn again; "Save this plot" after 67 and 62 draws with their routines.
TEST_F(ChinaGroups, FiguresAndTheirRedraw) {
    chtest::write_sites();
    struct Case {
        int entry;
        void (*draw)();
        std::vector<testsupport::Caption> captions;
        int grt, grb; // the box the routine leaves
    };
    const Case cases[] = {
        {67,
         china::bbb_sdevd,
         {{"a) Four RCS Curve - Chronology Indices", 600, 170, 15, 22},
          {"b) By Calendar Year", 600, 520, 15, 22},
          {"c) Sorted on Index", 600, 870, 15, 22},
          {"d) Scaled by Index", 600, 1220, 15, 22}},
         1190,
         1540},
        {61,
         [] { china::bbb_groupd(1); },
         {{"Mean Growth by Age for each site", 350, 115, 15, 22},
          {"One-curve RCS, Mean Index for each site", 350, 980, 15, 22},
          {"DLH", 200, 155, 9, 22},
          {"Chin006", 2000, 155, 15, 22}},
         950,
         1550},
        {62,
         [] { china::bbb_groupd(2); },
         {{"Mean Growth by Age for 4 Growth Rates", 350, 115, 15, 22},
          {"Four-curve RCS, Mean Index for each Site", 350, 980, 15, 22},
          {"GM", 500, 905, 13, 22}},
         950,
         1550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::test::click(2800, 50);
        china::chinav(c.entry, 3);
        EXPECT_EQ(gfx::test::pending(), 0);
        for (const testsupport::Caption& t : c.captions)
            testsupport::expect_captions({t});
        // The growth panel's title above its frame and the site names: no line of the page meets it.
        if (const gfx::test::Text* title = gfx::test::find_text(c.captions.front().text); c.entry != 67) {
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(testsupport::lines_touching(*title), std::vector<std::string>{});
        }
        if (c.entry != 67) {
            // The growth panel's depth profile over ages 1 to 2500: a corner each, two on the base.
            const auto& fills = gfx::test::fills();
            const auto depth =
                std::find_if(fills.begin(), fills.end(), [](const auto& f) { return f.colour == 7; });
            ASSERT_NE(depth, fills.end());
            EXPECT_EQ(depth->x.size(), 2500u + 2);
        }
        chtest::expect_same_redraw(c.draw);
        grt = grb = 0;
        gfx::test::click(2800, 50);
        china::chinav(2, c.entry);
        EXPECT_EQ(grt, c.grt);
        EXPECT_EQ(grb, c.grb);
        EXPECT_TRUE(fs::exists("china/ch" + std::to_string(c.entry) + ".eps"));
    }
}

} // namespace
