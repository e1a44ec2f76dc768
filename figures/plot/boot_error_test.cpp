// Entry 16: the three methods' chronologies and error bands of the current file against the
// engine, boots and a 10-year spline run by the test; the report; the figure and its redrawing.
#include "figures/plot/boot_error.h"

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
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "utils/bootstrap.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kPath = "../../raw/site/site.raw";
constexpr int kFirst = 1900, kGap = 1950, kCur = 3;

std::string be_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Ten series of 60 rings from 1900 + 3i (depth 6 or more in 1915-1961), every ring of 1950
// missing.
std::string site() {
    std::string t;
    for (int i = 0; i < 10; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 60; ++j) {
            const int year = kFirst + 3 * i + j;
            v.push_back(year == kGap
                            ? -1
                            : 350 + 2400 / (j + 4) + 70 * ((year * 11) % 7) + 40 * ((j * 5 + i * 3) % 8));
        }
        t += fixtures::tucson(be_fmt("ST%02d", i + 1), kFirst + 3 * i, v, -9999);
    }
    return t;
}

class BootError : public testsupport::SetPage {
  protected:
    BootError() : SetPage("booterror", core::Program::sylvor, {"raw/site", "a/b/Plot"}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        fixtures::write_file(kPath, site());
        study::set_path(1, "../../raw/other/first.raw");
        study::set_path(kCur, kPath);
        study::set_label(kCur, "Site A");
        cf = kCur;
    }
    static void run(int cur, int prev) {
        gfx::test::click(2800, 50);
        plot::pl_plot(cur, prev);
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += be_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += be_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        for (const auto& f : gfx::test::fills())
            d += be_fmt("F %.3f %.3f %.3f %.3f %d\n", f.x.front(), f.y.front(), f.x.back(), f.y.back(),
                        f.colour);
        return d;
    }
};

// Slots 1-18 against the engine with signal-free processing on, boots and the smoothed indices;
// cf unchanged; the report names the file read and prints slots 19-24 as cleared.
TEST_F(BootError, SlotsReportAndCurrentFile) {
    for (int s = 19; s <= 24; ++s)
        crn(5, s) = 3.0; // a stale value
    run(16, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, kCur);
    const int n = cyr(1);
    ASSERT_EQ(cfy(1), kFirst);
    ASSERT_EQ(n, 87);
    const int gap = kGap - kFirst + 1;

    const int idts[3] = {30, -67, -2};
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const int b = 6 * (m - 1) + 1;
        crcsutil::det_default();
        ASSERT_EQ(sfo, 2);
        ASSERT_EQ(sfono, 10);
        idt = idts[m - 1];
        cf = 50;
        stand::detrend();
        for (int r = 1; r <= n; ++r)
            ASSERT_NEAR(crn(r, 50), crn(r, b), 1e-12) << r;
        crcsutil::boots();
        for (int r = 1; r <= n; ++r) {
            EXPECT_EQ(crn(r, 51), crn(r, b + 1)) << r;
            EXPECT_EQ(crn(r, 52), crn(r, b + 2)) << r;
        }
        // Under 6 trees (1900-1914) the limits are the chronology.
        EXPECT_EQ(crn(3, b + 1), crn(3, b));
        EXPECT_EQ(crn(3, b + 2), crn(3, b));
        EXPECT_NE(crn(30, b + 1), crn(30, b));

        std::vector<double> sum(static_cast<std::size_t>(n + 1), 0.0);
        std::vector<int> cnt(static_cast<std::size_t>(n + 1), 0);
        for (int s = 1; s <= nc; ++s) {
            std::vector<double> v(static_cast<std::size_t>(yr(s)));
            stand::splinet(yr(s), core::Span1<const double>(&dx(ad(s)), yr(s)), 10,
                           core::Span1<double>(v.data(), yr(s)));
            for (int j = 1; j <= yr(s); ++j)
                if (xok(ad(s) + j - 1) == 1) {
                    sum[static_cast<std::size_t>(fy(s) + j - kFirst)] += v[static_cast<std::size_t>(j - 1)];
                    cnt[static_cast<std::size_t>(fy(s) + j - kFirst)] += 1;
                }
        }
        for (int r = 1; r <= n; ++r) {
            const auto u = static_cast<std::size_t>(r);
            EXPECT_NEAR(crn(r, b + 3), cnt[u] > 0 ? sum[u] / cnt[u] : 0.0, 1e-12) << r;
            EXPECT_EQ(okc(r, b + 3), cnt[u] > 0 ? 1 : 0) << r;
        }
        // A year without present rings is missing: no limits.
        EXPECT_EQ(okc(gap, b + 3), 0);
        EXPECT_EQ(crn(gap, b + 4), 0.0);
        EXPECT_EQ(crn(gap, b + 5), 0.0);
    }
    // Signal-free processing changes the 30-year chronology, so the run above pins it on.
    crcsutil::det_default();
    sfo = 1;
    idt = 30;
    cf = 50;
    stand::detrend();
    double diff = 0.0;
    for (int r = 1; r <= n; ++r)
        diff = std::max(diff, std::abs(crn(r, 50) - crn(r, 1)));
    EXPECT_GT(diff, 1e-6);

    const auto z = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(z.size(), 6u + static_cast<std::size_t>(n));
    const std::string name40 = kPath + std::string(40 - std::string(kPath).size(), ' ');
    EXPECT_EQ(z[0], name40 + "Bootstrap Errors ");
    EXPECT_EQ(z[1], "30-year 67% Spline RCS method SARCS Method");
    EXPECT_EQ(z[2], "");
    EXPECT_EQ(z[3], name40 + "30-year smoothed indices");
    EXPECT_EQ(z[4], "30-year");
    EXPECT_EQ(z[5], "");
    for (int r = 1; r <= n; ++r) {
        std::string want = be_fmt("%4d%5d", kFirst + r - 1, num(r, 1));
        for (int s = 1; s <= 24; ++s)
            want += be_fmt("%7.3f", crn(r, s));
        EXPECT_EQ(z[static_cast<std::size_t>(5 + r)], want) << r;
    }
    EXPECT_EQ(z[10].substr(z[10].size() - 42), "  0.000  0.000  0.000  0.000  0.000  0.000");
}

