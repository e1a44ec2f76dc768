// Which values of a line read by its blanks whose own width changed stay in doubt: the compact and
// Heidelberg readers name those with their year, and say the others only by their line.
#pragma once

#include <vector>

#include "series/parsed.h"

namespace rawfmt {

// Drops from `widths` each value that reads as a value of its series where a blank, not a digit,
// moved it, `values` the series' values (in the unit of WidthRead::value): one within the span of
// the series' other values (those above 0 whose width did not change) that ends late, or ends
// early and would be wider than all of them with its digits put back (a blank lost before a
// narrower value). A digit lost often leaves a value within the span (a series spans tenfold),
// so one ending early stays in doubt where its digit put back makes a value of the series too.
// A value that its neighbours single out (five times below both, or above both: the nearest values
// above 0 whose width did not change) stays in doubt wherever it lies. A true k-th flag of
// `in_doubt`, where given, keeps the k-th of `widths` whatever it reads as; all are kept where no
// other value tells the span.
void keep_width_doubts(std::vector<WidthRead>& widths, const std::vector<double>& values,
                       const std::vector<bool>& in_doubt = {});

} // namespace rawfmt
