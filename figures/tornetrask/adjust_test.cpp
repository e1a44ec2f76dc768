#include "figures/tornetrask/adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/torn_cohort_setup.h"

namespace {

using namespace cohort_test;
using namespace detdata;
using testsupport::lines_of;

// Six reference trees over 1800-1995, staggered, with their pith years; values in multiples of
// 4, so that 1.25 times them is exact.
std::vector<Tree> reference() {
    std::vector<Tree> t = {grown("S88A", 1800, 150, 600, 1), grown("S88B", 1810, 160, 640, 2),
                           grown("S88C", 1830, 150, 580, 3), grown("S88D", 1850, 146, 620, 4),
                           grown("S88E", 1870, 126, 600, 5), grown("S88F", 1880, 116, 660, 6)};
    for (Tree& s : t)
        for (int& v : s.v)
            v = 4 * (v / 4);
    return t;
}

// Raw statistics over a..b of the present rings (independent of the study).
struct Raw {
    double mean, sd;
    int count;
};
Raw raw_stats(const std::vector<Tree>& trees, int a, int b) {
    double s = 0, q = 0;
    int n = 0;
    for (const Tree& t : trees)
        for (std::size_t j = 0; j < t.v.size(); ++j) {
            const int y = t.fy + static_cast<int>(j);
            if (y < a || y > b || t.v[j] < 0)
                continue;
            s += t.v[j] / 1000.0;
            ++n;
        }
    const double m = s / n;
    for (const Tree& t : trees)
        for (std::size_t j = 0; j < t.v.size(); ++j) {
            const int y = t.fy + static_cast<int>(j);
            if (y >= a && y <= b && t.v[j] >= 0)
                q += (t.v[j] / 1000.0 - m) * (t.v[j] / 1000.0 - m);
        }
    return {m, std::sqrt(q / (n - 1)), n};
}

// Mean and sample spread of the yearly mean index of series first..last over a..b, from the
// indices the engine left in dx.
std::pair<double, double> index_stats(int first, int last, int a, int b) {
    std::map<int, std::pair<double, int>> years;
    for (int i = first; i <= last; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int y = fy(i) + k - 1, p = ad(i) + k - 1;
            if (y >= a && y <= b && xok(p) == 1) {
                years[y].first += dx(p);
                years[y].second += 1;
            }
        }
    double s = 0;
    for (auto& [y, v] : years)
        s += v.first / v.second;
    const double m = s / static_cast<double>(years.size());
    double q = 0;
    for (auto& [y, v] : years)
        q += (v.first / v.second - m) * (v.first / v.second - m);
    return {m, std::sqrt(q / static_cast<double>(years.size() - 1))};
}

std::string f94(double v) { return fixtures::fmt("%9.4f", v); }

// Messages are taken where they are said; the boxes still wait for the keys each test scripts.
class Adjust : public TornTest {
  protected:
    const std::vector<std::string>& messages() const { return heard_.said(); }
    testsupport::Heard heard_;
};

// A cohort of the reference's own series: nothing changes and the files hold the input values,
// a measured ring of 0 among them (0 is a measurement, only values below it are missing).
TEST_F(Adjust, CohortsOfTheReferenceItselfStayAsRead) {
    std::vector<Tree> ref = reference();
    ref[2].v[40] = 0;
    write_trees(root("raw/torn/S88.mxd"), ref);
    write_trees(root("raw/torn/G08o.mxd"), ref);
    write_trees(root("raw/torn/G08y.mxd"), ref);
    vantle::adjg08(); // a message box here would wait for a key the script does not give
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(cf, 13);
    EXPECT_EQ(tst, 1);
    const auto rep = lines_of("UpdateG08MXD.prn");
    ASSERT_EQ(rep.size(), 35u);
    for (int k : {9, 11, 13, 15, 17, 19, 25, 27, 29, 31, 33, 35})
        EXPECT_TRUE(rep[k - 1].ends_with("   1.000   1.000")) << k << ": " << rep[k - 1];
    for (const char* f : {"G08oA.mxd", "G08yA.mxd"}) {
        reset_store();
        ASSERT_TRUE(stand::read_rft(f));
        const auto& in = ref;
        ASSERT_EQ(nc, 6);
        EXPECT_EQ(xok(ad(3) + 40), 1) << f;
        for (int i = 1; i <= nc; ++i) {
            EXPECT_EQ(nam(i), in[i - 1].name);
            EXPECT_EQ(pth(i), in[i - 1].pith);
            for (int k = 1; k <= yr(i); ++k)
                EXPECT_EQ(std::lround(1000 * x(ad(i) + k - 1)), in[i - 1].v[k - 1]) << f << i << " " << k;
        }
    }
}

// The old cohort is the reference times 1.25: pass 1 measures the ratio 0.8 of levels and spreads.
// The report's layout, line by line, with the statistics from an independent computation.
TEST_F(Adjust, ScaledCohortReportsItsFactorsAndStatistics) {
    const auto ref = reference();
    const auto old = scaled(ref, 1.25);
    std::vector<Tree> young = {grown("G08Y1", 1900, 100, 640, 11), grown("G08Y2", 1920, 86, 600, 12),
                               grown("G08Y3", 1940, 66, 580, 13), grown("G08Y4", 1950, 56, 620, 14)};
    write_trees(root("raw/torn/S88.mxd"), ref);
    write_trees(root("raw/torn/G08o.mxd"), old);
    write_trees(root("raw/torn/G08y.mxd"), young);

    // The statistics of pass 1 of the old cohort: one RCS run of reference and cohort.
    study::rcs_options(1, true);
    ASSERT_TRUE(study::read_group({"../../raw/torn/S88.mxd", "../../raw/torn/G08o.mxd"}));
    stand::detrend();
    const auto ir = index_stats(1, 6, 1800, 1930);
    const auto ic = index_stats(7, 12, 1800, 1930);
    const Raw rr = raw_stats(ref, 1800, 1930), rc = raw_stats(old, 1800, 1930);
    EXPECT_NEAR(ir.first / ic.first, 0.8, 1e-9);
    EXPECT_NEAR(ir.second / ic.second, 0.8, 1e-9);

    reset_store();
    vantle::adjg08();
    const auto rep = lines_of("UpdateG08MXD.prn");
    ASSERT_EQ(rep.size(), 35u);
    EXPECT_EQ(rep[0], "Original     " + core::pad("../../raw/torn/S88.mxd", 60));
    EXPECT_EQ(rep[1], "Old Update   " + core::pad("../../raw/torn/G08o.mxd", 60));
    EXPECT_EQ(rep[2], "Young Update " + core::pad("../../raw/torn/G08y.mxd", 60));
    const std::string head = "            X mean   X SDev CRN mean CRN SDev  Count Iter  Adj Mn  Adj SD";
    EXPECT_EQ(rep[3], "");
    EXPECT_EQ(rep[4], "Common period 1800 to 1930");
    EXPECT_EQ(rep[5], "");
    EXPECT_EQ(rep[6], head);
    EXPECT_EQ(rep[7], "Original " + f94(rr.mean) + f94(rr.sd) + f94(ir.first) + f94(ir.second) +
                          fixtures::fmt("%7d", rr.count));
    EXPECT_EQ(rep[8], "Update   " + f94(rc.mean) + f94(rc.sd) + f94(ic.first) + f94(ic.second) +
                          fixtures::fmt("%7d", rc.count) + "    1   0.800   0.640");
    // Passes 2 to 6: no counts; the update line keeps their place blank.
    for (int pass = 2; pass <= 6; ++pass) {
        const std::string& o = rep[7 + 2 * (pass - 1)];
        const std::string& u = rep[8 + 2 * (pass - 1)];
        EXPECT_TRUE(o.starts_with("Original ")) << o;
        EXPECT_EQ(o.size(), 45u) << o;
        EXPECT_TRUE(u.starts_with("Update   ")) << u;
        EXPECT_EQ(u.size(), 73u) << u;
        EXPECT_EQ(u.substr(45, 12), fixtures::fmt("       %5d", pass));
    }
    // The young block: its whole span.
    EXPECT_EQ(rep[19], "");
    EXPECT_EQ(rep[20], "Common period 1900 to 2005");
    EXPECT_EQ(rep[22], head);
    EXPECT_TRUE(rep[23].starts_with("Original ") && rep[23].size() == 52u) << rep[23];
    EXPECT_TRUE(rep[24].ends_with(fixtures::fmt("%5d", 1) + rep[24].substr(rep[24].size() - 16))) << rep[24];

    // Slots 20 and 21 hold the yearly mean indices of the young cohort's last pass over 1900-2005
    // (rows from slot 13's first year): the reference group (S88 and the adjusted old cohort,
    // series 1 to 12) and the young cohort (13 to 16), whose means and spreads the report's last
    // two lines give. The store still holds the indices of that pass.
    ASSERT_EQ(cf, 13);
    ASSERT_EQ(nc, 16);
    ASSERT_EQ(cfy(13), 1800);
    const int groups[2][3] = {{20, 1, 12}, {21, 13, 16}};
    for (const auto& [slot, first, last] : groups) {
        for (int y = 1800; y <= 2005; ++y) {
            double sum = 0;
            int count = 0;
            for (int i = first; i <= last; ++i)
                if (y >= 1900 && y >= fy(i) && y <= ly(i) && xok(ad(i) + y - fy(i)) == 1) {
                    sum += dx(ad(i) + y - fy(i));
                    ++count;
                }
            const int r = y - 1800 + 1;
            EXPECT_EQ(num(r, slot), count) << slot << " " << y;
            EXPECT_EQ(okc(r, slot), count > 0 ? 1 : 0) << slot << " " << y;
            EXPECT_NEAR(crn(r, slot), count > 0 ? sum / count : 0.0, 1e-12) << slot << " " << y;
        }
        const auto st = index_stats(first, last, 1900, 2005);
        EXPECT_EQ(rep[slot == 20 ? 33 : 34].substr(27, 18), f94(st.first) + f94(st.second)) << slot;
    }
}

// Rings after 1930 take no part in the statistics but are adjusted like the others; a missing
// ring stays missing; the adjusted files read back with the cohort's series, years and pith data.
TEST_F(Adjust, OldCohortPastTheCommonPeriodAndItsFiles) {
    std::vector<Tree> old = {grown("G08O1", 1820, 140, 700, 21, 12), grown("G08O2", 1840, 121, 760, 22, 3),
                             grown("G08O3", 1860, 90, 720, 23, 30)};
    old[1].v[60] = -9990; // 1900 missing
    old[2].cm = 1.25;
    std::vector<Tree> young = {grown("G08Y1", 1900, 100, 640, 11), grown("G08Y2", 1920, 86, 600, 12)};
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G08o.mxd"), old);
    write_trees(root("raw/torn/G08y.mxd"), young);
    vantle::adjg08();
    const auto rep = lines_of("UpdateG08MXD.prn");
    ASSERT_EQ(rep.size(), 35u);
    EXPECT_EQ(rep[4], "Common period 1820 to 1930");
    EXPECT_EQ(rep[8].substr(45, 7), fixtures::fmt("%7d", raw_stats(old, 1820, 1930).count));
    EXPECT_EQ(raw_stats(old, 1820, 1930).count, 111 + 91 + 71 - 1);
    const double spread = std::stod(rep[18].substr(65));

    reset_store();
    ASSERT_TRUE(stand::read_rft("G08oA.mxd"));
    ASSERT_EQ(nc, 3);
    // Every ring moved by the same straight line v' = A v + B, A the reported spread factor: the
    // line fitted to the rings up to 1930 holds for the later ones.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= yr(i) && fy(i) + k - 1 <= 1930; ++k)
            if (old[i - 1].v[k - 1] >= 0) {
                const double u = old[i - 1].v[k - 1] / 1000.0, w = x(ad(i) + k - 1);
                sx += u, sy += w, sxx += u * u, sxy += u * w, ++n;
            }
    const double a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double b = (sy - a * sx) / n;
    EXPECT_NEAR(a, spread, 1e-3);
    EXPECT_GT(std::abs(a - 1.0), 0.01);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(nam(i), old[i - 1].name);
        EXPECT_EQ(fy(i), old[i - 1].fy);
        EXPECT_EQ(yr(i), static_cast<int>(old[i - 1].v.size()));
        EXPECT_EQ(pth(i), old[i - 1].pith);
        EXPECT_NEAR(pthr(i), old[i - 1].cm * 10, 1e-9);
        for (int k = 1; k <= yr(i); ++k) {
            const int v = old[i - 1].v[k - 1];
            EXPECT_EQ(xok(ad(i) + k - 1), v < 0 ? 0 : 1);
            if (v >= 0) {
                EXPECT_NEAR(x(ad(i) + k - 1), a * v / 1000.0 + b, 1e-3) << i << " " << fy(i) + k - 1;
            }
        }
    }
    EXPECT_GT(ly(1), 1930);
    EXPECT_TRUE(fs::exists("G08yA.mxd") && fs::exists("G08yA.pth"));
}

