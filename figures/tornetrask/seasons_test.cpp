#include "figures/tornetrask/seasons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/torn_climate.h"

namespace {

using namespace detdata;
using climtest::fs::exists;

// The months of every centre and length, from the table of offsets by length.
TEST(SeasonMonths, EveryCentreAndLength) {
    const std::vector<std::vector<int>> offsets = {{0},
                                                   {-1, 0},
                                                   {-1, 0, 1},
                                                   {-2, -1, 0, 1},
                                                   {-2, -1, 0, 1, 2},
                                                   {-3, -2, -1, 0, 1, 2},
                                                   {-3, -2, -1, 0, 1, 2, 3},
                                                   {-4, -3, -2, -1, 0, 1, 2, 3}};
    for (int l = 1; l <= 8; ++l)
        for (int m = 1; m <= 12; ++m) {
            std::vector<int> expect;
            for (int o : offsets[static_cast<std::size_t>(l - 1)])
                expect.push_back(m + o);
            EXPECT_EQ(vantle::season_months(m, l), expect) << m << " " << l;
        }
    // December of the previous year, January, February; October to January of the next year.
    EXPECT_EQ(vantle::season_months(1, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(vantle::season_months(12, 4), (std::vector<int>{10, 11, 12, 13}));
}

TEST(SeasonMonths, HundredthsAndColourClasses) {
    EXPECT_EQ(vantle::hundredths(0.125), 13);
    EXPECT_EQ(vantle::hundredths(-0.125), -13);
    EXPECT_EQ(vantle::hundredths(0.1249), 12);
    EXPECT_EQ(vantle::hundredths(1.0), 100);
    const std::pair<int, int> classes[] = {{-999, 0}, {-50, 1}, {0, 1},  {19, 1}, {20, 2},
                                           {29, 2},   {70, 7},  {79, 7}, {80, 8}, {100, 8}};
    for (const auto& [v, k] : classes)
        EXPECT_EQ(vantle::season_class(v), k) << v;
}

// Monthly values in tenths: a wobble by year and month; -999 where `missing` says so.
using Missing = std::function<bool(int, int)>;
double climate(int y, int m, const Missing& missing) {
    if (missing(y, m))
        return -999.0;
    return 10.0 * m + ((y * 31 + m * 17) % 23) - 11.0;
}
// Abisko 1913-2012: March starts 1916 (three leading missing years), a missing June 1950,
// 1951 without May to August. Bottenviken 1900-2006, January 1960 missing.
bool abisko_missing(int y, int m) {
    return (m == 3 && y < 1916) || (y == 1950 && m == 6) || (y == 1951 && m >= 5 && m <= 8);
}
bool botten_missing(int y, int m) { return y == 1960 && m == 1; }

double chron_value(int c, int y) { return 1.0 + 0.05 * ((y * (c == 1 ? 13 : 7)) % 9 - 4) + 0.001 * (y % 5); }

class Seasons : public climtest::TornTree {
  protected:
    void write_inputs(int trw_first, int trw_last, int mxd_first, int mxd_last) {
        std::vector<double> a, b;
        for (int y = trw_first; y <= trw_last; ++y)
            a.push_back(chron_value(1, y));
        for (int y = mxd_first; y <= mxd_last; ++y)
            b.push_back(chron_value(2, y));
        fixtures::write_file(torn("supp/torncrns.crn"), climtest::index_block("Torn TRW", trw_first, a) +
                                                            climtest::index_block("Torn MXD", mxd_first, b));
        climtest::write_met(torn("supp/abisko.dat"), 1913, 2012,
                            [](int y, int m) { return climate(y, m, abisko_missing); });
        climtest::write_met(torn("supp/BottenT.dat"), 1900, 2006,
                            [](int y, int m) { return climate(y, m, botten_missing); });
    }
};

// 100 x the correlation of chronology c with the season (m, l) of a file, computed here from
// the file's values: years of the common period first..last, no value for a season reaching
// into the year before `first` or after `last`.
int expected(int c, int first, int last, const Missing& missing, double scale, int m, int l) {
    std::vector<double> xs, ys;
    for (int y = first; y <= last; ++y) {
        double s = 0.0;
        int n = 0;
        bool outside = false;
        for (int q : vantle::season_months(m, l)) {
            const int year = y + (q < 1 ? -1 : q > 12 ? 1 : 0);
            const int month = q < 1 ? q + 12 : q > 12 ? q - 12 : q;
            if (year < first || year > last)
                outside = true;
            else if (!missing(year, month)) {
                s += climate(year, month, missing) * scale;
                ++n;
            }
        }
        if (outside || n == 0)
            continue;
        xs.push_back(chron_value(c, y));
        ys.push_back(s / n);
    }
    if (xs.size() < 5)
        return -999;
    double mx = 0.0, my = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        mx += xs[i] / static_cast<double>(xs.size());
        my += ys[i] / static_cast<double>(xs.size());
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
        syy += (ys[i] - my) * (ys[i] - my);
    }
    return static_cast<int>(std::lround(100.0 * sxy / std::sqrt(sxx * syy)));
}

// The four tables against a computation here; the store after the alignment; "S19.col".
TEST_F(Seasons, FourTablesAgainstAnIndependentComputation) {
    write_inputs(1905, 1999, 1920, 2005);
    ASSERT_TRUE(vantle::season());
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(cly(1), 1999);
    EXPECT_EQ(cfy(2), 1920);
    EXPECT_EQ(mcf, 24);
    EXPECT_EQ(mfil, 2);
    EXPECT_EQ(fm, 1900);
    EXPECT_EQ(lm, 2008);
    EXPECT_EQ(core::rtrim(cnam(8)), "Bottenviken Temperature (1860-2006)");
    // March of Abisko moved 3 rows: missing rows 1-3, its first value (1916) in row 4.
    EXPECT_EQ(mfy(3), 1913);
    EXPECT_EQ(mly(3), 2008);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(okm(r, 3), 0);
        EXPECT_EQ(met(r, 3), -999.0);
    }
    EXPECT_EQ(met(4, 3), climate(1916, 3, abisko_missing));
    EXPECT_EQ(met(96, 3), climate(2008, 3, abisko_missing));
    EXPECT_EQ(okm(97, 3), 0);
    EXPECT_EQ(mly(1), 2008);

    struct Table {
        int c, f;
        int first, last;
        Missing missing;
        double scale;
    };
    const Table tables[] = {{1, 1, 1913, 1999, abisko_missing, 1.0},
                            {1, 2, 1905, 1999, botten_missing, 0.1},
                            {2, 1, 1920, 2005, abisko_missing, 1.0},
                            {2, 2, 1920, 2005, botten_missing, 0.1}};
    for (const Table& t : tables)
        for (int l = 1; l <= 8; ++l)
            for (int m = 1; m <= 12; ++m)
                EXPECT_EQ(num(20 * t.f + m - 1, 20 * t.c + l - 1),
                          expected(t.c, t.first, t.last, t.missing, t.scale, m, l))
                    << t.c << " " << t.f << " " << m << " " << l;

    const auto lines = testsupport::lines_of("S19.col");
    ASSERT_EQ(lines.size(), 4u * 27u);
    EXPECT_EQ(lines[0], core::pad("Torn TRW", 20) + "  " + core::pad("../../raw/torn/supp/abisko.dat", 60));
    EXPECT_EQ(lines[3], fixtures::fmt("%6d%6d%6d%8.1f%8.1f%8.1f%8.1f%8.1f%8.1f", 3, 1913, 2008, -999.0,
                                      -999.0, -999.0, climate(1916, 3, abisko_missing),
                                      climate(1917, 3, abisko_missing), climate(1918, 3, abisko_missing)));
    EXPECT_EQ(lines[13], "");
    std::string jan = "Jan";
    for (int l = 1; l <= 8; ++l)
        jan += fixtures::fmt("%4d", num(20, 19 + l));
    EXPECT_EQ(lines[14], jan);
    EXPECT_EQ(lines[26], "");
    EXPECT_EQ(lines[27].substr(22), core::pad("../../raw/torn/supp/BottenT.dat", 60));
    EXPECT_EQ(lines[27 + 1].substr(0, 18), "    13  1900  2006");
    EXPECT_EQ(lines[54].substr(0, 20), core::pad("Torn MXD", 20));
}

// The figure: 384 boxes in "zzzz.prn" at the corners of the layout, -999 as class 0 in colour
// 7 with "***"; the titles; "Save this plot" writes the file again.
TEST_F(Seasons, FourGridsAndTheBoxFile) {
    write_inputs(1905, 1999, 1920, 2005);
    gfx::test::click(2800, 50);
    vantle::vantlev(56, 3);
    auto lines = testsupport::lines_of("zzzz.prn");
    ASSERT_EQ(lines.size(), 384u);
    // First line: slot 1, Abisko, length 1, January; 97th: slot 1, Bottenviken, length 1,
    // January; last: slot 2, Bottenviken, length 8, December.
    auto items = [&](std::size_t i) { return climtest::numbers(lines[i]); };
    const int v1 = num(20, 20);
    EXPECT_EQ(lines[0], fixtures::fmt("%6d%6d%6d%6d%6d%6d%6d%6d", 1, 1, vantle::season_class(v1), v1, 210,
                                      300, 600, 555));
    EXPECT_EQ(items(96)[4], 1610);
    EXPECT_EQ(items(96)[6], 600);
    const auto last = items(383);
    EXPECT_EQ(last, (std::vector<double>{8, 12, static_cast<double>(vantle::season_class(num(51, 47))),
                                         static_cast<double>(num(51, 47)), 2660, 2750, 850, 805}));
    EXPECT_EQ(lines[0].size(), 48u);
    const auto* title = gfx::test::find_text("Tornetrask MXD v  Bottenviken Temperature (1860-2006)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1600);
    EXPECT_EQ(title->y, 750);
    EXPECT_EQ(gfx::test::texts_with("Jan").size(), 4u);

    // A table value without a correlation, drawn again through "Save this plot".
    num(20, 20) = -999;
    climtest::fs::remove("zzzz.prn");
    gfx::erase();
    vantle::seasond();
    lines = testsupport::lines_of("zzzz.prn");
    ASSERT_EQ(lines.size(), 384u);
    EXPECT_EQ(lines[0], fixtures::fmt("%6d%6d%6d%6d%6d%6d%6d%6d", 1, 1, 0, -999, 210, 300, 600, 555));
    ASSERT_EQ(gfx::test::fills().size(), 384u);
    EXPECT_EQ(gfx::test::fills()[0].colour, 7);
    const auto* stars = gfx::test::find_text("***");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->x, 210);
    EXPECT_EQ(stars->y, 565);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 56);
    EXPECT_TRUE(exists("vantle/irv56.eps"));
    EXPECT_EQ(testsupport::lines_of("zzzz.prn").size(), 384u);
}

