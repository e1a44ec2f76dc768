/*
 * Checks the Yamal climate reader, the climate.prn table and the grid-box and station figure
 * against monthly files with known values and known gaps. The functions tenths and present define
 * the grid-box data; write_monthly puts them on disk, and season recomputes the expected means
 * from the same two functions. Where a test needs input files, it writes them before calling the
 * yamal1 routine, then looks at the store (met, okm, mfy, myr), the output file or the recorded
 * drawing. A missing month or season is -999.
 */
#include "figures/yamal1/climate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

constexpr int kFirst = 1950, kLast = 2010;

// The adjusted file's fixture, tenths of a degree: 1970 has June without July, 1975 August
// alone, 1980 no summer month.
bool present(int y, int m) {
    return !((y == 1970 && m == 7) || (y == 1975 && (m == 6 || m == 7)) || (y == 1980 && m >= 6 && m <= 8));
}
// Integer arithmetic throughout, so the values are whole and survive the file's %5d unchanged.
// June 1970 gives 60 + 16 - 8 + 6 = 74, or 7.4 degrees. No summer value comes near -999.
double tenths(int y, int m) { return 10 * m + (y * 7 + m * 5) % 17 - 8 + (y - kFirst) / 3; }

void write_monthly(const std::string& path, int first, int last, double (*v)(int, int),
                   bool (*ok)(int, int)) {
    // The header is 64 columns wide, as are the year lines (4 + 12 * 5), with the first and last
    // year in its final eight columns.
    std::string text = fmt("%-56s%4d%4d\n", "Fixture", first, last);
    for (int y = first; y <= last; ++y) {
        text += fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            text += fmt("%5d", ok(y, m) ? static_cast<int>(v(y, m)) : -999);
        text += "\n";
    }
    fixtures::write_file(path, text);
}
void write_adjusted() { write_monthly(yamal1::kAdjusted, kFirst, kLast, tenths, present); }

// The season's mean in degrees, or -999 without any of its months.
double season(int y, int last_month) {
    double s = 0;
    int n = 0;
    for (int m = 6; m <= last_month; ++m)
        if (present(y, m)) {
            s += tenths(y, m);
            ++n;
        }
    // Divides by the months found, not the months asked for: June to July 1970 is June's 74 / 1 /
    // 10 = 7.4, and June to August 1975 is August alone.
    return n > 0 ? s / n / 10.0 : -999.0;
}

class Climate : public testsupport::SetPage {
  protected:
    Climate() : SetPage("yclim", core::Program::sylvor, {"raw/yam/clim", "a/b/yamal"}, yamal1::reset) {}
};

TEST_F(Climate, SeasonalReaderMeansAndBands) {
    write_adjusted();
    ASSERT_TRUE(yamal1::read_yclim(0));
    EXPECT_EQ(mcf, 15);
    EXPECT_EQ(core::rtrim(mnam(1)), "June-July Temp");
    EXPECT_EQ(core::rtrim(mnam(3)), "June-August Temp");
    // Series 1 and 2 both hold June-July and series 3 June-August, which is why k == 3 alone takes
    // August as its last month.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(mfy(k), kFirst);
        ASSERT_EQ(myr(k), kLast - kFirst + 1);
        for (int y = kFirst; y <= kLast; ++y) {
            const int r = y - kFirst + 1;
            const double want = season(y, k == 3 ? 8 : 7);
            EXPECT_EQ(okm(r, k), want != -999.0 ? 1 : 0) << k << " " << y;
            EXPECT_NEAR(met(r, k), want, 1e-12) << k << " " << y;
        }
    }
    // June alone, then neither month (missing in 1, 2 and their parts, present in 3 by August).
    EXPECT_DOUBLE_EQ(met(1970 - kFirst + 1, 1), tenths(1970, 6) / 10.0);
    // These are series 1 and 2 with their parts at offsets 3, 6, 9 and 12.
    for (int k : {1, 2, 4, 5, 7, 8, 10, 11, 13, 14})
        EXPECT_EQ(met(1975 - kFirst + 1, k), -999.0) << k;
    EXPECT_EQ(okm(1975 - kFirst + 1, 3), 1);
    EXPECT_EQ(okm(1980 - kFirst + 1, 3), 0);
    // With argument 0 the first two series must be identical; they part after read_yclim(1), where
    // their base periods differ.
    for (int r = 1; r <= myr(1); ++r) {
        EXPECT_EQ(met(r, 2), met(r, 1));
        EXPECT_EQ(okm(r, 2), okm(r, 1));
    }

    ASSERT_TRUE(yamal1::read_yclim(1));
    for (int k = 1; k <= 3; ++k) {
        // Independent z-scores: the season means to 2005 (series 1) or 2006.
        const int end = k == 1 ? 2005 : 2006, last_month = k == 3 ? 8 : 7;
        std::vector<double> v;
        for (int y = kFirst; y <= end; ++y)
            if (season(y, last_month) != -999.0)
                v.push_back(season(y, last_month));
        double mean = 0, q = 0;
        for (double x : v)
            mean += x / static_cast<double>(v.size());
        for (double x : v)
            q += (x - mean) * (x - mean);
        // Sample standard deviation, with n - 1 as divisor; dividing by n would miss the 1e-9
        // tolerance below.
        const double sd = std::sqrt(q / static_cast<double>(v.size() - 1));
        for (int y = kFirst; y <= kLast; ++y) {
            const int r = y - kFirst + 1;
            // A missing year has no z-score, and season would put -999 into the expected value.
            if (okm(r, k) != 1)
                continue;
            EXPECT_NEAR(met(r, k), (season(y, last_month) - mean) / sd, 1e-9) << k << " " << y;
            // The parts at offsets 3, 9 and 12 add up to the series itself; the one at offset 6 is
            // not a term of this sum.
            EXPECT_NEAR(met(r, k + 3) + met(r, k + 9) + met(r, k + 12), met(r, k), 1e-9) << k << " " << y;
            EXPECT_EQ(okm(r, k + 12), 1);
        }
        EXPECT_EQ(mfy(k + 9), kFirst);
        EXPECT_EQ(myr(k + 12), myr(k));
    }
    EXPECT_NE(met(2006 - kFirst + 1, 1), met(2006 - kFirst + 1, 2)); // standardised over other years
}

