// The RCS studies of Tornetrask ring widths: the whole collection against its living trees (both
// without and with signal-free iteration, the living chronologies brought to the index level of
// the young living trees within the whole collection), and the effect of counting ring ages from
// the estimated pith on the RCS curves and chronologies of three data sets.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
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

constexpr const char* kAll = "../../raw/torn/alltrw.raw";
constexpr const char* kLiving = "../../raw/torn/torn-liv.raw";
// The first year of the living figure's chronology panels; slot 3's depths are counted from it.
constexpr int kFrom = 1201;

// Ring count R and mean index (dx, every ring) of the store's trees that `use` takes; the
// report line (2I7,F8.3), its first field 0.
struct Level {
    long long rings = 0;
    double mean = 0.0;
};
template <class Use> Level level(Use use) {
    Level l;
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i)
        if (use(i)) {
            l.rings += yr(i);
            for (int p = ad(i); p < ad(i) + yr(i); ++p)
                sum += dx(p);
        }
    l.mean = l.rings > 0 ? sum / static_cast<double>(l.rings) : 0.0;
    return l;
}
std::string level_line(const Level& l) {
    return core::fmt_i(0, 7) + core::fmt_i(l.rings, 7) + core::fmt_f(l.mean, 8, 3);
}

// RCS without and with signal-free iteration of the store into slots k and k + 1, their
// all-series curves into slots c and c + 1.
void two_runs(int k, int c) {
    for (int sf : {1, 2}) {
        cf = k + sf - 1;
        sfo = sf;
        stand::detrend();
        study::curve_into_slot(c + sf - 1);
    }
}

void clear_rows(int s, int from) {
    for (int i = std::max(from, 1); i <= kYearCap; ++i) {
        crn(i, s) = 0.0;
        num(i, s) = okc(i, s) = 0;
    }
}

// Slots k and k + 1 from the first row of slot k with more than 4 trees on; without such a row
// both are emptied (their panels draw frames only).
void trim(int k) {
    const int n = std::min(cyr(k), kYearCap);
    int i = 1;
    while (i <= n && num(i, k) <= 4)
        ++i;
    const int first = cfy(k) + i - 1, len = std::max(cly(k) - first + 1, 0);
    for (int s : {k, k + 1}) {
        for (int r = 1; r <= len; ++r) {
            crn(r, s) = crn(r + i - 1, s);
            num(r, s) = num(r + i - 1, s);
            okc(r, s) = okc(r + i - 1, s);
        }
        clear_rows(s, len + 1);
        cfy(s) = first;
        cly(s) = cly(k);
        cyr(s) = len;
    }
}

// The rows of a year slot against their years, from row `from` to `to`.
void year_curve(int s, int from, int to, int colour) {
    gfx::setclr(colour);
    study::rows_line(cfy(s), from, to, study::slot_values(s), study::slot_flags(s));
}

// The panel's box, axes and frame, then its grid.
void frame(int top, int bottom, int x1, int x2, double lo, double hi, const char* xname, bool xlabels,
           const char* yname) {
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
    gfx::name(xname, "X");
    gfx::labels(xlabels ? "FLOAT" : "NONE", "X");
    gfx::name(yname, "Y");
    crcsutil::zibbox(x1, std::max(x2, x1 + 1), lo, hi);
    study::panel_grid(1);
}

void box(int top, int bottom) {
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
}

} // namespace