// An old cohort that begins after 1930 has no common period: refused, not written; the young
// cohort is adjusted against the reference alone.
TEST_F(Adjust, OldCohortAfter1930IsRefused) {
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G11o.mxd"),
                {grown("G11O1", 1931, 60, 700, 31), grown("G11O2", 1935, 60, 700, 32)});
    write_trees(root("raw/torn/G11y.mxd"),
                {grown("G11Y1", 1900, 90, 640, 33), grown("G11Y2", 1910, 80, 620, 34)});
    answer();
    vantle::adjg11();
    EXPECT_EQ(messages(), std::vector<std::string>{"G11o.mxd not adjusted: no year in the common period"});
    EXPECT_FALSE(fs::exists("G11oA.mxd"));
    EXPECT_FALSE(fs::exists("G11oA.pth"));
    EXPECT_TRUE(fs::exists("G11yA.mxd"));
    const auto rep = lines_of("UpdateG11MXD.prn");
    ASSERT_EQ(rep.size(), 3u + 5u + 16u);
    EXPECT_EQ(rep[4], "Common period 1931 to 1930");
    EXPECT_EQ(rep[7], "Not adjusted: no year in the common period");
    EXPECT_EQ(rep[9], "Common period 1900 to 1989");
    // The young cohort's reference is S88 alone: 6 series, then the young cohort.
    EXPECT_EQ(nc, 8);
    EXPECT_EQ(nam(7), "G11Y1");
    // Its passes still fill slots 8 to 13, the last one the chronology of S88 and the young cohort.
    EXPECT_EQ(cf, 13);
    EXPECT_EQ(cfy(13), 1800);
    EXPECT_EQ(cly(13), 1995);
}

