// The final chronologies of the Qinghai site group (entries 50, 51).
//
// chron1 reads the merged file of all sites and standardises it three ways (signal-free RCS:
// one curve, four curves, four curves with a normal-score chronology) into slots 1, 3, 5; the
// report "zzz.prn" lists them by year ("  Year Count    1RCS    4RCS  Normal", "(2I6,3F8.3)")
// before each becomes z-scores over its flagged years of -1000 to 1600 (applied to every year),
// smoothed (50 years) into slots 2, 4, 6. Legends in cnam(40..42).
//
// chron2 reads the seven sites: slot 1 the four-curve normal-score chronology with each site's
// mean index in slots 3 to 9 (bbb_group1), slot 29 the one-curve chronology, and each site read
// alone for its two-curve chronology: its 50-year spline at slot 1's positions in slots 41-47,
// its depths in slots 31-37 (cfy/cly/cyr its first and last position and count), their depth-
// weighted mean in slot 38. Slots 58, 59, 60 are the splines of 38, 29 and 1. The report
// "zzz.prn" lists slots 1 to 40: "  Slot First  Last   Len", then number, first, last, length.
#pragma once

namespace china {

void chron1();
void chron1d();
void chron2();
void chron2d();

} // namespace china
