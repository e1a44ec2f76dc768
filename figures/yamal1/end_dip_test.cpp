// Entry 19 on a small collection written to all three regional files: the end-aligned means
// against sums formed here from the engine's indices and chronology, the modern / sub-fossil
// split at 1951, a missing ring keeping the positions after it, a year whose chronology is 0
// left out, a long series' last 1000 rings with one message; then the figure (frames, y ranges,
// captions, colours, redraw), the demo data and a missing file.
#include "figures/yamal1/end_dip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const char* const kEndDipFiles[3] = {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
                                     "../../raw/polar/polarxs.mxd"};

class EndDip : public testsupport::SetsPage {
  protected:
    EndDip() : SetsPage(yamal1::reset) {}

    // Widths (0.01 mm) with an age trend and a year signal.
    static std::vector<int> widths(int first, int n) {
        std::vector<int> v;
        for (int j = 0; j < n; ++j)
            v.push_back(80 + 3000 / (j + 20) + 15 * (((first + j) * 7) % 5));
        return v;
    }

    // M1 ends 1951 (modern), S1 1950 (sub-fossil; the only series of 1811-1849, width 0 in
    // 1820), M2 misses its ring of 1909, S2 has 1200 rings, S3 ends before S1's zero year.
    static void write_sets() {
        std::vector<int> s1 = widths(1800, 151), m2 = widths(1880, 111);
        s1[20] = 0;
        m2[29] = -1;
        const std::string t = fixtures::tucson("M1", 1850, widths(1850, 102), 999) +
                              fixtures::tucson("M2", 1880, m2, 999) + fixtures::tucson("S1", 1800, s1, 999) +
                              fixtures::tucson("S2", 600, widths(600, 1200), 999) +
                              fixtures::tucson("S3", 1700, widths(1700, 111), 999);
        for (const char* f : kEndDipFiles) {
            fixtures::write_file(f, t);
            fs::path p(f);
            for (const char* ext : {".pth", ".PTH"})
                fs::remove(p.replace_extension(ext));
        }
    }
};

TEST_F(EndDip, EndAlignedMeansByGroup) {
    write_sets();
    testsupport::answer_boxes(1);
    yamal1::end_dip();
    ASSERT_FALSE(yamal1::data.dip_ended);
    EXPECT_EQ(
        testsupport::messages(),
        std::vector<std::string>{"3 series of more than 1000 rings: their last 1000 rings are aligned"});
    ASSERT_EQ(nc, 5);
    // The store holds set 3 and slot 3 its chronology; S1's zero year has a chronology of 0.
    const int s1 = 3;
    ASSERT_EQ(fy(s1), 1800);
    ASSERT_EQ(crn(1820 - cfy(3) + 1, 3), 0.0);

    // Sums by position over all, modern and sub-fossil series, formed from the rings.
    std::vector<double> sum[3];
    std::vector<int> count[3];
    for (int g = 0; g < 3; ++g) {
        sum[g].assign(1001, 0.0);
        count[g].assign(1001, 0);
    }
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1, pos = 1000 - (yr(i) - j);
            const double c = crn(fy(i) + j - 1 - cfy(3) + 1, 3);
            if (xok(p) != 1 || c == 0.0 || pos < 1)
                continue;
            for (int g : {0, ly(i) >= 1951 ? 1 : 2}) {
                sum[g][pos] += dx(p) / c;
                ++count[g][pos];
            }
        }
    for (int g = 0; g < 3; ++g)
        for (int pos = 1; pos <= 1000; ++pos) {
            const int s = 6 + 3 * g;
            ASSERT_EQ(num(pos, s), count[g][pos]) << s << " " << pos;
            ASSERT_NEAR(crn(pos, s), count[g][pos] > 0 ? sum[g][pos] / count[g][pos] : 0.0, 1e-12)
                << s << " " << pos;
            ASSERT_TRUE(std::isfinite(crn(pos, s)));
        }
    for (int pos = 1; pos <= 1000; ++pos)
        ASSERT_EQ(num(pos, 9) + num(pos, 12), num(pos, 6)) << pos;
    // Last rings: M1, M2 modern; S1, S2, S3 sub-fossil. S2 fills position 1.
    EXPECT_EQ(num(1000, 9), 2);
    EXPECT_EQ(num(1000, 12), 3);
    EXPECT_EQ(num(1, 6), 1);
    // M2's missing ring (position 1000 - 81) drops out; its neighbours keep M2.
    EXPECT_EQ(num(1000 - 81, 9), 1);
    EXPECT_EQ(num(1000 - 80, 9), 2);
    EXPECT_EQ(num(1000 - 82, 9), 2);
    // S1's ring of 1820 (position 1000 - 130) is left out: S2 alone stands there.
    EXPECT_EQ(num(1000 - 130, 12), 1);
    EXPECT_EQ(num(1000 - 129, 12), 2);
    EXPECT_EQ(cyr(6), 1000);
    // The same collection in every set gives the same means.
    for (int pos = 1; pos <= 1000; ++pos)
        for (int s : {4, 5})
            ASSERT_EQ(crn(pos, s), crn(pos, 6)) << pos;
    EXPECT_EQ(core::rtrim(wnam(22)), "b) Polar TRW");
}

