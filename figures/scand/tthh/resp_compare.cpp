// TTHH responder comparison: all trees against the responders, with and without signal-free
// processing, each run's chronology beside its group means by tree origin and by fit. Group
// slots run from their group's first year (row 1) with their own span; a group without members
// has length 0.
#include <algorithm>
#include <string>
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

// A run fills five slots in a row: chronology, original, update, horizontal, sloping. Run p starts
// at slot 5p - 4, so the runs begin at 1, 6, 11 and 16.
constexpr int kRuns = 4, kSlots = 20;
constexpr int kNonResponders = 11;
constexpr int kHorizontal = 5;
constexpr int kSmooth = 20;
// Lies outside slots 1 to 20, so fitted lines do not overwrite reported values.
constexpr int kScratch = 50;

constexpr const char* kLabels[kSlots] = {
    "All NEXP",  "All NEXP Original",  "All NEXP Update",  "All NEXP Horizontal",  "All NEXP Sloping",
    "All SF",    "All SF Original",    "All SF Update",    "All SF Horizontal",    "All SF Sloping",
    "Resp SF",   "Resp SF Original",   "Resp SF Update",   "Resp SF Horizontal",   "Resp SF Sloping",
    "Resp NEXP", "Resp NEXP Original", "Resp NEXP Update", "Resp NEXP Horizontal", "Resp NEXP Sloping"};
constexpr const char* kRespTitles[kRuns] = {"a) NEXP All Trees", "b) Signal Free NEXP",
                                            "c) Signal Free Responders", "d) NEXP Responders"};

// Least-squares slope of rows r1..r2 of slot k against positions 1..n, the fitted line into the
// same rows of the scratch slot; 0 with fewer than two rows.
double resp_window_slope(int k, int r1, int r2) {
    // Cuts the window to the rows the slot holds. An empty slot has length 0, so n drops below 2
    // and the slope is 0.
    r2 = std::min(r2, std::min(cyr(k), kYearCap));
    const int n = r2 - r1 + 1;
    if (n < 2)
        return 0.0;
    double slope = 0.0, intercept = 0.0, x0 = 0.0;
    stand::trend(n, core::Span1<const double>(&crn(r1, k), n), core::Span1<double>(&crn(r1, kScratch), n),
                 slope, intercept, x0);
    // A slope of -999.0 from trend is reported as 0, like a window too short to fit.
    return slope == -999.0 ? 0.0 : slope;
}

} // namespace

bool ttresma() {
    data.tthh_ready = TthhReady::none;
    crcsutil::det_default();
    idt = 2;
    nc = 0;
    sfo = 1;
    study::set_path(27, tthh::kMeanTrees);
    for (int p = 1; p <= kRuns; ++p)
        study::set_path(39 + p, kRespTitles[p - 1]);
    if (!tthh::read_set(tthh::kMeanTrees))
        return false;
    // Run 3 takes 11 off nc, so at least 12 series must be read or no responder would remain.
    if (nc <= kNonResponders) {
        stand::out_err("The TTHH mean-tree file holds 11 series or fewer: none is left");
        return false;
    }
    // The settings carry over from run to run, so the order matters: run 2 turns sfo to 2, run 3
    // keeps it and drops the last 11 series, run 4 turns sfo back to 1 with those series still
    // left out. With 14 series read, nc ends at 3 and is not restored.
    for (int p = 1; p <= kRuns; ++p) {
        if (p == 2)
            sfo = 2;
        if (p == 3)
            nc -= kNonResponders;
        if (p == 4)
            sfo = 1;
        const int m = 5 * p - 4;
        cf = m;
        stand::detrend();
        std::vector<int> orig, upd, hz, sl;
        for (int i = 1; i <= nc; ++i) {
            (tthh::original(i) ? orig : upd).push_back(i);
            (jdt(i) == kHorizontal ? hz : sl).push_back(i);
        }
        // ad(nc + 1) is where the series after the last one in use begins. Once nc is lowered from
        // 14 to 3, the span ends just before the rings of series 4.
        const core::Span1<const double> ind(dx, 1, ad(nc + 1) - 1);
        study::group_mean(ind, orig, study::By::Year, m + 1);
        study::group_mean(ind, upd, study::By::Year, m + 2);
        study::group_mean(ind, hz, study::By::Year, m + 3);
        study::group_mean(ind, sl, study::By::Year, m + 4);
        // Smoothing replaces the slot's own values, so the slopes and tables of ttresm use
        // smoothed means. Groups without members are skipped.
        for (int k = m; k <= m + 4; ++k)
            if (cyr(k) > 0)
                study::smooth_slot(k, k, kSmooth);
    }
    return true;
}

