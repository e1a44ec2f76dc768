// High and low trees of DLH and GM: the split at 3800 m (exactly 3800 is low, GM low), the group
// means of the signal-free indices and each tree's correlation with the high mean against sums
// over the store, the report, the figure drawn again the same, and DLH without its pith file.
#include "figures/china/alt_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"

namespace {

using namespace detdata;

class ChinaAltBands : public chtest::ChinaStudy {
  protected:
    ChinaAltBands() : ChinaStudy("chinaaltb") {}
};

// DLH: four trees at 3700, 3800, 3900 and 3950 m from -1600, -1550, -1500, -1450 (300 rings);
// GM: two trees without a pith file.
void write_files(bool dlh_pith) {
    // 3800 sits exactly on the split and has to fall in the low group, leaving two high trees.
    const int alts[4] = {3700, 3800, 3900, 3950};
    std::vector<chtest::Ser> dlh;
    std::string pith;
    for (int j = 0; j < 4; ++j) {
        const std::string name = "DLH0" + std::to_string(j);
        dlh.push_back({name, -1600 + 50 * j, chtest::wave(300, 500 + 120 * j, 1 + j % 3, 1)});
        // One line per tree: name, pith year 20 before the first ring, a fixed 1.0 and the
        // altitude, in columns of 10, 6, 8 and 6.
        pith += core::pad(name, 10) + core::fmt_i(-1620 + 50 * j, 6) + core::fmt_f(1.0, 8, 1) +
                core::fmt_i(alts[j], 6) + "\n";
    }
    ttest::raw("raw/bbb/DLHm.raw", dlh);
    if (dlh_pith)
        std::ofstream("../../raw/bbb/DLHm.pth") << pith;
    ttest::raw("raw/bbb/GMm.raw", {{"GM01", -1500, chtest::wave(280, 700, 2, 1)},
                                   {"GM02", -1400, chtest::wave(260, 650, 3, 1)}});
}

// Pearson correlation worked out apart from stand::cov, so the test does not check the study
// against itself. Both vectors need the same length; a constant or empty series gives 0 instead of
// a division by 0.
double corr(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ma += a[k] / n;
        mb += b[k] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ab += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST_F(ChinaAltBands, GroupsCorrelationsAndReport) {
    write_files(true);
    gfx::test::click(2800, 50);
    // Runs study and figure in one go, so the checks below see both the filled store and the drawn
    // page.
    china::chinav(43, 3);
    ASSERT_EQ(nc, 6);
    const int n = cyr(1);
    // Entry 0 is a filler so that the index is the series number; 3 and 4 are the trees at 3900
    // and 3950 m.
    const bool high[7] = {false, false, false, true, true, false, false};
    // Group means of the present (now signal-free) indices.
    for (int r = 1; r <= n; ++r) {
        double s[2] = {0, 0};
        int c[2] = {0, 0};
        for (int i = 1; i <= nc; ++i) {
            // Ring of series i, counted from 0, that falls in the year of row r; outside 0 to
            // yr(i) - 1 the tree has no ring there.
            const int k = cfy(1) + r - 1 - fy(i);
            if (k >= 0 && k < yr(i) && xok(ad(i) + k) == 1) {
                // The study has already divided dx by the chronology, so plain sums are enough
                // here.
                s[high[i] ? 0 : 1] += dx(ad(i) + k);
                c[high[i] ? 0 : 1] += 1;
            }
        }
        ASSERT_EQ(num(r, 2), c[0]) << r;
        ASSERT_EQ(num(r, 3), c[1]) << r;
        EXPECT_NEAR(crn(r, 2), c[0] > 0 ? s[0] / c[0] : 0.0, 1e-12);
        EXPECT_NEAR(crn(r, 3), c[1] > 0 ? s[1] / c[1] : 0.0, 1e-12);
    }
    const auto lines = testsupport::lines_of("zzz.prn");
    // The header and six trees: each one has an altitude and lies wholly within the chronology.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "  year   num     CRN    SDev");
    // The two GM trees have no pith file; their 3400 comes from kGmAltitude.
    const int alts[7] = {0, 3700, 3800, 3900, 3950, 3400, 3400};
    for (int i = 1; i <= nc; ++i) {
        std::vector<double> a, b;
        for (int k = 0; k < yr(i); ++k) {
            a.push_back(dx(ad(i) + k));
            // Low trees are compared with the high mean of slot 2 as well.
            b.push_back(crn(fy(i) + k - cfy(1) + 1, 2));
        }
        const double r = corr(a, b);
        EXPECT_NEAR(crn(i, high[i] ? 20 : 21), r, 1e-9) << i;
        // Exactly 0, since the study writes only one of the two slots after clearing both.
        EXPECT_EQ(crn(i, high[i] ? 21 : 20), 0.0);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], core::pad(nam(i), 8) + core::fmt_i(alts[i], 6) +
                                                          core::fmt_f(crn(i, 20), 7, 2) +
                                                          core::fmt_f(crn(i, 21), 7, 2));
    }
    // The legends above each panel's frame (140-540, 610-1010).
    const auto high_legends = gfx::test::texts_with("High Altitude"),
               low_legends = gfx::test::texts_with("Low Altitude");
    ASSERT_EQ(high_legends.size(), 2u);
    ASSERT_EQ(low_legends.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(high_legends[p].x, 500);
        // 40 above the frame tops of 140 and 610, which are 470 apart.
        EXPECT_EQ(high_legends[p].y, 100 + 470 * static_cast<int>(p));
        EXPECT_EQ(high_legends[p].colour, 12);
        EXPECT_EQ(low_legends[p].x, 1100);
        EXPECT_EQ(low_legends[p].y, 100 + 470 * static_cast<int>(p));
        EXPECT_EQ(low_legends[p].colour, 9);
    }
    // No line (a curve, a tick of the panel above) meets the legends' letters, descenders included.
    for (const auto* texts : {&high_legends, &low_legends})
        for (const gfx::test::Text& t : *texts)
            EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text << " " << t.y;
    ASSERT_EQ(gfx::test::frames().size(), 2u);
    EXPECT_EQ(gfx::test::frames()[1].t, 610);
    EXPECT_EQ(gfx::test::frames()[1].b, 1010);
    // The frames end at 2800: the depth scale's caption right of them stays on the page.
    for (const auto& f : gfx::test::frames())
        EXPECT_EQ(f.r, 2800);
    for (const char* caption : {"Sample", "Count"}) {
        const auto texts = gfx::test::texts_with(caption);
        ASSERT_EQ(texts.size(), 2u) << caption;
        for (const gfx::test::Text& t : texts) {
            EXPECT_EQ(t.x, 2808) << caption;
            EXPECT_LE(gfx::test::extent(t).r, 2970) << caption;
        }
    }
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    // Only the drawing function is handed over, so it has to work from the stored columns alone.
    chtest::expect_same_redraw(china::bbb_alt9d);
}

