// The floored spread: divisor n - 1, the sum of squared deviations floored at 0.001 (equal
// values, rounding below 0, not a number), no spread below two values.
#include "figures/common/spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
        {4.0, 4.0, 4, std::sqrt(0.001 / 3)},                 // four equal values
        {1.0, nan, 5, std::sqrt(0.001 / 4)},                 // a sum of squares that is not a number
        {0.0, 0.002, 3, std::sqrt(0.002 / 2)},               // just above the floor
        {1.7, 2.89, 1, 0.0},                                 // one value
        {0.0, 0.0, 0, 0.0},                                  // none
    };
    for (const Case& c : cases)
        EXPECT_NEAR(study::spread(c.s, c.q, c.n), c.want, 1e-6) << c.s << " " << c.q << " " << c.n;
    // Above the floor the deviations count as they are: 1, 3 give sqrt(2).
    EXPECT_DOUBLE_EQ(study::spread(4.0, 10.0, 2), std::sqrt(2.0));
}

// Two-pass moments; no spread below a relative 1e-9 of the largest magnitude: a pair 4e-9 apart
// at 1 has spread, 1e-9 apart it has none, and a sum that rounds (0.1 + 0.2 against 0.3) too.
TEST(Spread, MeanSdRefusesValuesEqualUpToRounding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> v;
        bool spread;
        double mean, sd;
    };
    const Case cases[] = {
        {{1.0, 2.0, 3.0}, true, 2.0, 1.0},
        {{1000.0, 1000.001}, true, 1000.0005, 0.001 / std::sqrt(2.0)},
        {{1.0, 1.0 + 4e-9}, true, 1.0 + 2e-9, 4e-9 / std::sqrt(2.0)},
        {{-1.0, -1.0 - 4e-9}, true, -1.0 - 2e-9, 4e-9 / std::sqrt(2.0)},
        {{1.0, 1.0 + 1e-9}, false, 1.0 + 5e-10, 0.0},
        {{0.1 + 0.2, 0.3, 0.3}, false, 0.3, 0.0},
        {{1000.1, 1000.1, 1000.1, 1000.1 * (1 + 1e-15)}, false, 1000.1, 0.0},
        {{0.0, 0.0}, false, 0.0, 0.0},
        {{5.0}, false, 0.0, 0.0},
        {{}, false, 0.0, 0.0},
        {{1.0, nan, 3.0}, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double mean = -7.0, sd = -7.0;
        EXPECT_EQ(study::mean_sd(c.v, mean, sd), c.spread) << c.v.size() << " " << c.mean;
        EXPECT_NEAR(mean, c.mean, 1e-12) << c.v.size() << " " << c.mean;
        EXPECT_NEAR(sd, c.sd, 1e-15 + 1e-9 * c.sd) << c.v.size() << " " << c.mean;
    }
}

} // namespace
