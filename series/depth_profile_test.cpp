// The sample-depth profile: its scale tops, the corners of the filled profile (worked by hand,
// rounding halves away from zero), the scale labels of equal width and the profile in axis units.
#include "series/depth_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class DepthProfile : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
        gfx::erase();
    }
    void TearDown() override { gfx::test::enable(false); }
    static void box(int l, int r, int t, int b) {
        grl = l;
        grr = r;
        grt = t;
        grb = b;
    }
    // The text written exactly as `s` (blanks included), or nullptr.
    static const gfx::test::Text* exact(const std::string& s) {
        for (const auto& t : gfx::test::texts())
            if (t.text == s)
                return &t;
        return nullptr;
    }
    // Everything on the page as text, to compare two drawings.
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += fmt::format("T {} {} {} {} {}\n", t.text, t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += fmt::format("L {} {} {} {} {} {}\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        for (const auto& f : gfx::test::fills()) {
            d += fmt::format("F {} {}", f.colour, f.pattern);
            for (std::size_t i = 0; i < f.x.size(); ++i)
                d += fmt::format(" {},{}", f.x[i], f.y[i]);
            d += "\n";
        }
        return d;
    }
    static std::vector<std::pair<int, int>> corners(const gfx::test::Fill& f) {
        std::vector<std::pair<int, int>> c;
        for (std::size_t i = 0; i < f.x.size(); ++i)
            c.emplace_back(static_cast<int>(f.x[i] + 0.5), static_cast<int>(f.y[i] + 0.5));
        return c;
    }
};

TEST_F(DepthProfile, ScaleTops) {
    const std::vector<std::pair<int, int>> cases = {
        {0, 50},     {50, 50},     {51, 100},    {100, 100},   {101, 160},   {160, 160},
        {161, 300},  {300, 300},   {301, 500},   {500, 500},   {501, 900},   {900, 900},
        {901, 1200}, {1200, 1200}, {1201, 1500}, {1500, 2000}, {1999, 2000}, {2000, 2500}};
    for (const auto& [m, top] : cases)
        EXPECT_EQ(stand::depth_top(m), top) << m;
}

