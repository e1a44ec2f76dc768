// The Polar Urals group separation and the individual-tree study on small group files: group
// means, counts, flags and spans against sums over the pool, the count rows, the z-scores and
// smooths of the group studies against independent calls, and the tree classes from the header.
#include "figures/yamal1/polar_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/polar_trees.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;

using Trees = std::vector<std::pair<int, std::vector<int>>>; // first year, values (0.01 mm; -1 missing)

class PolarGroups : public testsupport::SetPage {
  protected:
    PolarGroups()
        : SetPage("polgroups", core::Program::sylvor, {"raw/polar/poula", "a/b/yamal"}, yamal1::reset) {}
    static void file(const std::string& name, const std::string& prefix, const Trees& trees) {
        std::string text;
        int j = 0;
        for (const auto& [first, v] : trees)
            text += fixtures::tucson(fixtures::fmt("%s%02d", prefix.c_str(), ++j), first, v, 999);
        fixtures::write_file("../../raw/polar/poula/" + name, text);
    }
    // Ring width: modern 2 trees, sub-fossil 1, update 2, the sub-fossil tree ending before the
    // modern ones begin; density: modern 1, sub-fossil 2, update 1.
    static void groups() {
        file("pou_la_mod.raw", "M", {{1910, {100, 120, -1, 110, 90, 95}}, {1912, {80, 85, 90, 70, 75, 60}}});
        file("pou_la_sub.raw", "S", {{1900, {150, 140, 130, 120, 135}}});
        file("polurula.raw", "U", {{1903, {60, 65, 70, 75, 80, 85, 90}}, {1914, {50, 55, 45, 40}}});
        file("pou_la_mod.mxd", "M", {{1905, {60, 62, 64, 61, 63, 65}}});
        file("pou_la_sub.mxd", "S", {{1900, {55, 57, 56}}, {1902, {58, -1, 59, 60}}});
        file("polurula.mxd", "U", {{1908, {66, 64, 65, 67}}});
    }
    // Group slot g (on chronology `chron`'s rows) against the sums over series first..last.
    static void expect_group(int g, int chron, int first, int last, int lo, int hi) {
        SCOPED_TRACE(g);
        EXPECT_EQ(cfy(g), lo);
        EXPECT_EQ(cly(g), hi);
        EXPECT_EQ(cyr(g), hi - lo + 1);
        for (int r = 1; r <= cyr(chron); ++r) {
            double sum = 0.0;
            int n = 0;
            for (int i = first; i <= last; ++i) {
                const int j = cfy(chron) + r - 1 - fy(i); // ring index within series i
                if (j >= 0 && j < yr(i) && xok(ad(i) + j) == 1) {
                    sum += dx(ad(i) + j);
                    ++n;
                }
            }
            ASSERT_EQ(num(r, g), n) << r;
            ASSERT_EQ(okc(r, g), n > 0 ? 1 : 0) << r;
            ASSERT_NEAR(crn(r, g), n > 0 ? sum / n : 0.0, 1e-12) << r;
        }
    }
};

TEST_F(PolarGroups, SeparationByGroup) {
    groups();
    crcsutil::det_default();
    idt = 5;
    sfo = 1;
    ASSERT_TRUE(yamal1::pu_sepx());
    EXPECT_TRUE(testsupport::messages().empty());
    const int counts[6] = {2, 3, 5, 1, 3, 4};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(num(k, 2), counts[k - 1]) << k;
    EXPECT_EQ(cf, 11);
    EXPECT_EQ(core::rtrim(cnam(22)), "TRW Polar Sub_fos");
    EXPECT_EQ(core::rtrim(cnam(6)), "../../raw/polar/poula/polurula.mxd");
    // Ring width 1900-1917 (rows 1-18): the sub-fossil group (rows 1-5) ends before the modern
    // one (rows 11-18) begins; the modern tree's missing ring (1912, row 13) counts only the other.
    EXPECT_EQ(cfy(1), 1900);
    EXPECT_EQ(cyr(1), 18);
    EXPECT_EQ(num(13, 4), 1);
    EXPECT_EQ(num(9, 3), 1); // update tree 1 alone
    // The store holds the density series now; its first year 1900 is slot 11's row 1.
    EXPECT_EQ(nc, 4);
    EXPECT_EQ(core::rtrim(nam(4)), "U01");
    EXPECT_EQ(cfy(11), 1900);
    EXPECT_EQ(cyr(11), 12);
    expect_group(13, 11, 1, 4, 1, 12);
    expect_group(14, 11, 1, 1, 6, 11);
    expect_group(15, 11, 2, 3, 1, 6); // a missing ring (1903, row 4) within the span
    expect_group(16, 11, 4, 4, 9, 12);
    EXPECT_EQ(okc(4, 15), 0);
    // The ring-width groups: read the ring-width files again under the same options.
    study::read_group(yamal1::kSet,
                      {"../../raw/polar/poula/pou_la_mod.raw", "../../raw/polar/poula/pou_la_sub.raw",
                       "../../raw/polar/poula/polurula.raw"});
    cf = 1;
    stand::detrend();
    expect_group(3, 1, 1, 5, 1, 18);
    expect_group(4, 1, 1, 2, 11, 18);
    expect_group(5, 1, 3, 3, 1, 5);
    expect_group(6, 1, 4, 5, 4, 18);
}

