/*
 * Compares a chronology built with root samples to one built without them, as z-scores on a common
 * year axis. polu_err runs both sets through one_set, which fills columns of the shared crn and
 * num tables, then shifts the no-root columns onto the with-root years, writes the report and
 * raises data.roots_ready last. polu_errd reads those columns and draws nothing while the flag is
 * down, so the study has to run first.
 */
#include "figures/polar_urals_uncertainty/root_err.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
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

constexpr std::string_view kRootErrSet = "Polar Urals";
constexpr int kFrom = 1600; // first year of the z-scores' reference rows

// Builds set j's chronology into slot j and its derived slots j + 2, j + 4, j + 6.
bool one_set(int j, const char* path) {
    if (!study::read_group(kRootErrSet, {std::string_view(path)}))
        return false;
    study::rcs_options(1, true);
    // Chooses the slot that detrending fills, so it must be set before the call; everything read
    // below comes from that slot.
    cf = j;
    stand::detrend();
    const int rows = std::clamp(cyr(j), 0, kYearCap);
    // Row 1 is year cfy(j): a set from 1580 has its reference start at row 21, one starting after
    // 1600 at row 1. If the rows end before 1600, n is not positive, sd stays 0 and the loop
    // writes zeros instead of dividing.
    const int s = std::max(1, kFrom - cfy(j) + 1);
    const int n = rows - s + 1;
    double m = 0.0, sd = 0.0;
    if (n > 0)
        study::mean_spread(core::Span1<const double>(crn.column(j) + s - 1, n), n, m, sd);
    for (int r = 1; r <= rows; ++r) {
        crn(r, j) = sd > 0.0 ? (crn(r, j) - m) / sd : 0.0;
        crn(r, j + 2) = sd > 0.0 ? xcsd(r, 12) / sd : 0.0;
        const int d = num(r, j);
        // Equals 2 * spread / sqrt(d): 4 series give the spread itself, 16 give half of it.
        crn(r, j + 4) = d > 2 ? crn(r, j + 2) / (std::sqrt(static_cast<double>(d)) / 2.0) : 0.0;
    }
    stand::splinet(rows, core::Span1<const double>(crn.column(j), rows), 50,
                   core::Span1<double>(crn.column(j + 6), rows));
    return true;
}

int rows_of_report = 0;

} // namespace

void polu_err(int k) {
    // Lowered first, so that an early return leaves no figure drawn from a half-finished study.
    data.roots_ready = false;
    const char* const with = k == 1 ? "../../raw/ural/polarmav.raw" : "../../raw/ural/urals.raw";
    const char* const without = k == 1 ? "../../raw/ural/polarmav_nor.raw" : "../../raw/ural/urals_nor.raw";
    study::set_path(1, with);
    study::set_path(2, without);
    if (!one_set(1, with) || !one_set(2, without))
        return;

    // The no-root rows move to the years of slot 1: from the end, so that a later start does
    // not copy a row onto one still to be moved; years before slot 1's first are dropped.
    const int n1 = std::clamp(cyr(1), 0, kYearCap), n2 = std::clamp(cyr(2), 0, kYearCap);
    // Row `from` of the no-root set moves to row p. First years 1580 and 1600 give p = 21, from =
    // 1; first years 1588 and 1580 give p = -7, corrected below to from = 9, the no-root row of
    // 1588, and p = 1.
    int p = cfy(2) - cfy(1) + 1, from = 1;
    if (p < 1) {
        stand::out_err(study::file_part(without) + " begins before " + study::file_part(with) +
                       ": its years before " + core::fmt_i(cfy(1), 1) + " are left out");
        from = 2 - p;
        p = 1;
    }
    const int last = std::min(kYearCap, p + n2 - from);
    for (int s : {2, 4, 6, 8}) {
        // The shift goes through zero-filled copies, so source and target rows may overlap, and
        // rows outside p to last end as 0.
        core::Vec1<double> v(kYearCap, 0.0);
        core::Vec1<int> c(kYearCap, 0);
        for (int r = p; r <= last; ++r) {
            v(r) = crn(r - p + from, s);
            c(r) = num(r - p + from, 2);
        }
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = v(r);
            // One depth column serves all four slots, so it moves in the first pass alone; writing
            // it in each pass would shift it again.
            if (s == 2)
                num(r, 2) = c(r);
        }
    }
    cfy(2) = cfy(1);
    cyr(2) = last;
    rows_of_report = std::max(n1, last);

    std::vector<std::string> lines;
    for (int i = 1; i <= rows_of_report; ++i) {
        std::string l = core::fmt_i(cfy(1) + i - 1, 6, core::Ovf::stars) +
                        core::fmt_i(i <= n1 ? num(i, 1) : 0, 6, core::Ovf::stars) +
                        core::fmt_i(num(i, 2), 6, core::Ovf::stars);
        // Odd slots are the with-root ones and print as 0 past their last row n1; even slots were
        // zeroed beyond their end by the shift.
        for (int s = 1; s <= 6; ++s)
            l += core::fmt_f(s % 2 == 1 && i > n1 ? 0.0 : crn(i, s), 8, 3, core::Ovf::stars);
        lines.push_back(l);
    }
    study::write_lines("zzz.prn", lines);
    data.roots_ready = true;
}

void polu_errd() {
    if (!data.roots_ready)
        return;
    // The figure covers the with-root years only; later no-root years appear just in the report.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    if (n < 1)
        return;
    core::Vec1<double> years(n);
    for (int r = 1; r <= n; ++r)
        years(r) = cfy(1) + r - 1;
    const core::Span1<const double> x(years);
    auto col = [n](int s) { return core::Span1<const double>(crn.column(s), n); };
    auto depth = [n](int s) { return core::Span1<const int>(num.column(s), n); };
    struct Panel {
        int top;
        int with, without;
        const char *with_text, *without_text;
        double lo, hi;
    };
    const Panel panels[3] = {{120, 1, 2, "With Roots (count)", "No roots", -2.6, 6.0},
                             {530, 7, 8, "With Roots", "No roots (count)", -2.6, 6.0},
                             {940, 5, 6, "StdErr With Roots", "StdErr No Roots", 0.0, 5.0}};
    gfx::name("z Score", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    for (int p = 0; p < 3; ++p) {
        const Panel& pn = panels[p];
        grl = 200;
        grr = 2400;
        grt = pn.top;
        grb = pn.top + 400;
        if (p == 2) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        // Panel one gets the with-root depths and panel two the no-root depths, matching "(count)"
        // in the captions; panel three has none.
        if (p < 2)
            stand::plot_trees(n, depth(p + 1));
        crcsutil::zibbox(cfy(1), cfy(1) + n - 1, pn.lo, pn.hi);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(1);
        gfx::height(22);
        gfx::setclr(9);
        crcsutil::thickthin(n, x, col(pn.with), depth(1), 3);
        gfx::messag(pn.with_text, grl + 700, grt + 30);
        gfx::setclr(12);
        crcsutil::thickthin(n, x, col(pn.without), depth(2), 3);
        gfx::messag(pn.without_text, grl + 1500, grt + 30);
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace yamal2
