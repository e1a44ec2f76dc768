/*
 * Runs three studies on the regional chronologies and draws them: frequency bands of two
 * chronologies together, one set under two kinds of index band by band, and correlations between
 * pairs, overall and in running 50-year windows. pycrns, compnorm and py_corr set data.bands_study
 * to 0 on entry and to their own code (27, 22 or 25) on success; the matching draw function
 * returns unless it finds that code. The studies reuse the same low slots, so at most the latest
 * can be drawn. idb is shared state as well and goes back to 1 after each study that changes it.
 */
#include "figures/yamal1/regional_bands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/bands.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr const char* kNormal = "Two RCS, Normal Distribution CRNs";
constexpr const char* kRatio = "Two RCS Curve Ratios";
const char* const kRegionalBandsNames[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};

core::Span1<double> regional_bands_col(int s) { return core::Span1<double>(crn.column(s), kYearCap); }
core::Span1<const int> flags(int s) { return core::Span1<const int>(okc.column(s), kYearCap); }
// Loops up to this count stay inside the column. A negative cyr, which pair_correlations stores
// when the common period is under 49 years, becomes no rows.
int rows(int s) { return std::clamp(cyr(s), 0, kYearCap); }

void regional_bands_box(int l, int r, int t, int b) {
    grl = l;
    grr = r;
    grt = t;
    grb = b;
}

void set_texts() {
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kRegional[k - 1]);
}

// Slot s over the rows of slot f whose years lie in lo..hi, broken where f has no value.
void regional_bands_slot_line(int s, int f, int lo, int hi) {
    // Years and flags come from f because band_split is handed value columns only, so a band has
    // none of its own from it.
    int from = 0, to = 0;
    if (study::rows_in(cfy(f), rows(f), lo, hi, from, to))
        study::rows_line(cfy(f), from, to, regional_bands_col(s), flags(f));
}

// Mean over the flagged rows of slot f (of n rows) of slot s, and the standard deviation
// (divisor m - 1) of slot f itself over them.
double flagged_mean(int s, int f, int n) {
    double sum = 0.0;
    int m = 0;
    for (int r = 1; r <= n; ++r)
        if (okc(r, f) == 1) {
            sum += crn(r, s);
            ++m;
        }
    return ratio(sum, m);
}
double flagged_sd(int f, int n) {
    std::vector<double> v;
    for (int r = 1; r <= n; ++r)
        if (okc(r, f) == 1)
            v.push_back(crn(r, f));
    double mean = 0.0, sd = 0.0;
    study::mean_sd(v, mean, sd);
    return sd;
}

// Chronology f and its four bands (f + 2, + 4, + 6, + 8) centred on their flagged means and
// divided by f's standard deviation.
void zscore_bands(int f, int n) {
    // Taken before the loop, whose first pass (s = f) rescales f itself. Dividing the bands by
    // this same spread keeps their size relative to the chronology: with sd 0.25, a band value 0.1
    // above its mean becomes 0.4.
    const double sd = flagged_sd(f, n);
    for (int s = f; s <= f + 8; s += 2) {
        const double mean = flagged_mean(s, f, n);
        for (int r = 1; r <= n; ++r)
            crn(r, s) = ratio(crn(r, s) - mean, sd);
    }
}

} // namespace

// ---- entries 27 to 29

void pycrns() {
    data.bands_study = 0;
    set_texts();
    for (int k = 1; k <= 3; ++k)
        study::set_label(20 + k, kRegionalBandsNames[k - 1]);
    study::set_path(40, kNormal);
    study::rcs_options(2, true);
    idb = 2;
    for (int k = 1; k <= 3; ++k) {
        if (!regional_chron(k)) {
            // Restored on this exit too, or the next study would inherit the normal-distribution
            // setting.
            idb = 1;
            return;
        }
        const int n = rows(k);
        // Row r is year cfy + r - 1, so these are the rows of 900 and 2005, the span pycrnsd
        // draws: with cfy = -200, from is 1101, and -200 + 1101 - 1 = 900. A chronology that
        // starts later is taken from row 1, and max(n, 1) keeps the clamp's bounds in order when n
        // is 0.
        const int from = std::clamp(901 - cfy(k), 1, std::max(n, 1));
        const int to = std::clamp(2006 - cfy(k), from, std::max(n, 1));
        double m = 0.0, s = 0.0;
        slot_mean_sd(k, from, to, m, s);
        // Scaling comes before the split, so the bands are in units of the chronology's own
        // standard deviation and can share one axis range.
        for (int r = 1; r <= n; ++r)
            crn(r, k) = ratio(crn(r, k) - m, s);
        study::band_split(n, regional_bands_col(k), study::Split::difference, regional_bands_col(k + 3),
                          regional_bands_col(k + 6), regional_bands_col(k + 9), regional_bands_col(k + 12));
    }
    idb = 1;
    data.bands_study = 27;
}

