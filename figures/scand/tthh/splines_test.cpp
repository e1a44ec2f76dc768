// The 200-year spline studies and the high-pass fit: origin means against the test's own from
// the indices, rescaled chronologies with the temperature's mean and deviation over the common
// years, running correlations against the test's own Pearson per window with their centre
// years, and the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/heard.h"
#include "testing/tthh_page.h"
#include "utils/climate.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

double splines_wiggle(int k, int year) {
    const double h = std::sin(12.9898 * year + 78.233 * k) * 43758.5453;
    return h - std::floor(h) - 0.5;
}

double spl_tenths(int k, int m, int year) {
    return std::round(60.0 * splines_wiggle(12 * k + m, year) + 10.0 * m + 50.0);
}

// A monthly file first..last in tenths (station k).
void station(const std::string& path, int k, int first, int last) {
    core::Mat1<double> v(last - first + 1, 12);
    for (int r = 1; r <= last - first + 1; ++r)
        for (int m = 1; m <= 12; ++m)
            v(r, m) = spl_tenths(k, m, first + r - 1);
    ASSERT_TRUE(crcsutil::write_met(path, "Dawson test", first, last, v));
}

// Mean and sample deviation of v.
void moments(const std::vector<double>& v, double& mean, double& sd) {
    mean = 0;
    for (double x : v)
        mean += x / static_cast<double>(v.size());
    double q = 0;
    for (double x : v)
        q += (x - mean) * (x - mean);
    sd = std::sqrt(q / static_cast<double>(v.size() - 1));
}

double spl_pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, sa = 0, mb = 0, sb = 0, q = 0;
    moments(a, ma, sa);
    moments(b, mb, sb);
    for (std::size_t i = 0; i < a.size(); ++i)
        q += (a[i] - ma) * (b[i] - mb);
    return q / static_cast<double>(a.size() - 1) / (sa * sb);
}

// Each value less its 10-year spline.
std::vector<double> highpass(std::vector<double> v) {
    const int n = static_cast<int>(v.size());
    std::vector<double> s(v.size());
    stand::splinet(n, core::Span1<const double>(v.data(), n), 10, core::Span1<double>(s.data(), n));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] -= s[i];
    return v;
}

class SplineStudies : public testsupport::TthhPage {
  protected:
    SplineStudies() : TthhPage("tthhspl") {}
    // Mean trees from `first` (two originals; the update trees from five years later; falling
    // and rising) to 2005.
    static void trees(int first) {
        testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                                {tthh_tree("00A", first, 2006 - first, false, 1),
                                 tthh_tree("00C", first, 2006 - first, false, 5),
                                 tthh_tree("U1", first + 10, 1996 - first, true, 2),
                                 tthh_tree("00B", first + 30, 1976 - first, false, 3),
                                 tthh_tree("U2", first + 5, 2001 - first, false, 4)});
    }
};

