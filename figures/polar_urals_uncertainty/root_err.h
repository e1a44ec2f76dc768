// Chronologies with and without root samples (entries 64 and 65): the one-curve signal-free RCS
// chronology of a Polar Urals set (k 1: "../../raw/ural/polarmav.raw", k 2:
// "../../raw/ural/urals.raw") and of the same set less its roots ("..._nor.raw"), as z-scores
// over the years from 1600, with their spread, two standard errors and 50-year splines, the
// no-root results moved to the years of the with-root chronology, written to "zzz.prn".
//
// Slots (j 1 with roots, 2 without; rows on the years of slot 1 after the alignment):
//   j      the chronology as z-scores; num(., j) its sample depth
//   j + 2  the spread of the indices by year over the chronology's standard deviation
//   j + 4  two standard errors: slot j + 2 / (sqrt(n) / 2), 0 where n is 2 or less
//   j + 6  the 50-year smoothing spline of slot j
// "zzz.prn": per row from slot 1's first year over both spans, (3I6,6F8.3) year, both depths,
// slots 1 to 6.
#pragma once

namespace yamal2 {

// The study of pair k (1; any other value gives 2). A missing raw file ends it with the set's
// message. A no-root set beginning before the with-root set loses its earlier years, with one
// message.
void polu_err(int k);

// Three panels: both chronologies over their sample depths, their splines, their two standard
// errors; thick where more than 3 series. Nothing when the study did not finish.
void polu_errd();

} // namespace yamal2