TEST_F(Climate, ReaderWithoutTheAdjustedFileEndsTheStudy) {
    answer(2);
    yamal1::climdat();
    // The last argument takes a drawing routine, as in the close-up tests; here it is an empty
    // one.
    testsupport::expect_ended("Yamal", yamal1::kAdjusted, "climate.prn", [] {});
}

TEST_F(Climate, ClimateDataFile) {
    write_adjusted();
    yamal1::climdat();
    const auto lines = testsupport::lines_of("climate.prn");
    // Eleven legend lines, the last of them blank, then 61 years: line index 11 is 1950.
    ASSERT_EQ(lines.size(), 11u + (kLast - kFirst + 1));
    const std::vector<std::string> legend = {"Grid 67.5N 67.5E Infilled Temperature Anomaly",
                                             "1st Calendar Year",
                                             "2nd June-July",
                                             "3rd June-July >100 year",
                                             "4th June-July 100 to 15 year",
                                             "5th June-July <15 year",
                                             "6th June-August",
                                             "7th June-August >100 year",
                                             "8th June-August 100 to 15 year",
                                             "9th June-August <15 year",
                                             ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), legend);
    for (int y = kFirst; y <= kLast; ++y) {
        const std::string& l = lines[static_cast<std::size_t>(11 + y - kFirst)];
        // Six columns for the year and eight fields of eight. Field i starts at 6 + 8 * (i - 1),
        // so field 5 starts at column offset 38.
        ASSERT_EQ(l.size(), 70u);
        EXPECT_EQ(std::stoi(l.substr(0, 6)), y);
        // Element 0 stays unused so that the index equals the field number.
        double c[9];
        for (int i = 1; i <= 8; ++i)
            c[i] = std::stod(l.substr(static_cast<std::size_t>(6 + 8 * (i - 1)), 8));
        EXPECT_NEAR(c[1], season(y, 7), 0.0005) << y;
        EXPECT_NEAR(c[5], season(y, 8), 0.0005) << y;
        // Fields 1 and 5 each head a block of four: the seasonal mean, then its three bands. A
        // missing mean must blank its whole block.
        for (int base : {1, 5}) {
            if (c[base] == -999.0) {
                for (int i = base; i < base + 4; ++i)
                    EXPECT_EQ(l.substr(static_cast<std::size_t>(6 + 8 * (i - 1)), 8), "-999.000") << y;
            } else {
                // Four numbers rounded to three decimals can each be off by 0.0005, hence 0.002.
                EXPECT_NEAR(c[base], c[base + 1] + c[base + 2] + c[base + 3], 0.002) << y;
            }
        }
    }
    EXPECT_EQ(lines[11 + 1975 - kFirst].substr(6, 8), "-999.000");
}

// The station: 1940-2000, its June empty.
double station(int y, int m) { return 5 * m + (y * 3 + m) % 11; }
// The year plays no part, so the station's June is empty throughout and its series has no value at
// all.
bool station_ok(int, int m) { return m != 6; }

