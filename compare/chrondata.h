// Module data of the comparison tools: the display period and plot switches of the comparison
// menu, the running-correlation store, the cross-correlation tables, the regression arrays and
// options, and the principal-component matrices. Everything is zero at program start except
// the permutation-mode labels; reset() restores that state (tests call it in SetUp).
#pragma once

#include <string>

#include "core/array.h"

namespace chrondata {

inline constexpr int kTable = 360;       // series of a table, regression or component run
inline constexpr int kRegYears = 2000;   // years of a regression or component period
inline constexpr int kPlotYears = 10000; // years of a comparison plot

inline int dsfy = 0, dsly = 0; // display period of the comparison menu
inline int drawon = 0;         // 1: the next drawing also goes to an EPS file
inline int psyear = 0;         // 1: mark the year of the point nearest the last click
// Running 30-year correlation, positions 0..10003: position i belongs to the i-th plotted year,
// position n + 1 holds the whole-period correlation. Stored 1-based: rrb0(i + 1) is position i.
inline core::Vec1<double> rrb(kPlotYears + 4);

inline core::Mat1<double> xtt(kTable, kTable); // whole common period correlations
inline core::Mat1<double> xte(kTable, kTable); // first half of the common valid years
inline core::Mat1<double> xtl(kTable, kTable); // second half
inline core::Mat1<int> xt95(kTable, kTable);   // 1: xtt significant at 95 %
inline int blank95 = 0;
inline core::Vec1<int> xco(kTable), xro(kTable); // column and row order
inline int xcf = 0, xrf = 0, xcx = 0, xcy = 0, lcoll = 0, lrow = 0, xs = 0, ys = 0;

inline int rgfy = 0, rgly = 0; // regression or component period
inline int rgconst = 0, savres = 0, itail = 0, rgmod = 0, nperm = 0, rgnom = 0;
// Labels of the permutation modes 0..2, at positions 1..3.
inline const core::Vec1<std::string> rgmlab = [] {
    core::Vec1<std::string> v(3);
    v(1) = "No Permutation";
    v(2) = "Perm Y values ";
    v(3) = "Perm Residuals";
    return v;
}();
inline core::Vec1<double> rgy(kRegYears);
inline core::Mat1<double> rgx(kRegYears, kTable); // design matrix; the components' standardised data
inline core::Vec1<double> rgr(kRegYears);

inline int rgcol = 0;                           // first chosen series of a component run
inline core::Mat1<double> covb(kTable, kTable); // correlation matrix of the chosen series
inline core::Vec1<double> eval(kTable);         // eigenvalues, largest first
inline core::Mat1<double> evec(kTable, kTable); // unit eigenvectors, one per column
inline core::Vec1<double> pct(kTable);          // cumulative fraction of variance
inline core::Mat1<double> rga(kTable, kTable);  // correlation of series i with component k

// Restores the program-start values.
void reset();

} // namespace chrondata
