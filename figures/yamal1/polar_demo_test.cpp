// Entries 6 and 31-43 on the demo data through the set's dispatcher: no message, finite numbers in the slots
// they fill, their pinned captions, "Save this plot" redrawing the same display list into its EPS file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/polar_trees.h"
#include "figures/yamal1/update_sites.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// Gives the test the shared page fixture, constructed with this set's own reset function.
class PolarDemo : public testsupport::SetsPage {
  protected:
    PolarDemo() : SetsPage(yamal1::reset) {}
};

// Every value of the slots' rows is finite.
void expect_finite(const std::vector<int>& slots) {
    // The loop runs over the whole column up to kYearCap, not just the years a chronology covers,
    // so a NaN or infinity past its end fails too. ASSERT_TRUE returns from this helper alone: the
    // first bad row is reported and the calling test goes on with its other checks.
    for (int s : slots)
        for (int r = 1; r <= kYearCap; ++r)
            ASSERT_TRUE(std::isfinite(crn(r, s))) << s << " " << r;
}

using Caps = std::vector<testsupport::Caption>;
// Page units in the argument order of ytest::framed: left, right, top, bottom.
struct Box {
    int l, r, t, b;
};
// A horizontal band of the page and the exact set of line colours expected in it. The sets are
// compared for equality, so a stray extra colour fails as well as a lacking one.
struct Colours {
    int top, bottom;
    std::set<int> want;
};
// kSix belongs to the six-site TRW entries 37, 39 and 40, kFive to the MXD entries 38, 41 and 42,
// which have no curve in 12 in their site panels. kGroups matches the caption colours of modern
// (11), sub-fossil (9) and update (12).
const std::set<int> kSix = {1, 2, 3, 4, 5, 12}, kFive = {1, 2, 3, 4, 5}, kGroups = {9, 11, 12};

// Panel boxes: n panels from top with the given height and step, x from 200 to right.
std::vector<Box> stack(int right, std::initializer_list<std::pair<int, int>> rows) {
    // Each pair is a top and a bottom, not a height: with right 2400, the pair {150, 600} becomes
    // the box {200, 2400, 150, 600}. The left edge 200 is the one panel_box sets.
    std::vector<Box> b;
    for (const auto& [t, bottom] : rows)
        b.push_back({200, right, t, bottom});
    return b;
}