// A cohort with a single ring in the period is refused; an adjusted file that cannot be written
// is named in the report.
TEST_F(Adjust, CohortWithTooFewRingsAndAFailedWrite) {
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G12o.mxd"), {grown("G12O1", 1930, 40, 700, 41)});
    write_trees(root("raw/torn/G12y.mxd"), {grown("G12Y1", 1900, 90, 640, 33)});
    fs::create_directory("G12yA.mxd");
    answer(2);
    vantle::adjg12();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "G12o.mxd not adjusted: cohort has fewer than two rings in the common period",
                              "Open G12yA.mxd fail err =    21: Is a directory"}));
    EXPECT_FALSE(fs::exists("G12oA.mxd"));
    EXPECT_TRUE(fs::exists("G12yA.pth"));
    const auto rep = lines_of("UpdateG12MXD.prn");
    ASSERT_EQ(rep.size(), 3u + 5u + 17u);
    EXPECT_EQ(rep.back(), "Writing G12yA.mxd failed");
}

// Each undefined comparison of the old cohort, in the order the groups are checked: the
// reference before the cohort, rings before years. The young cohort goes on each time.
TEST_F(Adjust, UndefinedComparisonsNameTheirReason) {
    struct Case {
        std::vector<Tree> ref, old;
        const char* why;
    };
    const std::vector<Tree> old = {grown("G08O1", 1850, 100, 700, 21), grown("G08O2", 1860, 100, 720, 22)};
    // A cohort from 1929 whose ring of 1929 is missing: two rings in 1930 only.
    std::vector<Tree> late = {grown("G08O1", 1929, 70, 700, 21), grown("G08O2", 1930, 60, 720, 22)};
    late[0].v[0] = -9990;
    const std::vector<Case> cases = {
        {{grown("S88A", 1930, 70, 600, 1)}, old, "reference has fewer than two rings in the common period"},
        {{grown("S88A", 1930, 70, 600, 1), grown("S88B", 1930, 60, 620, 2)},
         old,
         "reference has fewer than two years with rings in the common period"},
        {reference(), late, "cohort has fewer than two years with rings in the common period"},
    };
    for (const Case& c : cases) {
        heard_.clear();
        fs::remove("UpdateG08MXD.prn");
        write_trees(root("raw/torn/S88.mxd"), c.ref);
        write_trees(root("raw/torn/G08o.mxd"), c.old);
        write_trees(root("raw/torn/G08y.mxd"),
                    {grown("G08Y1", 1900, 90, 640, 33), grown("G08Y2", 1910, 80, 620, 34)});
        answer();
        vantle::adjg08();
        gfx::test::clear_script();
        const std::string why = c.why;
        ASSERT_FALSE(messages().empty()) << why;
        EXPECT_EQ(messages().front(), "G08o.mxd not adjusted: " + why);
        const auto rep = lines_of("UpdateG08MXD.prn");
        ASSERT_GT(rep.size(), 8u) << why;
        EXPECT_EQ(rep[7], "Not adjusted: " + why);
        EXPECT_EQ(rep[9], "Common period 1900 to 1989") << why;
        EXPECT_FALSE(fs::exists("G08oA.mxd")) << why;
        EXPECT_TRUE(fs::exists("G08yA.mxd")) << why;
        fs::remove("G08yA.mxd");
    }
}

