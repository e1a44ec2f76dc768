/*
 * Builds smoothed frequency histograms of detrended index values for three raw files and plots
 * them in three panels. ucurve loads each file into the shared store, detrends it three ways, adds
 * a set of normal deviates and leaves one histogram per combination in its own column of crn.
 * ucurved draws from those columns without recomputing them. It relies on data.ucurve_ready, which
 * ucurve raises only after the last file is done.
 */
#include "figures/polar_urals_uncertainty/index_ucurve.h"

#include <string_view>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/index_hist.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kUcurveIndexSet = "Polar Urals";
constexpr int kBins = study::kHistBins;
constexpr int kPoints = kBins + 1; // drawn: z -5.00 to 5.00
constexpr int kPeriod = 60;        // smoothing of the histograms, bins
constexpr int kFirstSlot = 5, kLastSlot = 16;

constexpr std::string_view kPaths[] = {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
                                       "../../raw/polar/polarxs.mxd"};

} // namespace

void ucurve(int /*form*/) {
    // Lowered before any work, so that an early return leaves ucurved drawing nothing rather than
    // a mixture of old and cleared columns.
    data.ucurve_ready = false;
    for (int j = 1; j <= 3; ++j)
        study::set_path(j, kPaths[j - 1]);
    // The counting and smoothing below work on kBins rows. The extra row kPoints is drawn too, so
    // it has to be cleared here.
    for (int s = kFirstSlot; s <= kLastSlot; ++s)
        for (int b = 1; b <= kPoints; ++b)
            crn(b, s) = 0.0;
    crcsutil::det_default();
    ind = 1;
    itn = 1;
    study::set_label(20, "Ratios");
    for (int j = 1; j <= 3; ++j) {
        cf = j;
        if (!study::read_group(kUcurveIndexSet, {kPaths[j - 1]})) {
            crcsutil::det_default();
            return;
        }
        const int n = pool_used();
        for (int m = 1; m <= 4; ++m) {
            // As many deviates as the set has pooled values, so the reference curve has the same
            // total count as the three methods.
            if (m == 4) {
                study::normal_pool(n, core::Span1<double>(dx));
            } else {
                // 30 selects the spline and -2 the RCS methods, where m - 1 is the number of
                // curves: 1 for m 2, 2 for m 3.
                idt = m == 1 ? 30 : -2;
                if (m > 1)
                    src = srcno = m - 1;
                stand::detrend();
            }
            // Set 2 with method 3 goes to column 4 * 2 + 3 = 11.
            const int slot = 4 * j + m;
            study::tucurve_count(n, slot, core::Span1<double>(dx));
            core::Span1<double> h = core::Span1<double>::column(crn, slot, kBins);
            // Input and output are the same column, so the raw counts are replaced by the smoothed
            // ones.
            stand::splinet(kBins, h, kPeriod, h);
        }
    }
    crcsutil::det_default();
    data.ucurve_ready = true;
}

void ucurved() {
    if (!data.ucurve_ready)
        return;
    core::Vec1<double> xs(kPoints);
    // Bin 501 is z 0, so bin 1 gives -5.00 and bin 1001 gives 5.00.
    for (int b = 1; b <= kPoints; ++b)
        xs(b) = (b - study::kHistZero) / 100.0;
    grl = 200;
    grr = 2400;
    struct Panel {
        int top, bottom;
        double ymax;
        const char* title;
    };
    const Panel panels[] = {{150, 550, 550.0, "a) Yamal TRW"},
                            {560, 960, 120.0, "b) Polar TRW"},
                            {970, 1370, 120.0, "c) Polar MXD"}};
    for (int j = 1; j <= 3; ++j) {
        const Panel& p = panels[j - 1];
        grt = p.top;
        grb = p.bottom;
        gfx::ticks(j == 1 ? 0 : 5, "Y");
        gfx::labels(j == 3 ? "FLOAT" : "NONE", "X");
        gfx::name(j == 3 ? "Standard Deviation" : "", "X");
        gfx::name("Count of Values", "Y");
        // Smoothing can take the tails below 0, so the lower end of the axis comes from the curves
        // and not from a fixed 0.
        const study::YRange y =
            study::ucurve_range(xs.data(), kPoints, 4 * j, -3.0, 3.0, {1.0, p.ymax}, p.bottom - p.top);
        // Counts of values: whole numbers on the axis. The panels stand 10 apart: the label 0 just
        // over the floor of all but the last is left out.
        gfx::labdig(-1, "Y");
        crcsutil::zibbox(-3, 3, y.lo, y.hi, j < 3 ? crcsutil::kBoxLabel : 0.0);
        gfx::labdig(1, "Y");
        study::panel_grid(4);
        study::ucurve_lines(xs.data(), kPoints, 4 * j);
        if (j == 1) {
            study::ucurve_legend("One RCS Indices", "Two RCS Indices");
            gfx::setclr(15);
            gfx::messag(core::rtrim(wnam(20)), grl + 100, grt - 40);
        }
        gfx::setclr(15);
        gfx::messag(p.title, grl + 100, grt + 30);
        gfx::endgrf();
    }
}

} // namespace yamal2
