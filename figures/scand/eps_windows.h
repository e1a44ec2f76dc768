// The window statistics of the EPS studies: within the 50 years Y to Y + 49, the trees that
// cover the window (first year before Y, last year after Y + 50), the mean correlation (RBar) of
// their 50-year spline indices, the expressed population signal (EPS) it gives, and the number
// of trees an EPS of 0.9 needs (N9), against the mean per-year index spreads of RCS (s1) and of
// the spline (s2).
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace scand::epsw {

inline constexpr int kYears = 50;

struct Window {
    int year = 0, m = 0;
    double s1 = 0.0, s2 = 0.0, v = 0.0, rbar = 0.0, eps = 0.0, n9 = 0.0;
};

// The store's series that cover the window of year y, in store order.
std::vector<int> trees(int y);
// m r / (1 + (m - 1) r); 0 for a divisor of 0.
double eps_of(int m, double r);
// 0.9 (1 - r) / ((1 - 0.9) r); 0 for r of 0.
double n9_of(double r);
// The mean of rows y - first + 1 to y - first + 50 of a per-year spread; 0 when the window's rows
// are not all among rows 1..n.
double mean_spread(core::Span1<const double> spread, int first, int n, int y);

// The window of year y over the store, its spline indices in dx and its RCS indices in `rcs` (by
// pool position): RBar, EPS and N9 over all its trees; s1, s2 and v from the spreads given. The
// first `keep` trees (at most) go into slots b + i (z-scores), b + k + i (spline indices) and
// b + 2k + i (RCS indices), k their number, rows 1 to 50 = years y to y + 49, flagged where the
// ring is present; the names of the trees beyond `keep` are added to `left_out`.
Window window(int y, core::Span1<const double> rcs, double s1, double s2, int b, int keep,
              std::vector<std::string>& left_out);
// The report line (2I6,5F8.3,2F8.1): Y, m, s1, s2, v, RBar, EPS, N9, v N9.
std::string line(const Window& w);

} // namespace scand::epsw
