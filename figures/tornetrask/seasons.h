// Correlations of two Tornetrask chronologies (the first two of an index file: ring width,
// density) with the mean temperature of every season of 1 to 8 consecutive months centred on
// each month, against the Abisko (to 2008) and Bottenviken records; table "S19.col" and a
// figure of four grids of coloured boxes (box geometry in "zzzz.prn"). Also a one-panel drawing
// and a reader of June-July and June-August temperatures with their band-pass parts, which no
// entry uses.
//
// A season of centre month m and length l covers the months m - l/2 .. m - l/2 + l - 1 (l/2
// truncated); a month below 1 is that month + 12 of the previous year, above 12 that month - 12
// of the following year. A year's season value is the mean of its months present; a season
// reaching into the previous (following) year has none in the common period's first (last)
// year. Table value: 100 x the correlation to the nearest integer, halves away from 0; -999
// with fewer than 5 years.
//
// Tables in the slots' count array: value (m, l) of slot c against climate file f at
// num(20 f + m - 1, 20 c + l - 1).
//
// "S19.col", per slot c = 1, 2 and file f = 1, 2: (A20,2X,A60) slot name and file; 12 lines
// (3I6,6F8.1) month series, first and last year of the file, first six values after the
// alignment; an empty line; 12 lines (A3,8I4) month and its eight values; an empty line.
// "zzzz.prn": per box (10I6) length, month, colour class (0 for -999), value, left, right,
// bottom, top; 384 lines.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

#include "figures/common/season_grid.h"
#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// What the drawing routine finds: the study ran to its end.
inline bool& season_ready = data.season_ready;

// The study; false when an input was missing or a common period too short (the study ended).
bool season();

// One table of the current slot cf against climate file f (its month series 12 f - 11 to
// 12 f, aligned here on a common first year): out(m, l) for nm centre months and nl lengths.
// The block lines after the header go to `lines`. False after "Insufficient data" when the
// common period is under 20 years.
bool seasons(int f, int nm, int nl, core::Mat1<int>& out, std::vector<std::string>& lines);

// Draws the four tables from num and the titles cnam(5..8); writes "zzzz.prn".
void seasond();

// One table in one panel (values at num(9 + m, 9 + l)), titled wnam(1) and metn(1).
void season2d();

// Writes the empty report "zzzm.prn", then reads "../../raw/torn/supp/swed1816.raw" (tenths of
// a degree) with study::read_summer: series 1 and 2 June-July, 3 June-August (degrees C), with
// flag not 0 as z-scores, and their band parts in series 4 to 15. False when the file could not
// be read (the study ended).
bool read_tclim(int flag);

// The months of a season and a correlation in hundredths: the rule shared with other sets.
using study::hundredths;
using study::season_months;
// The colour class of a table value: value / 10 truncated, within 1..8; 0 for -999.
int season_class(int v);

} // namespace vantle