// Every box of the four grids: its fill colour by class (length l holds 10 l + 5, class l) and
// its corners, value and length digit at the places worked out here from the layout.
TEST_F(Seasons, BoxColoursAndPlaces) {
    for (int c = 1; c <= 2; ++c)
        for (int f = 1; f <= 2; ++f)
            for (int l = 1; l <= 8; ++l)
                for (int m = 1; m <= 12; ++m)
                    num(20 * f + m - 1, 20 * c + l - 1) = 10 * l + 5;
    vantle::season_ready = true;
    vantle::seasond();
    const int colour[] = {0, 10, 2, 14, 6, 4, 12, 13, 5};
    const auto& fills = gfx::test::fills();
    ASSERT_EQ(fills.size(), 384u);
    std::size_t i = 0;
    for (int c = 1; c <= 2; ++c)
        for (int f = 1; f <= 2; ++f)
            for (int l = 1; l <= 8; ++l)
                for (int m = 1; m <= 12; ++m, ++i) {
                    const double bottom = c == 1 ? 600 - 50 * (l - 1) : 1200 - 50 * (l - 1);
                    const double right = (f == 1 ? 300 : 1700) + 100 * (m - 1) - (l % 2 == 0 ? 50 : 0);
                    EXPECT_EQ(fills[i].colour, colour[l]) << c << f << l << m;
                    EXPECT_EQ(fills[i].x, (std::vector<double>{right - 90, right, right, right - 90}));
                    EXPECT_EQ(fills[i].y, (std::vector<double>{bottom, bottom, bottom - 45, bottom - 45}));
                }
    // Slot 2 against Bottenviken: the value of length 8, December at its box's upper left corner,
    // the digit 8 beside the row, December's abbreviation under the bottom row.
    bool value = false, digit = false, month = false;
    for (const auto& t : gfx::test::texts()) {
        value |= core::trim(t.text) == "85" && t.x == 2660 && t.y == 815;
        digit |= t.text == "8" && t.x == 1500 && t.y == 815;
        month |= t.text == "Dec" && t.x == 2720 && t.y == 1215;
    }
    EXPECT_TRUE(value);
    EXPECT_TRUE(digit);
    EXPECT_TRUE(month);
}

