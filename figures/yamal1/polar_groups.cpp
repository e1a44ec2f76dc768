/*
 * Splits the trees of six raw files into three groups, averages each group's detrended indices and
 * draws the curves. A study function sets the detrending options, has pu_sepx fill the group
 * slots, then smooths, z-scores or adds separate runs; its figure function draws from those slots.
 * They share the global slot arrays, the names in cnam and data.group_ended, which a study raises
 * at its start and lowers only on success, so a figure after a failed study draws nothing. Studies
 * reuse the same slots, so a figure must run before another study. Position slots count rows from
 * a chronology's first year, year slots from their own.
 */
#include "figures/yamal1/polar_groups.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/panel_box.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kWidth = 1, kPolarGroupsDensity = 11; // the two chronologies; their groups follow at + 2 .. + 5
constexpr int kPolarGroupsCounts = 2;               // count rows 1-6: series after each file
constexpr int kPolarGroupsThick = 3;                // thick where more trees than this stand behind a year

struct GroupFile {
    const char* file;
    const char* label;
};
// The order is relied on: entry k - 1 becomes cnam(k) and cnam(20 + k), the first three files form
// the ring-width pass and the last three the density pass, each as modern, sub-fossil, update. The
// four characters before "Polar" are cut off by position in pu_sep100d's legends.
const GroupFile kPolarGroupsFiles[6] = {
    {"../../raw/polar/poula/pou_la_mod.raw", "TRW Polar Modern"},
    {"../../raw/polar/poula/pou_la_sub.raw", "TRW Polar Sub_fos"},
    {"../../raw/polar/poula/polurula.raw", "TRW Polar Update"},
    {"../../raw/polar/poula/pou_la_mod.mxd", "MXD Polar Modern"},
    {"../../raw/polar/poula/pou_la_sub.mxd", "MXD Polar Sub_fos"},
    {"../../raw/polar/poula/polurula.mxd", "MXD Polar Update"},
};

const int kPolarGroupsColours[3] = {11, 9, 12}; // modern, sub-fossil, update

core::Span1<const int> polar_groups_counts_of(int s) {
    return core::Span1<const int>(num.column(s), kYearCap);
}

// Reads files first..first + 2 into the emptied store (count rows first..first + 2 of slot 2),
// detrends them into `chron` and averages each group into slots chron + 2 (all) to chron + 5.
bool one_pass(int first, int chron) {
    study::empty_store();
    for (int k = first; k <= first + 2; ++k) {
        if (!study::read_more(kSet, {core::rtrim(cnam(k))}))
            return false;
        // The running total marks where each group ends in the store. Totals of 2, 3 and 5 make
        // series 1-2 modern, 3 sub-fossil and 4-5 update.
        num(k, kPolarGroupsCounts) = nc;
    }
    // The common span of all series must fit the rows of a slot, so it is checked before
    // detrending. Both ends count: 1900 to 1917 is 18 rows.
    int lo = fy(1), hi = ly(1);
    for (int i = 2; i <= nc; ++i) {
        lo = std::min(lo, fy(i));
        hi = std::max(hi, ly(i));
    }
    if (hi - lo + 1 > kYearCap) {
        stand::out_err("Span of the series over " + core::fmt_i(kYearCap, 1) + " years - study ended");
        return false;
    }
    // cf names the slot that receives the chronology. Its first year, cfy(chron), is read just
    // below as the year of row 1 for the group means, so detrending has to come first.
    cf = chron;
    stand::detrend();
    const study::MeanForm rows{cfy(chron), true};
    const core::Span1<const double> index(dx);
    // The means are taken within the pass because the next pass empties the store and with it
    // these tree indices.
    study::group_mean(index, 1, nc, study::By::Year, chron + 2, rows);
    study::group_mean(index, 1, num(first, kPolarGroupsCounts), study::By::Year, chron + 3, rows);
    study::group_mean(index, num(first, kPolarGroupsCounts) + 1, num(first + 1, kPolarGroupsCounts),
                      study::By::Year, chron + 4, rows);
    study::group_mean(index, num(first + 1, kPolarGroupsCounts) + 1, nc, study::By::Year, chron + 5, rows);
    return true;
}

