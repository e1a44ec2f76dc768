// Limits read back from a stored Urals replicate file (entry 17), and their figure.
//
// boot_read reads the 1001 replicates (all series first, then 1000 resampled) of
// "../../raw/yam/supp/urals.boot", each four blocks as the replicate writer lays them out, the
// header read as (I8,2X,I8,7X,I4): value count, first year (age), replicate number. Chronology
// values (x 1000) stand at row = year + 203 of a table of 2199 rows (years -202..1996), curve
// values at row = age (1..488). Per row: N the replicates whose count block has rings there;
// slot 1 (4 for ages) the mean of those replicates' values; a 0 in replicates 1-1000 counts as
// the rounded mean; with N above 100 the k-th lowest and k-th highest of the 1001 values,
// k = N / 40 to the nearest integer, go to slots 2 and 3 (5 and 6), else both are the mean.
// Slots afterwards (rows no replicate covers hold 0):
//   1 / 4  mean by year row / age (value / 1000); num: the rounded mean x 1000
//   2, 3 / 5, 6  lower, upper limit
//   20 / 21  num: rings per year row / age of replicate 0
// Report "zzz.prn": 220 lines (11I6) row, N of it and the next nine; an empty line; 49 lines
// (11I6) for the ages; an empty line; 2199 lines (4I7) year, slots 1-3 x 1000; an empty line;
// 488 lines (4I7) age, slots 4-6 x 1000.
// A missing file, a header or value that does not read, a block beyond its table or fewer than
// 1001 replicates: one message naming file, replicate and block, and the study ends (nothing
// written, nothing drawn).
#pragma once

namespace yamal2 {

inline constexpr int kReadYears = 2199; // rows of the year table: years -202..1996
inline constexpr int kReadAges = 488;   // rows of the age table
inline constexpr int kReadReps = 1001;  // replicates read

void boot_read();
// Curve with its range by age (150-650) over the chronology's range drawn about 1.0 and its
// mean by year 598-1996 (800-1300); label wnam(2).
void boot_readd();

} // namespace yamal2
