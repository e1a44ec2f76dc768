// RCS detrending with signal-free iteration: every pass rebuilds the regional curves (see
// rcs_curves.h) from the signal-free values, gives every ring the value of its curve, takes the
// indices, adjusts the series of different curves to a common level and forms the group
// chronologies (columns 1..cur) and the final chronology (column 12). The driver stand::detrend
// calls rcs_detrend when the detrending method idt is -2; the steps take no arguments and work
// on the option codes and the module data.
#pragma once

namespace stand {

// Groups, then passes until the final chronology moves by less than 0.001 in every row (from
// the second pass on), at most 1 + sfono passes with signal-free iteration (sfo 2), else one;
// then the spreads of the curves and the smoothed chronologies (stiffness cdsp).
void rcs_detrend();
// One pass: the curves, the tree levels against curve 12 when asked for, the curve value of
// every ring, the indices, the tree adjustment, the common level (indices divided by the mean
// ratio of all present rings) and the chronologies.
void det_sf_rcs();
// Curve value cx of every ring from the curve that detrends its series (trm): at its cambial
// age, at its radius class, or the mean of the two (trc 1, 2, 3). An age or class outside the
// curve's range takes the curve's nearest end value; a series whose curve has no rings is
// detrended by curve 12; a value that is not positive counts as 0.02.
void rcs_det();
// Level of every series against curve 12: bfdx(i), the mean ratio of its present rings to that
// curve (1 for a series without present rings).
void single_mean();
// Indices of every series rescaled to average bfdx(i) over its present rings.
void rcs_single();
// Indices of every series multiplied by its curve's value at age (class with trc 2) gtrno.
void rcs_indtran();
// Group chronologies (biweight with krb 2) and the final chronology: with one curve a copy of
// group 1; with several by bfc: 1 the mean of all indices, 2 the mean of the group chronologies,
// 3 the same after each group is scaled to mean 1 (its indices divided by the same factor),
// 4 and 5 (Kesta) the best-fit chronology.
void rcs_crn();

namespace detail {
// Passes run by the last rcs_detrend.
int rcs_passes();
// Largest change of the final chronology in pass q (2 .. rcs_passes()) of the last run; -1
// for other q.
double rcs_change(int q);
} // namespace detail

} // namespace stand
