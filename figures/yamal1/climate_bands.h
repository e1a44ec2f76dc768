// The three regional chronologies (Yamal ring width, Polar Urals ring width and maximum
// density; two-curve signal-free RCS) split into frequency bands beside the grid box's summer
// temperatures split the same way (entries 50 to 53).
//
// Slots, set f = 1..3 ("../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
// "../../raw/polar/polarxs.mxd"): f the chronology, f + 3 its low pass, f + 6 the chronology
// without it, f + 9 the band pass, f + 12 the high pass; the parts lie in the rows of slot f
// (its first year and length) and their own years, depths and flags are not set.
//
// "zzz.prn" of entries 52 and 53: "CRNs", then per year of June-July series 1 (I6,12F8.2) the
// year and slots 1 to 12; "CRNs" again, then per year summer series 1 to 10 (-999.00 where a
// slot or series has no row or no value).
#pragma once

#include <string_view>

namespace yamal1 {

// The regional sets' files.
inline constexpr const char* kRegional[3] = {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
                                             "../../raw/polar/polarxs.mxd"};

// Reads set f into the emptied store and builds its chronology in slot f (cf := f) with the
// options in force; false when the file is missing (the study ended).
bool regional_chron(int f);
// The three regional chronologies in slots 1 to 3 and the combined Yamal chronology in slot 4,
// all two-curve signal-free RCS normal-distribution chronologies (idb 2, left so); `each`, unless
// null, runs after each regional chronology. False when a file is missing (the study ended, idb
// 1 again).
bool yamalia_chrons(void (*each)());
// The rows of slot f from the year `year` (clamped to its first row) to its last row; false
// when the slot is empty.
bool period_rows(int f, int year, int& from, int& to);
// Mean and standard deviation (divisor count - 1) of slot s over the rows from..to, every row
// counted (fewer than two rows: sd 0).
void slot_mean_sd(int s, int from, int to, double& mean, double& sd);
// v / d, 0 when d is 0.
double ratio(double v, double d);

// The 4 by 3 grid of entries 52 to 54: panel (j, i) shows chronology slot i + slot(j) in colour
// 9 from 1883 to its last year and summer series i + series(j) in colour 12 over its years,
// x 1883-2005, y -2.9 to 2.9, rows named wnam(31..34), curves at line width width(j); `legend`
// draws a panel's texts before its curves.
void band_grid(const int (&slot)[4], const int (&series)[4], const int (&width)[4],
               void (*legend)(int j, int i));

// Entries 50 (k = 1, ratio indices) and 51 (k = 2, normal-distribution indices): the bands of
// the three chronologies over all their rows, the summer series (read_yclim(0)) with the
// June-July low pass centred over its present years. Labels "a) Yamal TRW" .. in wnam(21..23),
// the method title in cnam(40).
void expvar(int k);
// Three chronology panels (high, band and low pass from the year 800) and two summer panels.
void expvard(int k);

// Entries 52 (k = 1) and 53 (k = 2): as expvar, the chronologies and their parts standardised
// over 1883 to their last row (k = 2 before the split; k = 1 after it, each part centred and
// divided by the chronology's standard deviation), the summer series as z-scores
// (read_yclim(1)); writes "zzz.prn".
void climexp(int k);
// A grid of 4 bands by 3 sets, chronology part against temperature part over 1883-2005.
void climexpd();

} // namespace yamal1
