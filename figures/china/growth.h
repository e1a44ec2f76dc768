// Growth-rate groups of the Qinghai site group (entries 63 to 65): the trees sorted by growth
// rate and split into four groups, compared under one signal-free RCS curve (63), one against
// four engine curves (64) and by cambial age without signal-free processing (65). Each study
// leaves "zzz.prn" empty.
//
// Slots used as tables (row j of a year table = year cfy(1) + j - 1):
//   63: 1 chronology (50-year spline); 2-5 mean raw width by ring number of groups 1-4, 10 of all
//       trees; 6-9 mean index by year row of groups 1-4 (cfy, cly their first and last row,
//       50-year spline); 11 the count of present indices by year row.
//   64: 1 one-curve, 2 four-curve chronology (both 50-year splines); the engine's curves and
//       curve-group chronologies of the four-curve run.
//   65: 1 chronology; 4-7 mean index by cambial age of groups 1-4 (50-year spline), 9 of all trees
//       (unsmoothed); 8 mean raw width by age (50-year spline).
#pragma once

namespace china {

// Growth group (1 slowest to 4 fastest) of sort position i among n series: 1 + 4 i div (n + 1).
int growth_group(int i, int n);

void bbb_fs();
void bbb_fsd();
void bbb_fs2();
void bbb_fs2d();
void bbb_fs3();
void bbb_fs3d();

} // namespace china
