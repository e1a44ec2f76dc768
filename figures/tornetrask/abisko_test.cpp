#include "figures/tornetrask/abisko.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_climate.h"

namespace {

using namespace detdata;
using climtest::fs::exists;

class Abisko : public climtest::TornTree {
  protected:
    // Ring widths in two groups, 560-about 660 and 1900-about 2012 (the years between have no
    // rings); densities 1905-about 2015.
    static void write_trees() {
        climtest::write_trees(torn("alltrw.raw"), 10, 560, 70, 30, 41, false);
        std::string text = fixtures::slurp(torn("alltrw.raw"));
        climtest::write_trees(torn("alltrw.raw"), 10, 1900, 90, 20, 42, false);
        fixtures::write_file(torn("alltrw.raw"), text + fixtures::slurp(torn("alltrw.raw")));
        climtest::write_trees(torn("S88G0812.raw"), 8, 1900, 60, 10, 43, false);
        climtest::write_trees(torn("S88G1112A.mxd"), 10, 1905, 90, 20, 44, true);
    }
    // Abisko 1990-2012 in tenths: month m of year y holds 10 m + (y * 37 % 11) - 5 (a wobble);
    // July missing in 1990 and 1991 (July starts 1992), 1995 without April to August, 1997
    // with May alone.
    static double abisko(int y, int m) {
        if ((m == 7 && y <= 1991) || (y == 1995 && m >= 4 && m <= 8) ||
            (y == 1997 && m >= 4 && m <= 8 && m != 5))
            return -999.0;
        return 10.0 * m + (y * 37 % 11) - 5.0;
    }
    static void write_climate() { climtest::write_met(torn("supp/abisko.dat"), 1990, 2012, abisko); }
};

// Mean and sample SD of v over the rows where use(r) holds.
template <class V, class U> std::pair<double, double> mean_sd(int n, V v, U use) {
    double s = 0.0, q = 0.0;
    int c = 0;
    for (int r = 1; r <= n; ++r)
        if (use(r)) {
            s += v(r);
            ++c;
        }
    const double m = s / c;
    for (int r = 1; r <= n; ++r)
        if (use(r))
            q += (v(r) - m) * (v(r) - m);
    return {m, std::sqrt(q / (c - 1))};
}

// The climate series from the file's months, cut at 2008 and z-scored over their present
// values; slots 21/27 and 23/29 at mean 0, SD 1 over their periods and perfectly correlated;
// the table with both climate spans; "S16.col" rewritten.
TEST_F(Abisko, ScalingsOverTheClimateYearsAndFrom600) {
    write_trees();
    write_climate();
    fixtures::write_file("S16.col", "old\n");
    ASSERT_TRUE(vantle::vantle5());
    EXPECT_NE(fixtures::slurp("S16.col"), "old\n");

    // July 1992-2008 and April-August 1990-2008, in degrees C before the z-scores.
    EXPECT_EQ(core::rtrim(mnam(1)), "July Temp");
    EXPECT_EQ(core::rtrim(mnam(2)), "April-August Temp");
    EXPECT_EQ(mfy(1), 1992);
    EXPECT_EQ(mly(1), 2008);
    EXPECT_EQ(myr(1), 17);
    EXPECT_EQ(mfy(2), 1990);
    EXPECT_EQ(mly(2), 2008);
    EXPECT_EQ(myr(2), 19);
    for (int k = 1; k <= 2; ++k) {
        std::vector<double> raw;
        for (int y = mfy(k); y <= 2008; ++y) {
            double s = 0.0;
            int c = 0;
            for (int m = k == 1 ? 7 : 4; m <= (k == 1 ? 7 : 8); ++m)
                if (abisko(y, m) != -999.0) {
                    s += abisko(y, m) / 10.0;
                    ++c;
                }
            raw.push_back(c > 0 ? s / c : -999.0);
        }
        const auto [m, d] = mean_sd(
            myr(k), [&](int r) { return raw[r - 1]; }, [&](int r) { return raw[r - 1] != -999.0; });
        for (int r = 1; r <= myr(k); ++r) {
            if (raw[r - 1] == -999.0) {
                EXPECT_EQ(okm(r, k), 0);
                EXPECT_EQ(met(r, k), -999.0);
            } else {
                EXPECT_NEAR(met(r, k), (raw[r - 1] - m) / d, 1e-9) << k << " " << r;
            }
        }
        EXPECT_EQ(okm(myr(k) + 1, k), 0);
    }
    EXPECT_EQ(okm(6, 2), 0); // 1995

    for (const auto& slots : {std::pair{1, 1}, std::pair{7, 2}}) {
        const int s = slots.first, k = slots.second; // the lambdas below capture s
        auto slot = [&](int t) { return [&, t](int r) { return crn(r, t); }; };
        auto present = [&](int lo, int hi) {
            return [&, lo, hi](int r) {
                const int y = cfy(s) + r - 1;
                return okc(r, s) == 1 && y >= lo && y <= hi;
            };
        };
        const auto [m1, d1] = mean_sd(cyr(s), slot(s + 20), present(mfy(k), 2008));
        EXPECT_NEAR(m1, 0.0, 1e-9) << s;
        EXPECT_NEAR(d1, 1.0, 1e-9) << s;
        const auto [m2, d2] = mean_sd(cyr(s), slot(s + 22), present(600, 9999));
        EXPECT_NEAR(m2, 0.0, 1e-9) << s;
        EXPECT_NEAR(d2, 1.0, 1e-9) << s;
        // Both are linear in slot s: perfectly correlated over all present rows.
        const auto all = present(-9999, 9999);
        const auto [a, sa] = mean_sd(cyr(s), slot(s + 20), all);
        const auto [b, sb] = mean_sd(cyr(s), slot(s + 22), all);
        double c = 0.0;
        int n = 0;
        for (int r = 1; r <= cyr(s); ++r)
            if (all(r)) {
                c += (crn(r, s + 20) - a) * (crn(r, s + 22) - b);
                ++n;
            }
        EXPECT_NEAR(c / (n - 1) / (sa * sb), 1.0, 1e-9) << s;
        // Row by row: slot s less its mean over each period, over its SD there (rows without
        // rings 0), the rows outside the period included.
        for (const auto& [t, lo, hi] : {std::tuple{s + 20, mfy(k), 2008}, std::tuple{s + 22, 600, 9999}}) {
            const auto [m, d] = mean_sd(cyr(s), slot(s), present(lo, hi));
            for (int r = 1; r <= cyr(s); ++r)
                EXPECT_NEAR(crn(r, t), okc(r, s) == 1 ? (crn(r, s) - m) / d : 0.0, 1e-9) << t << " " << r;
        }
    }
    // The ring-width chronology starts before 600, so the two periods differ.
    ASSERT_LT(cfy(1), 600);
    EXPECT_GT(std::abs(crn(1, 21) - crn(1, 23)), 1e-3);
    // The density chronology has every year: slots 28 and 30 are the 100-year splines of 27
    // and 29.
    for (int t : {27, 29}) {
        const int n = cyr(7);
        core::Vec1<double> v(n), g(n);
        for (int r = 1; r <= n; ++r) {
            ASSERT_EQ(okc(r, 7), 1);
            v(r) = crn(r, t);
        }
        stand::splinet(n, v, 100, g);
        for (int r = 1; r <= n; ++r)
            EXPECT_NEAR(crn(r, t + 1), g(r), 1e-9) << t << " " << r;
    }
    // A row without rings stays 0.
    const int gap = 800 - cfy(1) + 1;
    EXPECT_EQ(num(gap, 1), 0);
    for (int t : {21, 22, 23, 24})
        EXPECT_EQ(crn(gap, t), 0.0);

    const auto lines = testsupport::lines_of("S20.col");
    ASSERT_EQ(lines.size(), 7u + cyr(1) + 7u + cyr(7) + 2u + 19u);
    EXPECT_EQ(lines[5], "Normalised 600-2010");
    EXPECT_EQ(lines[7 + cyr(1) + 5], "Normalised 600-2008");
    const auto v = climtest::numbers(lines[7 + 100]);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], cfy(1) + 100);
    EXPECT_NEAR(v[2], crn(101, 1), 5e-4);
    EXPECT_NEAR(v[3], crn(101, 3), 5e-4);
    EXPECT_NEAR(v[4], crn(101, 22), 5e-4);
    EXPECT_NEAR(v[5], crn(101, 24), 5e-4);
    EXPECT_NEAR(v[6], crn(101, 21), 5e-4);
    const std::size_t clim = 7 + cyr(1) + 7 + cyr(7);
    EXPECT_EQ(lines[clim], "Mean July");
    EXPECT_EQ(lines[clim + 1], "Mean April-August");
    EXPECT_EQ(lines[clim + 2], fixtures::fmt("  1990-999.000%8.3f", met(1, 2)));
    EXPECT_EQ(lines[clim + 4], fixtures::fmt("  1992%8.3f%8.3f", met(1, 1), met(3, 2)));
    EXPECT_EQ(lines[clim + 7], fixtures::fmt("  1995%8.3f-999.000", met(4, 1)));
    EXPECT_EQ(lines.back(), fixtures::fmt("  2008%8.3f%8.3f", met(17, 1), met(19, 2)));
}

