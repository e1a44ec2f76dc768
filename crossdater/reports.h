// Vimo's text reports on the current list file, both written to the working directory,
// replacing old files. They read the cores, the chronology pseudo-series (nc + 1 .. nd), column
// cf of the bank and the segment options seg and olap; the transforms and the chronology must
// be current (data_man2).
#pragma once

#include <string>

namespace vimoutil {

// "Corr.prn": each series' correlation with the chronology (a core's with the chronology
// without it) in segments of seg years starting olap years apart over the years of depth above
// 1, in tables of at most 24 segments, with the mean of each series and of each segment.
void cor_report();
// "Stats.prn": per core its years, ring count, mean and standard deviation of the widths,
// correlation with the chronology without it and RBAR, in pages of 50, then the totals.
void stats_rep();

// A correlation in 5 characters without its leading digit ("  .45", " -.07"); 1 and -1 as
// " 1.00" and "-1.00".
std::string corr_cell(double r);

} // namespace vimoutil
