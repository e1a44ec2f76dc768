/*
 * Moves the slow and fast growth curves of two ring-width sets from the engine's working arrays
 * into slots indexed by ring age, then draws the four in one panel. rcs_comp takes one set at a
 * time and copies both curves before the next run replaces the engine's results. data.curves_ended
 * is true from the start of a study until both sets are done, and rcs_compd draws nothing while it
 * is set.
 */
#include "figures/yamal1/rcs_comp.h"

#include <algorithm>

#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kSets[2] = {"Yamal TRW", "Polar TRW"};
constexpr int kOldest = 400;     // ages drawn
constexpr int kRcsCompThick = 4; // thick where more rings than this

// Curve g of the engine's last run into slot s by ring age.
void copy_curve(int g, int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    const int last = std::clamp(sly(g), 0, kClassCap);
    for (int a = 1; a <= last; ++a) {
        crn(a, s) = msmo(a, g);
        num(a, s) = mcnt(a, g);
        okc(a, s) = mok(a, g);
    }
    // Rows are ages, not offsets from cfy: a curve over ages 2 to 121 has cyr 120, yet its last
    // value is in row 121.
    cfy(s) = sfy(g);
    cly(s) = sly(g);
    cyr(s) = sly(g) - sfy(g) + 1;
}

} // namespace

void rcs_comp() {
    data.curves_ended = true;
    for (int k = 1; k <= 2; ++k) {
        study::set_path(k, kRegional[k - 1]);
        study::set_label(20 + k, kSets[k - 1]);
    }
    study::rcs_options(2, true);
    for (int k = 1; k <= 2; ++k) {
        if (!study::read_group("Yamal", {kRegional[k - 1]}))
            return;
        study::detrend_into(k);
        cf = k;
        // Set 1 fills slots 3 and 5, set 2 slots 4 and 6, clear of the chronologies in 1 and 2.
        for (int g = 1; g <= 2; ++g)
            copy_curve(g, 2 * g + k);
    }
    data.curves_ended = false;
}

void rcs_compd() {
    if (data.curves_ended)
        return;
    grl = 200;
    grr = 2400;
    grt = 150;
    grb = 700;
    gfx::name("Ring Age", "X");
    gfx::name("Ring Width (mm)", "Y");
    crcsutil::zibbox(1, kOldest, 0.0, 1.45);
    study::panel_grid(1);
    struct Curve {
        int slot, colour;
        const char* legend;
        int x;
    };
    const Curve curves[4] = {{3, 12, "Yamal Slow", 650},
                             {5, 6, "Yamal Fast", 1050},
                             {4, 9, "Polar Slow", 1450},
                             {6, 11, "Polar Fast", 1850}};
    for (const Curve& c : curves) {
        gfx::setclr(c.colour);
        study::depth_rows(cfy(c.slot), std::min(cly(c.slot), kOldest), 1, study::slot_values(c.slot),
                          core::Span1<const int>(num.column(c.slot), kYearCap), kRcsCompThick);
        gfx::messag(c.legend, grl + c.x, grt - 45);
    }
    gfx::setclr(15);
    gfx::messag("RCS Curves Compared", grl + 50, grt - 45);
    gfx::endgrf();
    // The curves use two line widths, so the pen goes back to 1 for whatever is drawn next.
    gfx::linwid(1);
}

} // namespace yamal1
