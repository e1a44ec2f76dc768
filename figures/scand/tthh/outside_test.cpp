// The outside TTHH chronology: values by line whatever year a line holds, the mismatch texts and
// their cap, the table's switch from four to five columns at 1600, slot 2 tilted by the test's
// own slopes, correlations against the test's own, a short file, and the two figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/curvefit.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/tthh_page.h"
#include "utils/climate.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

// Runs both outside-chronology studies on made-up input and checks slots, messages, table and
// captions against values worked out here. The input comes from this function, which keeps the
// fractional part of a scaled sine and shifts it to -0.5 up to 0.5, so the same k and year give
// the same number whenever it is asked for. That lets a test recompute a climate month or an
// outside value instead of storing it. The fixture writes the trees and both climate files; each
// test then writes its own outside file, queues the answers for the message boxes it expects and
// runs a study.
double out_wiggle(int k, int year) {
    const double h = std::sin(12.9898 * year + 78.233 * k) * 43758.5453;
    return h - std::floor(h) - 0.5;
}

// A Dawson file 1895-2000 in tenths.
void outside_dawson(const std::string& path, int k) {
    core::Mat1<double> v(106, 12);
    // Rounding to whole tenths lets CorrelationsAndTheMismatchCap rebuild the months from the same
    // formula without reading the file. January lies between -40 and 60.
    for (int r = 1; r <= 106; ++r)
        for (int m = 1; m <= 12; ++m)
            v(r, m) = std::round(100.0 * out_wiggle(k * 12 + m, 1894 + r) + 10.0 * m);
    ASSERT_TRUE(crcsutil::write_met(path, "Dawson test", 1895, 2000, v));
}

// The outside value of line i (year 1599 + i).
double outside_value(int i) { return 1.0 + 0.3 * out_wiggle(99, 1599 + i); }

// The outside file of n lines; `wrong` lines hold the year 1700 in place of their own.
void outside(int n, const std::vector<int>& wrong) {
    std::string text;
    char line[32];
    for (int i = 1; i <= n; ++i) {
        const bool w = std::find(wrong.begin(), wrong.end(), i) != wrong.end();
        // The year fills columns 1 to 10 and the value columns 11 to 20. A wrong line keeps its
        // own value, which shows whether values are placed by line or by year.
        std::snprintf(line, sizeof line, "%10d%10.3f\n", w ? 1700 : 1599 + i, outside_value(i));
        text += line;
    }
    fixtures::write_file("../../raw/tthh/tthhymb.prn", text);
}

class OutsideChronology : public testsupport::TthhPage {
  protected:
    OutsideChronology() : TthhPage("tthhymb") {}
    void SetUp() override {
        TthhPage::SetUp();
        // The oldest tree starts in 1580, which puts twenty rows before 1600 and so gives the
        // table lines both with and without the outside column.
        testsupport::write_tthh("../../raw/tthh/tthh.raw",
                                {tthh_tree("00A", 1580, 420, false, 1), tthh_tree("U1", 1590, 410, true, 2),
                                 tthh_tree("U2", 1620, 380, false, 3),
                                 tthh_tree("00B", 1650, 350, false, 4)});
        // Different k values keep the two climate files apart, so a study reading the wrong one
        // would not match.
        outside_dawson("../../clim/canada/dawsonGHCN.dat", 1);
        outside_dawson("../../clim/canada/dawsonCHTD.dat", 2);
    }
};

