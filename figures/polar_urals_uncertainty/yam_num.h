// Sample depth of the Polar Urals and Yamal data sets (entry 31): present rings per calendar year
// of twelve raw files, all on the years of the last ("Yamal 2012"), written to "zzz.prn" and drawn
// as seven panels of filled counts (cores in colour 7, mean trees in colour 11, stretches of
// fewer than 10 mean trees in colour 12).
//
// Slots 1 to 12: num(p, k) the count of data set k at position p, the year cfy(12) + p - 1;
// cfy(k), cly(k) of slots 1 to 11 are its first and last positions on that axis, cyr(k) its own
// number of years. "zzz.prn": per data set (I2,2X,A20,2X,A40) number, label, path; an empty line;
// (5X,12I5) 1 to 12; per position (13I5) its year and the twelve counts.
#pragma once

#include "core/array.h"

namespace yamal2 {

// The study. A missing data set ends it with the set's message. Years before the axis's first
// are left out with one message.
void yam_num();

// Seven panels from year 601 (or the axis's first year when later). Nothing unless yam_num ran to
// its end.
void yam_numd();

// Fills the area under counts(1..n) over years(1..n) down to 0 in the current colour: the polygon
// (years(1), 0), (years(1), counts(1)), ..., (years(n), counts(n)), (years(n), 0).
void rlsolid(int n, core::Span1<const int> counts, core::Span1<const double> years);

} // namespace yamal2
