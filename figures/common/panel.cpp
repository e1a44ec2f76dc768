/*
 * Fits panel ranges to their curves, picks the rows that fall in a span of years, and draws lines,
 * bands, grids and side texts. A caller gets from and to out of rows_in and hands them to
 * rows_line or error_band, which turn row r back into the year first + r - 1. Colours and line
 * widths set here stay in force for later drawing.
 */
#include "figures/common/panel.h"

#include <algorithm>

#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "utils/graph.h"

namespace study {

YRange fit_range(YRange fixed, std::optional<double> lo, double hi, double step, double room) {
    // The room grows with the range, and the top is settled before the floor is tested. With
    // 0.64..1.32, hi 1.40, step 0.1 and room 0.01, one step gives 1.42, whose limit of 1.4122
    // clears 1.40.
    YRange r = fixed;
    for (int k = 0; k < 1000 && hi >= r.hi - room * (r.hi - r.lo); ++k)
        r.hi += step;
    for (int k = 0; k < 1000 && lo && *lo <= r.lo + room * (r.hi - r.lo); ++k)
        r.lo -= step;
    return r;
}

YRange slots_range(YRange set, int n, const std::vector<int>& slots, int height) {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (const int s : slots) {
        const auto v = slot_values(s);
        const auto ok = slot_flags(s);
        for (int r = 1; r <= n; ++r)
            if (ok(r) == 1) {
                lo = any ? std::min(lo, v(r)) : v(r);
                hi = any ? std::max(hi, v(r)) : v(r);
                any = true;
            }
    }
    return any ? fit_range(set, lo, hi, 0.1, 3.0 / height) : set;
}

void text_beside(std::string_view text, int colour, int line) {
    gfx::setclr(colour);
    gfx::messag(text, detdata::grr + 120, detdata::grt + 100 + 40 * line);
}

bool rows_in(int first, int n, int lo, int hi, int& from, int& to) {
    // Years become rows: first 350, n 100 and span 400..2010 give rows 51..100. A series starting
    // in 2011 gives from 1 and to 0, hence false.
    from = std::max(lo, first) - first + 1;
    to = std::min(hi, first + n - 1) - first + 1;
    from = std::max(from, 1);
    to = std::min(to, n);
    return from <= to;
}

void rows_line(int first, int from, int to, core::Span1<const double> values, core::Span1<const int> ok) {
    if (from > to)
        return;
    const int n = to - from + 1;
    // The rows are copied so that they start at 1, with flags reduced to 0 or 1, before line_miss
    // gets them.
    core::Vec1<double> x(n), y(n);
    core::Vec1<int> f(n);
    for (int j = 1; j <= n; ++j) {
        const int r = from + j - 1;
        x(j) = first + r - 1;
        y(j) = values(r);
        f(j) = ok(r) != 0 ? 1 : 0;
    }
    crcsutil::line_miss(n, x, y, f);
}

void error_band(int first, int from, int to, core::Span1<const double> upper, core::Span1<const double> lower,
                core::Span1<const int> ok) {
    gfx::setclr(7);
    gfx::linwid(4);
    for (int r = from; r <= to; ++r)
        if (ok(r) != 0) {
            const double year = first + r - 1;
            gfx::rline(year, upper(r), year, lower(r));
        }
}

void panel_grid(int width, int ygrid) {
    gfx::setclr(8);
    gfx::grid(1, ygrid);
    // Set after the grid call, so the grid itself keeps the line width that was in force before.
    gfx::linwid(width);
    gfx::height(22);
}

} // namespace study
