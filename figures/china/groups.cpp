/*
 * Computes two sets of results from the seven-site store and draws a page for each: site means by
 * year and by age, and the yearly spread of the indices. A compute routine reads the store, sets
 * the engine options, detrends into slot 1 and fills the shared slot tables (crn, num and okc,
 * with their ranges in cfy, cly and cyr). Its draw routine takes the results from there and checks
 * a ready flag in data first. Both computations write to the same low slots, so a page has to be
 * drawn before the other computation runs.
 */
#include "figures/china/groups.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/row.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/positions.h"
#include "figures/china/rows.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

namespace {

using namespace detdata;
using detail::kColours;

constexpr int kMoreThan = 3;           // the spread starts at the first year with more trees than this
constexpr int kMaxAge = 2500;          // ages drawn in the growth panel
constexpr int kGroupsFromYear = -1500; // first year of the site-mean panel

// The seven sites read, the default options, then signal-free RCS with one (n 1) or four curves.
bool groups_start(int n, SiteCounts& ns) {
    // On a failed read this returns before any option is set here, and the callers stop with their
    // ready flag still down.
    if (!read_bbb(ns, kSites))
        return false;
    // The defaults come first because the lines after them override single options; called later,
    // they could undo those choices.
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    src = n == 2 ? 2 : 1;
    if (n == 2)
        srcno = 4;
    return true;
}

} // namespace

// Works through the sites in pairs of slots: for nf 7, site 1 fills slots 3 and 10 and site 7
// fills 9 and 16. Detrending has to come first, since the indices and widths averaged here and the
// row range of slot 1 depend on it.
void bbb_group1(const SiteCounts& ns, int nf) {
    nf = std::clamp(nf, 1, kSites);
    cf = 1;
    stand::detrend();
    const int m = std::clamp(cyr(1), 0, kYearCap);
    for (int k = 3; k <= 24; ++k) {
        detail::clear_rows(k, m);
        detail::none_yet(k, m);
    }
    int out = 0;
    for (int s = 1; s <= nf; ++s) {
        // ns holds running totals: with ns[0] = 0, ns[1] = 12 and ns[2] = 30, site 2 is series 13
        // to 30.
        const int first = ns[static_cast<std::size_t>(s - 1)] + 1, last = ns[static_cast<std::size_t>(s)];
        const int k = s + 2;
        study::group_mean(dx, first, last, study::By::Year, k);
        // The means are formed by calendar year and then moved to rows of slot 1: with cfy(1) =
        // -99, the year 1941 becomes row 2041.
        detail::to_positions(k, cfy(1), m);
        out += study::group_mean(fx, first, last, study::By::Age, k + nf);
        // A site without a ring of usable age is marked empty again, so that the test of cyr in
        // bbb_groupd skips it.
        if (cyr(k + nf) < 1)
            detail::none_yet(k + nf, m);
    }
    for (int k = 3; k <= 2 + 2 * nf; ++k)
        detail::smooth_rows(k, k, cfy(k), cly(k), detail::kSmooth);
    if (out > 0)
        stand::out_err(core::fmt_i(out, 1) + " rings with a ring age outside 1 to " +
                       core::fmt_i(kYearCap, 1) + " left out");
}

// The flag drops to 0 before anything else and gets its value only at the end, so after a failed
// read bbb_groupd draws nothing.
void bbb_group(int n) {
    data.group_ready = 0;
    SiteCounts ns{};
    if (!groups_start(n, ns))
        return;
    if (n == 2) {
        study::set_path(20, "Mean Growth by Age for 4 Growth Rates");
        study::set_path(21, "Four-curve RCS, Mean Index for each Site");
    } else {
        study::set_path(20, "Mean Growth by Age for each site");
        study::set_path(21, "One-curve RCS, Mean Index for each site");
    }
    bbb_group1(ns, kSites);
    if (n == 2) {
        // The engine's first four RCS curves, smoothed in place over their ages.
        for (int i = 1; i <= 4; ++i) {
            // Ages are clipped to the rows of a column, and a curve with none left is skipped. Age
            // a0 sits at offset a0 - 1: ages 5 to 300 give 296 values beginning at offset 4.
            const int a0 = std::max(sfy(i), 1), a1 = std::min(sly(i), max_classes());
            if (a0 > a1)
                continue;
            const int len = a1 - a0 + 1;
            stand::splinet(len, core::Span1<const double>(mval.column(i) + (a0 - 1), len), detail::kSmooth,
                           core::Span1<double>(mval.column(i) + (a0 - 1), len));
        }
    }
    data.group_ready = n == 2 ? 2 : 1;
}

