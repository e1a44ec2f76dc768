// Entry 54: how the variance of the regional chronologies and of their summer temperatures
// divides between the frequency bands, and how much of each temperature band each chronology
// band explains.
//
// Slots after expvdat (f = 1..3, all in the rows of slot f): f the chronology (two-curve
// signal-free RCS, normal-distribution indices); 3 + f its z-scores over all rows, 6 + f / 9 + f
// / 12 + f their high / band / low pass; 15 + f the z-scores over 1883 to its last row, 18 + f
// / 21 + f / 24 + f their high / band / low pass; 99 work. Summer series as z-scores
// (read_yclim(1)); series k goes with set k.
//
// "PY_Clim.dat": a heading (6X,4A24), "  Year" and four times "  JJ-Yam  JJ-Pol JJA-MXD", then
// per year of summer series 1 (I6,12F8.3) series 1-3, their high (13-15), band (10-12) and low
// (4-6) passes (-999.000 where none), and an empty line.
//
// "ClimVar.prn": nine blocks of (2I6,4F8.2,"  ",A20) lines, first and last year of the period,
// then r squared (Pearson) of each band with the whole, their sum and the name; the proportion
// blocks each r squared over their sum and 1.00. Blocks 1-2 the chronologies over 872-2005
// (stand::cov), 3-4 over 1883-2005; 5-6 the temperatures, 7-8 each temperature against the
// chronology's bands (2I6,5F8.2 / 2I6,8X,4F8.2), 9 each temperature band against the same
// chronology band (A18 label: chronology name (9), " v ", season (6)); blocks 5, 7 and 9 over
// the years the temperature has a value (stand::covmiss). Periods are clamped to the rows a
// series has. An r that could not be formed (fewer than 5 years) prints -9.99, as do its line's
// sum and proportions.
#pragma once

namespace yamal1 {

// The study: labels, expvdat, "PY_Clim.dat" and "ClimVar.prn"; cnam(40) names the method.
void expvrep();
// The slots and summer series above; idb back to 1 at the end. False when an input was missing
// (the study ended).
bool expvdat();
// The 4 by 3 grid: rows all frequencies, high, band and low pass, chronology (colour 9) against
// temperature (colour 12). Draws nothing unless expvrep was the last climate study and ran to
// its end.
void expvrepd();

} // namespace yamal1
