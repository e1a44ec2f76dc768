// Which values of a line read by its blanks whose own width changed stay in doubt: the compact and
// Heidelberg readers name those with their year, and say the others only by their line. And a
// value whose field kept its width but which a digit added stands out of its series: the Tucson
// reader names it with its year.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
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

// Whether the value of ring `ring` (from 1) among the first `n` of `values` (whole numbers in the
// file's unit, as written without leading zeros) is written with one digit more than each of its
// neighbours (the nearest values above 0 on each side) and stands five times above each
// (keep_width_doubts' singled out): as a digit doubled into the blank before it leaves it, its
// field's width kept ("3992" for " 392"). False at a series' end: one neighbour tells too little
// (a series' first rings are often its widest).
bool digit_added(const core::Vec1<int>& values, long n, long ring);
// "<file> line <line> - <name>: <year> read as <value>: a digit more than the values beside it and
// five times theirs, a digit may be added", the value in mm.
std::string digit_added_note(std::string_view file, int line, std::string_view name, long long year,
                             double value);

} // namespace rawfmt
