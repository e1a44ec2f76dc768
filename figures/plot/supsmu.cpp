/*
 * Smooths a weighted scatter with running straight-line fits whose window width adapts to the
 * data, and applies this to one ring series. The adaptive path fits three fixed spans, picks a
 * span at each point from the smoothed residuals, blends the fits accordingly and smooths once
 * more; a positive span argument gives a single pass instead. Abscissae must ascend, because
 * windows move by index and ties are sought between neighbours. The curve goes into the store
 * beside the raw series, and a ready flag lets the drawing step run only after a successful
 * computation.
 */
#include "figures/plot/supsmu.h"

#include <algorithm>
#include <cmath>

#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

namespace {

constexpr double kSpans[3] = {0.05, 0.2, 0.5}; // tweeter, midrange, woofer
constexpr double kBig = 1e20;
constexpr double kBassFloor = 1e-7;
constexpr double kVarFactor = 0.001;
constexpr int kSupsmuSeries = 15; // the series entry 15 smooths

// Weighted running means, x variance and x-y covariance of the points in the window.
struct Window {
    // var and cvar are weighted sums, not divided by the total weight fbw; the divisor would
    // cancel in the slope cvar / var.
    double xm = 0, ym = 0, var = 0, cvar = 0, fbw = 0;
    // The means move first and the factor fbw / fbo makes up for it: adding (0,0) and then (2,2)
    // with weight 1 gives xm = 1 and var = 2 * 1 * 1 / 1 * 1 = 2.
    void add(double xt, double wt, double yt) {
        const double fbo = fbw;
        fbw += wt;
        if (fbw > 0) {
            xm = (fbo * xm + wt * xt) / fbw;
            ym = (fbo * ym + wt * yt) / fbw;
        }
        const double tmp = fbo > 0 ? fbw * wt * (xt - xm) / fbo : 0.0;
        var += tmp * (xt - xm);
        cvar += tmp * (yt - ym);
    }
    // Undoes add in reverse order: the sums need the means that still include the point, so the
    // means change last.
    void remove(double xt, double wt, double yt) {
        const double fbo = fbw;
        fbw -= wt;
        const double tmp = fbw > 0 ? fbo * wt * (xt - xm) / fbw : 0.0;
        var -= tmp * (xt - xm);
        cvar -= tmp * (yt - ym);
        if (fbw > 0) {
            xm = (fbo * xm - wt * xt) / fbw;
            ym = (fbo * ym - wt * yt) / fbw;
        }
    }
};

} // namespace

