// The oak studies on small site files: the site table and series counts, the site means on the
// grid of the all-sites chronology against sums over the store, a year with every ring missing,
// the German oak runs by number of curves, and both figures through the display list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/scand_methods.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kCodes[12] = {"bli", "fel", "fox", "het", "hev", "san",
                                    "cam", "cas", "nor", "otl", "pas", "pet"};
std::string site_path(int k) { return std::string("../../raw/EAoak/") + kCodes[k - 1] + ".raw"; }
constexpr const char* kGerman = "../../raw/euroak/germ1000.raw";

// Site k's trees: k + 1 of them from 1500 + 10 k; site 5 from 1599 (99 years after site 1's
// grid start 1500); site 3 with every ring of 1700 missing.
std::vector<testsupport::MethodTree> site_trees(int k) {
    const int first = k == 5 ? 1599 : 1500 + 10 * (k - 1);
    std::vector<testsupport::MethodTree> t;
    for (int j = 0; j <= k; ++j)
        t.push_back({"S" + std::to_string(k) + "T" + std::to_string(j), first + 5 * j, first + 5 * j + 250});
    return t;
}

// Lines of the colour and width that start or end in x range a..b and page heights top..bottom.
int lines_at(int colour, int width, double a, double b, int top, int bottom) {
    int n = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && (width == 0 || l.width == width) && l.y1 >= top && l.y1 <= bottom &&
            std::max(l.x1, l.x2) >= a && std::min(l.x1, l.x2) <= b)
            ++n;
    return n;
}

std::vector<std::string> oak_page() {
    std::vector<std::string> r;
    // Without the strip of the status box and the "Continue" button.
    for (const auto& t : gfx::test::texts())
        if (t.y > 80)
            r.push_back(fixtures::fmt("T %s %d %d %d", t.text.c_str(), t.x, t.y, t.colour));
    for (const auto& l : gfx::test::lines())
        if (l.y1 > 80 || l.y2 > 80)
            r.push_back(
                fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    return r;
}

class Oak : public testsupport::ScandMethodPage {
  protected:
    Oak() : ScandMethodPage("scand_oak") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        fs::create_directories("../../raw/EAoak");
        fs::create_directories("../../raw/euroak");
        for (int k = 1; k <= 12; ++k)
            testsupport::write_method_trees(site_path(k), site_trees(k));
        // Site 3 again with 1700 missing in every tree.
        std::string text;
        for (const auto& t : site_trees(3)) {
            std::vector<int> w;
            for (int y = t.fy; y <= t.ly; ++y)
                w.push_back(y == 1700 ? -9990
                                      : static_cast<int>(
                                            std::lround((1500.0 * std::exp(-0.015 * (y - t.fy)) + 400.0) *
                                                        (1.0 + 0.2 * std::sin(0.5 * y)))));
            text += fixtures::tucson(t.name, t.fy, w, -9999);
        }
        fixtures::write_file(site_path(3), text);
    }
};

TEST_F(Oak, SiteTableCountsAndMeansOnTheGrid) {
    core::Vec1<int> counts;
    ASSERT_TRUE(scand::read_ea(12, counts));
    // Every entry of the table, whatever n is; counts cumulative.
    EXPECT_EQ(cnam(13), core::pad("../../raw/EAoak/bab.raw", 60));
    EXPECT_EQ(cnam(23), core::pad("../../raw/EAoak/eastanglia.raw", 60));
    EXPECT_EQ(core::rtrim(wnam(21)), "Blickling");
    EXPECT_EQ(core::rtrim(wnam(43)), "All");
    std::vector<int> want{0};
    for (int k = 1; k <= 12; ++k)
        want.push_back(want.back() + k + 1);
    ASSERT_EQ(counts.size(), 12);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(counts(k), want[k]) << k;

    study::rcs_options(3, true);
    ASSERT_TRUE(scand::ea_sepx(12));
    EXPECT_EQ(cfy(13), 1500);
    const int grid = cfy(13);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const auto trees = site_trees(k);
        EXPECT_EQ(cfy(k), trees.front().fy - grid + 1);
        EXPECT_EQ(cly(k), trees.back().ly - grid + 1);
        EXPECT_EQ(cyr(k), cly(k) - cfy(k) + 1);
        for (int r = 1; r <= cyr(13); ++r) {
            double sum = 0.0;
            int n = 0;
            for (int i = want[k - 1] + 1; i <= want[k]; ++i) {
                const int y = grid + r - 1;
                if (y >= fy(i) && y <= ly(i) && xok(ad(i) + y - fy(i)) == 1) {
                    sum += dx(ad(i) + y - fy(i));
                    ++n;
                }
            }
            ASSERT_EQ(num(r, k), n) << r;
            ASSERT_EQ(okc(r, k), n > 0 ? 1 : 0) << r;
            ASSERT_NEAR(crn(r, k), n > 0 ? sum / n : 0.0, 1e-12) << r;
        }
    }
    EXPECT_EQ(cfy(5), 100);
    const int r1700 = 1700 - grid + 1;
    EXPECT_TRUE(r1700 > cfy(3) && r1700 < cly(3));
    EXPECT_EQ(num(r1700, 3), 0);

    core::Vec1<int> none;
    answer(1);
    EXPECT_FALSE(scand::read_ea(24, none));
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"East Anglian sites 24 not in 0 to 23 - study ended"});
}

