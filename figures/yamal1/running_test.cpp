// Entries 75 and 76: the running windows against hand-worked values and an independent
// computation on the demo chronologies, the table of extremes on a planted fixture, "zzz.prn",
// and both figures (frames, ranges, captions, colours) redrawn the same; a missing set ends the
// study.
#include "figures/yamal1/running.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Running : public testsupport::SetsPage {
  protected:
    Running() : SetsPage(yamal1::reset) {}
};

std::string running_fmt(const char* f, auto... v) {
    char buf[300];
    std::snprintf(buf, sizeof buf, f, v...);
    return buf;
}

struct Win {
    int back, ahead, mean, sd;
};
constexpr Win kWin[3] = {{12, 12, 8, 12}, {25, 24, 16, 20}, {50, 49, 24, 28}};

// A chronology of n rows in slot k from the year `first`: value(r) and depth(r).
template <class V, class D> void chronology(int k, int first, int n, V value, D depth) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, k) = r <= n ? value(r) : 0.0;
        num(r, k) = r <= n ? depth(r) : 0;
    }
    cfy(k) = first;
    cyr(k) = n;
    cly(k) = first + n - 1;
}

// A linear chronology (row r holds r): each window's mean is its middle, and its deviation
// depends only on its length: 25 rows sum j^2 over -12..12 = 1300, 50 and 100 rows sum
// (j + 0.5)^2 = 10412.5 and 83325. Depths of 3 or less before r0 move the deviations' first rows;
// older values in the running slots are cleared.
TEST_F(Running, WindowsHandWorked) {
    struct Case {
        int n, r0;
    };
    for (const Case c : {Case{120, 5}, Case{120, 121}, Case{30, 1}}) {
        SCOPED_TRACE(c.n * 1000 + c.r0);
        for (int s = 9; s <= 32; ++s)
            for (int r = 1; r <= 200; ++r)
                crn(r, s) = 7.0;
        chronology(
            2, 1501, c.n, [](int r) { return double(r); }, [&](int r) { return r < c.r0 ? 3 : 4; });
        yamal1::running_windows(2);
        const double mid[3] = {0.0, -0.5, -0.5},
                     sd[3] = {std::sqrt(1300.0 / 24), std::sqrt(10412.5 / 49), std::sqrt(83325.0 / 99)};
        for (int w = 0; w < 3; ++w) {
            const int m = kWin[w].mean + 2, d = kWin[w].sd + 2;
            const int first = kWin[w].back + 1, last = c.n - kWin[w].ahead;
            EXPECT_EQ(cfy(m), first);
            EXPECT_EQ(cly(m), last);
            EXPECT_EQ(cyr(m), std::max(last - first + 1, 0));
            EXPECT_EQ(cfy(d), c.r0 + first);
            EXPECT_EQ(cly(d), last);
            for (int r = 1; r <= 200; ++r) {
                const bool in = r >= first && r <= last;
                ASSERT_NEAR(crn(r, m), in ? r + mid[w] : 0.0, 1e-9) << w << " " << r;
                ASSERT_NEAR(crn(r, d), in ? sd[w] : 0.0, 1e-9) << w << " " << r;
            }
        }
    }
}

