// High- and low-pass error of the Tornetrask MXD and TRW chronologies (entry 55): each data set
// gets a two-curve signal-free RCS chronology; every series' indices are split by a 10-year
// spline into a low pass and a high pass, whose means, spreads and standard errors per year are
// set beside the chronology's own standard error, all in units of the chronology's standard
// deviation. Table "S17.col"; six stacked panels with two-standard-error bands.
//
// Slots (base b = 1 for MXD, 8 for TRW): b chronology, b + 1 low-pass mean, b + 2 high-pass
// mean, b + 3 / b + 4 low / high spread, b + 5 / b + 6 two standard errors of low / high pass,
// 20 + k (k = 1 MXD, 2 TRW) two standard errors of the chronology. Slots b + 7, b + 8 hold N and
// N - 1 after the split (for MXD overwritten by the TRW set).
#pragma once

namespace vantle {

// The study: reads "../../raw/torn/S88G1112A.mxd" and "../../raw/torn/alltrw.raw", fills the
// slots above, the panel titles cnam(21..23), cnam(28..30), and writes "S17.col".
void torn_complp();
// The split and the per-year sums for the store as the last detrending left it and slot cf:
// the low pass (10-year spline of each series' indices dx, all rings) into ax, the high pass
// dx - ax into fx; over the present rings of year row t (N = num(t, cf)): slot cf + 1 mean
// low pass, cf + 2 mean high pass (N > 0), cf + 3 / cf + 4 their spreads (N > 3, else 0),
// cf + 5 / cf + 6 the sums of squares, cf + 7 N, cf + 8 N - 1.
void torn_comlp();
// TRW spreads relative to their level, in the rows of base slot b with N > 3: slot b + 3 / slot
// b + 1, slot b + 4 / (1 + slot b + 2), the chronology's spread xcsd(t, 12) / slot b; a divisor
// of 0 gives 0.
void torn_relative(int b);
// The six panels: MXD chronology, low and high pass, TRW likewise, each over its error band,
// from the year 800 on. Draws nothing unless the study last ended with its results.
void torn_complpd();

} // namespace vantle