// A magnitude of 2 in iper makes x periodic with period 1. Its sign decides whether acvr is
// filled; a negative value leaves it untouched.
void smooth(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
            double span, int iper, double vsmlsq, core::Span1<double> smo, core::Span1<double> acvr) {
    if (n < 1)
        return;
    // Half-width in points, at least 2: with n = 200 and span 0.2 it is 20, a window of 41 points.
    const int ibw = std::max(2, static_cast<int>(0.5 * span * n + 0.5));
    const int jper = std::abs(iper);
    const bool whole = 2 * ibw + 1 > n;
    Window s;
    // Point j of the (wrapped) series: below 1 or above n it is the point n away, x shifted by 1.
    auto put = [&](int j, bool add) {
        double shift = 0.0;
        if (j < 1) {
            j += n;
            shift = -1.0;
        } else if (j > n) {
            j -= n;
            shift = 1.0;
        }
        if (add)
            s.add(x(j) + shift, w(j), y(j));
        else
            s.remove(x(j) + shift, w(j), y(j));
    };
    // The periodic window starts centred on point 0, since the first step below moves it on to
    // point 1. Otherwise it starts at points 1 to 2 * ibw + 1 and stands still near both ends.
    if (whole)
        for (int i = 1; i <= n; ++i)
            put(i, true);
    else
        for (int i = 1; i <= 2 * ibw + 1; ++i)
            put(jper == 2 ? i - ibw - 1 : i, true);
    for (int j = 1; j <= n; ++j) {
        if (!whole) {
            const int out = j - ibw - 1, in = j + ibw;
            if (jper == 2 || (out >= 1 && in <= n)) {
                put(out, false);
                put(in, true);
            }
        }
        // With too little spread in x the slope is dropped and the fit is the window's weighted
        // mean.
        const double a = s.var > vsmlsq ? s.cvar / s.var : 0.0;
        smo(j) = a * (x(j) - s.xm) + s.ym;
        if (iper > 0) {
            double h = s.fbw > 0 ? 1.0 / s.fbw : 0.0;
            if (s.var > vsmlsq)
                h += (x(j) - s.xm) * (x(j) - s.xm) / s.var;
            // Dividing by f turns the residual into that of a fit without point j, with no refit:
            // a residual of 0.4 and w * h = 0.2 give 0.5.
            const double f = 1.0 - w(j) * h;
            if (f > 0)
                acvr(j) = std::abs(y(j) - smo(j)) / f;
            else
                acvr(j) = j > 1 ? acvr(j - 1) : 0.0;
        }
    }
    // Runs of equal abscissae share their weighted mean.
    for (int j = 1; j <= n;) {
        const int j0 = j;
        double sy = smo(j) * w(j), sw = w(j);
        while (j < n && x(j + 1) <= x(j)) {
            ++j;
            sy += smo(j) * w(j);
            sw += w(j);
        }
        if (j > j0) {
            const double m = sw > 0 ? sy / sw : 0.0;
            for (int i = j0; i <= j; ++i)
                smo(i) = m;
        }
        ++j;
    }
}

void supsmu(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
            int iper, double span, double alpha, core::Span1<double> smo) {
    if (n < 1)
        return;
    if (x(n) <= x(1)) {
        double sy = 0, sw = 0;
        for (int j = 1; j <= n; ++j) {
            sy += w(j) * y(j);
            sw += w(j);
        }
        for (int j = 1; j <= n; ++j)
            smo(j) = sw > 0 ? sy / sw : 0.0;
        return;
    }
    // Scale: the interquartile x distance (widened until positive; both ends kept inside 1..n).
    int i = std::max(n / 4, 1), j = std::clamp(3 * (n / 4), 1, n);
    double scale = x(j) - x(i);
    // Ends because x(n) > x(1) holds after the check above, and the two indices reach those ends
    // at the latest.
    while (scale <= 0) {
        if (j < n)
            ++j;
        if (i > 1)
            --i;
        scale = x(j) - x(i);
    }
    const double vsmlsq = (kVarFactor * scale) * (kVarFactor * scale);
    int jper = iper;
    // Wrapping shifts x by 1, so it needs abscissae within 0 to 1.
    if (iper == 2 && (x(1) < 0 || x(n) > 1))
        jper = 1;
    if (jper != 1 && jper != 2)
        jper = 1;

    // Columns 1, 3 and 5 hold the three fits, 2, 4 and 6 their smoothed residuals, 7 first raw
    // residuals and then the chosen span. Columns 2 and 4 are reused once the spans are chosen.
    core::Mat1<double> sc(n, 7);
    core::Vec1<double> h(n);
    auto col = [&](int c) { return core::Span1<double>(sc.column(c), n); };
    auto ccol = [&](int c) { return core::Span1<const double>(sc.column(c), n); };
    if (span > 0) {
        smooth(n, x, y, w, span, jper, vsmlsq, smo, col(1));
        return;
    }
    for (int k = 1; k <= 3; ++k) {
        smooth(n, x, y, w, kSpans[k - 1], jper, vsmlsq, col(2 * k - 1), col(7));
        smooth(n, x, ccol(7), w, kSpans[1], -jper, vsmlsq, col(2 * k), core::Span1<double>(h));
    }
    for (int p = 1; p <= n; ++p) {
        double resmin = kBig;
        for (int k = 1; k <= 3; ++k)
            if (sc(p, 2 * k) < resmin) {
                resmin = sc(p, 2 * k);
                sc(p, 7) = kSpans[k - 1];
            }
        // Pulls the span towards 0.5 when the widest fit is nearly as good. With alpha 5 and a
        // residual ratio of 0.5, a span of 0.05 grows by 0.45 * 0.03125 to about 0.064.
        if (alpha > 0 && alpha <= 10 && resmin < sc(p, 6) && resmin > 0)
            sc(p, 7) +=
                (kSpans[2] - sc(p, 7)) * std::pow(std::max(kBassFloor, resmin / sc(p, 6)), 10.0 - alpha);
    }
    smooth(n, x, ccol(7), w, kSpans[1], -jper, vsmlsq, col(2), core::Span1<double>(h));
    for (int p = 1; p <= n; ++p) {
        // The smoothed spans can overshoot, and the blend below needs them between the outer two.
        sc(p, 2) = std::clamp(sc(p, 2), kSpans[0], kSpans[2]);
        double f = sc(p, 2) - kSpans[1];
        if (f < 0) {
            f = -f / (kSpans[1] - kSpans[0]);
            sc(p, 4) = (1.0 - f) * sc(p, 3) + f * sc(p, 1);
        } else {
            // A span of 0.35 gives f = 0.5, an even mix of the middle and widest fits.
            f = f / (kSpans[2] - kSpans[1]);
            sc(p, 4) = (1.0 - f) * sc(p, 3) + f * sc(p, 5);
        }
    }
    smooth(n, x, ccol(4), w, kSpans[0], -jper, vsmlsq, smo, core::Span1<double>(h));
}

