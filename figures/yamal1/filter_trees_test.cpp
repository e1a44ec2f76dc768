#include "figures/yamal1/filter_trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/common/yamalia.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/yamal_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::extent;
using ytest::framed;
using ytest::Page;

class FilterTrees : public testsupport::SetsPage {
  protected:
    FilterTrees() : SetsPage(yamal1::reset) {}
};

// The combined chronology is the mean of the saved indices of the two runs at their rings; a
// file that gives other series on the second reading ends the study.
TEST_F(FilterTrees, CombinedChronologyPairsTheRunsIndices) {
    study::rcs_options(2, true);
    idb = 2;
    std::vector<study::SavedRun> runs;
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(yamal1::regional_chron(k));
        runs.push_back(study::save_run());
    }
    const std::vector<std::string> paths = {yamal1::kRegional[0], yamal1::kRegional[1]};
    ASSERT_TRUE(study::combined_chron("Yamal", paths, runs, 4));
    EXPECT_EQ(nc, static_cast<int>(runs[0].lengths.size() + runs[1].lengths.size()));
    // Series by series, the indices are the runs' again.
    std::vector<double> all = runs[0].dx;
    all.insert(all.end(), runs[1].dx.begin(), runs[1].dx.end());
    std::size_t at = 0;
    for (int i = 1; i <= nc; ++i)
        for (int k = 0; k < yr(i); ++k)
            ASSERT_EQ(dx(ad(i) + k), all[at++]);
    // Each row: the mean of the present indices of the year, independently summed.
    int fy4 = 9999, ly4 = -9999;
    for (int i = 1; i <= nc; ++i) {
        fy4 = std::min(fy4, fy(i));
        ly4 = std::max(ly4, fy(i) + yr(i) - 1);
    }
    ASSERT_EQ(cfy(4), fy4);
    ASSERT_EQ(cyr(4), ly4 - fy4 + 1);
    std::vector<double> sum(static_cast<std::size_t>(cyr(4) + 1));
    std::vector<int> n(sum.size());
    for (int i = 1; i <= nc; ++i)
        for (int k = 0; k < yr(i); ++k)
            if (xok(ad(i) + k) == 1) {
                const auto r = static_cast<std::size_t>(fy(i) + k - fy4 + 1);
                sum[r] += dx(ad(i) + k);
                ++n[r];
            }
    for (int r = 1; r <= cyr(4); ++r) {
        const auto u = static_cast<std::size_t>(r);
        ASSERT_EQ(num(r, 4), n[u]) << r;
        if (n[u] > 0) {
            ASSERT_NEAR(crn(r, 4), sum[u] / n[u], 1e-12) << r;
        }
    }

    runs[1].lengths.back() += 1;
    testsupport::answer_boxes();
    EXPECT_FALSE(study::combined_chron("Yamal", paths, runs, 4));
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"polar.raw differs from its run - study ended"});
    EXPECT_EQ(cyr(4), 0);
}