TEST_F(Climate, GridBoxAndStationFigure) {
    write_adjusted();
    write_monthly("../../raw/yam/clim/Salehard.dat", 1940, 2000, station, station_ok);
    yamal1::py_stat();
    ASSERT_EQ(mcf, 24);
    EXPECT_TRUE(fs::exists("zzz.prn"));
    EXPECT_EQ(fs::file_size("zzz.prn"), 0u);
    // Series 1 to 12 are the grid box's months and 13 to 24 the station's, so 18 is the station's
    // June. An empty series also sums to zero, so the count is what tells it apart from a centred
    // one.
    for (int s = 1; s <= 24; ++s) {
        double sum = 0;
        int n = 0;
        for (int r = 1; r <= myr(s); ++r)
            if (okm(r, s) == 1) {
                sum += met(r, s);
                ++n;
            }
        EXPECT_NEAR(sum, 0.0, 1e-9) << s;
        EXPECT_EQ(n == 0, s == 18) << s; // the station's June has no value
    }
    // July 1970 of the grid box, less its mean.
    double july = 0;
    int n = 0;
    for (int y = kFirst; y <= kLast; ++y)
        if (present(y, 7)) {
            july += tenths(y, 7);
            ++n;
        }
    // The year compared is 1971, since July 1970 is absent. Values stay in tenths of a degree,
    // matching the axis name Degrees C/10, and the mean is over the 58 Julys present.
    EXPECT_NEAR(met(1971 - mfy(7) + 1, 7), tenths(1971, 7) - july / n, 1e-9);

    // Clears the page so that the checks below see what py_statd draws.
    gfx::erase();
    yamal1::py_statd();
    testsupport::expect_captions({{"Grid Box Data", 600, 95, 9, 22},
                                  {"Salekhard", 1400, 95, 12, 22},
                                  {"June", 1000, 150, 15, 22},
                                  {"July", 1000, 560, 15, 22},
                                  {"August", 1000, 970, 15, 22}});
    // The month names stand clear of the horizontal grid lines, ticks and curves (the vertical
    // grid lines cross the whole frame).
    auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
    for (const char* month : {"June", "July", "August"})
        for (const gfx::test::Text& t : gfx::test::texts_with(month))
            EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << month;
    ASSERT_NE(gfx::test::find_text("Degrees C/10"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Degrees C/10")->angle, 90);
    // x runs from 1940 (the station's first year) to 2010 (the grid box's last) on 200..2400;
    // curves in width 4: the grid box in colour 9, the station in colour 12 (no June).
    auto extent = [](int colour, int top, int bottom) {
        // The inverted start range survives when no line matches, so a first value of 1e9 means
        // that the panel has no such curve.
        std::pair<double, double> r{1e9, -1e9};
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && l.width == 4 && std::min(l.y1, l.y2) > top &&
                std::max(l.y1, l.y2) < bottom)
                r = {std::min({r.first, l.x1, l.x2}), std::max({r.second, l.x1, l.x2})};
        return r;
    };
    for (int p = 0; p < 3; ++p) {
        // Panels are 400 high with gaps of 10: 140 to 540, 550 to 950 and 960 to 1360, for June,
        // July and August.
        const int top = 140 + 410 * p, bottom = 540 + 410 * p;
        int edges = 0;
        for (const auto& l : gfx::test::lines())
            if (l.y1 == l.y2 && (l.y1 == top || l.y1 == bottom) && std::min(l.x1, l.x2) == 200 &&
                std::max(l.x1, l.x2) == 2400)
                ++edges;
        EXPECT_GE(edges, 2) << p; // the panel's frame
    }
    // About 31.43 units a year: the grid box's 1950 falls at 514.3 and the station's 2000 at
    // 2085.7.
    const double per_year = 2200.0 / 70.0;
    EXPECT_NEAR(extent(9, 140, 540).first, 200 + 10 * per_year, 0.5);
    EXPECT_NEAR(extent(9, 140, 540).second, 2400, 0.5);
    EXPECT_EQ(extent(12, 140, 540).first, 1e9);
    EXPECT_NEAR(extent(12, 550, 950).first, 200, 0.5);
    EXPECT_NEAR(extent(12, 960, 1360).second, 200 + 60 * per_year, 0.5);
    // Taken before the erase, as the second drawing is compared with the first by its number of
    // texts and lines.
    const auto texts = gfx::test::texts();
    const auto lines = gfx::test::lines();
    gfx::erase();
    yamal1::py_statd();
    EXPECT_EQ(gfx::test::texts().size(), texts.size());
    EXPECT_EQ(gfx::test::lines().size(), lines.size());
}

} // namespace
