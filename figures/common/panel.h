// Pieces of the figure panels that several studies draw: the rows of a chronology that fall in
// a panel's span of years, a series drawn over such rows with gaps at missing years, and an
// error band drawn year by year.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// The range of a panel of chronology slots: `set` widened in steps of 0.1 (fit_range) to hold
// the flagged rows 1..n of `slots`, 3 page units clear of the edges of its `height`; `set` when
// no row is flagged.
YRange slots_range(YRange set, int n, const std::vector<int>& slots, int height);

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

// A panel's title or legend written right of its frame, where no sample-depth area or curve of
// the panel lies under it: at grr + 120, clear of the count scale written from grr + 8, on line
// `line` (0 the first) of lines 40 apart from grt + 100; in `colour`, which stays in force.
void text_beside(std::string_view text, int colour, int line = 0);

} // namespace study
