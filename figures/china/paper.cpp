#include "figures/china/paper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/positions.h"
#include "figures/china/sites.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

namespace {

using namespace detdata;
using detail::kColours;

constexpr int kPaperFromYear = -1500; // first year of the smoothed figure

// Column col of a chronology table (rows from slot 1's first year) into slot s, rows 1..n, with
// the counts of column ccol of xnum (or slot c's counts when ccol is 0) and slot 1's years.
void copy_column(const core::Mat1<double>& table, int col, int ccol, int c, int s, int n) {
    for (int r = 1; r <= n; ++r) {
        crn(r, s) = table(r, col);
        num(r, s) = ccol > 0 ? xnum(r, ccol) : num(r, c);
        okc(r, s) = num(r, s) > 0 ? 1 : 0;
    }
    cfy(s) = cfy(1);
    cly(s) = cly(1);
    cyr(s) = n;
}

// Slots 6-12: each site's mean index by position, smoothed into slots 34-40.
void site_means(const SiteCounts& ns, int n) {
    for (int k = 1; k <= kSites; ++k) {
        const int s = 5 + k;
        study::group_mean(dx, ns[static_cast<std::size_t>(k - 1)] + 1, ns[static_cast<std::size_t>(k)],
                          study::By::Year, s);
        detail::to_positions(s, cfy(1), n);
        detail::clear_rows(28 + s, n);
        cfy(28 + s) = cfy(s);
        cly(28 + s) = cly(s);
        cyr(28 + s) = cyr(s);
        detail::smooth_rows(s, 28 + s, cfy(s), cly(s), detail::kSmooth);
    }
}

// Slots 14-28, 49-56: each site read alone, its two-curve chronology placed at the positions of
// slot 1 and summed with its depths into slot 21. False when a site file failed.
bool two_curve_sites(int n) {
    for (int s : {21, 22, 23, 24, 25, 26, 27, 28, 49, 50, 51, 52, 53, 54, 55, 56})
        detail::clear_rows(s, n);
    for (int k = 1; k <= kSites; ++k) {
        if (!study::read_group(kSet, {cnam(k)}))
            return false;
        cf = 13 + k;
        src = 2;
        srcno = 2;
        stand::detrend();
        const int p = cfy(cf) - cfy(1) + 1, q = cly(cf) - cfy(1) + 1;
        const int m = q - p + 1;
        for (int i = 1; i <= m; ++i) {
            const int r = p + i - 1;
            if (r < 1 || r > n)
                continue;
            const int d = num(i, cf);
            crn(r, 21) += d * crn(i, cf);
            num(r, 21) += d;
            crn(r, 21 + k) = crn(i, cf);
            num(r, 21 + k) = d;
            okc(r, 21 + k) = d > 0 ? 1 : 0;
            crn(r, 49 + k) = xcsm(i, 12);
            num(r, 49 + k) = d;
            okc(r, 49 + k) = d > 0 ? 1 : 0;
        }
        for (int s : {21 + k, 49 + k}) {
            cfy(s) = p;
            cly(s) = q;
            cyr(s) = m;
        }
    }
    for (int r = 1; r <= n; ++r) {
        if (num(r, 21) > 1)
            crn(r, 21) /= num(r, 21);
        okc(r, 21) = num(r, 21) > 0 ? 1 : 0;
    }
    cfy(21) = cfy(1);
    cly(21) = cly(1);
    cyr(21) = n;
    study::smooth_slot(21, 49, detail::kSmooth);
    return true;
}

void write_report() {
    std::vector<std::string> lines;
    for (int s = 1; s <= 30; ++s)
        lines.push_back(core::fmt_i(s, 6) + core::fmt_i(cfy(s), 6) + core::fmt_i(cly(s), 6) +
                        core::fmt_i(cyr(s), 6));
    study::write_lines("zzz.prn", lines);
}

// The rows of slot 1 from the year `lo` (clamped to the slot) to its end.
bool tail_rows(int lo, int& from, int& to) {
    return study::rows_in(cfy(1), std::min(cyr(1), kYearCap), lo, cly(1), from, to);
}

void group_lines(int first_slot, int count_slot, int lo) {
    int from = 0, to = -1;
    if (!tail_rows(lo, from, to))
        return;
    for (int g = 1; g <= 4; ++g)
        detail::thick_line(first_slot + g, count_slot + g, from, to, kColours[g - 1]);
}

void site_lines(int first_slot, int count_slot) {
    for (int k = 1; k <= kSites; ++k) {
        int from = 0, to = -1;
        if (detail::rows_from(count_slot + k, kPaperFromYear, from, to))
            detail::thick_line(first_slot + k, count_slot + k, from, to, kColours[k - 1]);
    }
}

void site_labels(int xoff, int yoff) {
    for (int k = 1; k <= kSites; ++k)
        detail::text(wnam(5 + k), 250 * k + xoff, grt + yoff, kColours[k - 1]);
}

// The four group names at x0 + step * g, top at y.
void group_labels(int x0, int step, int y) {
    for (int g = 1; g <= 4; ++g)
        detail::text(wnam(19 + g), x0 + step * g, y, kColours[g - 1]);
}

} // namespace

