// U-curves against the normal distribution (entry 50): the frequency distribution of the ring
// indices of three detrending methods (30-year spline, one and two RCS curves) beside as many
// standard normal deviates, for the ring-width and the density set; histograms of 1000 bins of
// 0.01 standard deviations, smoothed, in "S12.col" and a two-panel figure.
#pragma once

namespace vantle {

// The shared histogram routines on this study's arrays: the bin of a z-score; n normal
// deviates into the indices dx(1..n); dx(1..n) z-scored and counted into slot `slot`.
int tucurve_bin(double z);
void normal_pool(int n);
void tucurve_count(int n, int slot);

// The study: slots 5 to 8 ring widths ("../../raw/torn/S88G0812.raw"), 9 to 12 densities
// ("../../raw/torn/S88G1112A.mxd"), each group spline, one RCS curve, two RCS curves, normal.
void tucurve();
// The two panels from slots 5 to 12 (nothing when the study ended for want of data).
void tucurved();

} // namespace vantle