void rcfig01() {
    data.living_ready = false;
    crcsutil::det_default();
    idt = -2;
    study::set_path(1, kAll);
    study::set_label(1, "Tornetrask TRW");
    study::set_path(3, kLiving);
    study::set_label(3, "Tornetrask Living");
    if (!study::read_group(kScandSet, {kAll}))
        return;
    two_runs(1, 11);
    // The level of the young living trees within the whole collection.
    const Level all = level([](int i) { return ly(i) > 1950 && yr(i) < 600; });
    if (!study::read_group(kScandSet, {kLiving}))
        return;
    two_runs(3, 13);
    const Level living = level([](int) { return true; });
    study::write_lines("zzz.prn", {level_line(all), level_line(living)});
    for (int k : {1, 3}) {
        trim(k);
        if (cyr(k) >= 1)
            for (int s : {k, k + 1})
                study::smooth_slot(s, s, 30);
    }
    if (all.rings > 0 && living.rings > 0 && living.mean != 0.0) {
        const double f = all.mean / living.mean;
        for (int s : {3, 4})
            for (int r = 1; r <= cyr(s); ++r)
                crn(r, s) *= f;
    } else {
        stand::out_err("Living chronologies unscaled: no ring or a mean index of 0");
    }
    // Slot 3's depths by year from 1201: row r = year 1200 + r.
    core::Vec1<int> depth(kYearCap);
    for (int r = 1; r <= cyr(3); ++r) {
        const int row = cfy(3) + r - 1 - (kFrom - 1);
        if (row >= 1 && row <= kYearCap)
            depth(row) = num(r, 3);
    }
    for (int r = 1; r <= kYearCap; ++r)
        num(r, 3) = depth(r);
    data.living_ready = true;
}

void rcfig01d() {
    if (!data.living_ready)
        return;
    // Ring-age panels: ages 2 to 400, bars of ages 2 to 400.
    constexpr int kAges = 400;
    struct AgePanel {
        int top, slot;
        bool last;
    };
    for (const AgePanel& p : {AgePanel{140, 13, false}, AgePanel{440, 11, true}}) {
        box(p.top, p.top + 290);
        stand::plot_trees(kAges - 1, core::Span1<const int>(&num(2, p.slot), kAges - 1));
        frame(p.top, p.top + 290, 2, kAges, 0.2, 1.3, p.last ? "Ring Age" : "", p.last, "Ring Width");
        for (int j = 0; j < 2; ++j) {
            gfx::setclr(j == 0 ? 9 : 12);
            study::rows_line(1, 1, kAges, study::slot_values(p.slot + j), study::slot_flags(p.slot + j));
            if (!p.last)
                gfx::messag(j == 0 ? "Mean Ring Width" : "Signal-free Ring Width",
                            grl + (j == 0 ? 300 : 1100), grt - 45);
        }
        gfx::setclr(15);
        gfx::messag((p.last ? "b) " : "a) ") + core::pad(wnam(p.last ? 1 : 3), 20), grl + 400, grt + 40);
        gfx::endgrf();
    }
    // Chronology panels from 1201: the living trees (bars counted from 1201), then the whole
    // collection (bars of its years from 1201, 0 before its first year).
    struct YearPanel {
        int top, slot;
        bool last;
    };
    for (const YearPanel& p : {YearPanel{880, 3, false}, YearPanel{1180, 1, true}}) {
        const int last = std::max(cly(p.slot), kFrom + 1), bars = last - kFrom + 1;
        core::Vec1<int> depth(bars);
        for (int y = kFrom; y <= last; ++y) {
            const int row = p.slot == 3 ? y - kFrom + 1 : y - cfy(1) + 1;
            if (row >= 1 && row <= kYearCap && (p.slot == 3 || row <= cyr(1)))
                depth(y - kFrom + 1) = num(row, p.slot);
        }
        box(p.top, p.top + 290);
        stand::plot_trees(bars, depth);
        frame(p.top, p.top + 290, kFrom, last, 0.3, 1.6, p.last ? "Calendar Year" : "", p.last,
              "Index Value");
        const int n = std::min(cyr(p.slot), kYearCap);
        year_curve(p.slot, 1, n, 9);
        if (!p.last)
            gfx::messag("One-curve RCS Chronology", grl + 30, grt - 45);
        gfx::setclr(12);
        study::rows_line(cfy(p.slot), 1, n, study::slot_values(p.slot + 1), study::slot_flags(p.slot + 1));
        if (!p.last)
            gfx::messag("One-curve, Signal-free RCS Chronology", grl + 800, grt - 45);
        gfx::setclr(15);
        gfx::messag((p.last ? "d) " : "c) ") + core::pad(wnam(p.slot), 20), grl + 25, grt + 30);
        gfx::endgrf();
    }
}

