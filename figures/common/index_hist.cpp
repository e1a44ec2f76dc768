/*
 * Counts standardised values in bins of 0.01 deviations and draws the counts as frequency curves.
 * tucurve_count adds its values to one chronology column, and normal_pool supplies deviates that
 * can be counted the same way. The drawing side reads four neighbouring columns from base + 1, so
 * counting has to come first. ucurve_range follows the same points that ucurve_lines draws, gaps
 * between dashes included.
 */
#include "figures/common/index_hist.h"

#include <algorithm>
#include <cmath>

#include "engine/chron_mean.h"
#include "figures/common/spread.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace study {

int tucurve_bin(double z) {
    // NaN fails z > 0 and so shares bin 1 with minus infinity; plus infinity goes to bin 1000.
    if (!std::isfinite(z))
        return z > 0 ? kHistBins : 1;
    // The clamp comes before rounding so that a huge z still fits an int; z = -0.5 gives -50, then
    // bin 451.
    const double h = std::clamp(100.0 * z, -1e6, 1e6);
    return std::clamp(static_cast<int>(std::lround(h)) + kHistZero, 1, kHistBins);
}

void normal_pool(int n, core::Span1<double> target) {
    n = std::clamp(n, 0, target.size());
    core::Vec1<double> work(n + 6);
    stand::randnorm(n, core::Span1<double>(work));
    for (int k = 1; k <= n; ++k)
        target(k) = work(k);
}

void tucurve_count(int n, int slot, core::Span1<double> values) {
    n = std::clamp(n, 0, values.size());
    double m = 0.0, sd = 0.0;
    mean_spread(values, n, m, sd);
    for (int k = 1; k <= n; ++k) {
        values(k) = sd > 0.0 ? (values(k) - m) / sd : 0.0;
        // Counts are added to what the slot already holds, so a fresh histogram needs the column
        // cleared beforehand.
        detdata::crn(tucurve_bin(values(k)), slot) += 1.0;
    }
}

void ucurve_lines(const double* xs, int points, int base) {
    using detdata::crn;
    struct Curve {
        int slot, colour;
    };
    const Curve curves[] = {{base + 2, 11}, {base + 3, 12}, {base + 1, 9}};
    for (const Curve& c : curves) {
        gfx::setclr(c.colour);
        gfx::curve(xs, crn.column(c.slot), points);
    }
    gfx::setclr(7);
    // The last piece covers points 996 to 998 whatever `points` is, so xs must reach that far.
    for (int b = 1; b <= kHistBins - 4; b += 5)
        gfx::curve(xs + (b - 1), crn.column(base + 4) + (b - 1), 3);
    gfx::linwid(1);
}

YRange ucurve_range(const double* xs, int points, int base, double x_lo, double x_hi, YRange set,
                    int height) {
    using detdata::crn;
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (int i = 1; i <= points; ++i) {
        if (xs[i - 1] < x_lo || xs[i - 1] > x_hi)
            continue;
        // The normal deviates are drawn in pieces of three points out of five.
        const bool dashed = (i - 1) % 5 < 3 && i <= kHistBins - 2;
        for (int s = base + 1; s <= base + (dashed ? 4 : 3); ++s)
            if (std::isfinite(crn(i, s))) {
                lo = any ? std::min(lo, crn(i, s)) : crn(i, s);
                hi = any ? std::max(hi, crn(i, s)) : crn(i, s);
                any = true;
            }
    }
    // The floor can move too: for set 0..10, height 300 and counts from 0 to 5, it drops to -1.
    return any ? fit_range(set, lo, hi, 1.0, 3.0 / height) : set;
}

void ucurve_legend(const char* one, const char* two) {
    using detdata::grl, detdata::grt;
    gfx::setclr(11);
    gfx::messag(one, grl + 500, grt - 40);
    gfx::setclr(12);
    gfx::messag(two, grl + 900, grt - 40);
    gfx::setclr(9);
    gfx::messag("30yr Spline", grl + 1300, grt - 40);
    gfx::setclr(7);
    gfx::messag("Normal Distribution", grl + 1700, grt - 40);
}

} // namespace study
