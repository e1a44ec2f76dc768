// Set 9's long northern records: the Tornedalen summer temperature (entry 88) and the Tornetrask
// and Finnish Lapland 10-year-spline signal-free chronologies with their 20 lowest years
// (entries 89 index values, 90 first differences).
//
// Climate store after plot7000t (row i = year mfy(1) + i - 1 for all four):
//   1  June-to-August mean, degrees C (months present; -999.0, flag 0 in a summer without any)
//   2  its 10-year high-pass (series 1 less its 10-year spline over the present years)
//   3, 4  series 1 and 2 as z-scores over their present years (SD with n - 1)
//   5 to 12  May to December as read (tenths of a degree)
// Bank after plot7000 (rows of slots 3 to 6 on slot 2's year grid, all 10000 cleared first):
//   1, 2  Tornetrask, Finnish Lapland chronologies; 3, 4 their values (or first differences) on
//   slot 2's grid, counts copied, flag = count > 2; 5, 6 markers: 0 on the 20 lowest of 3, 4.
// Reports: "Tornedalen.prn" (four header lines, then (I6,4F8.3) per year, -999.000 where the
// summer has no month) and "Torn_Finn.prn" (the 20 lowest of each, the spans, the year table).
#pragma once

namespace scand {

void plot7000t();
void plot7000td();
// Variant 2: first differences; any other value: index values.
void plot7000(int variant);
void plot7000d(int variant);

} // namespace scand
