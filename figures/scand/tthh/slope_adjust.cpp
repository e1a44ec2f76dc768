// TTHH slope adjustment: the chronologies of the site's horizontal-fit and sloping-fit groups
// (negative-exponential curve code 5 or not), and the sloping group's brought to the slope and
// level of the horizontal group's over 1840-1999; and the spread of each group's indices.
// Group slots run from their group's first year (row 1) and have their own span.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"
#include "utils/slopes.h"

namespace scand {

using namespace detdata;
using core::Ovf;

namespace {

constexpr int kSaNegExp = 2;
constexpr int kSaHorizontal = 5; // curve code of a fit that fell back to the series mean
constexpr int kSaSmooth = 20;
constexpr int kSaFrom = 1840, kTo = 1999; // the adjustment window
constexpr double kLeastSq = 0.001;        // floor of a year's sum of squared deviations

void sa_clear_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    cfy(s) = cly(s) = cyr(s) = 0;
}

// The series of the horizontal-fit group (true) or the sloping-fit group, by the codes in jdt.
std::vector<int> fit_group(bool horizontal) {
    std::vector<int> g;
    for (int i = 1; i <= nc; ++i)
        if ((jdt(i) == kSaHorizontal) == horizontal)
            g.push_back(i);
    return g;
}

// Slope of slot v over rows r1..r2 weighted by the counts of slot w; 0 without rows.
double slope(int v, int w, int r1, int r2) {
    if (r1 > r2)
        return 0.0;
    double s = 0.0;
    const int n = r2 - r1 + 1;
    crcsutil::det_slope(n, core::Span1<const double>(&crn(r1, v), n), core::Span1<const int>(&num(r1, w), n),
                        s);
    return s;
}

double sum(int s, int r1, int r2) {
    double t = 0.0;
    for (int r = r1; r <= r2; ++r)
        t += crn(r, s);
    return t;
}

// Slot `to` := slot `from` (values, counts, flags, span).
void copy_slot(int from, int to) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, to) = crn(r, from);
        num(r, to) = num(r, from);
        okc(r, to) = okc(r, from);
    }
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
}

std::string slope_line(const char* label, double s) { return label + core::fmt_f(s, 12, 5, Ovf::stars); }

// Lines of the three passes that bring slot a (a copy of slot g, the sloping group) to the
// slope and level of slot h over 1840-1999: the horizontal and sloping slopes, then each pass's.
// False when a window has no rows (then no tilt, factor 1, and a missing slope is 0).
bool adjust(int h, int g, int a, std::vector<std::string>& lines) {
    int h1 = 0, h2 = -1, g1 = 0, g2 = -1;
    const bool hw = tthh::rows_of(h, kSaFrom, kTo, h1, h2), gw = tthh::rows_of(g, kSaFrom, kTo, g1, g2);
    if (!hw)
        h1 = 1, h2 = 0;
    if (!gw)
        g1 = 1, g2 = 0;
    const double sh = slope(h, h, h1, h2);
    double s = slope(g, g, g1, g2);
    lines.push_back(slope_line(" Horiz    ", sh));
    lines.push_back(slope_line(" Sloping  ", s));
    copy_slot(g, a);
    cf = a;
    const char* labels[] = {" Adjusted ", " Adjusted2", " Adjusted2"};
    for (const char* label : labels) {
        if (hw && gw) {
            crcsutil::crn_slope(kSaFrom, kTo, sh - s);
            const double d = sum(a, g1, g2);
            if (d != 0.0) {
                const double f = sum(h, h1, h2) / d;
                for (int r = 1; r <= std::min(cyr(a), kYearCap); ++r)
                    crn(r, a) *= f;
            }
        }
        s = slope(a, a, g1, g2);
        lines.push_back(slope_line(label, s));
    }
    return hw && gw;
}

} // namespace

void ttsladj() {
    data.tthh_ready = TthhReady::none;
    crcsutil::det_default();
    cf = 1;
    if (!tthh::read_set(tthh::kSite))
        return;
    for (int s : {1, 2, 3, 4, 5, 6, 8, 9})
        sa_clear_slot(s);
    idt = kSaNegExp;
    sfo = 2;
    sfono = 6;
    stand::detrend();
    for (int p = 1; p < ad(nc + 1); ++p)
        ax(p) = dx(p);
    cf = 4;
    sfo = 1;
    stand::detrend();

    const int pool = ad(nc + 1) - 1;
    const core::Span1<const double> free(ax, 1, pool), plain(dx, 1, pool);
    const std::vector<int> hz = fit_group(true), sl = fit_group(false);
    study::group_mean(free, hz, study::By::Year, 2);
    study::group_mean(free, sl, study::By::Year, 3);
    study::group_mean(plain, hz, study::By::Year, 5);
    study::group_mean(plain, sl, study::By::Year, 6);
    for (int s = 1; s <= 6; ++s)
        if (cyr(s) > 0)
            study::smooth_slot(s, s, kSaSmooth);

    // Each signal-free chronology to the 1650-1850 slope and level of its plain partner.
    bool skipped = false;
    for (int k = 1; k <= 3; ++k) {
        int r1 = 0, r2 = 0;
        if (!tthh::rows_of(k, 1650, 1850, r1, r2) || !tthh::rows_of(k + 3, 1650, 1850, r1, r2)) {
            skipped = true;
            continue;
        }
        tthh::match_window(k + 3, k);
    }
    std::vector<std::string> lines;
    skipped |= !adjust(2, 3, 8, lines);
    skipped |= !adjust(5, 6, 9, lines);
    if (skipped)
        stand::out_err("A fit group misses a window of 1650-1850 or 1840-1999: that step skipped");
    study::write_lines("zzz.prn", lines);
    sfo = 1;
    data.tthh_ready = TthhReady::sladj;
}

