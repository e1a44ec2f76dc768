/*
 * Averages monthly climate series of the shared store year by year, once over the years the months
 * have in common and once over the union of their years. The series start in different years, so
 * both functions turn a calendar year into each series' own row. Results are collected in local
 * arrays before the target series is written, because the target may be one of the series read.
 */
#include "figures/common/season.h"

#include <algorithm>

#include "core/array.h"
#include "core/text.h"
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
        // An empty month closes the span. Later months can only raise lo and lower hi, so it stays
        // closed and n becomes 0.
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

void months_mean(int k, int first, int last, double divisor, std::string_view name) {
    using namespace detdata;
    int y0 = mfy(first), y1 = mly(first);
    for (int j = first + 1; j <= last; ++j) {
        y0 = std::min(y0, mfy(j));
        y1 = std::max(y1, mly(j));
    }
    const int n = std::clamp(y1 - y0 + 1, 0, kMetYears);
    core::Vec1<double> sum(kMetYears, 0.0);
    core::Vec1<int> count(kMetYears, 0);
    for (int j = first; j <= last; ++j)
        for (int r = 1; r <= myr(j); ++r) {
            // With y0 1900, a series starting in 1903 puts its row 1 at row 4.
            const int row = mfy(j) - y0 + r;
            if (okm(r, j) == 1 && row >= 1 && row <= n) {
                sum(row) += met(r, j);
                ++count(row);
            }
        }
    mnam(k) = core::pad(name, 20);
    mfy(k) = y0;
    mly(k) = y0 + n - 1;
    myr(k) = n;
    for (int r = 1; r <= kMetYears; ++r) {
        const bool in = r <= n && count(r) > 0;
        // Values 120 and 140 with divisor 10 give 260 / (2 * 10) = 13; using the count keeps years
        // with missing months on the same scale.
        met(r, k) = in ? sum(r) / (count(r) * divisor) : (r <= n ? -999.0 : 0.0);
        okm(r, k) = in ? 1 : 0;
    }
}

} // namespace study
