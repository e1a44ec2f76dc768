// The oak group separation study: the four oak groups standardised together by one signal-free
// RCS curve, each group's tree indices averaged on the positions of the all-tree chronology
// (position p = the year cfy(1) + p - 1), the historic and living pairs weighted by their ring
// counts, and its figure.
//
// Reports: "zzz.prn", one line per slot 1 to 7 (5I6,F8.3): slot, first, last, length, the store's
// series count through the slot's group (0 for slots 1, 6, 7), the value at position 1100 (0.000
// where the slot has none). "Col.prn": the signal-free label and the list entry after the last listed
// file; a blank line; 7 lines (I2,A20) naming each column's slot; then per position of slot 1
// (I5,7(I6,F8.3)): the year, then count and value of slots 1 to 7 (0 and 0.000 where a slot has
// no value).
#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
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

constexpr int kReportPosition = 1100;

// Whether position p of slot s holds a value (slot 1 on its own rows, the others on their span).
bool has_value(int s, int p) {
    const int lo = s == 1 ? 1 : cfy(s), hi = s == 1 ? cyr(1) : cly(s);
    return p >= 1 && p <= kYearCap && p >= lo && p <= hi && okc(p, s) == 1;
}

int count_at(int s, int p) { return has_value(s, p) ? num(p, s) : 0; }
double value_at(int s, int p) { return has_value(s, p) ? crn(p, s) : 0.0; }

// Slot `to` := the count-weighted mean of slots a and b, position by position over 1..n.
void pair_mean(int to, int a, int b, int n) {
    for (int p = 1; p <= kYearCap; ++p) {
        crn(p, to) = 0.0;
        num(p, to) = 0;
        okc(p, to) = 0;
    }
    for (int p = 1; p <= n; ++p) {
        const int na = okc(p, a) == 1 ? num(p, a) : 0, nb = okc(p, b) == 1 ? num(p, b) : 0;
        num(p, to) = na + nb;
        if (na + nb > 0) {
            crn(p, to) = (na * (na > 0 ? crn(p, a) : 0.0) + nb * (nb > 0 ? crn(p, b) : 0.0)) / (na + nb);
            okc(p, to) = 1;
        }
    }
    cfy(to) = std::min(cfy(a), cfy(b));
    cly(to) = std::max(cly(a), cly(b));
    cyr(to) = cly(to) - cfy(to) + 1;
}

std::vector<std::string> zzz_lines(const int ns[5]) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 7; ++k)
        lines.push_back(core::fmt_i(k, 6) + core::fmt_i(cfy(k), 6) + core::fmt_i(cly(k), 6) +
                        core::fmt_i(cyr(k), 6) + core::fmt_i(k <= 5 ? ns[k - 1] : 0, 6) +
                        core::fmt_f(value_at(k, kReportPosition), 8, 3));
    return lines;
}

std::vector<std::string> oak_groups_col_lines() {
    std::vector<std::string> lines;
    std::string head(1, ' ');
    head += sfolab(sfo == 2 ? 2 : 1);
    if (nfil >= 0 && nfil < kListCap)
        head += ' ' + core::rtrim(cnam(nfil + 1));
    lines.push_back(core::rtrim(head));
    lines.emplace_back();
    const std::string names[7] = {
        core::pad("Full CRN", 20), wnam(1), wnam(2), wnam(3), wnam(4), wnam(5), wnam(6)};
    for (int k = 1; k <= 7; ++k)
        lines.push_back(core::fmt_i(k, 2) + core::fmt_a(names[k - 1], 20));
    for (int p = 1; p <= std::min(cyr(1), kYearCap); ++p) {
        std::string row = core::fmt_i(cfy(1) + p - 1, 5);
        for (int s = 1; s <= 7; ++s)
            row += core::fmt_i(count_at(s, p), 6) + core::fmt_f(value_at(s, p), 8, 3);
        lines.push_back(row);
    }
    return lines;
}

} // namespace

void oak_curve(int s, int colour, int lo, int hi, int x0, int counts) {
    lo = std::max(lo, 1);
    hi = std::min(hi, kYearCap);
    gfx::setclr(colour);
    if (lo > hi)
        return;
    const int n = hi - lo + 1;
    core::Vec1<double> xs(n);
    for (int i = 1; i <= n; ++i)
        xs(i) = x0 + lo + i - 2;
    crcsutil::thickthin(n, xs, core::Span1<const double>(crn.column(s) + lo - 1, n),
                        core::Span1<const int>(num.column(counts == 0 ? s : counts) + lo - 1, n), 3);
}

bool read_oaks(int (&ns)[5]) {
    for (int k = 1; k <= 4; ++k) {
        study::set_path(k, kOakPath[k - 1]);
        study::set_label(k, kOakLabel[k - 1]);
    }
    study::empty_store();
    for (int k = 1; k <= 4; ++k) {
        if (!study::read_more(kSet, {kOakPath[k - 1]}))
            return false;
        ns[k] = nc;
    }
    return true;
}

