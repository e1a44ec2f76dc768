#include "figures/tornetrask/std_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_climate.h"

namespace {

using namespace detdata;
using climtest::fs::exists;

class StdError : public climtest::TornTree {
  protected:
    void write_inputs() {
        climtest::write_trees(torn("alltrw.raw"), 12, 350, 70, 20, 11, false);
        climtest::write_trees(torn("S88G0812.raw"), 8, 1900, 60, 10, 12, false);
        climtest::write_trees(torn("S88G1112A.mxd"), 8, 1920, 60, 10, 13, true);
    }
};

// Slots 1 to 9 against the chronologies built again here and their standard errors computed
// from the indices; the table holds the slots; mean 0 and SD 1 over each chronology.
TEST_F(StdError, ZScoresAndBandsAgainstAnIndependentComputation) {
    write_inputs();
    for (int variant : {1, 2}) {
        ASSERT_TRUE(vantle::tcompc(variant));
        EXPECT_EQ(srcno, variant);
        EXPECT_EQ(src, variant);
        EXPECT_EQ(sfo, 2);
        EXPECT_EQ(idt, -2);
        const std::string table = variant == 1 ? "S15.col" : "S16.col";
        EXPECT_EQ(core::rtrim(cnam(40)),
                  variant == 1 ? "One-curve RCS Chronologies" : "Two-curve RCS Chronologies");
        EXPECT_EQ(core::rtrim(wnam(30)), table);

        // The chronologies again, into slots 61, 64, 67.
        for (int k = 1; k <= 3; ++k) {
            const int s = 3 * k - 2, t = 60 + s;
            ASSERT_TRUE(study::read_group({cnam(k)}));
            study::detrend_into(t);
            const std::vector<double> sd = climtest::index_sd(t);
            ASSERT_EQ(cyr(t), cyr(s));
            ASSERT_EQ(cfy(t), cfy(s));
            double m = 0.0, q = 0.0;
            for (int r = 1; r <= cyr(t); ++r)
                m += crn(r, t) / cyr(t);
            for (int r = 1; r <= cyr(t); ++r)
                q += (crn(r, t) - m) * (crn(r, t) - m);
            const double d = std::sqrt(q / (cyr(t) - 1));
            for (int r = 1; r <= cyr(t); ++r) {
                ASSERT_EQ(num(r, s), num(r, t));
                const double spread = k < 3 ? sd[r] / crn(r, t) : sd[r];
                EXPECT_NEAR(crn(r, s), (crn(r, t) - m) / d, 1e-9) << k << " " << r;
                EXPECT_NEAR(crn(r, s + 1), spread / d, 1e-9) << k << " " << r;
                EXPECT_NEAR(crn(r, s + 2), 2.0 * spread / std::sqrt(num(r, t)) / d, 1e-9) << k << " " << r;
            }
        }

        const auto lines = testsupport::lines_of(table);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "  Year Count  Zscore  StdDev   Error");
        std::size_t at = 1;
        for (int k = 1; k <= 3; ++k) {
            const int s = 3 * k - 2;
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at++], core::pad(wnam(20 + k), 20));
            double sum = 0.0, sq = 0.0;
            for (int r = 1; r <= cyr(s); ++r, ++at) {
                ASSERT_LT(at, lines.size());
                const std::string& l = lines[at];
                ASSERT_EQ(l.size(), 36u);
                const auto v = climtest::numbers(l);
                ASSERT_EQ(v.size(), 5u);
                EXPECT_EQ(v[0], cfy(s) + r - 1);
                EXPECT_EQ(v[1], num(r, s));
                EXPECT_NEAR(v[2], crn(r, s), 5e-4);
                EXPECT_NEAR(v[3], crn(r, s + 1), 5e-4);
                EXPECT_NEAR(v[4], crn(r, s + 2), 5e-4);
                sum += crn(r, s);
                sq += crn(r, s) * crn(r, s);
            }
            EXPECT_NEAR(sum / cyr(s), 0.0, 1e-12);
            EXPECT_NEAR(std::sqrt((sq - sum * sum / cyr(s)) / (cyr(s) - 1)), 1.0, 1e-12);
        }
        EXPECT_EQ(at, lines.size());
    }
    EXPECT_EQ(cfy(1), 350);
}

