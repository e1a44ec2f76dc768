// The oak tree tables: the column table and the per-tree chronology file byte for byte on a small
// store, the run-time layout for many series, and the study on a small site with its signal-free
// indices against the site chronology and its chronology files read back.
#include "figures/plot/tree_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/set_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

class TreeTables : public testsupport::SetPage {
  protected:
    TreeTables() : SetPage("tree_tables", core::Program::sylvor, {"a/b/work"}, plot::reset) {}
    // Two trees: "OAK1" 1901-1903 (1.25, 2.5, 123.456 mm: too wide for I5), "OAK2XYZW99" 1902-1904
    // with its 1903 ring missing.
    static void two_trees(core::Vec1<double>& a) {
        const int i = testsupport::append_series("OAK1", 1901, 3);
        const int j = testsupport::append_series("OAK2XYZW99", 1902, 3);
        const double v[6] = {1.25, 2.5, 123.456, 0.5, 0.75, 1.0};
        for (int p = 1; p <= 6; ++p) {
            a(p) = v[p - 1];
            xok(p) = p == 5 ? 0 : 1;
        }
        (void)i, (void)j;
    }
};

TEST_F(TreeTables, ColumnTableAndPerTreeChronologiesByteExact) {
    two_trees(fx);
    plot::treecol("work/t.sfm", fx);
    EXPECT_EQ(fixtures::slurp("work/t.sfm"), "   1  1901  1903  OAK1        \n"
                                             "   2  1902  1904  OAK2XYZW99  \n"
                                             "  1901 1250 -999\n"
                                             "  1902 2500  500\n"
                                             "  1903***** -999\n"
                                             "  1904 -999 1000\n");
    cf = 10;
    answer(); // the tree with the wide ring is left out of the chronology lines, never clamped
    plot::treeind("work/tsfm.crn", fx);
    EXPECT_EQ(
        testsupport::messages(),
        std::vector<std::string>{
            "work/tsfm.crn - OAK1 left out: values beyond -0.999 to 9.999 do not fit its decade lines"});
    const std::string miss = "9990  0";
    std::string gaps;
    for (int k = 0; k < 5; ++k)
        gaps += miss;
    EXPECT_EQ(fixtures::slurp("work/tsfm.crn"), std::string(20, ' ') + "OAK2XYZW\n" + "OAK2XY1902" + miss +
                                                    miss + " 500  1" + miss + "1000  1" + gaps + "  TRE\n");
    EXPECT_EQ(namc, fmt("%-12s", "OAK2XYZW99"));
    EXPECT_EQ(cyr(10), 3);
}

TEST_F(TreeTables, LayoutGrowsWithTheSeries) {
    for (int k = 1; k <= 36; ++k) {
        const int i = testsupport::append_series(fmt("T%02d", k), 1900 + k, 2);
        x(ad(i)) = x(ad(i) + 1) = 0.5;
        xok(ad(i)) = xok(ad(i) + 1) = 1;
    }
    plot::treecol("work/many.rww", x);
    const auto lines = testsupport::lines_of("work/many.rww");
    ASSERT_EQ(lines.size(), 36u + 37u);
    // (I6, 36I5): the year, then a value or -999 for each series.
    EXPECT_EQ(
        lines[36], fmt("%6d%5d", 1901, 500) + [] {
            std::string s;
            for (int k = 2; k <= 36; ++k)
                s += fmt("%5d", -999);
            return s;
        }());
    for (std::size_t k = 36; k < lines.size(); ++k)
        EXPECT_EQ(lines[k].size(), 6u + 36u * 5u);
}

// A small oak site of five trees over 1801-1900 with a common wave, one ring missing.
void write_holt() {
    std::string t;
    for (int k = 1; k <= 5; ++k) {
        std::vector<int> v;
        for (int y = 1801 + k; y <= 1900; ++y)
            v.push_back(y == 1850 && k == 2 ? -9990 : 1000 + 300 * ((y * 7 + k) % 5) + 10 * k);
        t += fixtures::tucson(fmt("HOLT%d", k), 1801 + k, v, -9999);
    }
    fixtures::write_file("work/holt.raw", t);
}

