/*
 * Builds two sets of tree-ring chronologies and draws their figures. A study function fills
 * numbered slots of the shared store (values crn, depths num, flags okc, spans cfy, cly and cyr)
 * and raises its ready flag as its last step; the matching drawing function reads those slots and
 * draws nothing while the flag is down. The engine takes its options from globals, so they are
 * assigned before each run, after the trees have been read. Reports and smoothing follow once the
 * slots are filled.
 */
#include "figures/china/final.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/row.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/groups.h"
#include "figures/china/positions.h"
#include "figures/china/sites.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

namespace {

using namespace detdata;
using detail::kColours;

constexpr const char* kFinalMerged = "../../raw/bbb/Allm.raw";
constexpr const char* kHeader = "  Year Count    1RCS    4RCS  Normal";
constexpr int kZFrom = -1000, kZTo = 1600; // period of the z-scores' mean and spread
constexpr int kDepthTo = 2007;             // last year of the sample-depth bars
constexpr int kDepthFloor = 800;           // least top of their scale
constexpr int kFinalFromYear = -1500;      // first year of the site figure

// The sample depths of slot 1 for the years from..kDepthTo (0 outside the slot) as bars.
void depth_bars(int from) {
    // Both end years count: 1901 to 2007 gives 107 bars, 1801 to 2007 gives 207.
    const int n = kDepthTo - from + 1;
    if (n < 1)
        return;
    core::Vec1<int> counts(n);
    for (int i = 1; i <= n; ++i) {
        // The year is looked up in slot 1's own span, cut to kYearCap rows; a result below 1
        // counts as no trees.
        const int r = core::row(from + i - 1, cfy(1), std::min(cyr(1), kYearCap));
        counts(i) = r > 0 ? num(r, 1) : 0;
    }
    stand::plot_treesq(n, counts, kDepthFloor);
}

// Slots s of the list from the year lo to slot 1's end, in their colours.
void slot_lines(std::initializer_list<int> slots, int lo) {
    // The range starts empty. It is found once, from slot 1, and used for the whole list, so the
    // slots passed in must begin in the same year as slot 1.
    int from = 0, to = -1;
    if (!study::rows_in(cfy(1), std::min(cyr(1), kYearCap), lo, cly(1), from, to))
        return;
    // Colours go by place in the list, not by slot number, so {1, 3, 5} and {2, 4, 6} give a
    // chronology and its smoothed curve the same colour. The list may hold at most three slots.
    const int colours[3] = {15, 9, 12};
    int c = 0;
    for (int s : slots)
        detail::plain_line(s, from, to, colours[c++]);
}

void slot_table(const char* header, int last) {
    std::vector<std::string> lines = {header};
    for (int s = 1; s <= last; ++s)
        lines.push_back(core::fmt_i(s, 6) + core::fmt_i(cfy(s), 6) + core::fmt_i(cly(s), 6) +
                        core::fmt_i(cyr(s), 6));
    study::write_lines("zzz.prn", lines);
}

} // namespace

void chron1() {
    // Lowered first, so that a failed read leaves chron1d nothing to draw.
    data.chron1_ready = false;
    const int keep = cdsp;
    study::set_path(1, kFinalMerged);
    crcsutil::det_default();
    cdsp = detail::kSmooth;
    sfo = 2;
    idt = -2;
    if (!study::read_group(kSet, {kFinalMerged})) {
        cdsp = keep;
        return;
    }
    idb = 1;
    src = 1;
    srcno = 1;
    study::set_path(40, "One-curve RCS");
    cf = 1;
    stand::detrend();
    src = 2;
    srcno = 4;
    study::set_path(41, "Four-curve RCS");
    cf = 3;
    stand::detrend();
    // The third run keeps src 2 and srcno 4 from the second; idb makes it the normal-score
    // chronology and goes back to 1 straight after.
    idb = 2;
    study::set_path(42, "Four-curve RCS, Normal");
    cf = 5;
    stand::detrend();
    idb = 1;
    cdsp = keep;

    // The three chronologies as the engine left them.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    std::vector<std::string> lines = {kHeader};
    // Row r is year cfy(1) + r - 1: with a first year of -500, row 1 is -500 and row 501 is year
    // 0. The count column is slot 1's depth, shown once for the three chronologies.
    for (int r = 1; r <= n; ++r)
        lines.push_back(study::year_row(cfy(1) + r - 1, num(r, 1), {crn(r, 1), crn(r, 3), crn(r, 5)}));
    study::write_lines("zzz.prn", lines);

    // z-scores over the years of -1000 to 1600 that the slot has, then the smoothed curves.
    for (int s : {1, 3, 5}) {
        // Integer division picks the legend: slot 1 gives cnam(40), slot 3 cnam(41), slot 5
        // cnam(42). Smoothing comes second so that slot s + 1 is on the z-score scale too.
        study::zscore_slot_or_clear(s, kZFrom, kZTo, core::rtrim(cnam(40 + s / 2)));
        study::smooth_slot(s, s + 1, detail::kSmooth);
    }
    data.chron1_ready = true;
}

