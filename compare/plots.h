// The comparison figure of the comparison menu: the top and bottom series turned into z-scores
// over the years they share within the display period, drawn as a line graph, a scatter plot or
// a pair-sort plot, with a 30-year running correlation against a 95 % band under the line graph
// and the pair-sort plot. "Save Plot" writes the same figure to "CRNplot.eps", "ScatPlot.eps"
// or "CRNsort.eps" first.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace chron {

// z(1..n) = (x - mean) / sd for every position, present or not, with the mean and the standard
// deviation (divisor count - 1) taken over the present positions pa..pb (ok != 0). x and z may
// be the same array. With fewer than 2 present values or no spread (values equal up to rounding,
// stand::has_spread) every z is 0 and the result is false.
bool norm_dat(core::Span1<const double> x, core::Span1<double> z, int n, int pa, int pb,
              core::Span1<const int> ok);

// The plotted pair on one year axis from year fy: z-scores a, b with flags fa, fb (1..n), and
// p, the product of their lag-one autocorrelations (below -2: no running-correlation panel).
struct PlotPair {
    int fy = 0, ly = 0, n = 0;
    core::Vec1<double> a, b;
    core::Vec1<int> fa, fb;
    double p = -25.0;
    int pairs = 0;         // years present in both that the whole-period correlation used
    bool too_long = false; // the union of two barely overlapping series exceeds 10000 years
    std::string why;       // why there is no running-correlation panel (empty when there is one)
};

// Steps of the figure without drawing: the pair, chrondata::rrb, the forced line graph.
PlotPair plot_pair(int top, int bottom);

// 95 % critical correlation for n pairs of series whose lag-one autocorrelations multiply to p.
double crit95(int n, double p);
// Y range of the running-correlation panel from the whole-period correlation r.
void rc_range(double r, double& low, double& high);

// Lines saying why there is nothing to plot, one line or both without a series (its store
// empty): what the line shows, what Chron's reads for it, and the kind button that switches it
// to the other store when that holds series. Empty when both lines have a series.
std::vector<std::string> nothing_to_plot(int top, int bottom);

// One drawing of the comparison figure (screen, and first the EPS copy when drawon is 1, said
// with "Saved <file>").
void plot_index(int top, int bottom);
void plot_ind70(const PlotPair& pp);
void plot_ind71(const core::Vec1<double>& x, const core::Vec1<double>& y, const core::Vec1<int>& yrs, int m);
void plot_ind72(const core::Vec1<double>& x, const core::Vec1<double>& y, const core::Vec1<int>& yrs, int m,
                const PlotPair& pp);
void plot_ind4(const PlotPair& pp);

// Index of the pair nearest (xc, yc) among (x(i), y(i)), i = 1..m (the first of equal ones).
int nearest_pair(const core::Vec1<double>& x, const core::Vec1<double>& y, int m, double xc, double yc);

} // namespace chron
