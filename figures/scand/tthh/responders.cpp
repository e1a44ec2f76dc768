// TTHH responders and mean ring width: the 11 non-responders (the last 11 series of the mean-tree
// file) set apart from the other trees, and the update and original trees with and without
// them. Group slots run from their group's first year (row 1) with their own span; a level slot
// holds one value at the positions of its group slot.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;
using core::Ovf;

namespace {

constexpr int kRespondersNonResponders = 11;
constexpr int kRespondersSmooth = 20;
constexpr int kThick = 5;
constexpr int kNegExp = 2;
constexpr int kSince = 1930; // the report's slopes start here
constexpr int kReportedFrom = 1975;

// Slots l1, l2 := the levels of group slots g1, g2: each one's mean over the years both cover, at
// its positions. Without common years both are empty and a message says so.
void levels(int g1, int g2, int l1, int l2) {
    const int lo = std::max(cfy(g1), cfy(g2)), hi = std::min(cly(g1), cly(g2));
    const bool common = cyr(g1) > 0 && cyr(g2) > 0 && lo <= hi;
    if (!common)
        stand::out_err("The two groups share no years: no level lines");
    for (const auto& [g, l] : {std::pair{g1, l1}, std::pair{g2, l2}}) {
        int r1 = 0, r2 = 0;
        double mean = 0.0;
        if (common && tthh::rows_of(g, lo, hi, r1, r2)) {
            for (int r = r1; r <= r2; ++r)
                mean += crn(r, g);
            mean /= r2 - r1 + 1;
        }
        const int n = common ? std::min(cyr(g), kYearCap) : 0;
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, l) = r <= n ? mean : 0.0;
            num(r, l) = r <= n ? num(r, g) : 0;
            okc(r, l) = r <= n ? 1 : 0;
        }
        cfy(l) = common ? cfy(g) : 0;
        cly(l) = common ? cly(g) : 0;
        cyr(l) = n;
    }
}

// Group slot g from 1600 (row 1 at the earliest) by thick and thin lines in the colour, then its
// level slot l as dashes: every third position joined to the next.
void group_curve(int g, int l, int colour) {
    const int a = std::max(1, 1601 - cfy(g));
    gfx::setclr(colour);
    tthh::slot_thickthin(g, a, kThick);
    if (l == 0)
        return;
    gfx::linwid(1);
    const int n = std::min(cyr(g), cyr(l));
    for (int r = a; r <= n - 1; r += 3) {
        const double xs[2] = {static_cast<double>(cfy(g) + r - 1), static_cast<double>(cfy(g) + r)};
        const double ys[2] = {crn(r, l), crn(r + 1, l)};
        gfx::curve(xs, ys, 2);
    }
}

// Panel box, axes and frame, grid.
void panel(int top, int bottom, bool last, const char* yname, double lo, double hi) {
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
    gfx::name(last ? "Calendar Year" : "", "X");
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    gfx::name(yname, "Y");
    crcsutil::zibbox(1601, 2000, lo, hi);
    study::panel_grid(1);
}

// Least-squares slope of v(p1..p2) against 1..n; 0 with fewer than two rings. The fitted line
// goes to `fit`, a work array, so the slots stay.
double ring_slope(const core::Vec1<double>& v, int p1, int p2, core::Vec1<double>& fit) {
    const int n = p2 - p1 + 1;
    if (n < 2)
        return 0.0;
    double slope = 0.0, intercept = 0.0, x0 = 0.0;
    stand::trend(n, core::Span1<const double>(v, p1, n), core::Span1<double>(fit, 1, n), slope, intercept,
                 x0);
    return slope == -999.0 ? 0.0 : slope;
}

} // namespace

void tthhresmn() {
    data.tthh_ready = TthhReady::none;
    study::set_path(27, tthh::kMeanTrees);
    if (!tthh::read_set(tthh::kMeanTrees))
        return;
    cf = 1;
    stand::det_crnfy();
    std::vector<int> upd, orig, upd_r, orig_r;
    for (int i = 1; i <= nc; ++i) {
        const bool o = tthh::original(i);
        (o ? orig : upd).push_back(i);
        if (i <= nc - kRespondersNonResponders)
            (o ? orig_r : upd_r).push_back(i);
    }
    const core::Span1<const double> widths(x, 1, ad(nc + 1) - 1);
    study::group_mean(widths, upd, study::By::Year, 2);
    study::group_mean(widths, orig, study::By::Year, 3);
    study::group_mean(widths, upd_r, study::By::Year, 4);
    study::group_mean(widths, orig_r, study::By::Year, 5);
    for (int k = 2; k <= 5; ++k)
        if (cyr(k) > 0)
            study::smooth_slot(k, k, kRespondersSmooth);
    levels(2, 3, 6, 7);
    data.tthh_ready = TthhReady::resmn;
}

