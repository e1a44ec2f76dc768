// High and low trees of DLH and GM (entry 43): the trees split at 3800 m (GM's all stand at
// 3400 m), each group's mean signal-free index by year on the 60-year-spline signal-free
// chronology, and each tree's correlation with the high group's mean, reported in "zzz.prn".
//
// Slots (rows of slot 1): 1 the chronology; 2 and 3 the high and the low group's mean
// signal-free index with its count. Rows 1..nc (series): 20 the correlation of a high tree, 21
// of a low tree (the other 0); okc(i, 20) 1 where the tree has an altitude (the others are left
// out of the groups and the report).
#pragma once

namespace china {

inline constexpr int kHighAbove = 3800; // m: a tree above this is high
inline constexpr int kGmAltitude = 3400;

void bbb_alt9();
void bbb_alt9d();

} // namespace china
