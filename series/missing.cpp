/*
 * Works in two passes over series first to last: the first sums the measured rings by calendar
 * year and along the chosen curve, the second scales those means by each series' own level and
 * writes them into its missing rings. Sums read just the positions flagged 1 and estimates go just
 * to the others, so no estimate feeds another and the order of the series does not matter.
 */
#include "series/missing.h"

#include <algorithm>
#include <cmath>

namespace stand {

void estimate_missing(const RingPool& s, int first, int last, MissCurve curve, int year_cap) {
    if (first > last)
        return;
    // Years are held in long long so that fy + yr - 1 cannot overflow int. A series without rings
    // is skipped, so its first year does not stretch the axis.
    long long y0 = LLONG_MAX, y1 = LLONG_MIN;
    int longest = 0;
    for (int i = first; i <= last; ++i) {
        if (s.yr(i) <= 0)
            continue;
        y0 = std::min<long long>(y0, s.fy(i));
        y1 = std::max<long long>(y1, static_cast<long long>(s.fy(i)) + s.yr(i) - 1);
        longest = std::max(longest, s.yr(i));
    }
    // With no ring at all, y0 and y1 still hold their starting limits and y1 - y0 would overflow.
    if (longest == 0)
        return;
    const int years = static_cast<int>(std::min<long long>(y1 - y0 + 1, year_cap));
    const int rows = curve == MissCurve::age ? year_cap : longest;
    // Row of a ring on the calendar axis and on the curve; 0 off the axis.
    auto year_row = [&](int i, int j) {
        const long long t = static_cast<long long>(s.fy(i)) + j - 1 - y0 + 1;
        return t >= 1 && t <= years ? static_cast<int>(t) : 0;
    };
    auto curve_row = [&](int i, int j) {
        if (curve == MissCurve::ring)
            return j;
        // A ring of 2005 with pith year 2004 has age 2; a ring before the pith year gives 0 or
        // less and has no row.
        const long long age = static_cast<long long>(s.fy(i)) + j - 1 - (*s.pith)(i) + 1;
        return age >= 1 && age <= rows ? static_cast<int>(age) : 0;
    };

    // Means of the measured rings by calendar year and on the curve.
    core::Vec1<double> ysum(years), csum(std::max(rows, 1));
    core::Vec1<int> ycnt(years), ccnt(std::max(rows, 1));
    for (int i = first; i <= last; ++i) {
        for (int j = 1; j <= s.yr(i); ++j) {
            const int p = s.ad(i) + j - 1;
            if (s.xok(p) != 1)
                continue;
            if (const int r = year_row(i, j)) {
                ysum(r) += s.x(p);
                ++ycnt(r);
            }
            if (const int r = curve_row(i, j)) {
                csum(r) += s.x(p);
                ++ccnt(r);
            }
        }
    }

    for (int i = first; i <= last; ++i) {
        bool any = false;
        double own = 0.0, on_curve = 0.0;
        for (int j = 1; j <= s.yr(i); ++j) {
            const int p = s.ad(i) + j - 1;
            if (s.xok(p) != 1) {
                any = true;
                continue;
            }
            // The first pass counted this same ring in this row, so ccnt(r) is at least 1 here.
            if (const int r = curve_row(i, j)) {
                own += s.x(p);
                on_curve += csum(r) / ccnt(r);
            }
        }
        if (!any)
            continue;
        // Measured total 4.0 where the curve gives 3.0 makes a level of 4/3.
        double level = on_curve > 0.0 ? own / on_curve : 1.0;
        if (!std::isfinite(level))
            level = 1.0;
        for (int j = 1; j <= s.yr(i); ++j) {
            const int p = s.ad(i) + j - 1;
            if (s.xok(p) == 1)
                continue;
            double est = 0.0;
            const int r = year_row(i, j);
            // Row 0 for the ring curve shuts off the fallback below, leaving est at 0.
            const int c = curve == MissCurve::age ? curve_row(i, j) : 0;
            if (r != 0 && ycnt(r) > 0)
                est = level * (ysum(r) / ycnt(r));
            else if (c != 0 && ccnt(c) > 0)
                est = level * (csum(c) / ccnt(c));
            s.x(p) = std::isfinite(est) ? est : 0.0;
        }
    }
}

} // namespace stand
