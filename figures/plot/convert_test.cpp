/*
 * Checks the name building on a table of cases, then the series store through its global arrays.
 * The store tests fill it with add_series after start_store and read back positions, years and
 * pith values, or run it to its series and ring limits and compare the messages raised.
 */
#include "figures/plot/convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

TEST(PlotConvert, NewExtensionInPlaceOfTheLastCharacters) {
    struct Case {
        const char* name;
        int drop;
        const char* ext;
        const char* want;
    };
    // "ab" is shorter than the drop, so just the extension is left; "site.html" with drop 4 keeps
    // its dot, so "rwl" is given without one.
    const Case cases[] = {
        {"site.txt", 3, "raw", "site.raw"},       {"site.txt", 4, ".pth", "site.pth"},
        {"data/ab.csv  ", 3, "fh", "data/ab.fh"}, {"ab", 3, "raw", "raw"},
        {"site.html", 4, "rwl", "site.rwl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plot::new_ext(c.name, c.drop, c.ext), c.want) << c.name;
}

// The store outlives a test, so each one starts from a reset and ends with the program set back to
// kesta.
class PlotStore : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        testsupport::open_test_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
};

TEST_F(PlotStore, SeriesFromPoolPositionOneWithDefaultPithInReadingOrder) {
    nc = 5; // what an earlier study left
    plot::start_store();
    const core::Vec1<double> v = [] {
        core::Vec1<double> r(3);
        r(1) = 1.5, r(2) = 0.5, r(3) = 2.0;
        return r;
    }();
    core::Vec1<int> ok(3);
    ok(1) = 1, ok(2) = 0, ok(3) = 1;
    int i = 0;
    ASSERT_TRUE(plot::add_series("ABCDEFGHIJKLMNO", 1901, 3, v, ok, i));
    EXPECT_EQ(i, 1);
    // n is 2 though v holds 3 values: the third is not read.
    ASSERT_TRUE(plot::add_series("B2", -5, 2, v, ok, i));
    EXPECT_EQ(i, 2);
    // Sets tre to 2, 1, so the check at the end fails unless reading_order rewrites it.
    for (int k = 1; k <= 2; ++k)
        tre(k) = 3 - k;
    plot::reading_order();
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(nam(1), "ABCDEFGHIJKL");
    EXPECT_EQ(ad(1), 1);
    // Series 1 takes positions 1 to 3 and series 2 positions 4 and 5, which leaves 6 as the next
    // free one.
    EXPECT_EQ(ad(2), 4);
    EXPECT_EQ(ad(3), 6);
    EXPECT_EQ(ly(1), 1903);
    EXPECT_EQ(pth(1), 1900);
    EXPECT_EQ(pth(2), -6);
    EXPECT_EQ(pthr(2), 0.1);
    EXPECT_EQ(x(2), 0.5);
    EXPECT_EQ(xok(2), 0);
    // Position 5 is the second ring of series 2, hence v(2).
    EXPECT_EQ(x(5), 0.5);
    EXPECT_EQ(tre(1), 1);
    EXPECT_EQ(tre(2), 2);
}

TEST_F(PlotStore, FullStoreRefusesTheSeries) {
    core::set_program(core::Program::kesta);
    plot::start_store();
    // With two rings each, 5000 series take 10000 positions, so the series limit is met long
    // before the ring limit.
    core::Vec1<double> v(2);
    core::Vec1<int> ok(2);
    int i = 0;
    // Kesta's 5000 series.
    for (int k = 1; k <= 5000; ++k)
        ASSERT_TRUE(plot::add_series("S" + std::to_string(k), 1900, 2, v, ok, i));
    testsupport::answer_boxes(1);
    EXPECT_FALSE(plot::add_series("S5001", 1900, 2, v, ok, i));
    EXPECT_EQ(nc, 5000);
    // The message names the last series stored, not the refused S5001.
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Too many trees - Last tree read S5000"});
    // Rings past the pool.
    plot::start_store();
    core::Vec1<double> big(1'250'000);
    core::Vec1<int> bok(1'250'000);
    // Fills the pool exactly: the last ring lands on 1250000, so a single further ring is one too
    // many.
    ASSERT_TRUE(plot::add_series("BIG", 1, 1'250'000, big, bok, i));
    gfx::erase();
    testsupport::answer_boxes(1);
    EXPECT_FALSE(plot::add_series("ONE", 1, 1, v, ok, i));
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Too many rings ONE"});
}

} // namespace
