// Entries 4 and 73 on a noise-free collection: slow trees at 0.8 and fast trees at 1.2 times one
// age curve, as many of each at every age. The first run's class chronologies stay at 1.0, the
// second run's class means keep the trees' levels; both runs count the same rings. Then the
// figures (frames, captions, colours, redraw) and both studies on the demo data.
#include "figures/yamal1/growth_rcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
#include "utils/graph.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class GrowthRcs : public testsupport::SetsPage {
  protected:
    GrowthRcs() : SetsPage(yamal1::reset) {}

    // The trees' common age curve: flat, so that the engine's curve smoothing and signal-free
    // passes reproduce it exactly and every index of a class run is 1.
    static double curve(int) { return 1.0; }

    // Trees of 120 rings (pith the year before: ring j has the ring age j + 1) at `levels`
    // times the curve, `per` of each level, starting in -40, 10, 60, 110 in turn; tree 2 (the
    // second slowest, from year 10) misses its ring of year 40. Written over the demo collection.
    // The engine's equal groups take nc / curves + 1 trees each in sort order, so a level has as
    // many trees as its group: 4 slow and 3 fast for two curves.
    static void write_collection(std::initializer_list<std::pair<double, int>> levels = {{0.8, 4},
                                                                                         {1.2, 3}}) {
        nc = 0;
        ad(1) = 1;
        int k = 0;
        const int starts[] = {-40, 10, 60, 110};
        for (auto [level, per] : levels)
            for (int c = 0; c < per; ++c) {
                const int i = testsupport::append_series("T" + std::to_string(++k), starts[c % 4], 120);
                for (int j = 1; j <= 120; ++j) {
                    x(ring_pos(i, j)) = level * curve(j);
                    xok(ring_pos(i, j)) = 1;
                }
                tre(i) = i;
            }
        xok(ring_pos(2, 40 - 10 + 1)) = 0;
        stand::write_raw("../../raw/yam/yml-all.raw", x);
        fs::remove("../../raw/yam/yml-all.pth");
        fs::remove("../../raw/yam/yml-all.PTH");
        nc = 0;
    }

    // Mean of slot s's flagged rows.
    static double flagged_mean(int s) {
        double sum = 0.0;
        int n = 0;
        for (int r = 1; r <= cyr(s); ++r)
            if (okc(r, s) == 1) {
                sum += crn(r, s);
                ++n;
            }
        return n > 0 ? sum / n : -1.0;
    }
};

