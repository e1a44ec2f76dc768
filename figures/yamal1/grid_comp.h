// Entry 48: the temperature record of the 5-degree grid box centred on 67.5N 67.5E, built from
// the seven monthly grid-box files of the box and its neighbours (tenths of a degree, -999
// missing), box b in this order:
//   1 4vT67.5N67.5E.dat (the central box)  2 4vT62.5N67.5E.dat  3 4vT62.5N72.5E.dat
//   4 4T67.5N62.5E.dat  5 4T67.5N72.5E.dat  6 4T72.5N67.5E.dat  7 4T72.5N72.5E.dat
// all in "../../raw/yam/clim/". The central box's missing months are filled from the two boxes
// to its south (2, 3), each rescaled to the central box over 1900-1940.
//
// Climate store afterwards: series 12 (b - 1) + m is month m of box b, the central box's months
// infilled. Bank slot m (m = 1..12): month m's correlations (crn) and span lengths (num) between
// boxes r and c at row 12 (c - 1) + r (the diagonal 0). metn(1..7) the inputs, metn(8) the
// adjusted file.
//
// "PY_Clim.prn": per file a heading and per series (4I6,"  ",A20) first and last year, years,
// years with a value, name, then an empty line; per month the month and " (Cross correlations -
// 7x Counts - 7x values)" (A3,A54), seven lines (7I4,7F7.2,"  ") of span lengths and
// correlations, an empty line; "Infilling Report"; per month an empty line, the heading of the
// base statistics (3X,6F6.1) mn1 mn2 mn3 sd1 sd2 sd3 (-999.0 where a box has fewer than two
// years with values or no spread: no infill from it), an empty line, "  Year  Insert     67E
// 72E" and per missing year of the central box (I6,3F8.1) the year, the insert and the two
// southern values (-999.0 where missing).
//
// Adjusted file "../../raw/yam/clim/AdjvT67.5N67.5E.dat", replaced each run: a header
// (A48,8X,2I4) " T67.5N  67.5E  QORTEM4  Temperature Anomaly Adj", first and last year, then
// a row (I4,12I5) per year, January to December in tenths to the nearest integer (halves away
// from zero), -999 where a month has no value; the years are the union of the central box's
// twelve month spans.
#pragma once

namespace yamal1 {

// The infilling study: reads the seven boxes (a missing one ends the study), writes
// "PY_Clim.prn" and the adjusted file. A failed open or write of the adjusted file shows its
// error box ("Open ", "Write1 " header, "Write2 " rows) and ends the study; the infilled store
// stays.
void grid_comp();

} // namespace yamal1
