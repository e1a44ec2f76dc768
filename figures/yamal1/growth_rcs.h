// Entries 73 "(73) Y14 Yamal Grow 3 RCs" and 4 "( 4) Fig3 2 RCS reset/not": the whole Yamal
// collection ("../../raw/yam/yml-all.raw") sorted by growth rate and standardised by signal-free
// RCS with one curve per growth class, twice: as it comes (run 1, base slot 1) and with the
// trees' means reset against the all-tree curve (run 2, base slot 11, gtr 3 "Mean Single").
//
// Slots of run b (1 or 11): b the final chronology; b + j (j = 1..) the class curves and then
// the all-tree curve by ring age (cfy, cly the curve's first and last age); b + 4 + j the
// class j chronology smoothed at 50 years, on slot b's axis. Entry 73 has three classes (slots
// b + 1 to b + 4 the curves 1, 2, 3, 12; b + 5 to b + 7 the classes' chronologies); entry 4 two
// (b + 1 to b + 3 the curves 1, 2, 12; b + 4 empty; b + 5 to b + 7 the chronologies of curves 1,
// 2 and the final one), and slots 22, 23 the second run's mean index of the slow and the fast
// trees by year of slot 1's axis (estimated rings included), smoothed at 50 years.
#pragma once

namespace yamal1 {

void yml_growth();
void yml_growthd();
void fig3();
void fig3d();

} // namespace yamal1
