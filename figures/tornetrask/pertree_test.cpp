#include "figures/tornetrask/pertree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"

namespace {

using namespace detdata;
using ttest::Ser;
using ttest::wave;

class PerTree : public ttest::TornTest {
  protected:
    // Mean and sample standard deviation of values over present flags.
    static void moments(const std::vector<double>& v, const std::vector<int>& ok, double& m, double& sd) {
        double s = 0.0, q = 0.0;
        int n = 0;
        for (std::size_t k = 0; k < v.size(); ++k)
            if (ok[k] == 1) {
                s += v[k];
                ++n;
            }
        m = s / n;
        for (std::size_t k = 0; k < v.size(); ++k)
            if (ok[k] == 1)
                q += (v[k] - m) * (v[k] - m);
        sd = std::sqrt(q / (n - 1));
    }
};

// Page x of an age in the frame of the figure: box 200..2400 for ages -53..620.
double page_x(double age) { return 200.0 + (age + 53.0) * 2200.0 / 673.0; }

std::vector<Ser> set(int n, int level, int first = 1800) {
    std::vector<Ser> s;
    for (int t = 1; t <= n; ++t)
        s.push_back({"P" + std::to_string(100 + t), first + 5 * (t % 7),
                     wave(70 + 3 * t, level + 30 * t, t % 4, 3), t == 2 ? 1790 : 0});
    return s;
}

// Polylines of one colour in drawing order, as (x, y) of their starts.
std::vector<gfx::test::Line> pertree_lines_in(int colour) {
    std::vector<gfx::test::Line> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour)
            r.push_back(l);
    return r;
}

TEST_F(PerTree, ZScoresAgesAndTwinsByName) {
    auto mxd = set(5, 500);
    mxd[1].v[3] = -1; // a missing density ring
    auto trw = set(6, 900);
    ttest::raw("raw/torn/S88.mxd", mxd);
    ttest::raw("raw/torn/S88.raw", trw); // P106 has no density twin
    vantle::ind_rcs();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(nc, 6);
    EXPECT_EQ(cf, 1);

    double m = 0.0, sd = 0.0;
    std::vector<double> a(ax.data(), ax.data() + pool_used());
    std::vector<int> ok(xok.data(), xok.data() + pool_used());
    moments(a, ok, m, sd);
    EXPECT_NEAR(m, 0.0, 1e-12);
    EXPECT_NEAR(sd, 1.0, 1e-12);
    const auto& d = vantle::ind_rcs_density();
    ASSERT_EQ(d.size(), 5);
    EXPECT_EQ(d.ok(d.start(2) + 3), 0);
    moments({d.v.begin(), d.v.end()}, {d.ok.begin(), d.ok.end()}, m, sd);
    EXPECT_NEAR(m, 0.0, 1e-12);
    EXPECT_NEAR(sd, 1.0, 1e-12);
    // The density layout by density series in the count columns of slots 5 to 9.
    EXPECT_EQ(num(2, 5), 1790);
    EXPECT_EQ(num(2, 6), 1810);
    EXPECT_EQ(num(2, 8), 76);
    EXPECT_EQ(num(3, 9), 1 + 73 + 76);

    gfx::erase();
    vantle::ind_rcsd(1);
    // Tree 1 with the default pith: its first ring has age 2 (tree 2, pith 1790, age 21).
    auto trw_lines = pertree_lines_in(9);
    ASSERT_FALSE(trw_lines.empty());
    EXPECT_NEAR(trw_lines.front().x1, page_x(2), 0.01);
    auto mxd_lines = pertree_lines_in(12);
    EXPECT_NEAR(mxd_lines.front().x1, page_x(2), 0.01);
    // Tree k of the page 4 k above the frame's floor of 1 (1 to 91 over 1940-140).
    EXPECT_NEAR(trw_lines.front().y1, 1940.0 - (ax(ad(1)) + 4.0 - 1.0) / 90.0 * 1800.0, 0.01);
    EXPECT_NEAR(mxd_lines.front().y1, 1940.0 - (d.v(d.start(1)) + 4.0 - 1.0) / 90.0 * 1800.0, 0.01);
    // Five density curves beside six ring-width curves: the segments say how many rings each has.
    std::size_t trw_rings = 0, mxd_rings = 0;
    for (int t = 1; t <= 6; ++t)
        trw_rings += 70 + 3 * t - 1;
    for (int t = 1; t <= 5; ++t)
        mxd_rings += 70 + 3 * t - 1;
    EXPECT_EQ(trw_lines.size(), trw_rings);
    EXPECT_EQ(mxd_lines.size(), mxd_rings);
    EXPECT_NE(gfx::test::find_text("1 trees without MXD"), nullptr);
    EXPECT_NE(gfx::test::find_text("MXD Signal-Free Indices"), nullptr);
    // The name of tree k at grb - 1800 * 4k / 90.
    const auto* name = gfx::test::find_text("P103");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 205);
    EXPECT_EQ(name->y, 1940 - 1800 * 12 / 90);
}

