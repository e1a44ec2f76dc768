// "Save this plot" after the tree and distribution studies: the figure is drawn again from the
// module data alone, the same display list as after the study, and written to vantle/irvNN.eps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "figures/tornetrask/distrib.h"
#include "figures/tornetrask/divergence.h"
#include "figures/tornetrask/mxdtst.h"
#include "figures/tornetrask/pertree.h"
#include "figures/tornetrask/ucurve.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "testing/fixtures.h"
#include "testing/torn_trees_setup.h"

namespace {

namespace fs = std::filesystem;
using ttest::Ser;
using ttest::wave;

// The display list as text, one item a line: texts, lines and fills apart.
using List = std::vector<std::vector<std::string>>;
// Coordinates go in with three decimals, so two drawings compare as plain strings and differences
// below that rounding vanish.
List display() {
    List d(3);
    for (const auto& t : gfx::test::texts())
        d[0].push_back(fixtures::fmt("T %s %d %d %d %d", t.text.c_str(), t.x, t.y, t.height, t.colour));
    for (const auto& l : gfx::test::lines())
        d[1].push_back(fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d %d", l.x1, l.y1, l.x2, l.y2, l.colour,
                                     l.width, l.type));
    // A fill is recorded by its point count, colour and pattern only; its coordinates take no part
    // in the comparison.
    for (const auto& f : gfx::test::fills())
        d[2].push_back(fixtures::fmt("F %zu %d %d", f.x.size(), f.colour, f.pattern));
    return d;
}

// The entry is the number given to vantlev and also the one in the saved file's name: 51 gives
// vantle/irv51.eps.
struct Case {
    int entry;
    std::function<void()> files;
    std::function<void()> draw; // the entry's drawing routine with its variant
};

class SaveThisPlot : public ttest::TornTest {
  protected:
    // Runs the study through vantlev and keeps its display list, then erases the page and calls
    // only the drawing routine. What that draws must match the start of the first list, so the
    // routine may depend on nothing but what the study left behind.
    void check(const Case& c) {
        c.files();
        gfx::erase();
        // The click is queued before vantlev because the call waits for it; each later call needs
        // its own.
        gfx::test::click(2800, 50);
        vantle::vantlev(c.entry, 3);
        const auto shown = display();
        gfx::erase();
        c.draw();
        const auto again = display();
        // Two empty lists would compare equal, so more than 20 texts and lines together are
        // required first.
        ASSERT_GT(again[0].size() + again[1].size(), 20u) << c.entry;
        // The wait for "Continue" adds its button after the figure.
        for (int k = 0; k < 3; ++k) {
            // std::equal reads as many items from the shown list as the redrawn one holds, so this
            // length check must stop the test before it could run past the end.
            ASSERT_LE(again[k].size(), shown[k].size());
            EXPECT_TRUE(std::equal(again[k].begin(), again[k].end(), shown[k].begin()))
                << c.entry << " " << k;
        }

        gfx::test::click(2800, 50);
        // Saving under number 3 first gives irv03.eps, the size that the entry's own file must
        // exceed by more than 1000 bytes.
        vantle::vantlev(2, 3);
        gfx::test::click(2800, 50);
        vantle::vantlev(2, c.entry);
        const std::string eps = fixtures::fmt("vantle/irv%02d.eps", c.entry);
        ASSERT_TRUE(fs::exists(eps));
        EXPECT_GT(fs::file_size(eps), fs::file_size("vantle/irv03.eps") + 1000) << c.entry;
    }
};

// Builds six series, T1 to T6: the second field runs from 1901 to 1906 and the first argument of
// wave from 51 to 56, while the last field stays 1890.
std::vector<Ser> five_trees() {
    std::vector<Ser> s;
    for (int t = 1; t <= 6; ++t)
        s.push_back({"T" + std::to_string(t), 1900 + t, wave(50 + t, 900 + 50 * t, t, 3), 1890});
    return s;
}

TEST_F(SaveThisPlot, IndexDistributions) {
    check({51, [] { ttest::raw("raw/torn/S88G0812.raw", five_trees()); }, [] { vantle::tornsdd(1); }});
    check({52, [] { ttest::raw("raw/torn/S88G1112A.mxd", five_trees()); }, [] { vantle::tornsdd(2); }});
}

TEST_F(SaveThisPlot, UCurves) {
    // Both files are needed: tucurve sets its ready flag only after reading the two, and without
    // it tucurved draws nothing.
    check({50,
           [] {
               ttest::raw("raw/torn/S88G0812.raw", five_trees());
               ttest::raw("raw/torn/S88G1112A.mxd", five_trees());
           },
           [] { vantle::tucurved(); }});
}

TEST_F(SaveThisPlot, PerTreePages) {
    check({28,
           [] {
               ttest::raw("raw/torn/S88.mxd", five_trees());
               ttest::raw("raw/torn/S88.raw", five_trees());
           },
           [] { vantle::ind_rcsd(1); }});
}

// Four cohort files of 15, 14, 15 and 14 series.
void cohorts() {
    const char* files[] = {"raw/torn/supp/G08o15.mxd", "raw/torn/supp/G08y14.mxd", "raw/torn/G11o.mxd",
                           "raw/torn/G11y.mxd"};
    // Paired by position with the file names above, so both arrays must keep the same order and
    // length.
    const int counts[] = {15, 14, 15, 14};
    for (int f = 0; f < 4; ++f) {
        std::vector<Ser> s;
        for (int t = 1; t <= counts[f]; ++t)
            s.push_back({"C" + std::to_string(t), 1930 + t, wave(40 + t, 500 + 10 * t, t % 3)});
        ttest::raw(files[f], s);
    }
}

TEST_F(SaveThisPlot, CohortTrees) {
    // Each case writes the cohort files anew, so the second does not depend on what the first
    // left.
    check({38, cohorts, [] { vantle::mxd_tstd(1); }});
    check({39, cohorts, [] { vantle::mxd_tstd(2); }});
}

TEST_F(SaveThisPlot, Divergence) {
    check({37,
           [] {
               ttest::raw("raw/torn/S88.mxd", five_trees());
               ttest::raw("raw/torn/S88.raw", five_trees());
           },
           [] { vantle::old_divd(); }});
}

} // namespace
