/*
 * Checks the bootstrap error study of the Urals set from its input to its drawing. The fixture
 * writes a synthetic ring-width file with one year missing in every series; the tests then run the
 * study and read its results from the shared store, the report and the recorded graphics. One test
 * recomputes the slots through the engine in spare slots, one checks where bands, lines and
 * captions land, and one removes the input after a good run.
 */
#include "figures/polar_urals_uncertainty/uboot_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/torn_page.h"
#include "utils/bootstrap.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

constexpr const char* kUbootPath = "../../raw/siberia/urals.raw";
constexpr int kFirst = 1900, kGap = 1950;

std::string uboot_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Ten series of 60 rings from 1900 + 3i (depth 6 or more in 1915-1961), every ring of 1950
// missing.
std::string urals() {
    std::string t;
    for (int i = 0; i < 10; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 60; ++j) {
            const int year = kFirst + 3 * i + j;
            // The 90-unit term depends on the year alone and so is common to all series, while the
            // 45-unit term varies with ring and series, which gives the resampling something to
            // spread over. The divisions are integer ones: ring j = 1 of series 0, year 1901, gets
            // 400 + 500 + 180 + 180 = 1260.
            v.push_back(year == kGap
                            ? -1
                            : 400 + 2000 / (j + 3) + 90 * ((year * 7) % 5) + 45 * ((j * 13 + i * 5) % 9));
        }
        t += fixtures::tucson(uboot_fmt("US%02d", i + 1), kFirst + 3 * i, v, -9999);
    }
    return t;
}

class UbootError : public testsupport::TornPage {
  protected:
    UbootError() : TornPage("ubooterr", true, {"raw/siberia", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        // Written anew before each test, so the test that deletes the file does not affect the
        // others.
        fixtures::write_file(kUbootPath, urals());
    }
    // Flattens the recorded texts and lines into one string, so two drawings can be compared
    // whole; coordinates count to three decimals.
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += uboot_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += uboot_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        return d;
    }
};

// The slots of the three methods against the engine, boots and the 10-year spline run by the
// test; the report's rows byte-exact.
TEST_F(UbootError, SlotsAndReport) {
    for (int s = 19; s <= 24; ++s)
        crn(5, s) = 3.0; // a stale value
    gfx::test::click(2800, 50);
    yamal2::yam2v(15, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 16);
    EXPECT_EQ(core::rtrim(wnam(16)), "urals.raw");
    const int n = cyr(1);
    ASSERT_EQ(cfy(1), kFirst);
    // The last series starts in 1927 and ends in 1986, and 1986 - 1900 + 1 = 87.
    ASSERT_EQ(n, 87);
    const int gap = kGap - kFirst + 1;

    const int idts[3] = {30, -67, -2};
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const int b = 6 * (m - 1) + 1;
        // The chronology and its limits again, into slots 50-52.
        crcsutil::det_default();
        sfo = 1;
        idt = idts[m - 1];
        cf = 50;
        stand::detrend();
        for (int r = 1; r <= n; ++r)
            ASSERT_NEAR(crn(r, 50), crn(r, b), 1e-12) << r;
        crcsutil::boots();
        for (int r = 1; r <= n; ++r) {
            // Exact equality, unlike the tolerance above, requires that a second run of boots
            // repeats the same draws.
            EXPECT_EQ(crn(r, 51), crn(r, b + 1)) << r;
            EXPECT_EQ(crn(r, 52), crn(r, b + 2)) << r;
        }
        // Under 6 series (1900-1914): the limits are the chronology.
        EXPECT_EQ(crn(3, b + 1), crn(3, b));
        // Row 30 is 1929, when all ten series have begun, so the limits have to leave the
        // chronology.
        EXPECT_NE(crn(30, b + 1), crn(30, b));

        // The mean of the 10-year smoothed indices by year, over the present rings.
        std::vector<double> sum(static_cast<std::size_t>(n + 1), 0.0);
        // One element more than there are rows, so that rows 1 to n index directly.
        std::vector<int> cnt(static_cast<std::size_t>(n + 1), 0);
        for (int s = 1; s <= nc; ++s) {
            std::vector<double> v(static_cast<std::size_t>(yr(s)));
            stand::splinet(yr(s), core::Span1<const double>(&dx(ad(s)), yr(s)), 10,
                           core::Span1<double>(v.data(), yr(s)));
            for (int j = 1; j <= yr(s); ++j) {
                // The smoothed values replace the indices for every ring, missing ones included,
                // because boots further down works on them; only rings with xok 1 enter the mean.
                dx(ad(s) + j - 1) = v[static_cast<std::size_t>(j - 1)];
                if (xok(ad(s) + j - 1) == 1) {
                    // Ring j of a series lands in row fy + j - 1900: ring 1 of the series starting
                    // in 1927 goes to row 28.
                    sum[static_cast<std::size_t>(fy(s) + j - kFirst)] += v[static_cast<std::size_t>(j - 1)];
                    cnt[static_cast<std::size_t>(fy(s) + j - kFirst)] += 1;
                }
            }
        }
        for (int r = 1; r <= n; ++r) {
            const auto u = static_cast<std::size_t>(r);
            EXPECT_NEAR(crn(r, b + 3), cnt[u] > 0 ? sum[u] / cnt[u] : 0.0, 1e-12) << r;
            EXPECT_EQ(okc(r, b + 3), cnt[u] > 0 ? 1 : 0) << r;
        }
        EXPECT_EQ(okc(gap, b + 3), 0);
        EXPECT_EQ(crn(gap, b + 4), 0.0);
        EXPECT_EQ(crn(gap, b + 5), 0.0);
        // Their limits: boots on that chronology with the smoothed indices.
        for (int r = 1; r <= n; ++r)
            crn(r, 60) = crn(r, b + 3);
        cfy(60) = cfy(b + 3);
        cly(60) = cly(b + 3);
        cyr(60) = cyr(b + 3);
        cf = 60;
        crcsutil::boots();
        for (int r = 1; r <= n; ++r)
            if (r != gap) {
                EXPECT_EQ(crn(r, 61), crn(r, b + 4)) << r;
                EXPECT_EQ(crn(r, 62), crn(r, b + 5)) << r;
            }
    }

    const auto z = lines_of("zzz.prn");
    ASSERT_EQ(z.size(), 6u + static_cast<std::size_t>(n));
    // The path fills a 40-column field: 27 characters and 13 blanks. A path beyond 40 characters
    // would make this unsigned subtraction wrap.
    const std::string name40 = kUbootPath + std::string(40 - std::string(kUbootPath).size(), ' ');
    EXPECT_EQ(z[0], name40 + "Bootstrap Errors ");
    EXPECT_EQ(z[1], "30-year 67% Spline RCS method SARCS Method");
    EXPECT_EQ(z[2], "");
    EXPECT_EQ(z[3], name40 + "30-year smoothed indices");
    EXPECT_EQ(z[4], "30-year");
    EXPECT_EQ(z[5], "");
    for (int r = 1; r <= n; ++r) {
        std::string want = uboot_fmt("%4d%5d", kFirst + r - 1, num(r, 1));
        for (int s = 1; s <= 24; ++s)
            want += uboot_fmt("%7.3f", crn(r, s));
        EXPECT_EQ(z[static_cast<std::size_t>(5 + r)], want) << r;
    }
    // Row 5: slots 19-24 cleared of the stale values.
    EXPECT_EQ(z[10].substr(z[10].size() - 42), "  0.000  0.000  0.000  0.000  0.000  0.000");
}

