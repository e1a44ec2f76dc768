// The standardisation driver and the curve-fit detrending. stand::detrend is the engine's one
// entry: it transforms the measurements of the series store, removes each series' growth trend
// (by fitted curves and splines, or with idt -2 by regional curves: see rcs_detrend.h),
// averages the indices into the current chronology (column 12), derives its spread, normal
// scores, chronology type and stabilisation, smooths it and copies it into bank slot
// detdata::cf. Every step takes no arguments: they read the option codes and the module data.
//
// Ring t of series i lies at pool position ad(i) + t - 1 and falls on chronology row
// fy(i) - xfy + t. A valid row is one with at least two present rings (xnum(row, 12) >= 2).
#pragma once

namespace stand {

// The whole standardisation under the current option codes. An empty store gives an empty
// chronology; a span of more than 10000 years is refused with a message and changes nothing.
void detrend();
// Curve-fit detrending with signal-free iteration: up to min(sfono, 40) further passes, each
// refitting every series to its measurements divided by the previous chronology, until the
// chronology's change (its departures from a smooth of the change, averaged over the valid rows)
// falls below 0.0001. From pass 5 a series whose method keeps changing is detrended by a
// spline of 66 percent of its length (jdt -66).
void cur_detrend();
// One pass: a curve per series fitted to fx by its method jdt (with fallbacks recorded in
// jdt), floored at 0.02 and at a quarter of the transformed value, the indices, and their
// mean by year into column 12 (biweight when krb is 2).
void det_sf_cur();
// Indices dx from the transformed values tx and the curves cx: ratios, or with ind 2
// residuals rescaled to the ratios' mean and standard deviation over the present rings.
void tree_ind();
// Chronology span (xfy, xly, xyr) from the series, the sample depth xnum(., 12) and flags
// cok(., 12), and their copy into the years and depth of bank slot cf.
void det_crnfy();
// Basal area increment tx (mm^2) of every ring from the ring widths x, starting from the pith
// offset distance when poo is 1, else from the pith.
void basal();

namespace detail {
// Passes run by the last cur_detrend, pass 0 included.
int sf_passes();
// The change measure of pass q (0 .. sf_passes() - 1) of the last cur_detrend; -1 when the run
// had no valid row to measure it on.
double sf_change(int q);
} // namespace detail

} // namespace stand
