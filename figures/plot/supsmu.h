// The variable-span super smoother and the running-lines smoother it is built on (entry 15).
//
// Arrays are 1-based: abscissae x(1..n) ascending (ties allowed), values y, weights w, result
// smo. Spans are fractions of n. Periodic mode treats x as lying on [0, 1] and wraps the window
// round the ends. A series shorter than one window (2 half-widths + 1 points) takes the whole
// series as its window.
#pragma once

#include "core/array.h"

namespace plot {

// Running local straight-line fit of y with the given span into smo: half-width
// trunc(0.5 span n + 0.5), at least 2. |iper| 2 periodic. iper > 0 also gives the
// cross-validated absolute residuals in acvr. A local slope whose x variance is not above vsmlsq
// is 0. Runs of equal abscissae get their weighted mean of smo.
void smooth(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
            double span, int iper, double vsmlsq, core::Span1<double> smo, core::Span1<double> acvr);

// The super smoother: iper 1 ordinary, 2 periodic (ordinary when an x lies outside [0, 1]);
// span > 0 fixes the span, else it is chosen point by point from the spans 0.05, 0.2, 0.5 by
// smoothed cross-validated residuals, pushed towards 0.5 by the bass control 0 < alpha <= 10.
// All abscissae equal: the weighted mean of y everywhere (0 without positive weight).
void supsmu(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
            int iper, double span, double alpha, core::Span1<double> smo);
// The same smoother under its second name.
void supsmu2(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
             int iper, double span, double alpha, core::Span1<double> smo);

// Entry 15: series 15 of "../../raw/finnmrg.raw" smoothed (x = ring number, weights 1, automatic
// span, alpha 5) into its fitted-curve values cx. Fewer than 15 series: a message, the study ends.
void sup_smo();
// Raw widths (colour 9) and the smooth curve (colour 12) of series 15 against calendar years.
void sup_smod();

} // namespace plot