void tthhresmnd() {
    if (data.tthh_ready != TthhReady::resmn)
        return;
    panel(200, 600, false, "Ring Width (mm)", 0.15, 0.55);
    group_curve(2, 6, 12);
    group_curve(3, 7, 9);
    gfx::setclr(12);
    gfx::messag("Update chronology", grl + 1300, grt - 40);
    gfx::setclr(9);
    gfx::messag("Original Chronology", grl + 700, grt - 40);
    gfx::setclr(15);
    gfx::messag("Mean Ring Width ", grl + 50, grt - 40);
    // Each panel's name 11 below the top: between it and the grid line at 0.5, 50 below it.
    gfx::messag("a) All Trees ", grl + 50, grt + 11);
    gfx::endgrf();

    panel(610, 1010, true, "Ring Width (mm)", 0.15, 0.55);
    group_curve(4, 0, 12);
    group_curve(5, 0, 9);
    gfx::setclr(15);
    gfx::messag("b) Without non-responders ", grl + 50, grt + 11);
    gfx::endgrf();
}

void tthhresp() {
    data.tthh_ready = TthhReady::none;
    study::set_path(27, tthh::kMeanTrees);
    if (!tthh::read_set(tthh::kMeanTrees))
        return;
    crcsutil::det_default();
    idt = kNegExp;
    sfo = 2;
    cf = 1;
    stand::detrend();

    std::vector<int> others, non;
    for (int i = 1; i <= nc; ++i)
        (i > nc - kRespondersNonResponders ? non : others).push_back(i);
    const int pool = ad(nc + 1) - 1;
    const core::Span1<const double> widths(x, 1, pool), ind(dx, 1, pool);
    study::group_mean(widths, others, study::By::Year, 2);
    study::group_mean(widths, non, study::By::Year, 3);
    study::group_mean(ind, others, study::By::Year, 6);
    study::group_mean(ind, non, study::By::Year, 7);
    for (int k : {2, 3, 6, 7})
        if (cyr(k) > 0)
            study::smooth_slot(k, k, kRespondersSmooth);
    levels(2, 3, 4, 5);
    if (cyr(1) > 0)
        study::smooth_slot(1, 1, kRespondersSmooth);

    std::vector<std::string> lines;
    core::Vec1<double> fit(kYearCap);
    for (int i = 1; i <= nc; ++i) {
        if (ly(i) < kReportedFrom)
            continue;
        const int from = std::max(kSince, fy(i));
        const int p1 = ad(i) + from - fy(i), p2 = ad(i) + yr(i) - 1;
        const int n = std::min(p2 - p1 + 1, kYearCap);
        lines.push_back(core::cut(core::pad(nam(i), 10), 10) + core::fmt_i(from, 6, Ovf::stars) +
                        core::fmt_i(ly(i), 6, Ovf::stars) +
                        core::fmt_f(ring_slope(x, p1, p1 + n - 1, fit), 9, 4, Ovf::stars) +
                        core::fmt_f(ring_slope(dx, p1, p1 + n - 1, fit), 9, 4, Ovf::stars));
    }
    study::write_lines("zzz.prn", lines);
    data.tthh_ready = TthhReady::resp;
}

void tthhrespd() {
    if (data.tthh_ready != TthhReady::resp)
        return;
    panel(200, 600, false, "Ring Width (mm)", 0.1, 0.5);
    group_curve(2, 4, 12);
    group_curve(3, 5, 9);
    gfx::setclr(12);
    gfx::messag("73 Others", grl + 1300, grt - 40);
    gfx::setclr(9);
    gfx::messag("11 Non_responders", grl + 700, grt - 40);
    gfx::setclr(15);
    gfx::messag("a) Mean Ring Width ", grl + 50, grt + 30);
    gfx::endgrf();

    panel(610, 1010, true, "Indices", 0.5, 1.7);
    group_curve(6, 0, 12);
    group_curve(7, 0, 9);
    gfx::setclr(15);
    tthh::slot_thickthin(1, std::max(1, 1601 - cfy(1)), kThick);
    gfx::setclr(15);
    gfx::messag("b) Chronology " + core::sub(core::pad(cnam(27), 60), 16, 23), grl + 50, grt + 30);
    gfx::endgrf();
}

} // namespace scand