// Three frames with their y ranges, legends and titles, the curves' colours, the last position
// at the right edge; "Save this plot" draws the same.
TEST_F(EndDip, Figure) {
    write_sets();
    testsupport::answer_boxes(1);
    yamal1::end_dip();
    ASSERT_FALSE(yamal1::data.dip_ended);
    gfx::erase();
    yamal1::end_dipd();
    const std::pair<int, int> boxes[3] = {{150, 500}, {510, 860}, {870, 1220}};
    for (auto [top, bottom] : boxes) {
        EXPECT_TRUE(ytest::framed(200, 2400, top, bottom)) << top;
        std::set<int> got = ytest::colours_in(top, bottom);
        got.erase(7);
        EXPECT_EQ(got, (std::set<int>{9, 12})) << top; // the all-trees curve in 15: below
    }
    testsupport::expect_captions({{"All trees", 300, 105, 15, 22},
                                  {"Modern", 700, 105, 12, 22},
                                  {"Sub-fossil", 1100, 105, 9, 22},
                                  {"a) Yamal TRW", 1600, 180, 15, 22},
                                  {"b) Polar TRW", 1600, 540, 15, 22},
                                  {"c) Polar MXD", 1600, 900, 15, 22}});
    EXPECT_NE(gfx::test::find_text("End Align Year"), nullptr);
    EXPECT_EQ(gfx::test::texts_with("All trees").size(), 1u);
    // Position 1000 at x -1 (the right edge) at its value on each panel's y range; position 601
    // (x -400) at the left edge.
    auto ends_at = [](int colour, double x, double y) {
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && std::abs(l.x2 - x) < 0.01 && std::abs(l.y2 - y) < 0.01)
                return true;
        return false;
    };
    EXPECT_TRUE(ends_at(15, 2400.0, 500.0 - (crn(1000, 4) - 0.4) / 1.6 * 350.0));
    EXPECT_TRUE(ends_at(12, 2400.0, 860.0 - (crn(1000, 8) - 0.4) / 1.6 * 350.0));
    EXPECT_TRUE(ends_at(9, 2400.0, 1220.0 - (crn(1000, 12) - 0.6) / 0.79 * 350.0));
    EXPECT_EQ(ytest::extent(15, 1, 870, 1220).first, 200);
    // Thick where more than 4 series: the last 102 positions, where M1 joins the other four.
    const auto thick = ytest::extent(15, 4, 150, 500);
    EXPECT_NEAR(thick.first, 200.0 + 298.0 / 399.0 * 2200.0, 0.01);
    EXPECT_NEAR(thick.second, 2400.0, 0.01);

    const auto shown = ytest::display();
    gfx::erase();
    yamal1::end_dipd();
    ytest::expect_redrawn(shown, ytest::display());
}

// The demo sets through the browser: no message, finite means, the figure; then a missing Polar
// set ends the study.
TEST_F(EndDip, DemoDataAndMissingFile) {
    gfx::test::click(2800, 50);
    yamal1::yam1v(19, 19);
    ASSERT_FALSE(yamal1::data.dip_ended);
    EXPECT_NE(gfx::test::find_text("c) Polar MXD"), nullptr);
    EXPECT_TRUE(testsupport::messages().empty());
    for (int s = 4; s <= 12; ++s) {
        EXPECT_GT(num(1000, s), 0) << s;
        for (int pos = 1; pos <= 1000; ++pos)
            ASSERT_TRUE(std::isfinite(crn(pos, s))) << s << " " << pos;
    }
    fs::remove(kEndDipFiles[1]);
    testsupport::answer_boxes(2);
    yamal1::end_dip();
    testsupport::expect_ended("Yamal", kEndDipFiles[1], "zzz.prn", yamal1::end_dipd);
}

} // namespace
