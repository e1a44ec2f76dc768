// Entries 75 "(75) PY21 Running mean" and 76 "(76) PY22 Running St.Dev": the two-curve
// signal-free RCS normal-distribution chronologies of Yamal ring widths (slot 1), Polar Urals
// ring widths (2) and densities (3), and the combined "Yamalia" ring-width chronology (4, the
// mean of the Yamal and Polar ring-width indices of their own runs), with their running means
// and standard deviations over 25, 50 and 100 years.
//
// Running slots of chronology k, on the rows of slot k (row r is the year cfy(k) + r - 1):
//   8 + k, 16 + k, 24 + k   the 25-, 50- and 100-year running means; cfy and cly their first and
//                           last row with a value (13 and n - 12, 26 and n - 24, 51 and n - 49)
//   12 + k, 20 + k, 28 + k  the running standard deviations (divisors 24, 49, 99) on the same
//                           rows; cfy the first row drawn (r0 + 13, r0 + 26, r0 + 51, r0 being
//                           the first row of slot k with more than 3 series, n + 1 when none),
//                           cly the last row of the matching mean slot
// Every other row holds 0; cyr is cly - cfy + 1 (0 when negative).
//
// "zzz.prn":
//   "Correlation Yam-Yamalia" (2I5,F8.3)  first year, last year, r of slots 1 and 4 over the
//                                         years both hold up to 2005, then over 900-2005
//   an empty line
//   (4I6) per chronology: k, cfy, cly, cyr
//   per chronology: (A10) its label's characters 4-13, then, when it is longer than 50 years,
//   for the rows 51, 61, ... (I5,I4,3F7.2,6A18): year, depth, the 25-, 50- and 100-year running
//   means, and the highest and then the lowest running mean of each length within its window
//   about the row (I6,2F6.2: year, mean, deviation; the earliest of equal ones), reported where
//   it lies above 0.3, 0.2, 0.1 (below minus them), else 18 blanks.
#pragma once

#include <string>
#include <vector>

namespace yamal1 {

// The running means and standard deviations of chronology slot k (1..4) into its six running
// slots.
void running_windows(int k);
// The table of extremes of chronology k from its running slots: its label line, then its rows.
std::vector<std::string> extremes_table(int k);

// The study; idb is 1 again at its end. A missing regional file ends it (no report, no figure).
void runmn();
// The running means in four panels, one per chronology.
void runmnd();
// The running standard deviations in four panels.
void runmn1d();

} // namespace yamal1