TEST_F(GrowthRcs, ResetRunKeepsTheClassLevels) {
    write_collection();
    yamal1::fig3();
    ASSERT_FALSE(yamal1::data.fig3_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(nc, 7);
    EXPECT_EQ(cfy(1), -40);
    EXPECT_EQ(cly(1), 229);
    for (int r = 1; r <= cyr(1); ++r)
        for (int g : {6, 7})
            ASSERT_EQ(num(r, g), num(r, g + 10)) << g << " " << r;
    EXPECT_NEAR(flagged_mean(6), 1.0, 0.01);
    EXPECT_NEAR(flagged_mean(7), 1.0, 0.01);
    // The reset run keeps each class at its level against the all-tree curve, (4 0.8 + 3 1.2) / 7.
    const double all = (4 * 0.8 + 3 * 1.2) / 7;
    EXPECT_NEAR(flagged_mean(22), 0.8 / all, 0.01);
    EXPECT_NEAR(flagged_mean(23), 1.2 / all, 0.01);

    // The curves by ring age, slow, fast, all trees (the first run's values), in both runs.
    for (int b : {1, 11})
        for (auto [s, level] : {std::pair{b + 1, 0.8}, {b + 2, 1.2}, {b + 3, all}}) {
            EXPECT_EQ(cfy(s), 2);
            EXPECT_EQ(cly(s), 121);
            for (int j : {1, 30, 120})
                if (b == 1)
                    EXPECT_NEAR(crn(j + 1, s), level * curve(j), 0.01) << s << " " << j;
        }
    EXPECT_EQ(num(2, 4), 7);

    // Slots 22, 23 count every ring of their class's trees, the estimated one too: year 40
    // has two slow trees behind it, one of them measured.
    const int row40 = 40 - cfy(1) + 1;
    EXPECT_EQ(num(row40, 22), 2);
    EXPECT_EQ(num(row40, 6), 1);
    for (int r = 1; r <= cyr(1); ++r) {
        int slow = 0, fast = 0;
        for (int i = 1; i <= nc; ++i) {
            const int y = cfy(1) + r - 1;
            if (y >= fy(i) && y <= ly(i))
                ++(trm(i) == 1 ? slow : fast);
        }
        ASSERT_EQ(num(r, 22), slow) << r;
        ASSERT_EQ(num(r, 23), fast) << r;
    }
}

TEST_F(GrowthRcs, ThreeClassesTwoRuns) {
    write_collection({{0.8, 4}, {1.0, 4}, {1.2, 3}});
    yamal1::yml_growth();
    ASSERT_FALSE(yamal1::data.growth_ended);
    for (int r = 1; r <= cyr(1); ++r)
        for (int g : {6, 7, 8})
            ASSERT_EQ(num(r, g), num(r, g + 10)) << g << " " << r;
    for (int g : {6, 7, 8})
        EXPECT_NEAR(flagged_mean(g), 1.0, 0.01) << g;
    EXPECT_EQ(gtr, 3);
    EXPECT_EQ(cf, 11);
    // Slots 2 to 4 the classes' curves, slot 5 the all-tree curve.
    for (auto [s, level] : {std::pair{2, 0.8}, {3, 1.0}, {4, 1.2}, {5, (4 * 0.8 + 4 + 3 * 1.2) / 11}})
        EXPECT_NEAR(crn(60, s), level, 0.01) << s;
    EXPECT_EQ(num(60, 5), 11);
    EXPECT_EQ(core::rtrim(wnam(3)), "Medium Growth");
}

// Both figures: four frames, captions, class colours per panel, years from 1 only, the redraw;
// panel d's integer y labels do not outlive it.
TEST_F(GrowthRcs, Figures) {
    write_collection();
    struct Case {
        int entry;
        std::set<int> a, bcd; // curve colours of panel a (the all-tree curve's 15 aside) and b to d
        std::vector<testsupport::Caption> captions;
    };
    const Case cases[] = {
        {4,
         {9, 12},
         {9, 12},
         {{"a) Two-curve RCS, Sig-free", 1200, 160, 15, 22},
          {"b) Chronology means 1.0", 1200, 744, 15, 22},
          {"c) One-curve Means", 1200, 1104, 15, 22},
          {"d) Sample Counts Each RCS Chronology", 1200, 1440, 15, 22},
          {"Slowest Growth", 300, 105, 9, 22},
          {"Fastest Growth", 850, 105, 12, 22},
          {"All trees", 1400, 105, 15, 22}}},
        {73,
         {9, 12, 11},
         {9, 12, 11},
         {{"a) Three-curve RCS, Sig-free", 1200, 160, 15, 22},
          {"b) Chronology means 1.0", 1200, 730, 15, 22},
          {"c) Chronology Means Reset", 1200, 1066, 15, 22},
          {"d) Sample Counts Each RCS Curve", 1200, 1431, 15, 22},
          {"Medium Growth", 850, 105, 12, 22},
          {"Fastest Growth", 1400, 105, 11, 22},
          {"All trees", 1950, 105, 15, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        yamal1::yam1v(c.entry, c.entry);
        EXPECT_TRUE(testsupport::messages().empty());
        for (auto [top, bottom] : {std::pair{150, 550}, {700, 1050}, {1060, 1410}, {1420, 1770}})
            EXPECT_TRUE(ytest::framed(200, 2400, top, bottom)) << top;
        for (const auto& cap : c.captions)
            testsupport::expect_captions({cap});
        // The panel captions stand clear of the horizontal grid lines, ticks and curves (the
        // vertical grid lines run through the whole frame; no text inside it misses them).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        for (const auto& cap : c.captions)
            if (cap.text[1] == ')') {
                for (const gfx::test::Text& t : gfx::test::texts_with(cap.text))
                    EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << t.text;
            }
        for (auto [top, bottom] : {std::pair{150, 550}, {700, 1050}, {1060, 1410}, {1420, 1770}}) {
            std::set<int> got = ytest::colours_in(top, bottom);
            got.erase(7); // the sample-depth silhouette
            EXPECT_EQ(got, top == 150 ? c.a : c.bcd) << top;
        }
        // Years before 1 are not drawn: the leftmost curve point lies on the frame's left edge.
        EXPECT_EQ(ytest::extent(9, 1, 700, 1050).first, 200);
        EXPECT_NE(gfx::test::find_text("0.5"), nullptr);

        const auto shown = ytest::display();
        gfx::erase();
        if (c.entry == 4)
            yamal1::fig3d();
        else
            yamal1::yml_growthd();
        ytest::expect_redrawn(shown, ytest::display());
        gfx::erase();
        crcsutil::zibbox(0, 10, 0.0, 1.5);
        EXPECT_NE(gfx::test::find_text("0.5"), nullptr);
    }
}

// On the demo collection: finite slots and no message; without the file the study ends.
TEST_F(GrowthRcs, DemoDataAndMissingFile) {
    yamal1::fig3();
    ASSERT_FALSE(yamal1::data.fig3_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    for (int s : {6, 7, 16, 17, 22, 23})
        for (int r = 1; r <= cyr(1); ++r)
            ASSERT_TRUE(std::isfinite(crn(r, s))) << s << " " << r;
    fs::remove("../../raw/yam/yml-all.raw");
    testsupport::answer_boxes(2);
    yamal1::yml_growth();
    testsupport::expect_ended("Yamal", "../../raw/yam/yml-all.raw", "zzz.prn", yamal1::yml_growthd);
}

} // namespace
