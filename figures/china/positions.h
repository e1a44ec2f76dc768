// Slots as tables of positions of slot 1: the China studies keep per-site means and per-site
// chronologies at the rows of slot 1's years (row 1 = slot 1's first year), with cfy and cly
// holding positions rather than years. These helpers place, smooth and draw such slots.
#pragma once

#include <string_view>

#include "core/array.h"

namespace china::detail {

// Line colours of up to seven lines of a panel (sites 1 to 7, RCS groups 1 to 4).
inline constexpr int kColours[7] = {9, 13, 2, 12, 11, 10, 15};
inline constexpr int kThick = 6;   // lines drawn thick above this many series
inline constexpr int kSmooth = 50; // stiffness (years) of the smoothed curves

// Values, counts and flags of rows 1..n of the slot set to 0.
void clear_rows(int slot, int n);
// A slot without data: first position n + 1, last 0, length 0.
void none_yet(int slot, int n);

// Moves a group mean by year (study::group_mean, row 1 = cfy(slot)) to the positions of a
// chronology whose first year is `first` and length `n`: cfy and cly become positions, and rows
// outside 1..n are left out. An empty group becomes none_yet(slot, n).
void to_positions(int slot, int first, int n);

// Rows first..last of slot `from` replaced in slot `to` (may be `from`) by their `years`-year
// spline over the flagged rows (a row without a value takes the fit of the next one); counts and
// flags of those rows copied. Nothing for first > last.
void smooth_rows(int from, int to, int first, int last, int years);

// The rows of slot s (positions of slot 1) from the later of cfy(s) and the position of year
// `lo` to cly(s); false when there are none.
bool rows_from(int s, int lo, int& from, int& to);

// Rows from..to of slot s against slot 1's years, thick/thin by the counts of slot c at the
// same rows, in `colour`.
void thick_line(int s, int c, int from, int to, int colour);
// Rows from..to of slot s against slot 1's years as one line broken at rows without a value,
// in `colour`.
void plain_line(int s, int from, int to, int colour);

// A text at page position (x, y) in a colour; trailing blanks dropped.
void text(std::string_view t, int x, int y, int colour);

} // namespace china::detail
