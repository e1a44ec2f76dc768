// Small numerical services of the figure sets: weighted slopes and trend lines against
// position, the tilt of a bank chronology, means and deviations from running sums, z-scores,
// and the split of the trees into halves by growth rate, age and size.
//
// Positions are 1 .. n; weights are integers (typically sample counts; a zero weight drops the
// value). A routine whose divisor is 0 leaves its outputs and data unchanged.
#pragma once

#include "core/array.h"

namespace crcsutil {

inline constexpr int kSplitCols = 6; // columns of the split table, see ea_bfmsort

// Weighted least-squares slope of y(1..n) against position.
void det_slope(int n, core::Span1<const double> y, core::Span1<const int> w, double& slope);

// Weighted least-squares line of y(1..n) against position into fit(1..n), with its slope and
// intercept; zero is the position where the line crosses 0 (unchanged when the slope is 0).
void trendw(int n, core::Span1<const double> y, core::Span1<double> fit, core::Span1<const int> w,
            double& slope, double& intercept, double& zero);

// Tilts bank slot cf by slope s about the depth-weighted mean row c of the window from year
// `first` to `last` (the window's weighted row sum over the whole chronology's depth):
// crn(i) *= 1 - (c - i) s; then divides by the depth-weighted mean, which becomes 1.
void crn_slope(int first, int last, double s);

// Mean and standard deviation of n elements from their sums, sums of squares and counts: the
// count taken as at least 1 (at least 1 less 1 for the deviation), the sum of squared
// deviations as at least 0.001.
void norm2(int n, core::Span1<const double> sum, core::Span1<const double> sumsq,
           core::Span1<const int> count, core::Span1<double> mean, core::Span1<double> sd);

// z-scores of x(1..n) into z, with the mean and standard deviation (sum of squared deviations
// at least 0.001, divided by n - 1, at least 1).
void norm1(int n, core::Span1<const double> x, core::Span1<double> z, double& mean, double& sd);

// Splits the trees of the store into halves of nc / 2 trees, flags(tree, column) = 1 in:
//   1 the faster-growing half (last in the ascending order by growth rate, sort code 4)
//   2 the slower-growing half (first in that order)
//   3 the younger half (first by tree age, code 2)     4 the older half (last)
//   5 the smaller half (first by tree size, code 3)    6 the larger half (last)
// With an odd count the middle tree is in neither half. The table is cleared first (a table of
// fewer than nc rows or 6 columns is enlarged to the series capacity); the store is left
// sorted by size (tst = 3).
void ea_bfmsort(core::Mat1<int>& flags);

} // namespace crcsutil
