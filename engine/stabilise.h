// Adjustments at the two ends of the standardisation: the adaptive power transform of the
// measurements (detdata::itn = 2) and the variance stabilisation of the final chronology
// (detdata::isb = 2 by RBAR, 3 on its high-frequency part), with the mean inter-series
// correlation RBAR, Pearson's correlation with the regression line, and the level and change
// pairs of the spread-versus-level analysis.
#pragma once

#include <functional>

#include "core/array.h"

namespace stand {

// tx of every series: its measurements x raised to the power 1 - b (a logarithm when that is
// below 0.05), b the slope of log change on log level, then rescaled to the range of x.
void trnfrm();
// Removes from xcrn(.,12) the part of its variance that depends on the sample depth, with RBAR
// of the indices dx; the mean and standard deviation of the chronology are kept.
void stabvar();
// The same on the departures of xcrn(.,12) from its s-year spline, with RBAR of the indices'
// departures from their own s-year splines.
void stabvar2(int s);
// The two halves of each: RBAR of the indices (of their departures from their s-year splines),
// which reads only the indices and the series table, and the change of xcrn(.,12) by it. The
// driver takes RBAR before the AR models, so that its work space and the prewhitened indices
// are not held at once.
double stabvar_rbar();
void stabvar_apply(double rb);
double stabvar2_rbar(int s);
void stabvar2_apply(int s, double rb);
// Mean r and standard deviation sd of the correlations of v between all pairs of series that
// share at least 21 years (every ring of the common span included). A pair with a series that
// holds one value over the span is left out; with no qualifying pair both are 0. Large sets are
// shared among threads (detail::rbar_threading): the result is the same for any number of them,
// and an exception in one reaches the caller.
void rbar(const core::Vec1<double>& v, double& r, double& sd);
// Correlation r of x(1..n) and y(1..n) and the regression line y = a + b x.
void pearsn(core::Span1<const double> x, core::Span1<const double> y, int n, double& r, double& a, double& b);
// m pairs A = ln level, B = ln |change| from consecutive present values of v(1..n); the level is
// the mean of the two values (mode 1) or the later value (mode 2). Levels and changes of 1e-6
// or less are left out. A and B need room for n - 1 values.
void mndf(core::Span1<const double> v, core::Span1<const int> ok, int n, int& m, core::Span1<double> a,
          core::Span1<double> b, int mode);

namespace detail {
// How rbar shares its work among threads (tests set these). threads 0 takes up to 8 threads
// (as the machine has cores) from 512 series up and one below; another value forces that many.
// fail_start(t), when set and true, makes the start of extra thread t fail as the system may
// refuse one; on_block(b) runs before block b of pairs is summed.
struct RbarThreading {
    int threads = 0;
    std::function<bool(int)> fail_start;
    std::function<void(int)> on_block;
};
inline RbarThreading rbar_threading;
} // namespace detail

} // namespace stand