// The climate series as read, in degrees C before the study z-scores them: July with its gaps,
// April to August the mean of the months present.
TEST_F(Abisko, ClimateSeriesInDegrees) {
    write_climate();
    ASSERT_TRUE(vantle::read_aclim(1));
    EXPECT_EQ(mfy(1), 1992);
    EXPECT_EQ(myr(1), 21);
    EXPECT_EQ(mfy(2), 1990);
    EXPECT_EQ(myr(2), 23);
    for (int y = 1992; y <= 2012; ++y) {
        const bool gap = abisko(y, 7) == -999.0;
        EXPECT_EQ(okm(y - 1991, 1), gap ? 0 : 1) << y;
        if (!gap)
            EXPECT_DOUBLE_EQ(met(y - 1991, 1), abisko(y, 7) / 10.0) << y;
    }
    for (int y : {2000, 2012}) {
        double s = 0.0;
        for (int m = 4; m <= 8; ++m)
            s += abisko(y, m);
        EXPECT_NEAR(met(y - 1989, 2), s / 50.0, 1e-12) << y;
    }
    EXPECT_NEAR(met(8, 2), abisko(1997, 5) / 10.0, 1e-12);
    EXPECT_EQ(okm(6, 2), 0);

    // A file that ends one year past 2008 is cut as well.
    write_trees();
    climtest::write_met(torn("supp/abisko.dat"), 1990, 2009, abisko);
    ASSERT_TRUE(vantle::vantle5());
    EXPECT_EQ(mly(1), 2008);
    EXPECT_EQ(myr(2), 19);
    EXPECT_EQ(okm(20, 2), 0);
}

