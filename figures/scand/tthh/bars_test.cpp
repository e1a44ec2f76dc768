// The TTHH monthly correlation bars: the 96 correlations of each period against the test's own
// Pearson correlations of series it set itself (as stored, with a gap, trend-free, high-pass),
// the slope report, and on the demo data the studies, their figures and the signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/curvefit.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/sets_page.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using Series = std::map<int, double>; // year -> value, present years only

double bars_pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        ma += a[i] / n, mb += b[i] / n;
    double q = 0, qa = 0, qb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        q += (a[i] - ma) * (b[i] - mb);
        qa += (a[i] - ma) * (a[i] - ma);
        qb += (b[i] - mb) * (b[i] - mb);
    }
    return q / std::sqrt(qa * qb);
}

// A repeatable wiggle of series k at a year.
double noise(int k, int year) {
    const double h = std::sin(12.9898 * year + 78.233 * k) * 43758.5453;
    return h - std::floor(h) - 0.5;
}

// The test's series: chronologies 1 and 2 over 1880-1999; climate columns 1-24 over 1895-2000,
// but for column 5 (from 1899: a month keeps its own years) and column 24 (to 1968: under 5
// pairs in 1965-1999). Chronology 1 is GHCN July.
struct Fixture {
    Series chron[3];
    Series col[25];
    Fixture() {
        for (int k = 1; k <= 24; ++k)
            for (int y = k == 5 ? 1899 : 1895; y <= (k == 24 ? 1968 : 2000); ++y)
                col[k][y] = 100.0 * noise(k, y) + 5.0 * k;
        for (int y = 1880; y <= 1999; ++y) {
            chron[1][y] = col[7].count(y) ? col[7][y] : 1.0;
            chron[2][y] = 1.0 + 0.2 * noise(30, y) + (col[7].count(y) ? 0.001 * col[7].at(y) : 0.0);
        }
    }
    // Into the store: slots 1, 2 and climate columns 1-24.
    void store() const {
        for (int s = 1; s <= 2; ++s) {
            cfy(s) = 1880;
            cly(s) = 1999;
            cyr(s) = 120;
            for (const auto& [y, v] : chron[s]) {
                crn(y - 1879, s) = v;
                okc(y - 1879, s) = 1;
            }
        }
        for (int k = 1; k <= 24; ++k) {
            mfy(k) = col[k].begin()->first;
            mly(k) = col[k].rbegin()->first;
            myr(k) = mly(k) - mfy(k) + 1;
            for (int r = 1; r <= myr(k); ++r) {
                const auto it = col[k].find(mfy(k) + r - 1);
                met(r, k) = it != col[k].end() ? it->second : -999.0;
                okm(r, k) = it != col[k].end();
            }
        }
        mcf = 24;
    }
    // Position p's own correlation over lo..hi: chronology, column and lag from the layout.
    bool expected(int p, int lo, int hi, double& r) const {
        const int block = (p - 1) / 24, j = (p - 1) % 24 + 1;
        const int s = block < 2 ? 1 : 2, k = (block % 2) * 12 + (j <= 12 ? j : j - 12), lag = j <= 12 ? 1 : 0;
        std::vector<double> a, b;
        for (int y = lo; y <= hi; ++y)
            if (chron[s].count(y) && col[k].count(y - lag)) {
                a.push_back(chron[s].at(y));
                b.push_back(col[k].at(y - lag));
            }
        r = a.size() >= 5 ? bars_pearson(a, b) : 0.0;
        return a.size() >= 5;
    }
    // Every position of slots 10 and 11 against its own correlation.
    void expect_all() const {
        for (const auto& [slot, lo, hi] : {std::tuple{10, 1901, 1964}, std::tuple{11, 1965, 1999}})
            for (int p = 1; p <= 96; ++p) {
                double r = 0.0;
                const bool bar = expected(p, lo, hi, r);
                EXPECT_NEAR(crn(p, slot), r, 1e-9) << "slot " << slot << " position " << p;
                EXPECT_EQ(okc(p, slot), bar ? 1 : 0) << "slot " << slot << " position " << p;
            }
    }
};

class TthhBarSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        scand::reset();
        testsupport::open_test_page();
    }
};

