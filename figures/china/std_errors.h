// Standard errors of the low- and high-pass signal-free RCS chronology of the Qinghai site group
// (entries 77 to 80, with 1 to 4 curves): each series' indices split into their 100-year spline
// (low pass, floored at 0.003) and the index over it (high pass); per year the means, the
// coefficients of variation and twice their standard errors, drawn as z-scores from the year
// -1800 with bars of two standard errors; the table goes to "zzz.prn".
//
// Slots (row j = year cfy(1) + j - 1): 1, 2, 3 the mean index, low-pass and high-pass index
// less their means over the years with series, over the index spread s; 4-6 their coefficients
// of variation over s, 7-9 twice the standard errors over s (0 in years of 3 series or fewer);
// 10-12 the sums of squares; 13 the count of series N, 14 N - 1. cnam(40) the title.
#pragma once

namespace china {

// The study with n (1 to 4) RCS curves.
void bcomplp(int n);
// The per-year sums over the detrended store into slots t = cf to t + 13 (t: the means, t + 1
// low pass, t + 2 high pass, t + 3 to t + 5 standard deviations, t + 6 to t + 11 sums and sums of
// squares, t + 12 N, t + 13 N - 1); ax := the low-pass, fx := the high-pass indices.
void bcomlp();
void bcomplpd();

} // namespace china