// Six panels; panel f at the April to August years; "Save this plot"; a missing climate file
// ends the study with nothing drawn.
TEST_F(Abisko, SixPanelsAndAMissingFile) {
    write_trees();
    write_climate();
    gfx::test::click(2800, 50);
    vantle::vantlev(57, 3);
    testsupport::expect_captions({
        {"2 RCS Chronologies", 250, 105, 15},
        {"2 Standard Errors", 1800, 105, 15},
        {"Normalised 1913-2008", 250, 710, 15},
        {"Normalised 600-2008", 250, 1030, 15},
        {"July Temp", 340, 1410, 9},
        {"April-August Temp", 1440, 1410, 9},
    });
    EXPECT_EQ(gfx::test::texts_with("MXD Chronology").size(), 4u);
    // Panels c and d stand apart, each legend above its frame: no grid line, curve or edge meets it.
    std::vector<std::tuple<std::string, int, int>> legends;
    for (const auto& t : gfx::test::texts())
        if (t.y == 710 || t.y == 1030) {
            legends.emplace_back(core::rtrim(t.text), t.x, t.y);
            EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text << " at " << t.y;
        }
    EXPECT_EQ(legends, (std::vector<std::tuple<std::string, int, int>>{{"TRW Chronology", 1000, 710},
                                                                       {"MXD Chronology", 1700, 710},
                                                                       {"Normalised 1913-2008", 250, 710},
                                                                       {"TRW Chronology", 1000, 1030},
                                                                       {"MXD Chronology", 1700, 1030},
                                                                       {"Normalised 600-2008", 250, 1030}}));
    // Where each chronology curve of panels c to f begins: slot 22 (c) and 24 (d) at the
    // ring widths' first year, slot 21 (e) at July's first year, slot 27 (f) at April-August's.
    struct Start {
        int slot, colour, width;
        double x, top, bottom, low, high;
    };
    const double x0 = 200.0 + (cfy(1) - 500) * 2200.0 / 1508.0;
    const Start curves[] = {{22, 9, 4, x0, 750, 1025, -2.9, 2.0},
                            {24, 9, 4, x0, 1070, 1345, -2.9, 2.0},
                            {21, 12, 1, 240, 1450, 1725, -2.9, 2.9},
                            {27, 12, 1, 1340, 1450, 1725, -2.9, 2.9}};
    for (const Start& st : curves) {
        const int s = st.slot < 27 ? 1 : 7;
        const int year = st.slot == 21 ? mfy(1) : st.slot == 27 ? mfy(2) : cfy(1);
        const double v = crn(year - cfy(s) + 1, st.slot);
        const double y = st.bottom - (v - st.low) / (st.high - st.low) * (st.bottom - st.top);
        bool found = false;
        for (const auto& l : gfx::test::lines())
            found |= l.colour == st.colour && l.width == st.width && std::abs(l.x1 - st.x) < 0.01 &&
                     std::abs(l.y1 - y) < 0.01;
        EXPECT_TRUE(found) << st.slot;
    }
    // Panel f starts at its own first year: the April to August line begins at its left edge.
    bool starts = false;
    for (const auto& l : gfx::test::lines())
        starts |= l.colour == 9 && l.width == 1 && l.y1 > 1450 && std::abs(l.x1 - 1340.0) < 0.5 &&
                  std::abs(l.x2 - (1340.0 + 1050.0 / 18.0)) < 0.5; // 1990 to 1991
    EXPECT_TRUE(starts);
    int bands = 0;
    for (const auto& l : gfx::test::lines())
        bands += l.colour == 7 && l.width == 4;
    int expect = 0;
    for (int s : {1, 7})
        for (int r = 1; r <= cyr(s); ++r)
            expect += okc(r, s) == 1 && cfy(s) + r - 1 <= 2008;
    EXPECT_EQ(bands, expect);

    gfx::test::click(2800, 50);
    vantle::vantlev(2, 57);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 4);
    EXPECT_GT(climtest::fs::file_size("vantle/irv57.eps"), 2 * climtest::fs::file_size("vantle/irv04.eps"));

    climtest::fs::remove(torn("supp/abisko.dat"));
    climtest::fs::remove("S20.col");
    fixtures::write_file("S16.col", "old\n"); // the chronologies' table of an earlier run stays
    answer(2);
    EXPECT_FALSE(vantle::vantle5());
    testsupport::expect_ended("../../raw/torn/supp/abisko.dat", "S20.col", vantle::vantle5d);
    EXPECT_EQ(fixtures::slurp("S16.col"), "old\n");
}