// Planted running means of a 120-year chronology from 1001: the first of equal extremes, an
// extreme repeated on every row whose window holds it, values at a threshold left out, the search
// stopping at the last row with a running mean; 50 years or fewer give the label line only.
TEST_F(Running, ExtremesTable) {
    chronology(
        1, 1001, 120, [](int) { return 0.0; }, [](int r) { return r; });
    for (int s : {9, 13, 17, 21, 25, 29})
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, s) = 0.0;
    cly(9) = 108;
    cly(17) = 96;
    cly(25) = 71;
    for (int r = 1; r <= 120; ++r) {
        crn(r, 13) = 0.01 * r;
        crn(r, 21) = 0.02 * r;
        crn(r, 29) = 0.03 * r;
    }
    // 25 years: 0.5 at 1055 and 1058, 0.3 at 1075, -0.31 at 1100, -0.9 past the last row.
    crn(55, 9) = crn(58, 9) = 0.5;
    crn(75, 9) = 0.3;
    crn(100, 9) = -0.31;
    crn(110, 9) = -0.9;
    // 50 years: 0.21 at 1060. 100 years: -0.15 at 1051 and 1071, 0.1 at 1060.
    crn(60, 17) = 0.21;
    crn(51, 25) = crn(71, 25) = -0.15;
    crn(60, 25) = 0.1;
    wnam(21) = core::pad("a) Yamal TRW", 20);

    const std::string none(18, ' ');
    const std::string h25 = running_fmt("%6d%6.2f%6.2f", 1055, 0.5, 0.55),
                      l25 = running_fmt("%6d%6.2f%6.2f", 1100, -0.31, 1.0);
    const std::string h50 = running_fmt("%6d%6.2f%6.2f", 1060, 0.21, 1.2);
    const std::string l100a = running_fmt("%6d%6.2f%6.2f", 1051, -0.15, 1.53),
                      l100b = running_fmt("%6d%6.2f%6.2f", 1071, -0.15, 2.13);
    auto row = [&](int c, const std::string& a, const std::string& b, const std::string& d,
                   const std::string& e, const std::string& f, const std::string& g) {
        return running_fmt("%5d%4d%7.2f%7.2f%7.2f", 1000 + c, c, crn(c, 9), crn(c, 17), crn(c, 25)) + a + b +
               d + e + f + g;
    };
    const std::vector<std::string> want = {
        "Yamal TRW ",
        row(51, h25, h50, none, none, none, l100a),
        row(61, h25, h50, none, none, none, l100a),
        row(71, none, h50, none, none, none, l100a),
        row(81, none, h50, none, none, none, l100a),
        row(91, none, none, none, l25, none, l100a),
        row(101, none, none, none, l25, none, l100a),
        row(111, none, none, none, l25, none, l100b),
    };
    EXPECT_EQ(yamal1::extremes_table(1), want);

    cyr(1) = 50;
    EXPECT_EQ(yamal1::extremes_table(1), std::vector<std::string>{"Yamal TRW "});
    cyr(4) = 51;
    cfy(4) = 1001;
    wnam(24) = core::pad("d) Yamalia TRW", 20);
    EXPECT_EQ(yamal1::extremes_table(4).front(), "Yamalia TR");
    EXPECT_EQ(yamal1::extremes_table(4).size(), 2u);
}

// The study on the demo sets: the running slots of the four chronologies against sums of values
// and squares, "zzz.prn" against the test's own correlations and formatting.
TEST_F(Running, StudyOnDemoSets) {
    yamal1::runmn();
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_FALSE(yamal1::data.running_ended);
    EXPECT_EQ(idb, 1);
    EXPECT_EQ(cf, 4);
    EXPECT_EQ(core::rtrim(wnam(24)), "d) Yamalia TRW");
    for (int k = 1; k <= 4; ++k) {
        const int n = cyr(k);
        ASSERT_GT(n, 200) << k;
        int r0 = 1;
        while (r0 <= n && num(r0, k) <= 3)
            ++r0;
        for (int w = 0; w < 3; ++w) {
            const int len = kWin[w].back + kWin[w].ahead + 1, m = kWin[w].mean + k, d = kWin[w].sd + k;
            EXPECT_EQ(cfy(m), kWin[w].back + 1);
            EXPECT_EQ(cly(m), n - kWin[w].ahead);
            EXPECT_EQ(cfy(d), r0 + kWin[w].back + 1);
            for (int c = 1; c <= n; ++c) {
                if (c < cfy(m) || c > cly(m)) {
                    ASSERT_EQ(crn(c, m), 0.0) << k << " " << c;
                    continue;
                }
                double s = 0.0, q = 0.0;
                for (int r = c - kWin[w].back; r <= c + kWin[w].ahead; ++r) {
                    s += crn(r, k);
                    q += crn(r, k) * crn(r, k);
                }
                ASSERT_NEAR(crn(c, m), s / len, 1e-9) << k << " " << c;
                ASSERT_NEAR(crn(c, d), std::sqrt((q - s * s / len) / (len - 1)), 1e-7) << k << " " << c;
            }
        }
    }

    const auto lines = testsupport::lines_of("zzz.prn");
    auto pearson = [](int lo, int hi) {
        lo = std::max({lo, cfy(1), cfy(4)});
        hi = std::min({hi, cly(1), cly(4)});
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        const int n = hi - lo + 1;
        for (int y = lo; y <= hi; ++y) {
            const double a = crn(y - cfy(1) + 1, 1), b = crn(y - cfy(4) + 1, 4);
            sx += a;
            sy += b;
            sxx += a * a;
            syy += b * b;
            sxy += a * b;
        }
        const double r = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
        return running_fmt("Correlation Yam-Yamalia%5d%5d%8.3f", lo, hi, r);
    };
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], pearson(-9999, 2005));
    EXPECT_EQ(lines[1], pearson(900, 2005));
    EXPECT_EQ(lines[2], "");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(2 + k)],
                  running_fmt("%6d%6d%6d%6d", k, cfy(k), cly(k), cyr(k)));
    std::size_t at = 7;
    for (int k = 1; k <= 4; ++k) {
        const char* labels[4] = {"Yamal TRW ", "Polar TRW ", "Polar MXD ", "Yamalia TR"};
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], labels[k - 1]);
        // (I5,I4,3F7.2); a value that rounds to zero may keep or drop its sign.
        const std::string row = lines[at + 1].substr(0, 30);
        EXPECT_EQ(row.substr(0, 9), running_fmt("%5d%4d", cfy(k) + 50, num(51, k)));
        for (int f = 0; f < 3; ++f)
            EXPECT_NEAR(std::stod(row.substr(static_cast<std::size_t>(9 + 7 * f), 7)),
                        crn(51, 8 * (f + 1) + k), 0.005 + 1e-9)
                << row;
        at += 1 + static_cast<std::size_t>((cyr(k) - 51) / 10 + 1);
    }
    EXPECT_EQ(at, lines.size());
}

