/*
 * Checks the three mappings separately: each is fed the expected result of the one before, so a
 * failure points to a single step.
 */
#include "figures/common/season_table.h"

#include <gtest/gtest.h>

namespace {

// Correlation -> table value -> colour class -> fill colour.
TEST(SeasonTable, ValuesClassesAndColours) {
    // 0.194 and 0.195 straddle the rounding step from 19 to 20, which is also the edge between
    // classes 1 and 2.
    struct Case {
        double r;
        int value, cls, colour;
    } cases[] = {
        {0.196, 20, 2, 2},  {0.199, 20, 2, 2}, {-0.35, -35, 1, 10}, {0.195, 20, 2, 2},
        {0.194, 19, 1, 10}, {0.8, 80, 8, 5},   {0.999, 100, 8, 5},  {0.3, 30, 3, 14},
        {0.45, 45, 4, 6},   {0.55, 55, 5, 4},  {0.65, 65, 6, 12},   {0.75, 75, 7, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(study::hundredths(c.r), c.value) << c.r;
        EXPECT_EQ(study::season_class(c.value), c.cls) << c.r;
        EXPECT_EQ(study::season_colour(c.cls), c.colour) << c.r;
    }
    // No correlation: class 0, colour 7.
    EXPECT_EQ(study::season_class(-999), 0);
    EXPECT_EQ(study::season_colour(0), 7);
}

} // namespace