// A current file that is missing ends the study with the set's message; an earlier run's figure
// is not drawn again.
TEST_F(BootError, MissingFileEndsTheStudy) {
    plot::boot_error();
    fs::remove(kPath);
    fs::remove("zzz.prn");
    answer(2);
    plot::boot_error();
    EXPECT_EQ(cf, kCur);
    testsupport::expect_ended("Site", kPath, "zzz.prn", plot::boot_errord);
}

// Without a current file (cf 0, before any list is read) the study ends with the set's message.
TEST_F(BootError, NoCurrentFileEndsTheStudy) {
    cf = 0;
    answer(1);
    plot::boot_error();
    EXPECT_EQ(cf, 0);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Site data missing - study ended"});
    EXPECT_FALSE(fs::exists("zzz.prn"));
}

// Two panels on x 200-2400, y 0.6-6.9: a filled box in colour 11 per year with rings from
// year - 0.5 to + 0.5 between the raised limits, the raised chronology in colour 12 (width 1,
// then 4), none of either at the smoothed panel's year without rings; "Save this plot" draws
// the same page.
TEST_F(BootError, FigureAndItsRedrawing) {
    run(16, 3);
    gfx::erase();
    plot::boot_errord();
    testsupport::expect_captions({{"30-yr Spline (top)", 1040, 155, 15, 22},
                                  {"67% Spline (mid)", 1590, 155, 15, 22},
                                  {"RCS (bot)", 2140, 155, 15, 22},
                                  {"Site A", 200, 155, 15, 22},
                                  {"Tree Smoothed with 10-yr spline", 200, 835, 15, 22}});
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    const int n = cyr(1);
    auto px = [&](double year) { return 200.0 + (year - kFirst) / (n - 1.0) * 2200.0; };
    auto py = [](double v, int top) { return top + 600.0 - (v - 0.6) / 6.3 * 600.0; };
    std::vector<const gfx::test::Fill*> band1, band2;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 11)
            (f.y.front() <= 840.0 ? band1 : band2).push_back(&f);
    EXPECT_EQ(band1.size(), 3u * static_cast<std::size_t>(n - 1)); // no rings at all in 1950
    EXPECT_EQ(band2.size(), 3u * static_cast<std::size_t>(n - 1));
    // Method 2 (offset 3), 1930, smoothed panel: the box between slots 11 and 12 raised.
    const int r = 31;
    bool found = false;
    for (const auto* f : band2) {
        const auto [xlo, xhi] = std::minmax_element(f->x.begin(), f->x.end());
        const auto [ylo, yhi] = std::minmax_element(f->y.begin(), f->y.end());
        if (std::abs(*xlo - px(1929.5)) > 1e-6 || std::abs(*yhi - py(crn(r, 11) + 3, 880)) > 1e-6)
            continue;
        found = true;
        EXPECT_NEAR(*xhi, px(1930.5), 1e-6);
        EXPECT_NEAR(*ylo, py(crn(r, 12) + 3, 880), 1e-6);
    }
    EXPECT_TRUE(found);
    int at_gap = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12) {
            EXPECT_EQ(l.width, l.y1 < 840.0 ? 1 : 4);
            if (l.y1 > 840.0 && std::min(l.x1, l.x2) < px(kGap) - 1e-6 &&
                std::max(l.x1, l.x2) > px(kGap) - 1e-6)
                ++at_gap;
        }
    EXPECT_EQ(at_gap, 0);

    const std::string first = dump();
    gfx::erase();
    plot::boot_errord();
    EXPECT_EQ(dump(), first);
    run(2, 16);
    ASSERT_TRUE(fs::exists("Plot/Plot16.eps"));
    run(2, 3);
    EXPECT_GT(fs::file_size("Plot/Plot16.eps"), fs::file_size("Plot/Plot03.eps"));
}

} // namespace
