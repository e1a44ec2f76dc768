// Entries 24 and 25 on the demo data: the three collections named and read, the separate runs'
// slots against independent runs, both figures through the display list, and the study ended by
// a missing collection file.
#include "figures/odds/stem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/odds/odds.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Stem : public testsupport::SetsPage {
  protected:
    Stem() : SetsPage(odds::reset, study::reset_site) {}
};

// Colours of the curves inside the panel top..bottom (frames, ticks and grid aside).
std::set<int> colours_in(int top, int bottom) {
    std::set<int> c;
    for (const auto& l : gfx::test::lines())
        if (l.y1 > top && l.y1 < bottom && l.y2 > top && l.y2 < bottom && l.x1 != l.x2 && l.colour != 15 &&
            l.colour != 8)
            c.insert(l.colour);
    return c;
}

// The smallest year of the lines in `colour` inside top..bottom (x 200-2400 for 801-2012).
double first_year(int top, int bottom, int colour) {
    double lo = 1e9;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.y1 > top && l.y1 < bottom && l.x1 != l.x2)
            lo = std::min(
                {lo, 801.0 + (l.x1 - 200.0) * 1211.0 / 2200.0, 801.0 + (l.x2 - 200.0) * 1211.0 / 2200.0});
    return lo;
}

TEST_F(Stem, ReaderNamesAllThreeAndReadsTheFirstN) {
    core::Vec1<int> count;
    ASSERT_TRUE(odds::read_tuv(2, count));
    EXPECT_EQ(count.size(), 2);
    EXPECT_EQ(count(2), nc);
    EXPECT_TRUE(core::rtrim(nam(1)).starts_with("POL"));
    EXPECT_TRUE(core::rtrim(nam(count(1) + 1)).starts_with("STM"));
    EXPECT_EQ(cnam(3), core::pad("../../raw/polar/living.rwl", 60));
    EXPECT_EQ(wnam(23), core::pad("Living", 20));
    EXPECT_EQ(wnam(21), core::pad("Polar", 20));
}

// Slots 13-15 hold each collection's own RCS curve; slots 16-18 its chronology, smoothed.
TEST_F(Stem, SeparateRunsMatchTheirOwnRuns) {
    odds::tuv3(3);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 80);
    EXPECT_EQ(core::rtrim(cnam(43)), "c) Two-Curve RCS");
    for (int i = 1; i <= nc; ++i)
        EXPECT_TRUE(core::rtrim(nam(i)).starts_with("LIV")) << i;
    std::vector<std::array<int, 2>> spans(19);
    std::vector<std::vector<double>> kept(19, std::vector<double>(3000));
    for (int s = 13; s <= 18; ++s) {
        spans[s] = {cfy(s), cly(s)};
        for (int r = 1; r < 3000; ++r)
            kept[s][static_cast<std::size_t>(r)] = crn(r, s);
    }
    study::rcs_options(1, true);
    for (int k = 1; k <= 3; ++k) {
        study::empty_store();
        ASSERT_TRUE(study::read_more("Odds", {core::rtrim(cnam(k))}));
        cf = 90;
        stand::detrend();
        EXPECT_EQ(spans[12 + k], (std::array<int, 2>{sfy(12), sly(12)})) << k;
        for (int a = sfy(12); a <= sly(12); ++a)
            ASSERT_EQ(kept[12 + k][static_cast<std::size_t>(a)], msmo(a, 12)) << k << " " << a;
        EXPECT_EQ(spans[15 + k], (std::array<int, 2>{cfy(90), cly(90)})) << k;
        study::smooth_slot(90, 90, 20);
        for (int r = 1; r <= cyr(90); ++r)
            ASSERT_NEAR(kept[15 + k][static_cast<std::size_t>(r)], crn(r, 90), 1e-9) << k << " " << r;
    }
}

// Entry 24 by year from 801 and entry 25 by ring age: the collection colours 9, 12, 2, labels of
// seven characters 250 apart, "Two-Curve" only in the by-year figure; the saves write both.
TEST_F(Stem, Figures) {
    gfx::test::click(2800, 50);
    odds::oddsv(24, 24);
    ASSERT_TRUE(testsupport::messages().empty());
    testsupport::expect_captions({{"a) Separate Chronologies", 700, 425, 15, 22},
                                  {"b) One-curve RCS", 700, 785, 15, 22},
                                  {"c) Two-Curve RCS", 700, 1145, 15, 22},
                                  {"Polar", 550, 75, 9, 22},
                                  {"Stem", 800, 75, 12, 22},
                                  {"Living", 1050, 75, 2, 22}});
    for (const auto& [top, bottom] : {std::pair{120, 470}, {480, 830}, {840, 1190}})
        EXPECT_EQ(colours_in(top, bottom), (std::set<int>{2, 9, 12})) << top;
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    // The year frames rise to fit the curves: no line ends on a frame's edge or has its ink cut there.
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
    // Panels b and c stand 10 under the one before: no top label touches its floor.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    // The stems begin before 801: drawn from 801 in every panel; the living trees from 1700 on.
    EXPECT_LT(cfy(80), 801);
    for (const auto& [top, bottom] : {std::pair{120, 470}, {480, 830}, {840, 1190}}) {
        EXPECT_NEAR(first_year(top, bottom, 12), 801.0, 1e-6) << top;
        EXPECT_GE(first_year(top, bottom, 2), 1700.0 - 1e-6) << top;
    }
    gfx::test::click(2800, 50);
    odds::oddsv(2, 24);
    EXPECT_TRUE(fs::exists("other/oth24.eps"));

    gfx::erase();
    gfx::test::click(2800, 50);
    odds::oddsv(25, 2);
    testsupport::expect_captions({{"a) Separate RCS Curves", 700, 150, 15, 22},
                                  {"b) One-curve RCS", 700, 510, 15, 22},
                                  {"c) Two-curve RCS", 700, 870, 15, 22},
                                  {"Polar", 350, 75, 9, 22},
                                  {"Living", 850, 75, 2, 22}});
    EXPECT_TRUE(gfx::test::texts_with("Two-Curve").empty());
    EXPECT_EQ(gfx::test::texts_with("Ring Age").size(), 1u);
    for (const auto& [top, bottom] : {std::pair{120, 470}, {480, 830}, {840, 1190}})
        EXPECT_EQ(colours_in(top, bottom), (std::set<int>{2, 9, 12})) << top;
    gfx::test::click(2800, 50);
    odds::oddsv(2, 25);
    EXPECT_TRUE(fs::exists("other/oth25.eps"));
}

TEST_F(Stem, MissingCollectionEndsTheStudy) {
    fs::remove("../../raw/polar/living.rwl");
    testsupport::answer_boxes(2);
    odds::tuv3(3);
    testsupport::expect_ended("Odds", "../../raw/polar/living.rwl", "zzz.prn", [] { odds::tuv3d(3); });
}

} // namespace
