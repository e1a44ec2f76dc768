/*
 * Alters the raw rings of the store in place, by a step from one year or by a straight line held
 * in a chronology slot. trend_line has to fill the slot before tilt_alter reads it. Nothing is
 * restored here, so a second call works on rings already altered.
 */
#include "figures/common/alter.h"

#include <algorithm>

#include "core/row.h"
#include "series/store.h"

namespace study {

using namespace detdata;

bool step_series(int i, int year, double factor) {
    // For 1850-1921 and year 1920 k starts at 71, so rings 71 and 72 change. A one-ring series has
    // y0 no earlier than its last year and stays.
    const int y0 = std::max(fy(i), year);
    if (y0 >= ly(i))
        return false;
    for (int k = y0 - fy(i) + 1; k <= yr(i); ++k)
        x(ring_pos(i, k)) *= factor;
    return true;
}

void step_alter(int year, double factor) {
    for (int i = 1; i <= nc; ++i)
        step_series(i, year, factor);
}

void trend_line(int slot, int first, int n, double slope) {
    n = std::min(n, kYearCap);
    cfy(slot) = first;
    cly(slot) = first + std::max(n, 0) - 1;
    cyr(slot) = std::max(n, 0);
    const int h = n / 2;
    for (int i = 1; i <= n; ++i) {
        crn(i, slot) = 1.0 + slope * (i - 1 - h);
        num(i, slot) = 0;
        okc(i, slot) = 1;
    }
}

namespace {

// The line's value at ring k of series i.
double trend_at(int slot, int i, int k) {
    const int r = core::row(fy(i) + k - 1, cfy(slot), cyr(slot));
    return r == 0 ? 1.0 : crn(r, slot);
}

double quotient(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

} // namespace

void tilt_alter(int slot, Tilt how) {
    for (int i = 1; i <= nc; ++i) {
        // Both sums are complete before any ring changes, since the scaling below overwrites x.
        double s0 = 0.0, s1 = 0.0;
        for (int k = 1; k <= yr(i); ++k) {
            const double v = x(ring_pos(i, k));
            s0 += v;
            s1 += trend_at(slot, i, k) * v;
        }
        switch (how) {
        case Tilt::plain:
        case Tilt::keep_sum: {
            const double back = how == Tilt::keep_sum ? quotient(s0, s1) : 1.0;
            for (int k = 1; k <= yr(i); ++k)
                x(ring_pos(i, k)) *= trend_at(slot, i, k) * back;
            break;
        }
        case Tilt::level: {
            const double f = quotient(s0, s1);
            for (int k = 1; k <= yr(i); ++k)
                x(ring_pos(i, k)) *= f;
            break;
        }
        }
    }
}

} // namespace study
