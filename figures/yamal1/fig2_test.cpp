// Entry 3 on the demo data: the slots of the study against the site separation run on its own,
// the figure's frames, ranges, captions and colours through the display list, its redraw and
// save, a save before any study, and the study ended by a missing site file.
#include "figures/yamal1/fig2.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Fig2 : public testsupport::SetsPage {
  protected:
    Fig2() : SetsPage(yamal1::reset) {}
};

// The display list as text, one item a line: texts, lines and fills apart.
using Fig2List = std::vector<std::vector<std::string>>;
Fig2List fig2_display() {
    Fig2List d(3);
    for (const auto& t : gfx::test::texts())
        d[0].push_back(fixtures::fmt("T %s %d %d %d %d", t.text.c_str(), t.x, t.y, t.height, t.colour));
    for (const auto& l : gfx::test::lines())
        d[1].push_back(fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d %d", l.x1, l.y1, l.x2, l.y2, l.colour,
                                     l.width, l.type));
    for (const auto& f : gfx::test::fills())
        d[2].push_back(fixtures::fmt("F %zu %d %d", f.x.size(), f.colour, f.pattern));
    return d;
}

// Curve colours of the lines within the rows top..bottom of the page (frames, ticks and grid aside).
std::set<int> fig2_colours_in(int top, int bottom) {
    std::set<int> c;
    for (const auto& l : gfx::test::lines())
        if (l.y1 >= top && l.y1 <= bottom && l.y2 >= top && l.y2 <= bottom && l.x1 != l.x2 &&
            std::abs(l.x2 - l.x1) < 1999 && l.colour != 15)
            c.insert(l.colour);
    return c;
}

// Every end of a line in `colour` inside the panel top..bottom (x 200-2200 for 1600-2006, y 0 to
// yhigh) lies on a year of the axis `first` and on slot s's value there; returns the ends checked
// and the smallest year.
int expect_on_curve(int top, int bottom, double yhigh, int colour, int first, int s, int& lowest) {
    int checked = 0;
    lowest = 9999;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != colour || l.y1 < top || l.y1 > bottom || l.y2 < top || l.y2 > bottom)
            continue;
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            if (y <= top + 0.01 || y >= bottom - 0.01)
                continue; // clipped at the frame
            const double year = 1600.0 + (x - 200.0) * 406.0 / 2000.0;
            const int r = static_cast<int>(std::lround(year)) - first + 1;
            EXPECT_NEAR(year, std::round(year), 1e-6) << x;
            EXPECT_NEAR(y, bottom - crn(r, s) * (bottom - top) / yhigh, 1e-6) << year;
            lowest = std::min(lowest, static_cast<int>(std::lround(year)));
            ++checked;
        }
    }
    return checked;
}

bool fig2_has_frame(int top, int bottom) {
    bool t = false, b = false;
    for (const auto& l : gfx::test::lines()) {
        t = t || (l.x1 == 200 && l.x2 == 2200 && l.y1 == top && l.y2 == top);
        b = b || (l.x1 == 2200 && l.x2 == 200 && l.y1 == bottom && l.y2 == bottom) ||
            (l.x1 == 200 && l.x2 == 2200 && l.y1 == bottom && l.y2 == bottom);
    }
    return t && b;
}

// Slots 41-52 are the site separation's slots 1-12, 53-64 their 10-year smooths over the
// years with rings; slots 1-22 and 80, 81 the RCS site means and chronologies of sites 1-11.
TEST_F(Fig2, SlotsOfTheStudy) {
    yamal1::fig2();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 81);
    EXPECT_EQ(cfy(81), cfy(80));
    // The store ends with the eleven sites, KHAD's trees not among them.
    for (int i = 1; i <= nc; ++i)
        EXPECT_FALSE(core::rtrim(nam(i)).starts_with("KHAD")) << i;
    for (int k = 1; k <= 11; ++k) {
        EXPECT_GE(cyr(k), 1) << k;
        EXPECT_EQ(cfy(11 + k), cfy(k));
        EXPECT_EQ(cyr(11 + k), cyr(k));
    }
    const int span[3] = {cfy(40), cly(40), cyr(40)};
    const int rows = cyr(40);
    std::vector<std::vector<double>> kept(25, std::vector<double>(static_cast<std::size_t>(rows) + 1));
    std::vector<std::vector<int>> counts(13, std::vector<int>(static_cast<std::size_t>(rows) + 1));
    std::vector<std::vector<int>> flags(13, std::vector<int>(static_cast<std::size_t>(rows) + 1));
    std::vector<std::array<int, 3>> spans(13);
    for (int k = 1; k <= 24; ++k)
        for (int r = 1; r <= rows; ++r)
            kept[k][r] = crn(r, 40 + k);
    for (int k = 1; k <= 12; ++k) {
        spans[k] = {cfy(40 + k), cly(40 + k), cyr(40 + k)};
        for (int r = 1; r <= rows; ++r) {
            counts[k][r] = num(r, 40 + k);
            flags[k][r] = okc(r, 40 + k);
        }
    }
    EXPECT_EQ(core::rtrim(cnam(40)), "a) 100-year Spline, Sig free ON");
    EXPECT_EQ(core::rtrim(cnam(45)), "Two_curve Chronology");

    study::spline_options(100);
    sfo = 2;
    ASSERT_TRUE(yamal1::yml_sepx(12));
    EXPECT_EQ((std::array<int, 3>{cfy(13), cly(13), cyr(13)}),
              (std::array<int, 3>{span[0], span[1], span[2]}));
    int first = 3000, last = -1000;
    for (int k = 1; k <= 12; ++k) {
        first = std::min(first, cfy(k));
        last = std::max(last, cly(k));
        EXPECT_EQ(spans[k], (std::array<int, 3>{cfy(k), cly(k), cyr(k)})) << k;
        std::vector<double> smooth(static_cast<std::size_t>(rows) + 1);
        const int n = cyr(k);
        stand::spline_miss(n, core::Span1<const double>(crn.column(k) + cfy(k) - 1, n), 10,
                           core::Span1<double>(smooth.data() + cfy(k), n),
                           core::Span1<const int>(okc.column(k) + cfy(k) - 1, n));
        for (int r = 1; r <= rows; ++r) {
            ASSERT_EQ(kept[k][r], crn(r, k)) << k << " " << r;
            ASSERT_EQ(counts[k][r], num(r, k)) << k << " " << r;
            ASSERT_EQ(flags[k][r], okc(r, k)) << k << " " << r;
            if (r >= cfy(k) && r <= cly(k))
                ASSERT_NEAR(kept[12 + k][r], smooth[static_cast<std::size_t>(r)], 1e-12) << k << " " << r;
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, cyr(13));
}

