// Autoregressive modelling of the indices for the residual and ARS chronologies. An AR model
// is held in d(1..12): d(1..p) the coefficients phi_1..phi_p of x_t = sum phi_i x_(t-i) + e_t,
// d(12) the order p (at most 10).
#pragma once

#include "core/array.h"

namespace stand {

// The chronology-type step by detdata::jrb: 1 copies dx to ax; 2 (residual) and 3 (ARS) choose
// one pooled order, prewhiten every series in ax, average ax into xcrn(.,12) and prewhiten the
// chronology by its own model of that order; 3 then reddens it with the pooled model.
void ar_model();
// Pooled AR order p (0..10, by AIC over autocovariances pooled over all pairs of series) and
// its coefficients d(1..p), d(12) = p. Leaves ax = dx minus each series' mean.
void pool(core::Span1<double> d, int& p);
// Prewhitens every series of ax by its own AR model of order p; each comes back centred on 1
// and not below 0.
void armod(int p);
// Burg estimate of the AR model of order m - 1 of the present values of x(1..n) (ok != 0) into
// d. x is not changed. mode 1 (fixed order) is the only mode.
void memcof(core::Span1<const double> x, core::Span1<const int> ok, int n, int m, core::Span1<double> d,
            int mode);
// Prewhitens x(1..n) in place with the model d; missing values (ok != 1) become 1.0.
void albino(core::Span1<double> x, core::Span1<const int> ok, int n, core::Span1<const double> d);
// Reddens x(1..n) in place with the model d; missing values become 1.0.
void commie(core::Span1<double> x, core::Span1<const int> ok, int n, core::Span1<const double> d);

namespace detail {
// Lagged cross-products C(1..12) (lags 0..11) of ax summed over all ordered pairs of series
// and their common years, through per-year sums.
void pool_lagcov(core::Span1<double> c);
// AIC order choice on C(1..12) for a chronology of `years` years: coefficients into d, order
// returned (0 when C is degenerate).
int pool_order(core::Span1<const double> c, int years, core::Span1<double> d);
} // namespace detail

} // namespace stand
