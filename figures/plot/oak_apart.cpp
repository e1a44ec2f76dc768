// The four oak groups standardised one at a time, by two RCS runs each, and their figure.
//
// "Col.prn": block 1, 8 header lines (I2,2X,A7,2X,A20): column, "STD CRN" (1-4) or "PT CRN" (5-8),
// the group's label; then per year from the earliest to the latest year of slots 1 to 4
// (I5,8(I6,F8.3)): the year, count and value of slots 1 to 8 (0 and 0.000 where a slot has no
// value). Block 2 the same with "STD RCS" and "PT RCS", per ring age from 1 to the longest of
// slots 9 to 12: the age, count and value of slots 9 to 16.
#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/slot_ops.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "figures/plot/site_studies.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

using namespace detdata;

namespace {

// Count and value of slot s at row r when r lies in rows 1..cyr(s) and holds a value.
std::string field(int s, int r) {
    const bool in = r >= 1 && r <= std::min(cyr(s), kYearCap) && okc(r, s) == 1;
    return core::fmt_i(in ? num(r, s) : 0, 6) + core::fmt_f(in ? crn(r, s) : 0.0, 8, 3);
}

void headers(std::vector<std::string>& lines, const char* first, const char* second) {
    for (int c = 1; c <= 8; ++c)
        lines.push_back(core::fmt_i(c, 2) + "  " + core::pad(c <= 4 ? first : second, 7) + "  " +
                        core::pad(core::rtrim(wnam((c - 1) % 4 + 1)), 20));
}

std::vector<std::string> apart_col_lines() {
    std::vector<std::string> lines;
    headers(lines, "STD CRN", "PT CRN");
    int m = 0, last = 0;
    bool any = false;
    for (int s = 1; s <= 4; ++s)
        if (cyr(s) >= 1) {
            m = any ? std::min(m, cfy(s)) : cfy(s);
            last = any ? std::max(last, cly(s)) : cly(s);
            any = true;
        }
    for (int y = m; any && y <= last; ++y) {
        std::string row = core::fmt_i(y, 5);
        for (int s = 1; s <= 8; ++s)
            row += field(s, y - cfy(s) + 1);
        lines.push_back(row);
    }
    headers(lines, "STD RCS", "PT RCS");
    int ages = 0;
    for (int s = 9; s <= 12; ++s)
        ages = std::max(ages, cyr(s));
    for (int a = 1; a <= std::min(ages, kYearCap); ++a) {
        std::string row = core::fmt_i(a, 5);
        for (int s = 9; s <= 16; ++s)
            row += field(s, a);
        lines.push_back(row);
    }
    return lines;
}

// RCS curve 1 of the run just made into slot s, by ring age from 1.
void curve_slot(int s) {
    study::curve_into_slot(s, 1);
    cfy(s) = 1;
    cly(s) = cyr(s) = std::clamp(sly(1), 0, std::min(kClassCap, kYearCap));
}

// One run over the store into chronology slot `slot`, its curve into `curve`, then smoothed.
void run(int slot, int curve) {
    cf = slot;
    stand::detrend();
    curve_slot(curve);
    if (cyr(slot) >= 1)
        study::smooth_slot(slot, slot, 40);
}

} // namespace

void bax4grp(int) {
    data.bax4grp_ready = false;
    for (int k = 1; k <= 4; ++k) {
        study::set_path(k, kOakPath[k - 1]);
        study::set_label(k, kOakLabel[k - 1]);
    }
    study::rcs_options(1, true);
    for (int k = 1; k <= 4; ++k) {
        if (!study::read_group(kSet, {kOakPath[k - 1]}))
            return;
        itn = 1;
        ind = 1;
        sfo = 2;
        sfono = 10;
        run(k, k + 8);
        itn = 2;
        ind = 2;
        sfo = 1;
        run(k + 4, k + 12);
    }
    study::write_lines("zzz.prn", {});
    study::write_lines("Col.prn", apart_col_lines());
    data.bax4grp_ready = true;
}

void bax4grpd(int) {
    if (!data.bax4grp_ready)
        return;
    const OakPanel panels[4] = {
        {200, 1390, 150, 750, 1, 300, 0.5, 4.5, 9, "Standard RCS - Ratios"},
        {1410, 2600, 150, 750, 1, 300, 0.5, 4.5, 13, "Power Transform RCS - Residuals", true},
        {200, 2600, 850, 1250, 1200, 2009, 0.5, 1.8, 1, "Standard RCS - Ratios"},
        {200, 2600, 1270, 1670, 1200, 2009, 0.5, 1.8, 5, "Power Transform RCS - Residuals"},
    };
    const auto axes = [](int p) {
        switch (p) {
        case 1:
            gfx::name("Mean Ring", "Y");
            gfx::name("Ring Age", "X");
            break;
        case 2: // shares the y axis of panel 1
            break;
        case 3:
            gfx::name("Mean Index", "Y");
            gfx::labels("NONE", "X");
            gfx::name("", "X");
            break;
        default:
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
    };
    oak_panels(panels, axes, [](int p, int g, int s) {
        oak_curve(s, kOakColour[g - 1], 1, std::min(cyr(s), kYearCap), p <= 2 ? 1 : cfy(s));
    });
}

} // namespace plot
