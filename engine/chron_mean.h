// Chronologies from the pooled ring values: yearly arithmetic and biweight means of all series
// (column 12 of the current chronology) and of each RCS group (columns 1..cur), with their
// yearly spreads; the spread of multi-curve chronologies; the spread and standard error of the
// RCS curves; and normal scores of the indices. Only present rings (detdata::xok = 1) enter.
// Chronology row p holds year detdata::xfy + p - 1.
#pragma once

#include "core/array.h"

namespace stand {

// Arithmetic mean of the pooled array v (e.g. detdata::dx or detdata::ax) by year into
// xcrn(.,12), standard deviation into xcsd(.,12) (0 with 3 or fewer rings). Uses the current
// depths xnum(.,12) and flags cok(.,12).
void arith_mean(const core::Vec1<double>& v);
// Biweight mean (tuning constant 7.5) of v by year into xcrn(.,12), biweight scale into
// xcsd(.,12), rows 1..xyr: a year without rings reads 1.0, a year with one ring that ring.
void robust_mean(const core::Vec1<double>& v);
// Arithmetic mean of the indices dx of each RCS group (series' trm) into columns 1..cur;
// all 12 columns are cleared first.
void arith_means();
// Biweight mean of the indices dx of each RCS group g over rows xfa(g)..xla(g).
void robust_means();
// Standard deviation of all indices by year into xcsd(.,12), for chronologies combined from
// several RCS curves (src > 1 and bfc > 1); otherwise nothing.
void crn_sdev();
// Standard deviation and standard error of the signal-free values that build each age curve,
// into mssd and mserr.
void rcs_sdev();
// The same for the radius-class curves (classes of 1 mm), into mssd and mserr.
void rcs_dsdev();
// Normal scores: every index dx receives the normal deviate of the same rank, then the
// chronologies are taken again (arithmetic or biweight by krb).
void norm_distrib();
// n standard normal deviates into out(1..n); out must hold n + 5 values, as it also holds
// the uniforms drawn (out(n + 1) is written for odd n). The generator is reseeded with 12848
// on every call, so the same n gives the same deviates.
void randnorm(int n, core::Span1<double> out);
// Permutation idx(1..n) such that a(idx(1)) <= a(idx(2)) <= ...; a is not changed.
void quicksort(int n, core::Span1<const double> a, core::Span1<int> idx);

} // namespace stand
