// The spread of a group of values from their running sums, as the index-spread studies of
// several figure sets take it.
#pragma once

namespace study {

// Sample standard deviation (divisor n - 1) of n values with sum s and sum of squares q. The sum
// of squared deviations q - s * s / n is floored at 0.001 (a group of equal values, rounding
// below 0, or a sum that is not a number), so a group of two or more values has at least
// sqrt(0.001 / (n - 1)); fewer than two values have no spread: 0.
double spread(double s, double q, int n);

} // namespace study
