/*
 * Splits four chronologies into frequency bands in two ways, by tree and by chronology, and draws
 * the results over each other. py_cols runs the whole study: three sets are read, detrended and
 * filtered in turn, then the first two runs are combined into a fourth chronology that gets the
 * same filtering. The outcome is kept in data.filters_ready, and py_sitsd draws one set from the
 * shared crn and num columns only when that flag is set.
 */
#include "figures/polar_urals_uncertainty/tree_filter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/common/tree_bands.h"
#include "figures/common/yamalia.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kTreeSet = "Polar Urals";
const std::string kTreePaths[3] = {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw",
                                   "../../raw/polar/polarx.mxd"};
const char* const kNames[4] = {"Yamal TRW", "Polar TRW", "Polar MXD", "Yamalia TRW"};
const char* const kLetters[4] = {"a)", "b)", "c)", "d)"};
const char* const kBands[4] = {"All Frequencies", "15-yr High Pass", "100-15yr Band Pass", "100-yr Low Pass"};

// Failed steps return through here, so idb, set to 2 for the study, is 1 again and the false
// result lowers filters_ready.
bool ended() {
    idb = 1;
    return false;
}

bool build() {
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kTreePaths[k - 1]);
    for (int k = 1; k <= 4; ++k) {
        study::set_label(k, kNames[k - 1]);
        study::set_label(20 + k, kNames[k - 1]);
        study::set_label(24 + k, kLetters[k - 1]);
    }
    study::rcs_options(2, true);
    isb = 1;
    tst = 4;
    idb = 2;
    std::vector<study::SavedRun> runs;
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group(kTreeSet, {kTreePaths[k - 1]}))
            return ended();
        cf = k;
        stand::detrend();
        // Runs 1 and 2 are the ring widths that the combined chronology needs; the densities of
        // run 3 stay out of it. Each is saved before the next set is read.
        if (k <= 2)
            runs.push_back(study::save_run());
        study::py_cols2(4);
    }
    if (!study::combined_chron(kTreeSet, {kTreePaths[0], kTreePaths[1]}, runs, 4))
        return ended();
    study::py_cols2(4);
    study::write_py_chrons();
    idb = 1;
    return true;
}

} // namespace

void py_cols() { data.filters_ready = build(); }

void py_sitsd(int k) {
    if (!data.filters_ready || k < 1 || k > 4)
        return;
    for (int p = 1; p <= 4; ++p)
        study::set_label(30 + p, kBands[p - 1]);
    // An empty chronology gives rows = 0; the max(rows, 1) below then keeps the array at one
    // element and the year axis from ending before it starts.
    const int first = cfy(k), rows = std::clamp(cyr(k), 0, kYearCap);
    // A year without series is a gap in every line.
    core::Vec1<int> has(std::max(rows, 1));
    for (int r = 1; r <= rows; ++r)
        has(r) = num(r, k) > 0 ? 1 : 0;
    const core::Span1<const int> ok(has, 1, rows);
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::ticks(0, "XY");
    for (int p = 1; p <= 4; ++p) {
        grl = 240;
        grr = 2400;
        grt = 180 + 410 * (p - 1);
        grb = grt + 400;
        if (p == 4) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        gfx::name(core::pad(wnam(30 + p), 20), "Y");
        crcsutil::zibbox(first, first + std::max(rows, 1) - 1, -1.9, 1.9);
        study::panel_grid(1);
        // Set 2 takes its tree lines from slots 6, 10, 14 and 18, and its chronology lines from 6,
        // 38, 42 and 46. Panel 1 has no separate chronology column, so both lines coincide there
        // and the later one, colour 12, lies on top.
        const int tree = k + 4 * p, chron = p == 1 ? k + 4 : k + 4 * p + 28;
        gfx::setclr(9);
        study::rows_line(first, 1, rows, core::Span1<const double>(crn.column(tree), kYearCap), ok);
        gfx::setclr(12);
        study::rows_line(first, 1, rows, core::Span1<const double>(crn.column(chron), kYearCap), ok);
        if (p == 1) {
            gfx::setclr(9);
            gfx::messag("Tree Filter", grl + 800, grt - 45);
            gfx::setclr(12);
            gfx::messag("CRN Filter", grl + 1400, grt - 45);
            gfx::setclr(15);
            gfx::messag(core::pad(wnam(20 + k), 20), grl + 200, grt - 45);
        }
        // The panel's letter at its floor: the all-frequency filters reach the top of the range.
        gfx::setclr(15);
        // The letter goes with the panel p, not with the set k, though build stores names and
        // letters in one loop.
        gfx::messag(core::pad(wnam(24 + p), 20), grl + 20, grb - 45);
        gfx::endgrf();
        gfx::linwid(1);
    }
    // Brings back tick marks on both axes after the 0 set before the panels, as these settings
    // outlast the loop.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

} // namespace yamal2
