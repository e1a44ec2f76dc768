// The floored spread: divisor n - 1, the sum of squared deviations floored at 0.001 (equal
// values, rounding below 0, not a number), no spread below two values.
#include "figures/common/spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Spread, FlooredSampleDeviation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double s, q;
        int n;
        double want;
    };
    const Case cases[] = {
        {6.0, 14.0, 3, 1.0},                                 // 1, 2, 3
        {2.0, 1.0 + 1e-4, 4, std::sqrt(0.001 / 3)},          // 0.5 four times, nearly: below the floor
        {3.0, 3.0, 3, std::sqrt(0.001 / 2)},                 // three equal values
        {1.0, 0.5 - 1e-12, 2, std::sqrt(0.001)},             // 0.5 twice, rounding below 0
        {nan, nan, 5, std::sqrt(0.001 / 4)},                 // not a number
        {0.04 + 0.06, 0.0016 + 0.0036, 2, std::sqrt(0.001)}, // 0.04, 0.06: 0.0002 below the floor
        {1.7, 2.89, 1, 0.0},                                 // one value
        {0.0, 0.0, 0, 0.0},                                  // none
    };
    for (const Case& c : cases)
        EXPECT_NEAR(study::spread(c.s, c.q, c.n), c.want, 1e-6) << c.s << " " << c.q << " " << c.n;
    // Above the floor the deviations count as they are: 1, 3 give sqrt(2).
    EXPECT_DOUBLE_EQ(study::spread(4.0, 10.0, 2), std::sqrt(2.0));
}

} // namespace