// Slot z := the z-scores of group slot g over its flagged rows, then their 10-year spline: a year
// slot whose row 1 is the group's first year (axis: the calendar year of the group's row 1),
// with the group's counts and flags. A group of fewer than two flagged years or without spread:
// the shared message (named by list entry `label`), and slot z holds no value, count or flag.
void zscore_group(int g, int z, int axis, int label) {
    // The whole slot is cleared because the copy below fills only the group's length; rows of a
    // longer group from an earlier study would otherwise remain.
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, z) = 0.0;
        num(r, z) = 0;
        okc(r, z) = 0;
    }
    if (cyr(g) < 1) {
        // The empty-span marks give -1000 - 3000 + 1 = -3999 as length, which the cyr tests before
        // drawing reject.
        cfy(z) = 3000;
        cly(z) = -1000;
        cyr(z) = -3999;
        return;
    }
    const int lo = std::max(cfy(g), 1), hi = std::min(cly(g), kYearCap);
    for (int r = lo; r <= hi; ++r) {
        // Moves the group from position rows to a year slot. With axis 1900 and a group on rows
        // 11-18, row 11 becomes row 1 and the span becomes 1910-1917, 8 rows.
        crn(r - lo + 1, z) = crn(r, g);
        num(r - lo + 1, z) = num(r, g);
        okc(r - lo + 1, z) = okc(r, g);
    }
    cfy(z) = axis + lo - 1;
    cly(z) = axis + hi - 1;
    cyr(z) = hi - lo + 1;
    if (!study::zscore_slot_or_clear(z, cfy(z), cly(z), core::rtrim(cnam(label)))) {
        // Only the counts are left to zero here, and only over the group's length, since the rows
        // beyond it were cleared at the top. The span stays set.
        for (int r = 1; r <= cyr(z); ++r)
            num(r, z) = 0;
        return;
    }
    // Smoothing follows the z-scores, so mean and SD come from the unsmoothed group values.
    study::smooth_slot(z, z, 10);
}

// P02 and P04: the group slots z-scored into slots 24-26 and 34-36.
void zscore_groups(const char* title, bool rcs) {
    data.group_ended = true;
    study::set_path(30, title);
    if (rcs)
        study::rcs_options(1, true);
    else
        study::spline_options(100);
    sfo = 2;
    // Returning here leaves data.group_ended raised, which keeps pu_sep2d from drawing.
    if (!pu_sepx())
        return;
    for (int k = 1; k <= 3; ++k) {
        // For k = 1 to 3 this takes slots 4-6 to 24-26 with labels 21-23, and the next call takes
        // 14-16 to 34-36 with labels 24-26. Each kind passes its own chronology's first year, as
        // the two may start in different years.
        zscore_group(kWidth + 2 + k, kWidth + 22 + k, cfy(kWidth), 20 + k);
        zscore_group(kPolarGroupsDensity + 2 + k, kPolarGroupsDensity + 22 + k, cfy(kPolarGroupsDensity),
                     23 + k);
    }
    data.group_ended = false;
}

// A position slot over its rows at the years of the axis (its row 1 being year x0).
void polar_groups_group_line(int values, int span, int x0) {
    // An empty group has 3000 and -1000 as its rows, so it must not reach depth_rows.
    if (cyr(span) >= 1)
        study::depth_rows(cfy(span), cly(span), x0, study::slot_values(values), polar_groups_counts_of(span),
                          kPolarGroupsThick);
}

// A year slot over its rows at its own years.
void year_line(int s) {
    if (cyr(s) >= 1)
        study::depth_rows(1, cyr(s), cfy(s), study::slot_values(s), polar_groups_counts_of(s),
                          kPolarGroupsThick);
}

} // namespace

void smooth_span(int from, int to, int years) {
    const bool empty = cyr(from) < 1;
    // An empty span becomes rows 1 to 0, so no row counts as inside and the copy below clears all
    // of `to`.
    const int lo = empty ? 1 : std::max(cfy(from), 1), hi = empty ? 0 : std::min(cly(from), kYearCap);
    // Skipped when smoothing in place, so rows outside the span then keep what they held.
    if (to != from)
        for (int r = 1; r <= kYearCap; ++r) {
            const bool in = r >= lo && r <= hi;
            crn(r, to) = in ? crn(r, from) : 0.0;
            num(r, to) = in ? num(r, from) : 0;
            okc(r, to) = in ? okc(r, from) : 0;
        }
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
    if (!empty)
        study::smooth_years(from, {to}, years);
}

