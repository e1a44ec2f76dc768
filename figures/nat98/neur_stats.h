// Statistics and correlations of the northern European sites: per raw file its cores, period,
// rings, series-chronology correlation, RBar and mean raw value ("nat98/t1_neurstats.prn"), and
// per detrending method the mean correlations between site chronologies by site and by pair of
// site groups ("nat98/corr_hug.prn", "corr_s20.prn", "corr_s100.prn").
#pragma once

namespace nat98 {

// Entry 11: the list's 92 files (46 TRW, 46 MXD) become the loaded list (nfil 92); each is
// detrended with a 30-year spline into slot 1. Per file "(A30,4I6,I8,2F6.2,F7.3)": path, cores,
// first and last year and length of the chronology, rings, Corr (mean correlation of each
// series' indices with the chronology less that series' index divided by the year's depth, the
// reduced chronology held in slot 3), RBar (mean correlation of the pairs of series with more
// than 20 common years; 0 without such a pair) and MnRaw (mean raw value); the column header
// stands before the first MXD file only; totals last. A missing raw file gives a line of zeros.
// Starts from the default options; cf is put back.
void neur_stats();

// Entry 12: for Hugershoff, 20-year and 100-year spline chronologies in turn, the file
// "nat98/neurhug.crn" ("neurs20.crn", "neurs100.crn") or, when it is absent, the same method's
// "...sf0.crn" (a message names it); the bank aligned on the earliest first year (rows without
// series within a span hold 1.0, rows outside it 0 with depth 0), cor_tab2, and the report of
// mean correlations per site and group pair, TRW and MXD. A method whose file is missing or does
// not hold 92 chronologies gets a message and no report; the next method goes on.
void neur_corr();

// The correlation of every pair of bank chronologies 1 to icf (at most the tables' 360) over
// their common rows with more than 3 series, into chrondata::xtt, with chrondata::xt95 1 where
// there are at least 30 such rows (else both 0); the diagonal xtt 1, xt95 0.
void cor_tab2();

} // namespace nat98
