/*
 * Turns tree indices into ratios to the chronology of slot 1, which it first overwrites with 1.0
 * in thinly covered years.
 */
#include "figures/china/sf_table.h"

#include <algorithm>

#include "series/store.h"

namespace china {

using namespace detdata;

void sf_table(int min_depth, core::Mat1<double>& q, core::Mat1<int>& f) {
    const int n = std::clamp(cyr(1), 0, kYearCap);
    q.resize(n, nc);
    f.resize(n, nc);
    for (int j = 1; j <= n; ++j)
        if (num(j, 1) < min_depth)
            crn(j, 1) = 1.0;
    for (int i = 1; i <= nc; ++i) {
        // A tree from 1850 under a chronology from 1801 starts at row 50; rings outside rows 1 to
        // n are skipped.
        const int r0 = fy(i) - cfy(1) + 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int r = r0 + k - 1, a = ad(i) + k - 1;
            if (r < 1 || r > n || xok(a) != 1)
                continue;
            f(r, i) = 1;
            q(r, i) = crn(r, 1) != 0.0 ? dx(a) / crn(r, 1) : 0.0;
        }
    }
}

} // namespace china
