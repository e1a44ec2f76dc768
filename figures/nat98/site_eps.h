// Site EPS: the mean inter-series correlation (RBar) of one site in 50-year windows, its overall
// RBar and the expressed population signal of its chronology year by year.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace nat98 {

// Window starts (rows of the chronology) for the span of rows p to q with at least two series:
// W = (L + 49) div 50 windows of 50 rows, L = q - p + 1, laid back from q (the last window starts
// at q - 49, each earlier one 50 rows before the next), except that window 1 starts at p when
// there are two or more. Entry k is window k's start (1-based).
std::vector<int> eps_windows(int p, int q);

// Expressed population signal of N series whose mean inter-series correlation is rbar:
// N rbar / ((N - 1) rbar + 1); 0 for N below 1 or a divisor of 0.
double eps_of(int n, double rbar);

// The EPS of chronology slot cf year by year into eps(1..cyr(cf)), from the indices (dx, xok) of
// the series store: RBar per window of 50 years over the pairs of series that cover the whole
// window (a pair where either series has no spread in the window is left out), overall RBar over
// every window's pairs. Appends the report lines: per window "(4I6)" number, first and last year,
// start row; "Rbar" and the overall RBar with its pair count; "  from    to      Rbar   count
// trees" and a line per window; then year, depth and EPS per row. Without a row of two series:
// a message, the headings alone and EPS 0.
void eps_calc(core::Span1<double> eps, std::vector<std::string>& report);

// Entry 27: the first raw file of the loaded list (cnam entry 1), detrended with a 100-year
// spline into slot 1; its EPS into slot 2's values, the report into "zzz.prn". Starts from the
// default options; cf is put back.
void site_eps();

} // namespace nat98
