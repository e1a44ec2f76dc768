// Entries 5 "( 5) Fig4 Yamal 1-2-norm" and 11 "(11) Fig10 Yamal History": three versions of the
// Yamal collection (k = 1 "yamalad.raw", 2 "yamal_all.raw", 3 "yml-all.raw" under
// "../../raw/yam/") each standardised by signal-free RCS three ways, as z-scores over the years
// 1 to 1600 (mean over 1600 years, variance over 1599, whatever years lack data).
//
// Slots, on calendar-year rows: k the one-curve chronology of version k (its counts cleared over
// the 50 rows after its last row), k + 6 the two-curve one, k + 12 the two-curve normal-score
// one; k + 3, k + 9, k + 15 their 50-year smooths. cnam(1..3) the files, cnam(21..26) the Fig10
// titles, cnam(40..42) the legends.
#pragma once

namespace yamal1 {

void yam_his();
// Entry 5: version 3 from -500, 1901-2006 beside it, and 1801-2006 unsmoothed.
void fig4d();
// Entry 11: the three versions from year 1, smoothed, then from 1800 unsmoothed.
void yam_his4d();

} // namespace yamal1
