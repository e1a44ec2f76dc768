/*
 * Studies how far the tree-ring indices of a data set spread within each year, and draws the
 * result as stacked panels. yam_sdev reads the raw file of the chosen variant, detrends it and has
 * study::year_spread fill the shared slots; yam_sdevd draws from those slots. data.spread_ready
 * links the two: it is cleared at the start of a study and set at its end, so a failed read leaves
 * nothing to draw.
 */
#include "figures/polar_urals_uncertainty/index_spread.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/common/year_spread.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kIndexSet = "Polar Urals";
constexpr study::CountRule kRule{4, 2}; // results from the first year of 4 or more rings

struct Variant {
    const char* path;
    const char* label;
};
const Variant kVariants[] = {{"../../raw/yam/yml-all.raw", "Yamal TRW"},
                             {"../../raw/polar/polar.raw", "Polar TRW"},
                             {"../../raw/polar/polarxs.mxd", "Polar MXD"}};

int held(int k) { return std::clamp(k, 1, 6); }

} // namespace

void yam_sdev(int k) {
    data.spread_ready = false;
    k = held(k);
    // Variants 4 to 6 use the same three files again: k = 5 gives index 4 % 3 = 1, as k = 2 does.
    const Variant& v = kVariants[(k - 1) % 3];
    const bool normal = k >= 4;
    study::set_path(1, v.path);
    study::set_label(21, v.label);
    if (!study::read_group(kIndexSet, {std::string_view(v.path)}))
        return;
    study::rcs_options(2, true);
    // idb has to be set before detrend runs. It goes back to 1 after year_spread, so the normal
    // form does not carry over to later work.
    cf = 1;
    idb = normal ? 2 : 1;
    study::set_path(21, normal ? "a) Two-curve RCS, Normal Distribution" : "a) Two-curve RCS Chronology");
    stand::detrend();
    const int n = study::year_spread(core::Span1<const double>(dx), kRule);
    idb = 1;
    // An empty result gets a message but still counts as finished, so the figure shows its empty
    // frames.
    if (n == 0)
        stand::out_err(study::file_part(v.path) + " has no year with more than 3 rings");
    data.spread_ready = true;
}

void yam_sdevd(int k) {
    if (!data.spread_ready)
        return;
    k = held(k);
    const bool normal = k >= 4;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // The last year is kept at least one above the first, so the x axis has a width even when slot
    // 1 is empty.
    const int x1 = cfy(1), x2 = std::max(cly(1), cfy(1) + 1);
    grl = 200;
    grr = 2400;

    // a) the mean index over the sample counts.
    const double top = normal ? 2.5 : k == 3 ? 1.3 : 2.6;
    const double bottom = normal ? -2.5 : k == 3 ? 0.6 : 0.1;
    study::mean_index_panel("Index Values", bottom, top);

    // b) to d): deviations as bars; the last panel carries the years.
    struct Panel {
        int top, bottom, slot;
        const char* title;
    };
    const Panel panels[] = {{390, 620, 3, "b) By Calendar Year"},
                            {630, 860, 4, "c) Sorted on Index"},
                            {870, 1100, 5, "d) Scaled by Index"}};
    const int last = normal ? 4 : 5;
    for (const Panel& p : panels) {
        if (p.slot > last)
            break;
        grt = p.top;
        grb = p.bottom;
        gfx::labels(p.slot == last ? "FLOAT" : "NONE", "X");
        gfx::name(p.slot == last ? "Calendar Year" : "", "X");
        gfx::name("S.Dev.", "Y");
        crcsutil::zibbox(x1, x2, 0.0, k == 3 ? 0.4 : 1.5);
        gfx::linwid(4);
        gfx::setclr(7);
        // Rows not marked 1 in okc get no bar. In slot 4 row r is the r-th lowest mean index, so
        // there the position along the axis is a rank, not the year it stands at.
        for (int r = 1; r <= n; ++r)
            if (okc(r, p.slot) == 1)
                gfx::rline(cfy(1) + r - 1, 0.0, cfy(1) + r - 1, crn(r, p.slot));
        gfx::linwid(1);
        study::panel_grid(1);
        gfx::setclr(15);
        gfx::messag(p.title, grr + 30, grt + 30); // right of the frame, clear of bars and lines
        gfx::endgrf();
    }
}

} // namespace yamal2