bool pu_sepx() {
    // Files and labels are stored before the passes because one_pass takes its paths from cnam.
    for (int k = 1; k <= 6; ++k) {
        study::set_path(k, kPolarGroupsFiles[k - 1].file);
        study::set_path(20 + k, kPolarGroupsFiles[k - 1].label);
    }
    // The density files are not read if the ring-width pass fails.
    return one_pass(1, kWidth) && one_pass(4, kPolarGroupsDensity);
}

void pu_sep100() {
    data.group_ended = true;
    study::spline_options(100);
    sfo = 2;
    if (!pu_sepx())
        return;
    // Smoothing in place is not repeated on a second run, since pu_sepx rebuilds these slots from
    // the files. The chronologies in slots 1 and 11 stay unsmoothed.
    for (int s : {3, 4, 5, 6, 13, 14, 15, 16})
        smooth_span(s, s, 10);
    data.group_ended = false;
}

void pu_sep102() { zscore_groups("100-year Spline, Sig free ON", false); }

void pu_sep2() { zscore_groups("One-curve Signal-free RCS", true); }

void pu_sep100d() {
    if (data.group_ended)
        return;
    panel_box(2400, 150, 550, "NONE", "", "Index Value");
    crcsutil::zibbox(cfy(kWidth), cly(kWidth), 0.3, 2.0);
    study::panel_grid(1);
    for (int k = 1; k <= 3; ++k) {
        gfx::setclr(kPolarGroupsColours[k - 1]);
        polar_groups_group_line(3 + k, 3 + k, cfy(kWidth));
        // Dropping four characters turns "TRW Polar Modern" into "Polar Modern"; the legend serves
        // both panels, which use the same colours.
        gfx::messag(core::rtrim(std::string(cnam(20 + k)).substr(4, 16)), grl + 500 * k, grt - 45);
    }
    panel_text(15, "a) TRW 100-year Spline", grl + 1000, grt + 30);
    gfx::endgrf();
    panel_box(2400, 560, 960, "FLOAT", "Calendar Year", nullptr);
    // This panel spans slot 11's years, so its time axis can differ from the one above.
    crcsutil::zibbox(cfy(kPolarGroupsDensity), cly(kPolarGroupsDensity), 0.68, 1.2);
    study::panel_grid(1);
    for (int k = 1; k <= 3; ++k) {
        gfx::setclr(kPolarGroupsColours[k - 1]);
        polar_groups_group_line(13 + k, 13 + k, cfy(kPolarGroupsDensity));
    }
    panel_text(15, "b) MXD 100-year Spline", grl + 1000, grt + 30);
    gfx::endgrf();
}