void pycrnsd(int p) {
    if (data.bands_study != 27)
        return;
    static constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    // A p outside 1 to 3 falls to the nearest pair; p = 2 gives Yamal TRW with Polar MXD.
    const int a = kPairs[std::clamp(p, 1, 3) - 1][0], b = kPairs[std::clamp(p, 1, 3) - 1][1];
    const char* titles[4] = {"a) All Frequencies", "b) 100-yr Low Pass", "c) 100-15yr Band Pass",
                             "d) 15-yr High Pass"};
    // Distance from a chronology's slot to the band titled at the same position: for chronology 2
    // the low pass is in slot 5, the high pass in slot 14.
    const int offset[4] = {0, 3, 9, 12};
    for (int j = 1; j <= 4; ++j)
        study::set_path(30 + j, titles[j - 1]);
    gfx::labels("NONE", "X");
    gfx::name("z-score", "Y");
    gfx::name("", "X");
    gfx::ticks(0, "XY");
    for (int j = 1; j <= 4; ++j) {
        regional_bands_box(240, 2400, 180 + 410 * (j - 1), 580 + 410 * (j - 1));
        if (j == 4) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        crcsutil::zibbox(900, 2005, -2.9, 2.9);
        study::panel_grid(j == 1 || j == 4 ? 1 : 4);
        gfx::setclr(9);
        regional_bands_slot_line(a + offset[j - 1], a, 900, 2005);
        if (j == 1)
            gfx::messag(core::pad(wnam(20 + a), 20), grl + 1000, grt - 45);
        gfx::setclr(12);
        regional_bands_slot_line(b + offset[j - 1], b, 900, 2005);
        if (j == 1)
            gfx::messag(core::pad(wnam(20 + b), 20), grl + 1500, grt - 45);
        gfx::setclr(15);
        gfx::linwid(1);
        if (j == 1)
            gfx::messag(core::pad(cnam(40), 60), grl + 100, grt - 45);
        // Along the panel's floor: the all-frequency z-scores reach the top of the fixed range.
        gfx::messag(core::pad(cnam(30 + j), 60), grl + 400, grb - 45);
        gfx::endgrf();
    }
    // Graphics settings outlive the figure, so the ticks turned off above are set again here.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

// ---- entries 22 to 24

void compnorm(int set) {
    data.bands_study = 0;
    set = std::clamp(set, 1, 3);
    set_texts();
    for (int k = 1; k <= 3; ++k)
        study::set_label(20 + k, kRegionalBandsNames[k - 1]);
    study::set_label(25, kRegionalBandsNames[set - 1]);
    study::set_path(41, kNormal);
    study::set_path(42, kRatio);
    const char* bands[4] = {"a) All Frequencies", "b) 100yr Low Pass", "c) 100-15 Band Pass",
                            "d) 15yr High Pass"};
    for (int j = 1; j <= 4; ++j)
        study::set_label(25 + j, bands[j - 1]);
    study::rcs_options(2, true);
    if (!study::read_group(kSet, {kRegional[set - 1]}))
        return;
    // The trees are read once and detrended twice, into slot 1 for ratios and slot 2 with idb at
    // 2. The row count n of the first run also bounds the second, so both must cover the same
    // rows.
    cf = 1;
    stand::detrend();
    const int n = rows(1);
    study::band_split(n, regional_bands_col(1), study::Split::ratio, regional_bands_col(3),
                      regional_bands_col(5), regional_bands_col(7), regional_bands_col(9));
    zscore_bands(1, n);
    cf = 2;
    idb = 2;
    stand::detrend();
    idb = 1;
    study::band_split(n, regional_bands_col(2), study::Split::difference, regional_bands_col(4),
                      regional_bands_col(6), regional_bands_col(8), regional_bands_col(10));
    zscore_bands(2, n);
    data.bands_study = 22;
}

void compnormd() {
    if (data.bands_study != 22)
        return;
    // Odd slots hold the ratio run and the next even slot the same band of the normal run; the
    // years and flags of slot 1 serve both lines.
    const int ratio_slot[4] = {1, 3, 7, 9};
    gfx::ticks(0, "Y");
    for (int j = 1; j <= 4; ++j) {
        regional_bands_box(200, 2400, 150 + 360 * (j - 1), 500 + 360 * (j - 1));
        gfx::labels(j == 4 ? "FLOAT" : "NONE", "X");
        gfx::name(j == 4 ? "Calendar Year" : "", "X");
        gfx::name(core::pad(wnam(25 + j), 20), "Y");
        crcsutil::zibbox(cfy(1), cly(1) + 3, -2.9, 2.9);
        study::panel_grid(1);
        if (j == 1) {
            gfx::setclr(9);
            gfx::messag(core::pad(cnam(42), 60), grl + 700, grt - 45);
            gfx::setclr(12);
            gfx::messag(core::pad(cnam(41), 60), grl + 1400, grt - 45);
            gfx::setclr(15);
            gfx::messag(core::pad(wnam(25), 20), grl + 100, grt - 45);
        }
        gfx::setclr(9);
        study::rows_line(cfy(1), 1, rows(1), regional_bands_col(ratio_slot[j - 1]), flags(1));
        gfx::setclr(12);
        study::rows_line(cfy(1), 1, rows(1), regional_bands_col(ratio_slot[j - 1] + 1), flags(1));
        gfx::setclr(15);
        gfx::endgrf();
    }
    gfx::ticks(5, "Y");
}

// ---- entries 25 and 26

void py_corr(int kind) {
    data.bands_study = 0;
    set_texts();
    // These titles, kPairs and the heads in pair_correlations must keep one order: panel j, row j
    // of slot 5 and slot 5 + j stand for the same pair.
    study::set_path(21, "a) Yamal TRW v Polar TRW");
    study::set_path(22, "b) Yamal TRW v Polar MXD");
    study::set_path(23, "c) Polar TRW v Polar MXD");
    study::set_path(40, kind == 2 ? kNormal : kRatio);
    study::rcs_options(2, true);
    idb = kind == 2 ? 2 : 1;
    for (int k = 1; k <= 3; ++k)
        if (!regional_chron(k)) {
            idb = 1;
            return;
        }
    idb = 1;
    pair_correlations();
    data.bands_study = 25;
}

void pair_correlations() {
    // The latest start and earliest end keep every window inside all three chronologies. The
    // period is capped at 1100 years: last = 1996 allows a start no earlier than 897.
    const int last = std::min({cly(1), cly(2), cly(3)});
    const int first = std::max({last - 1099, cfy(1), cfy(2), cfy(3)});
    // Chronology k from the year y on, n values.
    auto from = [](int k, int y, int n) { return core::Span1<const double>(&crn(y - cfy(k) + 1, k), n); };
    static constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    const int n = last - first + 1;
    for (int p = 0; p < 3; ++p) {
        double r = 0.0;
        // With fewer than two shared years r stays 0 and is stored as the correlation.
        if (n >= 2)
            stand::cov(from(kPairs[p][0], first, n), from(kPairs[p][1], first, n), n, r);
        crn(p + 1, 5) = r;
    }
    for (int s = 6; s <= 8; ++s) {
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            okc(r, s) = 0;
            num(r, s) = 0;
        }
        // A window is dated 24 years after its start: the one over 900 to 949 stands at 924, in
        // row 1. A period of 1100 years gives 1051 windows; one under 50 years gives none, and no
        // row is flagged.
        cfy(s) = first + 24;
        cly(s) = last - 25;
        cyr(s) = cly(s) - cfy(s) + 1;
    }
    for (int y = first; y <= last - 49; ++y)
        for (int p = 0; p < 3; ++p) {
            double r = 0.0;
            stand::cov(from(kPairs[p][0], y, 50), from(kPairs[p][1], y, 50), 50, r);
            crn(y - first + 1, 6 + p) = r;
            okc(y - first + 1, 6 + p) = 1;
        }
    const char* heads[3] = {"Correlation YTRW - PTRW ", "Correlation YTRW - PMXD ",
                            "Correlation PTRW - PMXD "};
    std::vector<std::string> lines;
    for (int p = 0; p < 3; ++p)
        lines.push_back(heads[p] + core::fmt_f(crn(p + 1, 5), 8, 3, core::Ovf::stars));
    study::write_lines("zzz.prn", lines);
}