// A common period under 20 years ends the study: the finished blocks stay in "S19.col",
// nothing is drawn.
TEST_F(Seasons, ShortCommonPeriodEndsTheStudy) {
    write_inputs(1905, 1999, 1986, 2005); // 20 years with both records
    EXPECT_TRUE(vantle::season());
    write_inputs(1905, 1999, 1987, 2005); // 19 years
    gfx::erase();
    answer();
    EXPECT_FALSE(vantle::season());
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Insufficient data"});
    EXPECT_EQ(testsupport::lines_of("S19.col").size(), 2u * 27u);
    gfx::erase();
    vantle::seasond();
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_FALSE(exists("zzzz.prn"));
}

// Missing inputs and an index file of one chronology end the study before any table.
TEST_F(Seasons, MissingInputsEndTheStudy) {
    struct Case {
        const char* remove;
        bool one;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"supp/torncrns.crn",
         false,
         {"'../../raw/torn/supp/torncrns.crn' - Does not exist", "Tornetrask data missing - study ended"}},
        {"supp/BottenT.dat",
         false,
         {"'../../raw/torn/supp/BottenT.dat' - Does not exist", "Tornetrask data missing - study ended"}},
        {"",
         true,
         {"../../raw/torn/supp/torncrns.crn - fewer than 2 chronologies",
          "Tornetrask data missing - study ended"}},
    };
    for (const Case& c : cases) {
        write_inputs(1905, 1999, 1920, 2005);
        if (*c.remove)
            climtest::fs::remove(torn(c.remove));
        if (c.one)
            fixtures::write_file(torn("supp/torncrns.crn"),
                                 climtest::index_block("Torn TRW", 1905, std::vector<double>(95, 1.0)));
        gfx::erase();
        answer(2);
        EXPECT_FALSE(vantle::season()) << c.remove;
        EXPECT_EQ(testsupport::messages(), c.messages) << c.remove;
        EXPECT_FALSE(exists("S19.col")) << c.remove;
    }
}

