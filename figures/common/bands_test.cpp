#include "figures/common/bands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/curvefit.h"

namespace {

using study::Split;

// A 60-year series with a trend, a 20-year wave and year-to-year noise.
core::Vec1<double> series(int n) {
    core::Vec1<double> v(n);
    for (int r = 1; r <= n; ++r)
        v(r) = 1.0 + 0.01 * r + 0.3 * std::sin(r * 0.314) + 0.1 * ((r * 7) % 5 - 2);
    return v;
}

// Over all rows: the parts are the two splines and the quotients or differences between them,
// and they give the series back, by ratio or by difference; v may be the low pass itself.
TEST(BandSplit, AllRowsRebuildTheSeries) {
    const int n = 60;
    for (Split how : {Split::ratio, Split::difference}) {
        SCOPED_TRACE(how == Split::ratio ? "ratio" : "difference");
        const core::Vec1<double> v = series(n);
        core::Vec1<double> low(n), rest(n), band(n), high(n), slow(n), mid(n);
        low = v;
        study::band_split(n, low, how, low, rest, band, high);
        stand::splinet(n, v, 100, slow);
        core::Vec1<double> r(n);
        for (int i = 1; i <= n; ++i)
            r(i) = how == Split::ratio ? v(i) / slow(i) : v(i) - slow(i);
        stand::splinet(n, r, 15, mid);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(low(i), slow(i), 1e-12) << i;
            EXPECT_NEAR(rest(i), r(i), 1e-12) << i;
            EXPECT_NEAR(band(i), mid(i), 1e-12) << i;
            const double back = how == Split::ratio ? low(i) * band(i) * high(i) : low(i) + band(i) + high(i);
            EXPECT_NEAR(back, v(i), 1e-9) << i;
        }
    }
}

// With flags the splines skip the missing rows, which hold -999.0 in every part; a ratio whose
// spline is 0 gives 0.
TEST(BandSplit, PresentRowsOnlyAndZeroDivisors) {
    const int n = 40;
    core::Vec1<double> v = series(n);
    core::Vec1<int> ok(n, 1);
    ok(5) = ok(6) = ok(30) = 0;
    core::Vec1<double> low(n), rest(n), band(n), high(n);
    study::band_split(n, v, Split::difference, low, rest, band, high, ok);
    // The same split of the present values packed together.
    core::Vec1<double> packed(n - 3), pl(n - 3), pr(n - 3), pb(n - 3), ph(n - 3);
    for (int i = 1, j = 0; i <= n; ++i)
        if (ok(i) == 1)
            packed(++j) = v(i);
    study::band_split(n - 3, packed, Split::difference, pl, pr, pb, ph);
    for (int i = 1, j = 0; i <= n; ++i) {
        if (ok(i) == 0) {
            for (double p : {low(i), rest(i), band(i), high(i)})
                EXPECT_EQ(p, -999.0) << i;
            continue;
        }
        ++j;
        EXPECT_NEAR(low(i), pl(j), 1e-9) << i;
        EXPECT_NEAR(band(i), pb(j), 1e-9) << i;
        EXPECT_NEAR(high(i), ph(j), 1e-9) << i;
    }

    core::Vec1<double> zero(n, 0.0);
    study::band_split(n, zero, Split::ratio, low, rest, band, high);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(rest(i), 0.0);
        EXPECT_EQ(high(i), 0.0);
        EXPECT_TRUE(std::isfinite(band(i)));
    }
}

} // namespace
