// The comparison figure's arithmetic: z-scores of a series over a period.
#pragma once

#include "core/array.h"

namespace chron {

// z(1..n) = (x - mean) / sd for every position, present or not, with the mean and the standard
// deviation (divisor count - 1) taken over the present positions pa..pb (ok != 0). x and z may
// be the same array. With fewer than 2 present values or no spread every z is 0.
void norm_dat(core::Span1<const double> x, core::Span1<double> z, int n, int pa, int pb,
              core::Span1<const int> ok);

} // namespace chron
