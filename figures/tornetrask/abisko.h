// The Tornetrask two-curve RCS chronologies against the Abisko temperatures: ring width against
// July, density against April to August, each scaled to mean 0 and standard deviation 1 over
// the climate years ("matched to climate") and over the years from 600 on, each also smoothed
// by a 100-year spline; table "S20.col" and six panels. Runs the standard-error study with two
// curves first (slots 1 to 9, "S16.col").
//
// Climate series after the study (values in degrees C, then z-scores over the present values
// of the years up to 2008 or the file's last year, the earlier; missing values stay -999.0):
//   1  "July Temp"           July / 10, over July's years
//   2  "April-August Temp"   the mean of the April to August values present, / 10, over the
//                            union of the five months' years
// Slots, for the chronology slot s = 1 (with climate series 1) and s = 7 (series 2), rows as
// slot s, missing rows 0:
//   s + 20  slot s scaled to mean 0, SD 1 over its present rows in the climate series' years
//   s + 21  100-year spline of s + 20
//   s + 22  slot s scaled to mean 0, SD 1 over its present rows from the year 600 on
//   s + 23  100-year spline of s + 22
//
// "S20.col": per chronology seven title lines and rows (2I6,5F8.3) of year, count, slots s,
// s + 2, s + 21, s + 23, s + 20; then "Mean July", "Mean April-August" and rows (I6,2F8.3) over
// the years of either climate series, -999.000 where a series has no value.
#pragma once

#include <array>

#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// What the drawing routine finds: the study ran to its end; the scalings of chronology k
// (1 ring width, 2 density) over the climate years and from 600 on could be formed.
inline bool& abisko_ready = data.abisko_ready;
inline std::array<bool, 3>& abisko_matched = data.abisko_matched;
inline std::array<bool, 3>& abisko_long = data.abisko_long;

// The study; false when an input was missing (the study ended).
bool vantle5();

// Empties the climate store and reads the Abisko monthly temperatures (choice 1, the only
// file there is) into climate series 1 (July) and 2 (April to August) as above, before any
// cut or z-score. False (the reader has said why) when the file could not be read.
bool read_aclim(int choice);

// Draws the six panels from slots 1, 3, 7, 9, 21, 22, 24, 27, 28, 30 and climate series 1, 2.
void vantle5d();

} // namespace vantle
