/*
 * Builds ring-width chronologies and draws them in two pairs of steps. rcs_crns pools the sites
 * and fills slots 1 to 6 for rcs_crnsd; bbb_ind treats each site alone, keeping two chronologies
 * and a curve by ring age for sites_figure. A ready flag is lowered at the start of each build and
 * raised at its end, so a failed read leaves nothing to draw. Both builds write from slot 1 up, so
 * a figure belongs after its own build.
 */
#include "figures/china/rcs_sites.h"

#include <algorithm>
#include <string>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/china/sites.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr const char* kRcsSitesCurveLabels[6] = {"One-Curve",  "Two-Curve",  "Three-Curve",
                                                 "Four-Curve", "Five-Curve", "Six-Curve"};
constexpr int kCurveColour[6] = {6, 9, 2, 12, 11, 15};

struct RcsSitesSite {
    const char* file;
    const char* label;
};
// The order fixes the slots: entry k fills k, k + 7 and k + 14 and takes the k-th colour, and the
// second entry is the one sites_figure leaves out by number.
constexpr RcsSitesSite kSingle[kSites] = {
    {"../../raw/bbb/DLHm.raw", "DLH"},          {"../../raw/bbb/GMm.raw", "GM"},
    {"../../raw/bbb/HYGm.raw", "HYG"},          {"../../raw/bbb/ZMSXm.raw", "ZMSX"},
    {"../../raw/bbb/chin005m.raw", "chin005m"}, {"../../raw/bbb/chin006m.raw", "chin006m"},
    {"../../raw/bbb/dulanm.raw", "dulanm raw"},
};

// Rows of slot s from the later of the year `from` and its first year to its end, against the
// years, thick above `threshold` series of slot `counts`.
void from_year(int s, int from, int counts, int threshold) {
    int r0 = 0, r1 = 0;
    // Row r0 stands for year cfy(s) + r0 - 1, so row 202 of a slot starting in 1000 is drawn at
    // 1201.
    if (study::rows_in(cfy(s), cyr(s), from, cly(s), r0, r1))
        draw_rows(s, r0, r1, cfy(s) + r0 - 1, counts, threshold);
}

// The figures of entries 70 (first year -2000) and 71 (1201, no GM, colours 6 and 7 swapped).
void sites_figure(bool hundred) {
    if (!data.ind_ready)
        return;
    const int colour[kSites + 1] = {0, 9, 12, 11, 2, 6, hundred ? 13 : 15, hundred ? 15 : 13};
    const int first = hundred ? 1201 : -2000;
    grl = 200;
    grr = 2000;
    grt = 140;
    grb = 540;
    gfx::name("Mean Ring", "Y");
    gfx::name("Ring Age", "X");
    gfx::labels("FLOAT", "X");
    frame(1, 2000, 0.0, 0.76);
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(colour[k]);
        // Rows of slot k + 14 are ring ages, so the x axis starts at 1 instead of at a year.
        draw_rows(k + 14, 1, 2000, 1, k + 14, 6);
        gfx::messag(core::rtrim(wnam(20 + k)), 250 * k - 50, grt - 45);
    }
    gfx::setclr(15);
    gfx::endgrf();
    for (int panel = 2; panel <= 3; ++panel) {
        grt = panel == 2 ? 670 : 1080;
        grb = grt + 400;
        if (panel == 2) {
            gfx::name("Mean Index", "Y");
            gfx::name("", "X");
            gfx::labels("NONE", "X");
        } else {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        frame(first, 2012, panel == 2 ? 0.5 : 0.2, panel == 2 ? 1.5 : 2.0);
        for (int k = 1; k <= kSites; ++k) {
            // Applies to the two calendar panels only; the age panel above draws every site in
            // both figures.
            if (hundred && k == 2)
                continue;
            gfx::setclr(colour[k]);
            // The middle panel draws slot k and the lower one slot k + 7, yet both take the
            // thickness from the counts of slot k.
            from_year(panel == 2 ? k : k + 7, first, k, 6);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace

void rcs_crns() {
    data.rcs_ready = false;
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return;
    study::rcs_options(1, true);
    for (int n = 1; n <= 6; ++n) {
        // srcno is the number of curves and cf the slot that receives the result. src becomes 2
        // only after the first pass, which runs with the value in force after rcs_options.
        srcno = n;
        cf = n;
        stand::detrend();
        src = 2;
    }
    for (int n = 1; n <= 6; ++n)
        smooth_rows(n, 1, cyr(1), 100);
    for (int n = 1; n <= 6; ++n)
        study::set_label(19 + n, kRcsSitesCurveLabels[n - 1]);
    study::set_path(21, "RCS Chronologies with One to Six Curves");
    data.rcs_ready = true;
}

void rcs_crnsd() {
    if (!data.rcs_ready)
        return;
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 840;
    gfx::name("Mean Index", "Y");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    int r0 = 0, r1 = 0;
    if (study::rows_in(cfy(1), cyr(1), -2000, cly(1), r0, r1))
        stand::plot_trees(r1 - r0 + 1, core::Span1<const int>(num.column(1) + (r0 - 1), r1 - r0 + 1));
    frame(-2000, cly(1), 0.6, 1.5);
    for (int n = 1; n <= 6; ++n) {
        gfx::setclr(kCurveColour[n - 1]);
        gfx::messag(core::rtrim(wnam(19 + n)), grl + 270 * n, grt - 45);
        // With a threshold of 999 the lines stay thin in any year of up to 999 series.
        from_year(n, -2000, n, 999);
    }
    gfx::setclr(15);
    gfx::messag(core::rtrim(cnam(21)), grl + 150, grt + 30);
    gfx::endgrf();
}

void bbb_ind() {
    data.ind_ready = false;
    for (int k = 1; k <= kSites; ++k) {
        study::set_path(k, kSingle[k - 1].file);
        study::set_label(20 + k, kSingle[k - 1].label);
    }
    crcsutil::det_default();
    for (int k = 1; k <= kSites; ++k) {
        if (!study::read_group(kSet, {kSingle[k - 1].file}))
            return;
        cf = k;
        idt = 100;
        stand::detrend();
        src = 2;
        srcno = 2;
        cf = k + 7;
        idt = -2;
        stand::detrend();
        // The age means in column 12 are copied at once, because the next site's detrending uses
        // the same column. ages is the smallest of three limits, so that the loop stays within the
        // data, the age classes and the rows of a slot.
        const int s = k + 14, ages = std::min({sly(12), max_classes(), kYearCap});
        clear_table(s, 1);
        for (int a = 1; a <= ages; ++a) {
            crn(a, s) = mval(a, 12);
            num(a, s) = mcnt(a, 12);
            okc(a, s) = mcnt(a, 12) > 0 ? 1 : 0;
        }
        cly(s) = std::max(ages, 0);
        cyr(s) = cly(s);
    }
    for (int k = 1; k <= kSites; ++k) {
        // The second chronology gets the stiffer 50-year curve and the first a 20-year one, both
        // in place; the age curves in slots k + 14 stay unsmoothed.
        smooth_rows(k + 7, 1, cyr(k), 50);
        smooth_rows(k, 1, cyr(k), 20);
    }
    data.ind_ready = true;
}

void bbb_indd() { sites_figure(false); }
void bbb_ind2d() { sites_figure(true); }

} // namespace china