TEST_F(SplineStudies, OriginMeansAndTheirSplines) {
    trees(1580);
    scand::tthh_splin();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::splin);
    EXPECT_EQ(core::rtrim(cnam(27)), "../../raw/tthh/tthh_allm.raw");
    EXPECT_EQ(idt, 200);
    EXPECT_EQ(sfo, 2);
    // The test's own means of the indices by position of slot 1, and each group's span.
    for (const auto& [slot, originals] : {std::pair{2, true}, std::pair{3, false}}) {
        std::vector<double> sum(static_cast<std::size_t>(cyr(1) + 1));
        std::vector<int> count(sum.size());
        int first = 0, last = 0;
        for (int i = 1; i <= nc; ++i) {
            if ((core::rtrim(nam(i)).rfind("00", 0) == 0) != originals)
                continue;
            for (int t = 1; t <= yr(i); ++t) {
                const auto p = static_cast<std::size_t>(fy(i) - cfy(1) + t);
                sum[p] += dx(ad(i) + t - 1);
                ++count[p];
                first = first == 0 ? static_cast<int>(p) : std::min(first, static_cast<int>(p));
                last = std::max(last, static_cast<int>(p));
            }
        }
        EXPECT_EQ(cfy(slot), first);
        EXPECT_EQ(cly(slot), last);
        EXPECT_EQ(cyr(slot), last - first + 1);
        for (int p = 1; p <= cyr(1); ++p) {
            const auto u = static_cast<std::size_t>(p);
            EXPECT_EQ(num(p, slot), count[u]) << p;
            EXPECT_NEAR(crn(p, slot), count[u] > 0 ? sum[u] / count[u] : 0.0, 1e-12) << p;
        }
    }
    EXPECT_EQ(cfy(3), 6); // the first update tree begins five years after slot 1
    // Slot 5: the 20-year spline of slot 2 over its own positions only.
    const int n = cly(2) - cfy(2) + 1;
    std::vector<double> v, s(static_cast<std::size_t>(n));
    for (int p = cfy(2); p <= cly(2); ++p)
        v.push_back(crn(p, 2));
    stand::splinet(n, core::Span1<const double>(v.data(), n), 20, core::Span1<double>(s.data(), n));
    for (int p = cfy(2); p <= cly(2); ++p)
        EXPECT_NEAR(crn(p, 5), s[static_cast<std::size_t>(p - cfy(2))], 1e-9) << p;
    EXPECT_EQ(okc(cly(2) + 1, 5), 0);

    gfx::erase();
    scand::tthh_splind();
    testsupport::expect_captions({
        {"Full count", 2408, 415, 8, 22},
        {"Original Count", 2408, 735, 8, 22},
        {"Update Count", 2408, 1055, 8, 22},
        {"a) 200yr Spline All Trees", 205, 180, 15, 22},
        {"b) 200yr Spline Original Trees", 205, 500, 9, 22},
        {"c) 200yr Spline Update Trees", 205, 820, 12, 22},
        {"All Trees", 300, 1135, 15, 22},
        {"Original Trees", 1000, 1135, 9, 22},
        {"Update Trees", 1700, 1135, 12, 22},
    });
    // The counts' legends right of the frame under the count scale: no line of the page meets
    // them, and they keep clear of the scale's labels.
    for (const char* text : {"Full count", "Original Count", "Update Count"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
        const gfx::test::Frame a = testsupport::ink_box(*t);
        for (const gfx::test::Text& o : gfx::test::texts()) {
            const gfx::test::Frame b = testsupport::ink_box(o);
            if (&o != t && b.l != b.r) {
                EXPECT_TRUE(a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t)
                    << text << " meets " << o.text;
            }
        }
    }
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    EXPECT_EQ(gfx::test::texts_with("Index Values").size(), 4u);
    testsupport::expect_redraws_same(scand::tthh_splind);
}

// The June-August means of station k in degrees, by year.
std::vector<double> jja(int k, int first, int last) {
    std::vector<double> v;
    for (int y = first; y <= last; ++y)
        v.push_back((spl_tenths(k, 6, y) + spl_tenths(k, 7, y) + spl_tenths(k, 8, y)) / 30.0);
    return v;
}

TEST_F(SplineStudies, ScaledToTemperatureOverTheCommonYears) {
    struct Case {
        int chronology_from;
        int first, last; // the station's years
        int lo, hi;      // common years
    };
    // The last: exactly two common years.
    for (const Case& c : {Case{1580, 1897, 2000, 1897, 2000}, Case{1910, 1897, 2000, 1910, 2000},
                          Case{1580, 1897, 1898, 1897, 1898}}) {
        SCOPED_TRACE(c.chronology_from);
        SCOPED_TRACE(c.last);
        trees(c.chronology_from);
        station("../../clim/canada/dawsonGHCN.dat", 2, c.first, c.last);
        const testsupport::Heard heard;
        scand::tthh_splin2();
        ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::splin2);
        EXPECT_EQ(cly(1), c.last); // the chronology cut at the temperature's end
        EXPECT_TRUE(heard.said().empty());
        EXPECT_EQ(core::pad(wnam(20), 20).substr(0, 5), "GHCN ");
        const int years = c.last - c.first + 1;
        const auto own = jja(2, c.first, c.last);
        for (int r = 1; r <= years; ++r)
            EXPECT_NEAR(met(r, 13), own[static_cast<std::size_t>(r - 1)], 1e-9);
        std::vector<double> t13, t15, s2, s3, all13, all15;
        for (int r = 1; r <= years; ++r) {
            all13.push_back(met(r, 13));
            all15.push_back(met(r, 15));
        }
        for (int y = c.lo; y <= c.hi; ++y) {
            t13.push_back(met(y - c.first + 1, 13));
            t15.push_back(met(y - c.first + 1, 15));
            s2.push_back(crn(y - cfy(1) + 1, 2));
            s3.push_back(crn(y - cfy(1) + 1, 3));
        }
        double m1 = 0, d1 = 0, m2 = 0, d2 = 0;
        for (const auto& [a, b] : {std::pair{&s2, &t13}, std::pair{&s3, &t15}, std::pair{&all15, &all13}}) {
            moments(*a, m1, d1);
            moments(*b, m2, d2);
            EXPECT_NEAR(m1, m2, 1e-9);
            if (a != &all15) {
                EXPECT_NEAR(d1, d2, 1e-9);
            }
        }
        if (c.hi - c.lo > 1) // a stiff spline through two years is their mean: no high-pass left
            EXPECT_GT(d1, 0.0);
        moments(s2, m1, d1);
        EXPECT_GT(d1, 0.0);
    }

    // 85, then 86, then "Save this plot": the CHTD comparison.
    trees(1580);
    station("../../clim/canada/dawsonCHTD.dat", 1, 1897, 2000);
    for (const auto& [cur, prev] : {std::pair{85, 2}, std::pair{86, 85}, std::pair{2, 86}}) {
        gfx::test::click(2800, 50);
        gfx::erase();
        scand::scandv(cur, prev);
    }
    EXPECT_TRUE(std::filesystem::exists("scand/Scan86.eps"));
    gfx::erase();
    scand::tthh_splin2d(); // what the save drew
    testsupport::expect_captions({{"Tree Ring Chronology", 300, 505, 15, 22},
                                  {"CHTD Jun-Aug Temperature", 1200, 505, 12, 22},
                                  {"200-year High-Pass Temperature", 1200, 925, 12, 22}});
    testsupport::expect_redraws_same(scand::tthh_splin2d);
}

