// Principal components of chosen climate series or bank chronologies: the chosen series are
// standardised over the years all of them have, their correlation matrix is decomposed, and the
// score series of every component is stored as a new series of the same store; with the journal
// on a report is appended to "Journal.prn".
#pragma once

#include "core/array.h"

namespace chron {

// One whole run on the series detdata::chc(1..chs) of the store detdata::botlin names.
// `field` is the button whose label is the name stem (382 climate menu, 446 index menu); it is
// blanked afterwards. A run outside the limits (room in the store, at most 360 series, a common
// period of at most 2000 years), with fewer than 2 years used or a series without spread, or
// whose decomposition fails, is refused with a message and stores nothing.
void pc_calc(int field = 382);

// Common period of the chosen series and series chrondata::rgcol of the store botlin names:
// fy the latest first year, ly the earliest last year.
void ch_mnmx(int& fy, int& ly);

// Eigen-decomposition of the symmetric n x n matrix a (unchanged) by Eigen's self-adjoint
// solver: d(1..n) the eigenvalues, decreasing, column k of z the unit eigenvector of d(k) (its
// sign as the solver leaves it: gmas sets it). False, with "htdql: eigenvector calc stop > 30
// iters" on standard output, when the solver does not converge (d and z then unchanged).
bool htdql(int n, const core::Mat1<double>& a, core::Vec1<double>& d, core::Mat1<double>& z);

// Sign rule: an eigenvector whose negative elements carry more of its squared length than the
// others changes sign. Columns 1..n of z, rows 1..n.
void gmas(core::Mat1<double>& z, int n);

// Cumulative variance fractions and series-component correlations, and the report appended to
// "Journal.prn" (created when missing); ny is the length of the common period. A component of
// eigenvalue 0 has no spread: "-" in place of its correlations, and a line under the table says
// so by its name. Names cut to their columns (components 8 characters, series 10) that would read
// alike are told apart (rawfmt::column_names) and said once the report is appended.
void pc_rep(int ny);

} // namespace chron
