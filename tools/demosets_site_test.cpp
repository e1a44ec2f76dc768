// The site-study set's demo data: the spans of the four oak groups, the historic high group's
// gap years, the living trees to 2009 and the years the pairs share (tools/demosets_site.cpp;
// counts, missing rings and pith files are in demosets_test.cpp's table).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/detrend.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const fs::path kOak = fs::path(TR_SOURCE_DIR) / "demo" / "sets" / "raw" / "bax_oak";

class SiteDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        testsupport::open_test_page();
    }
};

TEST_F(SiteDemo, OakGroupsAsTheHeaderStates) {
    const struct {
        const char* file;
        int trees, first, last;
    } groups[] = {{"histhigh.raw", 8, 1200, 1790},
                  {"histlow.raw", 8, 1230, 1800},
                  {"livhigh.raw", 6, 1780, 2009},
                  {"livlow.raw", 6, 1800, 2009}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.file);
        nc = 0;
        ASSERT_TRUE(stand::read_rft((kOak / g.file).string()));
        ASSERT_EQ(nc, g.trees);
        int first = 9999, last = -9999, covered1405 = 0;
        for (int i = 1; i <= nc; ++i) {
            first = std::min(first, fy(i));
            last = std::max(last, ly(i));
            if (fy(i) <= 1405 && ly(i) >= 1405)
                ++covered1405;
            if (g.first >= 1780)
                EXPECT_EQ(ly(i), 2009);
        }
        EXPECT_EQ(first, g.first);
        EXPECT_EQ(last, g.last);
        if (g.first == 1200)
            EXPECT_EQ(covered1405, 0); // the gap inside the historic high span
    }
}

} // namespace

namespace {

// The curve-type file reaches each final type of the negative exponential among series ending
// before, in and after 1970; the decade file has trees covering 1875-1980 and trees just short.
TEST_F(SiteDemo, CurveTypeAndDecadeFilesAsTheHeaderStates) {
    const fs::path sets = fs::path(TR_SOURCE_DIR) / "demo" / "sets";
    nc = 0;
    ASSERT_TRUE(stand::read_rft((sets / "raw/div/Obzrel/kqlcm.raw").string()));
    ASSERT_EQ(nc, 16);
    crcsutil::det_default();
    idt = 2;
    sfo = 1;
    cf = 1;
    stand::detrend();
    std::set<int> modern, types;
    int before = 0, in = 0;
    for (int i = 1; i <= nc; ++i) {
        types.insert(jdt(i));
        if (ly(i) > 1970)
            modern.insert(jdt(i));
        before += ly(i) < 1970;
        in += ly(i) == 1970;
    }
    EXPECT_EQ(modern, (std::set<int>{2, 4, 5}));
    EXPECT_EQ(types, (std::set<int>{2, 4, 5}));
    EXPECT_GE(before, 1);
    EXPECT_GE(in, 1);

    nc = 0;
    ASSERT_TRUE(stand::read_rft((sets / "a/b/slow_sit.raw").string()));
    int covering = 0;
    for (int i = 1; i <= nc; ++i)
        covering += fy(i) <= 1875 && ly(i) >= 1980;
    EXPECT_EQ(nc, 12);
    EXPECT_EQ(covering, 9);
}

} // namespace
