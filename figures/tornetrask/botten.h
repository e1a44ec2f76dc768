// May to August temperature reconstructed from the Tornetrask two-curve RCS chronologies of
// ring width and density by fixed linear calibrations, with bands of two standard errors and a
// 10-year low pass, beside the Bottenviken instrumental record; table "Fig5.col", five panels.
//
// Slots (row r the year cfy(1) + r - 1 for slots 1, 2, 3, 7; cfy(4) + r - 1 for 4, 5, 6, 8):
//   1 / 4  reconstruction in degrees C: a x index + b
//   2 / 5  upper band: the reconstruction's mean + 2 a x standard error of the year
//   3 / 6  lower band: the mean - 2 a x standard error
//   7 / 8  10-year spline of slot 1 / 4 over its present rows
// A row without rings (count 0) is missing: 0 in every slot, no band and a gap.
// Climate series 1: the mean of the May to August values present each year ("May-August
// Temp", -999.0 and flag 0 in a year without any), over the union of the four months' years.
//
// "Fig5.col": per chronology five title lines, then rows (2I6,3F8.3) of year, count,
// reconstruction, two standard errors in degrees C, low pass; then "Bottenviken, Mean May to
// August" and rows (I6,F8.3); last the line ("RMSerror MXD=",F8.3,"  TRW=",F8.3). An RMS error
// is taken over the years where both the seasonal value and the reconstruction exist; none
// gives -999.000.
#pragma once

#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// Degrees C per index unit and at index 0.
inline constexpr double kTrwSlope = 2.77038, kTrwIntercept = 7.14188;
inline constexpr double kMxdSlope = 9.40524, kMxdIntercept = 0.55748;

// What the drawing routine finds: the study ran to its end.
inline bool& botten_ready = data.botten_ready;

// The study; false when an input was missing (the study ended).
bool botten();

// Draws the five panels from slots 1 to 8 and climate series 1.
void bottend();

// Root-mean-square difference between climate series 1 and chronology slot s over the years
// where both have a value; -999.0 when there are none.
double rms_error(int s);

} // namespace vantle
