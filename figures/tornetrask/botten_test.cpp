#include "figures/tornetrask/botten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_climate.h"

namespace {

using namespace detdata;
using climtest::fs::exists;

class Botten : public climtest::TornTree {
  protected:
    // Bottenviken 1990-2000 in tenths: month m of year y holds 30 + 10 m + (y - 1990), that is
    // 3 + m + (y - 1990) / 10 degrees. May 1990 missing (May starts 1991), August 2000 missing
    // (August ends 1999), 1995 without any of May to August, 1997 with July alone.
    static void write_climate() {
        climtest::write_met(torn("supp/BottenT.dat"), 1990, 2000, [](int y, int m) {
            if ((y == 1990 && m == 5) || (y == 2000 && m == 8) || (y == 1995 && m >= 5 && m <= 8) ||
                (y == 1997 && m >= 5 && m <= 8 && m != 7))
                return -999.0;
            return 30.0 + 10.0 * m + (y - 1990);
        });
    }
    static void write_trees() {
        climtest::write_trees(torn("alltrw.raw"), 10, 1940, 60, 15, 31, false);
        climtest::write_trees(torn("S88G1112A.mxd"), 10, 1945, 60, 12, 32, true);
    }
};

// Three identical flat series a file (too few for a spread): index 1.0 everywhere, so the
// reconstructions are slope + intercept, bands of width 0 at the mean, a flat low pass.
TEST_F(Botten, IndexOneGivesTheCalibrationConstants) {
    std::string trw, mxd;
    for (int i = 0; i < 3; ++i) {
        trw += fixtures::tucson("W" + std::to_string(i), 1950, std::vector<int>(40, 150), 999);
        mxd += fixtures::tucson("D" + std::to_string(i), 1960, std::vector<int>(40, 600), -9999);
    }
    fixtures::write_file(torn("alltrw.raw"), trw);
    fixtures::write_file(torn("S88G1112A.mxd"), mxd);
    write_climate();
    ASSERT_TRUE(vantle::botten());
    for (const auto& [s, value] : {std::pair{1, 9.91226}, std::pair{4, 9.96272}}) {
        ASSERT_EQ(cyr(s), 40);
        for (int r = 1; r <= 40; ++r) {
            EXPECT_NEAR(crn(r, s), value, 1e-9) << s << " " << r;
            EXPECT_NEAR(crn(r, s + 1), value, 1e-9);
            EXPECT_NEAR(crn(r, s + 2), value, 1e-9);
            EXPECT_NEAR(crn(r, s == 1 ? 7 : 8), value, 1e-9);
        }
    }
}

// The seasonal series hand-worked, the table's blocks, the RMS errors against a computation
// here, and bands symmetric about the long-term mean two standard errors (from the indices) wide.
TEST_F(Botten, SeasonalSeriesBandsAndTable) {
    write_trees();
    write_climate();
    ASSERT_TRUE(vantle::botten());
    EXPECT_EQ(core::rtrim(mnam(1)), "May-August Temp");
    EXPECT_EQ(mfy(1), 1990);
    EXPECT_EQ(mly(1), 2000);
    EXPECT_EQ(myr(1), 11);
    const std::vector<double> season = {10.0, 9.6, 9.7, 9.8, 9.9, -999.0, 10.1, 10.7, 10.3, 10.4, 10.0};
    for (int r = 1; r <= 11; ++r) {
        EXPECT_NEAR(met(r, 1), season[r - 1], 1e-9) << r;
        EXPECT_EQ(okm(r, 1), r == 6 ? 0 : 1) << r;
    }

    // Bands: centre the mean of the reconstruction, half-width 2 a SE; the store holds the
    // density series, whose spread is the indices' standard deviation itself.
    for (int s : {1, 4}) {
        double m = 0.0;
        for (int r = 1; r <= cyr(s); ++r)
            m += crn(r, s) / cyr(s);
        for (int r = 1; r <= cyr(s); ++r)
            EXPECT_NEAR((crn(r, s + 1) + crn(r, s + 2)) / 2.0, m, 1e-9) << s << " " << r;
    }
    const std::vector<double> sd = climtest::index_sd(4);
    for (int r = 1; r <= cyr(4); ++r)
        EXPECT_NEAR((crn(r, 5) - crn(r, 6)) / 2.0, 2.0 * vantle::kMxdSlope * sd[r] / std::sqrt(num(r, 4)),
                    1e-9);

    // RMS errors over the ten years with a seasonal value.
    auto rms = [&](int s) {
        double q = 0.0;
        for (int r = 1; r <= 11; ++r)
            if (r != 6) {
                const double d = season[r - 1] - crn(1989 + r - cfy(s) + 1, s);
                q += d * d;
            }
        return std::sqrt(q / 10.0);
    };
    const auto lines = testsupport::lines_of("Fig5.col");
    ASSERT_EQ(lines.size(), 5u + cyr(1) + 5u + cyr(4) + 1u + 11u + 1u);
    EXPECT_EQ(lines[0], "TRW 650 Trees");
    EXPECT_EQ(lines[3], "TRW 2 Standard Errors");
    const std::size_t mxd = 5 + cyr(1);
    EXPECT_EQ(lines[mxd], "MXD 130 Trees");
    EXPECT_EQ(lines[mxd + 4], "MXD 10-year Low Pass");
    for (int r = 1; r <= cyr(4); ++r) {
        const auto v = climtest::numbers(lines[mxd + 4 + r]);
        ASSERT_EQ(v.size(), 5u);
        EXPECT_EQ(v[0], cfy(4) + r - 1);
        EXPECT_NEAR(v[2], crn(r, 4), 5e-4);
        EXPECT_NEAR(v[3], 2.0 * vantle::kMxdSlope * sd[r] / std::sqrt(num(r, 4)), 5e-4);
        EXPECT_NEAR(v[4], crn(r, 8), 5e-4);
    }
    const std::size_t bot = mxd + 5 + cyr(4);
    EXPECT_EQ(lines[bot], "Bottenviken, Mean May to August");
    EXPECT_EQ(lines[bot + 1], "  1990  10.000");
    EXPECT_EQ(lines[bot + 6], "  1995-999.000");
    const std::string last = fixtures::fmt("RMSerror MXD=%8.3f  TRW=%8.3f", rms(4), rms(1));
    EXPECT_EQ(lines.back(), last);
    EXPECT_NEAR(vantle::rms_error(4), rms(4), 1e-12);
    EXPECT_NEAR(vantle::rms_error(1), rms(1), 1e-12);
}

// The ring-width side against the chronology built again here: the reconstruction is
// 2.77038 x index + 7.14188, the band's half-width 2 x 2.77038 x the indices' standard
// deviation / the index of the year / sqrt(count), the low pass the 10-year spline.
TEST_F(Botten, RingWidthBandsAndLowPass) {
    write_trees();
    write_climate();
    ASSERT_TRUE(vantle::botten());
    const int n = cyr(1);
    ASSERT_TRUE(study::read_group({cnam(1)}));
    study::detrend_into(61);
    ASSERT_EQ(cyr(61), n);
    ASSERT_EQ(cfy(61), cfy(1));
    const std::vector<double> sd = climtest::index_sd(61);
    core::Vec1<double> rec(n), low(n);
    for (int r = 1; r <= n; ++r) {
        ASSERT_EQ(okc(r, 1), 1);
        rec(r) = 2.77038 * crn(r, 61) + 7.14188;
        EXPECT_NEAR(crn(r, 1), rec(r), 1e-9) << r;
        EXPECT_NEAR((crn(r, 2) - crn(r, 3)) / 2.0, 2.0 * 2.77038 * sd[r] / crn(r, 61) / std::sqrt(num(r, 61)),
                    1e-9)
            << r;
    }
    stand::splinet(n, rec, 10, low);
    for (int r = 1; r <= n; ++r)
        EXPECT_NEAR(crn(r, 7), low(r), 1e-9) << r;
}

// The figure from its own first years (after 500) to 2010 at most; panel d breaks at 1995; "Save this plot".
TEST_F(Botten, FivePanels) {
    write_trees();
    write_climate();
    gfx::test::click(2800, 50);
    vantle::vantlev(65, 3);
    int bands = 0;
    for (const auto& l : gfx::test::lines())
        bands += l.colour == 7 && l.width == 4;
    int expect = 0;
    for (int s : {1, 4})
        for (int r = 1; r <= cyr(s); ++r)
            expect += cfy(s) + r - 1 <= 2010;
    ASSERT_GT(cly(4), 2010);
    EXPECT_EQ(bands, expect);
    testsupport::expect_captions({
        {"Two RCS Curve Chronologies", 250, 105, 15},
        {"2.0 Standard Errors", 1800, 105, 15},
        {"10-year Low-pass Filtered", 250, 860, 15},
    });
    // Where each curve begins: the low passes (slots 7, 8) in panel c at their first years, the
    // reconstructions (slots 1, 4) in panels d and e at the seasonal series' first year, 1990;
    // panel a's first band line from slot 2 to slot 3.
    struct Start {
        int slot, s, colour, width;
        double x, top, bottom;
    };
    const auto x_of = [](int year) { return 200.0 + (year - 500) * 2200.0 / 1510.0; };
    const Start curves[] = {{7, 1, 9, 4, x_of(cfy(1)), 830, 1160},
                            {8, 4, 12, 4, x_of(cfy(4)), 830, 1160},
                            {1, 1, 9, 1, 200, 1330, 1660},
                            {4, 4, 12, 1, 1350, 1330, 1660}};
    const auto page_y = [](double v, double top, double bottom) {
        return bottom - (v - 7.5) / 4.8 * (bottom - top);
    };
    for (const Start& st : curves) {
        const int year = st.width == 4 ? cfy(st.s) : 1990;
        const double y = page_y(crn(year - cfy(st.s) + 1, st.slot), st.top, st.bottom);
        bool found = false;
        for (const auto& l : gfx::test::lines())
            found |= l.colour == st.colour && l.width == st.width && std::abs(l.x1 - st.x) < 0.01 &&
                     std::abs(l.y1 - y) < 0.01;
        EXPECT_TRUE(found) << st.slot;
    }
    bool band = false;
    for (const auto& l : gfx::test::lines())
        band |= l.colour == 7 && std::abs(l.x1 - x_of(cfy(1))) < 0.01 &&
                std::abs(l.y1 - page_y(crn(1, 2), 150, 480)) < 0.01 &&
                std::abs(l.y2 - page_y(crn(1, 3), 150, 480)) < 0.01;
    EXPECT_TRUE(band);
    EXPECT_EQ(gfx::test::texts_with("May-August Temp").size(), 2u);
    EXPECT_EQ(gfx::test::texts_with("TRW Chronology").size(), 3u);
    // The legends inside panels a to c lie between grid lines: none meets one.
    for (const auto& t : gfx::test::texts())
        if (t.y < 1330)
            EXPECT_EQ(testsupport::lines_touching(t, testsupport::grid_or_tick), std::vector<std::string>{})
                << t.text << " at " << t.x << "," << t.y;
    // Panel d: the seasonal series in colour 15 and width 1 between x 200 and 1240: eight
    // segments, none touching 1995.
    const double x1995 = 200.0 + 5.0 * 1040.0 / 10.0;
    int segments = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 15 && l.width == 1 && l.y1 > 1330 && l.y1 < 1660 && l.x1 < 1240 && l.x1 != l.x2 &&
            l.y1 != l.y2) {
            ++segments;
            EXPECT_GT(std::abs(l.x1 - x1995), 1.0);
            EXPECT_GT(std::abs(l.x2 - x1995), 1.0);
        }
    EXPECT_EQ(segments, 8);