// Each case is drawn through the dispatcher and checked, then saved, then drawn once more by
// calling its panel function directly. The store is not reset between cases, so a later entry runs
// on whatever the earlier ones left in it.
TEST_F(PolarDemo, EveryEntryDrawsAndSaves) {
    struct Case {
        int entry;
        std::vector<int> slots; // filled, finite
        std::vector<Box> frames;
        Caps captions;
        // Need not cover every frame: entry 38 has four panels but pins the colours of the first
        // and last.
        std::vector<Colours> colours;
        // A plain function pointer, so the lambdas in the table must stay captureless; they fix
        // the argument, 1 for the TRW entries and 2 for the MXD ones.
        void (*draw)();
    };
    // Panels 450 high at steps of 550: 150 to 600, then 700 to 1150, then 1250 to 1700. Entries 32
    // and 34 share them.
    const auto groups2 = stack(2400, {{150, 600}, {700, 1150}, {1250, 1700}});
    // Panels 350 high with gaps of 10. The right edge is a parameter because entry 33 reaches 2400
    // while 37 and 38 stop at 2000.
    const auto four = [](int right) {
        return stack(right, {{150, 500}, {510, 860}, {870, 1220}, {1230, 1580}});
    };
    const auto three = stack(2400, {{120, 470}, {480, 830}, {840, 1190}});
    // A copy, so that three stays a three-panel list for entries 39, 41 and 43; entries 40 and 42
    // have the extra lower panel.
    auto with4 = three;
    with4.push_back({200, 2400, 1320, 1720});
    // Fields are text, x, y and colour. Each row of captions sits 13 units below its panel's top:
    // 163 for 150, 713 for 700, 1263 for 1250.
    const Caps sep2 = {{"(Polar Modern counts)", 1700, 163, 8}, {"a) TRW Polar Modern", 300, 163, 15},
                       {"MXD Polar Modern", 1000, 163, 12},     {"(Polar Sub-fossil counts)", 1700, 713, 8},
                       {"b) TRW Polar Sub_fos", 300, 713, 15},  {"MXD Polar Sub_fos", 1000, 713, 12},
                       {"c) TRW Polar Update", 300, 1263, 15},  {"MXD Polar Update", 1000, 1263, 12}};
    // Takes the list by value, so adding the title of entry 32 does not leak into entry 34's
    // captions.
    auto with_title = [](Caps c, testsupport::Caption t) {
        c.push_back(t);
        return c;
    };
    // Entries 32 and 34 share slots, frames and pu_sep2d, which takes no argument, yet their
    // titles differ. The direct redraw therefore depends on state left by the entry's own run.
    const Case cases[] = {
        {6,
         {1, 4, 5, 6, 34, 35, 36, 80, 83, 84, 85, 86, 87, 88},
         stack(2000, {{120, 400}, {410, 690}, {700, 980}, {1050, 1330}, {1340, 1620}, {1630, 1910}}),
         {{"Polar Modern", 600, 75, 11},
          {"Polar Sub-fossil", 1000, 75, 9},
          {"Polar Update", 1400, 75, 12},
          {"a) TRW 100-year Spline", 850, 150, 15},
          {"b) TRW one-curve RCS", 850, 440, 15},
          {"c) One-curve RCS No Root", 850, 730, 15},
          {"Update Stem", 940, 1010, 9},
          {"Sub-fossil Root", 1670, 1010, 5},
          {"d) Mean Value", 1500, 1057, 15},
          {"e) 100-year Smoothed", 1500, 1370, 15},
          {"f) Standard Deviation", 1500, 1690, 15}},
         {{120, 400, kGroups}, {410, 690, kGroups}, {700, 980, kGroups}, {1050, 1330, {2, 5, 9, 11, 12}}},
         yamal1::fig5d},
        {31,
         {1, 3, 4, 5, 6, 11, 13, 14, 15, 16},
         stack(2400, {{150, 550}, {560, 960}}),
         {{"Polar Modern", 700, 105, 11},
          {"Polar Sub_fos", 1200, 105, 9},
          {"Polar Update", 1700, 105, 12},
          {"a) TRW 100-year Spline", 1200, 180, 15},
          {"b) MXD 100-year Spline", 1200, 590, 15}},
         {{150, 550, kGroups}, {560, 960, kGroups}},
         yamal1::pu_sep100d},
        {32,
         {4, 5, 6, 24, 25, 26, 34, 35, 36},
         groups2,
         with_title(sep2, {"100-year Spline, Sig free ON", 800, 110, 15}),
         {{150, 600, {12}}, {700, 1150, {12}}, {1250, 1700, {12}}},
         yamal1::pu_sep2d},
        {33,
         {4, 5, 6, 14, 15, 16, 21, 22, 23, 24, 25, 26},
         four(2400),
         {{"Polar Living", 500, 105, 11},
          {"Polar Sub-fossil", 1200, 105, 9},
          {"Polar Update", 1900, 105, 12},
          {"a) TRW Separate Chronologies", 800, 180, 15},
          {"b) TRW one-curve RCS", 800, 540, 15},
          {"c) MXD Separate Chronologies", 800, 900, 15},
          {"d) MXD one-curve RCS", 800, 1260, 15}},
         {{150, 500, kGroups}, {510, 860, kGroups}, {870, 1220, kGroups}, {1230, 1580, kGroups}},
         yamal1::pu_sepd},
        {34,
         {4, 5, 6, 24, 25, 26, 34, 35, 36},
         groups2,
         with_title(sep2, {"One-curve Signal-free RCS", 800, 110, 15}),
         {{150, 600, {12}}, {700, 1150, {12}}, {1250, 1700, {12}}},
         yamal1::pu_sep2d},
        {35,
         {1},
         stack(2400, {{150, 650}, {660, 1160}, {1170, 1670}}),
         {{"TRW Polar Modern", 220, 110, 11},
          {"TRW Polar Sub-fossil", 670, 110, 2},
          {"Update Stem", 1220, 110, 9},
          {"Update Root", 1670, 110, 12},
          {"Sub-fossil Root", 2000, 110, 5},
          {"a) Mean Value", 1760, 180, 15},
          {"b) 100-year Smoothed", 1800, 690, 15},
          {"c) Standard Deviation", 1800, 1183, 12}},
         {{150, 650, {2, 5, 9, 11, 12}}, {660, 1160, {2, 5, 9, 11, 12}}, {1170, 1670, {12}}},
         [] { yamal1::pu_indivd(1); }},
        {36,
         {1},
         stack(2400, {{150, 650}, {660, 1160}, {1170, 1670}}),
         {{"MXD Polar Modern", 220, 110, 11}, {"c) Standard Deviation", 1800, 1183, 12}},
         {{150, 650, {2, 5, 9, 11, 12}}},
         [] { yamal1::pu_indivd(2); }},
        {37,
         {1, 6, 7, 12, 13, 18, 19, 24, 25, 26},
         four(2000),
         {{"a) 100-year Spline, Signal Free", 700, 180, 15},
          {"TRW", 450, 180, 15},
          {"Pou_la_mod", 220, 105, 1},
          {"Russ001", 1720, 105, 12},
          {"b) 10-year Low-Pass Smoothed", 700, 540, 15},
          {"c) One-curve Signal-free RCS", 700, 900, 15}},
         {{150, 500, kSix}, {510, 860, kSix}, {870, 1220, kSix}, {1230, 1580, kSix}},
         [] { yamal1::uu_sepd(1); }},
        {38,
         {1, 5, 6, 10, 11, 15, 16, 20, 21, 22},
         four(2000),
         {{"MXD", 450, 180, 15}, {"Polurula", 820, 105, 3}},
         {{150, 500, kFive}, {1230, 1580, kFive}},
         [] { yamal1::uu_sepd(2); }},
        {39,
         {1, 6, 25, 30, 31, 36, 80, 81, 82},
         three,
         {{"a) TRW Separate Chronologies", 1200, 150, 15},
          {"b) One-curve RCS", 1200, 510, 15},
          {"c) Two-curve RCS", 1200, 870, 15},
          {"Pou_la_mod", 250, 75, 1},
          {"Russ001", 2000, 75, 12}},
         {{120, 470, kSix}, {480, 830, kSix}, {840, 1190, kSix}},
         [] { yamal1::figuurd(1); }},
        {40,
         {7, 12, 19, 24, 80, 81, 82},
         with4,
         {{"a) TRW Separate Chronologies", 700, 150, 15},
          {"Separate Sites mean", 800, 1350, 12},
          {"One RCS curve", 1300, 1350, 9},
          {"Two RCS curves", 1800, 1350, 15},
          {"d) TRW Chronologies", 240, 1350, 15}},
         {{120, 470, kSix}, {480, 830, kSix}, {840, 1190, kSix}, {1320, 1720, {9, 12}}},
         [] { yamal1::figuucd(1); }},
        {41,
         {1, 5, 21, 25, 26, 30, 80, 81, 82},
         three,
         {{"a) MXD Separate Chronologies", 1200, 150, 15}},
         {{120, 470, kFive}, {840, 1190, kFive}},
         [] { yamal1::figuurd(2); }},
        {42,
         {6, 10, 16, 20, 80, 81, 82},
         with4,
         {{"d) MXD Chronologies", 240, 1350, 15},
          {"Purlasi-scm", 1650, 75, 5},
          {"a) MXD Separate Chronologies", 700, 180, 15},
          {"b) One-curve RCS", 700, 540, 15},
          {"c) Two-curve RCS", 700, 900, 15}},
         {{120, 470, kFive}, {1320, 1720, {9, 12}}},
         [] { yamal1::figuucd(2); }},
        {43,
         {6, 9, 10, 16, 19, 20, 26, 29, 30},
         three,
         {{"One-curve RCS", 240, 75, 12},
          {"Two-curve RCS", 840, 75, 9},
          {"Separate RCS Curves", 1440, 75, 15},
          {"Pou_la_mod", 240, 150, 15},
          {"Purlasim", 240, 510, 15},
          {"Purlasi-scm", 240, 870, 15}},
         {{120, 470, {9, 12}}, {480, 830, {9, 12}}, {840, 1190, {9, 12}}},
         yamal1::figuuzd},
    };
    for (const Case& c : cases) {
        // Names the entry in each failure, since the checks below print little more than a
        // coordinate, a colour set or a text.
        SCOPED_TRACE(c.entry);
        // Clears what the previous case's redraw recorded; its frames and captions could otherwise
        // satisfy this case's checks.
        gfx::erase();
        // The click must be waiting before the call, because the test gets no turn while yam1v
        // runs.
        gfx::test::click(2800, 50);
        yamal1::yam1v(c.entry, c.entry);
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // messages themselves.
        EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
        expect_finite(c.slots);
        for (const Box& b : c.frames)
            EXPECT_TRUE(ytest::framed(b.l, b.r, b.t, b.b)) << b.t;
        for (const testsupport::Caption& t : c.captions)
            testsupport::expect_captions({t});
        // Each caption stands clear of the horizontal grid lines, ticks and curves (the vertical
        // grid lines run through the whole frame; no text inside it misses them).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        // Tests every drawn text that matches, not just the one at the pinned place. The limit of
        // 100 in across lies between short ticks and full-height grid lines: the lowest frame in
        // the table is 280 high, so its vertical grid lines are left out.
        for (const testsupport::Caption& t : c.captions)
            for (const gfx::test::Text& on : gfx::test::texts_with(t.text))
                EXPECT_EQ(testsupport::lines_touching(on, across), std::vector<std::string>{}) << on.text;
        for (const Colours& k : c.colours) { // the grid (colour 8) aside
            // Held as a copy so that the grid colour can be erased before the comparison.
            std::set<int> got = ytest::colours_in(k.top, k.bottom);
            got.erase(8);
            EXPECT_EQ(got, k.want) << k.top;
        }
        // Must be taken before the save run and the erase below, which change what display()
        // returns.
        const ytest::List shown = ytest::display();
        gfx::test::click(2800, 50);
        // With 2 as first argument the entry is saved instead of browsed. The file name carries
        // the entry in two digits, so entry 6 gives yamal/ym106.eps.
        yamal1::yam1v(2, c.entry);
        const std::string eps = fixtures::fmt("yamal/ym1%02d.eps", c.entry);
        EXPECT_TRUE(fs::exists(eps)) << eps;
        // Leaves the direct draw alone on the page, so that nothing from the save run enters the
        // comparison.
        gfx::erase();
        // No study runs here: the panel function has to rebuild the figure from the slots and
        // settings the dispatcher left, as a redraw does.
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
    }
}

} // namespace