void ttsladjd() {
    if (data.tthh_ready != TthhReady::sladj)
        return;
    struct Panel {
        int top, bottom;
        int h, g, a;
    };
    constexpr Panel kPanels[] = {{470, 790, 2, 3, 8}, {880, 1120, 5, 6, 9}};
    grl = 200;
    grr = 2400;
    for (const Panel& p : kPanels) {
        grt = p.top;
        grb = p.bottom;
        const bool last = p.h == 5;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name("Index Value", "Y");
        crcsutil::zibbox(1601, 2000, 0.5, 1.8);
        study::panel_grid(1);
        gfx::setclr(12);
        tthh::slot_plain(p.h, 1);
        gfx::setclr(9);
        tthh::slot_plain(p.g, 1);
        gfx::setclr(15);
        tthh::plain(p.a, cfy(p.g), 1, cyr(p.g));
        if (!last) {
            gfx::setclr(12);
            gfx::messag("Horizontal line", grl + 3 * (grr - grl) / 10, grt - 40);
            gfx::setclr(9);
            gfx::messag("Sloping line", grl + 6 * (grr - grl) / 10, grt - 40);
        }
        // The panel's name 12 below the top: clear of the grid line at 1.5 (55 below the top of the
        // shorter panel).
        gfx::setclr(15);
        gfx::messag(last ? "Neg.Exp" : "Signal Free", grl + 20, grt + 12);
        if (last)
            gfx::messag(
                "Mavrin 47 - Slope and mean of blue 'sloping' set to those of red 'Horizontal' 1840-1999 "
                "in black.",
                grl + 5, grb + 100);
        gfx::endgrf();
    }
}

void ttsladj2() {
    data.tthh_ready = TthhReady::none;
    cf = 1;
    if (!tthh::read_set(tthh::kSite))
        return;
    crcsutil::det_default();
    idt = kSaNegExp;
    stand::detrend();
    for (int s = 1; s <= 9; ++s)
        sa_clear_slot(s);

    const core::Span1<const double> ind(dx, 1, ad(nc + 1) - 1);
    for (int k = 1; k <= 3; ++k) {
        // All series, then the horizontal-fit and the sloping-fit group.
        const std::vector<int> g = k == 1 ? study::range(1, nc) : fit_group(k == 2);
        study::group_mean(ind, g, study::By::Year, k);
        const int n = std::min(cyr(k), kYearCap);
        // Sums of squares by row of slot k (in slot k + 3 until the deviation replaces them).
        for (int i : g)
            for (int j = 1; j <= yr(i); ++j) {
                const int p = ad(i) + j - 1, r = fy(i) + j - cfy(k);
                if (xok(p) == 1 && r >= 1 && r <= n)
                    crn(r, k + 3) += dx(p) * dx(p);
            }
        for (int r = 1; r <= n; ++r) {
            const int c = num(r, k);
            // One ring: its squared deviation (0) floored at 0.001 over a divisor of 1.
            crn(r, k + 3) = c == 1 ? std::sqrt(kLeastSq) : study::spread(crn(r, k) * c, crn(r, k + 3), c);
            num(r, k + 3) = c;
            okc(r, k + 3) = okc(r, k);
        }
        cfy(k + 3) = cfy(k);
        cly(k + 3) = cly(k);
        cyr(k + 3) = cyr(k);
        if (cyr(k) > 0)
            study::smooth_slot(k, k + 6, kSaSmooth);
    }
    cf = 1;
    data.tthh_ready = TthhReady::sladj2;
}

void ttsladj2d() {
    if (data.tthh_ready != TthhReady::sladj2)
        return;
    struct Panel {
        int top, bottom, slot, colour;
    };
    constexpr Panel kPanels[] = {{200, 600, 1, 15}, {620, 1020, 2, 9}, {1040, 1440, 3, 12}};
    grl = 200;
    grr = 2400;
    for (const Panel& p : kPanels) {
        grt = p.top;
        grb = p.bottom;
        const bool last = p.slot == 3;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name("Index Values", "Y");
        crcsutil::zibbox(1601, 2000, 0.2, 2.5);
        study::panel_grid(1);
        gfx::height(18);
        // One-deviation bars of every year of the slot that has rings.
        const int k = p.slot, n = std::min(cyr(k), kYearCap);
        gfx::setclr(7);
        for (int r = 1; r <= n; ++r) {
            if (okc(r, k) != 1)
                continue;
            const double y = cfy(k) + r - 1, m = crn(r, k), d = crn(r, k + 3);
            const double xs[4] = {y - 0.5, y + 0.5, y + 0.5, y - 0.5};
            const double ys[4] = {m - d, m - d, m + d, m + d};
            gfx::rlarea(xs, ys, 4);
        }
        gfx::height(22);
        if (k != 1) {
            gfx::setclr(p.colour);
            tthh::plain(k + 6, cfy(k), 1, cyr(k));
        }
        gfx::setclr(15);
        tthh::plain(7, cfy(1), 1, cyr(1));
        if (k == 1) {
            const int w = grr - grl;
            gfx::setclr(7);
            gfx::messag("One SDev error bars", grl + 8 * w / 10, grt - 40);
            gfx::setclr(12);
            gfx::messag("Sloping Detrend", grl + 3 * w / 10, grt - 40);
            gfx::setclr(9);
            gfx::messag("Horizontal Detrend", grl + 55 * w / 100, grt - 40);
            gfx::setclr(15);
            gfx::messag("Full Chronology", grl + 5, grt - 40);
        }
        gfx::endgrf();
    }
}

} // namespace scand