TEST_F(TthhBarSteps, CorrelationsByPositionAndAGapChangesOnlyItsMonth) {
    Fixture f;
    f.store();
    scand::tthh::bar_correlations();
    EXPECT_NEAR(crn(19, 10), 1.0, 1e-12); // slot 1 with the same year's GHCN July
    double r7 = 0.0;
    ASSERT_TRUE(f.expected(7, 1901, 1964, r7));
    EXPECT_NEAR(crn(7, 10), r7, 1e-12); // with the July before
    EXPECT_LT(std::abs(r7), 0.5);
    EXPECT_EQ(okc(96, 11), 0); // CHTD December ends in 1968: 4 pairs, no bar
    EXPECT_EQ(crn(96, 11), 0.0);
    f.expect_all();

    // July 1930 missing: only July bars of 1901-1964 may change.
    core::Mat1<double> before(96, 2);
    for (int p = 1; p <= 96; ++p)
        for (int s = 10; s <= 11; ++s)
            before(p, s - 9) = crn(p, s);
    f.col[7].erase(1930);
    met(1930 - 1894, 7) = -999.0;
    okm(1930 - 1894, 7) = 0;
    scand::tthh::bar_correlations();
    f.expect_all();
    for (int p = 1; p <= 96; ++p)
        for (int s = 10; s <= 11; ++s) {
            const bool july = s == 10 && (p == 7 || p == 19 || p == 55 || p == 67);
            if (!july) {
                EXPECT_EQ(crn(p, s), before(p, s - 9)) << "slot " << s << " position " << p;
            }
        }
    EXPECT_NE(crn(7, 10), before(7, 1));
}

TEST_F(TthhBarSteps, TrendFreeSlopesAndHighPassCorrelations) {
    Fixture f;
    for (auto& [y, v] : f.chron[1])
        v += 0.01 * (y - 1880); // a slope to remove
    // Column 23 keeps two values in 1965-1999, the fewest that give a slope.
    for (int y = 1965; y <= 1999; ++y)
        if (y != 1970 && y != 1990)
            f.col[23].erase(y);
    f.store();
    const double before_1900 = met(1900 - 1894, 7);
    const auto lines = scand::tthh::remove_trends();
    ASSERT_EQ(lines.size(), 104u);
    // The first line: the test's own least-squares slope of slot 1 over 1901-1964.
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 1; i <= 64; ++i) {
        const double v = f.chron[1].at(1900 + i);
        sx += i, sy += v, sxy += i * v, sxx += i * i;
    }
    const double slope = (64 * sxy - sx * sy) / (64 * sxx - sx * sx);
    char want[32];
    std::snprintf(want, sizeof want, "CRN 1901-1964  1%12.6f", slope);
    EXPECT_EQ(lines[0], want);
    const char* heads[] = {"CRN 1901-1964  1", "CRN 1901-1964  2", "CRN 1965-1999  1",
                           "CRN 1965-1999  2", "Met 1901-1964  1", "Met 1901-1964 13",
                           "Met 1965-1999  1", "Met 1965-1999 13", "Met 1901-1964  2"};
    for (std::size_t h = 0; h < std::size(heads); ++h) {
        EXPECT_EQ(lines[2 * h].substr(0, 16), heads[h]);
        EXPECT_EQ(lines[2 * h + 1].substr(0, 16), heads[h]);
    }
    EXPECT_EQ(lines[103].substr(0, 16), "Met 1965-1999 24");
    std::snprintf(want, sizeof want, "Met 1965-1999 23%12.6f",
                  (f.col[23].at(1990) - f.col[23].at(1970)) / 20);
    EXPECT_EQ(lines[94], want);
    for (std::size_t i = 1; i < lines.size(); i += 2)
        EXPECT_LT(std::abs(std::stod(lines[i].substr(16))), 1e-9) << lines[i];
    EXPECT_EQ(met(1900 - 1894, 7), before_1900); // outside both periods

    // High-pass: each series less its own 10-year spline over its span, then correlated.
    Fixture g;
    g.store();
    const auto highpass = [](Series& s) {
        std::vector<double> v;
        for (const auto& [y, x] : s)
            v.push_back(x);
        const int n = static_cast<int>(v.size());
        std::vector<double> sm(v.size());
        stand::splinet(n, core::Span1<const double>(v.data(), n), 10, core::Span1<double>(sm.data(), n));
        std::size_t i = 0;
        for (auto& [y, x] : s)
            x -= sm[i++];
    };
    for (int s = 1; s <= 2; ++s)
        highpass(g.chron[s]);
    for (int k = 1; k <= 24; ++k)
        highpass(g.col[k]);
    scand::tthh::highpass_bars();
    scand::tthh::bar_correlations();
    g.expect_all();
}