TEST_F(ChinaAltBands, DlhWithoutItsPithFileGoesOn) {
    write_files(false);
    answer(2);
    china::bbb_alt9();
    ASSERT_EQ(nc, 6);
    // The first message comes while the altitudes are read, the second from the study's own count
    // after both groups are in.
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"Pith file not found ../../raw/bbb/DLHm.raw",
                                                                 "4 trees without altitude are left out"}));
    // GM stands at 3400 m and no DLH tree has an altitude, so the high group is empty in each row.
    for (int r = 1; r <= cyr(1); ++r)
        EXPECT_EQ(num(r, 2), 0);
    EXPECT_EQ(testsupport::lines_of("zzz.prn").size(), 3u); // the header and the two GM trees
}

// DLH missing: the study ends with the set's message and the report of an earlier run stays.
TEST_F(ChinaAltBands, MissingGroupLeavesTheEarlierReport) {
    // Stands for the report of an earlier run; bbb_alt8 empties the file only after its group has
    // been read.
    fixtures::write_file("zzz.prn", "old\n");
    answer(2);
    china::bbb_alt8();
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"'../../raw/bbb/DLHm.raw' - Does not exist",
                                                                 "China data missing - study ended"}));
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
    EXPECT_FALSE(china::data.alt8_ready);
}

