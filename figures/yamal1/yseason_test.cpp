#include "figures/yamal1/yseason.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/common/season_table.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/grid_comp.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// The season study on a copy of the demo sets, entry 48 run first.
class YSeason : public testsupport::SetsPage {
  protected:
    YSeason() : SetsPage(yamal1::reset) {}
    void SetUp() override {
        SetsPage::SetUp();
        yamal1::grid_comp();
        ASSERT_TRUE(fs::exists(yamal1::kAdjusted));
    }
};

// Table value of set k, band b at centre e, length l.
int yseason_value(int k, int b, int e, int l) { return num(20 * b - 1 + e, 20 * k - 1 + l); }

// The table of Yamal TRW's high pass worked out here: each centre month e and length l takes the
// months e - l/2 .. e - l/2 + l - 1 (previous year below 1, next year above 12, dropping the
// common period's first or last year), averages those present, and correlates over the years
// the chronology has.
std::vector<std::vector<int>> independent_table(int f, int s0) {
    const int first = std::max(cfy(f), mfy(s0));
    int last = cly(f);
    for (int j = s0; j < s0 + 12; ++j)
        last = std::min(last, mly(j));
    std::vector<std::vector<int>> t(13, std::vector<int>(9));
    for (int l = 1; l <= 8; ++l)
        for (int e = 1; e <= 12; ++e) {
            std::vector<double> x, y;
            for (int year = first; year <= last; ++year) {
                double sum = 0;
                int n = 0;
                bool dropped = false;
                for (int j = 0; j < l; ++j) {
                    int q = e - l / 2 + j, yy = year;
                    if (q < 1) {
                        q += 12;
                        --yy;
                        dropped = dropped || year == first;
                    } else if (q > 12) {
                        q -= 12;
                        ++yy;
                        dropped = dropped || year == last;
                    }
                    const int r = yy - mfy(s0 + q - 1) + 1;
                    if (r >= 1 && r <= myr(s0 + q - 1) && okm(r, s0 + q - 1) == 1) {
                        sum += met(r, s0 + q - 1);
                        ++n;
                    }
                }
                const int row = year - cfy(f) + 1;
                if (dropped || n == 0 || okc(row, f) != 1)
                    continue;
                x.push_back(crn(row, f));
                y.push_back(sum / n);
            }
            if (x.size() < 5) {
                t[e][l] = -999;
                continue;
            }
            double mx = 0, my = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                mx += x[i] / x.size();
                my += y[i] / y.size();
            }
            double sxy = 0, sxx = 0, syy = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                sxy += (x[i] - mx) * (y[i] - my);
                sxx += (x[i] - mx) * (x[i] - mx);
                syy += (y[i] - my) * (y[i] - my);
            }
            t[e][l] = static_cast<int>(std::lround(100 * sxy / std::sqrt(sxx * syy)));
        }
    return t;
}

// On the demo sets: Yamal TRW's high-pass table equals the independent one; the ring widths'
// tables of both bands peak at centre July, length 2 (June-July), the density's at August,
// length 2 (July-August), as the demo growth follows; "zzz.prn" holds six blocks.
TEST_F(YSeason, DemoTables) {
    yamal1::yseason();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 2);
    const auto want = independent_table(13, 13);
    for (int e = 1; e <= 12; ++e)
        for (int l = 1; l <= 8; ++l)
            EXPECT_EQ(yseason_value(1, 2, e, l), want[e][l]) << e << " " << l;
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(mly(m), 2005); // the demo months reach 2010; nothing after 2005 is used
    // Peaks: (set, band) -> centre month.
    const int peaks[][3] = {{1, 2, 7}, {2, 2, 7}, {3, 2, 8}, {1, 3, 7}, {2, 3, 7}, {3, 3, 8}};
    for (const auto& [k, b, month] : peaks) {
        int best = -1000, be = 0, bl = 0;
        for (int l = 1; l <= 8; ++l)
            for (int e = 1; e <= 12; ++e)
                if (yseason_value(k, b, e, l) > best) {
                    best = yseason_value(k, b, e, l);
                    be = e;
                    bl = l;
                }
        EXPECT_EQ(be, month) << k << " " << b;
        EXPECT_EQ(bl, 2) << k << " " << b;
    }
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 6u * 27u);
    EXPECT_EQ(lines[0], core::pad("Yamal TRW", 22) + core::pad("15 year High-Pass", 60));
    EXPECT_EQ(lines[27 * 5], core::pad("Polar MXD", 22) + core::pad("15-100 year Band Pass", 60));
    std::string row = "Jul";
    for (int l = 1; l <= 8; ++l)
        row += core::fmt_i(yseason_value(1, 2, 7, l), 4);
    EXPECT_EQ(lines[13 + 7], row);

    // The six tables: cells filled in their class colours, values, titles.
    gfx::erase();
    yamal1::yseasond();
    EXPECT_EQ(gfx::test::fills().size(), 6u * 96u);
    testsupport::expect_captions({{"Yamal TRW   15 year High-Pass", 200, 150, 15, 22},
                                  {"Polar MXD   15-100 year Band Pass", 1600, 1350, 15},
                                  {"Length", 1380, 150, 15}});
    int cells = 0;
    for (const auto& f : gfx::test::fills()) {
        // Cell (k, b, e, l) from its right edge and bottom.
        const int bottom = static_cast<int>(f.y[0]), right = static_cast<int>(f.x[1]);
        const int k = (bottom + 550 - 1) / 600, l = (600 * k + 50 - bottom) / 50;
        const int b = right + (l % 2 == 0 ? 50 : 0) > 1400 ? 3 : 2;
        const int e = (right + (l % 2 == 0 ? 50 : 0) - 1400 * b + 2600) / 100;
        const int v = yseason_value(k, b, e, l);
        const int colour[] = {7, 10, 2, 14, 6, 4, 12, 13, 5};
        EXPECT_EQ(f.colour, colour[v == -999 ? 0 : std::clamp(v / 10, 1, 8)]) << k << b << e << l;
        ++cells;
    }
    EXPECT_EQ(cells, 576);
}

// A 19-year common period ends the study after the span line and "Insufficient data";
// "zzz.prn" keeps the finished lines; nothing is drawn.
TEST_F(YSeason, ShortCommonPeriodEndsTheStudy) {
    std::string text = fixtures::fmt("%-56s%4d%4d\n", "Fixture", 1987, 2010);
    for (int y = 1987; y <= 2010; ++y) {
        text += fixtures::fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            text += fixtures::fmt("%5d", 10 * m + (y * 7 + m * 5) % 17);
        text += "\n";
    }
    fixtures::write_file(yamal1::kAdjusted, text);
    testsupport::answer_boxes(2);
    yamal1::yseason();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"  2006  2005    13    13", "Insufficient data"}));
    EXPECT_EQ(testsupport::lines_of("zzz.prn").size(), 13u);
    gfx::erase();
    yamal1::yseasond();
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_TRUE(gfx::test::texts().empty());
}

// Through the browser with a save; a missing adjusted file ends the study.
TEST_F(YSeason, EntryThroughTheDispatcherAndMissingInput) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(56, 55);
    gfx::test::click(2800, 50);
    yamal1::yam1v(2, 56);
    EXPECT_TRUE(fs::exists("yamal/ym156.eps"));
    EXPECT_TRUE(testsupport::messages().empty());

    fs::remove(yamal1::kAdjusted);
    fs::remove("zzz.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal1::yseason();
    testsupport::expect_ended("Yamal", yamal1::kAdjusted, "zzz.prn", yamal1::yseasond);
}

} // namespace