// The studies on the demo data.
class TthhBars : public testsupport::SetsPage {
  protected:
    TthhBars() : SetsPage(scand::reset, nullptr, false) {}
};

TEST_F(TthhBars, DemoSignalAndTheThreeFigures) {
    scand::ttbar();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::bars);
    EXPECT_EQ(sfo, 1);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(mcf, 24);
    // The generator's June-July signal: the current-year June and July bars lead the GHCN blocks
    // (0 and 2). The CHTD months carry more station noise (correlations near 0.4, as high as some
    // months' chance correlations over 35 or 64 years): there they are clearly positive.
    for (int s = 10; s <= 11; ++s)
        for (int b = 0; b < 4; ++b) {
            double others = -1.0;
            for (int j = 1; j <= 24; ++j)
                if (j != 18 && j != 19)
                    others = std::max(others, crn(24 * b + j, s));
            const double june_july = std::min(crn(24 * b + 18, s), crn(24 * b + 19, s));
            if (b % 2 == 0)
                EXPECT_GT(june_july, others) << "slot " << s << " block " << b;
            else
                EXPECT_GT(june_july, 0.2) << "slot " << s << " block " << b;
        }

    gfx::erase();
    scand::ttbard();
    testsupport::expect_captions({
        {"Bax Dawson - TTHH Neg.Exp.", 970, 110, 8, 22},
        {"Keln Dawson - TTHH Neg.Exp.", 970, 540, 8, 22},
        {"Bax Dawson - TTHH Sig.Free", 970, 970, 8, 22},
        {"Keln Dawson - TTHH Sig.Free", 970, 1400, 8, 22},
        {"1901 to 1964", 2420, 165, 8, 22},
        {"1965 to 1999", 2420, 335, 8, 22},
        {"Jan", 200, 485, 8, 18},
        {"Feb", 291, 485, 8, 18},
    });
    EXPECT_EQ(gfx::test::texts_with("1901 to 1964").size(), 4u);
    EXPECT_EQ(gfx::test::texts_with("Dec").size(), 8u);
    // 192 bars in colour 8; the current-year July bar of panel 1's upper frame spans
    // x 18.1-18.9 of 0-24 and rises from 0 to its value in -0.6..0.7 (box 140-300), clipped
    // at the frame.
    int bars = 0;
    bool july = false;
    const double y0 = 300 - 0.6 / 1.3 * 160, yv = std::max(140.0, 300 - (crn(19, 10) + 0.6) / 1.3 * 160);
    for (const auto& f : gfx::test::fills()) {
        bars += f.colour == 8;
        const auto [xl, xr] = std::minmax_element(f.x.begin(), f.x.end());
        const auto [yt, yb] = std::minmax_element(f.y.begin(), f.y.end());
        if (std::abs(*xl - (200 + 18.1 * 2200 / 24)) < 0.01 && *yb < 300) {
            july = std::abs(*xr - (200 + 18.9 * 2200 / 24)) < 0.01 && std::abs(*yb - y0) < 0.01 &&
                   std::abs(*yt - yv) < 0.01;
        }
    }
    EXPECT_EQ(bars, 192);
    EXPECT_TRUE(july);
    testsupport::expect_redraws_same(scand::ttbard);

    // The high-pass variant: zzz.prn empty; its upper bars and texts in colour 15.
    scand::ttbar3();
    EXPECT_EQ(sfo, 2);
    ASSERT_TRUE(std::filesystem::exists("zzz.prn"));
    EXPECT_EQ(std::filesystem::file_size("zzz.prn"), 0u);
    gfx::erase();
    scand::ttbar3d();
    int upper = 0, lower = 0;
    for (const auto& f : gfx::test::fills())
        (f.colour == 15 ? upper : lower) += 1;
    EXPECT_EQ(upper, 96);
    EXPECT_EQ(lower, 96);
    testsupport::expect_captions({{"1901 to 1964", 2420, 165, 15}, {"1965 to 1999", 2420, 335, 8}});
    testsupport::expect_redraws_same(scand::ttbar3d);

    // The trend-free variant: 8 CRN and 96 Met lines.
    scand::ttbar2();
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 104u);
    EXPECT_EQ(lines[7].substr(0, 4), "CRN ");
    EXPECT_EQ(lines[8].substr(0, 4), "Met ");
    gfx::erase();
    scand::ttbar2d();
    EXPECT_EQ(gfx::test::fills().size(), 192u);
    testsupport::expect_redraws_same(scand::ttbar2d);
}

} // namespace