// The least cohort that is compared: two rings in two years (1929, and 1930 of the second tree,
// the first tree's 1930 ring missing). Its raw SD and index spread are those of two values.
TEST_F(Adjust, CohortOfTwoRingsInTwoYearsIsAdjusted) {
    std::vector<Tree> old = {grown("G08O1", 1929, 70, 700, 21), grown("G08O2", 1930, 60, 720, 22)};
    old[0].v[1] = -9990;
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G08o.mxd"), old);
    write_trees(root("raw/torn/G08y.mxd"),
                {grown("G08Y1", 1900, 90, 640, 33), grown("G08Y2", 1910, 80, 620, 34)});
    study::rcs_options(1, true);
    ASSERT_TRUE(study::read_group({"../../raw/torn/S88.mxd", "../../raw/torn/G08o.mxd"}));
    stand::detrend();
    const auto ic = index_stats(7, 8, 1929, 1930);
    const Raw rc = raw_stats(old, 1929, 1930);
    ASSERT_EQ(rc.count, 2);

    reset_store();
    answer();
    vantle::adjg08();
    EXPECT_TRUE(messages().empty());
    const auto rep = lines_of("UpdateG08MXD.prn");
    ASSERT_GT(rep.size(), 8u);
    EXPECT_EQ(rep[4], "Common period 1929 to 1930");
    EXPECT_EQ(rep[8].substr(0, 52), "Update   " + f94(rc.mean) + f94(rc.sd) + f94(ic.first) + f94(ic.second) +
                                        fixtures::fmt("%7d", 2));
    EXPECT_TRUE(fs::exists("G08oA.mxd"));
}

