// The ring density study on a small site: the modelled density against hand-worked terms, the
// class, year and age means and deviations against a hand computation, class bounds, a site whose
// mean densities come from the table converter, missing inputs, and the figure with its redrawing.
#include "figures/plot/density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "figures/plot/tables.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

const std::string kRaw = "../../treerings/wsl/siteA.raw";

class Density : public testsupport::SetPage {
  protected:
    Density() : SetPage("density", core::Program::sylvor, {"treerings/wsl", "a/b/Plot"}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        study::set_path(3, kRaw);
        cf = 3;
    }
    static void par(const std::vector<double>& p) {
        std::string t;
        for (double v : p)
            t += fmt("%-8s%10.5f\n", "param", v);
        fixtures::write_file("../../treerings/wsl/siteA.par", t);
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        for (const auto& f : gfx::test::fills())
            d += fmt("F %.3f %.3f %d\n", f.x.front(), f.y.front(), f.colour);
        return d;
    }
};

TEST_F(Density, ModelledDensityTerms) {
    // B 0.5, narrow-ring weight 0.5, D1 100 mm, W 0.5 mm, D2 300 mm, weights 0.2 and 0.4.
    par({500, 0.5, 0.1, 500, 0.3, 0.2, 0.4});
    nc = 0;
    // Series 1 starts at D = 100 (exactly D1) with a ring exactly W wide, then a 0.25 mm ring at
    // D 101, then a missing ring. Series 2 starts at D 300 (exactly D2), then D 302. Series 3 at D 50.
    struct S {
        double dist;
        std::vector<double> w;
    };
    const S series[] = {{50, {0.5, 0.25, 0.5}}, {150, {1.0, 1.0}}, {25, {1.0}}};
    for (const S& s : series) {
        const int i = testsupport::append_series("T", 1901, static_cast<int>(s.w.size()), 0, s.dist);
        for (std::size_t k = 0; k < s.w.size(); ++k) {
            x(ad(i) + static_cast<int>(k)) = s.w[k];
            xok(ad(i) + static_cast<int>(k)) = 1;
        }
    }
    xok(3) = 0;
    ASSERT_TRUE(plot::rel_density());
    const double want[] = {0.5, 0.5 * (1 + 0.5 * 0.25 / 0.5),  0.5,
                           0.5, 0.5 * (1 + 0.4 * 2.0 / 700.0), 0.5 * (1 + 0.2 * 50.0 / 100.0)};
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR(ax(p), want[p - 1], 1e-12) << p;
    // Divisors of 0 (D1 0, W 0, D2 1000 mm) leave their terms out.
    par({500, 0.5, 0.0, 0.0, 1.0, 0.2, 0.4});
    x(6) = 600.0; // D past 1000 mm after the ring
    ASSERT_TRUE(plot::rel_density());
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR(ax(p), 0.5, 1e-12) << p;
}

// Site A: W1 (2001-2004), W2 (2002-2004), W3 (2001-2003, pith at 249.9 mm); their densities, and
// X9 without a width series. Made through the table converter, as the study's sites are.
void write_site() {
    const std::string dir = "../../treerings/wsl/";
    auto row = [](const std::string& name, int year, int w, int dens, int p = -1) {
        // Earlywood and latewood: half the width each, both at the ring's density.
        std::string s = fmt("%-8s%4s%4d%16s", name.c_str(), "", year, "");
        for (int v : {w / 2, w - w / 2, w, dens, dens})
            s += fmt("%4s%4d", "", v);
        if (p >= 0)
            s += fmt("%8s%4d", "", p);
        return s + "\n";
    };
    const std::string end = fmt("%12s%4d\n", "", 9999);
    fixtures::write_file(dir + "sitesh.fil", dir + "siteA.txt\n");
    // Widths in 0.01 mm (W3's 0.004 and 2.005 mm are set in the raw file below), densities x 1000.
    fixtures::write_file(dir + "siteA.txt", row("W1", 2001, 50, 400, 1) + row("", 2002, 50, 500) +
                                                row("", 2003, 100, 600) + row("", 2004, 100, 700) + end +
                                                row("W2", 2002, 50, 440, 1) + row("", 2003, 50, 540) +
                                                row("", 2004, 100, 640) + end + row("W3", 2001, 1, 300, 1) +
                                                row("", 2002, 200, 310) + row("", 2003, 200, 320) + end +
                                                row("X9", 2001, 50, 900, 1) + end);
    plot::meanden();
    fixtures::write_file(dir + "siteA.raw", fixtures::tucson("W1", 2001, {500, 500, 1000, 1000}, -9999) +
                                                fixtures::tucson("W2", 2002, {500, 500, 1000}, -9999) +
                                                fixtures::tucson("W3", 2001, {4, 2005, 2004}, -9999));
    fixtures::write_file(dir + "siteA.pth", fixtures::pith_line("W1", 2000, 0.01, 4) +
                                                fixtures::pith_line("W2", 2001, 0.01, 4) +
                                                fixtures::pith_line("W3", 2000, 24.99, 4) +
                                                fixtures::pith_line("X9", 2000, 0.01, 4));
}

