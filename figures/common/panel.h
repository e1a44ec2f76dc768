// Pieces of the figure panels that several studies draw: the rows of a chronology that fall in
// a panel's span of years, a series drawn over such rows with gaps at missing years, and an
// error band drawn year by year.
#pragma once

#include <optional>

#include "core/array.h"

namespace study {

// A panel's y range, low to high.
struct YRange {
    double lo, hi;
};

// The y range of a panel whose curves span lo..hi: `fixed`, its top raised in steps of `step`
// while hi lies less than `room` (a share of the range: the ink of the curves' line over a
// panel's height) under it, its floor lowered likewise while lo lies less than `room` over it.
// With no lo (values standing on the floor by nature) the floor stays. Each edge moves 1000
// steps at most.
YRange fit_range(YRange fixed, std::optional<double> lo, double hi, double step, double room);

// The rows from..to of a series of n rows (row r standing for the year first + r - 1) whose
// years lie in lo..hi; false, with from > to, when there are none.
bool rows_in(int first, int n, int lo, int hi, int& from, int& to);

// Rows from..to of values against the years first + r - 1 in the colour and width in force,
// broken where ok(r) is 0 (crcsutil::line_miss). Nothing when from > to.
void rows_line(int first, int from, int to, core::Span1<const double> values, core::Span1<const int> ok);

// An error band: for every row r of from..to with ok(r) set, a vertical line at the year
// first + r - 1 from upper(r) to lower(r), in colour 7 and line width 4 (both left in force).
void error_band(int first, int from, int to, core::Span1<const double> upper, core::Span1<const double> lower,
                core::Span1<const int> ok);

// The grid of the current frame in colour 8 (a line at each x label, and at each y label when
// `ygrid` is 1), then line width `width` and text height 22 for what the panel draws next.
void panel_grid(int width, int ygrid = 1);

} // namespace study