void pu_sep2d() {
    if (data.group_ended)
        return;
    struct Panel {
        int top, bottom;
        const char* note;
    };
    const Panel panels[3] = {{150, 600, "(Polar Modern counts)"},
                             {700, 1150, "(Polar Sub-fossil counts)"},
                             {1250, 1700, "(Polar Update counts)"}};
    const char* letters[3] = {"a) ", "b) ", "c) "};
    for (int k = 1; k <= 3; ++k) {
        const Panel& p = panels[k - 1];
        const int g = 3 + k;
        panel_box(2400, p.top, p.bottom, k == 1 ? "FLOAT" : nullptr,
                  k == 1   ? ""
                  : k == 3 ? "Calendar Year"
                           : nullptr,
                  k == 1 ? "z-score" : nullptr);
        // The ring-width group's years; an empty group keeps slot 1's.
        int x1 = cfy(kWidth), x2 = cly(kWidth);
        // Rows become years: with slot 1 starting in 1900, rows 11-18 give 1910 and 1917. The
        // clamped rows also bound the view of the counts, where column(g) + lo - 1 points at row
        // lo.
        if (cyr(g) >= 1) {
            x1 = cfy(kWidth) + cfy(g) - 1;
            x2 = cfy(kWidth) + cly(g) - 1;
            const int lo = std::max(cfy(g), 1), hi = std::min(cly(g), kYearCap);
            if (lo <= hi)
                stand::plot_trees(hi - lo + 1, core::Span1<const int>(num.column(g) + lo - 1, hi - lo + 1));
        }
        crcsutil::zibbox(x1, x2, -2.4, 2.6);
        study::panel_grid(1);
        // The legends between the frame's top and the grid line at 2.0 (54 below it).
        panel_text(8, p.note, grl + 1500, grt + 13);
        gfx::setclr(15);
        // Both curves are year slots and so line up by calendar year, although their chronologies
        // may start in different years.
        year_line(g + 20);
        gfx::messag(letters[k - 1] + core::rtrim(cnam(20 + k)), grl + 100, grt + 13);
        gfx::setclr(12);
        year_line(g + 30);
        gfx::messag(core::rtrim(cnam(23 + k)), grl + 800, grt + 13);
        if (k == 1)
            panel_text(15, core::rtrim(cnam(30)), grl + 600, grt - 40);
        gfx::endgrf();
    }
}

void pu_sep() {
    data.group_ended = true;
    study::rcs_options(1, true);
    if (!pu_sepx())
        return;
    // The group slots are finished before the single-file runs below replace the series in the
    // store.
    for (int s : {3, 4, 5, 6, 13, 14, 15, 16})
        smooth_span(s, s, 50);
    // Each file alone: one RCS curve, no signal-free processing.
    study::rcs_options(1, false);
    for (int k = 1; k <= 6; ++k) {
        if (!study::read_group(kSet, {core::rtrim(cnam(k))}))
            return;
        // Each file's chronology goes to its own slot, 21-26, clear of the group slots.
        cf = 20 + k;
        stand::detrend();
        study::smooth_slot(20 + k, 20 + k, 50);
    }
    data.group_ended = false;
}

void pu_sepd() {
    if (data.group_ended)
        return;
    struct Panel {
        int top, bottom;
        double y1, y2;
        int first; // slot of the modern curve
        // Tells the slot layout: true for position slots, which need a chronology's first year,
        // false for year slots.
        bool groups;
        const char* title;
    };
    // Panels a and b share one value range and c and d another, so separate and group curves of a
    // kind compare directly.
    const Panel panels[4] = {{150, 500, 0.2, 2.5, 21, false, "a) TRW Separate Chronologies"},
                             {510, 860, 0.2, 2.5, 4, true, "b) TRW one-curve RCS"},
                             {870, 1220, 0.68, 1.2, 24, false, "c) MXD Separate Chronologies"},
                             {1230, 1580, 0.68, 1.2, 14, true, "d) MXD one-curve RCS"}};
    const char* legends[3] = {"Polar Living", "Polar Sub-fossil", "Polar Update"};
    for (int p = 0; p < 4; ++p) {
        const Panel& q = panels[p];
        if (p == 0)
            panel_box(2400, q.top, q.bottom, "NONE", "", "Index Value");
        else if (p == 3)
            panel_box(2400, q.top, q.bottom, "FLOAT", "Calendar Year", nullptr);
        else
            panel_box(2400, q.top, q.bottom, nullptr, nullptr, nullptr);
        crcsutil::zibbox(cfy(kWidth), cly(kWidth), q.y1, q.y2);
        study::panel_grid(1);
        for (int k = 0; k < 3; ++k) {
            gfx::setclr(kPolarGroupsColours[k]);
            const int s = q.first + k;
            // Slots 4-6 count rows from slot 1's first year and 14-16 from slot 11's, hence the
            // test against 10.
            if (q.groups)
                polar_groups_group_line(s, s, cfy(s < 10 ? kWidth : kPolarGroupsDensity));
            else
                year_line(s);
            if (p == 0)
                gfx::messag(legends[k], grl + 300 + 700 * k, grt - 45);
        }
        panel_text(15, q.title, grl + 600, grt + 30);
        gfx::endgrf();
    }
}

} // namespace yamal1
