#include "figures/polar_urals_uncertainty/rescale_pol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "figures/common/rescale.h"
#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/rescale_check.h"
#include "testing/torn_page.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

constexpr int kRescaleRings = 60;
const std::string kDir = "../../raw/polar/poula/";

// Reference series i (0-based) in 0.001 units, years 1800 + 3i on: an age trend, a year signal
// and a series pattern; multiples of 4, so that 1.25 times them stays whole.
int ref_value(int i, int j, bool density) {
    const int year = 1800 + 3 * i + j;
    const int v = density ? 500 + 40 * ((year * 7) % 5) + 12 * ((j * 13 + i * 7) % 11)
                          : 800 + 20000 / (j + 10) + 150 * ((year * 7) % 5) + 60 * ((j * 13 + i * 7) % 11);
    return v / 4 * 4;
}

// n series scaled by `scale`; series 1 (0-based) has its ring 10 missing when `gap`.
std::string group(int n, double scale, bool density, bool gap, const char* tag) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v;
        for (int j = 0; j < kRescaleRings; ++j)
            v.push_back(gap && i == 1 && j == 10
                            ? -9990
                            : static_cast<int>(std::lround(scale * ref_value(i, j, density))));
        t += fixtures::tucson(fixtures::fmt("%s%02d", tag, i + 1), 1800 + 3 * i, v, -9999);
    }
    return t;
}

// Numbers of a pass line: rings, cores, mean, deviation.
struct Line {
    int n, cores;
    double m, sd;
};
Line parse(const std::string& l) {
    return {std::stoi(l.substr(0, 6)), std::stoi(l.substr(6, 6)), std::stod(l.substr(12, 9)),
            std::stod(l.substr(21, 9))};
}