// P02 and P04: the groups stay; slots g + 20 hold their z-scores (flagged rows mean 0, SD 1)
// smoothed at 10 years, on the group's own years. P01 smooths the groups themselves.
TEST_F(PolarGroups, ZScoresAndSmooths) {
    groups();
    yamal1::pu_sep102();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idt, 100);
    EXPECT_EQ(core::rtrim(cnam(30)), "100-year Spline, Sig free ON");
    for (int g : {4, 5, 6, 14, 15, 16}) {
        SCOPED_TRACE(g);
        const int z = g + 20, axis = g < 10 ? cfy(1) : cfy(11), n = cyr(g);
        ASSERT_EQ(cfy(z), axis + cfy(g) - 1);
        ASSERT_EQ(cyr(z), n);
        double m = 0.0, q = 0.0;
        int k = 0;
        for (int r = cfy(g); r <= cly(g); ++r)
            if (okc(r, g) == 1) {
                m += crn(r, g);
                ++k;
            }
        m /= k;
        for (int r = cfy(g); r <= cly(g); ++r)
            if (okc(r, g) == 1)
                q += (crn(r, g) - m) * (crn(r, g) - m);
        const double s = std::sqrt(q / (k - 1));
        core::Vec1<double> v(n), want(n);
        core::Vec1<int> ok(n);
        for (int i = 1; i <= n; ++i) {
            const int r = cfy(g) + i - 1;
            ok(i) = okc(r, g);
            v(i) = ok(i) == 1 ? (crn(r, g) - m) / s : 0.0;
            ASSERT_EQ(num(i, z), num(r, g));
        }
        stand::spline_miss(n, core::Span1<const double>(v.data(), n), 10, core::Span1<double>(want.data(), n),
                           core::Span1<const int>(ok.data(), n));
        for (int i = 1; i <= n; ++i)
            ASSERT_NEAR(crn(i, z), want(i), 1e-9) << i;
    }
    // P01: the group slots are the 10-year smooths of the separation's means.
    yamal1::pu_sep100();
    std::vector<double> smoothed;
    for (int r = 1; r <= cyr(1); ++r)
        smoothed.push_back(crn(r, 4));
    study::spline_options(100);
    ASSERT_TRUE(yamal1::pu_sepx());
    const int n = cyr(4);
    core::Vec1<double> want(n);
    stand::spline_miss(n, core::Span1<const double>(crn.column(4) + cfy(4) - 1, n), 10,
                       core::Span1<double>(want.data(), n),
                       core::Span1<const int>(okc.column(4) + cfy(4) - 1, n));
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(smoothed[static_cast<std::size_t>(cfy(4) + i - 2)], want(i), 1e-12) << i;
}

// A group with one flagged year is not z-scored: the shared message, its slot empty.
TEST_F(PolarGroups, OneYearGroupIsNotZScored) {
    groups();
    file("pou_la_sub.raw", "S", {{1900, {150, -1, -1}}});
    answer(1);
    yamal1::pu_sep2();
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"TRW Polar Sub_fos has fewer than two years in 1900-1902"}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(crn(r, 25), 0.0);
        EXPECT_EQ(num(r, 25), 0);
        EXPECT_EQ(okc(r, 25), 0);
    }
    EXPECT_GT(num(1, 24) + num(5, 24), 0);
}