TEST_F(OutsideChronology, TableTiltAndMismatchByLine) {
    outside(401, {10});
    answer(1);
    scand::ymbcrn();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::ymbcrn);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"TTHH yearr mismatch  1700  1609"});
    EXPECT_EQ(cfy(3), 1600);
    EXPECT_EQ(cyr(3), 401);
    // The file carries three decimals, so a value read back may differ by up to half a thousandth.
    for (int i : {1, 10, 401})
        EXPECT_NEAR(crn(i, 3), outside_value(i), 5e-4) << i; // by line, also line 10
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(sfono, 6);

    // The table: four columns before 1600, five from 1600.
    const auto lines = testsupport::lines_of("zzz.prn");
    // With a first year of 1580, row 20 is 1599 and row 21 is 1600. The header is lines[0], so row
    // and line index agree below.
    ASSERT_EQ(cfy(1), 1580);
    ASSERT_EQ(static_cast<int>(lines.size()), 1 + cyr(1));
    EXPECT_EQ(lines[0], "   Year  Trees    NExp SigFree Ymbelle");
    char want[64];
    std::snprintf(want, sizeof want, "%7d%7d%8.3f%8.3f", 1599, num(20, 1), crn(20, 1), crn(20, 2));
    EXPECT_EQ(lines[20], want);
    std::snprintf(want, sizeof want, "%7d%7d%8.3f%8.3f%8.3f", 1600, num(21, 1), crn(21, 1), crn(21, 2),
                  outside_value(1));
    EXPECT_EQ(lines[21], want);
    // Two fields of 7 and two of 8 make 30 characters; the outside value adds 8 more.
    EXPECT_EQ(lines[20].size(), 30u);
    EXPECT_EQ(lines[21].size(), 38u);

    // Slot 2 is the signal-free chronology tilted by the difference of the two 1650-1850 slopes
    // (count-weighted) about the window's count-weighted centre, then brought to a
    // count-weighted mean of 1.
    std::vector<double> tilted(static_cast<std::size_t>(cyr(1)));
    // Saved now, because site_chronologies below fills slot 2 again with the untilted chronology
    // that the test's own tilt starts from.
    for (int r = 1; r <= cyr(1); ++r)
        tilted[static_cast<std::size_t>(r - 1)] = crn(r, 2);
    ASSERT_TRUE(scand::tthh::site_chronologies());
    const auto slope = [](int s) {
        double w = 0, wi = 0;
        // Rows 71 to 271 are 1650 to 1850 when row 1 is 1580. Subtracting 70 only moves the origin
        // and leaves the slope unchanged.
        for (int r = 1650 - 1579; r <= 1850 - 1579; ++r)
            w += num(r, s), wi += num(r, s) * (r - 70.0);
        const double c = wi / w;
        double a = 0, b = 0;
        for (int r = 1650 - 1579; r <= 1850 - 1579; ++r) {
            a += num(r, s) * (r - 70 - c) * crn(r, s);
            b += num(r, s) * (r - 70 - c) * (r - 70 - c);
        }
        return a / b;
    };
    // The order matters: slot 1 minus slot 2 is what slot 2 has to gain to take slot 1's trend.
    const double d = slope(1) - slope(2);
    double depth = 0, centre = 0;
    for (int r = 1; r <= cyr(2); ++r) {
        depth += num(r, 2);
        if (r >= 71 && r <= 271)
            centre += r * num(r, 2);
    }
    centre /= depth;
    std::vector<double> own;
    double mean = 0;
    for (int r = 1; r <= cyr(2); ++r) {
        // The factor is 1 at the centre and changes by d per row: with d = 0.001, a row 50 past
        // the centre is multiplied by 1.05.
        own.push_back(crn(r, 2) * (1 - (centre - r) * d));
        mean += own.back() * num(r, 2) / depth;
    }
    // Dividing by the count-weighted mean comes last, since the tilt itself shifts the mean.
    for (int r = 1; r <= cyr(2); ++r)
        EXPECT_NEAR(tilted[static_cast<std::size_t>(r - 1)], own[static_cast<std::size_t>(r - 1)] / mean,
                    1e-9)
            << r;

    gfx::erase();
    scand::ymbcrnd();
    // The x positions follow from a frame 2200 wide starting at 200: 30 percent gives 860 and 60
    // percent gives 1520.
    testsupport::expect_captions({{"Neg.Exp TTHH", 205, 100, 12, 22},
                                  {"Sig.Free TTHH", 1520, 100, 15, 22},
                                  {"Ymbelle TTHH", 860, 100, 9, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    testsupport::expect_redraws_same(scand::ymbcrnd);
}

TEST_F(OutsideChronology, CorrelationsAndTheMismatchCap) {
    outside(401, {3, 4, 5, 6, 7, 8, 9});
    // Seven wrong lines give five single messages and one line with the count, hence six answers.
    answer(6);
    scand::ymbbar();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::ymbbar);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"TTHH years mismatch", "TTHH years mismatch", "TTHH years mismatch",
                                        "TTHH years mismatch", "TTHH years mismatch",
                                        "TTHH years mismatch on 7 lines"}));
    // The high-pass months in 13 to 24 do not raise the month count.
    EXPECT_EQ(mcf, 12);
    // The test's own: the outside values and GHCN months read back, each high-pass its own
    // 10-year spline.
    std::vector<double> o(401), so(401);
    // Slot 1 still holds the raw values here, as the study filters its copy in slot 2.
    for (int i = 1; i <= 401; ++i)
        o[static_cast<std::size_t>(i - 1)] = crn(i, 1);
    // The spline runs over all 401 years before any period is cut out, as in the study; fitting it
    // to one period alone would change the values near the ends.
    stand::splinet(401, core::Span1<const double>(o.data(), 401), 10, core::Span1<double>(so.data(), 401));
    const auto month = [](int m, bool high) {
        std::vector<double> v(106), s(106);
        for (int r = 1; r <= 106; ++r)
            v[static_cast<std::size_t>(r - 1)] = std::round(100.0 * out_wiggle(12 + m, 1894 + r) + 10.0 * m);
        stand::splinet(106, core::Span1<const double>(v.data(), 106), 10, core::Span1<double>(s.data(), 106));
        // For raw months the loop condition is false from the start, so the spline is computed but
        // not subtracted.
        for (std::size_t i = 0; high && i < v.size(); ++i)
            v[i] -= s[i];
        return v; // row r - 1 = year 1894 + r
    };
    const auto pearson = [](const std::vector<double>& a, const std::vector<double>& b) {
        const double n = static_cast<double>(a.size());
        double ma = 0, mb = 0, q = 0, qa = 0, qb = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            ma += a[i] / n, mb += b[i] / n;
        for (std::size_t i = 0; i < a.size(); ++i)
            q += (a[i] - ma) * (b[i] - mb), qa += (a[i] - ma) * (a[i] - ma), qb += (b[i] - mb) * (b[i] - mb);
        return q / std::sqrt(qa * qb);
    };
    struct Case {
        int slot, pos, month, lag;
        bool high;
        int lo, hi;
    };
    // The four cases cover both periods, both lags, and raw and high-pass, one from each block of
    // twelve positions.
    for (const Case& c : {Case{10, 13, 1, 0, false, 1901, 1964}, Case{10, 7, 7, 1, false, 1901, 1964},
                          Case{11, 43, 7, 0, true, 1965, 1999}, Case{11, 36, 12, 1, true, 1965, 1999}}) {
        const auto t = month(c.month, c.high);
        std::vector<double> a, b;
        for (int y = c.lo; y <= c.hi; ++y) {
            const auto i = static_cast<std::size_t>(y - 1600);
            a.push_back(c.high ? o[i] - so[i] : o[i]);
            // The lag moves only the climate year: 1901 with lag 1 takes index 5, which is 1900.
            b.push_back(t[static_cast<std::size_t>(y - c.lag - 1895)]);
        }
        EXPECT_NEAR(crn(c.pos, c.slot), pearson(a, b), 1e-9) << c.slot << " " << c.pos;
    }

    gfx::erase();
    scand::ymbbard();
    testsupport::expect_captions({{"Bax Dawson - Ymbelle TTHH", 750, 110, 8, 22}, // after seven blanks
                                  {"Bax Dawson - Ymbelle TTHH (both high-pass)", 750, 540, 8, 22},
                                  {"1901 to 1964", 2420, 165, 8, 22},
                                  {"1965 to 1999", 2420, 335, 8, 22}});
    // The stored text keeps its seven leading blanks, so the eighth character is the first letter.
    EXPECT_EQ(gfx::test::find_text("Bax Dawson - Ymbelle TTHH")->text.substr(0, 8), "       B");
    // Two periods of 48 correlations give 96 bars.
    EXPECT_EQ(gfx::test::fills().size(), 96u);
    EXPECT_EQ(gfx::test::texts_with("Jan").size(), 4u);
    testsupport::expect_redraws_same(scand::ymbbard);
}