    gfx::test::click(2800, 50);
    vantle::vantlev(2, 65);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 4);
    EXPECT_GT(climtest::fs::file_size("vantle/irv65.eps"), 2 * climtest::fs::file_size("vantle/irv04.eps"));
}

// A missing climate file ends the study after the reader's message: no table, no figure.
TEST_F(Botten, MissingClimateFileEndsTheStudy) {
    write_trees();
    answer(2);
    EXPECT_FALSE(vantle::botten());
    testsupport::expect_ended("../../raw/torn/supp/BottenT.dat", "Fig5.col", vantle::bottend);
}

// The RMS error hand-worked: the climate years 2001-2004 (2004 missing) against a chronology of
// 2002-2003 whose last row is a climate year, one of 2003-2004 (2004 has no climate value) and one
// before the climate years (no pair).
TEST_F(Botten, RmsErrorOverTheCommonPresentYears) {
    struct Case {
        int first;
        std::vector<double> values;
        double want;
    };
    const Case cases[] = {{2002, {5.0, 7.0}, std::sqrt((9.0 + 16.0) / 2.0)},
                          {2003, {1.0, 9.0}, 2.0},
                          {1999, {1.0, 1.0}, -999.0}};
    mfy(1) = 2001;
    mly(1) = 2004;
    myr(1) = 4;
    for (int r = 1; r <= 4; ++r) {
        met(r, 1) = r;
        okm(r, 1) = r < 4 ? 1 : 0;
    }
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.values.size());
        cfy(4) = c.first;
        cly(4) = c.first + n - 1;
        cyr(4) = n;
        for (int r = 1; r <= n; ++r) {
            crn(r, 4) = c.values[static_cast<std::size_t>(r - 1)];
            okc(r, 4) = 1;
        }
        EXPECT_DOUBLE_EQ(vantle::rms_error(4), c.want) << c.first;
    }
}

} // namespace