// Ring widths from 490: panels a and b begin at the year 500, the left edge, with the band of
// every present year from 500 to 2008 and the chronology from its value of 500 on.
TEST_F(Abisko, BandPanelsBeginAt500) {
    climtest::write_trees(torn("alltrw.raw"), 10, 490, 70, 30, 41, false);
    std::string text = fixtures::slurp(torn("alltrw.raw"));
    climtest::write_trees(torn("alltrw.raw"), 10, 1900, 90, 20, 42, false);
    fixtures::write_file(torn("alltrw.raw"), text + fixtures::slurp(torn("alltrw.raw")));
    climtest::write_trees(torn("S88G0812.raw"), 8, 1900, 60, 10, 43, false);
    climtest::write_trees(torn("S88G1112A.mxd"), 10, 1905, 90, 20, 44, true);
    write_climate();
    ASSERT_TRUE(vantle::vantle5());
    gfx::erase();
    vantle::vantle5d();
    ASSERT_EQ(cfy(1), 490);
    int bands = 0;
    for (const auto& l : gfx::test::lines())
        bands += l.colour == 7 && l.width == 4;
    int expect = 0;
    for (int s : {1, 7})
        for (int r = 1; r <= cyr(s); ++r) {
            const int y = cfy(s) + r - 1;
            expect += okc(r, s) == 1 && y >= 500 && y <= 2008;
        }
    EXPECT_EQ(bands, expect);
    // Panel a (150-425, values -2.9 to 2.9): the chronology's first segment joins 500 and 501.
    const double y500 = 425.0 - (crn(11, 1) + 2.9) / 5.8 * 275.0;
    const double y501 = 425.0 - (crn(12, 1) + 2.9) / 5.8 * 275.0;
    bool first = false;
    for (const auto& l : gfx::test::lines())
        first |= l.colour == 9 && l.width == 1 && std::abs(l.x1 - 200.0) < 0.01 &&
                 std::abs(l.y1 - y500) < 0.01 && std::abs(l.x2 - (200.0 + 2200.0 / 1508.0)) < 0.01 &&
                 std::abs(l.y2 - y501) < 0.01;
    EXPECT_TRUE(first);
}

} // namespace
