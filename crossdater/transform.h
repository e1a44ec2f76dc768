// Vimo's series transforms and the mean chronology of the current file. Each core's widths go
// through a smoothing spline (the ratio of width to curve), an autoregressive model (its
// residuals, order chosen by the corrected Akaike criterion) and a logarithm, each step switched
// by vimodata::splineon, aron and logon; the mean of the indices by year is column cf of the bank.
#pragma once

#include "core/array.h"

namespace vimoutil {

// Transforms of cores 1 .. nc, then std_crn(); false when the chronology was refused.
bool data_man2();
// Transform chain of slot k: tx from the widths and the spline, ax from tx.
void data_man(int k);
// Column cf of the bank from the measured rings of cores 1 .. nc: their indices are divided by
// G, the mean of all measured indices (unscaled when G <= 0), and each year holds the mean of
// its rescaled indices and its depth (1.0 and 0 without a ring). A span over 12000 years is
// shown ("Chronology too long, max=...") and refused: nothing changes and the result is false.
bool std_crn();

// Cubic smoothing spline of y(1 .. n) whose response is 50 % at period `period` years (the
// engine's stand::splinet); out may be y itself. Fewer than 3 values come back unchanged.
void spline(int n, core::Span1<const double> y, int period, core::Span1<double> out);
// 1 + the autoregressive residuals (with mean) of y(1 .. n), order at most jpr - 1 and n - 3;
// values below 0 become 0.
void armod2(int n, core::Span1<const double> y, int jpr, core::Span1<double> out);
// Burg coefficients of y(1 .. n) for orders up to m (at most n - 3), the order chosen by the
// corrected Akaike criterion; returns the order. (The engine's stand::memcof fits one given
// order over present values; its order is chosen once for all series by pooled autocovariances,
// where Vimo chooses each core's own during the Burg recursion.) d(1 .. m) receives the coefficients of the
// last accepted fit, the first `order` of them being the model.
int memcof2(int n, core::Span1<const double> y, int m, core::Span1<double> d);
// Residuals of y(1 .. n) about its mean under the AR model d(1 .. order), backcasting the start,
// plus the mean.
void albino2(int n, core::Span1<const double> y, int order, core::Span1<const double> d,
             core::Span1<double> out);

} // namespace vimoutil
