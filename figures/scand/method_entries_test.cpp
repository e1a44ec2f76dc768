// Set 9's step and slope entries through its dispatcher: each runs its study with its argument and
// then draws its figure variant, and "Save this plot" after it writes that figure's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/scand_methods.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// The page without the strip above y 80 (the status box and the "Continue" button), whose texts
// and boxes the wait draws, and without blank texts.
std::vector<std::string> method_page() {
    // The test ignores x, so the strip is cut across the full page width, and an item exactly at y
    // 80 counts as inside it.
    const auto in_button = [](double, double y) { return y <= 80; };
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        if (!in_button(t.x, t.y) && !core::rtrim(t.text).empty())
            r.push_back(fixtures::fmt("T %s %d %d %d %d", t.text.c_str(), t.x, t.y, t.height, t.colour));
    // A line goes only when both its ends lie in the strip; one that crosses y 80 stays in the
    // comparison.
    for (const auto& l : gfx::test::lines())
        if (!(in_button(l.x1, l.y1) && in_button(l.x2, l.y2)))
            r.push_back(
                fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    // A fill is placed by its first point alone. One without points is kept and written with x
    // 0.0, since it has no element 0 to read.
    for (const auto& f : gfx::test::fills())
        if (f.x.empty() || !in_button(f.x[0], f.y[0]))
            r.push_back(fixtures::fmt("F %zu %.3f %d", f.x.size(), f.x.empty() ? 0.0 : f.x[0], f.colour));
    return r;
}

class MethodEntries : public testsupport::ScandMethodPage {
  protected:
    MethodEntries() : ScandMethodPage("method_entries") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        // The start years differ, 1600 here and 1700 for Yamal, so the first year in the store
        // tells which of the two files a study read.
        testsupport::write_method_trees("../../raw/finnmrg.raw", testsupport::method_trees(1600));
        testsupport::write_method_trees("../../raw/yam/yml-all.raw", testsupport::method_trees(1700));
        // Each subset starts in its own year, 1950 - k: 1800 for finn150 down to 1600 for finn350.
        // The last shares its year with finnmrg.raw, so only the path in list name 18 separates
        // those two.
        for (int k = 150; k <= 350; k += 50)
            testsupport::write_method_trees("../../raw/RCS/finn" + std::to_string(k) + ".raw",
                                            testsupport::method_trees(1950 - k));
    }
    // The click must be queued before the call, because the wait it answers happens inside scandv.
    // A click left pending would answer the wait of the next run.
    static void run(int cur, int prev) {
        gfx::test::click(2800, 50);
        scand::scandv(cur, prev);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
};

TEST_F(MethodEntries, EachEntryRunsItsStudyThenItsFigureVariant) {
    struct Case {
        int entry;
        bool curves; // rcsm01d, else rcfig03d
        int variant;
        const char* title; // list name 34 (33 for the curve figure)
        int first;         // first year of the data read
    };
    // Entries 6 and 8 agree in title and first year, as do 13 and 15, so only the page comparison
    // can separate their variants.
    const Case cases[] = {
        {5, false, 3, "a) Yamal Trees - Ring-Width", 1700},
        {6, false, 1, "a) Finnish Trees - Ring-Width", 1600},
        {8, false, 2, "a) Finnish Trees - Ring-Width", 1600},
        {11, true, 3, "a) Yamal Trees - RCS Curves", 1700},
        {13, true, 1, "a) Finnish Trees - RCS Curves", 1600},
        {15, true, 2, "a) Finnish Trees - RCS Curves", 1600},
        {16, true, 4, "a) No mean Finnish Trees - RCS Curves", 1600},
        {17, false, 4, "a) No mean Finnish Trees - Ring-Width", 1600},
        {18, true, 5, "a) No slope Finnish Trees - RCS Curves", 1600},
        {19, false, 5, "a) No slope Finnish Trees - Ring-Width", 1600},
        {20, false, 6, "a) Finnish Trees - Ring-Width", 1800},
        {21, false, 6, "a) Finnish Trees - Ring-Width", 1750},
        {22, false, 6, "a) Finnish Trees - Ring-Width", 1700},
        {23, false, 6, "a) Finnish Trees - Ring-Width", 1650},
        {24, false, 6, "a) Finnish Trees - Ring-Width", 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        run(c.entry, 3);
        EXPECT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(cfy(1), c.first);
        EXPECT_EQ(core::rtrim(cnam(c.curves ? 33 : 34)), c.title);
        // The subset number is the entry less 18: entry 20 gives 50 + 50 * 2 = 150, thus
        // finn150.raw.
        if (c.entry >= 20) {
            EXPECT_EQ(core::rtrim(cnam(18)),
                      "../../raw/RCS/finn" + std::to_string(50 + 50 * (c.entry - 18)) + ".raw");
        }
        // The page is copied before the erase, then drawn again straight from the slots the study
        // left, without rerunning it.
        const auto shown = method_page();
        gfx::erase();
        c.curves ? scand::rcsm01d(c.variant) : scand::rcfig03d(c.variant);
        EXPECT_EQ(method_page(), shown);
    }
}

// Entry 2 saves under the number passed as prev, so run(2, 3) writes Scan03.eps and run(2, 24)
// writes Scan24.eps.
TEST_F(MethodEntries, SaveThisPlotAfterAnEntry) {
    run(2, 3);
    for (int entry : {5, 24}) {
        run(entry, 2);
        run(2, entry);
    }
    // Asserted rather than expected, because file_size below throws on a missing file.
    ASSERT_TRUE(fs::exists("scand/Scan03.eps"));
    for (const char* eps : {"scand/Scan05.eps", "scand/Scan24.eps"}) {
        ASSERT_TRUE(fs::exists(eps)) << eps;
        // Existence alone would also pass for a nearly empty plot, so the size is held against
        // Scan03.eps, saved before the loop drew its figures.
        EXPECT_GT(fs::file_size(eps), 3 * fs::file_size("scand/Scan03.eps")) << eps;
    }
}

} // namespace