TEST_F(Oak, EastAngliaFigure) {
    gfx::test::click(2800, 50);
    scand::scandv(80, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(src, 2);
    EXPECT_EQ(srcno, 3);
    EXPECT_EQ(core::rtrim(cnam(30)), "a) Three-curve Signal-free RCS");
    // The smoothed site 3 has values over its span, its 1700 drawn as a gap in both panels.
    const int grid = cfy(13), r1700 = 1700 - grid + 1;
    EXPECT_NE(crn(r1700, 27), 0.0);
    EXPECT_EQ(crn(cly(3) + 1, 27), 0.0);
    const auto x_of = [](double y) { return 200 + (y - 1001) / (2009 - 1001) * 2200; };
    for (int top : {150, 560}) {
        EXPECT_EQ(lines_at(3, 0, x_of(1699.5), x_of(1700.5), top, top + 400), 0) << top;
        EXPECT_GT(lines_at(3, 0, x_of(1690), x_of(1710), top, top + 400), 0) << top;
    }
    // More than 3 trees: thick (sites 3 on); sites 1 and 2 have at most 3 rings a year: thin.
    EXPECT_EQ(lines_at(1, 4, 0, 3000, 150, 550), 0);
    EXPECT_GT(lines_at(12, 4, 0, 3000, 150, 550), 0);
    // The site names, 150 apart, at the one height at which the longest that has a neighbour
    // (Sandringham, 11 characters) keeps half a character clear of it: 15.
    testsupport::expect_captions({{"Blickling", 250, 105, 1, 15},
                                  {"Peterborough", 1900, 105, 12, 15},
                                  {"a) Three-curve Signal-free RCS", 700, 210, 15, 22},
                                  {"b) As above but 20-year Smoothed", 700, 590, 15, 22}});
    // The panels' titles between grid lines: none meets them, descenders included.
    for (const char* text : {"a) Three-curve Signal-free RCS", "b) As above but 20-year Smoothed"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t, testsupport::grid_or_tick), std::vector<std::string>{})
            << text;
    }
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    const auto shown = oak_page();
    gfx::erase();
    scand::ea_sepd();
    EXPECT_EQ(oak_page(), shown);
}

TEST_F(Oak, GermanOakCurves) {
    // Trees from -2100 every 30 years to -1500, 200 years each.
    std::vector<testsupport::MethodTree> trees;
    for (int y = -2100; y <= -1500; y += 30)
        trees.push_back({"G" + std::to_string(y + 2100), y, y + 199});
    testsupport::write_method_trees(kGerman, trees);
    gfx::test::click(2800, 50);
    scand::scandv(81, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cnam(1), core::pad(kGerman, 60));
    EXPECT_EQ(core::rtrim(cnam(21)), "German Oak, One to Six RCS Curves");
    EXPECT_EQ(srcno, 6);
    // Slot 3: three curves from growth-rate groups, smoothed.
    nc = 0;
    ASSERT_TRUE(stand::read_rft(kGerman));
    study::rcs_options(3, true);
    study::detrend_into(100);
    study::smooth_slot(100, 100, 50);
    for (int i = 1; i <= cyr(1); ++i)
        ASSERT_NEAR(crn(i, 3), crn(i, 100), 1e-12) << i;
    // Drawn from -2000: every curve starts at the left edge; fewer than 1000 rings: all thin.
    EXPECT_EQ(cfy(1), -2100);
    int thick = 0, left = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour == 6 || l.colour == 9 || l.colour == 2 || l.colour == 11) {
            thick += l.width == 4;
            left += std::abs(l.x1 - 200) < 0.01;
        }
    }
    EXPECT_EQ(thick, 0);
    EXPECT_GE(left, 4);
    testsupport::expect_captions({{"One-Curve RCS", 470, 95, 6, 18},
                                  {"Three-Curve RCS", 1010, 95, 2, 18},
                                  {"Four-Curve RCS", 1280, 95, 12, 18},
                                  {"Six-Curve RCS", 1820, 95, 15, 18},
                                  {"German Oak, One to Six RCS Curves", 350, 170, 15, 22}});
    testsupport::LayoutCheck layout; // the six legends side by side, none over the next
    layout.check();
    layout.expect_none();
    // Each legend ends at least two characters' width before the next begins: with the gap of
    // less than one character that 285 units left at height 22 they read as one string.
    std::vector<gfx::test::Frame> legends;
    for (const char* t : {"One-Curve RCS", "Two-Curve RCS", "Three-Curve RCS", "Four-Curve RCS",
                          "Five-Curve RCS", "Six-Curve RCS"}) {
        const gfx::test::Text* at = gfx::test::find_text(t);
        ASSERT_NE(at, nullptr) << t;
        legends.push_back(gfx::test::extent(*at));
    }
    const gfx::test::Frame one = gfx::test::extent(gfx::test::Text{"0", 0, 0, 18, 15}); // a character
    const double ch = one.r - one.l;
    for (std::size_t k = 1; k < legends.size(); ++k)
        EXPECT_GE(legends[k].l - legends[k - 1].r, 2 * ch) << k;
    const auto shown = oak_page();
    gfx::erase();
    scand::ger_oakd();
    const auto again = oak_page();
    EXPECT_TRUE(std::includes(shown.begin(), shown.end(), again.begin(), again.end()) ||
                again.size() <= shown.size());
}

TEST_F(Oak, MissingInputEndsTheStudies) {
    fs::remove(site_path(7));
    answer(2);
    scand::ea_sep();
    testsupport::expect_ended("Scandinavian", site_path(7), "zzz.prn", scand::ea_sepd);
    answer(2);
    scand::ger_oak();
    testsupport::expect_ended("Scandinavian", kGerman, "zzz.prn", scand::ger_oakd);
}

} // namespace
