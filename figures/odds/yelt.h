// Entry 20 "(20) Yelt Neg Exp table": how often negative-exponential detrending fits its curve
// in 23 files of one collection ("../../raw/div/Yelt2/", names in cnam(1..23)), without and
// with signal-free passes, and how steep each chronology is since 1930.
//
// Row f (file f, signal-free off) and row 23 + f (on) hold in num of slots 25-30 the series read,
// those with a horizontal line (curve code 5), a negative exponential (2), a falling line (4), a
// spline (a negative code) and the horizontal share in whole percent; crn(row, 25) the slope
// (index per year) of a least-squares line over 1930 (or the first year, when later) to the
// earlier of the last year and 2007, where that is more than 20 years; slot f file f's
// chronology. The table goes to "zzz.prn" (53 lines; a row without a slope leaves the field
// blank).
#pragma once

namespace odds {

void yelt_nexp();

} // namespace odds
