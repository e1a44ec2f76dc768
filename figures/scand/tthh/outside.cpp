// The outside TTHH chronology ("../../raw/tthh/tthhymb.prn") against the GHCN Dawson months,
// and beside the two site chronologies.
//
// "zzz.prn" of the chronology table: the header "   Year  Trees    NExp SigFree Ymbelle", then
// per year of slot 1 (2I7,2F8.3) year, count, slot 1, slot 2; in 1600-2000 (2I7,3F8.3) with the
// outside chronology as the last field.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/slopes.h"

namespace scand {

namespace {

using namespace detdata;

// Two studies share the chronology slots, so each overwrites slots 1 and 2 of the other. ymbbar
// correlates the outside chronology with monthly climate, raw and high-pass, over two periods;
// ymbcrn sets it beside the two site chronologies and writes the table. Each clears tthh_ready on
// entry and sets its own mark as its last step. The matching draw function returns at once without
// that mark, so a failed read or a later run of the other study leaves nothing to draw.
constexpr int kOutsideFirst = 1600, kLast = 2000;

// Slot s's weighted slope over the rows r1..r2, weighted by its counts.
double window_slope(int s, int r1, int r2) {
    double slope = 0.0;
    // The spans start at row r1 and run down one slot, so r1 <= r2 must hold; ymbcrn calls this
    // only after rows_of has succeeded.
    crcsutil::det_slope(r2 - r1 + 1, core::Span1<const double>(&crn(r1, s), r2 - r1 + 1),
                        core::Span1<const int>(&num(r1, s), r2 - r1 + 1), slope);
    return slope;
}

std::vector<std::string> table() {
    using core::Ovf;
    std::vector<std::string> lines{"   Year  Trees    NExp SigFree Ymbelle"};
    // Row p is read from slots 1 and 2 alike under slot 1's year, so the two must begin in the
    // same year.
    for (int p = 1; p <= std::min(cyr(1), kYearCap); ++p) {
        const int year = cfy(1) + p - 1;
        std::string l = core::fmt_i(year, 7, Ovf::stars) + core::fmt_i(num(p, 1), 7, Ovf::stars) +
                        core::fmt_f(crn(p, 1), 8, 3, Ovf::stars) + core::fmt_f(crn(p, 2), 8, 3, Ovf::stars);
        // Slot 3 starts at 1600, not at slot 1's first year, so its row comes from the year: 1600
        // gives row 1 and 2000 gives row 401.
        if (year >= kOutsideFirst && year <= kLast)
            l += core::fmt_f(crn(year - kOutsideFirst + 1, 3), 8, 3, Ovf::stars);
        lines.push_back(l);
    }
    return lines;
}

// Slot s over its whole span, broken at missing rows.
void slot_line(int s) {
    study::rows_line(cfy(s), 1, std::min(cyr(s), kYearCap), study::slot_values(s), study::slot_flags(s));
}

} // namespace

void ymbbar() {
    data.tthh_ready = TthhReady::none;
    mcf = 0;
    if (!tthh::read_climate(tthh::kGhcn))
        return;
    // Months 1 to 12 stay raw and their high-pass versions go to 13 to 24; the correlations below
    // need both.
    for (int m = 1; m <= 12; ++m)
        tthh::highpass_met(m, 12 + m, 10);
    if (!tthh::read_outside(1, "TTHH years mismatch", tthh::Mismatch::plain))
        return;
    // Slot 2 starts as a copy of slot 1, flags included, so that the high-pass leaves slot 1 raw.
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, 2) = crn(r, 1);
        okc(r, 2) = okc(r, 1);
        num(r, 2) = 0;
    }
    cfy(2) = cfy(1);
    cly(2) = cly(1);
    cyr(2) = cyr(1);
    tthh::highpass_slot(2, cyr(2), 10);
    struct Period {
        int lo, hi, slot;
    };
    // Each period fills 48 positions of its slot: raw with lag 1 at 1-12, raw with lag 0 at 13-24,
    // high-pass with lag 1 at 25-36 and high-pass with lag 0 at 37-48. High-pass July without lag
    // is therefore at 43.
    for (const Period& p : {Period{1901, 1964, 10}, Period{1965, 1999, 11}})
        for (int m = 1; m <= 12; ++m) {
            tthh::correlate(1, m, p.lo, p.hi, 0, p.slot, 12 + m);
            tthh::correlate(2, 12 + m, p.lo, p.hi, 0, p.slot, 36 + m);
            tthh::correlate(1, m, p.lo, p.hi, 1, p.slot, m);
            tthh::correlate(2, 12 + m, p.lo, p.hi, 1, p.slot, 24 + m);
        }
    data.tthh_ready = TthhReady::ymbbar;
}

void ymbbard() {
    if (data.tthh_ready != TthhReady::ymbbar)
        return;
    tthh::bar_figure(
        {{"       Bax Dawson - Ymbelle TTHH", "Bax Dawson - Ymbelle TTHH (both high-pass)"}, 43, 0.25, 8});
}

void ymbcrn() {
    data.tthh_ready = TthhReady::none;
    if (!tthh::read_two_climates(tthh::kChtd, tthh::kGhcn) || !tthh::site_chronologies())
        return;
    if (!tthh::read_outside(3, "TTHH yearr mismatch", tthh::Mismatch::years))
        return;
    // Slot 2 tilted to slot 1's 1650-1850 slope (both weighted by their counts).
    int r1 = 0, r2 = 0;
    if (tthh::rows_of(1, 1650, 1850, r1, r2)) {
        // Slot 1's rows serve slot 2 as well, which again relies on a common first year.
        const double s1 = window_slope(1, r1, r2), s2 = window_slope(2, r1, r2);
        cf = 2;
        crcsutil::crn_slope(1650, 1850, s1 - s2);
    }
    // Set again because the tilt is skipped when slot 1 has no rows in 1650-1850.
    cf = 2;
    study::write_lines("zzz.prn", table());
    data.tthh_ready = TthhReady::ymbcrn;
}

void ymbcrnd() {
    if (data.tthh_ready != TthhReady::ymbcrn)
        return;
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 600;
    // j0 is the row of 1599, the left edge of the axis: a first year of 1580 gives 20. A
    // chronology that begins later starts at row 1.
    const int j0 = std::max(1, kOutsideFirst - cfy(1)), n = std::min(cyr(1), kYearCap);
    if (n >= j0)
        stand::plot_trees(n - j0 + 1, core::Span1<const int>(&num(j0, 1), n - j0 + 1));
    gfx::name("Calendar Year", "X");
    gfx::name("Index Values", "Y");
    gfx::labels("FLOAT", "X");
    crcsutil::zibbox(kOutsideFirst - 1, kLast, 0.3, 1.7);
    study::panel_grid(1);
    const int w = grr - grl;
    gfx::setclr(12);
    slot_line(1);
    gfx::messag("Neg.Exp TTHH", grl + 5, grt - 40);
    gfx::setclr(15);
    slot_line(2);
    gfx::messag("Sig.Free TTHH", grl + w * 60 / 100, grt - 40);
    gfx::setclr(9);
    slot_line(3);
    gfx::messag("Ymbelle TTHH", grl + w * 30 / 100, grt - 40);
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace scand