// The figure: bands from year 400 on (the first chronology starts in 350), one band line per
// year a chronology has in 400..2010, the title of the variant; "Save this plot" redraws it.
TEST_F(StdError, ThreePanelsFromYear400) {
    write_inputs();
    gfx::test::click(2800, 50);
    vantle::vantlev(53, 3);
    const auto bands = [] {
        std::vector<gfx::test::Line> r;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 7 && l.width == 4)
                r.push_back(l);
        return r;
    }();
    int expect = 0;
    for (int s : {1, 4, 7})
        for (int r = 1; r <= cyr(s); ++r)
            expect += cfy(s) + r - 1 >= 400;
    EXPECT_EQ(static_cast<int>(bands.size()), expect);
    // Panel a: the year 400 is the left edge of the frame (x 200).
    double left = 1e9;
    for (const auto& l : bands)
        if (l.y1 < 425.5)
            left = std::min(left, l.x1);
    EXPECT_NEAR(left, 200.0, 0.5);
    // Panel a at the year 400 (row 51): the band line from slot 3 down to minus slot 3, the
    // curve from slot 1 (y page = 425 - (v + 2.9) / 5.8 x 275).
    const auto page_y = [](double v) { return 425.0 - (v + 2.9) / 5.8 * 275.0; };
    bool band = false, curve = false;
    for (const auto& l : gfx::test::lines()) {
        if (std::abs(l.x1 - 200.0) > 0.5)
            continue;
        band |= l.colour == 7 && std::abs(l.y1 - page_y(crn(51, 3))) < 0.01 &&
                std::abs(l.y2 - page_y(-crn(51, 3))) < 0.01;
        curve |= l.colour == 15 && l.width == 1 && std::abs(l.y1 - page_y(crn(51, 1))) < 0.01;
    }
    EXPECT_TRUE(band);
    EXPECT_TRUE(curve);
    ASSERT_NE(gfx::test::find_text("One-curve RCS Chronologies"), nullptr);
    const auto* title = gfx::test::find_text("One-curve RCS Chronologies");
    EXPECT_EQ(title->x, 400);
    EXPECT_EQ(title->y, 70);
    const auto* err = gfx::test::find_text("2 Standard Errors");
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->x, 1600);
    EXPECT_EQ(err->y, 70);
    for (const auto& [label, y] : std::vector<std::pair<std::string, int>>{
             {"a) TRW 650 trees", 115}, {"b) TRW 130 trees", 455}, {"c) Adjusted MXD", 795}}) {
        const auto* t = gfx::test::find_text(label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->x, 800);
        EXPECT_EQ(t->y, y);
    }
    // No line (a curve, a band line, a grid line, a tick of the panel above) meets a title's
    // letters, their descenders a third of the height under the baseline included.
    for (const char* text : {"a) TRW 650 trees", "b) TRW 130 trees", "c) Adjusted MXD"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    EXPECT_TRUE(exists("S15.col"));

    // "Save this plot": the figure again, into a file well above an empty page's size.
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 53);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 4);
    EXPECT_GT(climtest::fs::file_size("vantle/irv53.eps"), 2 * climtest::fs::file_size("vantle/irv04.eps"));

    gfx::test::click(2800, 50);
    vantle::vantlev(54, 53);
    EXPECT_NE(gfx::test::find_text("Two-curve RCS Chronologies"), nullptr);
    EXPECT_TRUE(exists("S16.col"));
}

// The three panels on their fixed frames (x 400 to 2010 over 200-2800, z -2.9 to 2.9 in boxes
// 150-425, 490-765, 830-1105): a z-score or band far beyond the range is cut at its own panel's
// edge and never reaches the neighbouring panel or its title.
TEST_F(StdError, SpikesStayInTheirPanels) {
    write_inputs();
    gfx::test::click(2800, 50);
    vantle::vantlev(53, 3);
    // A row in the middle of each panel's drawn years (from 400 on).
    const auto mid_row = [](int s) { return (std::max(400, cfy(s)) - cfy(s) + 1 + cyr(s)) / 2; };
    const int ra = mid_row(1), rb = mid_row(4);
    ASSERT_EQ(okc(ra, 1), 1);
    ASSERT_EQ(okc(rb, 4), 1);
    crn(ra, 1) = 8.0;  // panel a: up through the top
    crn(ra, 3) = 6.0;  // and its band through both edges
    crn(rb, 4) = -8.0; // panel b: down towards panel c
    gfx::erase();
    vantle::tcompcd();
    const double top[] = {150, 490, 830}, bottom[] = {425, 765, 1105};
    double reach_a = 1e9, reach_b = -1e9;
    for (const auto& l : gfx::test::lines()) {
        const bool band = l.colour == 7, curve = l.colour == 15 && l.x1 != l.x2 && l.y1 != l.y2;
        if (!band && !curve)
            continue;
        const double mid = (l.y1 + l.y2) / 2;
        const int k = mid < 457.5 ? 0 : mid < 797.5 ? 1 : 2;
        for (double y : {l.y1, l.y2})
            EXPECT_TRUE(y >= top[k] - 1e-6 && y <= bottom[k] + 1e-6) << "panel " << k << " y " << y;
        for (double x : {l.x1, l.x2})
            EXPECT_TRUE(x >= 200.0 - 1e-6 && x <= 2800.0 + 1e-6) << x;
        if (curve && k == 0)
            reach_a = std::min({reach_a, l.y1, l.y2});
        if (curve && k == 1)
            reach_b = std::max({reach_b, l.y1, l.y2});
    }
    EXPECT_NEAR(reach_a, 150.0, 1e-6);
    EXPECT_NEAR(reach_b, 765.0, 1e-6);
}

