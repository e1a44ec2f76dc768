// Entries 7 "( 7) Fig6 Polar TRW 1-2-norm" and 8 "( 8) Fig7 Polar Density": the Polar Urals ring
// widths ("../../raw/polar/polar.raw", slots 1-6) and densities ("../../raw/polar/polarxs.mxd",
// slots 71-76) by one-curve, two-curve and two-curve normal signal-free RCS, each as z-scores over
// the years 900-1600 (mean over 701 years, variance over 700) and its 50-year smooth in the next
// slot. Fig7 first runs the density update-site separation (slots 1-22, rows on slot 22's axis)
// and replaces its slots 16-20 by 50-year smooths of the sites' one-curve means (slots 6-10).
#pragma once

namespace yamal1 {

void fig6();
void fig6d();
void fig7();
void fig7d();

} // namespace yamal1
