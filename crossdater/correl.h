// Vimo's correlations: Pearson's correlation with and without presence flags, the mean
// correlation between cores (RBAR) and the correlation of each core with the chronology
// without it. The core routines read cores 1 .. nc (indices ax) and column cf of the bank.
#pragma once

#include "core/array.h"
#include "engine/stats.h"

namespace vimoutil {

// Correlation of x and y over the pairs flagged present (all pairs when every flag is 1);
// r = 2.0 and valid = 0 when fewer than 3 pairs are present.
void covmiss(core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok, int n,
             double& r, int& valid);
// Correlation of x and y over all n pairs; 0 when either has no spread.
using stand::cov;

// Correlation of slot t's indices for the years yt .. yt + n - 1 with slot b's for the years
// yb .. yb + n - 1, over the pairs whose two rings both lie inside their series and are both
// measured (the others count as missing). False, with r = 2.0, when fewer than 3 pairs remain.
bool pair_cor(int t, int yt, int b, int yb, int n, double& r);

// r(k) of each core k = its mean correlation (all values) with every other core with which it
// shares at least 40 years, 0 without such a core; mean = the mean over all such pairs (0 when
// there is none). r grows to nc entries when shorter. (The engine's stand::rbar differs: one mean
// and its spread over the pairs of Kesta's series sharing 21 years, no value per series.)
void rbar(core::Vec1<double>& r, double& mean);
// r(k) of each core = its correlation with the chronology without it, (depth x chronology -
// core) / depth, over its years within the chronology trimmed at both ends to a depth above 1,
// when at least 40 years remain (else 0); mean = the mean over the cores that have one (0 when
// none). Uses vimodata::wk1.
void cbar(core::Vec1<double>& r, double& mean);

} // namespace vimoutil