void oak_panels(std::span<const OakPanel> panels, const std::function<void(int)>& axes,
                const std::function<void(int, int, int)>& curve) {
    for (int p = 1; p <= static_cast<int>(panels.size()); ++p) {
        const OakPanel& pn = panels[static_cast<std::size_t>(p - 1)];
        grl = pn.l;
        grr = pn.r;
        grt = pn.t;
        grb = pn.b;
        if (pn.shares_y) {
            gfx::labels("NONE", "Y");
            gfx::name("", "Y");
        }
        axes(p);
        // A panel standing close right of this one (their heights shared): the last x label
        // would stand at its corner.
        bool crowded = false;
        for (const OakPanel& q : panels)
            crowded =
                crowded || (q.l >= pn.r && q.l - pn.r < 2 * crcsutil::kBoxLabel && q.t < pn.b && pn.t < q.b);
        crcsutil::zibbox(pn.x0, pn.x1, pn.y0, pn.y1, 0.0, 0.0, crowded ? 2 * crcsutil::kBoxLabel : 0.0);
        study::panel_grid(4);
        for (int g = 1; g <= 4; ++g) {
            curve(p, g, pn.first_slot + g - 1);
            if (p == 1)
                gfx::messag(core::rtrim(wnam(g)), grl + 700 + 350 * (g - 1), grt - 40);
        }
        gfx::setclr(15);
        gfx::messag(pn.title, grl + 400, grt + 25);
        gfx::endgrf();
        gfx::linwid(1);
        if (pn.shares_y)
            gfx::labels("FLOAT", "Y");
    }
}

void smooth_positions(int s, int years) {
    const int lo = std::max(cfy(s), 1), hi = std::min(cly(s), kYearCap);
    if (cyr(s) < 1 || lo > hi)
        return;
    const int n = hi - lo + 1;
    stand::spline_miss(n, core::Span1<const double>(crn.column(s) + lo - 1, n), years,
                       core::Span1<double>(crn.column(s) + lo - 1, n),
                       core::Span1<const int>(okc.column(s) + lo - 1, n));
}

void baxsep(int) {
    data.baxsep_ready = false;
    study::set_label(5, "Historic");
    study::set_label(6, "Living");
    int ns[5] = {0, 0, 0, 0, 0};
    if (!read_oaks(ns))
        return;
    study::rcs_options(1, true);
    cf = 1;
    stand::detrend();
    const int n = std::min(cyr(1), kYearCap);
    study::MeanForm form;
    form.axis = cfy(1);
    form.series_rows = true;
    for (int g = 1; g <= 4; ++g)
        study::group_mean(dx, ns[g - 1] + 1, ns[g], study::By::Year, g + 1, form);
    pair_mean(6, 2, 3, n);
    pair_mean(7, 4, 5, n);
    study::smooth_slot(1, 1, 40);
    for (int s = 2; s <= 7; ++s)
        smooth_positions(s, 40);
    study::write_lines("zzz.prn", zzz_lines(ns));
    study::write_lines("Col.prn", oak_groups_col_lines());
    data.baxsep_ready = true;
}

void baxsepd(int) {
    if (!data.baxsep_ready || cyr(1) < 1)
        return;
    const int n = std::min(cyr(1), kYearCap), first = cfy(1);
    const auto curve = [&](int s, int colour, int lo, int hi) {
        oak_curve(s, colour, lo, std::min(hi, n), first);
    };
    const auto legend = [&](const std::string& text, int colour, int dx) {
        gfx::setclr(colour);
        gfx::messag(core::rtrim(text), grl + dx, grt + 25);
    };
    const int xlast = std::max(cly(1), 1202);
    grl = 200;
    grr = 2600;
    for (int panel = 1; panel <= 2; ++panel) {
        grt = panel == 1 ? 150 : 720;
        grb = panel == 1 ? 700 : 1270;
        gfx::name("Index Values", "Y");
        gfx::name(panel == 1 ? "" : "Calendar Years", "X");
        gfx::labels(panel == 1 ? "NONE" : "FLOAT", "X");
        crcsutil::zibbox(1201, xlast, 0.0, 2.5);
        study::panel_grid(4);
        if (panel == 1) {
            for (int g = 1; g <= 4; ++g) {
                curve(g + 1, kOakColour[g - 1], cfy(g + 1), cly(g + 1));
                legend(wnam(g), kOakColour[g - 1], 450 * g);
            }
        } else {
            curve(1, 15, 1, n);
            legend("Full CRN", 15, 15);
            curve(6, 12, cfy(6), cly(6));
            legend(wnam(5), 12, 600);
            curve(7, 9, cfy(7), cly(7));
            legend(wnam(6), 9, 1100);
        }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace plot
