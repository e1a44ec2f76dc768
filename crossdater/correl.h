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

// r(k) of each core k = its mean correlation (all values) with every other core with which it
// shares at least 40 years, 0 without such a core; mean = the mean over all such pairs (0 when
// there is none). r grows to nc entries when shorter.
void rbar(core::Vec1<double>& r, double& mean);
// r(k) of each core = its correlation with the chronology without it, (depth x chronology -
// core) / depth, over its years within the chronology trimmed at both ends to a depth above 1,
// when at least 40 years remain (else 0); mean = the mean over the cores that have one (0 when
// none). Uses vimodata::wk1.
void cbar(core::Vec1<double>& r, double& mean);

} // namespace vimoutil
