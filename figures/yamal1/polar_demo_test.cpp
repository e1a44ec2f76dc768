// Entries 6 and 31-43 on the demo data through the set's dispatcher: no missing-data message (the
// update header's mistyped name is the only message), finite numbers in the slots they fill,
// their pinned captions, "Save this plot" redrawing the same display list into its EPS file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/polar_trees.h"
#include "figures/yamal1/update_sites.h"
#include "figures/yamal1/yamal1.h"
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

class PolarDemo : public testsupport::SetsPage {
  protected:
    PolarDemo() : SetsPage(yamal1::reset) {}
};

// Every value of the slots' rows is finite.
void expect_finite(const std::vector<int>& slots) {
    for (int s : slots)
        for (int r = 1; r <= kYearCap; ++r)
            ASSERT_TRUE(std::isfinite(crn(r, s))) << s << " " << r;
}

TEST_F(PolarDemo, EveryEntryDrawsAndSaves) {
    struct Case {
        int entry;
        std::vector<int> slots;
        testsupport::Caption caption;
        bool header; // reads the update header, whose second tree's name is mistyped
        void (*draw)();
    };
    const Case cases[] = {
        {6,
         {1, 4, 5, 6, 34, 35, 36, 80, 83, 84, 85, 86, 87, 88},
         {"c) One-curve RCS No Root", 850, 730, 15},
         true,
         yamal1::fig5d},
        {31,
         {1, 3, 4, 5, 6, 11, 13, 14, 15, 16},
         {"a) TRW 100-year Spline", 1200, 180, 15},
         false,
         yamal1::pu_sep100d},
        {32,
         {4, 5, 6, 24, 25, 26, 34, 35, 36},
         {"100-year Spline, Sig free ON", 800, 110, 15},
         false,
         yamal1::pu_sep2d},
        {33,
         {4, 5, 6, 14, 15, 16, 21, 22, 23, 24, 25, 26},
         {"a) TRW Separate Chronologies", 800, 180, 15},
         false,
         yamal1::pu_sepd},
        {34,
         {4, 5, 6, 24, 25, 26, 34, 35, 36},
         {"One-curve Signal-free RCS", 800, 110, 15},
         false,
         yamal1::pu_sep2d},
        {35, {1}, {"a) Mean Value", 1760, 180, 15}, true, [] { yamal1::pu_indivd(1); }},
        {36, {1}, {"c) Standard Deviation", 1800, 1200, 12}, true, [] { yamal1::pu_indivd(2); }},
        {37,
         {1, 6, 7, 12, 13, 18, 19, 24, 25, 26},
         {"a) 100-year Spline, Signal Free", 700, 180, 15},
         false,
         [] { yamal1::uu_sepd(1); }},
        {38, {1, 5, 6, 10, 11, 15, 16, 20, 21, 22}, {"MXD", 450, 180, 15}, false, [] { yamal1::uu_sepd(2); }},
        {39,
         {1, 6, 25, 30, 31, 36, 80, 81, 82},
         {"a) TRW Separate Chronologies", 1200, 150, 15},
         false,
         [] { yamal1::figuurd(1); }},
        {40,
         {7, 12, 19, 24, 80, 81, 82},
         {"Separate Sites mean", 800, 1350, 12},
         false,
         [] { yamal1::figuucd(1); }},
        {41,
         {1, 5, 21, 25, 26, 30, 80, 81, 82},
         {"a) MXD Separate Chronologies", 1200, 150, 15},
         false,
         [] { yamal1::figuurd(2); }},
        {42,
         {6, 10, 16, 20, 80, 81, 82},
         {"d) MXD Chronologies", 240, 1350, 15},
         false,
         [] { yamal1::figuucd(2); }},
        {43,
         {6, 9, 10, 16, 19, 20, 26, 29, 30},
         {"Separate RCS Curves", 1440, 75, 15},
         false,
         yamal1::figuuzd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        if (c.header)
            gfx::test::click(2800, 50); // the mismatch message's wait
        gfx::test::click(2800, 50);
        yamal1::yam1v(c.entry, c.entry);
        const std::vector<std::string> want =
            c.header ? std::vector<std::string>{"fail PLX02   PLU02   "} : std::vector<std::string>{};
        EXPECT_EQ(testsupport::messages(), want);
        expect_finite(c.slots);
        testsupport::expect_captions({c.caption});
        if (c.header) { // the message strip's clearing took lines of the page: draw from a save's state
            gfx::test::click(2800, 50);
            yamal1::yam1v(2, c.entry);
            gfx::erase();
            c.draw();
        }
        const ytest::List shown = ytest::display();
        gfx::test::click(2800, 50);
        yamal1::yam1v(2, c.entry);
        const std::string eps = fixtures::fmt("yamal/ym1%02d.eps", c.entry);
        EXPECT_TRUE(fs::exists(eps)) << eps;
        gfx::erase();
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
    }
}

} // namespace
