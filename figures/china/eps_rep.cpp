/*
 * Computes running RBar and EPS over windows of 200 years and draws them in two stacked panels.
 * eps_rep reads the sites, lets eps_rep1 fill the chronology slots and the window table, then adds
 * the yearly rows and writes the report. eps_repd computes nothing: it draws what the store still
 * holds, so it must follow eps_rep before another study changes those slots. data.eps_ready links
 * the two and is set once the report has been handed over for writing.
 */
#include "figures/china/eps_rep.h"

#include <algorithm>

#include "core/fields.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/china/sites.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/running_eps.h"

namespace china {

using namespace detdata;

void eps_rep(int variant) {
    // Cleared before the read, so that a failed read leaves the figure undrawn instead of showing
    // an older run.
    data.eps_ready = false;
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return;
    // ns[2] is the series count up to and including the second site: with two series in the first
    // and one in the second, nc becomes 3.
    if (variant == 1)
        nc = ns[2];
    study::rcs_options(4, true);
    cf = 1;
    std::vector<std::string> report;
    // Must run before the loop below, which prints cyr(1) rows of slots 1 to 6 as this call leaves
    // them.
    eps_rep1(200, report);
    report.push_back("  Year Count      CRN     dCRN    dSDev   ScSDev    OSDev");
    for (int j = 1; j <= std::min(cyr(1), kYearCap); ++j) {
        std::string row = core::fmt_i(cfy(1) + j - 1, 6) + core::fmt_i(num(j, 1), 6);
        for (int s = 1; s <= 6; ++s)
            row += core::fmt_f(crn(j, s), 9, 4);
        report.push_back(row);
    }
    study::write_lines("zzz.prn", report);
    data.eps_ready = true;
}

void eps_rep1(int w, std::vector<std::string>& report) {
    using crcsutil::EpsMode;
    crcsutil::eps_detrend(w, EpsMode::Study);
    const crcsutil::EpsSpan sp = crcsutil::eps_windows(w, EpsMode::Study);
    const int y0 = cfy(1);
    // Turns a row into a calendar year: with y0 1001, row 101 prints as 1101. Without a window it
    // prints 0.
    auto year = [&](int p, bool have) { return core::fmt_i(have ? y0 + p - 1 : 0, 5); };
    const bool f = sp.first > 0, c = sp.c1 <= sp.c2;
    report.push_back("Range" + year(sp.first, f) + year(sp.last, f) + "  fy " + year(sp.c1, c) + "  ly" +
                     year(sp.c2, c));
    report.push_back("  Year Count sp RBar RC RBar sp EPS RC EPS  efECS aefEPS");
    for (int j = sp.c1; j <= sp.c2; ++j) {
        std::string row = core::fmt_i(y0 + j - 1, 6) + core::fmt_i(num(j, 1), 6) +
                          core::fmt_f(crn(j, 8), 8, 2) + core::fmt_f(crn(j, 11), 8, 2);
        for (int s = 16; s <= 19; ++s)
            row += core::fmt_f(crn(j, s), 7, 2);
        report.push_back(row);
    }
}

void eps_repd() {
    if (!data.eps_ready)
        return;
    // Stops one centre before the last: centres 101 to 401 give l = 400 and n = 300. A single
    // centre therefore draws no curve.
    const int f = cfy(2), l = std::min(cly(2) - 1, kYearCap);
    const bool curves = f >= 1 && l >= f;
    const int n = curves ? l - f + 1 : 0;
    // Without curves the axis falls back to the span of the whole chronology, so both frames still
    // get a year range.
    const int x1 = curves ? cfy(1) + f - 1 : cfy(1), x2 = curves ? cfy(1) + l - 1 : cly(1);
    // Holds at least one element even when there is nothing to draw.
    core::Vec1<double> xs(std::max(n, 1));
    for (int i = 1; i <= n; ++i)
        xs(i) = cfy(1) + f + i - 2;
    auto line = [&](int s, int colour) {
        gfx::setclr(colour);
        // Rows count from 1, so row f lies f - 1 past the start of the column, in step with xs(1).
        gfx::curve(&xs(1), crn.column(s) + (f - 1), n);
    };
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 490;
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("RBar Values", "Y");
    frame(x1, x2, 0.1, 0.65);
    gfx::setclr(15);
    if (curves) {
        // The legends right of the frame, one above the other: inside it the curves and the grid
        // lines leave no band that holds a text.
        line(8, 15);
        gfx::messag("Spline RBar", grr + 30, grt + 20);
        line(11, 12);
        gfx::messag("RCS RBar", grr + 30, grt + 60);
    }
    gfx::setclr(15);
    gfx::endgrf();

    grt = 500;
    grb = 1100;
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::name("EPS Values", "Y");
    if (curves)
        stand::plot_trees(n, core::Span1<const int>(num.column(1) + (f - 1), n));
    // 10 under the RBar panel: its top label would touch that floor.
    frame(x1, x2, 0.7, 1.0, crcsutil::kBoxLabel);
    gfx::setclr(15);
    if (curves) {
        line(16, 15);
        line(17, 2);
        line(19, 12);
        // Its legends right of it, past the depth scale: inside it the sample-depth area would
        // lie under them.
        crcsutil::eps_legends("RCS adj eff EPS", 2, 12);
    }
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace china