void rc_fig01() {
    data.pith_ready = false;
    struct Set {
        const char* path;
        const char* curve_title;
        const char* chron_title;
    };
    constexpr Set sets[3] = {
        {"../../raw/torn/S88G1112A.mxd", "a) Tornetrask MXD RCS Curves", "d) Tornetrask MXD Chronologies"},
        {"../../raw/torn/S88G0812.raw", "b) Tornetrask TRW RCS Curves", "e) Tornetrask TRW Chronologiesy"},
        {"../../raw/finnmrg.raw", "c) Finland TRW RCS Curves", "f) Finland TRW Chronologiesy"},
    };
    for (int d = 1; d <= 3; ++d) {
        study::set_path(39 + d, sets[d - 1].path);
        study::set_path(9 + d, sets[d - 1].curve_title);
        study::set_path(12 + d, sets[d - 1].chron_title);
    }
    for (int d = 1; d <= 3; ++d) {
        cf = d;
        if (!study::read_group(kScandSet, {sets[d - 1].path}))
            return;
        crcsutil::det_default();
        idt = -2;
        for (int po : {2, 1}) {
            // Without, then with the pith offset: chronology slot s, curve slot s + 3.
            const int s = po == 2 ? d : d + 6;
            poo = po;
            cf = s;
            stand::detrend();
            const int n = std::min(cyr(s), kYearCap);
            for (int r = 1; r <= n; ++r)
                crn(r, s) = xcsm(r, 12);
            const int ages = std::clamp(sly(12), 0, kClassCap);
            clear_rows(s + 3, 1);
            for (int a = 1; a <= ages; ++a) {
                crn(a, s + 3) = msmo(a, 12);
                num(a, s + 3) = mcnt(a, 12);
                okc(a, s + 3) = mcnt(a, 12) > 0 ? 1 : 0;
            }
            cfy(s + 3) = sfy(12);
            cly(s + 3) = cyr(s + 3) = ages;
        }
    }
    data.pith_ready = true;
}

void rc_fig01d() {
    if (!data.pith_ready)
        return;
    constexpr double curve_y[3][2] = {{0.5, 0.7}, {0.2, 1.5}, {0.1, 1.5}};
    for (int d = 1; d <= 3; ++d) {
        const int top = 140 + 270 * (d - 1), c = d + 3, n = std::min({450, cyr(c), kYearCap});
        const int a0 = std::max(cfy(c), 1);
        box(top, top + 260);
        if (n >= 1)
            stand::plot_trees(n, core::Span1<const int>(&num(1, d + 9), n));
        frame(top, top + 260, 1, std::max(n, 2), curve_y[d - 1][0], curve_y[d - 1][1],
              d == 3 ? "Ring Age" : "", d == 3, "Ring Width");
        for (int j = 0; j < 2; ++j) {
            gfx::setclr(j == 0 ? 9 : 12);
            study::rows_line(1, a0, n, study::slot_values(c + 6 * j), study::slot_flags(c + 6 * j));
            if (d == 1)
                gfx::messag(j == 0 ? "Without Pith" : "With Pith", grl + (j == 0 ? 700 : 1200), grt - 40);
        }
        gfx::setclr(15);
        gfx::messag(core::pad(cnam(9 + d), 60), grl + 900, grt + 30);
        gfx::endgrf();
    }
    struct Panel {
        int top;
        double lo, hi;
    };
    constexpr Panel chron[3] = {{1070, 0.8, 1.2}, {1340, 0.4, 1.8}, {1680, 0.4, 1.5}};
    for (int d = 1; d <= 3; ++d) {
        const Panel& p = chron[d - 1];
        const int n = std::min(cyr(d), kYearCap);
        box(p.top, p.top + 260);
        if (n >= 1)
            stand::plot_trees(n, core::Span1<const int>(&num(1, d), n));
        frame(p.top, p.top + 260, cfy(d), cfy(d) + std::max(n, 1) - 1, p.lo, p.hi,
              d == 3 ? "Calendar Year" : "", d >= 2, d == 1 ? "Index" : "");
        year_curve(d, 1, n, 9);
        gfx::setclr(12);
        study::rows_line(cfy(d), 1, n, study::slot_values(d + 6), study::slot_flags(d + 6));
        // The title 14 below the top: clear of the grid line at 1.5 of panel e, 56 below it.
        gfx::setclr(15);
        gfx::messag(core::pad(cnam(12 + d), 60), grl + 200, grt + 14);
        gfx::endgrf();
    }
}

} // namespace scand
