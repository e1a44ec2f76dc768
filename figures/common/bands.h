// Frequency bands of a chronology or a climate series: the low pass is a 100-year smoothing
// spline of the series, the rest is the series divided by it (ratio indices) or less it (normal
// indices and temperatures), the band pass is a 15-year smoothing spline of the rest, and the
// high pass is the rest divided by or less the band pass. Ratio: series = low x band x high;
// difference: series = low + band + high.
#pragma once

#include "core/array.h"

namespace study {

enum class Split { ratio, difference };

// The bands of v(1..n). Without flags (an empty `ok`) the splines run over all n rows; with
// flags only over the present rows (ok 1), one after another, and every band is -999.0 in a row
// without a value. A ratio whose divisor is 0 gives 0. low, rest, band and high must be apart
// from each other; v may be one of them (it is read before it is overwritten).
void band_split(int n, core::Span1<const double> v, Split how, core::Span1<double> low,
                core::Span1<double> rest, core::Span1<double> band, core::Span1<double> high,
                core::Span1<const int> ok = {});

} // namespace study
