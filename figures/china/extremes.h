// Extreme and volcanic years of the merged Qinghai file (entries 32 and 33), both on the
// 50-year-spline signal-free chronology of "../../raw/bbb/Allm.raw", reported in "zzz.prn":
//   32: the chronology year by year, "*" below 0.8; for four event years each tree's index
//       below (+1) or not below (-1) the chronology, and the trees with a flag sum beyond +-2.
//       Slots: num(1..4, 2) the event years; rows 1..nc of slots 3 to 6 the flags (counts) and
//       the indices (values) of events 1 to 4, 0 where the tree lacks the year.
//   33: from the first year of more than 24 series on, the third of that year's present trees
//       with the lowest and the third with the highest signal-free deviation (index over the
//       chronology, minus 1), their mean deviation that year, and how far apart the two groups'
//       mean series lie over all years. Slots (rows of slot 1): 2 and 3 the low and high group's
//       sum and count in their year; 4 and 5 the mean series of the last year's groups; 7 their
//       absolute difference; okc(., 8) where both have a tree; 8 the count of such rows and the
//       mean difference over them, in the year's row. Slot 1 keeps 1.0 in rows of fewer than
//       4 series.
// Both draw the chronology of slot 1 over its span and from 1800.
#pragma once

#include <string>

namespace china {

inline constexpr int kExtTrees = 430; // trees entry 33 takes
inline constexpr int kEventYears[4] = {1453, 1495, 1641, 1884};

// One line of entry 32's listing: year, sample depth, value, "*" when the value is below 0.8.
std::string volc_line(int year, int count, double value);

void bbb_volc();
void bbb_volcd();
void bbb_sfind();
void bbb_sfindd();

} // namespace china
