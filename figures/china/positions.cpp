/*
 * Shifts, smooths and draws columns of the chronology store so that row r of a slot stands for
 * year cfy(1) + r - 1. to_positions does the shift and turns cfy and cly from years into
 * positions; rows_from then gives the row range that thick_line and plain_line take. Both of these
 * build the year axis from cfy(1), so slot 1 must hold real years first.
 */
#include "figures/china/positions.h"

#include <algorithm>

#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "utils/graph.h"

namespace china::detail {

using namespace detdata;

void clear_rows(int slot, int n) {
    for (int r = 1; r <= std::min(n, kYearCap); ++r) {
        crn(r, slot) = 0.0;
        num(r, slot) = 0;
        okc(r, slot) = 0;
    }
}

void none_yet(int slot, int n) {
    cfy(slot) = n + 1;
    cly(slot) = 0;
    cyr(slot) = 0;
}

void to_positions(int slot, int first, int n) {
    n = std::min(n, kYearCap);
    if (cyr(slot) < 1) {
        none_yet(slot, n);
        return;
    }
    // With first = 1951 and cfy = 1953 the shift is 2, so row 1 lands on position 3.
    const int shift = cfy(slot) - first; // position of row r is r + shift
    const int len = cyr(slot);
    int lo = std::max(1, 1 + shift), hi = std::min(n, len + shift);
    if (shift > 0) {
        // Moving up runs from the top, so that row p - shift is read before it is overwritten; the
        // other branch moves down and runs from the bottom.
        for (int p = std::min(len + shift, kYearCap); p >= 1; --p) {
            const int r = p - shift;
            crn(p, slot) = r >= 1 ? crn(r, slot) : 0.0;
            num(p, slot) = r >= 1 ? num(r, slot) : 0;
            okc(p, slot) = r >= 1 ? okc(r, slot) : 0;
        }
    } else if (shift < 0) {
        for (int p = 1; p <= kYearCap; ++p) {
            const int r = p - shift;
            crn(p, slot) = r <= len ? crn(r, slot) : 0.0;
            num(p, slot) = r <= len ? num(r, slot) : 0;
            okc(p, slot) = r <= len ? okc(r, slot) : 0;
        }
    }
    for (int p = n + 1; p <= kYearCap; ++p) {
        crn(p, slot) = 0.0;
        num(p, slot) = 0;
        okc(p, slot) = 0;
    }
    if (lo > hi) {
        none_yet(slot, n);
        return;
    }
    // The span starts and ends at rows with rings.
    while (lo < hi && num(lo, slot) == 0)
        ++lo;
    // Both loops stop at lo == hi, so a span whose counts are all 0 still leaves one row.
    while (hi > lo && num(hi, slot) == 0)
        --hi;
    cfy(slot) = lo;
    cly(slot) = hi;
    cyr(slot) = hi - lo + 1;
}

void smooth_rows(int from, int to, int first, int last, int years) {
    first = std::max(first, 1);
    last = std::min(last, kYearCap);
    if (first > last)
        return;
    const int n = last - first + 1;
    for (int r = first; r <= last; ++r) {
        num(r, to) = num(r, from);
        okc(r, to) = okc(r, from);
    }
    // column() is zero-based while rows start at 1, hence first - 1; the spline sees only the n
    // rows of the window, not their neighbours.
    stand::spline_miss(n, core::Span1<const double>(crn.column(from) + (first - 1), n), years,
                       core::Span1<double>(crn.column(to) + (first - 1), n),
                       core::Span1<const int>(okc.column(from) + (first - 1), n));
}

bool rows_from(int s, int lo, int& from, int& to) {
    if (cyr(s) < 1)
        return false;
    // cfy(s) is already a position but lo is a year: with cfy(1) = 1000, lo = 1201 becomes
    // position 202.
    from = std::max(cfy(s), lo - cfy(1) + 1);
    to = std::min(cly(s), kYearCap);
    from = std::max(from, 1);
    return from <= to;
}

void thick_line(int s, int c, int from, int to, int colour) {
    if (from > to)
        return;
    const int n = to - from + 1;
    core::Vec1<double> xs(n), ys(n);
    core::Vec1<int> counts(n);
    for (int i = 1; i <= n; ++i) {
        const int r = from + i - 1;
        xs(i) = cfy(1) + r - 1;
        // Flags are not looked at here, so a row without a value is drawn at whatever crn holds;
        // plain_line passes the flags on.
        ys(i) = crn(r, s);
        counts(i) = num(r, c);
    }
    gfx::setclr(colour);
    crcsutil::thickthin(n, xs, ys, counts, kThick);
    gfx::linwid(1);
}

void plain_line(int s, int from, int to, int colour) {
    gfx::setclr(colour);
    study::rows_line(cfy(1), from, to, study::slot_values(s), study::slot_flags(s));
}

void text(std::string_view t, int x, int y, int colour) {
    gfx::setclr(colour);
    gfx::messag(core::rtrim(t), x, y);
}

} // namespace china::detail
