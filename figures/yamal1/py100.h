// Entry 20 "(20) PY10 100yr PY compare": the three regional sets (k = 1 Yamal ring widths
// "../../raw/yam/yml-all.raw", 2 Polar Urals ring widths "../../raw/polar/polar.raw", 3 their
// densities "../../raw/polar/polarxs.mxd") with every series detrended by a 100-year spline.
//
// Slots: k the chronology as the engine leaves it; k + 3 the same as z-scores (mean and
// standard deviation, divisor n - 1, over every row of the years all three share, F to L), from
// F to the chronology's own last year: cfy F, cly cly(k), values and depths (flags 0).
#pragma once

namespace yamal1 {

// The study; idt stays 100. A missing regional file, or a common period of fewer than two years
// or without spread, ends it (no figure).
void py100_comp();
// Slots 4 to 6 in two stacked panels, the first and the second half of their rows (the middle
// row in both when their number is odd), each slot drawn over at most its own rows.
void py100_compd();

} // namespace yamal1