// A missing raw file ends the study: its messages, no table, nothing drawn, also on "Save".
TEST_F(StdError, MissingFileEndsTheStudy) {
    write_inputs();
    climtest::fs::remove(torn("S88G0812.raw"));
    answer(2);
    ASSERT_FALSE(vantle::tcompc(1));
    testsupport::expect_ended("../../raw/torn/S88G0812.raw", "S15.col", vantle::tcompcd);
}

// A year without rings inside a chronology is missing: 0 in the three slots, count 0 in the
// table, no band line; a chronology without spread is not z-scored and its panel stays empty.
TEST_F(StdError, GapYearsAndAFlatChronology) {
    // Two groups of ring widths with the year 1960 between them.
    std::string text = fixtures::slurp([&] {
        climtest::write_trees(torn("alltrw.raw"), 6, 1900, 60, 0, 21, false);
        return torn("alltrw.raw");
    }());
    climtest::write_trees(torn("S88G0812.raw"), 6, 1961, 40, 0, 22, false);
    text += fixtures::slurp(torn("S88G0812.raw"));
    fixtures::write_file(torn("alltrw.raw"), text);
    // Identical constant densities: every index 1, no spread.
    std::string flat;
    for (int i = 0; i < 5; ++i)
        flat += fixtures::tucson("F" + std::to_string(i), 1950, std::vector<int>(30, 500), -9999);
    fixtures::write_file(torn("S88G1112A.mxd"), flat);

    answer();
    ASSERT_TRUE(vantle::tcompc(2));
    ASSERT_EQ(cfy(1), 1900);
    ASSERT_EQ(cyr(1), 101);
    EXPECT_EQ(num(61, 1), 0);
    for (int s : {1, 2, 3})
        EXPECT_EQ(crn(61, s), 0.0);
    EXPECT_NE(crn(60, 3), 0.0);
    EXPECT_FALSE(vantle::tcomp_done[3]);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"c) Adjusted MXD - fewer than 2 years or no spread, not z-scored"});
    const auto lines = testsupport::lines_of("S16.col");
    ASSERT_GT(lines.size(), 62u);
    EXPECT_EQ(lines[62], "  1960     0   0.000   0.000   0.000");
    EXPECT_EQ(lines.back(), core::pad("c) Adjusted MXD", 20));

    gfx::erase();
    vantle::tcompcd();
    std::vector<double> years;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 7 && l.width == 4)
            years.push_back(l.x1);
    // 100 band lines of panel a, none in panel c; none at 1960 (x = 200 + 1560 * 2600 / 1610).
    EXPECT_EQ(years.size(), 100u + static_cast<std::size_t>(cyr(4)));
    for (double x : years)
        EXPECT_GT(std::abs(x - (200.0 + 1560.0 * 2600.0 / 1610.0)), 0.5);
}

// Two years are enough to z-score: whatever their values, they become -1/sqrt(2) and +1/sqrt(2)
// (sample deviation over two values: their distance over sqrt(2)).
TEST_F(StdError, TwoYearChronologyIsZScored) {
    write_inputs();
    // Densities of 1950 from one tree, of 1951 from that tree and a younger one.
    fixtures::write_file(torn("S88G1112A.mxd"), fixtures::tucson("A", 1950, {500, 700}, -9999) +
                                                    fixtures::tucson("B", 1951, {400}, -9999));
    answer();
    ASSERT_TRUE(vantle::tcompc(1));
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_TRUE(vantle::tcomp_done[3]);
    ASSERT_EQ(cfy(7), 1950);
    ASSERT_EQ(cyr(7), 2);
    EXPECT_NEAR(std::abs(crn(1, 7)), 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(crn(1, 7) + crn(2, 7), 0.0, 1e-12);
    const auto lines = testsupport::lines_of("S15.col");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], core::pad("c) Adjusted MXD", 20));
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 20),
              crn(1, 7) < 0 ? "  1950     1  -0.707" : "  1950     1   0.707");
}

} // namespace