void bbb_sdev1() {
    cf = 1;
    stand::detrend();
    const int m = std::clamp(cyr(1), 0, kYearCap);
    for (int s = 2; s <= 8; ++s)
        detail::clear_rows(s, m);
    // Counts (slot 2's depths), sums of the indices (slot 3) and of their squares (slot 4).
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1;
            const int r = core::row(fy(i) + k - 1, cfy(1), m);
            if (xok(p) != 1 || r == 0)
                continue;
            num(r, 2) += 1;
            crn(r, 3) += dx(p);
            crn(r, 4) += dx(p) * dx(p);
        }
    // Starts one past the last row so that n becomes 0 and the tables end up empty if no year has
    // enough trees. Only the start is cut: a later year with few trees stays in.
    int f = m + 1;
    for (int r = 1; r <= m; ++r)
        if (num(r, 2) > kMoreThan) {
            f = r;
            break;
        }
    const int n = m - f + 1;
    for (int s = 1; s <= 4; ++s) {
        for (int r = 1; r <= n; ++r) {
            // Rows move towards the start, so going upwards reads each source row before it is
            // overwritten.
            crn(r, s) = crn(r + f - 1, s);
            num(r, s) = num(r + f - 1, s);
            okc(r, s) = okc(r + f - 1, s);
        }
        for (int r = std::max(n, 0) + 1; r <= m; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    }
    // cly(1) stays, as the last year does not move: 1898 to 1909 with f = 3 becomes 1900 to 1909,
    // n = 10.
    cfy(1) += f - 1;
    cyr(1) = n;
    // Means and spreads; rows of no tree are missing, a row of one tree has spread 0 and no bar.
    for (int r = 1; r <= n; ++r) {
        const int d = num(r, 2);
        // Read before the writes below, because slot 3 holds the sum until the spread replaces it.
        const double s1 = crn(r, 3), s2 = crn(r, 4);
        const double mean = d > 0 ? s1 / d : 0.0;
        const double sd = study::spread(s1, s2, d);
        crn(r, 2) = mean;
        crn(r, 3) = sd;
        crn(r, 5) = d > 1 && mean != 0.0 ? sd / mean : 0.0;
        okc(r, 2) = d > 0 ? 1 : 0;
        okc(r, 3) = d > 1 ? 1 : 0;
        okc(r, 5) = d > 1 && mean != 0.0 ? 1 : 0;
    }
    // Has to follow the loop: it needs the finished slots 2 and 3, and it overwrites slot 4, which
    // held the squares until now.
    detail::sort_spreads(n);
    for (int s = 2; s <= 5; ++s) {
        cfy(s) = cfy(1);
        cly(s) = cly(1);
        cyr(s) = n;
    }
}

// Packs the rows that have a mean, sorts them by it and follows order back through rows to the
// original row. Means 1.2, 0.8, 1.0 with spreads 0.3, 0.1, 0.2 give the row order 2, 3, 1 and so
// 0.1, 0.2, 0.3 in slot 4. The work arrays keep at least one element, so n = 0 passes through
// without a sort.
void detail::sort_spreads(int n) {
    n = std::clamp(n, 0, kYearCap);
    core::Vec1<double> key(std::max(n, 1));
    core::Vec1<int> order(std::max(n, 1)), rows(std::max(n, 1));
    int present = 0;
    for (int r = 1; r <= n; ++r)
        if (okc(r, 2) == 1) {
            ++present;
            key(present) = crn(r, 2);
            rows(present) = r;
        }
    if (present > 0)
        stand::pair_sort(present, core::Span1<double>(key.data(), present),
                         core::Span1<int>(order.data(), present));
    for (int i = 1; i <= n; ++i) {
        // A one-tree year has a mean and so keeps its place in the order, but its flag of 0 is
        // copied too and leaves a gap among the bars.
        const int r = i <= present ? rows(order(i)) : 0;
        crn(i, 4) = r > 0 ? crn(r, 3) : 0.0;
        okc(i, 4) = r > 0 ? okc(r, 3) : 0;
    }
}

void bbb_sdev(int n) {
    data.sdev_ready = false;
    SiteCounts ns{};
    if (!groups_start(n, ns))
        return;
    study::set_path(20, n == 2 ? "a) Four RCS Curve - Chronology Indices"
                               : "a) One RCS Curve - Chronology Indices");
    bbb_sdev1();
    data.sdev_ready = true;
}

