// Correlations of a chronology with the mean temperature of every season of 1 to nl
// consecutive months centred on each month, against twelve monthly series of the climate store.
//
// A season of centre month m and length l covers the months m - l/2 .. m - l/2 + l - 1 (l/2
// truncated); a month below 1 is that month + 12 of the previous year, above 12 that month - 12
// of the following year. A year's season value is the mean of its months present; a season
// reaching into the previous (following) year has none in the common period's first (last)
// year. Table value: 100 x the correlation to the nearest integer, halves away from 0; -999
// with fewer than 5 years.
//
// Block lines: 12 lines (3I6,6F8.1) month series, first and last year of the file, first six
// values after the alignment; an empty line; 12 lines (A3,8I4) month and its values.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace study {

// One table of the current slot cf against the twelve month series 12 f - 11 to 12 f of the
// climate store (aligned here on their earliest first year, within the store's years):
// out(m, l) for nm centre months and nl lengths. The block lines go to `lines`. A common period
// under 20 years shows "Insufficient data" (after, when `tell_span`, the line (4I6) of the
// chronology's last year, the first series' last year, cf and that series) and returns false.
bool seasons(int f, int nm, int nl, core::Mat1<int>& out, std::vector<std::string>& lines,
             bool tell_span = false);

// The months of a season, relative to its year (below 1 previous year, above 12 next year).
std::vector<int> season_months(int m, int l);
// A correlation in hundredths, halves away from zero.
int hundredths(double r);
// The colour class of a table value: value / 10 truncated, within 1..8; 0 for -999.
int season_class(int v);
// The fill colour of a class: 1..8 colours 10, 2, 14, 6, 4, 12, 13, 5; class 0 (no value) 7.
int season_colour(int k);

} // namespace study