void ttresm() {
    if (!ttresma())
        return;
    for (int k = 1; k <= kSlots; ++k)
        study::set_label(19 + k, kLabels[k - 1]);
    // The windows 1600-1975 and 1900-1975 as rows of slot 1, row 1 at the earliest.
    const int a1 = std::max(1, 1601 - cfy(1)), a2 = 1976 - cfy(1);
    // A year's row is year - cfy(1) + 1: if slot 1 begins in 1570, 1900 is row 331 and 1975 is row
    // 406.
    const int b1 = std::max(1, 1901 - cfy(1)), b2 = a2;
    std::vector<std::string> lines;
    for (int k = 1; k <= kSlots; ++k) {
        // Both fits write to the scratch slot, the second over the first, so the window from b1
        // must stay last if its line is to remain there.
        const double sa = resp_window_slope(k, a1, a2), sb = resp_window_slope(k, b1, b2);
        lines.push_back(core::fmt_i(k, 6, Ovf::stars) + core::fmt_i(cfy(k), 6, Ovf::stars) +
                        core::fmt_i(cly(k), 6, Ovf::stars) + core::fmt_i(cyr(k), 6, Ovf::stars) +
                        core::fmt_f(sa, 9, 4, Ovf::stars) + core::fmt_f(sb, 9, 4, Ovf::stars) + "  " +
                        core::pad(wnam(19 + k), 20));
    }
    lines.emplace_back();
    // Slot 1 sets the length of both tables. The report has 32 + 2n lines, so 32 when n is 0.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (int j = 1; j <= n; ++j) {
        std::string l = core::fmt_i(cfy(1) + j - 1, 4, Ovf::stars);
        for (int k = 1; k <= kSlots; ++k)
            l += core::fmt_f(crn(j, k), 6, 3, Ovf::stars);
        lines.push_back(l);
    }
    lines.emplace_back();
    for (int j = 1; j <= n; ++j) {
        std::string l = core::fmt_i(cfy(1) + j - 1, 4, Ovf::stars);
        for (int k = 1; k <= kSlots; ++k)
            l += core::fmt_i(num(j, k), 6, Ovf::stars);
        lines.push_back(l);
    }
    // Totals of the counts over those n rows, for the ten slots of runs 1 and 2.
    for (int k = 1; k <= 10; ++k) {
        long long total = 0;
        for (int j = 1; j <= n; ++j)
            total += num(j, k);
        lines.push_back(core::fmt_i(k, 7, Ovf::stars) + core::fmt_i(total, 7, Ovf::stars));
    }
    study::write_lines("zzz.prn", lines);
    data.tthh_ready = TthhReady::resm;
}

void ttresmd() {
    if (data.tthh_ready != TthhReady::resm)
        return;
    struct Place {
        int colour, dx;
        const char* legend;
    };
    // Entry q belongs to slot m + q, so this order must match the order in which ttresma fills a
    // run's slots.
    constexpr Place kPlaces[] = {{15, 5, "Chronology"},
                                 {12, 350, "Original"},
                                 {9, 700, "Update"},
                                 {11, 1050, "Horizontal"},
                                 {2, 1400, "Sloping"}};
    grl = 200;
    grr = 2000;
    // The year axis stays bare until the last panel switches its labels and name on.
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("Index Values", "Y");
    for (int p = 1; p <= kRuns; ++p) {
        const int m = 5 * p - 4;
        grt = 140 + 350 * (p - 1);
        grb = 480 + 350 * (p - 1);
        if (p == kRuns) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        crcsutil::zibbox(1700, 2000, 0.4, 2.0);
        study::panel_grid(1);
        for (int q = 0; q < 5; ++q) {
            const int k = m + q;
            gfx::setclr(kPlaces[q].colour);
            // A slot from 1570 starts at row 131, which is 1700; one from 1800 gives -99 and is
            // raised to row 1.
            tthh::slot_plain(k, std::max(1, 1701 - cfy(k))); // from 1700
        }
        if (p == 1)
            for (const Place& pl : kPlaces) {
                gfx::setclr(pl.colour);
                gfx::messag(pl.legend, grl + pl.dx, grt - 40);
            }
        gfx::setclr(15);
        gfx::messag(core::rtrim(cnam(39 + p)), grl + 50, grt + 30);
        gfx::endgrf();
    }
}

} // namespace scand