// Entry 30's study on the demo sets: the four chronologies in "YamPol.crn" (Yamalia first,
// replaced on a rerun), the table's blocks, idb back to 1; both figures pinned and redrawn.
TEST_F(FilterTrees, StudyFilesAndFigures) {
    fixtures::write_file("YamPol.crn", "old\n");
    yamal1::py_cols();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    EXPECT_EQ(core::rtrim(wnam(4)), "Yamalia TRW");
    for (int k = 1; k <= 4; ++k)
        ASSERT_LE(cfy(k), 900) << k;
    const std::vector<int> years = {cfy(4), cfy(1), cfy(2), cfy(3)};

    const auto table = testsupport::lines_of("PY_Chrons.prn");
    ASSERT_EQ(table.size(), static_cast<std::size_t>(cyr(1) + cyr(2) + cyr(3) + cyr(4) + 12));
    EXPECT_EQ(table[0],
              "Yamal TRW       Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology");
    EXPECT_EQ(table[static_cast<std::size_t>(cyr(1) + cyr(2) + cyr(3) + 9)].substr(0, 12), "Yamalia TRW ");
    // Row 2 of block 1: year, depth and the slots' values.
    std::string row2 = core::fmt_i(cfy(1) + 1, 6) + core::fmt_i(num(2, 1), 6);
    for (int d : {4, 20, 8, 24, 12, 28, 16, 32, 36, 40, 44})
        row2 += core::fmt_f(crn(2, 1 + d), 7, 3, core::Ovf::stars);
    EXPECT_EQ(table[3], row2);

    // Read back: four chronologies in the written order.
    icf = 0;
    crcsutil::read_index("YamPol.crn");
    ASSERT_EQ(icf, 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(cfy(k), years[static_cast<std::size_t>(k - 1)]) << k;

    gfx::erase();
    append = 1; // the user's setting: kept, and the file still replaced
    yamal1::py_cols();
    EXPECT_EQ(append, 1);
    icf = 0;
    crcsutil::read_index("YamPol.crn");
    EXPECT_EQ(icf, 4); // replaced, not appended to
    yamal1::py_cols();

    gfx::erase();
    yamal1::py_colsd();
    for (int j = 1; j <= 4; ++j)
        EXPECT_TRUE(framed(240, 2400, 180 + 410 * (j - 1), 580 + 410 * (j - 1))) << j;
    testsupport::expect_captions({{"a) All Frequencies", 2420, 210, 15, 22},
                                  {"d) 100-yr Low Pass", 2420, 1440, 15, 22},
                                  {"Yamal TRW", 340, 135, 9},
                                  {"Polar TRW", 840, 135, 12},
                                  {"Polar MXD", 1340, 135, 11}});
    EXPECT_NEAR(extent(9, 1, 180, 580).first, 240, 0.5); // from 900
    EXPECT_NEAR(extent(12, 4, 1000, 1400).second, 2400, 0.5);
    EXPECT_LT(extent(11, 1, 590, 990).first, extent(11, 1, 590, 990).second);
    EXPECT_EQ(extent(2, 1, 180, 1810).first, 1e9); // Yamalia not drawn
    const Page first;
    gfx::erase();
    yamal1::py_colsd();
    EXPECT_TRUE(Page() == first);

    gfx::erase();
    yamal1::py_sits2d();
    for (int j = 1; j <= 4; ++j)
        EXPECT_TRUE(framed(240, 2400, 180 + 410 * (j - 1), 580 + 410 * (j - 1))) << j;
    testsupport::expect_captions({{"Two Standard Errors", 260, 135, 15},
                                  {"Yamal TRW", 840, 135, 9},
                                  {"Polar TRW", 1240, 135, 12},
                                  {"Polar MXD", 1640, 135, 11},
                                  {"Yamalia TRW", 2040, 135, 2},
                                  {"a)", 260, 280, 15},
                                  {"d)", 260, 1510, 15}});
    EXPECT_NEAR(extent(2, 4, 180, 580).first, 240, 0.5);
    const Page second;
    gfx::erase();
    yamal1::py_sits2d();
    EXPECT_TRUE(Page() == second);
}

// Through the browser: 30 and 60 with a save after each; a missing file ends the study.
TEST_F(FilterTrees, EntriesThroughTheDispatcherAndMissingInput) {
    for (int e : {30, 60}) {
        gfx::test::click(2800, 50);
        yamal1::yam1v(e, 3);
        gfx::test::click(2800, 50);
        yamal1::yam1v(2, e);
        EXPECT_TRUE(fs::exists(e == 30 ? "yamal/ym130.eps" : "yamal/ym160.eps"));
    }
    EXPECT_TRUE(testsupport::messages().empty());

    fs::rename("../../raw/polar/polar.raw", "keep.tmp");
    fs::remove("PY_Chrons.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal1::py_cols();
    testsupport::expect_ended("Yamal", "../../raw/polar/polar.raw", "PY_Chrons.prn", yamal1::py_colsd);
    EXPECT_EQ(idb, 1);
    fs::rename("keep.tmp", "../../raw/polar/polar.raw");
}

} // namespace
