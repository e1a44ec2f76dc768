#include "figures/yamal1/closeup.h"

#include <algorithm>
#include <string>

#include "core/row.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kCloseupNames[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};
constexpr int kWindowSlot = 10; // fig8d's window table: first and last years in its counts
constexpr int kFig8Windows[8] = {900, 1200, 1200, 1500, 1500, 1800, 1706, 2006};

// The default options, then two-curve signal-free RCS, 50-year smoothing, normal-distribution
// chronology.
void closeup_options() {
    study::rcs_options(2, true);
    cdsp = 50;
    idb = 2;
}

// Reads `file` into the emptied store and runs the engine into slot 1; when `out` is not empty
// writes slot 1 as the chronology file `out`; then slot 2 := the engine's smoothed chronology
// (values only). False when the study ended on missing input.
bool smoothed_run(const char* file, const std::string& out) {
    closeup_options();
    if (!study::read_group(kSet, {file})) {
        idb = 1;
        return false;
    }
    cf = 1;
    stand::detrend();
    if (!out.empty()) {
        append = 0;
        stand::write_index(out);
    }
    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (int r = 1; r <= n; ++r)
        crn(r, 2) = xcsm(r, kCols);
    idb = 1;
    return true;
}

// Moves the values of slot s (rows 1 to cyr(s)) to slot 1's rows, through a copy; values whose
// year lies outside slot 1's rows are dropped.
void move_to_first_axis(int s) {
    const int n = std::clamp(cyr(s), 0, kYearCap);
    core::Vec1<double> v(std::max(n, 1));
    for (int r = 1; r <= n; ++r)
        v(r) = crn(r, s);
    for (int r = 1; r <= n; ++r) {
        const int to = core::row(cfy(s) + r - 1, cfy(1), kYearCap);
        if (to != 0)
            crn(to, s) = v(r);
    }
}

// Slot `values` on slot 1's year axis over the years lo..hi that the chronology of slot `own`
// (its first and last year and flags) has, in colour `colour`, gaps where it has no value.
void axis_line(int values, int own, int lo, int hi, int colour) {
    const int n = std::clamp(cyr(own), 0, kYearCap);
    int from = 0, to = 0;
    if (n < 1 ||
        !study::rows_in(cfy(1), kYearCap, std::max(lo, cfy(own)), std::min(hi, cfy(own) + n - 1), from, to))
        return;
    core::Vec1<int> ok(kYearCap, 0);
    for (int r = from; r <= to; ++r)
        ok(r) = okc(r + cfy(1) - cfy(own), own);
    gfx::setclr(colour);
    study::rows_line(cfy(1), from, to, study::slot_values(values), ok);
}

void closeup_box(int top, int bottom, int right) {
    grl = 200;
    grr = right;
    grt = top;
    grb = bottom;
}

// One 300-year panel of py25d and py28d over the years lo to lo + 299: slot 1's sample depth
// (count axis to at least 160), the axis names and the top panel's `title`, the frame, then
// slot 1 in colour 15 and its smoothing in colour 12.
void window_panel(int lo, int top, int bottom, const char* xname, const char* yname,
                  const std::string& title) {
    const int hi = lo + 299, m = std::clamp(cyr(1), 0, kYearCap);
    closeup_box(top, bottom, 1600);
    core::Vec1<int> c(300, 0);
    for (int i = 1; i <= 300; ++i) {
        const int r = core::row(lo + i - 1, cfy(1), m);
        c(i) = r != 0 ? num(r, 1) : 0;
    }
    stand::plot_treesq(300, c, 159);
    gfx::name(xname, "X");
    gfx::name(yname, "Y");
    if (!title.empty())
        gfx::messag(title, grl + 500, grt - 45);
    crcsutil::zibbox(lo, hi, -1.9, 1.9);
    study::panel_grid(1);
    axis_line(1, 1, lo, hi, 15);
    axis_line(2, 1, lo, hi, 12);
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace

void py25() {
    data.closeup_ended = true;
    study::set_path(1, kRegional[0]);
    if (!smoothed_run(kRegional[0], ""))
        return;
    data.closeup_ended = false;
}

void py28(int k) {
    data.closeup_ended = true;
    const std::string label = kCloseupNames[k - 1];
    study::set_path(1, kRegional[k - 1]);
    study::set_label(20, label);
    study::set_label(1, label.substr(0, 5) + label.substr(6, 3) + "2013.crn");
    if (!smoothed_run(kRegional[k - 1], core::rtrim(wnam(1))))
        return;
    data.closeup_ended = false;
}

void fig8() {
    data.closeup_ended = true;
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kRegional[k - 1]);
        study::set_label(19 + k, kCloseupNames[k - 1]);
    }
    closeup_options();
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group(kSet, {kRegional[k - 1]})) {
            idb = 1;
            return;
        }
        cf = k;
        stand::detrend();
    }
    move_to_first_axis(2);
    move_to_first_axis(3);
    idb = 1;
    data.closeup_ended = false;
}

void py25d() {
    if (data.closeup_ended)
        return;
    // Earliest window at the top, drawn first.
    for (int p = 1; p <= 5; ++p) {
        const int top = 140 + 360 * (p - 1);
        window_panel(-700 + 300 * (p - 1), top, top + 300, p == 5 ? "Calendar Year" : "", "",
                     p == 1 ? "Yamal TRW" : "");
    }
}

void py28d() {
    if (data.closeup_ended)
        return;
    // Windows from the bottom panel up, each 300 years before the one below it, or the
    // chronology's first 300 years where that would begin before its first year.
    int lo[5] = {};
    lo[4] = cly(1) - 299;
    for (int p = 3; p >= 1; --p)
        lo[p] = lo[p + 1] - 300 < cfy(1) ? cfy(1) : lo[p + 1] - 300;
    for (int p = 4; p >= 1; --p) {
        const int top = 140 + 360 * (p - 1);
        window_panel(lo[p], top, top + 300, p == 4 ? "Calendar Year" : "", "z-score",
                     p == 1 ? core::rtrim(core::cut(wnam(20), 20)) : "");
    }
}

void fig8d() {
    if (data.closeup_ended)
        return;
    for (int i = 1; i <= 8; ++i)
        num(i, kWindowSlot) = kFig8Windows[i - 1];
    const int colours[3] = {9, 12, 15};
    for (int p = 1; p <= 4; ++p) {
        const int lo = num(2 * p - 1, kWindowSlot), hi = num(2 * p, kWindowSlot);
        const int top = 140 + 360 * (p - 1);
        closeup_box(top, top + 300, 2000);
        gfx::name(p == 4 ? "Calendar Year" : "", "X");
        gfx::name("Index", "Y");
        if (p == 1) {
            gfx::height(22);
            for (int k = 1; k <= 3; ++k) {
                gfx::setclr(colours[k - 1]);
                gfx::messag(core::rtrim(wnam(19 + k)), grl + 200 + 500 * (k - 1), grt - 45);
            }
        }
        crcsutil::zibbox(lo, hi, -2.0, 2.0);
        study::panel_grid(1);
        for (int k = 1; k <= 3; ++k)
            axis_line(k, k, lo, hi, colours[k - 1]);
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace yamal1