void chron1d() {
    if (!data.chron1_ready)
        return;
    // a) the smoothed chronologies over their whole length.
    grl = 200;
    grr = 1750;
    grt = 190;
    grb = 590;
    // The bars use the frame in grl, grr, grt and grb, so those are set before this call and not
    // just before the axes.
    depth_bars(cfy(1));
    gfx::ticks(5, "X");
    gfx::labels("FLOAT", "XY");
    gfx::name("", "X");
    gfx::name("z score", "Y");
    // The cap of 2005 keeps the axis at least one year long if slot 3 starts later; a first year
    // of -500 gives -500 to 2006.
    crcsutil::zibbox(std::min(cfy(3), 2005), 2006, -2.0, 3.8);
    study::panel_grid(1);
    slot_lines({2, 4, 6}, cfy(1));
    detail::text(cnam(40), grl + 200, grt - 45, 15);
    detail::text(cnam(41), grl + 800, grt - 45, 9);
    detail::text(cnam(42), grl + 1400, grt - 45, 12);
    detail::text("a) Smoothed Chronology ", grl + 600, grt + 35, 15);
    gfx::endgrf();

    // b) the same from 1901.
    grl = 1900;
    grr = 2400;
    depth_bars(1901);
    gfx::labels("FLOAT", "X");
    gfx::name("", "Y");
    // The y range equals that of panel a beside it, whose labels serve both; panel c turns them on
    // again.
    gfx::labels("NONE", "Y");
    gfx::name("", "X");
    crcsutil::zibbox(1901, 2006, -2.0, 3.8);
    study::panel_grid(1);
    slot_lines({2, 4, 6}, 1901);
    detail::text("b)", grl + 50, grt + 35, 15);
    gfx::endgrf();

    // c) the annual z-scores from 1801.
    grl = 200;
    grr = 2400;
    grt = 660;
    grb = 1010;
    depth_bars(1801);
    gfx::ticks(10, "X");
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("z score", "Y");
    crcsutil::zibbox(1801, 2006, -3.5, 4.99);
    study::panel_grid(1);
    slot_lines({1, 3, 5}, 1801);
    detail::text("c) High-frequency Chronology", grl + 600, grt + 45, 15);
    gfx::setclr(15);
    gfx::endgrf();
}

void chron2() {
    data.chron2_ready = false;
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return;
    crcsutil::det_default();
    idb = 2;
    sfo = 2;
    idt = -2;
    src = 2;
    srcno = 4;
    study::set_path(20, "Mean Growth by Age for 4 Growth Rates");
    study::set_path(21, "Four-curve RCS, Mean Index for each Site");
    // The all-site runs must precede the loop over sites, where each pass reads one site's trees
    // instead. Slot 1, filled here, fixes the years that rows stand for in the site slots.
    bbb_group1(ns, kSites);
    const int n = std::clamp(cyr(1), 0, kYearCap);

    // The one-curve chronology of the seven sites.
    cf = 29;
    src = 1;
    stand::detrend();

    // Each site alone: its two-curve chronology at the positions of slot 1.
    crcsutil::det_default();
    idb = 2;
    sfo = 2;
    idt = -2;
    cf = 30;
    // Slot 38 is added to with += and the site slots are written only where a site has years, so
    // earlier contents have to go first.
    for (int s = 31; s <= 47; ++s)
        detail::clear_rows(s, n);
    for (int k = 1; k <= kSites; ++k) {
        // An unreadable site ends the study with the ready flag still down, so half-filled slots
        // are not drawn.
        if (!study::read_group(kSet, {cnam(k)})) {
            idb = 1;
            return;
        }
        src = 2;
        srcno = 2;
        stand::detrend();
        // First and last year of the site as rows of slot 1. With slot 1 starting in -99, a site
        // of 1941 to 2000 gets p = 2041, q = 2100 and m = 60.
        const int p = cfy(30) - cfy(1) + 1, q = cly(30) - cfy(1) + 1;
        const int m = q - p + 1;
        for (int i = 1; i <= m; ++i) {
            const int r = p + i - 1;
            if (r < 1 || r > n)
                continue;
            // Sums are weighted by depth: 3 trees at 1.2 and 1 tree at 0.8 add up to 4.4 over a
            // depth of 4, a mean of 1.1 after the division below.
            crn(r, 38) += num(i, 30) * crn(i, 30);
            num(r, 38) += num(i, 30);
            num(r, 30 + k) = num(i, 30);
            okc(r, 30 + k) = num(i, 30) > 0 ? 1 : 0;
        }
        // The spline of the site's chronology, at the same positions.
        const int len = std::min(m, n - p + 1);
        // The input starts at row 1 of slot 30, but the output is shifted by p - 1 so that it
        // lands on row p. The length is cut so that it ends by row n.
        if (p >= 1 && len >= 1) {
            stand::spline_miss(len, core::Span1<const double>(crn.column(30), len), detail::kSmooth,
                               core::Span1<double>(crn.column(40 + k) + (p - 1), len),
                               core::Span1<const int>(okc.column(30), len));
            for (int r = p; r < p + len; ++r) {
                num(r, 40 + k) = num(r, 30 + k);
                okc(r, 40 + k) = okc(r, 30 + k);
            }
        }
        // These slots hold row positions in cfy and cly, whereas slot 38 below holds calendar
        // years.
        for (int s : {30 + k, 40 + k}) {
            cfy(s) = p;
            cly(s) = q;
            cyr(s) = m;
        }
    }
    for (int r = 1; r <= n; ++r) {
        // A depth of 1 already has its mean, and a depth of 0 must not be divided by.
        if (num(r, 38) > 1)
            crn(r, 38) /= num(r, 38);
        okc(r, 38) = num(r, 38) > 0 ? 1 : 0;
    }
    cfy(38) = cfy(1);
    cly(38) = cly(1);
    cyr(38) = n;
    // Needs the finished means and the span of slot 38 set just above.
    study::smooth_slot(38, 58, detail::kSmooth);
    study::smooth_slot(29, 59, detail::kSmooth);
    study::smooth_slot(1, 60, detail::kSmooth);
    slot_table("  Slot First  Last   Len", 40);
    idb = 1;
    data.chron2_ready = true;
}