// A young cohort of one ring is refused after the old cohort was adjusted and written: its
// block ends with the reason, no file of it is written, and the store keeps its values as read.
TEST_F(Adjust, YoungCohortRefused) {
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G08o.mxd"), scaled(reference(), 1.25));
    write_trees(root("raw/torn/G08y.mxd"), {Tree{"G08Y1", 1950, {640}, 1940, 0.5}});
    answer();
    vantle::adjg08();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "G08y.mxd not adjusted: cohort has fewer than two rings in the common period"});
    EXPECT_TRUE(fs::exists("G08oA.mxd"));
    EXPECT_FALSE(fs::exists("G08yA.mxd"));
    EXPECT_FALSE(fs::exists("G08yA.pth"));
    const auto rep = lines_of("UpdateG08MXD.prn");
    ASSERT_EQ(rep.size(), 3u + 16u + 5u);
    EXPECT_EQ(rep[20], "Common period 1950 to 1950");
    EXPECT_EQ(rep.back(), "Not adjusted: cohort has fewer than two rings in the common period");
    ASSERT_EQ(nc, 13);
    EXPECT_DOUBLE_EQ(x(ad(13)), 0.64);
}

// A measured ring taken below 0 by the adjustment is written as missing, counted in the report
// and a message: one inside the first old series, and the last ring of the last one.
TEST_F(Adjust, RingsBelowZeroAreWrittenMissing) {
    struct Case {
        int tree, ring; // the low ring: tree of the old cohort (1 or 2), ring from 1
    };
    for (const Case c : {Case{1, 41}, Case{2, 80}}) {
        // A reference with a strong yearly signal and a flat cohort with one low ring: the
        // cohort's index spread is small, so its deviations grow.
        std::vector<Tree> ref;
        for (int t = 0; t < 6; ++t) {
            Tree s{"S88" + std::to_string(t), 1840 + 3 * t, {}, 0, 0.5};
            for (int j = 0; j < 120; ++j)
                s.v.push_back((s.fy + j) % 2 == 0 ? 840 : 360);
            ref.push_back(s);
        }
        std::vector<Tree> old = {{"G1112O1", 1850, std::vector<int>(80, 700), 1845, 0.5},
                                 {"G1112O2", 1850, std::vector<int>(80, 700), 1845, 0.5}};
        for (int j = 0; j < 80; ++j) {
            old[0].v[j] += (j % 2) * 4;
            old[1].v[j] += (j % 3) * 3;
        }
        old[c.tree - 1].v[c.ring - 1] = 300;
        write_trees(root("raw/torn/S88.mxd"), ref);
        write_trees(root("raw/torn/G1112o.mxd"), old);
        write_trees(root("raw/torn/G1112y.mxd"),
                    {grown("G1112Y1", 1900, 90, 640, 33), grown("G1112Y2", 1910, 80, 620, 34)});
        heard_.clear(); // the messages of the case before
        answer(3);
        vantle::adjg1112();
        const std::vector<std::string> msg = messages();
        ASSERT_EQ(msg,
                  (std::vector<std::string>{"1 adjusted rings below 0 written as missing in G1112oA.mxd",
                                            "1 adjusted rings below 0 written as missing in G1112yA.mxd"}))
            << c.tree;
        const auto rep = lines_of("UpdateG1112MXD.prn");
        ASSERT_EQ(rep.size(), 37u);
        EXPECT_EQ(rep[19], msg[0]);
        EXPECT_EQ(rep[36], msg[1]);
        reset_store();
        ASSERT_TRUE(stand::read_rft("G1112oA.mxd"));
        ASSERT_EQ(nc, 2);
        EXPECT_EQ(xok(ad(c.tree) + c.ring - 1), 0) << c.tree;
        int missing = 0;
        for (int p = 1; p <= pool_used(); ++p)
            missing += xok(p) == 0;
        EXPECT_EQ(missing, 1) << c.tree;
        reset_store();
    }
}