TEST_F(DepthProfile, CornersRoundHalvesAwayFromZero) {
    // Box 400 wide and 100 high, three counts, top 160: step 133.33, 0.625 units a series.
    box(100, 500, 300, 400);
    const core::Vec1<int> counts = [] {
        core::Vec1<int> v(3);
        v(1) = 4; // 2.5 units: rounds up to 3
        v(2) = 160;
        v(3) = 0;
        return v;
    }();
    stand::plot_trees(3, counts);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    const auto& f = gfx::test::fills()[0];
    EXPECT_EQ(f.colour, 7);
    const std::vector<std::pair<int, int>> want = {
        {233, 400}, {233, 397}, {367, 300}, {500, 400}, {500, 400}};
    EXPECT_EQ(corners(f), want);
    // Scale labels 3 characters wide at grr + 8: the top at grt, the quarters below it.
    const std::vector<std::pair<std::string, int>> labels = {{"160", 300}, {"120", 325},    {" 80", 350},
                                                             {" 40", 375}, {"Sample", 338}, {"Count", 362}};
    for (const auto& [text, y] : labels) {
        const auto* t = exact(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(t->x, 508);
        EXPECT_EQ(t->y, y) << text;
        EXPECT_EQ(t->colour, 15);
        EXPECT_EQ(t->height, 18);
    }
}

TEST_F(DepthProfile, OneCountAndNone) {
    box(100, 500, 200, 400);
    core::Vec1<int> one(1);
    one(1) = 25; // top 50: half the box
    stand::plot_trees(1, one);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    const std::vector<std::pair<int, int>> edge = {{500, 400}, {500, 300}, {500, 400}};
    EXPECT_EQ(corners(gfx::test::fills()[0]), edge);
    EXPECT_NE(exact("12"), nullptr);

    // No points: nothing at all.
    gfx::erase();
    stand::plot_trees(0, core::Span1<const int>());
    stand::plot_treesq(0, core::Span1<const int>(), 99);
    EXPECT_TRUE(gfx::test::fills().empty());
    EXPECT_TRUE(gfx::test::texts().empty());
}

// The scale top with a floor: the larger of the floor and the largest count decides.
TEST_F(DepthProfile, FloorChoosesTheScaleTop) {
    box(100, 500, 200, 400);
    struct Case {
        int largest, floor, top;
    };
    const Case cases[] = {
        {10, 49, 50},    {10, 99, 100},   {10, 150, 160},  {10, 159, 160},    {10, 440, 500},
        {10, 800, 900},  {120, 99, 160},  {120, 159, 160}, {1000, 800, 1200}, {1200, 0, 1200},
        {1201, 0, 1500}, {1500, 0, 2000}, {30, 0, 50},     {50, 51, 100},     {1, 1201, 1500},
    };
    for (const Case& c : cases) {
        gfx::erase();
        core::Vec1<int> counts(2);
        counts(1) = c.largest;
        counts(2) = 1;
        stand::plot_treesq(2, counts, c.floor);
        const std::string top = std::to_string(c.top);
        const auto* t = exact(top);
        ASSERT_NE(t, nullptr) << c.largest << " " << c.floor;
        EXPECT_EQ(t->y, 200) << top;
        // The largest count stands at its share of the 200-unit height.
        ASSERT_EQ(gfx::test::fills().size(), 1u);
        const int y = corners(gfx::test::fills()[0])[1].second;
        EXPECT_EQ(y, 400 - static_cast<int>(std::lround(200.0 * c.largest / c.top))) << top;
    }
}

TEST_F(DepthProfile, FloorLabelsAndPlainEquivalence) {
    box(200, 2700, 460, 1060);
    core::Vec1<int> counts(40);
    for (int i = 1; i <= 40; ++i)
        counts(i) = 5 + (i * 7) % 26; // at most 30
    auto labels = [] {
        std::vector<std::string> v;
        for (const auto& t : gfx::test::texts())
            if (t.x == 2708 && t.text != "Sample" && t.text != "Count")
                v.push_back(t.text);
        return v;
    };
    stand::plot_treesq(40, counts, 99);
    EXPECT_EQ(labels(), (std::vector<std::string>{"100", " 75", " 50", " 25"}));
    gfx::erase();
    stand::plot_trees(40, counts);
    EXPECT_EQ(labels(), (std::vector<std::string>{"50", "37", "25", "12"}));
    const std::string plain = dump();
    gfx::erase();
    stand::plot_treesq(40, counts, 0);
    EXPECT_EQ(dump(), plain);

    // One point: the area collapses to a vertical line at grr.
    gfx::erase();
    core::Vec1<int> one(1);
    one(1) = 30;
    stand::plot_treesq(1, one, 99);
    const std::vector<std::pair<int, int>> edge = {{2700, 1060}, {2700, 880}, {2700, 1060}};
    EXPECT_EQ(corners(gfx::test::fills()[0]), edge);
}

// The unlabelled profile: the same scale tops and corners, no text at all, and text height 18
// left for the caller's next text.
TEST_F(DepthProfile, UnlabelledProfile) {
    box(100, 500, 300, 400);
    struct Case {
        int largest, top, y; // y of the largest count, worked by hand: 400 - 100 * largest / top
    };
    const Case cases[] = {{0, 50, 400},      {160, 160, 300},   {161, 300, 346},
                          {1200, 1200, 300}, {1201, 1500, 320}, {2500, 3000, 317}};
    for (const Case& c : cases) {
        gfx::erase();
        core::Vec1<int> counts(3);
        counts(1) = c.largest;
        counts(2) = 0;
        counts(3) = c.largest;
        gfx::height(30);
        yamal1::plot_treesnl(3, counts);
        ASSERT_EQ(gfx::test::fills().size(), 1u) << c.largest;
        const auto& f = gfx::test::fills()[0];
        EXPECT_EQ(f.colour, 7);
        const std::vector<std::pair<int, int>> want = {
            {233, 400}, {233, c.y}, {367, 400}, {500, c.y}, {500, 400}};
        EXPECT_EQ(corners(f), want) << c.top;
        EXPECT_TRUE(gfx::test::texts().empty());
        EXPECT_TRUE(gfx::test::lines().empty());
        gfx::messag("after", 10, 10);
        EXPECT_EQ(exact("after")->height, 18);
        EXPECT_EQ(exact("after")->colour, 15);
    }
    // One count: a vertical line at grr; none: nothing.
    gfx::erase();
    core::Vec1<int> one(1);
    one(1) = 25;
    yamal1::plot_treesnl(1, one);
    const std::vector<std::pair<int, int>> edge = {{500, 400}, {500, 350}, {500, 400}};
    EXPECT_EQ(corners(gfx::test::fills()[0]), edge);
    gfx::erase();
    yamal1::plot_treesnl(0, core::Span1<const int>());
    EXPECT_TRUE(gfx::test::fills().empty());
}

TEST_F(DepthProfile, AxisUnitsAndColour) {
    box(500, 1500, 1000, 1500);
    gfx::axspos(grl, grb);
    gfx::axslen(grr - grl, grb - grt);
    gfx::graf(0, 10, 0, 1, 0, 2, 0, 1);
    core::Vec1<int> counts(2);
    counts(1) = 100;
    counts(2) = 50;
    core::Vec1<double> xs(2);
    xs(1) = 2;
    xs(2) = 8;
    // Top 100 spans 1 axis unit from a base of 0.5.
    stand::plot_trees3(2, counts, xs, 1.0, 0.5, 3);
    ASSERT_EQ(gfx::test::fills().size(), 1u);
    const auto& f = gfx::test::fills()[0];
    EXPECT_EQ(f.colour, 3);
    // x 2 and 8 of 0..10 over 1000 units; y 0.5, 1.5 and 1.0 of 0..2 over 500 units.
    const std::vector<std::pair<int, int>> want = {{700, 1375}, {700, 1125}, {1300, 1250}, {1300, 1375}};
    EXPECT_EQ(corners(f), want);
    const auto* sample = exact("Sample");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->y, 1500 - 310);
    EXPECT_EQ(sample->colour, 3);
    EXPECT_EQ(exact("Count")->y, 1500 - 190);
    gfx::endgrf();

    // Colour 7 writes its scale in 15.
    gfx::erase();
    gfx::graf(0, 10, 0, 1, 0, 2, 0, 1);
    stand::plot_trees3(2, counts, xs, 1.0, 0.5, 7);
    EXPECT_EQ(exact("Sample")->colour, 15);
    EXPECT_EQ(exact("100")->colour, 15);
    gfx::endgrf();
}

} // namespace