TEST_F(TreeTables, HoltStudyEightFilesAndSignalFreeIndices) {
    write_holt();
    plot::holtswan(1);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{});
    EXPECT_EQ(core::rtrim(cnam(2)), "work/swan.raw");
    EXPECT_EQ(cf, 10);
    ASSERT_EQ(nc, 5);
    // Signal-free index = index / site chronology in the ring's year.
    const int p = ad(3) + 20; // HOLT3, 1824
    EXPECT_NEAR(ax(p), dx(p) / crn(1824 - cfy(1) + 1, 1), 1e-12);
    EXPECT_EQ(xok(ad(2) + 1850 - 1803), 0);
    const auto sfi = testsupport::lines_of("work/holt.sfi");
    ASSERT_EQ(sfi.size(), 5u + 99u);
    EXPECT_EQ(sfi[5 + 1850 - 1802].substr(11, 5), " -999"); // HOLT2's missing ring
    for (const char* stem : {"rww", "sfm", "ind", "sfi"}) {
        SCOPED_TRACE(stem);
        EXPECT_TRUE(fs::exists(std::string("work/holt.") + stem));
        // Each per-tree file reads back as five chronologies.
        for (int s = 1; s <= kSlots; ++s)
            cyr(s) = 0;
        icf = 0;
        crcsutil::read_index(std::string("work/holt") + stem + ".crn");
        ASSERT_EQ(icf, 5);
        EXPECT_EQ(cfy(3), 1804);
        EXPECT_EQ(cyr(3), 97);
        EXPECT_EQ(okc(1850 - 1803 + 1, 2), 0);
    }
    // The signal-free index file holds the ratios to the site chronology.
    EXPECT_NEAR(crn(1824 - 1804 + 1, 3), std::round(ax(p) * 1000.0) / 1000.0, 1e-9);
}

TEST_F(TreeTables, MissingSiteEndsTheStudy) {
    answer(2);
    plot::holtswan(2);
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"'work/swan.raw' - Does not exist",
                                                                 "Site data missing - study ended"}));
    EXPECT_FALSE(fs::exists("work/swan.rww"));
    EXPECT_FALSE(fs::exists("work/swanrww.crn"));
}

// The entry's eight files on a full disk are one failed save: the first file's error box, then
// one text that names them all, each kept byte for byte.
TEST_F(TreeTables, AFullDiskUnderTheEntryIsOneFailedSave) {
    write_holt();
    plot::holtswan(1);
    const std::vector<std::string> files = {"work/holt.rww",    "work/holtrww.crn", "work/holt.sfm",
                                            "work/holtsfm.crn", "work/holt.ind",    "work/holtind.crn",
                                            "work/holt.sfi",    "work/holtsfi.crn"};
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(fixtures::slurp(f));
    testsupport::Heard heard;
    answer(2);
    gfx::test::click(2800, 50); // Continue
    {
        const testsupport::FileSizeLimit limit(3000);
        plot::pl_plot(85, 1);
    }
    ASSERT_GE(heard.said().size(), 2u);
    EXPECT_EQ(heard.said()[0], "Write work/holt.rww fail err =    27: File too large");
    EXPECT_EQ(heard.said()[1],
              "work/holt.rww, work/holtrww.crn, work/holt.sfm, work/holtsfm.crn, work/holt.ind, "
              "work/holtind.crn, work/holt.sfi and work/holtsfi.crn: the earlier files are kept");
    for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(fixtures::slurp(files[k]), before[k]) << files[k];
    for (std::size_t k = 2; k < heard.said().size(); ++k)
        ADD_FAILURE() << "also said: " << heard.said()[k];
}

} // namespace
