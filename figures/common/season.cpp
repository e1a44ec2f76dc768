#include "figures/common/season.h"

#include <algorithm>

#include "core/array.h"
#include "series/store.h"

namespace study {

int season_mean(int jan, int m1, int m2, int out) {
    using namespace detdata;
    constexpr double kNone = -999.0;
    int lo = 0, hi = 0;
    for (int m = m1; m <= m2; ++m) {
        const int k = jan + m - 1;
        lo = m == m1 ? mfy(k) : std::max(lo, mfy(k));
        hi = m == m1 ? mly(k) : std::min(hi, mly(k));
        if (myr(k) < 1)
            hi = lo - 1;
    }
    const int n = std::clamp(hi - lo + 1, 0, kMetYears);
    core::Vec1<double> v(n);
    core::Vec1<int> ok(n);
    int present = 0;
    for (int r = 1; r <= n; ++r) {
        const int year = lo + r - 1;
        double sum = 0.0;
        bool all = true;
        for (int m = m1; m <= m2 && all; ++m) {
            const int k = jan + m - 1;
            const int row = year - mfy(k) + 1;
            all = row >= 1 && row <= myr(k) && okm(row, k) == 1;
            if (all)
                sum += met(row, k);
        }
        v(r) = all ? sum / (m2 - m1 + 1) : kNone;
        ok(r) = all ? 1 : 0;
        present += ok(r);
    }
    for (int r = 1; r <= kMetYears; ++r) {
        met(r, out) = r <= n ? v(r) : kNone;
        okm(r, out) = r <= n ? ok(r) : 0;
    }
    mfy(out) = n > 0 ? lo : 0;
    mly(out) = n > 0 ? lo + n - 1 : 0;
    myr(out) = n;
    return present;
}

} // namespace study