void bbb_sdevd() {
    if (!data.sdev_ready)
        return;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // Keeps the axis at least one year wide, even when no year qualified and cfy(1) lies beyond
    // cly(1).
    const int x1 = cfy(1), x2 = std::max(cly(1), cfy(1) + 1);
    grl = 200;
    grr = 2400;

    // a) the mean index over the tree counts.
    grt = 140;
    grb = 480;
    stand::plot_trees(n, core::Span1<const int>(num.column(2), std::max(n, 1)));
    gfx::labels("NONE", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("", "X");
    gfx::name("Index Values", "Y");
    crcsutil::zibbox(x1, x2, 0.2, 2.49);
    study::panel_grid(1);
    gfx::setclr(15);
    study::rows_line(cfy(1), 1, n, study::slot_values(2), study::slot_flags(2));
    gfx::messag(cnam(20), grl + 400, grt + 30);
    gfx::endgrf();

    // b) to d): spreads as bars, bar i at the year of row i.
    struct Panel {
        int top, bottom, slot;
        const char* title;
    };
    const Panel panels[] = {{490, 840, 3, "b) By Calendar Year"},
                            {840, 1190, 4, "c) Sorted on Index"},
                            {1190, 1540, 5, "d) Scaled by Index"}};
    // Axis settings carry over from panel to panel, so only the lowest one turns on the year
    // labels and name. In panel c a bar's place is its rank in the sort, not its year.
    for (const Panel& p : panels) {
        grt = p.top;
        grb = p.bottom;
        gfx::name("St. Dev.", "Y");
        if (p.slot == 5) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        crcsutil::zibbox(x1, x2, 0.0, 1.0);
        gfx::linwid(1);
        gfx::height(22);
        gfx::setclr(7);
        for (int r = 1; r <= n; ++r)
            if (okc(r, p.slot) == 1)
                gfx::rline(cfy(1) + r - 1, 0.0, cfy(1) + r - 1, crn(r, p.slot));
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::setclr(15);
        gfx::messag(core::pad(p.title, 20), grl + 400, grt + 30);
        gfx::endgrf();
    }
}

void bbb_groupd(int n) {
    if (data.group_ready == 0)
        return;
    grl = 200;
    grr = 2400;
    // Names stand 300 apart, from x 200 to 2000 for seven sites. grt is read at the call, so a
    // panel must set its box first.
    const auto site_labels = [] {
        for (int s = 1; s <= kSites; ++s) {
            gfx::setclr(kColours[s - 1]);
            gfx::messag(wnam(5 + s), 300 * s - 100, grt - 45);
        }
    };

    // 1: mean growth by age (or the four RCS curves) over the count of all series.
    grt = 200;
    grb = 800;
    stand::plot_trees(kMaxAge, core::Span1<const int>(mcnt.column(12), kMaxAge));
    gfx::labels("FLOAT", "XY");
    gfx::name("Mean Ring", "Y");
    gfx::name("Ring Age", "X");
    crcsutil::zibbox(1, kMaxAge, 0.0, n == 2 ? 0.8 : 0.66);
    study::panel_grid(1);
    if (n == 2) {
        for (int i = 1; i <= 4; ++i)
            draw_curve(i, kMaxAge, kColours[i - 1], detail::kThick);
    } else {
        for (int s = 1; s <= kSites; ++s) {
            // Slots 10 to 16, where the row is the age, so a0 serves as both first row and first x
            // value.
            const int k = s + 2 + kSites;
            const int a0 = std::max(cfy(k), 1), a1 = std::min(cly(k), kMaxAge);
            if (cyr(k) < 1 || a0 > a1)
                continue;
            gfx::setclr(kColours[s - 1]);
            draw_rows(k, a0, a1, a0, k, detail::kThick);
        }
        site_labels();
    }
    gfx::linwid(1);
    gfx::setclr(15);
    // The title above the site names: inside, the grid lines at 0.6 and every 500 years cross it.
    gfx::messag(cnam(20), grl + 150, grt - 85);
    gfx::endgrf();

    // 2: the site means by year from 1500 BC over the depths of slot 1.
    grt = 950;
    grb = 1550;
    int r0 = 1, r1 = 0;
    // Row r is the year cfy(1) + r - 1, so a chronology starting in -2000 is entered at row 501.
    // The preset 1 and 0 stand for an empty range, which gives no bars.
    study::rows_in(cfy(1), std::min(cyr(1), kYearCap), kGroupsFromYear, cly(1), r0, r1);
    const int bars = std::max(r1 - r0 + 1, 0);
    stand::plot_trees(bars, core::Span1<const int>(num.column(1) + (std::max(r0, 1) - 1), std::max(bars, 1)));
    gfx::name("Mean Index", "Y");
    gfx::name("Calendar Year", "X");
    crcsutil::zibbox(kGroupsFromYear, std::max(cly(1), kGroupsFromYear + 1), 0.3, 2.0);
    study::panel_grid(1);
    for (int s = 1; s <= kSites; ++s) {
        int from = 0, to = -1;
        if (detail::rows_from(s + 2, kGroupsFromYear, from, to))
            detail::thick_line(s + 2, s + 2, from, to, kColours[s - 1]);
    }
    site_labels();
    gfx::setclr(15);
    gfx::messag(cnam(21), grl + 150, grt + 30);
    gfx::endgrf();
}

} // namespace china
