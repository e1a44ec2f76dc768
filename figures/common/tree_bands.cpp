/*
 * Splits the series in the store, and the chronology in slot cf, into low, band and high frequency
 * parts. The tree level leaves row means and two-standard-error widths in slots cf + 4 to cf + 32,
 * the chronology level its parts in cf + 36 to cf + 44. Both rely on the span and counts already
 * set for slot cf. With idb 1 the splits are ratios and the chronology itself is z-scored in
 * place.
 */
#include "figures/common/tree_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "figures/common/bands.h"
#include "figures/common/spread.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"

namespace study {

namespace {

using namespace detdata;

core::Span1<double> col(int s) { return core::Span1<double>(crn.column(s), kYearCap); }

void clear_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
}

// Mean and standard deviation (divisor n - 1) of v(1..n); sd 0 below two values or without
// spread.
void mean_sd(core::Span1<const double> v, int n, double& mean, double& sd) { mean_spread(v, n, mean, sd); }

double div0(double v, double d) { return d != 0.0 ? v / d : 0.0; }

} // namespace

void py_cols2(int /*n*/) {
    const int f = cf;
    // Output reaches slot f + 44, so slot 25 ends at 69, below the sums that start at 71.
    if (f < 1 || f > kBandCfMax) {
        stand::out_err("Band filter: slot " + core::fmt_i(f, 1) + " is not 1 to 25");
        return;
    }
    for (int s = kBandWork; s <= kBandWork + 12; ++s)
        clear_slot(s);
    for (int d = 4; d <= 44; d += 4)
        clear_slot(f + d);
    const int rows = std::clamp(cyr(f), 0, kYearCap);
    const Split how = idb == 1 ? Split::ratio : Split::difference;

    // Tree level: each series split over all its rings; present rings summed by row.
    std::vector<double> low;
    for (int i = 1; i <= nc; ++i) {
        const int m = yr(i), a = ad(i);
        if (m < 1)
            continue;
        low.assign(static_cast<std::size_t>(m), 0.0);
        const core::Span1<double> lo(low.data(), m);
        // The split overwrites the series' own stretch of tx, cx and ax.
        const core::Span1<double> rest(tx, a, m), band(cx, a, m), high(ax, a, m);
        band_split(m, core::Span1<const double>(dx, a, m), how, lo, rest, band, high);
        const long r0 = static_cast<long>(fy(i)) - cfy(f);
        // Clips to the slot's rows: a series from 1901 in a slot from 1903 has r0 = -2, so ring 3
        // is the first used, on row 1.
        const int k1 = static_cast<int>(std::max<long>(1, 1 - r0));
        const int k2 = static_cast<int>(std::min<long>(m, rows - r0));
        for (int k = k1; k <= k2; ++k) {
            if (xok(a + k - 1) != 1)
                continue;
            const int r = static_cast<int>(r0 + k);
            const double v[4] = {dx(a + k - 1), high(k), band(k), lo(k)};
            for (int j = 0; j < 4; ++j) {
                crn(r, 71 + 3 * j) += v[j];
                crn(r, 72 + 3 * j) += v[j] * v[j];
            }
        }
    }
    for (int t = 1; t <= rows; ++t) {
        const int n = num(t, f);
        if (n <= 0)
            continue;
        for (int j = 0; j < 4; ++j) {
            const double s = crn(t, 71 + 3 * j), q = crn(t, 72 + 3 * j);
            crn(t, f + 4 + 4 * j) = s / n;
            okc(t, f + 4 + 4 * j) = 1;
            crn(t, f + 20 + 4 * j) = n > 3 ? 2.0 * spread(s, q, n) / std::sqrt(static_cast<double>(n)) : 0.0;
            okc(t, f + 20 + 4 * j) = 1;
        }
    }

    // Chronology level, every row of the slot.
    double mc = 0.0, sc = 0.0;
    // Taken before slot f is rescaled, since the parts below need the original sd too.
    mean_sd(col(f), rows, mc, sc);
    band_split(rows, col(f), how, col(f + 44), col(kBandWork), col(f + 40), col(f + 36));
    for (int d : {36, 40, 44})
        for (int r = 1; r <= rows; ++r)
            okc(r, f + d) = 1;
    if (idb != 1)
        return;
    for (int r = 1; r <= rows; ++r)
        crn(r, f) = div0(crn(r, f) - mc, sc);
    // Each part is centred on its own mean but divided by the chronology's sd, which keeps the
    // parts' relative amplitudes.
    for (int d : {44, 40, 36}) {
        double md = 0.0, unused = 0.0;
        mean_sd(col(f + d), rows, md, unused);
        for (int r = 1; r <= rows; ++r)
            crn(r, f + d) = div0(crn(r, f + d) - md, sc);
    }
}

} // namespace study
