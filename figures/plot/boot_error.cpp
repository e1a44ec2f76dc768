/*
 * Works out bootstrap error bands for the current file and draws them as two stacked panels.
 * boot_error leaves its results in the shared slot arrays and raises errors_ready only when
 * study::boot_errors succeeds. boot_errord reads those slots and computes no statistics itself, so
 * it can redraw the figure for as long as they are left alone.
 */
#include "figures/plot/boot_error.h"

#include <string>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/boot_errors.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

namespace {

using namespace detdata;

constexpr int kMethods = 3;

} // namespace

void boot_error() {
    // Lowered before anything can fail, so that a run that ends early does not leave the previous
    // figure drawable.
    errors_ready = false;
    const int keep = cf;
    // No current file (cf outside the list, as before any list is read): nothing to read.
    if (keep < 1 || keep > kListCap) {
        study::data_missing(kSet);
        return;
    }
    const std::string path = core::rtrim(cnam(keep));
    const bool done = study::boot_errors(kSet, path, 2);
    // Put back on failure as well as success, since this line runs before the result is looked at.
    cf = keep;
    errors_ready = done;
}

void boot_errord() {
    if (!errors_ready)
        return;
    const int first = cfy(1), last = cly(1), n = cyr(1);
    grl = 200;
    grr = 2400;
    core::Vec1<double> mid(n);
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
            // For m = 2 this gives 7 in the raw panel and 10 in the smoothed one, whose limits are
            // then in 11 and 12.
            const int c = 6 * (m - 1) + 1 + (raw ? 0 : 3);
            // An index of 1 is therefore drawn at 6, 4 and 2 for the three methods, inside the 0.6
            // to 6.9 axis.
            const double o = 7 - 2 * m;
            gfx::setclr(11);
            gfx::linwid(1);
            gfx::shdpat(16);
            for (int r = 1; r <= n; ++r) {
                // A year is drawn where its chronology has rings (smoothed: present rings).
                ok(r) = raw ? (num(r, c) > 0 ? 1 : 0) : okc(r, c);
                // Set before the skip below, so every row passed to rows_line holds a value even
                // where ok is 0.
                mid(r) = crn(r, c) + o;
                if (ok(r) == 0)
                    continue;
                const double year = first + r - 1;
                const double lo = crn(r, c + 1) + o, hi = crn(r, c + 2) + o;
                const double xs[4] = {year - 0.5, year + 0.5, year + 0.5, year - 0.5};
                const double ys[4] = {lo, lo, hi, hi};
                gfx::rlarea(xs, ys, 4);
            }
            // The line comes after all the boxes of its method, which would otherwise paint over
            // it.
            gfx::setclr(12);
            gfx::linwid(raw ? 1 : 4);
            study::rows_line(first, 1, n, core::Span1<const double>(mid), core::Span1<const int>(ok));
            gfx::linwid(1);
            if (raw) {
                static const char* const kNames[kMethods] = {"30-yr Spline (top)", "67% Spline (mid)",
                                                             "RCS (bot)"};
                gfx::setclr(15);
                // In whole numbers the captions start at x = 1040, 1590 and 2140, a quarter of the
                // panel width apart.
                gfx::messag(kNames[m - 1], grl + (grr - grl) * m * 25 / 100 + 290, grt - 45);
            }
        }
        gfx::setclr(15);
        if (raw)
            gfx::messag(core::pad(wnam(cf), 20), grl, grt - 45);
        else
            gfx::messag("Tree Smoothed with 10-yr spline", grl, grt - 45);
        gfx::linwid(1);
        gfx::endgrf();
    }
    gfx::labels("FLOAT", "Y");
}

} // namespace plot