// ax against a computation here from the ring-width run the study leaves: each ring's index over
// its year's chronology value, each series smoothed by a 30-year spline, then z-scored over the
// present rings only (a missing ring is rescaled with the others).
TEST_F(PerTree, RelativeIndicesAgainstIndependentSteps) {
    auto trw = set(6, 900);
    trw[2].v[10] = -1;
    ttest::raw("raw/torn/S88.mxd", set(5, 500));
    ttest::raw("raw/torn/S88.raw", trw);
    vantle::ind_rcs();
    ASSERT_TRUE(testsupport::messages().empty());
    const int n = pool_used();
    std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= nc; ++i) {
        std::vector<double> rel, smooth(static_cast<std::size_t>(yr(i)));
        for (int k = 1; k <= yr(i); ++k)
            rel.push_back(dx(ad(i) + k - 1) / crn(fy(i) - cfy(1) + k, 1));
        stand::splinet(yr(i), core::Span1<const double>(rel.data(), yr(i)), 30,
                       core::Span1<double>(smooth.data(), yr(i)));
        for (int k = 1; k <= yr(i); ++k)
            w[static_cast<std::size_t>(ad(i) + k - 1)] = smooth[static_cast<std::size_t>(k - 1)];
    }
    std::vector<double> v;
    std::vector<int> ok;
    for (int p = 1; p <= n; ++p) {
        v.push_back(w[static_cast<std::size_t>(p)]);
        ok.push_back(xok(p));
    }
    double m = 0.0, sd = 0.0;
    moments(v, ok, m, sd);
    EXPECT_EQ(xok(ad(3) + 10), 0);
    for (int p = 1; p <= n; ++p)
        ASSERT_NEAR(ax(p), (v[static_cast<std::size_t>(p - 1)] - m) / sd, 1e-9) << p;
}

// The density file in another order than the ring-width file gives the same curves.
TEST_F(PerTree, DensityOrderDoesNotMatter) {
    // (Without pith files: the two sets would share "S88.pth", whose lines follow one order.)
    auto mxd = set(6, 500), trw = set(6, 900);
    mxd[1].pith = trw[1].pith = 0;
    ttest::raw("raw/torn/S88.mxd", mxd);
    ttest::raw("raw/torn/S88.raw", trw);
    vantle::ind_rcs();
    gfx::erase();
    vantle::ind_rcsd(1);
    const auto before = pertree_lines_in(12);

    std::swap(mxd[0], mxd[4]);
    std::swap(mxd[1], mxd[3]);
    ttest::raw("raw/torn/S88.mxd", mxd);
    vantle::ind_rcs();
    gfx::erase();
    vantle::ind_rcsd(1);
    const auto after = pertree_lines_in(12);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_NEAR(before[k].x1, after[k].x1, 1e-6);
        EXPECT_NEAR(before[k].y1, after[k].y1, 1e-6);
        EXPECT_NEAR(before[k].y2, after[k].y2, 1e-6);
    }
}

// 70 trees: 22 on each page, page 3 from 45 to 66 and the 4 not drawn named.
TEST_F(PerTree, PagesOfTwentyTwo) {
    std::vector<Ser> s;
    for (int t = 1; t <= 70; ++t)
        s.push_back({"Q" + std::to_string(100 + t), 1850 + t % 9, wave(40, 600 + 5 * t, t % 4, 2)});
    ttest::raw("raw/torn/S88.mxd", s);
    ttest::raw("raw/torn/S88.raw", s);
    vantle::ind_rcs();
    for (int page = 1; page <= 3; ++page) {
        gfx::erase();
        vantle::ind_rcsd(page);
        int names = 0;
        for (const auto& t : gfx::test::texts())
            names += t.text.starts_with("Q");
        EXPECT_EQ(names, 22) << page;
        EXPECT_EQ(pertree_lines_in(9).size(), 22u * 39u) << page;
        for (const auto& t : gfx::test::texts())
            EXPECT_EQ(t.text.find("without MXD"), std::string::npos) << t.text;
    }
    EXPECT_NE(gfx::test::find_text("Q145"), nullptr);
    EXPECT_NE(gfx::test::find_text("Q166"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Q167"), nullptr);
    EXPECT_NE(gfx::test::find_text("4 more trees not drawn"), nullptr);
}

TEST_F(PerTree, MissingRingWidthsEndTheStudy) {
    ttest::raw("raw/torn/S88.mxd", set(5, 500));
    answer(2);
    vantle::ind_rcs();
    EXPECT_EQ(testsupport::messages().back(), "Tornetrask data missing - study ended");
    gfx::erase();
    vantle::ind_rcsd(1);
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