// Bands (colour 7, one vertical line per year with a value) and lines (colour 12, broken at a
// year without rings) of the three methods at offsets 5, 3, 1; k = 2 draws the limits about 1.
TEST_F(UbootError, Figures) {
    yamal2::uboot_error();
    const int n = cyr(1);
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        gfx::erase();
        yamal2::uboot_errord(k);
        testsupport::expect_captions({{"30-yr Spline (top)", 1040, 155, 15, 22},
                                      {"67% Spline (mid)", 1590, 155, 15, 22},
                                      {"RCS (bot)", 2140, 155, 15, 22},
                                      {"urals.raw", 200, 155, 15, 22},
                                      {"Tree Smoothed with 10-yr spline", 200, 835, 15, 22}});
        EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
        // Year to x: the n - 1 steps between first and last year cover 2200 units. In py a value
        // of 0.6 sits on the frame's bottom and 6.9 on its top, since y grows downwards.
        auto px = [&](double year) { return 200.0 + (year - kFirst) / (n - 1.0) * 2200.0; };
        auto py = [](double v, int top) { return top + 600.0 - (v - 0.6) / 6.3 * 600.0; };
        int bands1 = 0, bands2 = 0, at_gap2 = 0, line_gap2 = 0;
        for (const auto& l : gfx::test::lines()) {
            const bool upper = l.y1 < 840.0 && l.y2 < 840.0;
            if (l.colour == 7 && std::abs(l.x1 - l.x2) < 1e-9) {
                (upper ? bands1 : bands2) += 1;
                if (!upper && std::abs(l.x1 - px(kGap)) < 1e-6)
                    ++at_gap2;
            }
            // Counts segments that start left of 1950 and reach or cross it, which catches both a
            // line drawn to the gap and one bridging it.
            if (l.colour == 12 && !upper && std::min(l.x1, l.x2) < px(kGap) - 1e-6 &&
                std::max(l.x1, l.x2) > px(kGap) - 1e-6)
                ++line_gap2;
        }
        EXPECT_EQ(bands1, 3 * (n - 1)); // no depth in 1950 in either panel
        EXPECT_EQ(bands2, 3 * (n - 1));
        EXPECT_EQ(at_gap2, 0);
        EXPECT_EQ(line_gap2, 0);
        // Method 2 (offset 3), year 1930, panel 1.
        const int r = 31;
        // Mirrors the offset arithmetic of uboot_errord for slots 7 to 9; the band line is
        // expected to run from the upper limit to the lower.
        const double base = k == 1 ? 3.0 : 3.0 + 1.0 - crn(r, 7);
        bool found = false;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 7 && std::abs(l.x1 - px(1930)) < 1e-6 &&
                std::abs(l.y1 - py(crn(r, 9) + base, 200)) < 1e-6) {
                found = true;
                EXPECT_NEAR(l.y2, py(crn(r, 8) + base, 200), 1e-6);
            }
        EXPECT_TRUE(found);
        const std::string once = dump();
        gfx::erase();
        yamal2::uboot_errord(k);
        EXPECT_TRUE(dump() == once);
        gfx::test::click(2800, 50);
        yamal2::yam2v(2, 14 + k);
        EXPECT_TRUE(fs::exists(uboot_fmt("yamal/ym21%d.eps", 4 + k)));
    }
}

// The first run has to succeed, so that the test shows a later failure withdrawing the permission
// to draw. The old report is deleted too, or it could not be told from a fresh one.
TEST_F(UbootError, AMissingFileEndsTheStudy) {
    yamal2::uboot_error();
    fs::remove(kUbootPath);
    fs::remove("zzz.prn");
    gfx::erase();
    answer(2);
    yamal2::uboot_error();
    testsupport::expect_ended("Polar Urals", kUbootPath, "zzz.prn", [] { yamal2::uboot_errord(1); });
}

} // namespace
