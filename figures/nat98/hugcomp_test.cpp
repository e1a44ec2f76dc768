// The Hugershoff curve comparison: six files of one site read into one store, a page per series
// with its pause on the screen, one page without a pause when saved, and a short companion file.
#include "figures/nat98/hugcomp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using testsupport::messages;

class Nat98HugComp : public testsupport::SetPage {
  protected:
    Nat98HugComp() : SetPage("nat98hug", core::Program::sylvor, {"a/b/nat98"}, nat98::reset) {}

    // A file of `trees` series of 20 rings from 1901 + tree, values level + a small wave
    // (thousandths).
    static void file(const std::string& name, int trees, int level) {
        std::string text;
        for (int t = 1; t <= trees; ++t) {
            std::vector<int> v;
            for (int i = 0; i < 20; ++i)
                v.push_back(level + 50 * ((i + t) % 3));
            text += fixtures::tucson("s" + std::to_string(100 + t).substr(1), 1900 + t, v, -9999);
        }
        fixtures::write_file(name, text);
    }
    static void site(int companions = 12) {
        file("site.raw", 12, 1500);
        file("site.hur", 12, 1400);
        file("siteTRW.crv", companions, 1300);
        file("site.mxd", 12, 800);
        file("site.hum", 12, 750);
        file("siteMXD.crv", 12, 700);
        cnam(1) = "site.raw";
    }
    static int lines_in(int colour, double top, double bottom) {
        int n = 0;
        for (const auto& l : gfx::test::lines())
            n += l.colour == colour && l.y1 >= top && l.y1 <= bottom ? 1 : 0;
        return n;
    }
};

// 12 series: 72 in the store, 12 pages each ended by the pause; saved, the first page alone.
TEST_F(Nat98HugComp, PagePerSeriesAndSavedPage) {
    site();
    cf = 3;
    nat98::hug_comp();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(cf, 3);
    EXPECT_EQ(nc, 72);
    EXPECT_EQ(icf, 12);
    EXPECT_EQ(core::rtrim(cnam(3)), "siteTRW.crv");
    EXPECT_EQ(core::rtrim(cnam(6)), "siteMXD.crv");
    answer(13);
    nat98::hug_compd();
    EXPECT_EQ(gfx::test::pending(), 1); // 12 pauses
    EXPECT_EQ(messages(), (std::vector<std::string>{"A"}));
    EXPECT_NE(gfx::test::find_text("s12         TRW"), nullptr);

    gfx::erase();
    nat98::hug_compd();
    EXPECT_EQ(gfx::test::pending(), 1); // no pause
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gfx::test::texts_with("Ulvo Hug").size(), 2u);
    testsupport::expect_captions({{"s01         TRW", 300, 240, 15},
                                  {"Ulvo Hug", 800, 240, 12},
                                  {"Zib Hug", 1300, 230, 9},
                                  {"s01         MXD", 300, 1040, 15}});
    EXPECT_EQ(gfx::test::find_text("s02         TRW"), nullptr);
    for (int colour : {15, 12, 9}) {
        EXPECT_GT(lines_in(colour, 200, 800), 0) << colour;
        EXPECT_GT(lines_in(colour, 1000, 1600), 0) << colour;
    }
}

// A companion file with fewer series ends the study; nothing is drawn.
TEST_F(Nat98HugComp, ShortCompanionEndsStudy) {
    site(11);
    answer();
    nat98::hug_comp();
    EXPECT_EQ(messages(), (std::vector<std::string>{"siteTRW.crv holds 11 series, not 12 - study ended"}));
    gfx::erase();
    nat98::hug_compd();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
