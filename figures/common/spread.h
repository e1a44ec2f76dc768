// The spread of the values of one year (indices of the series present in that year) from their
// running sums, as the studies that draw one-standard-deviation bars form it.
#pragma once

namespace study {

// The standard deviation of n values from their sum and sum of squares: sqrt(D / max(n - 1, 1)),
// D = sumsq - sum x mean, taken as 0.001 when below 0.001 (or not a number). 0 when n is below
// `least` (and always when n < 1).
double year_sd(int n, double sum, double sumsq, int least);

} // namespace study
