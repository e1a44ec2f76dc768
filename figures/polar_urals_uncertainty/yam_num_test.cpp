#include "figures/polar_urals_uncertainty/yam_num.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/torn_page.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::lines_of;

const char* const kYamNumPaths[12] = {"../../raw/yam/yamalad.raw",
                                      "../../raw/yam/yamaladm.raw",
                                      "../../raw/polar/spruce/pou_pc.raw",
                                      "../../raw/polar/spruce/pou_pcm.raw",
                                      "../../raw/polar/poula/pou_la_modc.raw",
                                      "../../raw/polar/poula/pou_la_mod.raw",
                                      "../../raw/polar/poula/pou_la_subc.raw",
                                      "../../raw/polar/poula/pou_la_sub.raw",
                                      "../../raw/polar/poula/polurula.raw",
                                      "../../raw/polar/poula/larch.raw",
                                      "../../raw/polar/poula/larchm.raw",
                                      "../../raw/yam/yml-all.raw"};

// Writes n series over first..last; series 0 misses every other ring when `gaps`. Returns the
// present rings per year.
std::map<int, int> write_set(int k, int n, int first, int last, bool gaps) {
    std::map<int, int> count;
    std::string t;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v;
        for (int y = first; y <= last; ++y) {
            const bool missing = gaps && i == 0 && (y - first) % 2 == 1;
            v.push_back(missing ? -9990 : 500 + 7 * ((y + i) % 13));
            if (!missing)
                ++count[y];
        }
        t += fixtures::tucson(fixtures::fmt("K%02dS%02d", k, i + 1), first, v, -9999);
    }
    fixtures::write_file(kYamNumPaths[k - 1], t);
    return count;
}

class YamNum : public testsupport::TornPage {
  protected:
    YamNum() : TornPage("yamnum", true, {"raw/yam", "raw/polar/spruce", "raw/polar/poula", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
};

// Counts of present rings by year on the axis of "Yamal 2012" (550-1000): an earlier set cut with
// one message, the report's rows and years; the figure's panels, the first 50 one-year stretches
// of fewer than 10 mean trees as polygons of no width, and its redraw.
TEST_F(YamNum, CountsReportAndFigure) {
    std::vector<std::map<int, int>> want(13);
    want[1] = write_set(1, 2, 540, 700, false); // begins before the axis
    want[2] = write_set(2, 2, 600, 700, true);
    for (int k = 3; k <= 10; ++k)
        want[k] = write_set(k, 3, 600 + 10 * k, 800 + 10 * k, false);
    want[11] = write_set(11, 10, 700, 900, true); // counts 10 and 9 in turn: 101 low years
    want[12] = write_set(12, 5, 550, 1000, false);
    testsupport::answer_boxes(1);
    gfx::test::click(2800, 50);
    yamal2::yam2v(31, 3);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Years before 550 left out: YamalAD"});

    const auto t = lines_of("zzz.prn");
    ASSERT_EQ(t.size(), 12u + 2 + 451);
    EXPECT_EQ(t[0], " 1  YamalAD               ../../raw/yam/yamalad.raw               ");
    EXPECT_EQ(t[7], " 8  Polar Sub-fossil Mea  ../../raw/polar/poula/pou_la_sub.raw    ");
    EXPECT_EQ(t[12], "");
    EXPECT_EQ(t[13], "         1    2    3    4    5    6    7    8    9   10   11   12");
    for (int p = 1; p <= 451; ++p) {
        const int year = 549 + p;
        std::string row = fixtures::fmt("%5d", year);
        for (int k = 1; k <= 12; ++k)
            row += fixtures::fmt("%5d", want[k].count(year) ? want[k].at(year) : 0);
        ASSERT_EQ(t[13 + p], row) << year;
    }
    EXPECT_EQ(cfy(1), 1);
    EXPECT_EQ(cfy(11), 151);
    EXPECT_EQ(cly(11), 351);

    // Panel e (top 950): 50 marks of one year each; panel f (1160): one stretch, the whole set.
    std::vector<const gfx::test::Fill*> e, f;
    for (const auto& fl : gfx::test::fills())
        if (fl.colour == 12) {
            const double top = *std::min_element(fl.y.begin(), fl.y.end());
            const double bottom = *std::max_element(fl.y.begin(), fl.y.end());
            if (top >= 950 && bottom <= 1150)
                e.push_back(&fl);
            else if (top >= 1160 && bottom <= 1360)
                f.push_back(&fl);
        }
    ASSERT_EQ(e.size(), 50u);
    for (const auto* fl : e) {
        ASSERT_EQ(fl->x.size(), 3u);
        EXPECT_EQ(*std::min_element(fl->x.begin(), fl->x.end()),
                  *std::max_element(fl->x.begin(), fl->x.end()));
    }
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->x.size(), 100u + 2); // from 601
    testsupport::expect_captions({{"Core Counts", 800, 65, 7},
                                  {"Mean Tree Counts", 1200, 65, 11},
                                  {"a) Polar Spruce", 2030, 138, 15},
                                  {"d) Polurula Sub-fossil", 2030, 768, 15},
                                  {"< 10 trees", 2030, 1018, 12},
                                  {"g) Yamal 2012", 2030, 1398, 15}});
    // Each panel's name and the low-count legend right of its frame (which ends at 2000), clear of
    // the year grid lines, the y grid lines at 10 to 30 counts and one another.
    for (const char* text : {"a) Polar Spruce", "b) Polar Sub-fossil", "c) Polar Recent",
                             "d) Polurula Sub-fossil", "e) Polar Larch", "f) YamalAD", "g) Yamal 2012"})
        EXPECT_TRUE(testsupport::stands_clear(text));
    for (const gfx::test::Text& t : gfx::test::texts_with("< 10 trees")) {
        EXPECT_EQ(t.x, 2030);
        EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.y;
    }
    testsupport::expect_redraws_same(yamal2::yam_numd);

    std::remove(kYamNumPaths[4]);
    std::remove("zzz.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::yam_num();
    testsupport::expect_ended("Polar Urals", kYamNumPaths[4], "zzz.prn", yamal2::yam_numd);
}

} // namespace