// Sample standard deviation of the values.
double sd(const std::vector<double>& v) {
    double m = 0, s = 0;
    for (double a : v)
        m += a / static_cast<double>(v.size());
    for (double a : v)
        s += (a - m) * (a - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

TEST_F(Density, ClassYearAndAgeMeansFromConvertedDensities) {
    write_site();
    ASSERT_TRUE(fs::exists("../../treerings/wsl/siteA.mnd"));
    par({500, 0, 0, 0, 0, 0, 0}); // modelled density 0.5 everywhere
    answer();
    plot::dens_c1();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"../../treerings/wsl/siteA.mnd: 1 series without a width series and 0 "
                                       "rings outside the ages left out"});
    EXPECT_EQ(cf, 3);
    EXPECT_EQ(nc, 3);
    // Width class 50 (0.50 mm): four rings, the fewest with a deviation.
    const std::vector<double> c50 = {0.4, 0.5, 0.44, 0.54};
    EXPECT_EQ(num(50, 4), 4);
    EXPECT_NEAR(crn(50, 4), 1.88 / 4, 1e-9);
    EXPECT_NEAR(crn(50, 6), sd(c50), 1e-9);
    EXPECT_NEAR(crn(50, 22), 0.5, 1e-12);
    // Three rings (class 100) and one (class 200 takes W3's 2.004 mm ring): means, deviation 0.
    EXPECT_EQ(num(100, 4), 3);
    EXPECT_NEAR(crn(100, 4), (0.6 + 0.7 + 0.64) / 3, 1e-9);
    EXPECT_EQ(crn(100, 6), 0.0);
    EXPECT_EQ(num(200, 4), 1);
    EXPECT_NEAR(crn(200, 4), 0.32, 1e-9);
    // W3's 0.004 mm (class 0) and 2.005 mm (201) rings are in no width class.
    int in_width = 0;
    for (int w = 1; w <= 200; ++w)
        in_width += num(w, 4);
    EXPECT_EQ(in_width, 8);
    // Diameter classes: W1 at 0.2, 1.2, 2.2, 4.2 mm -> 1, 2, 3, 5; W3 at 499.8, 499.808 (500)
    // and 503.818 mm (beyond 500).
    EXPECT_EQ(num(1, 5), 2);
    EXPECT_NEAR(crn(1, 5), 0.42, 1e-9);
    EXPECT_EQ(num(5, 5), 1);
    EXPECT_EQ(num(500, 5), 2);
    EXPECT_NEAR(crn(500, 5), 0.305, 1e-9);
    EXPECT_EQ(cok(4, 5), 0);
    EXPECT_EQ(cok(5, 5), 1);
    // Years 2001-2004 and ages 1-4: every ring, whatever its class.
    EXPECT_EQ(cfy(1), 2001);
    EXPECT_EQ(cyr(1), 4);
    EXPECT_EQ(num(1, 14), 2);
    EXPECT_NEAR(crn(1, 14), 0.35, 1e-9);
    EXPECT_EQ(num(2, 14), 3);
    EXPECT_NEAR(crn(2, 14), (0.5 + 0.44 + 0.31) / 3, 1e-9);
    EXPECT_EQ(crn(2, 16), 0.0); // three values: no deviation
    // Age = year - pith year + 1: the first rings are age 2.
    EXPECT_EQ(num(1, 15), 0);
    EXPECT_NEAR(crn(2, 15), (0.4 + 0.44 + 0.3) / 3, 1e-9);
    EXPECT_EQ(num(5, 15), 1);
    EXPECT_EQ(xfy, 2);
    EXPECT_EQ(xly, 5);
    EXPECT_EQ(cok(3, 6), 1);
    EXPECT_EQ(cok(1, 7), 0);
    EXPECT_EQ(cok(5, 7), 1);
    // The report: the three pairs (densities from pool position 11), then slots 20-23 at rows 40-46.
    const auto r = testsupport::lines_of("zzzd.prn");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0],
              fmt("%-8s%6d  %-8s%6d  %6d%6d%6d%6d%6d%6d%6d", "W1", 2001, "W1", 2001, 4, 1, 11, 1, 3, 5, 100));
    EXPECT_EQ(r[2], fmt("%-8s%6d  %-8s%6d  %6d%6d%6d%6d%6d%6d%6d", "W3", 2001, "W3", 2001, 6, 3, 18, 8, 2,
                        504, 200));
    EXPECT_EQ(r[4], "21" + fmt("%8.3f", 0.0) + fmt("%8.3f", 0.0) + fmt("%8.3f", 0.0) + fmt("%8.3f", 0.0) +
                        fmt("%8.3f", 0.0) + fmt("%8.3f", 0.0) + fmt("%8.3f", 0.0));
    EXPECT_EQ(r[5], "22" + fmt("%8.3f%8.3f%8.3f%8.3f%8.3f%8.3f%8.3f", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
}

TEST_F(Density, MissingInputsEndTheStudy) {
    write_site();
    // No "par" file.
    answer(2);
    plot::dens_c1();
    testsupport::expect_ended("Site", "../../treerings/wsl/siteA.par", "zzzd.prn", plot::dens_c1d);
    // A short one.
    fixtures::write_file("../../treerings/wsl/siteA.par", fmt("%-8s%10.5f\n", "param", 500.0));
    gfx::erase();
    answer(2);
    plot::dens_c1();
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "../../treerings/wsl/siteA.par line 2 does not read");
    EXPECT_EQ(m[1], "Site data missing - study ended");
    EXPECT_FALSE(fs::exists("zzzd.prn"));
}