class RescalePol : public testsupport::TornPage {
  protected:
    RescalePol() : TornPage("rescpol", true, {"raw/polar/poula", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
    // Group of 5 series at 1.25 times the first 5 of 6 reference series, pith 5 years before
    // each group series' first ring at 0.5 cm.
    static void write_case(const std::string& ext, bool density) {
        fixtures::write_file(kDir + "poluroot" + ext, group(5, 1.25, density, true, "GR"));
        fixtures::write_file(kDir + "polustem" + ext, group(6, 1.0, density, false, "RF"));
        std::string p;
        for (int i = 0; i < 5; ++i)
            p += fixtures::pith_line(fixtures::fmt("GR%02d", i + 1), 1800 + 3 * i - 5, 0.5);
        fixtures::write_file(kDir + "poluroot.pth", p);
    }
};

// Widths (case 1) and densities (case 2) of a group at 1.25 times its reference: the report
// block, the relative means meeting by pass 3, the accumulated factors against the pass lines,
// the adjusted files read back with the group's years, missing ring and pith data.
TEST_F(RescalePol, GroupAtOneQuarterAboveItsReference) {
    for (const bool density : {false, true}) {
        SCOPED_TRACE(density);
        const std::string ext = density ? ".mxd" : ".raw";
        write_case(ext, density);
        fs::remove("Rescale_Pol.prn");
        yamal2::rescale_pol(density ? 2 : 1);
        ASSERT_TRUE(testsupport::messages().empty());
        ASSERT_TRUE(yamal2::data.rescale_ready);
        EXPECT_EQ(core::rtrim(cnam(3)), kDir + "polurootadj" + ext);
        EXPECT_EQ(core::rtrim(cnam(4)), kDir + "polurootadj.pth");
        EXPECT_EQ(core::rtrim(wnam(3)), "polurootadj" + ext);
        EXPECT_EQ(core::rtrim(wnam(4)), density ? "Mean MXD" : "Mean TRW");

        const auto t = lines_of("Rescale_Pol.prn");
        ASSERT_EQ(t.size(), 11u);
        EXPECT_EQ(t[0], " " + kDir + "poluroot" + ext);
        EXPECT_EQ(t[1], " " + kDir + "polustem" + ext);
        EXPECT_EQ(t[2], " " + kDir + "polurootadj" + ext);
        EXPECT_EQ(t[3], " Rings Cores  Mean SF     SDev   Iter");
        double fm = 1.0, fs = 1.0;
        for (int k = 1; k <= 3; ++k) {
            const Line g = parse(t[2 + 2 * k]), r = parse(t[3 + 2 * k]);
            EXPECT_EQ(g.n, 5 * kRescaleRings - 1);
            EXPECT_EQ(g.cores, 5);
            EXPECT_EQ(r.n, 6 * kRescaleRings);
            EXPECT_EQ(r.cores, 6);
            ASSERT_EQ(t[3 + 2 * k].size(), 37u);
            EXPECT_EQ(t[3 + 2 * k].substr(30), fixtures::fmt("%7d", k));
            if (k == 1) {
                EXPECT_GT(g.m - r.m, 0.1);
            }
            if (k == 3) {
                EXPECT_NEAR(g.m, r.m, 0.01);
            }
            fm *= (r.m - 1.0) * (g.n + r.n) / g.n + 1.0;
            fs *= density ? r.sd / g.sd : 1.0;
        }
        ASSERT_EQ(t[10].size(), 8u + 9 + 10 + 9);
        EXPECT_EQ(t[10].substr(0, 8), "Mean adj");
        EXPECT_NEAR(std::stod(t[10].substr(8, 9)), fm, 2e-4);
        EXPECT_GT(fm, 0.7);
        EXPECT_LT(fm, 0.85);
        EXPECT_EQ(t[10].substr(17, 10), "  SDev adj");
        if (density) {
            EXPECT_NEAR(std::stod(t[10].substr(27)), fs, 2e-4);
        } else
            EXPECT_EQ(t[10].substr(17), "  SDev adj   1.0000");

        // The store holds the adjusted group as read back, then the reference.
        ASSERT_EQ(nc, 11);
        EXPECT_EQ(cf, 4);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(fy(i), 1800 + 3 * (i - 1));
            EXPECT_EQ(yr(i), kRescaleRings);
            EXPECT_EQ(pth(i), fy(i) - 5);
            EXPECT_NEAR(pthr(i), 5.0, 1e-9);
        }
        EXPECT_EQ(xok(ad(2) + 10), 0);
        if (!density) { // widths are only multiplied: each ring is the group's times the factor
            const double f = std::stod(t[10].substr(8, 9));
            for (int i = 1; i <= 5; ++i)
                for (int j = 0; j < kRescaleRings; ++j)
                    if (i != 2 || j != 10) {
                        ASSERT_NEAR(x(ad(i) + j), 1.25e-3 * ref_value(i - 1, j, false) * f, 1e-3)
                            << i << " " << j;
                    }
        }
    }
}

// Store of two series (group, reference) of three rings on a chronology of 2.0; the group's
// third ring stands on a chronology value of 0 and is left out of the ratios.
void set_store(const std::vector<double>& ref_dx) {
    nc = 2;
    cf = 1;
    cfy(1) = 1900;
    for (int r = 1; r <= 4; ++r)
        crn(r, 1) = r == 4 ? 0.0 : 2.0;
    const double gx[4] = {1.0, 2.0, 3.0, 2.0}, gdx[4] = {2.0, 4.0, 6.0, 7.0};
    ad(1) = 1;
    yr(1) = 4;
    fy(1) = 1900;
    ad(2) = 5;
    yr(2) = 3;
    fy(2) = 1900;
    ad(3) = 8;
    for (int p = 1; p <= 4; ++p) {
        x(p) = gx[p - 1];
        dx(p) = gdx[p - 1];
        xok(p) = 1;
    }
    for (int p = 5; p <= 7; ++p) {
        x(p) = 1.0;
        dx(p) = ref_dx[p - 5];
        xok(p) = 1;
    }
}

// One pass by hand: group ratios 1, 2, 3 (m1 2, sd1 1); f = (m2 - 1)(N1 + N2) / N1 + 1, and for
// densities the spread about the group mean 2 scaled by sd2 / sd1 first.
TEST_F(RescalePol, OnePassByHand) {
    struct Case {
        rescale::Kind kind;
        std::vector<double> ref_dx; // ratios twice these / 2
        double f, g;
        std::vector<double> x;
        const char* ref_line;
    };
    const Case cases[] = {
        {rescale::Kind::width,
         {2.0, 3.0, 4.0},
         2.0,
         1.0,
         {2.0, 4.0, 6.0},
         "     3     1  1.50000  0.50000      1"},
        {rescale::Kind::width,
         {1.0, 2.0, 3.0},
         1.0,
         1.0,
         {1.0, 2.0, 3.0},
         "     3     1  1.00000  0.50000      1"},
        {rescale::Kind::density,
         {2.0, 3.0, 4.0},
         2.0,
         0.5,
         {3.0, 4.0, 5.0},
         "     3     1  1.50000  0.50000      1"},
        {rescale::Kind::density,
         {1.0, 2.0, 3.0},
         1.0,
         0.5,
         {1.5, 2.0, 2.5},
         "     3     1  1.00000  0.50000      1"},
    };
    for (const Case& c : cases) {
        set_store(c.ref_dx);
        std::vector<std::string> lines;
        double f = 0.0, g = 0.0;
        ASSERT_TRUE(rescale::pass(c.kind, 1, lines, "g.raw", f, g));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "     3     1  2.00000  1.00000");
        EXPECT_EQ(lines[1], c.ref_line);
        EXPECT_DOUBLE_EQ(f, c.f);
        EXPECT_DOUBLE_EQ(g, c.g);
        for (int p = 1; p <= 3; ++p)
            EXPECT_DOUBLE_EQ(x(p), c.x[p - 1]) << p;
        EXPECT_DOUBLE_EQ(x(5), 1.0); // the reference stays
    }
    EXPECT_TRUE(testsupport::messages().empty());