// The high-pass chronology (slot 2) and temperature (climate column 2) over the common years of
// a station first..last: mean 0 and deviation 1 each, both present.
void expect_zscores(int first, int last) {
    std::vector<double> zs, zc;
    for (int y = first; y <= std::min(last, cly(1)); ++y) {
        const int p = y - cfy(1) + 1, r = y - first + 1;
        EXPECT_EQ(okc(p, 2), 1) << y;
        EXPECT_EQ(okm(r, 2), 1) << y;
        zs.push_back(crn(p, 2));
        zc.push_back(met(r, 2));
    }
    double m = 0, sd = 0;
    for (const auto* v : {&zs, &zc}) {
        moments(*v, m, sd);
        EXPECT_NEAR(m, 0.0, 1e-9);
        EXPECT_NEAR(sd, 1.0, 1e-9);
    }
}

TEST_F(SplineStudies, HighPassRunningCorrelations) {
    trees(1580);
    struct Case {
        int first, last;
        int from, to; // window centres; 0: under 30 common years
    };
    // The second: exactly two common years (the chronology ends in 2005), still z-scored.
    for (const Case& c : {Case{1980, 2004, 0, 0}, Case{2004, 2007, 0, 0}, Case{1897, 2000, 1912, 1984},
                          Case{1900, 2004, 1915, 1987}}) {
        SCOPED_TRACE(c.first);
        gfx::erase();
        station("../../clim/canada/dawsonCHTD.dat", 1, c.first, c.last);
        if (c.from == 0)
            answer(1);
        scand::tthh_hp();
        ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::hp);
        if (c.from == 0) {
            EXPECT_EQ(cyr(10), 0);
            EXPECT_EQ(testsupport::messages().size(), 1u);
            expect_zscores(c.first, c.last);
            continue;
        }
        EXPECT_EQ(cfy(10), c.from);
        EXPECT_EQ(cly(10), c.to);
        ASSERT_EQ(cyr(10), 73);
        // The test's own high-pass series by year, and each window's Pearson.
        std::vector<double> jj, chron;
        for (int y = c.first; y <= c.last; ++y)
            jj.push_back((spl_tenths(1, 6, y) + spl_tenths(1, 7, y)) / 2.0);
        for (int r = 1; r <= cyr(1); ++r)
            chron.push_back(crn(r, 1));
        const auto t = highpass(jj), h = highpass(chron);
        for (int i = 1; i <= 73; ++i) {
            std::vector<double> a, b;
            for (int y = c.first + i - 1; y <= c.first + i + 28; ++y) {
                a.push_back(h[static_cast<std::size_t>(y - cfy(1))]);
                b.push_back(t[static_cast<std::size_t>(y - c.first)]);
            }
            EXPECT_NEAR(crn(i, 11), spl_pearson(a, b), 1e-9) << i;
        }
        expect_zscores(c.first, c.last);
    }

    gfx::erase();
    scand::tthh_hpd();
    testsupport::expect_captions({{"NEXP Chronology", 750, 110, 12, 22},
                                  {"CHTD Dawson June-July Temperature", 1200, 110, 15, 22},
                                  {"a) 10-year High-pass", 205, 110, 15, 22},
                                  {"b) Running Correlations", 255, 638, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    testsupport::expect_redraws_same(scand::tthh_hpd);
}

} // namespace