TEST(ChinaAltClasses, AgeClasses) {
    // Both sides of the limits at 400 and 2000: 1999 / 400 is 4, giving class 5, and 2400 / 400 is
    // 6, held at 5 before the 1 is added.
    const int cases[][2] = {{1, 1}, {399, 1}, {400, 2}, {1999, 5}, {2000, 6}, {2400, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(china::age_class(c[0]), c[1]) << c[0];
}

TEST_F(ChinaAltBands, GerminationByAltitude) {
    // Piths at -2150 (before the figure: drawn at -2000), -1520, 980 and 1690.
    const int firsts[4] = {-2100, -1500, 1000, 1700}, piths[4] = {-2150, -1520, 980, 1690};
    const int alts[4] = {3600, 3700, 3900, 4000};
    std::vector<chtest::Ser> dlh;
    std::string pith;
    for (int j = 0; j < 4; ++j) {
        const std::string name = "DLH0" + std::to_string(j);
        // The first tree ends at -2100 + 1999 = -101, 2049 years after its pith, the second at
        // 499, 2019 after; the short ones reach 319 and 309. That puts two trees in class 6 and
        // two in class 1.
        const int len = j < 2 ? 2000 : 300;
        dlh.push_back({name, firsts[j], chtest::wave(len, 500 + 120 * j, 1 + j % 3, 0)});
        pith += core::pad(name, 10) + core::fmt_i(piths[j], 6) + core::fmt_f(1.0, 8, 1) +
                core::fmt_i(alts[j], 6) + "\n";
    }
    ttest::raw("raw/bbb/DLHm.raw", dlh);
    std::ofstream("../../raw/bbb/DLHm.pth") << pith;
    gfx::test::click(2800, 50);
    china::chinav(42, 3);
    ASSERT_EQ(nc, 4);
    for (int i = 1; i <= 4; ++i) {
        // The stored pith keeps -2150; only the drawing moves it to the frame's edge.
        EXPECT_EQ(pth(i), piths[i - 1]);
        EXPECT_EQ(crn(i, 20), alts[i - 1]);
    }
    EXPECT_EQ(core::rtrim(wnam(20)), "Age 1-399");
    EXPECT_EQ(core::rtrim(wnam(25)), "Age 2000+");
    EXPECT_TRUE(testsupport::lines_of("zzz.prn").empty());
    // Circles in the age colours: ages 2049 and 2500 (class 6, colour 5), 319 (class 1, 15) and
    // 310 (class 1); the first at the frame's left edge.
    std::vector<gfx::test::Fill> circles;
    // Picks the circles out of the page's fills by width: less than 40 across. The empty test
    // comes first because the extremes of an empty outline cannot be read.
    for (const auto& f : gfx::test::fills())
        if (!f.x.empty() &&
            *std::max_element(f.x.begin(), f.x.end()) - *std::min_element(f.x.begin(), f.x.end()) < 40)
            circles.push_back(f);
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_EQ(circles[0].colour, 5);
    EXPECT_EQ(circles[1].colour, 5);
    EXPECT_EQ(circles[2].colour, 15);
    const auto [l2, h2] = std::minmax_element(circles[2].x.begin(), circles[2].x.end());
    const double rx = (*h2 - *l2) / 2;
    // Right side minus radius is the centre, here 200, the frame's left edge; the left side is not
    // needed, so it does not matter whether it is cut off at the frame.
    EXPECT_NEAR(*std::max_element(circles[0].x.begin(), circles[0].x.end()) - rx, 200, 0.01);
    testsupport::expect_captions({{"Age 1-399", 500, 95, 15}, {"Age 2000+", 2000, 95, 5}});
    chtest::expect_same_redraw(china::bbb_alt8d);
}

TEST(ChinaAltClasses, ClassSizesByTreeCount) {
    struct Case {
        int n;
        std::vector<int> sizes;
    };
    // With 9 trees the first three classes take 3 each and none are left for the fourth; with 101
    // they take 26 each and leave 23.
    const Case cases[] = {
        {100, {25, 25, 25, 25}}, {101, {26, 26, 26, 23}}, {7, {2, 2, 2, 1}}, {9, {3, 3, 3, 0}}};
    for (const Case& c : cases) {
        std::vector<int> sizes(4, 0);
        for (int j = 1; j <= c.n; ++j)
            sizes[static_cast<std::size_t>(china::alt_class(j, c.n) - 1)] += 1;
        EXPECT_EQ(sizes, c.sizes) << c.n;
    }
}

// The four sites: nine trees of 120 rings around 1800 with their altitudes in the pith files.
void write_four() {
    const char* files[4] = {"raw/bbb/DLHm.raw", "raw/bbb/HYGm.raw", "raw/bbb/QFm.raw", "raw/bbb/ZMSXm.raw"};
    // DLH is read first but stands highest, so rank order and series order differ and a mix-up of
    // the two would show.
    const std::vector<std::vector<int>> alts = {{3812, 3900, 3950}, {3400, 3450}, {3300, 3360}, {3500, 3520}};
    for (int k = 0; k < 4; ++k) {
        std::vector<chtest::Ser> trees;
        std::string pith;
        for (std::size_t j = 0; j < alts[static_cast<std::size_t>(k)].size(); ++j) {
            const std::string name = "S" + std::to_string(k) + "T" + std::to_string(j);
            // Starts shift by 9 years per tree and 4 per site, so the counts change from year to
            // year at the ends.
            const int fy0 = 1780 + 9 * static_cast<int>(j) + 4 * k;
            trees.push_back({name, fy0, chtest::wave(120, 400 + 90 * k + 150 * static_cast<int>(j), 1, 1)});
            pith += core::pad(name, 10) + core::fmt_i(fy0 - 20, 6) + core::fmt_f(1.5, 8, 1) +
                    core::fmt_i(alts[static_cast<std::size_t>(k)][j], 6) + "\n";
        }
        ttest::raw(files[k], trees);
        const std::string raw = std::string("../../") + files[k];
        // Swaps the last three letters: DLHm.raw becomes DLHm.pth in the same folder.
        std::ofstream(raw.substr(0, raw.size() - 3) + "pth") << pith;
    }
}

TEST_F(ChinaAltBands, AltitudeClassesOfFourSites) {
    write_four();
    gfx::test::click(2800, 50);
    china::chinav(41, 3);
    ASSERT_EQ(nc, 9);
    // Ranks by altitude: QF 3300, 3360, HYG 3400, 3450, ZMSX 3500, 3520, DLH 3812, 3900, 3950.
    const int order[9] = {6, 7, 4, 5, 8, 9, 1, 2, 3};
    for (int j = 1; j <= 9; ++j)
        EXPECT_EQ(num(j, 21), order[j - 1]);
    const int n = cyr(1);
    for (int c = 1; c <= 4; ++c) {
        const int s = c + 2;
        for (int r = 1; r <= n; ++r) {
            double sum = 0;
            int count = 0;
            // Nine trees give q = 3: ranks 1 to 3, 4 to 6 and 7 to 9. For class 4 the loop would
            // start at 10 and does not run.
            for (int j = 3 * (c - 1) + 1; j <= std::min(3 * c, 9); ++j) {
                const int t = order[j - 1], k = cfy(1) + r - 1 - fy(t);
                if (k >= 0 && k < yr(t) && xok(ad(t) + k) == 1) {
                    // Divided here because bbb_alt2 leaves dx as detrended, unlike bbb_alt9.
                    sum += dx(ad(t) + k) / crn(r, 1);
                    ++count;
                }
            }
            ASSERT_EQ(num(r, s), count) << c << " " << r;
            EXPECT_NEAR(crn(r, s), count > 0 ? sum / count : 0.0, 1e-12);
        }
    }
    EXPECT_GT(cfy(6), cly(6)); // class 4 is empty
    const auto lines = testsupport::lines_of("zzz.prn");
    // Four site lines, nine trees, the header and one line per year.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(4 + 9 + 1 + n));
    // Series 6, slot 3, class size 3, rank 1 and altitude 3300, after the name.
    EXPECT_EQ(lines[4], "S2T0        6    3    3    1    3300");
    EXPECT_EQ(lines[13], "  year   num     CRN    SDev");
    // Class 4 draws nothing: no line in its colour.
    for (const auto& l : gfx::test::lines())
        EXPECT_NE(l.colour, 12);
    testsupport::expect_captions({{"Low 1", 500, 100, 9}, {"Low 2", 800, 100, 6}, {"Low 3", 1100, 100, 2}});
    // Each class named above its own panel (280 high, 350 apart); no line of the page (a curve, a
    // grid line, a tick of the panel above) meets a name, descenders included.
    const auto names = gfx::test::texts_with("Low ");
    // Three low names in the first panel and one each in panels 2 to 4.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.back().y, 100 + 3 * 350);
    for (const char* text : {"Low ", "High"})
        for (const gfx::test::Text& t : gfx::test::texts_with(text))
            EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text << " " << t.y;
    ASSERT_EQ(gfx::test::frames().size(), 5u);
    EXPECT_EQ(gfx::test::frames()[4].t, 140 + 4 * 350);
    EXPECT_EQ(gfx::test::frames()[4].b, 140 + 4 * 350 + 280);
    chtest::expect_same_redraw(china::bbb_alt2d);
}

} // namespace