// A missing input ends the study before anything is written; the dispatcher runs entry 31 and
// "Save this plot" after it gives an empty page.
TEST_F(Adjust, MissingInputAndTheDispatcher) {
    write_trees(root("raw/torn/S88.mxd"), reference());
    write_trees(root("raw/torn/G08o.mxd"), reference());
    answer(2);
    gfx::test::click(2800, 50);
    vantle::vantlev(31, 3);
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/torn/G08y.mxd' - Does not exist",
                                                    std::string(study::kMissing)}));
    EXPECT_FALSE(fs::exists("UpdateG08MXD.prn"));
    EXPECT_FALSE(fs::exists("G08oA.mxd"));
    const std::vector<std::string> paths = {"../../raw/torn/S88.mxd",
                                            "../../raw/torn/G08o.mxd",
                                            "G08oA.mxd",
                                            "../../raw/torn/G08y.mxd",
                                            "G08yA.mxd",
                                            "UpdateG08MXD.prn"};
    const std::vector<std::string> labels = {"S88 MXD", "G08 Old MXD", "G08o Adj MXD", "G08 Young MXD",
                                             "G08y Adj MXD"};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(cnam(k), core::pad(paths[k - 1], 60)) << k;
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(wnam(k), core::pad(labels[k - 1], 20)) << k;

    write_trees(root("raw/torn/G08y.mxd"), reference());
    gfx::test::click(2800, 50);
    vantle::vantlev(31, 3);
    EXPECT_TRUE(fs::exists("UpdateG08MXD.prn"));
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 31);
    EXPECT_TRUE(fs::exists("vantle/irv31.eps"));
}

} // namespace
