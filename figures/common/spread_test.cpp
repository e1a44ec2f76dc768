#include "figures/common/spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(YearSpread, DeviationFromSumsWithItsFloorAndCountRule) {
    struct Case {
        std::vector<double> v;
        int least;
        double sd;
    };
    const Case cases[] = {
        {{}, 1, 0.0},                                   // no values
        {{1.3}, 1, std::sqrt(0.001)},                   // one value: D floored, divisor 1
        {{1.3}, 3, 0.0},                                // below the count rule
        {{0.8, 1.2}, 3, 0.0},                           // two of at least three
        {{0.8, 1.2}, 1, std::sqrt(0.08)},               // D = 0.08, n - 1 = 1
        {{1.0, 1.0, 1.0}, 3, std::sqrt(0.001 / 2)},     // no spread: the floor
        {{0.5, 1.0, 1.5, 2.0}, 3, std::sqrt(1.25 / 3)}, // D = 1.25
    };
    for (const Case& c : cases) {
        double s = 0.0, q = 0.0;
        for (double v : c.v) {
            s += v;
            q += v * v;
        }
        EXPECT_NEAR(study::year_sd(static_cast<int>(c.v.size()), s, q, c.least), c.sd, 1e-12)
            << c.v.size() << " values, least " << c.least;
    }
    // Sums that do not fit (rounding below 0, not a number) take the floor too.
    EXPECT_NEAR(study::year_sd(2, 2.0, 1.9999999, 1), std::sqrt(0.001), 1e-12);
    EXPECT_NEAR(study::year_sd(2, NAN, 1.0, 1), std::sqrt(0.001), 1e-12);
}

} // namespace