// Five panels 1600-2006: frames, the curves on their axes and ranges, the site codes and
// titles; KHAD (colour 12) in panels a and b only; the same list drawn again and saved.
TEST_F(Fig2, FigureOfFivePanels) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(3, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(testsupport::messages().empty());
    for (const auto& [top, bottom] :
         {std::pair{150, 450}, {460, 760}, {770, 1070}, {1080, 1380}, {1390, 1690}})
        EXPECT_TRUE(fig2_has_frame(top, bottom)) << top;
    testsupport::expect_captions({{"a) 100-year Spline, Sig free ON", 700, 180, 15, 22},
                                  {"b) As above but 10-year Smoothed", 700, 490, 15, 22},
                                  {"c) One-curve RCS", 700, 800, 15, 22},
                                  {"d) Two-curve RCS", 700, 1110, 15, 22},
                                  {"e) One_curve Chronology", 700, 1420, 9, 22},
                                  {"Two_curve Chronology", 1300, 1420, 12, 22},
                                  {"SUB", 250, 105, 1, 22},
                                  {"JAH", 700, 105, 4, 22},
                                  {"Old", 1750, 105, 11, 22},
                                  {"KHA", 1900, 105, 12, 22}});
    EXPECT_EQ(gfx::test::texts_with("Index Value").size(), 5u);
    EXPECT_EQ(gfx::test::texts_with("Index Values").size(), 3u);
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    // Year labels every 50 years under panel e only.
    EXPECT_EQ(gfx::test::texts_with("1650.0").size(), 1u);
    EXPECT_EQ(gfx::test::texts_with("2000.0").size(), 1u);
    EXPECT_EQ(gfx::test::find_text("1700.0")->y, 1702);

    std::set<int> sites, eleven;
    for (int k = 1; k <= 12; ++k)
        sites.insert(k);
    eleven = sites;
    eleven.erase(12);
    EXPECT_EQ(fig2_colours_in(150, 450), sites);
    EXPECT_EQ(fig2_colours_in(460, 760), sites);
    EXPECT_EQ(fig2_colours_in(770, 1070), eleven);
    EXPECT_EQ(fig2_colours_in(1080, 1380), eleven);
    EXPECT_EQ(fig2_colours_in(1390, 1690), (std::set<int>{9, 12}));

    // Values on their axes: SUB in a) (slot 41), in c) (slot 1, from 1600), the chronologies in e).
    int lowest = 0;
    EXPECT_GT(expect_on_curve(150, 450, 3.0, 1, cfy(40), 41, lowest), 20);
    EXPECT_GT(expect_on_curve(770, 1070, 2.7, 1, cfy(80), 1, lowest), 20);
    EXPECT_GE(lowest, 1600);
    EXPECT_LT(cfy(80) + cfy(1) - 1, 1600); // SUB starts before 1600: drawn from 1600 only
    EXPECT_GT(expect_on_curve(1390, 1690, 2.7, 9, cfy(80), 80, lowest), 100);
    EXPECT_GT(expect_on_curve(1390, 1690, 2.7, 12, cfy(80), 81, lowest), 100);
    EXPECT_EQ(lowest, 1600);

    const auto shown = fig2_display();
    gfx::erase();
    yamal1::fig2d();
    const auto again = fig2_display();
    for (int k = 0; k < 3; ++k) {
        ASSERT_LE(again[k].size(), shown[k].size());
        EXPECT_TRUE(std::equal(again[k].begin(), again[k].end(), shown[k].begin())) << k;
    }
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 3);
    ASSERT_TRUE(fs::exists("yamal/ym103.eps"));
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 2);
    EXPECT_GT(fs::file_size("yamal/ym103.eps"), fs::file_size("yamal/ym102.eps") + 10000);
}

// The browser opens with entry 3 as the previous one: a save before any study draws the empty
// bank's frames into the file without fault.
TEST_F(Fig2, SaveBeforeAnyStudy) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 3);
    EXPECT_TRUE(fs::exists("yamal/ym103.eps"));
    EXPECT_TRUE(testsupport::messages().empty());
    gfx::erase();
    yamal1::fig2d();
    for (const auto& [top, bottom] : {std::pair{150, 450}, {1390, 1690}})
        EXPECT_TRUE(fig2_has_frame(top, bottom)) << top;
    EXPECT_TRUE(fig2_colours_in(150, 1690).empty());
}

// Without a site file the study ends: the reader's message, the set's end message, no figure.
TEST_F(Fig2, MissingSiteEndsTheStudy) {
    fs::remove("../../raw/yam/pm0.rwl");
    testsupport::answer_boxes(2);
    yamal1::fig2();
    testsupport::expect_ended("Yamal", "../../raw/yam/pm0.rwl", "zzz.prn", yamal1::fig2d);
}

} // namespace
