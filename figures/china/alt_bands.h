// Altitude classes of DLH, HYG, QF and ZMSX (entry 41): the trees with an altitude ranked by it
// and cut into four classes (the first three of q = (n + 3) div 4 trees each, the fourth the rest),
// each class's mean signal-free index by year on the 60-year-spline signal-free chronology of
// slot 1. Slots: 3 to 6 classes 1 to 4 (rows of slot 1; cfy, cly their first and last row, cfy
// beyond the last row and cly 0 for an empty class); row i of 20 the altitude of series i (okc 1
// where it has one), rows 1.. of 21 the altitudes sorted with the series in its counts.
//
// Germination by altitude at DLH (entry 42): slot 1 the four-curve signal-free RCS chronology of
// DLH replaced by its 100-year spline; row i of slot 20 the altitude of series i (okc 1 where it
// has one). The figure draws the chronology on the altitude scale and each tree at its pith year
// and altitude, coloured by its age class.
//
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

// Class (1 to 4) of rank j among n ranked trees.
int alt_class(int j, int n);

void bbb_alt2();
void bbb_alt2d();
// Age class (1 to 6, 400 years each, the last open) of a tree of `age` years.
int age_class(int age);

void bbb_alt8();
void bbb_alt8d();
void bbb_alt9();
void bbb_alt9d();

} // namespace china
