// Frequency distributions of standardised index values: histograms of 1000 bins of 0.01
// standard deviations, as the U-curve studies of several figure sets count them, and the pool of
// normal deviates they set beside the indices.
#pragma once

#include "core/array.h"
#include "figures/common/panel.h"

namespace study {

inline constexpr int kHistBins = 1000;
inline constexpr int kHistZero = 501; // bin of z = 0

// Bin of a z-score: 100 z rounded (halves away from zero) + 501, kept in 1..1000; bin 501 holds
// z = 0.00, bin 1 -5.00 and below, bin 1000 4.99 and above.
int tucurve_bin(double z);

// target(1..n) := n standard normal deviates (the same on every call), drawn into a work array
// of n + 6 values of this routine's own and copied; n is held within 0..target.size().
void normal_pool(int n, core::Span1<double> target);

// Z-scores values(1..n) in place over all n of them (sample standard deviation; all 0 when it
// is 0) and adds each to bin tucurve_bin of chronology slot `slot` (rows 1..1000); n is held
// within 0..values.size().
void tucurve_count(int n, int slot, core::Span1<double> values);

// The curves of a U-curve panel against xs(1..points): chronology slots base + 2 (colour 11),
// base + 3 (colour 12) and base + 1, the spline (colour 9), then base + 4, the normal deviates,
// dashed in colour 7 (pieces of three points from points 1, 6, 11, ..., 996); line width 1 after.
void ucurve_lines(const double* xs, int points, int base);

// The count range of a U-curve panel `height` page units high over z from x_lo to x_hi: `set`
// widened in steps of 1 count (fit_range) to hold the points of its curves (ucurve_lines) that
// lie in that span, 3 page units clear of its edges.
YRange ucurve_range(const double* xs, int points, int base, double x_lo, double x_hi, YRange set, int height);

// The legend above a U-curve panel: the one-curve and two-curve labels, "30yr Spline" and
// "Normal Distribution", each in its curve's colour.
void ucurve_legend(const char* one, const char* two);

} // namespace study
