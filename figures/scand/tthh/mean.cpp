// TTHH mean raw ring width: the mean ring width (mm) by calendar year of the update trees (slot
// 2) and of the original trees (slot 3) of the mean-tree file, each smoothed by a 20-year spline,
// and each smoothed curve's mean over the years both groups cover (slots 4 and 5, at the
// positions of slots 2 and 3; length 0 when the groups share no year). Slot 1: span and counts
// of all series. No detrending runs and the options stay.
#include <algorithm>
#include <string>

#include "core/array.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace scand {

using namespace detdata;

void tthhmean() {
    data.tthh_ready = TthhReady::none;
    study::set_path(27, tthh::kMeanTrees);
    if (!tthh::read_set(core::rtrim(cnam(27))))
        return;
    cf = 1;
    stand::det_crnfy();
    std::vector<int> update, orig;
    for (int i = 1; i <= nc; ++i)
        (tthh::original(i) ? orig : update).push_back(i);
    const core::Span1<const double> widths(x, 1, ad(nc + 1) - 1);
    study::group_mean(widths, update, study::By::Year, 2);
    study::group_mean(widths, orig, study::By::Year, 3);
    for (int s = 2; s <= 3; ++s)
        study::smooth_slot(s, s, 20);

    const int lo = std::max(cfy(2), cfy(3)), hi = std::min(cly(2), cly(3));
    const bool common = cyr(2) > 0 && cyr(3) > 0 && lo <= hi;
    if (!common)
        stand::out_err("Update and original trees share no years: no mean lines");
    for (int s = 2; s <= 3; ++s) {
        int r1 = 0, r2 = 0;
        double mean = 0.0;
        if (common && tthh::rows_of(s, lo, hi, r1, r2)) {
            for (int r = r1; r <= r2; ++r)
                mean += crn(r, s);
            mean /= r2 - r1 + 1;
        }
        const int n = common ? std::min(cyr(s), kYearCap) : 0;
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, s + 2) = r <= n ? mean : 0.0;
        cfy(s + 2) = common ? cfy(s) : 0;
        cly(s + 2) = common ? cly(s) : 0;
        cyr(s + 2) = n;
    }
    data.tthh_ready = TthhReady::mean;
}

void tthhmeand() {
    if (data.tthh_ready != TthhReady::mean)
        return;
    grl = 200;
    grr = 2000;
    grt = 150;
    grb = 600;
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Width (mm)", "Y");
    crcsutil::zibbox(1601, 2000, 0.1, 0.55);
    study::panel_grid(1);
    struct Group {
        int slot, colour;
        const char* legend;
        int dx;
    };
    constexpr Group kGroups[] = {{2, 12, "Update chronology", 1350}, {3, 9, "Original Chronology", 800}};
    for (const Group& g : kGroups) {
        const int s = g.slot, n = std::min(cyr(s), kYearCap);
        const int j0 = std::max(1, 1601 - cfy(s)); // the position of 1600
        gfx::setclr(g.colour);
        tthh::slot_thickthin(s, j0, 5);
        // The mean as dashes: every third position joined to the next.
        gfx::linwid(1);
        for (int i = j0; i <= std::min(n, cyr(s + 2)) - 1; i += 3) {
            const double xs[2] = {static_cast<double>(cfy(s) + i - 1), static_cast<double>(cfy(s) + i)};
            const double ys[2] = {crn(i, s + 2), crn(i + 1, s + 2)};
            gfx::curve(xs, ys, 2);
        }
        gfx::messag(g.legend, grl + g.dx, grt - 40);
    }
    gfx::setclr(15);
    gfx::messag("Mean Ring Width " + core::sub(core::pad(cnam(27), 60), 16, 23), grl + 10, grt - 40);
    gfx::endgrf();
}

} // namespace scand