void chron2d() {
    if (!data.chron2_ready)
        return;
    grl = 200;
    grr = 2400;
    // Keeps the axis end at least one year after its start, even if slot 1 ends before -1500.
    const int x2 = std::max(cly(1), kFinalFromYear + 1);
    // 1: each site's mean index.
    grt = 140;
    grb = 640;
    gfx::name("Index", "Y");
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::labels("FLOAT", "Y");
    crcsutil::zibbox(kFinalFromYear, x2, -1.5, 1.5);
    study::panel_grid(1);
    for (int k = 1; k <= kSites; ++k) {
        int from = 0, to = -1;
        if (detail::rows_from(k + 2, kFinalFromYear, from, to))
            detail::thick_line(k + 2, k + 2, from, to, kColours[k - 1]);
        // Names sit 300 units apart: k = 1 gives x = 200 and k = 7 gives 2000.
        detail::text(wnam(k + 5), 300 * (k + 2) - 700, grt - 45, kColours[k - 1]);
    }
    detail::text(cnam(21), grl + 150, grt + 30, 15);
    gfx::endgrf();

    // 2: each site's own two-curve chronology, smoothed.
    grt = 650;
    grb = 1150;
    crcsutil::zibbox(kFinalFromYear, x2, -1.5, 1.5);
    study::panel_grid(1);
    for (int k = 1; k <= kSites; ++k) {
        int from = 0, to = -1;
        // The rows come from slot 30 + k, whose span the spline slot 40 + k shares.
        if (detail::rows_from(30 + k, kFinalFromYear, from, to))
            detail::thick_line(40 + k, 30 + k, from, to, kColours[k - 1]);
    }
    gfx::setclr(15);
    gfx::endgrf();

    // 3: the three all-site chronologies.
    grt = 1160;
    grb = 1660;
    gfx::name("Mean Index", "Y");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    crcsutil::zibbox(kFinalFromYear, x2, -1.0, 1.2);
    study::panel_grid(1);
    int from = 0, to = -1;
    // One row range from slot 1 serves slots 58, 59 and 60, whose rows stand for the same years.
    if (study::rows_in(cfy(1), std::min(cyr(1), kYearCap), kFinalFromYear, cly(1), from, to)) {
        detail::plain_line(59, from, to, 12);
        detail::thick_line(58, 1, from, to, 9);
        detail::thick_line(60, 1, from, to, 15);
    }
    // Just under the grid line at 1.0 (45 units under the frame's top, 1.2): higher up, the grid
    // line strikes through the letters and the ticks of the panel above reach them.
    detail::text("All sites One-curve RCS", grl + 1250, grt + 50, 12);
    detail::text("Each site Two-curve RCS", grl + 650, grt + 50, 9);
    detail::text("All sites Four-curve RCS", grl + 50, grt + 50, 15);
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace china
