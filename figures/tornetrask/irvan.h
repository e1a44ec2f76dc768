// Unadjusted against adjusted MXD (entry 46): RCS chronologies with one and two curves of the
// original and the adjusted S88G08 density data and of the G08 ring widths, and 100-year-spline
// chronologies of both density sets, smoothed and set to z-scores over 600-1800; three panels,
// no table.
//
// Slots: 1 to 6 the RCS chronologies (one, two curves of each file), 7 to 12 their 100-year
// splines as z-scores (with the years of slots 1 to 6), 13 and 14 the spline chronologies of the
// two density files, smoothed with a 10-year spline, as z-scores. A chronology without two years
// in 600-1800, or without spread there, is named in a message and its slot emptied (not drawn).
#pragma once

namespace vantle {

// The study; ends with cf 14 and idt 100.
void irvan();
// The three panels: one-curve, two-curve and spline chronologies. Draws nothing unless the
// study last ended with its results.
void irvand();

} // namespace vantle
