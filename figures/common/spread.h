// The spread of a group of values from their running sums, as the index-spread studies of
// several figure sets take it.
#pragma once

#include <vector>

#include "core/array.h"
#include "engine/stats.h"

namespace study {

// Sample standard deviation (divisor n - 1) of n values with sum s and sum of squares q. The sum
// of squared deviations q - s * s / n is floored at 0.001 (a group of equal values, rounding
// below 0, or a sum that is not a number), so a group of two or more values has at least
// sqrt(0.001 / (n - 1)); fewer than two values have no spread: 0.
double spread(double s, double q, int n);

// Relative size below which a standard deviation is rounding, not spread (the engine's).
inline constexpr double kNoSpread = stand::kNoSpread;

// Mean and sample standard deviation (divisor n - 1) of the values, in two passes (deviations
// from the mean, so equal values give 0 and not the rounding left by a difference of sums).
// False with fewer than two values, with values that are not all finite, or without spread: a
// deviation not above kNoSpread times the largest magnitude among the values.
bool mean_sd(const std::vector<double>& v, double& mean, double& sd);

// The same over v(1..n), keeping the mean where there is no spread: the mean of the values (0
// for none, or when one is not finite) and the sample standard deviation, 0 where mean_sd is
// false. True when there is spread.
bool mean_spread(core::Span1<const double> v, int n, double& mean, double& sd);

} // namespace study
