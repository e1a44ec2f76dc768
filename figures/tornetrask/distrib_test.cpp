#include "figures/tornetrask/distrib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"

namespace {

using namespace detdata;
using ttest::Ser;
using ttest::wave;

class Distrib : public ttest::TornTest {};

// Year statistics from the indices dx left in the store, computed apart from the study.
struct Year {
    int count = 0;
    double sum = 0.0, sq = 0.0;
};
std::map<int, Year> years_of_store() {
    std::map<int, Year> m;
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1;
            Year& y = m[fy(i) + k - 1];
            if (xok(p) == 1) {
                y.count += 1;
                y.sum += dx(p);
                y.sq += dx(p) * dx(p);
            }
        }
    return m;
}

// Series of the ring-width set: three from 1900, a fourth from 1905 (the first year with four
// series), all to 1950; one more alone in 1953-1960 (1951 and 1952 without rings).
std::vector<Ser> staggered() {
    return {{"T1", 1900, wave(51, 1200, 1, 8)},
            {"T2", 1900, wave(51, 900, 2, 5)},
            {"T3", 1900, wave(51, 1500, 3, 10)},
            {"T4", 1905, wave(46, 1100, 1, 6)},
            {"T5", 1953, wave(8, 800, 2, 0)}};
}

TEST_F(Distrib, TrimmedYearsAgainstIndependentStatistics) {
    ttest::raw("raw/torn/S88G0812.raw", staggered());
    vantle::tornsd(1);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::rtrim(wnam(22)), "S13.col");
    EXPECT_EQ(core::rtrim(cnam(21)), "a) 2 RCS Curve Chronology");
    EXPECT_EQ(cfy(1), 1905);
    EXPECT_EQ(cly(1), 1960);
    ASSERT_EQ(cyr(1), 56);
    EXPECT_EQ(cf, 1);

    auto stats = years_of_store();
    struct Row {
        int year, count;
        double mean, sd, scaled;
    };
    std::vector<Row> rows;
    for (int y = 1905; y <= 1960; ++y) {
        const Year& s = stats[y];
        Row r{y, s.count, 0.0, 0.0, 0.0};
        if (s.count > 0) {
            r.mean = s.sum / s.count;
            const double q = std::max(s.sq - r.mean * s.sum, 0.001);
            r.sd = s.count > 1 ? std::sqrt(q / (s.count - 1)) : 0.0;
            r.scaled = r.sd / r.mean;
        }
        rows.push_back(r);
    }
    // Sorted by mean, equal means the later year first.
    std::vector<Row> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
        return a.mean < b.mean || (a.mean == b.mean && a.year > b.year);
    });

    auto lines = testsupport::lines_of("S13.col");
    ASSERT_EQ(lines.size(), 5u + 56u);
    EXPECT_EQ(lines[0], "Count");
    EXPECT_EQ(lines[1], "Index");
    EXPECT_EQ(lines[2], "St Dev by year");
    EXPECT_EQ(lines[3], "St Dev sorted");
    EXPECT_EQ(lines[4], "St Dev scaled");
    for (int k = 1; k <= 56; ++k) {
        const Row& r = rows[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(crn(k, 2), r.mean, 1e-12) << r.year;
        EXPECT_EQ(num(k, 2), r.count) << r.year;
        EXPECT_NEAR(crn(k, 3), r.sd, 1e-12) << r.year;
        EXPECT_NEAR(crn(k, 4), sorted[static_cast<std::size_t>(k - 1)].sd, 1e-12) << k;
        EXPECT_NEAR(crn(k, 5), r.scaled, 1e-12) << r.year;
        EXPECT_EQ(okc(k, 2), r.count > 0 ? 1 : 0) << r.year;
        EXPECT_EQ(okc(k, 3), okc(k, 2));
        EXPECT_EQ(okc(k, 5), okc(k, 2));
        EXPECT_EQ(lines[static_cast<std::size_t>(k + 4)],
                  fixtures::fmt("%6d%6d%8.3f%8.3f%8.3f%8.3f", r.year, r.count, r.mean, r.sd,
                                sorted[static_cast<std::size_t>(k - 1)].sd, r.scaled))
            << r.year;
    }
    // The first kept year has four series; 1951 and 1952 are empty; 1953 on, one series.
    EXPECT_EQ(num(1, 2), 4);
    EXPECT_EQ(num(4, 2), 3 + 1);
    EXPECT_EQ(num(47, 2), 0);
    EXPECT_EQ(lines[5 + 46], "  1951     0   0.000   0.000" + lines[5 + 46].substr(28, 8) + "   0.000");
    EXPECT_EQ(num(49, 2), 1);
    EXPECT_DOUBLE_EQ(crn(49, 3), 0.0);
    // Slot 1 moved with the others: its row 1 is the chronology's year 1905.
    EXPECT_EQ(num(1, 1), 4);
    EXPECT_EQ(okc(47, 1), 0);
}

