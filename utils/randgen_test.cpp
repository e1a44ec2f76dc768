/*
 * Checks the generated store against values worked out independently from the seed and the design
 * formulas. One test follows the plainest set ring by ring and through its raw file, one switches
 * single design choices, and one takes the set with every choice switched on. They share the
 * global store, so the fixture resets it and picks the signal slot before each test.
 */
#include "utils/randgen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/rng.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

class Randgen : public ::testing::Test {
  protected:
    void SetUp() override {
        // Entered before any test body runs, because randgen writes its raw file under a relative
        // name.
        work_.enter("randgen");
        testsupport::reset_data();
        testsupport::open_test_page();
        detdata::cf = 2;
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

TEST_F(Randgen, FirstDataSet) {
    using namespace detdata;
    crcsutil::randgen(1);
    EXPECT_EQ(wnam(1), "NLMSEUstep.raw");
    ASSERT_EQ(nc, 101);
    EXPECT_EQ(nam(1), "RAND01");
    EXPECT_EQ(nam(100), "RAND100");
    for (int i = 1; i <= nc; ++i) {
        ASSERT_EQ(fy(i), 1700);
        ASSERT_EQ(ly(i), 2000);
        ASSERT_EQ(yr(i), 301);
        ASSERT_EQ(pth(i), 1699);
        ASSERT_EQ(pthr(i), 0.1);
    }
    EXPECT_EQ(pool_used(), 101 * 301);
    // One straight line for all series from the first two uniforms of seed 11: from s falling
    // by (s - e) / 301 a ring, times 1.2 from 1950.
    core::Rng g(11);
    // Equal lengths need no draws, so the trend's two uniforms are the first from the seed. Their
    // order matters: u1 sets the start, u2 the end.
    const double u1 = g.uniform(), u2 = g.uniform();
    const double s = (u1 - 0.5) / 2.5 + 1.2, e = (u2 - 0.5) / 2.5 + 0.5, step = (s - e) / 301;
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= 301; ++j) {
            const double signal = 1700 + j - 1 >= 1950 ? 1.2 : 1.0;
            ASSERT_NEAR(x(ring_pos(i, j)), (s - (j - 1) * step) * signal, 1e-12);
            ASSERT_EQ(xok(ring_pos(i, j)), 1);
        }
    // The last pool position lies beyond the rings in use, yet it is flagged too.
    EXPECT_EQ(xok(max_rings()), 1);
    EXPECT_EQ(cfy(2), 1700);
    EXPECT_EQ(cly(2), 2000);
    EXPECT_EQ(cyr(2), 301);
    // Row 250 is 1949, the last year before the step; row 251 is 1950.
    EXPECT_EQ(crn(250, 2), 1.0);
    EXPECT_EQ(crn(251, 2), 1.2);
    EXPECT_EQ(num(1, 2), 101);
    EXPECT_EQ(num(301, 2), 101);
    EXPECT_EQ(xnum(301, 12), 101);

    // The file reads back as the same data set.
    const std::vector<double> first(&x(1), &x(1) + 301);
    reset_store();
    ASSERT_TRUE(stand::read_rft("Rand  1.raw"));
    EXPECT_EQ(nc, 101);
    EXPECT_EQ(nam(7), "RAND07");
    for (int j = 1; j <= 301; ++j)
        ASSERT_NEAR(x(j), first[static_cast<std::size_t>(j - 1)], 0.0005);
}

TEST_F(Randgen, EachBitChoosesOnePartOfTheDesign) {
    using namespace detdata;
    struct Case {
        int k;
        // Each k is 1 plus the value of the bits tested: 2 to 4 run through the signal kinds, then
        // 5, 9, 17, 33 and 65 set one higher bit each. For example, 17 - 1 = 16 changes only the
        // size letter.
        const char* code;
    } cases[] = {{2, "NLMSEUslop"}, {3, "NLMSEDstep"},  {4, "NLMSEDslop"},  {5, "YLMSEUstep"},
                 {9, "NLMVEUstep"}, {17, "NLSSEUstep"}, {33, "NEMSEUstep"}, {65, "NLMSSUstep"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        crcsutil::randgen(c.k);
        EXPECT_EQ(wnam(1), std::string(c.code) + ".raw");
    }
}

TEST_F(Randgen, LargeVariedSetWithNoiseAndExponentialTrend) {
    using namespace detdata;
    crcsutil::randgen(128); // every bit set
    EXPECT_EQ(wnam(1), "YESVSDslop.raw");
    ASSERT_EQ(nc, 301);
    EXPECT_EQ(cfy(2), 1300);
    EXPECT_EQ(cly(2), 2000);
    EXPECT_EQ(cyr(2), 701);
    for (int i = 1; i <= nc; ++i) {
        ASSERT_EQ(fy(i), 1300 + 2 * (i - 1));
        // Series 201 to 301 are the 101 that must reach 2000; the earlier ones have random
        // lengths.
        if (i > 200) {
            ASSERT_EQ(ly(i), 2000);
        } else {
            ASSERT_GE(yr(i), 100);
            ASSERT_LE(yr(i), 300);
        }
        ASSERT_EQ(ad(i + 1), ad(i) + yr(i));
    }
    for (int r = 1; r <= 100; ++r)
        ASSERT_NEAR(crn(r, 2), 0.8 + 0.002 * (r - 1), 1e-12);
    // The slope ends at 0.998 in row 100, and the baseline returns from row 101.
    EXPECT_EQ(crn(101, 2), 1.0);
    // The exponential trend with noise of at most 20% either way.
    for (int i = 1; i <= nc; i += 50)
        for (int j = 1; j <= yr(i); ++j) {
            const double v = x(ring_pos(i, j));
            ASSERT_GT(v, 0.0);
            // The bound takes the largest amplitude 1.4 plus the constant 0.1, times the largest
            // noise factor 1.2, which is 1.8. The signal cannot raise it, being at most 1 in this
            // set.
            ASSERT_LT(v, (1.4 + 0.1) * 1.2);
        }
    EXPECT_TRUE(std::filesystem::exists("Rand128.raw"));
}

} // namespace