// Both figures through the dispatcher: four framed panels, their labels and legends, the first
// point of each curve at its row's year and value on the panel's ranges; redrawn the same.
TEST_F(Running, FiguresAndMissingInput) {
    struct Case {
        int entry;
        void (*draw)();
        const char* yname;
        const char* legend;
        int slot; // the 25-year curve's slot offset
        double lo, hi, lo3, hi3;
    };
    const Case cases[] = {{75, yamal1::runmnd, "Index", "25-year Mean Index", 8, -1.2, 1.2, -0.8, 0.8},
                          {76, yamal1::runmn1d, "Std. Dev.", "25-year Mean SDev", 12, 0.0, 1.2, 0.0, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        const gfx::Settings start = gfx::settings();
        gfx::test::click(2800, 50);
        {
            // The legends over the top panel stay right of the status box and its "Click Mouse".
            testsupport::LayoutCheck layout;
            yamal1::yam1v(c.entry, c.entry);
            layout.expect_none();
        }
        EXPECT_TRUE(testsupport::messages().empty());
        // The titles beside their frames, 100 below each top, clear of the count scale.
        testsupport::expect_captions(
            {{"a) Yamal TRW", 2120, 210, 15, 22},
             {"b) Polar TRW", 2120, 580, 15, 22},
             {"c) Polar MXD", 2120, 950, 15, 22},
             {"d) Yamalia TRW", 2120, 1320, 15, 22},
             {c.legend, 450, 65, 9, 22},
             {c.entry == 75 ? "50-year Mean Index" : "50-year Mean SDev", 1050, 65, 12, 22},
             {c.entry == 75 ? "100-year Mean index" : "100-year Mean SDev", 1650, 65, 15, 22}});
        // The titles stand clear of the horizontal grid lines, ticks and curves (the vertical grid
        // lines cross the whole frame).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        for (const char* title : {"a) Yamal TRW", "b) Polar TRW", "c) Polar MXD", "d) Yamalia TRW"})
            for (const gfx::test::Text& t : gfx::test::texts_with(title))
                EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << title;
        EXPECT_NE(gfx::test::find_text(c.yname), nullptr);
        EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
        for (int k = 1; k <= 4; ++k) {
            const int top = 110 + 370 * (k - 1), bottom = top + 300;
            EXPECT_TRUE(ytest::framed(200, 2000, top, bottom)) << k;
            EXPECT_EQ(ytest::colours_in(top, bottom), (std::set<int>{8, 9, 12})) << k;
            // The 25-year curve's first point: its first row's year and value.
            const int s = c.slot + k, r = cfy(s);
            const double lo = k == 3 ? c.lo3 : c.lo, hi = k == 3 ? c.hi3 : c.hi;
            const double x = 200 + (cfy(k) + r - 1 - cfy(k)) * 1800.0 / (cly(k) - cfy(k));
            const double y = bottom - (crn(r, s) - lo) / (hi - lo) * 300;
            bool found = false;
            for (const auto& l : gfx::test::lines())
                found |=
                    l.colour == 9 && l.width == 1 && std::abs(l.x1 - x) < 0.01 && std::abs(l.y1 - y) < 0.01;
            EXPECT_TRUE(found) << k;
        }
        const auto shown = ytest::display();
        gfx::erase();
        gfx::restore(start);
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        yamal1::yam1v(2, c.entry);
        EXPECT_TRUE(fs::exists(c.entry == 75 ? "yamal/ym175.eps" : "yamal/ym176.eps"));
    }

    for (const char* path : {"../../raw/yam/yml-all.raw", "../../raw/polar/polarxs.mxd"}) {
        SCOPED_TRACE(path);
        fs::rename(path, "keep.tmp");
        fs::remove("zzz.prn");
        testsupport::answer_boxes(2);
        yamal1::runmn();
        testsupport::expect_ended("Yamal", path, "zzz.prn", yamal1::runmnd);
        EXPECT_EQ(idb, 1);
        fs::rename("keep.tmp", path);
    }
}

} // namespace
