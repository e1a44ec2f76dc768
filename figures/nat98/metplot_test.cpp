// Grid-box series of a region: seasonal means placed by year, the three cut versions (plain
// splines, or rescaled residual splines of 125% stiffness), the report, and the panels.
#include "figures/nat98/metplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/nat98/nat98.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/climate.h"

namespace {

using namespace detdata;
using testsupport::messages;

std::vector<std::string> mp_folders() {
    std::vector<std::string> d = {"a/b/nat98"};
    for (const auto c : nat98::kCodes98)
        d.push_back("raw/hug/" + core::rtrim(c));
    return d;
}

// Month m of year y of box b, hundredths.
double value(int b, int y, int m) { return std::round(100.0 * std::sin(y * 0.37 + b) + 10 * m + 7 * b); }

class Nat98MetPlot : public testsupport::SetPage {
  protected:
    Nat98MetPlot() : SetPage("nat98mp", core::Program::sylvor, mp_folders(), nat98::reset) {}

    // Region k's boxes 1..boxes over 1880-1979; box 1 has no April before 1890.
    static void region(int k, int boxes) {
        const std::string f = nat98::region_folder(k);
        std::string list;
        for (int b = 1; b <= boxes; ++b) {
            core::Mat1<double> v(100, 12);
            for (int y = 1880; y <= 1979; ++y)
                for (int m = 1; m <= 12; ++m)
                    v(y - 1879, m) = b == 1 && m == 4 && y < 1890 ? -999 : value(b, y, m);
            const std::string name = f + "g" + std::to_string(b) + ".met";
            ASSERT_TRUE(crcsutil::write_met(name, "grid box", 1880, 1979, v));
            list += name + "\n";
        }
        fixtures::write_file(f + "clim.fil", list);
    }
    // Box b's seasonal mean in degrees over 1880-1979, from the file's values.
    static std::vector<double> season(int b, int m1, int m2) {
        std::vector<double> s;
        for (int y = 1880; y <= 1979; ++y) {
            double sum = 0;
            int c = 0;
            for (int m = m1; m <= m2; ++m)
                if (!(b == 1 && m == 4 && y < 1890)) {
                    sum += value(b, y, m);
                    ++c;
                }
            s.push_back(sum / c / 100);
        }
        return s;
    }
};

// April-September: the late April joins its own years; the cut versions are 10-year splines of
// the first 100, 90 and 80 years; the report gives each slot's span and rows 50-52.
TEST_F(Nat98MetPlot, SeasonByYearAndShortSplines) {
    region(1, 3);
    cf = 1;
    nat98::met_plot(62);
    ASSERT_TRUE(messages().empty());
    const std::vector<double> box = season(1, 4, 9);
    EXPECT_EQ(num(1885 - 1879, 1), 5);
    EXPECT_EQ(num(1895 - 1879, 1), 6);
    for (int r = 1; r <= 100; ++r)
        ASSERT_NEAR(crn(r, 1), box[static_cast<std::size_t>(r - 1)], 1e-9) << r;
    for (int k = 1; k <= 3; ++k) {
        const int n = 100 - 10 * (k - 1), s = 3 * k + 1;
        EXPECT_EQ(cfy(s), 1880);
        EXPECT_EQ(cly(s), 1979 - 10 * (k - 1));
        EXPECT_EQ(cyr(s), n);
        core::Vec1<double> y(n), g(n);
        core::Vec1<int> ok(n, 1);
        for (int r = 1; r <= n; ++r)
            y(r) = box[static_cast<std::size_t>(r - 1)];
        stand::spline_miss(n, y, 10, g, ok);
        for (int r = 1; r <= n; ++r)
            ASSERT_NEAR(crn(r, s), g(r), 1e-9) << k << " " << r;
    }
    const auto rep = testsupport::lines_of("zzz2.prn");
    ASSERT_EQ(rep.size(), 12u);
    EXPECT_EQ(rep[9].substr(0, 24), "    10  1880  1959    80");
    char want[32];
    std::snprintf(want, sizeof want, "%8.3f", box[49]);
    EXPECT_EQ(rep[0].substr(24, 8), want);
}

// June-August "80% n": residuals from splines of 125, 112 and 100 years for a 100-year box,
// rescaled to the box's mean and SD over the rows used, then smoothed over 10 years; the box
// itself ends as its 10-year spline.
TEST_F(Nat98MetPlot, ResidualVersionsOfA100YearBox) {
    region(1, 1);
    cf = 1;
    nat98::met_plot(63);
    ASSERT_TRUE(messages().empty());
    const std::vector<double> box = season(1, 6, 8);
    const int stiff[] = {125, 112, 100};
    for (int k = 1; k <= 3; ++k) {
        const int n = 100 - 10 * (k - 1);
        core::Vec1<double> y(n), g(n);
        core::Vec1<int> ok(n, 1);
        double m0 = 0, q0 = 0, m1 = 0, q1 = 0;
        for (int r = 1; r <= n; ++r)
            m0 += (y(r) = box[static_cast<std::size_t>(r - 1)]) / n;
        stand::spline_miss(n, y, stiff[k - 1], g, ok);
        for (int r = 1; r <= n; ++r) {
            g(r) = y(r) - g(r);
            m1 += g(r) / n;
        }
        for (int r = 1; r <= n; ++r) {
            q0 += (y(r) - m0) * (y(r) - m0) / (n - 1);
            q1 += (g(r) - m1) * (g(r) - m1) / (n - 1);
        }
        for (int r = 1; r <= n; ++r)
            g(r) = (g(r) - m1) * std::sqrt(q0 / q1) + m0;
        stand::spline_miss(n, g, 10, g, ok);
        for (int r = 1; r <= n; ++r)
            ASSERT_NEAR(crn(r, k + 1), g(r), 1e-9) << k << " " << r;
    }
    core::Vec1<double> y(100), g(100);
    core::Vec1<int> ok(100, 1);
    for (int r = 1; r <= 100; ++r)
        y(r) = box[static_cast<std::size_t>(r - 1)];
    stand::spline_miss(100, y, 10, g, ok);
    EXPECT_NEAR(crn(37, 1), g(37), 1e-9);
}

// Three boxes: two rows of panels, the x axis named on box 2 and box 3 only; entry 61's axis
// from 1900, entry 63's from the first year; the same lines when saved; a single box gets the
// name too (62 from 1900, 64 from the first year).
TEST_F(Nat98MetPlot, PanelsAxesAndSavedFigure) {
    region(1, 3);
    region(3, 1);
    for (const int entry : {61, 63}) {
        SCOPED_TRACE(entry);
        cf = 1;
        gfx::test::click(2800, 50);
        nat98::nat98s(entry, 3);
        ASSERT_EQ(gfx::test::pending(), 0);
        ASSERT_TRUE(messages().empty());
        const std::string f = nat98::region_folder(1);
        testsupport::expect_captions({{(f + "g1.met").c_str(), 300, 180, 15},
                                      {(f + "g2.met").c_str(), 1650, 180, 15},
                                      {(f + "g3.met").c_str(), 300, 150 + 850 + 10 + 30, 15}});
        EXPECT_EQ(gfx::test::texts_with("JUNE-AUGUST Year").size(), 2u);
        EXPECT_EQ(gfx::test::find_text("1890.0") != nullptr, entry == 63);
        EXPECT_NE(gfx::test::find_text("1910.0"), nullptr);
        const auto lines = gfx::test::lines();
        gfx::erase();
        nat98::met_plotd(entry);
        ASSERT_EQ(gfx::test::lines().size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_TRUE(gfx::test::lines()[i].x1 == lines[i].x1 && gfx::test::lines()[i].y2 == lines[i].y2 &&
                        gfx::test::lines()[i].colour == lines[i].colour)
                << i;
        gfx::test::click(2800, 50);
        nat98::nat98s(2, entry);
        EXPECT_TRUE(std::filesystem::exists("nat98/nat" + std::to_string(entry) + ".eps"));
    }
    cf = 3;
    for (const int entry : {62, 64}) {
        gfx::erase();
        nat98::met_plot(entry);
        nat98::met_plotd(entry);
        EXPECT_EQ(gfx::test::texts_with("APRIL-SEPT Year").size(), 1u) << entry;
        EXPECT_EQ(gfx::test::find_text("1890.0") != nullptr, entry == 64) << entry;
    }
}

// A slot naming no region, or a region without its list: a message, nothing written or drawn.
TEST_F(Nat98MetPlot, NoRegionEndsTheStudy) {
    cf = 9;
    answer();
    nat98::met_plot(61);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Slot 9 names no network region (1 to 8) - study ended"}));
    EXPECT_FALSE(std::filesystem::exists("zzz2.prn"));
}

TEST_F(Nat98MetPlot, RegionWithoutListEndsTheStudy) {
    cf = 2;
    answer(2);
    nat98::met_plot(61);
    testsupport::expect_ended("Network", "../../raw/hug/csib/clim.fil", "zzz2.prn",
                              [] { nat98::met_plotd(61); });
}

} // namespace