// The panels' frames: bars of panels b to d stand on the bottom of their boxes and reach the
// value on the variant's scale (0 to 1.5 or 0.4 over 230 page units); the mean index of panel a
// on 0.1 to 2.0 or 0.7 to 1.35 over 240; the year axis spans 200 to 2400.
TEST_F(Distrib, PanelScalesOfBothVariants) {
    ttest::raw("raw/torn/S88G0812.raw", staggered());
    ttest::raw("raw/torn/S88G1112A.mxd", staggered());
    for (int variant = 1; variant <= 2; ++variant) {
        vantle::tornsd(variant);
        ASSERT_EQ(cfy(1), 1905);
        gfx::erase();
        vantle::tornsdd(variant);
        const double span = cly(1) - cfy(1);
        auto page_x = [&](int year) { return 200.0 + (year - cfy(1)) * 2200.0 / span; };
        const double top = variant == 1 ? 1.5 : 0.4;
        const int bottoms[] = {670, 950, 1230};
        for (int p = 0; p < 3; ++p) {
            const int slot = 3 + p;
            int bars = 0;
            for (const auto& l : gfx::test::lines())
                if (l.colour == 7 && l.width == 4 && std::abs(l.y1 - bottoms[p]) < 0.01 &&
                    std::abs(l.x1 - page_x(1906)) < 0.01) {
                    ++bars;
                    EXPECT_NEAR(l.y2, bottoms[p] - std::min(crn(2, slot), top) / top * 230.0, 0.01)
                        << variant << " " << slot;
                }
            EXPECT_EQ(bars, 1) << variant << " " << slot;
            // The title above its frame, clear of the panel above: no bar, grid line or edge meets it.
            const char* titles[] = {"b) By Calendar Year", "c) Sorted on Index (not year)",
                                    "d) Scaled by Index"};
            const auto* t = gfx::test::find_text(titles[p]);
            ASSERT_NE(t, nullptr) << titles[p];
            EXPECT_EQ(t->x, 1100);
            EXPECT_EQ(t->y, bottoms[p] - 270) << titles[p];
            EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << titles[p];
        }
        const double lo = variant == 1 ? 0.1 : 0.7, hi = variant == 1 ? 2.0 : 1.35;
        int means = 0;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 15 && std::abs(l.x1 - page_x(1905)) < 0.01 &&
                std::abs(l.x2 - page_x(1906)) < 0.01) {
                ++means;
                EXPECT_NEAR(l.y1, 380.0 - (crn(1, 2) - lo) / (hi - lo) * 240.0, 0.01) << variant;
            }
        EXPECT_EQ(means, 1) << variant;
    }
}

// Equal indices in every year: identical trees give each year the floor of the squared
// deviations, sqrt(0.001 / (count - 1)).
TEST_F(Distrib, EqualIndicesTakeTheFloor) {
    std::vector<Ser> s;
    for (int t = 1; t <= 5; ++t)
        s.push_back({"E" + std::to_string(t), 1800, wave(40, 600, 1, 2)});
    ttest::raw("raw/torn/S88G1112A.mxd", s);
    vantle::tornsd(2);
    EXPECT_EQ(core::rtrim(wnam(21)), "S88G1112A.mxd MXD");
    ASSERT_EQ(cyr(1), 40);
    for (int r = 1; r <= 40; ++r) {
        EXPECT_EQ(num(r, 2), 5);
        EXPECT_NEAR(crn(r, 3), std::sqrt(0.001 / 4), 1e-12) << r;
    }
    EXPECT_EQ(testsupport::lines_of("S14.col").size(), 45u);
}

// Under four series in every year: titles only, empty frames; missing input: the message, no
// table and nothing drawn.
TEST_F(Distrib, NoYearOfFourSeriesAndMissingInput) {
    ttest::raw("raw/torn/S88G0812.raw",
               {{"A", 1900, wave(30, 1000)}, {"B", 1900, wave(30, 900, 2)}, {"C", 1910, wave(30, 1100, 3)}});
    vantle::tornsd(1);
    EXPECT_EQ(cyr(1), 0);
    EXPECT_EQ(testsupport::lines_of("S13.col").size(), 5u);
    gfx::erase();
    vantle::tornsdd(1);
    EXPECT_NE(gfx::test::find_text("d) Scaled by Index"), nullptr);
    for (const auto& l : gfx::test::lines())
        EXPECT_FALSE(l.colour == 7 && l.width == 4) << "a bar in an empty figure";

    answer(2);
    vantle::tornsd(2);
    testsupport::expect_ended("../../raw/torn/S88G1112A.mxd", "S14.col", [] { vantle::tornsdd(2); });
}

} // namespace
