#include "figures/tornetrask/irvan.h"

#include <algorithm>
#include <string>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

bool& irvan_ready = data.irvan_ready;

constexpr const char* kPaths[3] = {"../../raw/torn/S88G08.mxd", "../../raw/torn/S88G08A.mxd",
                                   "../../raw/torn/G08trw.raw"};
constexpr const char* kLabels[3] = {"MXD Original", "MXD Adjusted", "All TRW"};
// What slots 7 to 14 hold, for messages.
constexpr const char* kKinds[8] = {"MXD Original one RCS curve",   "MXD Original two RCS curves",
                                   "MXD Adjusted one RCS curve",   "MXD Adjusted two RCS curves",
                                   "All TRW one RCS curve",        "All TRW two RCS curves",
                                   "MXD Original 100-year spline", "MXD Adjusted 100-year spline"};

// Z-scores of slot s over the years 600-1800 it has. Without two such years, or without spread
// there, a message names the chronology and the slot is emptied (not drawn).
void scale(int s) { study::zscore_slot_or_clear(s, 600, 1800, kKinds[s - 7]); }

// Slot s in colour `colour` against the years of slot `src`, gaps where s has no value.
void irvan_draw_slot(int s, int src, int colour) {
    gfx::setclr(colour);
    study::rows_line(cfy(src), 1, std::min(cyr(src), kYearCap), study::slot_values(s), study::slot_flags(s));
}

} // namespace

void irvan() {
    irvan_ready = false;
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kPaths[k - 1]);
        study::set_label(2 * k - 1, kLabels[k - 1]);
        study::set_label(2 * k, kLabels[k - 1]);
    }
    study::rcs_options(1, true);
    cf = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group({kPaths[k - 1]}))
            return;
        src = 1;
        srcno = 1;
        cf = 2 * k - 1;
        stand::detrend();
        src = 2;
        srcno = 2;
        cf = 2 * k;
        stand::detrend();
    }
    idt = 100;
    for (int k = 1; k <= 2; ++k) {
        if (!study::read_group({kPaths[k - 1]}))
            return;
        cf = 12 + k;
        stand::detrend();
    }
    for (int k = 1; k <= 6; ++k)
        study::smooth_slot(k, k + 6, 100);
    study::smooth_slot(13, 13, 10);
    study::smooth_slot(14, 14, 10);
    for (int s = 7; s <= 14; ++s)
        scale(s);
    irvan_ready = true;
}

void irvand() {
    if (!irvan_ready)
        return;
    struct Curve {
        int slot, src, legend;
    };
    struct Panel {
        int top, bottom;
        const char *yname, *title;
        Curve c[3];
        int curves;
    };
    const Panel panels[3] = {
        {140, 540, "a) St. Dev", "One RCS Curve", {{7, 1, 1}, {9, 3, 3}, {11, 5, 5}}, 3},
        {550, 950, "b) St. Dev", "Two RCS Curve", {{8, 2, 1}, {10, 4, 3}, {12, 6, 5}}, 3},
        {960, 1360, "c) St. Dev", "100-year Spline Detrend", {{13, 13, 1}, {14, 14, 3}, {0, 0, 0}}, 2},
    };
    grl = 200;
    grr = 2400;
    for (int p = 0; p < 3; ++p) {
        const Panel& q = panels[p];
        grt = q.top;
        grb = q.bottom;
        gfx::labels(p == 2 ? "FLOAT" : "NONE", "X");
        gfx::name(p == 2 ? "Calendar Year" : "", "X");
        gfx::name(q.yname, "Y");
        crcsutil::zibbox(441, 2005, -2.99, 2.99);
        study::panel_grid(4);
        // The panel's title and under it its legends, one a line, right of the frame: the
        // z-scores fill the fixed range across the whole frame.
        gfx::messag(q.title, grr + 20, grt + 25);
        for (int i = 0; i < q.curves; ++i) {
            // Colours by source: files 1, 2, 3 (slots 1-2, 3-4, 5-6; 13 and 14 as 1 and 3).
            const int colour = q.c[i].legend == 1 ? 9 : q.c[i].legend == 3 ? 12 : 15;
            irvan_draw_slot(q.c[i].slot, q.c[i].src, colour);
            gfx::messag(core::pad(wnam(q.c[i].legend), 20), grr + 20, grt + 65 + 40 * i);
        }
        gfx::endgrf();
        gfx::linwid(1);
    }
    gfx::setclr(15);
}

} // namespace vantle
