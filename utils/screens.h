// The two standardisation screens, drawn from the series store, the RCS curves and the current
// chronology in the styles of the line-style records and over the display ranges; they compute
// nothing. The same routines draw the EPS files "detrend.eps" and "Trees.eps" (plot_ps).
//
// Every panel sets the graph box detdata::grl, grr, grt, grb before it frames itself. A panel
// without any value to show (no series, an empty chronology, a range outside the curve) keeps
// its frame with a default range and draws no line and no profile.
#pragma once

namespace crcsutil {

// The detrending screen: with idt = -2 (RCS) the RCS curve panel (plot_deta for age curves, trc
// 1 or 3; plot_detb for radius-class curves, trc 2) and the chronology panel plot_detc; with any
// other method the curve-fit screen det_plot.
void plot_det();
// RCS curve panel of the age curves (ages rdfy..rdly): groups, then the overall curve on top.
void plot_deta();
// RCS curve panel of the radius-class curves; nothing when the overall curve starts below rdfy
// or spans a single class.
void plot_detb();
// Chronology panel (years cdfy..cdly): group chronologies, then the final one.
void plot_detc();
// Curve-fit screen of the current tree tre(cc): measurements and fitted curve by cambial age,
// then its indices beside the chronology by calendar year, in fixed colours.
void det_plot();
// Tree screen of the current tree: measurements and curve, then indices and chronology.
void plot_core();

// Makes plot_ps draw these screens: kind 1 plot_det, kind 2 plot_core.
void install_screens();

} // namespace crcsutil