void py_corrd() {
    if (data.bands_study != 25)
        return;
    // Undoes the window offsets to recover the full common period, 924 - 24 = 900 in the case
    // above.
    const int first = cfy(6) - 24, last = cly(6) + 25;
    gfx::name("Correlation", "Y");
    for (int j = 1; j <= 3; ++j) {
        regional_bands_box(200, 2400, 150 + 360 * (j - 1), 500 + 360 * (j - 1));
        gfx::labels(j == 3 ? "FLOAT" : "NONE", "X");
        gfx::name(j == 3 ? "Calendar Year" : "", "X");
        crcsutil::zibbox(first, std::max(last, first + 1), 0.0, 1.0);
        study::panel_grid(1);
        if (j == 1) {
            gfx::setclr(12);
            gfx::messag("50-year Running Correlation", grl + 1600, grt - 45);
            gfx::setclr(9);
            gfx::messag("1100-year Correlation", grl + 900, grt - 45);
            gfx::setclr(15);
            gfx::messag(core::pad(cnam(40), 60), grl + 50, grt - 45);
        }
        gfx::setclr(9);
        gfx::rline(first, crn(j, 5), last, crn(j, 5));
        gfx::setclr(12);
        study::rows_line(cfy(6), 1, rows(5 + j), regional_bands_col(5 + j), flags(5 + j));
        // The title along the floor: the correlations run high in the fixed 0 to 1.
        gfx::setclr(15);
        gfx::messag(core::pad(cnam(20 + j), 60), grl + 100, grb - 45);
        gfx::endgrf();
    }
}

} // namespace yamal1