// Five mismatched year fields give five messages and no count line, which starts at six.
TEST_F(OutsideChronology, FiveMismatchesGiveNoCountLine) {
    outside(401, {3, 4, 5, 6, 7});
    answer(5);
    ASSERT_TRUE(scand::tthh::read_outside(1, "mismatch", scand::tthh::Mismatch::plain));
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>(5, "mismatch"));
    // No answer is left over, so exactly five boxes were shown.
    EXPECT_EQ(gfx::test::pending(), 0);
}

// A zero mantissa with an exponent ("0+873", three implied decimals) is zero, not a NaN stored in
// the chronology.
TEST_F(OutsideChronology, ZeroWithAnExponentIsZero) {
    outside(401, {});
    auto l = testsupport::lines_of("../../raw/tthh/tthhymb.prn");
    l[4].replace(10, 10, "     0+873");
    // Without a decimal point the last three digits are decimals, so 1250 reads as 1.25.
    l[5].replace(10, 10, "      1250");
    std::string text;
    for (const auto& x : l)
        text += x + "\n";
    fixtures::write_file("../../raw/tthh/tthhymb.prn", text);
    ASSERT_TRUE(scand::tthh::read_outside(1, "mismatch", scand::tthh::Mismatch::plain));
    EXPECT_EQ(crn(5, 1), 0.0);
    EXPECT_DOUBLE_EQ(crn(6, 1), 1.25);
    // An untouched line after the two edited ones shows that reading carries on normally.
    EXPECT_NEAR(crn(7, 1), outside_value(7), 5e-4);
}

TEST_F(OutsideChronology, ShortOrMissingFileEndsTheStudy) {
    outside(100, {});
    answer(1);
    scand::ymbcrn();
    EXPECT_EQ(scand::data.tthh_ready, scand::TthhReady::none);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto box = gfx::test::texts_with("fail err =");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].text.substr(0, 40), "READ ../../raw/tthh/tthhymb.prn line 101");
    // The table is written after the outside file is read, so a failed read must leave no table
    // behind.
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));

    std::filesystem::remove("../../raw/tthh/tthhymb.prn");
    // Clears the first failure's box so that the second check sees only its own.
    gfx::erase();
    answer(2);
    scand::ymbbar();
    testsupport::expect_ended("TTHH", "../../raw/tthh/tthhymb.prn", "zzz.prn", scand::ymbbard);
}

} // namespace