    // A group of one ring with a ratio: its block ends with the reason, nothing is scaled.
    set_store({2.0, 3.0, 4.0});
    crn(2, 1) = crn(3, 1) = -1.0;
    std::vector<std::string> lines;
    double f = 0.0, g = 0.0;
    testsupport::answer_boxes(1);
    EXPECT_FALSE(rescale::pass(rescale::Kind::width, 1, lines, "g.raw", f, g));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 6), "     1");
    EXPECT_EQ(lines[2], "Not adjusted: group has fewer than two rings");
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"g.raw not adjusted: group has fewer than two rings"});
    EXPECT_DOUBLE_EQ(x(1), 1.0);
    EXPECT_DOUBLE_EQ(x(2), 2.0);
}

// Densities taken below 0 by a widened spread are written missing, counted and told; a
// one-ring group file ends after its block, without an adjusted file or a figure.
TEST_F(RescalePol, NegativeDensitiesAndUndefinedPass) {
    // A smooth group with one low ring against a reference of wide swings.
    std::string g, r;
    for (int i = 0; i < 4; ++i) {
        std::vector<int> gv, rv;
        for (int j = 0; j < kRescaleRings; ++j) {
            gv.push_back(i == 0 && j == 30 ? 60 : 600 + 4 * ((j + i) % 3));
            rv.push_back(j % 2 == 0 ? 150 : 1500); // half of them high in any year
        }
        g += fixtures::tucson(fixtures::fmt("GR%02d", i + 1), 1800 + i, gv, -9999);
        r += fixtures::tucson(fixtures::fmt("RF%02d", i + 1), 1800 + i, rv, -9999);
    }
    fixtures::write_file(kDir + "poluroot.mxd", g);
    fixtures::write_file(kDir + "polustem.mxd", r);
    testsupport::answer_boxes(1);
    yamal2::rescale_pol(2);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    const std::string adj = kDir + "polurootadj.mxd";
    const auto t = lines_of("Rescale_Pol.prn");
    ASSERT_EQ(t.size(), 12u);
    const int n = std::stoi(t[11]);
    EXPECT_GE(n, 1);
    EXPECT_EQ(t[11], std::to_string(n) + " adjusted rings below 0 written as missing in " + adj);
    EXPECT_EQ(testsupport::messages()[0], t[11]);
    int missing = 0; // the adjusted group as read back
    for (int p = 1; p <= ad(4) + yr(4) - 1; ++p)
        missing += xok(p) == 0;
    EXPECT_EQ(missing, n);
    EXPECT_EQ(xok(ad(1) + 30), 0);

    fs::remove(adj);
    fs::remove("Rescale_Pol.prn");
    gfx::erase();
    fixtures::write_file(kDir + "poluroot.raw", fixtures::tucson("GR01", 1850, {500}, -9999));
    fixtures::write_file(kDir + "polustem.raw", group(3, 1.0, false, false, "RF"));
    testsupport::answer_boxes(1);
    yamal2::rescale_pol(1);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"poluroot.raw not adjusted: group has fewer than two rings"});
    const auto u = lines_of("Rescale_Pol.prn");
    ASSERT_EQ(u.size(), 7u);
    EXPECT_EQ(u[6], "Not adjusted: group has fewer than two rings");
    EXPECT_FALSE(fs::exists(kDir + "polurootadj.raw"));
    EXPECT_FALSE(yamal2::data.rescale_ready);
    gfx::erase();
    yamal2::rescale_pold();
    EXPECT_TRUE(gfx::test::texts().empty());
}

