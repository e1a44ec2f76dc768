// TTHH short chronologies: how the recent end of the site data changes its chronologies. Slots
// of end year q (1..4) start at f = 10 (q - 1) + 1: f negative-exponential chronology, f + 1
// signal-free, f + 2 signal-free with the count-weighted trend removed; f + 2 shares f + 1's
// span. Values are 20-year splines of the chronologies.
#include <algorithm>
#include <string>

#include "core/array.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/list_file.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

namespace {

// Entry q - 1 belongs to end year q here and in kColours, so both arrays must keep the same order
// and the four entries the loops run over.
constexpr int kEndYears[] = {2000, 1970, 1950, 1930};
constexpr int kColours[] = {12, 9, 8, 11};
constexpr int kShortCrnsSmooth = 20;
constexpr int kShortCrnsNegExp = 2;
constexpr int kWindowFrom = 90; // first row of the trend window; it ends 99 rows before slot 2's end

int first_slot(int q) { return 10 * (q - 1) + 1; }

// Only the span goes to zero, the rows keep their old values; a row count of 0 is what later steps
// test to skip the slot.
void clear_span(int s) { cfy(s) = cly(s) = cyr(s) = 0; }

} // namespace

// Writes slot m + 1 as slot m times a straight line in the row number, tilted so that the weighted
// sum of (c - j) times value over rows lo..hi is zero, then rescaled. Weights are the counts of
// w_slot taken row by row, not by year, so both slots must start in the same year. Whatever slot m
// + 1 held is overwritten.
void tthh::remove_trend(int m, int w_slot, int lo, int hi) {
    const int n = std::clamp(cyr(m), 0, kYearCap);
    const int nw = std::clamp(cyr(w_slot), 0, kYearCap);
    const int t = m + 1;
    cfy(t) = cfy(m);
    cly(t) = cly(m);
    cyr(t) = cyr(m);
    if (n < 1)
        return;
    core::Vec1<double> w(n), u(n);
    // Rows past the weight slot's own span weigh 0 instead of picking up counts that do not belong
    // to it.
    for (int j = 1; j <= n; ++j)
        w(j) = j <= nw ? num(j, w_slot) : 0.0;
    const int a = std::max(lo, 1), e = std::min(hi, n);
    if (a > e) { // no window: a plain copy
        for (int j = 1; j <= n; ++j) {
            crn(j, t) = crn(j, m);
            num(j, t) = num(j, m);
            okc(j, t) = okc(j, m);
        }
        return;
    }
    double sw = 0.0, sjw = 0.0;
    for (int j = a; j <= e; ++j) {
        sw += w(j);
        sjw += j * w(j);
    }
    // Weighted centre row of the window, the pivot where the line's factor is 1.
    const double c = sw > 0.0 ? sjw / sw : 0.0;
    double top = 0.0, bottom = 0.0;
    for (int j = 1; j <= n; ++j)
        u(j) = c - j;
    for (int j = a; j <= e; ++j) {
        top += u(j) * w(j) * crn(j, m);
        bottom += u(j) * u(j) * w(j) * crn(j, m);
    }
    // Solves top + b * bottom = 0. With equal weights and values 1, 2, 3 in rows 1-3: c = 2, top =
    // -2, bottom = 4, b = 0.5, giving 1.5, 2, 1.5.
    const double b = bottom != 0.0 && sw > 0.0 ? -top / bottom : 0.0;
    for (int j = 1; j <= n; ++j) {
        crn(j, t) = crn(j, m) * (1.0 + b * u(j));
        num(j, t) = num(j, m);
        okc(j, t) = okc(j, m);
    }
    // The level uses rows from 1, not from lo, up to the window's end, and makes their weighted
    // mean 1; the example above is scaled by 3/5 to 0.9, 1.2, 0.9.
    double s1 = 0.0, s2 = 0.0;
    for (int j = 1; j <= std::min(hi, n); ++j) {
        s1 += w(j);
        s2 += w(j) * crn(j, t);
    }
    if (s2 != 0.0)
        for (int j = 1; j <= n; ++j)
            crn(j, t) *= s1 / s2;
}

void tthh3() {
    // Cleared first, so a return on a failed read leaves tthh3d with nothing to draw.
    data.tthh_ready = TthhReady::none;
    crcsutil::det_default();
    sfono = 6;
    int left_out = 0;
    for (int q = 1; q <= 4; ++q) {
        // Read again for each end year, because the cut changes the series in the store.
        if (!tthh::read_set(tthh::kSite))
            return;
        // A series is counted once for each end year that drops it.
        left_out += crcsutil::cut_series(kEndYears[q - 1]);
        const int f = first_slot(q);
        if (nc < 1) { // every series begins after the end year
            for (int s = f; s <= f + 2; ++s)
                clear_span(s);
            continue;
        }
        idt = kShortCrnsNegExp;
        cf = f;
        sfo = 1;
        stand::detrend();
        cf = f + 1;
        sfo = 2;
        stand::detrend();
    }
    if (left_out > 0)
        stand::out_err(std::to_string(left_out) + " series begin after their end year: left out there");

    // With 189 rows the window is row 90 alone: u is 0 there, so b stays 0 and only the level
    // changes.
    const int last = cyr(2) - 99;
    const bool short_crns_window = last >= kWindowFrom;
    if (!short_crns_window)
        stand::out_err("Signal-free chronology shorter than 189 years: no trend removed");
    for (int q = 1; q <= 4; ++q) {
        const int m = first_slot(q) + 1;
        if (short_crns_window)
            tthh::remove_trend(m, 1, kWindowFrom, last);
        else
            tthh::remove_trend(m, 1, kWindowFrom, kWindowFrom - 1); // no window: a plain copy
        // Smoothing comes after the trend removal, which has to work on the unsmoothed values of
        // slot m.
        for (int s : {m, m + 1, m - 1})
            if (cyr(s) > 0)
                study::smooth_slot(s, s, kShortCrnsSmooth);
    }
    data.tthh_ready = TthhReady::short_crns;
}

void tthh3d() {
    if (data.tthh_ready != TthhReady::short_crns)
        return;
    struct Panel {
        int top, bottom, offset;
        const char* title;
    };
    constexpr Panel kPanels[] = {{200, 500, 0, "Mod.Neg.Exp. Chronologies"},
                                 {510, 820, 1, "Sig.Free. Chronologies"},
                                 {830, 1130, 2, "Slope Adj. Sig.Free"}};
    grl = 200;
    grr = 2400;
    for (const Panel& p : kPanels) {
        grt = p.top;
        grb = p.bottom;
        const bool last = p.offset == 2;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name("Index Values", "Y");
        crcsutil::zibbox(1601, 2000, 0.5, 1.8);
        study::panel_grid(1);
        for (int q = 1; q <= 4; ++q) {
            const int f = first_slot(q);
            gfx::setclr(kColours[q - 1]);
            // The span of slot f serves all three panels, as its three slots come from the same
            // cut.
            tthh::plain(f + p.offset, cfy(f), 1, cyr(f));
        }
        gfx::setclr(15);
        gfx::messag(p.title, grl + 5, grt + 30);
        gfx::endgrf();
    }
}

} // namespace scand
