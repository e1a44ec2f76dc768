#include "figures/yamal1/versions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kVersionsFiles[3] = {"../../raw/yam/yamalad.raw", "../../raw/yam/yamal_all.raw",
                                       "../../raw/yam/yml-all.raw"};
const char* const kVersionsTitles[6] = {
    "a) Yamal QSR (2000) and Phil Trans (2008)", "b) Yamal (2009)", "c) Yamal (2012)",
    "d) Yamal QSR (2000) and Phil Trans (2008)", "e) Yamal (2009)", "f) Yamal (2012)"};
constexpr int kCountsTo = 2007; // the silhouettes' last year

// Z-scores every row 1..m of slot s against the mean and standard deviation of its flagged rows
// of the years lo to hi (clamped to the slot's rows): the mean over all hi - lo + 1 years, the
// variance over one fewer, whatever years lack data. No spread: every row 0.
void zscore_window(int s, int lo, int hi) {
    const int m = std::clamp(cyr(s), 0, kYearCap), n = hi - lo + 1;
    const int p1 = std::max(lo + 1 - cfy(s), 1), p2 = std::min(hi + 1 - cfy(s), m);
    double sum = 0.0;
    for (int r = p1; r <= p2; ++r)
        if (okc(r, s) == 1)
            sum += crn(r, s);
    const double mean = sum / n;
    double sq = 0.0;
    for (int r = p1; r <= p2; ++r)
        if (okc(r, s) == 1)
            sq += (crn(r, s) - mean) * (crn(r, s) - mean);
    const double sd = std::sqrt(sq / (n - 1));
    for (int r = 1; r <= m; ++r)
        crn(r, s) = sd > 0.0 ? (crn(r, s) - mean) / sd : 0.0;
}

// Counts of slot s for the years first..last, 0 where the slot has no row.
core::Vec1<int> versions_counts(int s, int first, int last) {
    const int n = std::max(last - first + 1, 0);
    core::Vec1<int> c(n);
    for (int i = 1; i <= n; ++i) {
        const int r = first + i - 1 - cfy(s) + 1;
        c(i) = r >= 1 && r <= std::min(cyr(s), kYearCap) ? num(r, s) : 0;
    }
    return c;
}

// Slot s from the year `from` to its last row, gaps where it has no value.
void curve_from(int s, int from, int colour) {
    const int n = std::min(cyr(s), kYearCap);
    int lo = 0, hi = 0;
    if (!study::rows_in(cfy(s), n, from, cfy(s) + n - 1, lo, hi))
        return;
    gfx::setclr(colour);
    study::rows_line(cfy(s), lo, hi, study::slot_values(s), study::slot_flags(s));
}

void versions_box(int left, int right, int top, int bottom) {
    grl = left;
    grr = right;
    grt = top;
    grb = bottom;
}

void versions_text(int colour, std::string_view t, int x, int y) {
    gfx::setclr(colour);
    gfx::messag(t, x, y);
}

} // namespace

void variant_figure(const VariantFigure& f) {
    const int colours[3] = {15, 9, 12};
    gfx::linwid(1);
    // a) the smooths from f.from, the counts over f.counts_from..f.counts_to without a scale.
    versions_box(f.a[0], f.a[1], f.a[2], f.a[3]);
    gfx::name("", "X");
    gfx::name("z score", "Y");
    {
        const core::Vec1<int> c = versions_counts(f.counts, f.counts_from, f.counts_to);
        plot_treesnl(c.size(), core::Span1<const int>(c.data(), c.size()));
    }
    // b) standing close right of a): a)'s last year label would stand at b)'s corner.
    const bool crowded = f.b[0] >= f.a[1] && f.b[0] - f.a[1] < 2 * crcsutil::kBoxLabel;
    crcsutil::zibbox(f.from, std::max(f.from + 1, 2006), f.ylow, f.yhigh, 0.0, 0.0,
                     crowded ? 2 * crcsutil::kBoxLabel : 0.0);
    study::panel_grid(1);
    for (int v = 0; v < 3; ++v) {
        versions_text(colours[v], core::rtrim(cnam(40 + v)), grl + f.legend_x + f.legend_dx * v, grt - 45);
        curve_from(f.smooth[v], f.from, colours[v]);
    }
    // The titles of a) and b) between the frame's top and the first grid line below it (46
    // below it in the shortest frames).
    versions_text(15, f.title_a, grl + 200, grt + 9);
    gfx::endgrf();
    // b) the smooths over 1901-2006 beside it.
    versions_box(f.b[0], f.b[1], f.b[2], f.b[3]);
    gfx::ticks(2, "X");
    gfx::labels("FLOAT", "X");
    gfx::labels("NONE", "Y");
    gfx::name("", "X");
    gfx::name("", "Y");
    {
        const core::Vec1<int> c = versions_counts(f.counts, 1901, kCountsTo);
        stand::plot_trees(c.size(), core::Span1<const int>(c.data(), c.size()));
    }
    crcsutil::zibbox(1901, 2006, f.ylow, f.yhigh);
    study::panel_grid(1);
    for (int v = 0; v < 3; ++v)
        curve_from(f.smooth[v], 1901, colours[v]);
    versions_text(15, f.title_b, grl + 50, grt + 9);
    gfx::endgrf();
    gfx::ticks(10, "X");
    // c) the z-scores over 1801-2006.
    versions_box(f.c[0], f.c[1], f.c[2], f.c[3]);
    gfx::labels("FLOAT", "XY");
    gfx::name("Calendar Year", "X");
    gfx::name("z score", "Y");
    {
        const core::Vec1<int> c = versions_counts(f.counts, 1801, kCountsTo);
        stand::plot_trees(c.size(), core::Span1<const int>(c.data(), c.size()));
    }
    crcsutil::zibbox(1801, 2006, f.clow, f.chigh);
    study::panel_grid(1);
    for (int v = 0; v < 3; ++v)
        curve_from(f.raw[v], 1801, colours[v]);
    // The title beside the frame: the z-scores run high under the top of the fixed range, and
    // the sample-depth area fills its floor.
    study::text_beside(f.title_c, 15);
    gfx::setclr(15);
    gfx::endgrf();
}