// Through the dispatcher: the report appended with an empty line, the figure's frames, captions
// and ranges, entries 58 to 60 drawing without touching a file, "Save this plot"; a missing
// reference ends the study.
TEST_F(RescalePol, FigureAppendAndMissingInput) {
    write_case(".raw", false);
    gfx::test::click(2800, 50);
    yamal2::yam2v(45, 3);
    ASSERT_TRUE(testsupport::messages().empty());
    const auto first = lines_of("Rescale_Pol.prn");
    // Titles and legends right of each frame (which ends at 2400) past its count scale (x 2408
    // on), clear of every line and text.
    testsupport::expect_captions({{"poluroot.raw (counts)", 2510, 205, 9},
                                  {"polustem.raw", 2510, 245, 12},
                                  {"Original RCS Curves", 2510, 165, 15},
                                  {"polurootadj.raw", 2510, 615, 9},
                                  {"polustem.raw (counts)", 2510, 655, 12},
                                  {"Adjusted RCS Curves", 2510, 575, 15},
                                  {"Original Chronologies", 2510, 1085, 15},
                                  {"Adjusted Chronologies", 2510, 1495, 15}});
    for (const char* text :
         {"poluroot.raw (counts)", "polustem.raw", "Original RCS Curves", "polurootadj.raw",
          "polustem.raw (counts)", "Adjusted RCS Curves", "Original Chronologies", "Adjusted Chronologies"})
        EXPECT_TRUE(testsupport::stands_clear(text));
    for (const char* axis : {"Mean TRW", "Ring Age", "Index Value", "Calendar Year"})
        EXPECT_NE(gfx::test::find_text(axis), nullptr) << axis;
    for (int top : {140, 550, 1060, 1470}) {
        EXPECT_TRUE(ytest::framed(200, 2400, top, top + 400)) << top;
        EXPECT_EQ(ytest::colours_in(top, top + 400), (std::set<int>{9, 12})) << top;
    }
    // Each pair of panels spans its values and leaves bands free of curves for its texts.
    testsupport::expect_rescale_margins();
    // Ages 1 (the reference's first) to the younger group's oldest age across the box.
    const auto [lo, hi] = ytest::extent(12, 1, 140, 540);
    EXPECT_NEAR(lo, 200.0, 0.5);
    EXPECT_NEAR(hi, 2400.0, 0.5);
    const ytest::Page shown;

    const std::string report = fixtures::slurp("Rescale_Pol.prn");
    const auto stamp = fs::last_write_time(kDir + "polurootadj.raw");
    for (int e : {58, 59, 60}) {
        gfx::erase();
        gfx::test::click(2800, 50);
        yamal2::yam2v(e, 45);
        EXPECT_EQ(ytest::Page(), shown) << e;
    }
    EXPECT_EQ(fixtures::slurp("Rescale_Pol.prn"), report);
    EXPECT_EQ(fs::last_write_time(kDir + "polurootadj.raw"), stamp);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 45);
    EXPECT_TRUE(fs::exists("yamal/ym245.eps"));

    gfx::test::click(2800, 50);
    yamal2::yam2v(45, 3);
    auto both = lines_of("Rescale_Pol.prn");
    ASSERT_EQ(both.size(), 2 * first.size() + 1);
    EXPECT_EQ(both[first.size()], "");
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin() + first.size() + 1));

    fs::remove(kDir + "polustem.raw");
    gfx::erase();
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::rescale_pol(1);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'" + kDir + "polustem.raw' - Does not exist",
                                        "Polar Urals data missing - study ended"}));
    EXPECT_EQ(lines_of("Rescale_Pol.prn").size(), both.size());
    gfx::erase();
    yamal2::rescale_pold();
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
