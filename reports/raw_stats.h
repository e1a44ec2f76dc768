// Raw statistics of the list file's raw data files: "rawstats.prn".
//
// Per file one line: name (60), cores, chronology first and last year and length (6 each),
// rings (8), Corr and RBar (6.2 each, -2.00 when nothing qualifies), mean raw ring (7.3, mm);
// a header before files 1, 41, 81, ..., which ends by naming the indices Corr and RBar are
// computed on; after the last file the totals of cores, rings and files.
#pragma once

namespace rfigs {

// Entry 5: each file read alone and standardised by a 30-year spline into bank slot 1; RBar
// the mean correlation of the index series over pairs with more than 20 common present years,
// Corr the mean correlation of each series with the chronology without it (bank slot 3) over
// more than 20 years of depth above 1.
void raw_stats();

} // namespace rfigs
