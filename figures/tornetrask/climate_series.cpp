/*
 * Averages a run of monthly climate series into one yearly series, aligning them by calendar year
 * and skipping absent values.
 */
#include "figures/tornetrask/climate_series.h"

#include <algorithm>

#include "core/array.h"
#include "core/text.h"
#include "series/store.h"

namespace vantle {

void months_mean(int k, int first, int last, double divisor, std::string_view name) {
    using namespace detdata;
    int y0 = mfy(first), y1 = mly(first);
    for (int j = first + 1; j <= last; ++j) {
        y0 = std::min(y0, mfy(j));
        y1 = std::max(y1, mly(j));
    }
    // Years beyond the store's capacity are dropped from the late end.
    const int n = std::clamp(y1 - y0 + 1, 0, kMetYears);
    core::Vec1<double> sum(kMetYears, 0.0);
    core::Vec1<int> count(kMetYears, 0);
    for (int j = first; j <= last; ++j)
        for (int r = 1; r <= myr(j); ++r) {
            // A month starting in 1991 with y0 = 1990 puts its first value in row 2.
            const int row = mfy(j) - y0 + r;
            if (okm(r, j) == 1 && row >= 1 && row <= n) {
                sum(row) += met(r, j);
                ++count(row);
            }
        }
    // Written only after all months are summed, so k may be one of them.
    mnam(k) = core::pad(name, 20);
    mfy(k) = y0;
    mly(k) = y0 + n - 1;
    myr(k) = n;
    for (int r = 1; r <= kMetYears; ++r) {
        const bool in = r <= n && count(r) > 0;
        // Values 9, 10 and 11 with divisor 1 give 30 / 3 = 10.
        met(r, k) = in ? sum(r) / (count(r) * divisor) : (r <= n ? -999.0 : 0.0);
        okm(r, k) = in ? 1 : 0;
    }
}

} // namespace vantle