// P03: slots 21-26 are each file's own one-curve run without signal-free processing, smoothed at
// 50 years.
TEST_F(PolarGroups, SeparateRunsOfEachFile) {
    groups();
    yamal1::pu_sep();
    EXPECT_TRUE(testsupport::messages().empty());
    const char* files[6] = {"pou_la_mod.raw", "pou_la_sub.raw", "polurula.raw",
                            "pou_la_mod.mxd", "pou_la_sub.mxd", "polurula.mxd"};
    std::vector<std::vector<double>> got(7);
    for (int k = 1; k <= 6; ++k)
        for (int r = 1; r <= cyr(20 + k); ++r)
            got[static_cast<std::size_t>(k)].push_back(crn(r, 20 + k));
    // The density sub-fossil group, smoothed at 50 years over its rows with rings only (its
    // missing row 4 is left out, not taken as 0).
    std::vector<double> group;
    for (int r = 1; r <= 6; ++r)
        group.push_back(crn(r, 15));
    study::rcs_options(1, true);
    ASSERT_TRUE(yamal1::pu_sepx());
    ASSERT_EQ(okc(4, 15), 0);
    core::Vec1<double> want(6);
    stand::spline_miss(6, core::Span1<const double>(crn.column(15), 6), 50,
                       core::Span1<double>(want.data(), 6), core::Span1<const int>(okc.column(15), 6));
    for (int r = 1; r <= 6; ++r)
        EXPECT_NEAR(group[static_cast<std::size_t>(r - 1)], want(r), 1e-12) << r;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        study::rcs_options(1, false);
        ASSERT_TRUE(study::read_group(yamal1::kSet, {std::string("../../raw/polar/poula/") + files[k - 1]}));
        cf = 40;
        stand::detrend();
        study::smooth_slot(40, 40, 50);
        ASSERT_EQ(static_cast<int>(got[static_cast<std::size_t>(k)].size()), cyr(40));
        for (int r = 1; r <= cyr(40); ++r)
            ASSERT_NEAR(got[static_cast<std::size_t>(k)][static_cast<std::size_t>(r - 1)], crn(r, 40), 1e-12)
                << r;
    }
}

// Entry 35's classes: 11 modern, 2 and 5 sub-fossil, 9 "stem", 12 anything else ("STEM"); a
// mistyped name shows "fail " and both names. With two sub-fossil trees both are roots and the
// modern trees stay 11. Each tree's ax is its mean index over its present rings.
TEST_F(PolarGroups, TreeClassesFromTheHeader) {
    groups();
    std::string pad(51, ' ');
    fixtures::write_file("../../raw/polar/poula/polurula.prn",
                         "h1\nh2\nh3\nh4\nU01     " + pad + "stem\nU09     " + pad + "STEM\n");
    file("pou_la_sub.raw", "S", {{1900, {150, 140, 130, 120, 135}}, {1901, {90, 95, 100}}});
    answer(1);
    yamal1::pu_indiv(1);
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"fail U09     U02     "}));
    const int classes[6] = {11, 11, 5, 5, 9, 12};
    ASSERT_EQ(nc, 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(num(i, 3), classes[i - 1]) << i;
    // Tree 1's missing ring (its third) is left out of its mean; the detrended indices are read
    // again by detrending the same files under the same options.
    study::read_group(yamal1::kSet,
                      {"../../raw/polar/poula/pou_la_mod.raw", "../../raw/polar/poula/pou_la_sub.raw",
                       "../../raw/polar/poula/polurula.raw"});
    const double mean1 = ax(1);
    cf = 1;
    stand::detrend();
    double s = 0.0;
    for (int j : {0, 1, 3, 4, 5})
        s += dx(ad(1) + j);
    EXPECT_NEAR(mean1, s / 5, 1e-12);
    // Panel c draws the spread only where more than 3 trees stand behind a year: here never.
    gfx::erase();
    yamal1::pu_indivd(1);
    int spread = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12 && std::min(l.y1, l.y2) >= 1170 && std::max(l.y1, l.y2) <= 1670 && l.x1 != l.x2 &&
            std::abs(l.x2 - l.x1) < 2199)
            ++spread;
    EXPECT_EQ(spread, 0);

    // A sub-fossil file of more trees: its last three are roots.
    file("pou_la_sub.raw", "S",
         {{1900, {150, 140, 130}}, {1900, {90, 95, 100}}, {1901, {90, 95}}, {1900, {80, 70}}});
    gfx::erase();
    answer(1);
    yamal1::pu_indiv(1);
    const int more[8] = {11, 11, 2, 5, 5, 5, 9, 12};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(num(i, 3), more[i - 1]) << i;
}

// A missing header file ends the study with the set's message.
TEST_F(PolarGroups, MissingHeaderEndsTheStudy) {
    groups();
    answer(2);
    yamal1::pu_indiv(1);
    testsupport::expect_ended("Yamal", "../../raw/polar/poula/polurula.prn", "zzz.prn",
                              [] { yamal1::pu_indivd(1); });
}

} // namespace