void supsmu2(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const double> w,
             int iper, double span, double alpha, core::Span1<double> smo) {
    supsmu(n, x, y, w, iper, span, alpha, smo);
}

void sup_smo() {
    using namespace detdata;
    // Cleared first, so that an early return leaves nothing to draw.
    smooth_ready = false;
    if (!study::read_group(kSet, {std::string_view("../../raw/finnmrg.raw")}))
        return;
    if (nc < kSupsmuSeries) {
        stand::out_err("finnmrg.raw holds fewer than 15 series - study ended");
        return;
    }
    const int n = yr(kSupsmuSeries);
    core::Vec1<double> xs(n), ws(n, 1.0);
    for (int j = 1; j <= n; ++j)
        xs(j) = j;
    // Span 0 selects the adaptive path; the result takes the same offset in cx as the series has
    // in x.
    supsmu(n, core::Span1<const double>(xs.data(), n), core::Span1<const double>(&x(ad(kSupsmuSeries)), n),
           core::Span1<const double>(ws.data(), n), 1, 0.0, 5.0,
           core::Span1<double>(&cx(ad(kSupsmuSeries)), n));
    smooth_ready = true;
}

void sup_smod() {
    using namespace detdata;
    if (!smooth_ready)
        return;
    const int n = yr(kSupsmuSeries);
    grl = 200;
    grr = 2400;
    grt = 200;
    grb = 800;
    gfx::labels("FLOAT", "XY");
    gfx::name("Calendar Year", "X");
    gfx::name("Raw Value", "Y");
    crcsutil::zibbox(fy(kSupsmuSeries), ly(kSupsmuSeries), 0.0, 2.0);
    study::panel_grid(4);
    core::Vec1<double> years(n);
    for (int j = 1; j <= n; ++j)
        years(j) = fy(kSupsmuSeries) + j - 1;
    gfx::setclr(9);
    gfx::curve(years.data(), &x(ad(kSupsmuSeries)), n);
    // Written in the colour of the curve just drawn, so the two labels above the frame act as its
    // legend.
    gfx::messag("Ring Width", grl + 2 * (grr - grl) / 10, grt - 60);
    gfx::setclr(12);
    gfx::curve(years.data(), &cx(ad(kSupsmuSeries)), n);
    gfx::messag("Smooth Curve", grl + 6 * (grr - grl) / 10, grt - 60);
    gfx::endgrf();
    gfx::setclr(15);
    gfx::linwid(1);
}

} // namespace plot
