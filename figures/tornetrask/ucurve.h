// U-curves against the normal distribution (entry 50): the frequency distribution of the ring
// indices of three detrending methods (30-year spline, one and two RCS curves) beside as many
// standard normal deviates, for the ring-width and the density set; histograms of 1000 bins of
// 0.01 standard deviations, smoothed, in "S12.col" and a two-panel figure.
#pragma once

namespace vantle {

// Bin of a z-score: 100 z rounded (halves away from zero) + 501, kept in 1..1000; row 501 holds
// z = 0.00, row 1 -5.00 and below, row 1000 4.99 and above.
int tucurve_bin(double z);
// dx(1..n) := n standard normal deviates (the same on every call), drawn into the study's own
// work array of n + 6 values; n up to the ring pool's capacity.
void normal_pool(int n);
// Z-scores dx(1..n) over all n values (sample standard deviation; all 0 when it is 0) and counts
// them into rows 1..1000 of slot `slot` by tucurve_bin.
void tucurve_count(int n, int slot);

// The study: slots 5 to 8 ring widths ("../../raw/torn/S88G0812.raw"), 9 to 12 densities
// ("../../raw/torn/S88G1112A.mxd"), each group spline, one RCS curve, two RCS curves, normal.
void tucurve();
// The two panels from slots 5 to 12 (nothing when the study ended for want of data).
void tucurved();

} // namespace vantle
