/*
 * Divides rings by their year's chronology value, averages the results by distance from each
 * series' last ring, and draws the last 400 positions for three regional sets. end_dip takes the
 * sets one at a time, because end_means works on whichever set is in the store, and leaves its
 * means in slots 4 to 12. end_dipd reads those slots and draws nothing while dip_ended is set, so
 * end_dip has to finish first.
 */
#include "figures/yamal1/end_dip.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kEndDipTitles[3] = {"a) Yamal TRW", "b) Polar TRW", "c) Polar MXD"};
constexpr int kEnd = 1000;          // position of every series' last ring
constexpr int kShown = 400;         // positions 601..1000 are drawn
constexpr int kEndDipModern = 1951; // a series ending in this year or later is modern
constexpr int kEndDipThick = 4;     // thick where more series than this

// The end-aligned means of the set in the store, whose chronology is slot k. Returns the number
// of series longer than kEnd.
int end_means(int k) {
    const int pool = std::max(pool_used(), 1);
    core::Vec1<double> w(pool);
    core::Vec1<int> ok(pool);
    std::vector<int> all, modern, old;
    int long_series = 0;
    for (int i = 1; i <= nc; ++i) {
        // Row of the series' first year in chronology k: a series from 1800 against a chronology
        // from 600 gives 1800 - 600 + 1 = 1201, so ring j is row 1200 + j.
        const int r0 = fy(i) - cfy(k) + 1;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1, r = r0 + j - 1;
            // A row outside 1..kYearCap gets 0, like a year without a value, so the one test on c
            // both drops the ring and prevents a division by zero.
            const double c = r >= 1 && r <= kYearCap ? crn(r, k) : 0.0;
            ok(p) = xok(p) == 1 && c != 0.0 ? 1 : 0;
            w(p) = ok(p) == 1 ? dx(p) / c : 0.0;
        }
        all.push_back(i);
        (ly(i) >= kEndDipModern ? modern : old).push_back(i);
        long_series += yr(i) > kEnd;
    }
    study::MeanForm form;
    form.end_row = kEnd;
    form.present = core::Span1<const int>(ok);
    const core::Span1<const double> v(w);
    study::group_mean(v, all, study::By::End, k + 3, form);
    study::group_mean(v, modern, study::By::End, k + 6, form);
    study::group_mean(v, old, study::By::End, k + 9, form);
    cfy(k + 3) = 1;
    cly(k + 3) = kEnd;
    cyr(k + 3) = kEnd;
    return long_series;
}

} // namespace

void end_dip() {
    // Set before any work and cleared on the last line, so the early return for a set that cannot
    // be read leaves end_dipd with nothing to draw.
    data.dip_ended = true;
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kRegional[k - 1]);
        study::set_label(20 + k, kEndDipTitles[k - 1]);
    }
    study::rcs_options(2, true);
    int long_series = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group("Yamal", {kRegional[k - 1]}))
            return;
        study::detrend_into(k);
        cf = k;
        long_series += end_means(k);
    }
    // The count runs over all three sets: one series of 1200 rings present in each adds 3.
    if (long_series > 0)
        stand::out_err(fmt::format("{} series of more than {} rings: their last {} rings are aligned",
                                   long_series, kEnd, kEnd));
    data.dip_ended = false;
}

void end_dipd() {
    if (data.dip_ended)
        return;
    struct Curve {
        int offset, colour;
        const char* legend;
        int x;
    };
    const Curve curves[3] = {{3, 15, "All trees", 100}, {6, 12, "Modern", 500}, {9, 9, "Sub-fossil", 900}};
    grl = 200;
    grr = 2400;
    for (int k = 1; k <= 3; ++k) {
        // Frames are 350 high and 10 apart: 150 to 500, 510 to 860, 870 to 1220.
        grt = 150 + 360 * (k - 1);
        grb = grt + 350;
        const int first = kEnd - kShown + 1;
        stand::plot_trees(kShown, core::Span1<const int>(num.column(k + 3) + (first - 1), kShown));
        if (k == 1) {
            gfx::name("SF Index ", "Y");
            gfx::labels("NONE", "X");
            gfx::name("", "X");
        }
        if (k < 3) {
            crcsutil::zibbox(-kShown, -1, 0.4, 2.0);
        } else {
            gfx::labels("FLOAT", "X");
            gfx::name("End Align Year", "X");
            crcsutil::zibbox(-kShown, -1, 0.6, 1.39);
        }
        study::panel_grid(1);
        for (const Curve& c : curves) {
            const int s = k + c.offset;
            gfx::setclr(c.colour);
            // The offset -1000 puts position p at x = p - 1001, so 601 falls on -400 and 1000 on
            // -1, the limits given to zibbox.
            study::depth_rows(first, kEnd, -kEnd, study::slot_values(s),
                              core::Span1<const int>(num.column(s), kYearCap), kEndDipThick);
            if (k == 1)
                gfx::messag(c.legend, grl + c.x, grt - 45);
        }
        gfx::setclr(15);
        gfx::messag(core::rtrim(wnam(20 + k)), grl + 1400, grt + 30);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace yamal1
