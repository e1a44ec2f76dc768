/*
 * Splits a series into slow, middle and fast parts by two smoothing splines, the second run over
 * what the first leaves. Each step reads the result of the one before, so the order low, rest,
 * band, high is fixed.
 */
#include "figures/common/bands.h"

#include "engine/curvefit.h"

namespace study {

namespace {

constexpr double kNone = -999.0;
constexpr int kLow = 100, kBand = 15; // spline stiffness, years

double part(double a, double b, Split how) {
    if (how == Split::difference)
        return a - b;
    return b != 0.0 ? a / b : 0.0;
}

} // namespace

void band_split(int n, core::Span1<const double> v, Split how, core::Span1<double> low,
                core::Span1<double> rest, core::Span1<double> band, core::Span1<double> high,
                core::Span1<const int> ok) {
    if (n < 1)
        return;
    const bool masked = ok.size() > 0;
    auto present = [&](int r) { return !masked || ok(r) == 1; };
    // The series first, as v may be one of the outputs.
    core::Vec1<double> s(n);
    for (int r = 1; r <= n; ++r)
        s(r) = v(r);
    if (masked)
        stand::spline_miss(n, s, kLow, low, ok);
    else
        stand::splinet(n, s, kLow, low);
    // As a ratio, 1.2 over a low pass of 0.8 leaves 1.5; as a difference it leaves 0.4.
    for (int r = 1; r <= n; ++r)
        rest(r) = present(r) ? part(s(r), low(r), how) : kNone;
    if (masked)
        stand::spline_miss(n, rest, kBand, band, ok);
    else
        stand::splinet(n, rest, kBand, band);
    for (int r = 1; r <= n; ++r) {
        if (present(r)) {
            high(r) = part(rest(r), band(r), how);
        } else {
            // Set last, so whatever the splines leave in the absent rows of low and band is
            // replaced.
            low(r) = rest(r) = band(r) = high(r) = kNone;
        }
    }
}

} // namespace study
