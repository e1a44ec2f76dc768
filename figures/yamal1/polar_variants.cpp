/*
 * Builds two figures of chronology variants and keeps the computing apart from the drawing. The
 * computing entries fill slots of the shared store and the drawing entries plot from them, so fig6
 * must run before fig6d and fig7 before fig7d. Each computing entry raises its ended flag at the
 * start and lowers it on its last line, so a run that stops early leaves a flag that makes the
 * drawing entry return at once. Both figures share one three-variant run and one three-panel
 * layout, differing in input file, first slot and scales.
 */
#include "figures/yamal1/polar_variants.h"

#include <algorithm>
#include <string_view>

#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/update_sites.h"
#include "figures/yamal1/versions.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr const char* kWidths = "../../raw/polar/polar.raw";
constexpr const char* kDensities = "../../raw/polar/polarxs.mxd";
constexpr int kPolarVariantsSites = 5;    // density update sites
constexpr int kSiteAxis = 22;             // the update-site spline chronology: the sites' row axis
// Clear of slots 1-22, which the site separation fills first and site_panel still reads when Fig7
// is drawn.
constexpr int kPolarVariantsDensity = 71; // first slot of the density run

// Reads `file` and runs the three chronologies from slot b. False when the study ended.
bool three_runs(const char* file, int b) {
    study::set_path(1, file);
    study::rcs_options(1, true);
    cdsp = 50;
    if (!study::read_group("Yamal", {file}))
        return false;
    study::set_path(40, "One-curve RCS");
    study::set_path(41, "Two-curve RCS");
    study::set_path(42, "Two-curve RCS, Normal");
    // The chronologies go two slots apart to leave room for each one's smooth: b = 71 gives 71, 73
    // and 75, with smooths in 72, 74 and 76.
    variant_runs({b, b + 2, b + 4, 1, 900, 1600});
    return true;
}

VariantFigure three_panels(int b, const int (&a)[4], const int (&bb)[4], const int (&c)[4], double ylow,
                           double yhigh, double clow, double chigh, int legend_x, int legend_dx,
                           const char* title_a, const char* title_b, const char* title_c) {
    // Filled by position: title_c comes before title_b here, although callers pass the titles in
    // a, b, c order. cfy(b) is read at this point, so the run must already have filled slot b.
    return {{a[0], a[1], a[2], a[3]},
            {bb[0], bb[1], bb[2], bb[3]},
            {c[0], c[1], c[2], c[3]},
            b,
            {b + 1, b + 3, b + 5},
            {b, b + 2, b + 4},
            cfy(b),
            cfy(b),
            2007,
            ylow,
            yhigh,
            clow,
            chigh,
            legend_x,
            legend_dx,
            title_a,
            title_c,
            title_b};
}

// Panels a and b of Fig7: the update sites' slots first + k over the years 778-2006.
void site_panel(int top, int bottom, int first, bool a) {
    const int colours[kPolarVariantsSites] = {1, 12, 2, 11, 5};
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
    gfx::labels(a ? "NONE" : "FLOAT", "X");
    if (a) {
        gfx::name("", "X");
        gfx::name("Index Value", "Y");
    }
    crcsutil::zibbox(778, 2006, 0.51, 1.3);
    study::panel_grid(2);
    const int axis = cfy(kSiteAxis);
    for (int k = 1; k <= kPolarVariantsSites; ++k) {
        gfx::setclr(colours[k - 1]);
        // Year y lies in row y - axis + 1, so an axis starting in 700 puts 778 in row 79. The row
        // range is clipped to the years drawn and to the rows the site holds. Values come from
        // slot first + k but span and counts from slot k, so both must share the same rows.
        if (cyr(k) >= 1)
            study::depth_rows(std::max(778 - axis + 1, cfy(k)), std::min(2006 - axis + 1, cly(k)), axis,
                              study::slot_values(first + k), core::Span1<const int>(num.column(k), kYearCap),
                              3);
        if (a)
            gfx::messag(core::cut(core::rtrim(wnam(20 + k)), 12), grl + 300 * k - 280, grt - 45);
    }
    // The titles between the frame's top and the grid line at 1.2 (44 below it).
    gfx::setclr(15);
    if (a) {
        gfx::messag("a) 100-year Spline, Signal Free", grl + 100, grt + 8);
        gfx::messag("10-year Low pass MXD", grl + 1000, grt + 8);
    } else {
        gfx::messag("b) One-curve Signal-free RCS", grl + 300, grt + 8);
        gfx::messag("50-year Low pass MXD", grl + 1000, grt + 8);
    }
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace

void fig6() {
    data.fig6_ended = true;
    if (!three_runs(kWidths, 1))
        return;
    data.fig6_ended = false;
}

void fig6d() {
    if (data.fig6_ended)
        return;
    // Boxes are left, right, top, bottom. The legend offset counts from the left edge: 200 with
    // step 600 puts the names at 400, 1000 and 1600.
    variant_figure(three_panels(1, {200, 1890, 190, 540}, {1900, 2400, 190, 540}, {200, 2400, 610, 960}, -2.0,
                                2.0, -3.5, 4.0, 200, 600, "a) Polar TRW Smoothed", "b)", "c) Polar TRW"));
}

void fig7() {
    data.fig7_ended = true;
    uu_sep100(2);
    if (data.update_ended)
        return;
    if (!three_runs(kDensities, kPolarVariantsDensity))
        return;
    // Overwrites slots 16-20 with smooths of 6-10 (k = 1: 6 into 16); panel b draws these, through
    // first = 15.
    for (int k = 1; k <= kPolarVariantsSites; ++k)
        smooth_span(5 + k, 15 + k, 50);
    data.fig7_ended = false;
}

void fig7d() {
    if (data.fig7_ended)
        return;
    site_panel(150, 500, 10, true);
    site_panel(510, 860, 15, false);
    variant_figure(three_panels(kPolarVariantsDensity, {200, 1590, 990, 1340}, {1600, 2000, 990, 1340},
                                {200, 2000, 1410, 1760}, -2.0, 2.6, -3.9, 2.6, 0, 500,
                                "c) Polar MXD Smoothed", "d) Polar MXD", "e) Polar MXD"));
}

} // namespace yamal1