TEST_F(Density, FigureAndItsRedrawing) {
    write_site();
    par({500, 0.5, 0.1, 500, 0.3, 0.2, 0.4});
    answer();
    gfx::test::click(2800, 50);
    plot::pl_plot(18, 3);
    gfx::erase();
    plot::dens_c1d();
    testsupport::expect_captions({{"Ring density by year", 215, 370, 12, 22},
                                  {"Ring density by age", 215, 820, 12, 22},
                                  {"Ring density by ring width", 215, 1270, 12, 22},
                                  {"Ring density by diameter", 215, 1720, 12, 22},
                                  {"Rel density", 2200, 370, 11, 22},
                                  {"S.Dev", 1520, 370, 9, 22}});
    const auto files = gfx::test::texts_with(" File " + kRaw);
    ASSERT_EQ(files.size(), 1u);
    const auto* file = &files[0];
    EXPECT_EQ(file->text, " File " + fmt("%-66s", kRaw.c_str()));
    EXPECT_EQ(file->x, 200);
    EXPECT_EQ(file->y, 140);
    EXPECT_EQ(file->colour, 15);
    int curves[16] = {};
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12 || l.colour == 11 || l.colour == 9) {
            ++curves[l.colour];
            EXPECT_EQ(l.width, 4);
        }
    EXPECT_GT(curves[12], 0);
    EXPECT_GT(curves[11], 0);
    EXPECT_GT(curves[9], 0);
    const std::string first = dump();
    gfx::erase();
    plot::dens_c1d();
    EXPECT_EQ(dump(), first);
    gfx::test::click(2800, 50);
    plot::pl_plot(2, 18);
    ASSERT_TRUE(fs::exists("Plot/Plot18.eps"));
    gfx::test::click(2800, 50);
    plot::pl_plot(2, 3);
    // The figure went into its file: far more than the one line saved for an entry without one.
    EXPECT_GT(fs::file_size("Plot/Plot18.eps"), 20000u);
}

} // namespace