void figure2() {
    data.paper_ready = false;
    const int keep = cdsp;
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return;
    crcsutil::det_default();
    cdsp = detail::kSmooth;
    idb = 2;
    sfo = 2;
    idt = -2;
    src = 2;
    srcno = 4;
    study::set_path(20, "a) Four growth-rate Chronologies");
    study::set_path(21, "b) Four-curve RCS, Mean Index for each Site");
    study::set_path(22, "c) Two-curve RCS for each Site separately");
    const char* groups[4] = {"Slowest", "3rd-Fastest", "2nd-Fastest", "Fastest"};
    for (int g = 1; g <= 4; ++g)
        study::set_label(19 + g, groups[g - 1]);

    cf = 1;
    stand::detrend();
    const int n = std::clamp(cyr(1), 0, kYearCap);
    copy_column(xcsm, 12, 0, 1, 29, n);
    for (int g = 1; g <= 4; ++g) {
        copy_column(xcrn, g, g, 0, 1 + g, n);
        copy_column(xcsm, g, g, 0, 29 + g, n);
    }
    site_means(ns, n);

    // The one-curve chronology of the seven sites.
    cf = 13;
    src = 1;
    idb = 2;
    idt = -2;
    stand::detrend();
    copy_column(xcsm, 12, 0, 13, 41, n);

    const bool ok = two_curve_sites(n);
    idb = 1;
    cdsp = keep;
    if (!ok)
        return;
    write_report();
    data.paper_ready = true;
}

void figure2d() {
    if (!data.paper_ready)
        return;
    grl = 200;
    grr = 2000;
    const int x2 = std::max(cly(1), kPaperFromYear + 1);
    struct Panel {
        int top, bottom;
    };
    const Panel boxes[4] = {{140, 540}, {600, 1000}, {1010, 1410}, {1420, 1820}};
    for (int p = 0; p < 4; ++p) {
        grt = boxes[p].top;
        grb = boxes[p].bottom;
        if (p == 0) {
            gfx::name("Index", "Y");
            gfx::name("", "X");
            gfx::labels("NONE", "X");
            gfx::labels("FLOAT", "Y");
        } else if (p == 3) {
            gfx::name("Mean Index", "Y");
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        // Panels b and c stand 10 units above the next: their bottom labels are left out.
        if (p == 1 || p == 2)
            crcsutil::zibbox(kPaperFromYear, x2, -1.0, 1.5, crcsutil::kBoxLabel);
        else
            crcsutil::zibbox(kPaperFromYear, x2, p == 3 ? -0.8 : -1.0, p == 3 ? 1.2 : 1.5);
        study::panel_grid(1);
        switch (p) {
        case 0:
            group_lines(29, 1, kPaperFromYear);
            group_labels(650, 250, grt + 30);
            detail::text(cnam(20), grl + 50, grt + 30, 15);
            break;
        case 1:
            site_lines(33, 5);
            site_labels(-50, -35);
            detail::text(cnam(21), grl + 50, grt + 30, 15);
            break;
        case 2:
            site_lines(49, 21);
            detail::text(cnam(22), grl + 50, grt + 30, 15);
            break;
        default: {
            int from = 0, to = -1;
            if (tail_rows(kPaperFromYear, from, to)) {
                detail::plain_line(41, from, to, 12);
                detail::thick_line(49, 1, from, to, 9);
                detail::thick_line(29, 1, from, to, 15);
            }
            // Just under the grid line at 1.0 (40 units under the frame's top, 1.2): higher up,
            // the grid line strikes through the letters and the ticks of panel c reach them.
            detail::text("All sites One-curve RCS", grl + 1250, grt + 44, 12);
            detail::text("Sum of Two-curve RCS Indices", grl + 600, grt + 44, 9);
            detail::text("d) All sites Four-curve RCS", grl + 20, grt + 44, 15);
        }
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

void figure3d() {
    if (!data.paper_ready)
        return;
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    const int tops[4] = {190, 660, 1070, 1480};
    for (int row = 1; row <= 4; ++row) {
        grt = tops[row - 1];
        grb = grt + 400;
        // Left: the annual curves from 1851.
        grl = 150;
        grr = 1450;
        if (row == 4) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        gfx::name("z score", "Y");
        gfx::labels("FLOAT", "Y");
        // A panel close over the next leaves out a floor label that would touch it.
        const bool close_below = row < 4 && tops[row] - grb < crcsutil::kBoxLabel;
        crcsutil::zibbox(1851, 2011, -2.0, 1.99, close_below ? crcsutil::kBoxLabel : 0.0);
        study::panel_grid(1);
        int from = 0, to = -1;
        const bool tail = tail_rows(kPaperFromYear, from, to);
        switch (row) {
        case 1:
            group_lines(1, 1, kPaperFromYear);
            // Above the frame: beside the panel's name they would run on into the right panel.
            group_labels(130, 270, grt - 40);
            detail::text(cnam(20), grl + 50, grt + 30, 15);
            break;
        case 2:
            site_lines(5, 5);
            site_labels(-50, -35);
            detail::text(cnam(21), grl + 50, grt + 30, 15);
            break;
        case 3:
            site_lines(21, 21);
            detail::text(cnam(22), grl + 50, grt + 30, 15);
            break;
        default:
            if (tail)
                detail::plain_line(21, from, to, 9);
            detail::text("Sum of Two-curve RCS Indices", grl + 700, grt + 30, 9);
            if (tail)
                detail::plain_line(1, from, to, 15);
            detail::text("d) All sites Four-curve RCS", grl + 20, grt + 30, 15);
        }
        gfx::setclr(15);
        gfx::endgrf();

        // Right: the smoothed curves from 1901.
        grl = 1460;
        grr = 2000;
        gfx::name("", "Y");
        gfx::labels("NONE", "Y");
        crcsutil::zibbox(1901, 2011, -2.0, 1.99);
        study::panel_grid(1);
        const bool recent = tail_rows(1901, from, to);
        switch (row) {
        case 1:
            group_lines(29, 1, 1901);
            break;
        case 2:
            site_lines(33, 5);
            break;
        case 3:
            site_lines(49, 21);
            break;
        default:
            if (recent) {
                detail::plain_line(49, from, to, 9);
                detail::plain_line(29, from, to, 15);
            }
        }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::labels("FLOAT", "Y");
    }
}

} // namespace china
