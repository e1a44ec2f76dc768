// The maximum-entropy bootstrap of a time series and the numerics it rests on: its own uniform
// generator (three-integer state held by the caller), quantiles of a sorted table, a trimmed mean
// and an index sort.
//
// Each replicate has the series' rank order (its t-th smallest value stands where the series has
// its t-th smallest value); its values are drawn from a density that is uniform on each of the n
// intervals between zlo, the midpoints of neighbouring sorted values, and zhi, each interval
// holding probability 1/n, with the end intervals shifted to keep their means. Arrays are 1-based.
// The guards of xintrp and trimmed are internal faults: they stop the program.
#pragma once

#include "core/array.h"

namespace plot {

// Work arrays and quantile table of meboot (values), replicate store of mecalc (1000 x 100).
inline constexpr int kMeWork = 2100;
inline constexpr int kMeLength = 1000;
inline constexpr int kMeReplicates = 100;

// A uniform double in [0, 1) from the state (ix, iy, iz), which it advances: the fractional part
// of ix/30269 + iy/30307 + iz/30323 after ix = 171 ix mod 30269, iy = 172 iy mod 30307,
// iz = 170 iz mod 30323 (remainders taken non-negative).
double random(int& ix, int& iy, int& iz);

// Quantile p of the sorted table(1..np) by linear interpolation between its points, p = 0 at
// table(1) and 1 at table(np). np must be 2 to capacity (the table array's size), else it stops
// with "In xintrp nx = " and np (I10).
double xintrp(int capacity, int np, core::Span1<const double> table, double p);

// Trimmed mean tm of the sorted xs(1..n) between the proportions clo and chi (0 <= clo <= chi <= 1):
// positions ilo..ihi, ilo = 1 when clo <= 1/(n + 1), else trunc(clo (n + 1)) + 1; ihi = n when
// chi >= n/(n + 1), else trunc(chi (n + 1)). No position between them: ilo = ihi = 0, tm = 0.
// n < 1 or proportions out of order stop with their texts.
void trimmed(int n, core::Span1<const double> xs, double clo, double chi, int& ilo, int& ihi, double& tm);

// Index sort: idx(1..n) the positions of x in ascending order of value; x is not moved.
void sortrx(int n, core::Span1<const double> x, core::Span1<int> idx);

// Prepares the density of x(1..n), n >= 2: ord(1..n) its order (ord(t) the position of the t-th
// smallest value), z(1..n-1) the midpoints of neighbouring sorted values, zlo and zhi the smallest
// and largest value widened by the 10-90 % trimmed mean of the absolute year-to-year changes, and
// means(1..n) the interval means (weights 1/4, 1/2, 1/4 of the sorted values; 3/4, 1/4 at the ends).
void mesetup(int n, core::Span1<int> ord, double& zlo, double& zhi, core::Span1<const double> x,
             core::Span1<double> means, core::Span1<double> z);

// One replicate of the prepared series into out(1..n), drawing n numbers from (ix, iy, iz).
void meboot(int n, double zlo, double zhi, core::Span1<const double> means, core::Span1<double> out,
            core::Span1<const double> z, core::Span1<const int> ord, int& ix, int& iy, int& iz);

// 100 replicates of x(1..n), n = last - first + 1, from the state (12848, 13079, 22085) running on
// from one replicate to the next; they stay inside the routine. n below 2 or above 1000 (or beyond
// x): a message and nothing done.
void mecalc(int first, int last, core::Span1<const double> x);

} // namespace plot
