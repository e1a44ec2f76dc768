// Small statistics of the engine: Tukey's biweight mean, the median, an in-place ascending
// sort, Pearson's correlation and whether values have spread. Arrays are 1-based with a count n; presence
// flags are non-zero for a present value. No routine touches module data; the biweight keeps only whether it
// has told of a mean that did not settle.
#pragma once

#include "core/array.h"

namespace stand {

// Biweight location t and scale s of x(1..n), tuning constant c (7.5 from the chronology).
// x is not changed: the median and the median absolute deviation are found by selection. When the
// location has not settled after 10 updates, the last estimate is kept and
// "BIWGT - NO CONVERGENCE" is shown, once until biwgt_rearm is called. A location or scale that
// would not be a number is the median or 1.5 times the median absolute deviation.
void biwgt(core::Span1<const double> x, double c, int n, double& t, double& s);
// Lets the next unsettled biweight show its message again: called at the start of each
// detrending run.
void biwgt_rearm();
// Sorts x(1..n) ascending in place and returns its median in med.
void mfs(core::Span1<double> x, int n, double& med);
// Sorts x(1..n) ascending in place.
void qcksrt(int n, core::Span1<double> x);
// Correlation of x and y over the pairs with ok != 0 (all pairs when every ok is 1);
// flag 0 and r = 2.0 when fewer than min_pairs pairs are present, else flag 1.
void covmiss(core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok, int n,
             double& r, int& flag, int min_pairs = 5);
// Relative size below which a standard deviation is rounding, not spread: values equal up to
// rounding differ by a few units of the last place of their magnitude.
inline constexpr double kNoSpread = 1e-9;
// Mean and sample standard deviation (divisor n - 1) of x(1..n), in two passes (deviations from
// the mean, so equal values give 0 and not the rounding left by a difference of sums). False,
// with sd 0, when there are fewer than two values, a value is not finite, or the deviation is not
// above kNoSpread times the largest magnitude among the values: the values have no spread.
bool has_spread(core::Span1<const double> x, int n, double& mean, double& sd);
// The same without the moments.
bool has_spread(core::Span1<const double> x, int n);
// Correlation of x and y over all n pairs; 0 when either has no spread.
void cov(core::Span1<const double> x, core::Span1<const double> y, int n, double& r);

} // namespace stand