// The one-panel drawing: 96 boxes inside its frame, one per month and length.
TEST_F(Seasons, OnePanelDrawing) {
    for (int l = 1; l <= 8; ++l)
        for (int m = 1; m <= 12; ++m)
            num(9 + m, 9 + l) = m == 5 && l == 2 ? -999 : 10 * l + m;
    wnam(1) = core::pad("Torn TRW", 20);
    metn(1) = core::pad("abisko.dat", 60);
    vantle::season2d();
    const auto& fills = gfx::test::fills();
    ASSERT_EQ(fills.size(), 96u);
    std::vector<std::pair<double, double>> corners;
    for (const auto& f : fills) {
        for (std::size_t i = 0; i < f.x.size(); ++i) {
            EXPECT_GE(f.x[i], 200.0);
            EXPECT_LE(f.x[i], 1000.0);
            EXPECT_GE(f.y[i], 180.0);
            EXPECT_LE(f.y[i], 680.0);
        }
        corners.push_back({f.x[0], f.y[0]});
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(std::unique(corners.begin(), corners.end()), corners.end());
    EXPECT_EQ(fills[0].colour, 10);     // length 1, January: 11, class 1
    EXPECT_EQ(fills[12 + 4].colour, 7); // length 2, May: no value
    EXPECT_EQ(fills[95].colour, 4);     // length 8, December: 92, class 8
    // Every box's colour by its class (the value / 10, within 1 to 8).
    const int colour[] = {0, 10, 2, 14, 3, 13, 6, 12, 4};
    for (int l = 1; l <= 8; ++l)
        for (int m = 1; m <= 12; ++m)
            if (!(m == 5 && l == 2)) {
                EXPECT_EQ(fills[static_cast<std::size_t>(12 * (l - 1) + m - 1)].colour,
                          colour[std::min((10 * l + m) / 10, 8)])
                    << l << " " << m;
            }
    EXPECT_NE(gfx::test::find_text("Torn TRW  abisko.dat"), nullptr);
    EXPECT_NE(gfx::test::find_text("-999"), nullptr);
}

// June-July and June-August series from a fixture, standardised to 2005 / 2006, and band
// parts that add back up to the series.
TEST_F(Seasons, SeasonalTemperatureReader) {
    // 1980-2010 in tenths; June 1985 missing, 1990 without June to August, August 2010 missing.
    auto value = [](int y, int m) {
        if ((y == 1985 && m == 6) || (y == 1990 && m >= 6 && m <= 8) || (y == 2010 && m == 8))
            return -999.0;
        return 100.0 + 10.0 * m + ((y * 7 + m) % 13);
    };
    climtest::write_met(torn("supp/swed1816.raw"), 1980, 2010, value);
    ASSERT_TRUE(vantle::read_tclim(0));
    EXPECT_TRUE(exists("zzzm.prn"));
    EXPECT_EQ(core::rtrim(mnam(1)), "June-July Temp");
    EXPECT_EQ(core::rtrim(mnam(2)), "June-July Temp");
    EXPECT_EQ(core::rtrim(mnam(3)), "June-August Temp");
    EXPECT_EQ(mcf, 12);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(mfy(k), 1980);
        EXPECT_EQ(mly(k), 2010);
        for (int y = 1980; y <= 2010; ++y) {
            double s = 0.0;
            int n = 0;
            for (int m = 6; m <= (k == 3 ? 8 : 7); ++m)
                if (value(y, m) != -999.0) {
                    s += value(y, m);
                    ++n;
                }
            const int r = y - 1979;
            EXPECT_EQ(okm(r, k), n > 0 ? 1 : 0) << k << " " << y;
            EXPECT_NEAR(met(r, k), n > 0 ? s / n / 10.0 : -999.0, 1e-9) << k << " " << y;
        }
    }

    ASSERT_TRUE(vantle::read_tclim(1));
    for (int k = 1; k <= 3; ++k) {
        const int end = k == 1 ? 2005 : 2006;
        double s = 0.0, q = 0.0;
        int n = 0;
        for (int r = 1; r <= end - 1979; ++r)
            if (okm(r, k) == 1) {
                s += met(r, k);
                q += met(r, k) * met(r, k);
                ++n;
            }
        EXPECT_NEAR(s / n, 0.0, 1e-9) << k;
        EXPECT_NEAR((q - s * s / n) / (n - 1), 1.0, 1e-9) << k;
        for (int r = 1; r <= 31; ++r) {
            EXPECT_EQ(okm(r, k + 12), okm(r, k));
            if (okm(r, k) == 1) {
                EXPECT_NEAR(met(r, k + 3) + met(r, k + 6), met(r, k), 1e-9);
                EXPECT_NEAR(met(r, k + 9) + met(r, k + 12), met(r, k + 6), 1e-9);
                EXPECT_NE(met(r, k + 12), 0.0);
            } else {
                for (int d : {3, 6, 9, 12})
                    EXPECT_EQ(met(r, k + d), -999.0);
            }
        }
        EXPECT_EQ(mfy(k + 12), 1980);
        EXPECT_EQ(myr(k + 3), 31);
    }
    // The 100-year part of 31 years is almost a straight line: its second differences vanish
    // next to those of the series.
    double curve = 0.0, series = 0.0;
    for (int r = 2; r <= 30; ++r) {
        if (okm(r - 1, 1) + okm(r, 1) + okm(r + 1, 1) < 3)
            continue;
        curve += std::abs(met(r - 1, 4) - 2 * met(r, 4) + met(r + 1, 4));
        series += std::abs(met(r - 1, 7) - 2 * met(r, 7) + met(r + 1, 7));
    }
    EXPECT_LT(curve, 0.01 * series);

    // Without missing months the parts are the 100-year spline of the series and the 15-year
    // spline of the rest.
    climtest::write_met(torn("supp/swed1816.raw"), 1980, 2010,
                        [](int y, int m) { return 100.0 + 10.0 * m + ((y * 7 + m) % 13); });
    ASSERT_TRUE(vantle::read_tclim(0));
    for (int k = 1; k <= 3; ++k) {
        core::Vec1<double> v(31), slow(31), rest(31), mid(31);
        for (int r = 1; r <= 31; ++r)
            v(r) = met(r, k);
        stand::splinet(31, v, 100, slow);
        for (int r = 1; r <= 31; ++r)
            rest(r) = v(r) - slow(r);
        stand::splinet(31, rest, 15, mid);
        for (int r = 1; r <= 31; ++r) {
            EXPECT_NEAR(met(r, k + 3), slow(r), 1e-9) << k << " " << r;
            EXPECT_NEAR(met(r, k + 9), mid(r), 1e-9) << k << " " << r;
        }
    }

    climtest::fs::remove(torn("supp/swed1816.raw"));
    answer(2);
    EXPECT_FALSE(vantle::read_tclim(1));
}

} // namespace
