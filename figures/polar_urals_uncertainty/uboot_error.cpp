/*
 * Computes bootstrap error bands for one ring-width set under three detrendings and draws them as
 * two stacked panels. uboot_error points list 1 at the input, lets study::boot_errors fill the
 * chronology slots and raises errors_ready only after that succeeds. uboot_errord reads those
 * slots and returns at once while the flag is down, so the computation has to run first.
 */
#include "figures/polar_urals_uncertainty/uboot_error.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/boot_errors.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kUbootSet = "Polar Urals";
constexpr int kMethods = 3;
constexpr std::string_view kPath = "../../raw/siberia/urals.raw";

} // namespace

void uboot_error() {
    // Lowered before the work starts, so a failed run also blocks drawing of an earlier run's
    // slots.
    errors_ready = false;
    study::set_path(1, kPath);
    cf = 1;
    if (!study::boot_errors(kUbootSet, kPath, 1))
        return;
    study::set_label(16, "urals.raw");
    errors_ready = true;
}

void uboot_errord(int k) {
    if (!errors_ready)
        return;
    const int first = cfy(1), last = cly(1), n = cyr(1);
    grl = 200;
    grr = 2400;
    core::Vec1<double> lo(n), hi(n), mid(n);
    core::Vec1<int> ok(n);
    for (int panel = 1; panel <= 2; ++panel) {
        const bool raw = panel == 1;
        grt = raw ? 200 : 880;
        grb = raw ? 800 : 1480;
        stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
        gfx::labels("NONE", "Y");
        gfx::labels(raw ? "NONE" : "FLOAT", "X");
        gfx::name(raw ? "" : "Calendar Year", "X");
        gfx::name("", "Y");
        crcsutil::zibbox(first, last, 0.6, 6.9);
        study::panel_grid(1);
        for (int m = 1; m <= kMethods; ++m) {
            // First slot of the method's group of three: chronology, then its two limits. Method 2
            // gives 7 in the raw panel and 10 in the smoothed one.
            const int c = 6 * (m - 1) + 1 + (raw ? 0 : 3);
            const double o = 7 - 2 * m;
            for (int r = 1; r <= n; ++r) {
                // With k other than 1 the chronology is taken out of its limits: at offset 3, a
                // chronology of 0.9 and a limit of 1.2 give 4.3, which is 1.3 above the offset.
                // The line itself keeps its own values for either k.
                const double base = k == 1 ? o : o + 1.0 - crn(r, c);
                lo(r) = crn(r, c + 1) + base;
                hi(r) = crn(r, c + 2) + base;
                mid(r) = crn(r, c) + o;
                // A year is drawn where its chronology has rings (smoothed: present rings).
                ok(r) = raw ? (num(r, c) > 0 ? 1 : 0) : okc(r, c);
            }
            const core::Span1<const int> oks(ok);
            study::error_band(first, 1, n, core::Span1<const double>(hi), core::Span1<const double>(lo), oks);
            gfx::setclr(12);
            gfx::linwid(raw ? 1 : 4);
            study::rows_line(first, 1, n, core::Span1<const double>(mid), oks);
            gfx::linwid(1);
            if (raw) {
                static const char* const kNames[kMethods] = {"30-yr Spline (top)", "67% Spline (mid)  ",
                                                             "RCS (bot)         "};
                gfx::setclr(15);
                gfx::messag(kNames[m - 1], grl + (grr - grl) * m * 25 / 100 + 290, grt - 45);
            }
        }
        gfx::setclr(15);
        if (raw)
            gfx::messag(core::pad(wnam(16), 20), grl, grt - 45);
        else
            gfx::messag("Tree Smoothed with 10-yr spline", grl, grt - 45);
        gfx::linwid(1);
        gfx::endgrf();
    }
    // Both panels switched the Y labels off; later figures get them back.
    gfx::labels("FLOAT", "Y");
}

} // namespace yamal2
