// Three Tornetrask RCS chronologies as z-scores with a band of two standard errors: ring widths
// of 650 and of 130 trees and the adjusted densities, with one RCS curve (table "S15.col") or
// two ("S16.col"), drawn as three stacked panels.
//
// Slots, for file k = 1, 2, 3 and s = 3k - 2 (row r the year cfy(s) + r - 1, rows 1..cyr(s)):
//   s      the chronology as z-scores over its present rows (mean 0, divisor n - 1)
//   s + 1  the year's spread / the chronology's standard deviation
//   s + 2  two standard errors (spread / sqrt(count)) / the chronology's standard deviation
// The spread is the standard deviation of the series' indices in the year, for ring widths
// divided by the chronology's value of the year (0 where that value is 0). A row without rings
// (count 0) is missing: 0 in all three slots, no band and a gap in the curve. A chronology of
// fewer than 2 present years or without spread is not z-scored: a message, its panel empty
// and no rows under its label in the table.
//
// "S15.col" / "S16.col": the line "  Year Count  Zscore  StdDev   Error", then per chronology its
// label (A20) and one row (2I6,3F8.3) per year: year, count, slots s, s + 1, s + 2.
#pragma once

#include <array>

#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// What the drawing routine finds: the study ran to its end; chronology k was z-scored.
inline bool& tcomp_ready = data.tcomp_ready;
inline std::array<bool, 4>& tcomp_done = data.tcomp_done;

// The three raw files into cnam(1..3) and the panel labels into wnam(21..23).
void tcompx();

// The study: variant 1 one RCS curve ("S15.col"), any other two ("S16.col"); the title goes to
// cnam(40), the table name to wnam(30). False when an input was missing (the study ended).
bool tcompc(int variant);

// Draws the three panels from slots 1 to 9, wnam(21..23) and cnam(40).
void tcompcd();

} // namespace vantle
