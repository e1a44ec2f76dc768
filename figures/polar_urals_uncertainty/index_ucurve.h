// Index distributions (entry 74): the frequency distributions of the ratio indices of three data
// sets (j 1 "../../raw/yam/yml-all.raw" Yamal ring widths, 2 "../../raw/polar/polar.raw" Polar
// Urals ring widths, 3 "../../raw/polar/polarxs.mxd" Polar Urals densities) under three methods
// (m 1 a 30-year spline, 2 one-curve RCS, 3 two-curve RCS) and of as many normal deviates (m 4):
// z-scored, counted in bins of 0.01 standard deviations and smoothed over 60 bins, into slot
// 4j + m (slots 5 to 16), rows 1 to 1000 (bin b stands for z = (b - 501) / 100; row 1001 is 0).
#pragma once

namespace yamal2 {

// The study; the set passes 1, the ratio indices it makes. A missing raw file ends it with the
// set's message. Leaves the default options, cf 3 and slots 1 to 3 with the two-curve RCS
// chronologies of the three sets.
void ucurve(int form);

// Three panels, one per data set, of its four histograms over z -3 to 3. Nothing when the study
// did not finish.
void ucurved();

} // namespace yamal2
