// The multi-step study: the Finnish trees stepped from 1920 by seven factors in turn, an RCS and
// a signal-free RCS chronology for each, and their ratios to the factor-0.7 chronologies.
#include <algorithm>
#include <vector>

#include "core/array.h"
#include "engine/detrend.h"
#include "figures/common/alter.h"
#include "figures/common/panel.h"
#include "figures/common/slot_ops.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

namespace {

constexpr int kFactors = 7;
constexpr int kStepYear = 1920;
// Legend and colour of factor index j (factor 0.3 + 0.1 j).
constexpr const char* kLegend[kFactors] = {"0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
constexpr int kColour[kFactors] = {9, 11, 12, 10, 14, 6, 15};

} // namespace

void rcsm02() {
    data.multi_ready = false;
    crcsutil::det_default();
    idt = -2;
    for (int m = 4; m <= 10; ++m) {
        // Every pass starts from the measured file again.
        if (!study::read_group(kScandSet, {"../../raw/finnmrg.raw"}))
            return;
        study::step_alter(kStepYear, m / 10.0);
        cf = m - 3;
        sfo = 1;
        stand::detrend();
        cf = m + 4;
        sfo = 2;
        stand::detrend();
    }
    const int n = cyr(1);
    for (int j = 1; j <= kFactors; ++j) {
        study::slot_ratio(j + 21, j, 4, n);
        study::slot_ratio(j + 28, j + 7, 11, n);
        study::slot_ratio(j + 14, j, j + 7, n);
    }
    if (n >= 1)
        for (int j = 1; j <= kFactors; ++j) {
            study::smooth_slot(j, j, 50);
            study::smooth_slot(j + 7, j + 7, 50);
        }
    data.multi_ready = true;
}

void rcsm02d() {
    if (!data.multi_ready)
        return;
    const int first = cfy(1), n = std::min(cyr(1), kYearCap);
    if (n < 1)
        return;
    struct Panel {
        const char* yname;
        double lo, hi;
        int offset; // slot of factor j = j + offset
        const char* title;
    };
    constexpr Panel panels[4] = {
        {"Index Value", 0.5, 1.4, 0, "a) Non-Signal-Free Chronology"},
        {"Index Value", 0.5, 1.4, 7, "b) Signal-Free Chronology"},
        {"Ratio", 0.6, 1.32, 21, "c) Simple Ratio to 0.7"},
        {"Ratio", 0.6, 1.32, 28, "d) Signal-Free Ratio to 0.7"},
    };
    gfx::ticks(0, "X");
    for (int p = 1; p <= 4; ++p) {
        const Panel& pn = panels[p - 1];
        grl = 200;
        grr = 2000;
        grt = 140 + 300 * (p - 1);
        grb = grt + 290;
        gfx::name(pn.yname, "Y");
        gfx::name(p == 4 ? "Years" : "", "X");
        gfx::labels(p == 4 ? "FLOAT" : "NONE", "X");
        if (p == 1)
            stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
        // The set range widened in steps of 0.1 to the seven curves (the factor-0.4 chronologies
        // dip under 0.5 at the signal's lows); panels 2 to 4 stand 10 under the one before, where
        // a top label would touch its floor.
        std::vector<int> slots;
        for (int j = 1; j <= kFactors; ++j)
            slots.push_back(j + pn.offset);
        const study::YRange y = study::slots_range({pn.lo, pn.hi}, n, slots, grb - grt);
        crcsutil::zibbox(first, first + n - 1, y.lo, y.hi, 0.0, p == 1 ? 0.0 : crcsutil::kBoxLabel);
        study::panel_grid(1);
        for (int j = 1; j <= kFactors; ++j) {
            const int s = j + pn.offset;
            gfx::setclr(kColour[j - 1]);
            study::rows_line(first, 1, n, study::slot_values(s), study::slot_flags(s));
            if (p == 1)
                gfx::messag(kLegend[j - 1], grl + 140 + 200 * j, grt - 45);
        }
        gfx::setclr(15);
        if (p == 1)
            gfx::messag("Step Factor", grl + 10, grt - 45);
        gfx::messag(pn.title, grl + 50, grt + 18);
        gfx::endgrf();
    }
    gfx::ticks(5, "X");
}

} // namespace scand
