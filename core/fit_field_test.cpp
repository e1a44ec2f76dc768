#include "core/fit_field.h"

#include <gtest/gtest.h>

namespace {

TEST(FitField, KeepsTheColumnsGivingUpDecimals) {
    struct Case {
        double v;
        int w, d;
        const char* want;
    } cases[] = {
        {1.2345, 7, 3, "  1.235"},    // fits as asked, half rounded away from zero
        {-12.5, 7, 3, "-12.500"},     // exactly the width
        {1234.5678, 7, 3, "1234.57"}, // two decimals fit
        {123456.7, 7, 3, "123457."},  // no decimal fits
        {0.01, 8, 4, "  0.0100"},
        {12345678.0, 7, 3, ".12E+08"}, // only the E form fits (leading zero dropped)
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::fmt_fit(c.v, c.w, c.d), c.want) << c.v;
}

} // namespace
