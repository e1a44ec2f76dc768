// Entry 18 on two noise-free collections whose trees stand at two levels of one flat age curve:
// each set's slow and fast curves by ring age at those levels, with their ring counts and zeros
// past the last age; then the figure (frame, captions, colours, thick and thin by count, the
// redraw), the demo data and a missing file.
#include "figures/yamal1/rcs_comp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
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

class RcsComp : public testsupport::SetsPage {
  protected:
    RcsComp() : SetsPage(yamal1::reset) {}

    struct Trees {
        int width, rings, count; // 0.01 mm, every ring
    };
    // Trees of constant width (no pith file: ring j has the ring age j + 1), starting in
    // -40, 10, 60, 110 in turn.
    static void write_set(const char* path, std::initializer_list<Trees> groups) {
        std::string t;
        int k = 0;
        const int starts[] = {-40, 10, 60, 110};
        for (const Trees& g : groups)
            for (int c = 0; c < g.count; ++c, ++k)
                t += fixtures::tucson(fixtures::fmt("T%02d", k + 1), starts[k % 4],
                                      std::vector<int>(static_cast<std::size_t>(g.rings), g.width), 999);
        fixtures::write_file(path, t);
        fs::path p(path);
        for (const char* ext : {".pth", ".PTH"})
            fs::remove(p.replace_extension(ext));
    }
    // Yamal: 4 slow trees at 0.8 mm and 3 fast at 1.2 (the engine's groups take nc / 2 + 1
    // trees in growth order); Polar: 7 slow at 0.5 (two of them of 300 rings) and 5 fast at 1.0.
    static void write_sets() {
        write_set("../../raw/yam/yml-all.raw", {{80, 120, 4}, {120, 120, 3}});
        write_set("../../raw/polar/polar.raw", {{50, 120, 5}, {50, 300, 2}, {100, 120, 5}});
    }
};

TEST_F(RcsComp, CurvesByRingAge) {
    write_sets();
    for (int s = 3; s <= 6; ++s)
        crn(500, s) = 7.0;
    yamal1::rcs_comp();
    ASSERT_FALSE(yamal1::data.curves_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    struct Case {
        int slot;
        double level;
        int last, trees;
    };
    const Case cases[] = {{3, 0.8, 121, 4}, {5, 1.2, 121, 3}, {4, 0.5, 301, 7}, {6, 1.0, 121, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(cfy(c.slot), 2);
        EXPECT_EQ(cly(c.slot), c.last);
        EXPECT_EQ(cyr(c.slot), c.last - 1);
        for (int a : {2, 60, 121})
            EXPECT_NEAR(crn(a, c.slot), c.level, 0.01) << a;
        EXPECT_EQ(num(60, c.slot), c.trees);
        EXPECT_EQ(num(c.last + 1, c.slot), 0);
        EXPECT_EQ(crn(c.last + 1, c.slot), 0.0);
        EXPECT_EQ(crn(500, c.slot), 0.0);
    }
    // Ages 122 to 301 of the Polar slow curve rest on the two long trees.
    EXPECT_EQ(num(122, 4), 2);
    EXPECT_EQ(num(301, 4), 2);
    EXPECT_NEAR(crn(250, 4), 0.5, 0.01);
    EXPECT_EQ(core::rtrim(wnam(21)), "Yamal TRW");
    EXPECT_EQ(core::rtrim(wnam(22)), "Polar TRW");
}

// The frame, legends, title and colours; a curve thick where more than 4 rings stand behind an
// age and thin where fewer; "Save this plot" draws the same.
TEST_F(RcsComp, Figure) {
    write_sets();
    gfx::test::click(2800, 50);
    yamal1::yam1v(18, 18);
    ASSERT_FALSE(yamal1::data.curves_ended);
    EXPECT_TRUE(ytest::framed(200, 2400, 150, 700));
    EXPECT_EQ(ytest::colours_in(150, 700), (std::set<int>{6, 9, 11, 12}));
    testsupport::expect_captions({{"Yamal Slow", 850, 105, 12, 22},
                                  {"Yamal Fast", 1250, 105, 6, 22},
                                  {"Polar Slow", 1650, 105, 9, 22},
                                  {"Polar Fast", 2050, 105, 11, 22},
                                  {"RCS Curves Compared", 250, 105, 15, 22}});
    EXPECT_NE(gfx::test::find_text("Ring Width (mm)"), nullptr);
    // x is the age over 1..400, y the width over 0..1.45.
    auto x_of = [](double age) { return 200.0 + (age - 1.0) / 399.0 * 2200.0; };
    const auto thick = ytest::extent(9, 4, 150, 700), thin = ytest::extent(9, 1, 150, 700);
    EXPECT_NEAR(thick.first, x_of(2), 0.01);
    EXPECT_NEAR(thick.second, x_of(121), 0.01);
    EXPECT_NEAR(thin.second, x_of(301), 0.01);
    // Yamal's curves rest on 4 and 3 trees: thin only.
    EXPECT_EQ(ytest::extent(12, 4, 150, 700).first, 1e9);
    EXPECT_EQ(ytest::extent(6, 4, 150, 700).first, 1e9);
    EXPECT_NEAR(ytest::extent(6, 1, 150, 700).second, x_of(121), 0.01);
    bool at = false;
    for (const auto& l : gfx::test::lines())
        at = at || (l.colour == 12 && std::abs(l.x1 - x_of(2)) < 0.01 &&
                    std::abs(l.y1 - (700.0 - crn(2, 3) / 1.45 * 550.0)) < 0.01);
    EXPECT_TRUE(at);

    const auto shown = ytest::display();
    gfx::erase();
    yamal1::rcs_compd();
    ytest::expect_redrawn(shown, ytest::display());
}

TEST_F(RcsComp, DemoDataAndMissingFile) {
    yamal1::rcs_comp();
    ASSERT_FALSE(yamal1::data.curves_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    for (int s = 3; s <= 6; ++s) {
        EXPECT_GT(num(cfy(s), s), 0) << s;
        for (int a = 1; a <= 1000; ++a)
            ASSERT_TRUE(std::isfinite(crn(a, s))) << s << " " << a;
    }
    fs::remove("../../raw/polar/polar.raw");
    testsupport::answer_boxes(2);
    yamal1::rcs_comp();
    testsupport::expect_ended("Yamal", "../../raw/polar/polar.raw", "zzz.prn", yamal1::rcs_compd);
}

} // namespace