void variant_runs(const VariantSlots& v) {
    const int slots[3] = {v.one, v.two, v.normal};
    for (int c = 0; c < 3; ++c) {
        idb = c == 2 ? 2 : 1;
        src = c == 0 ? 1 : 2;
        srcno = c == 0 ? 1 : 2;
        cf = slots[c];
        stand::detrend();
        zscore_window(slots[c], v.lo, v.hi);
        study::smooth_slot(slots[c], slots[c] + v.smooth, 50);
    }
    idb = 1;
}

void yam_his() {
    data.his_ended = true;
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kVersionsFiles[k - 1]);
    for (int t = 0; t < 6; ++t)
        study::set_path(21 + t, kVersionsTitles[t]);
    study::set_path(40, "One-curve RCS");
    study::set_path(41, "Two-curve RCS");
    study::set_path(42, "Two-curve RCS, Normal");
    study::rcs_options(1, true);
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group("Yamal", {kVersionsFiles[k - 1]})) {
            idb = 1;
            return;
        }
        variant_runs({k, k + 6, k + 12, 3, 1, 1600});
        const int m = std::clamp(cyr(k), 0, kYearCap);
        for (int r = m + 1; r <= std::min(m + 50, kYearCap); ++r)
            num(r, k) = 0;
    }
    idb = 1;
    data.his_ended = false;
}

void fig4d() {
    if (data.his_ended)
        return;
    variant_figure({{200, 1890, 200, 700},
                    {1900, 2400, 200, 700},
                    {200, 2400, 780, 1280},
                    3,
                    {6, 12, 18},
                    {3, 9, 15},
                    -500,
                    -500,
                    cfy(3) + cyr(3),
                    -2.0,
                    2.6,
                    -3.5,
                    4.5,
                    200,
                    600,
                    "a) Yamal All Smoothed",
                    "c) Yamal All"});
}

void yam_his4d() {
    if (data.his_ended)
        return;
    struct Panel {
        int top, bottom, version, from;
        double ylow, yhigh;
        bool xlabels, smoothed;
    };
    const Panel panels[6] = {
        {140, 400, 1, 1, -2.0, 5.5, false, true},        {410, 670, 2, 1, -2.0, 5.5, false, true},
        {680, 940, 3, 1, -2.0, 5.5, true, true},         {1010, 1270, 1, 1800, -3.0, 5.99, false, false},
        {1280, 1540, 2, 1800, -3.0, 5.99, false, false}, {1550, 1810, 3, 1800, -3.0, 5.99, true, false},
    };
    const int colours[3] = {15, 9, 12};
    gfx::linwid(1);
    for (int p = 0; p < 6; ++p) {
        const Panel& q = panels[p];
        const int k = q.version;
        versions_box(200, 2000, q.top, q.bottom);
        gfx::labels(q.xlabels ? "FLOAT" : "NONE", "X");
        gfx::name(p == 5 ? "Calendar Year" : "", "X");
        if (p == 0)
            gfx::name("z scores", "Y");
        const core::Vec1<int> c = versions_counts(k, q.from, kCountsTo);
        stand::plot_treesq(c.size(), core::Span1<const int>(c.data(), c.size()), 159);
        // Panels 10 over the next of their three leave out a floor label that would touch it.
        crcsutil::zibbox(q.from, kCountsTo, q.ylow, q.yhigh, p % 3 != 2 ? crcsutil::kBoxLabel : 0.0);
        study::panel_grid(1);
        for (int v = 0; v < 3; ++v) {
            curve_from(k + 6 * v + (q.smoothed ? 3 : 0), q.from, colours[v]);
            if (p == 0)
                versions_text(colours[v], core::rtrim(cnam(40 + v)), grl + 50 + 550 * v, grt - 45);
        }
        // Between the frame's top and the grid line at 4.0 (52 below it in the upper panels).
        versions_text(15, core::rtrim(cnam(21 + p)), grl + 100, grt + 12);
        gfx::endgrf();
    }
}

} // namespace yamal1
