// The three regional chronologies (two-curve signal-free RCS: Yamal ring widths, Polar Urals
// ring widths and maximum densities, "../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
// "../../raw/polar/polarxs.mxd") compared band by band and by correlation.
//
// Entries 27 to 29 (pycrns): normal-distribution chronologies, set k in slot k as z-scores over
// 900-2005 (the period clamped to its rows), then k + 3 its 100-year low pass, k + 6 the rest,
// k + 9 the 15-year band pass, k + 12 the high pass (differences; all in the rows of slot k).
//
// Entries 22 to 24 (compnorm): one set, its ratio chronology in slot 1 and normal-distribution
// chronology in slot 2 (same store); bands 3/4 low pass, 5/6 rest, 7/8 band pass, 9/10 high pass
// (ratios for the odd slots, differences for the even ones); every slot centred on its mean over
// the flagged rows of its chronology and divided by that chronology's standard deviation.
//
// Entries 25 and 26 (py_corr): slot 5 rows 1-3 the correlations of the pairs (1, 2), (1, 3),
// (2, 3) over the common 1100 years F..L (L the earliest last year; F clamped to the latest
// first year); slots 6-8 their 50-year running correlations, row r for the window starting in
// F + r - 1, placed at its year + 24 (cfy F + 24, cly L - 25). "zzz.prn": the three correlations.
#pragma once

namespace yamal1 {

void pycrns();
// Pair p (1: sets 1 and 2; 2: 1 and 3; 3: 2 and 3) in four bands from 900 to 2005.
void pycrnsd(int p);

// set: 1..3.
void compnorm(int set);
// Ratio against normal-distribution chronology in four bands.
void compnormd();

// kind 2: normal-distribution chronologies; otherwise ratios.
void py_corr(int kind);
// What py_corr does after its three runs: the correlations of slots 1 to 3 into slots 5 to 8
// and "zzz.prn".
void pair_correlations();
// The running correlations against the 1100-year ones, one panel per pair.
void py_corrd();

} // namespace yamal1
