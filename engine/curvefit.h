// Curve fits of the detrending: cubic smoothing splines whose stiffness is a period in years,
// the modified negative exponential, the Hugershoff curve, the general exponential and the
// least-squares straight line. Arrays are 1-based with a count n; presence flags are non-zero
// for a present value. No routine touches module data. The spline routines work from a copy,
// so g may be the same array as y (the other fits need g apart from y); a count of 0 or less
// changes nothing.
#pragma once

#include "core/array.h"

namespace stand {

// Natural cubic smoothing spline of y(1..n) into g, period p(i) years for interior row i (1..n-2);
// n <= 2, or a period of 0 years, gives g = y. Where the period falls sharply from one row to
// the next, the rows' coupling is eased so that the spline never amplifies (see curvefit.cpp).
void splinec(int n, core::Span1<const double> y, core::Span1<const int> p, core::Span1<double> g);
// Smoothing spline of y(1..n) into g with one stiffness s (years) for all rows.
void splinet(int n, core::Span1<const double> y, int s, core::Span1<double> g);
// Spline whose stiffness a0 + k grows with position k, over the positions with counts cnt > 3;
// beyond them g is held at the last fit (hold != 0) or at the minimum of the last third (hold 0).
void spline3(int n, core::Span1<const double> y, core::Span1<const int> cnt, int a0, core::Span1<double> g,
             int hold);
// Spline of stiffness s over the present values (ok != 0); a missing value takes the fit of the
// next present value, a trailing gap the fit of the last present value.
void spline_miss(int n, core::Span1<const double> y, int s, core::Span1<double> g, core::Span1<const int> ok);
// Modified negative exponential A*exp(-b*t) + K, t = 1..n, into g; par(1) A, par(2) b, par(5) K,
// par(6) search cycle, par(7) sum of y. Failure: g(1) = par(2) = -999.
void curvet(int n, core::Span1<const double> y, core::Span1<double> g, core::Span1<double> par);
// Hugershoff curve A*t^b*exp(c*t), t = a1 + k - 1, fitted over present positive values;
// par = (A, b, c). Degenerate fit: g(1) = par(2) = -999.
void hughdi(core::Span1<const double> y, int n, core::Span1<double> g, core::Span1<double> par,
            core::Span1<const int> ok, int a1);
// General exponential a*t*exp(-b*t), t = 1..n, fitted over present values above 1e-5.
// Degenerate fit: g(1) = b = -999.
void gexp(core::Span1<const double> y, int n, core::Span1<double> g, double& a, double& b,
          core::Span1<const int> ok);
// Least-squares line over all values, x = 1..n; x0 where it crosses zero (unchanged when flat).
// Degenerate fit: g(1) = slope = -999.
void trend(int n, core::Span1<const double> y, core::Span1<double> g, double& slope, double& intercept,
           double& x0);
// Least-squares line over the present values, x = position k; g written for every k.
// Degenerate fit: g(1) = slope = -999.
void trendmiss(int n, core::Span1<const double> y, core::Span1<double> g, core::Span1<const int> ok,
               double& slope, double& intercept, double& x0);

} // namespace stand
