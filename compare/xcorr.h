// The cross-correlation menu and its tables: every series of the comparison menu's top-line
// store (the columns) against every series of its bottom-line store (the rows), over all the
// years both have, over the first and the second half of those years, with a flag for the
// full-period correlations significant at 95 % after allowing for lag-1 autocorrelation. The
// tables are indexed by series numbers; deleting, selecting and restoring rows and columns edit
// only the order lists chrondata::xco, xro and their counts.
#pragma once

#include "core/array.h"

namespace chron {

// xt95 of a pair without a correlation (shown as "--", never as a value).
inline constexpr int kNoCorr = -1;
// The fewest common valid years of a pair with a correlation.
inline constexpr int kMinPairs = 30;

// Order lists 1..360, tables emptied, counts from the stores toplin and botlin name; then the
// tables filled by xcor_tab1.
void xcor_tab();
// Fills xtt, xte, xtl, xt95 and xtn (the common valid years) for columns 1..xcf of the column store (xc: nyc
// years by nsc series, row 1 of series s its first year fyc(s), okc its presence flags) and rows 1..xrf of
// the row store; a pair with fewer than 30 common valid years, or with a series constant over
// them, has no correlation: 0 in the tables and kNoCorr in xt95.
void xcor_tab1(int nyc, int nyr, int nsc, int nsr, const core::Mat1<double>& xc, const core::Vec1<int>& fyc,
               const core::Vec1<int>& lyc, const core::Mat1<double>& xr, const core::Vec1<int>& fyr,
               const core::Vec1<int>& lyr, const core::Mat1<int>& okc, const core::Mat1<int>& okr);
// flag 1 when |r|, the correlation of the n pairs x, y, exceeds the 95 % critical value for the
// effective number of pairs given the product of the two lag-1 autocorrelations.
void xc_b95(core::Span1<const double> x, core::Span1<const double> y, int n, double r, int& flag);
// Toggles display position k in the chosen list detdata::chc(1..chs), keeping the order.
void xc_ch(int k);
// "Ok": carries out the pending operation (the highlighted one of buttons 395-401).
void xc_change();

} // namespace chron
