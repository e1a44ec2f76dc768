// Entries 5 "( 5) Fig4 Yamal 1-2-norm" and 11 "(11) Fig10 Yamal History": three versions of the
// Yamal collection (k = 1 "yamalad.raw", 2 "yamal_all.raw", 3 "yml-all.raw" under
// "../../raw/yam/") each standardised by signal-free RCS three ways, as z-scores over the years
// 1 to 1600 (mean over 1600 years, variance over 1599, whatever years lack data).
//
// Slots, on calendar-year rows: k the one-curve chronology of version k (its counts cleared over
// the 50 rows after its last row), k + 6 the two-curve one, k + 12 the two-curve normal-score
// one; k + 3, k + 9, k + 15 their 50-year smooths. cnam(1..3) the files, cnam(21..26) the Fig10
// titles, cnam(40..42) the legends.
#pragma once

namespace yamal1 {

// A three-chronology run of the store: one-curve, two-curve and two-curve normal-score
// signal-free RCS chronologies in slots one, two, normal, each z-scored over the years lo..hi and
// smoothed at 50 years into the slot `smooth` places after it; idb left at 1.
struct VariantSlots {
    int one, two, normal, smooth, lo, hi;
};
void variant_runs(const VariantSlots& v);

// The three panels of a three-chronology run, colours 15, 9, 12 for one-curve, two-curve and
// normal: a) the smooths from the year `from` (legends cnam(40..42) from grl + legend_x,
// legend_dx apart), b) the smooths over 1901-2006 beside it, c) the z-scores over 1801-2006;
// sample counts of slot `counts`, zero past its rows: a) over counts_from..counts_to without a
// scale, b) and c) to 2007. The boxes are grl, grr, grt, grb.
struct VariantFigure {
    int a[4], b[4], c[4];
    int counts;
    int smooth[3], raw[3];
    int from, counts_from, counts_to;
    double ylow, yhigh, clow, chigh;
    int legend_x, legend_dx;
    const char* title_a;
    const char* title_c;
    const char* title_b = "b)";
};
void variant_figure(const VariantFigure& f);

void yam_his();
// Entry 5: version 3 from -500, 1901-2006 beside it, and 1801-2006 unsmoothed.
void fig4d();
// Entry 11: the three versions from year 1, smoothed, then from 1800 unsmoothed.
void yam_his4d();

} // namespace yamal1
