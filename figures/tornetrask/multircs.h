// Multi-curve RCS by growth rate (entries 63, 48, 49): one raw data set detrended with one RCS
// curve and with its series split by growth rate into two (variants 1, 2) or three (variant 3)
// groups, each with its own curve; table of the curves by age and the chronologies by year
// ("Fig3.col", "S10.col", "S11.col"), three panels.
//
// Variant 1: "../../raw/torn/S88G1112A.mxd"; 2: "../../raw/torn/S88G0812.raw"; 3:
// "../../raw/torn/alltrw.raw". Slots: 1 one curve, 2 two curves, 3 and 4 their 100-year
// splines, 8 (variant 3) the 100-year spline of the three-curve chronology.
#pragma once

namespace vantle {

// The study of variant 1, 2 or 3.
void irv_12rcs(int variant);
// Its three panels: RCS curves by ring age, group and final chronologies, smoothed chronologies.
// Draws nothing unless the study last ended with its results.
void irv_12rcsd(int variant);

} // namespace vantle
