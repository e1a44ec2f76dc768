// Entries 9 "( 9) Fig8 All Three detail", 77 "(77) PY23 Early Yamal detail" and 78 to 80 "(78) PY24
// Yamal TRW", "(79) PY25 Polar TRW", "(80) PY26 Polar MXD": the regional sets (k = 1 Yamal
// "../../raw/yam/yml-all.raw", 2 Polar TRW "../../raw/polar/polar.raw", 3 Polar MXD
// "../../raw/polar/polarxs.mxd") as two-curve signal-free RCS normal-distribution chronologies
// (idb 2, left at 1 again), drawn in close-up windows of about 300 years.
//
// py25 and py28(k): slot 1 the chronology of the Yamal set (py25) or set k, slot 2 its 50-year
// smoothing (the engine's smoothed column 12), values only, on slot 1's rows. py28 also writes
// the chronology as the Tucson chronology file wnam(1) ("YamalTRW2013.crn", "PolarTRW2013.crn",
// "PolarMXD2013.crn": the label's characters 1-5 and 7-9, then "2013.crn") in hundredths, 9990
// with count 0 where no series, type "RCS"; wnam(20) its label.
//
// fig8: slot k the chronology of set k (cnam(1..3) the files, wnam(20..22) the labels); slots 2
// and 3 keep their own first and last year, length, counts and flags, but their values are
// moved to slot 1's rows (row r = year cfy(1) + r - 1; years before slot 1's first row are
// dropped, rows before a set's own first year keep what they held).
//
// The figures draw each chronology only over the years it has within a window.
#pragma once

namespace yamal1 {

void py25();
void py28(int k);
void fig8();

// Five 300-year panels of the Yamal chronology and its smoothing, -700 to 799.
void py25d();
// Four 300-year panels ending with the chronology's last year; a window that would begin before
// its first year shows its first 300 years.
void py28d();
// The three chronologies in the windows 900-1200, 1200-1500, 1500-1800 and 1706-2006, kept in
// rows 1-8 of slot 10's counts.
void fig8d();

} // namespace yamal1
