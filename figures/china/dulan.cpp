/*
 * Runs one-curve and multi-curve RCS detrending over groups of ring files, keeps the resulting
 * curves, chronologies and site means in numbered slots of the shared series store, and draws them
 * as stacked panels. Computing and drawing are separate calls that meet only in that store and in
 * data.dulan_ready. A study sets the flag to 0 on entry and to its own entry number (45 to 48) as
 * its last step. The drawing call returns at once unless it finds its own number, so a missing
 * input file, or another of these studies run in between, leaves the page empty.
 */
#include "figures/china/dulan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

struct File {
    const char* path;
    const char* label;
};
// Entries 45 and 46: file k is cnam(k), its label wnam(20 + k).
constexpr File kVersions[12] = {
    {"../../raw/bbb/dulan/chin005.raw", "chin005"},
    {"../../raw/bbb/chin005m.raw", "chin005m"},
    {"../../raw/bbb/dulan/chin005-Shenge.rwl", "chin005 rwl"},
    {"../../raw/bbb/dulan/chin006.raw", "chin006"},
    {"../../raw/bbb/chin006m.raw", "chin006m"},
    {"../../raw/bbb/dulan/chin006-Dulan.rwl", "chin006 rwl"},
    {"../../raw/bbb/dulanm.raw", "dulanm raw"},
    {"../../raw/bbb/dulan/dulan.rwl", "dulan rwl"},
    {"../../raw/bbb/GMm.raw", "GMm"},
    {"../../raw/bbb/HYGm.raw", "HYGm"},
    {"../../raw/bbb/ZMSXm.raw", "ZMSXm"},
    {"../../raw/bbb/DLHm.raw", "DLHm"},
};
// Entries 47 and 48.
constexpr File kSitesFiles[3] = {{"../../raw/bbb/chin005m.raw", "chin005m"},
                                 {"../../raw/bbb/chin006m.raw", "chin006m"},
                                 {"../../raw/bbb/dulanm.raw", "dulanm"}};
constexpr const char* kCurveLabels[6] = {"One-Curve",  "Two-Curve",  "Three-Curve",
                                         "Four-Curve", "Five-Curve", "Six-Curve"};

// The year of position 1 of the tables of entry 46, and the positions its correlations use.
constexpr int kBase = 1001, kCorrFrom = 200, kCorrTo = 993;

// Names and reads the three site files; false when one is missing.
bool read_sites() {
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kSitesFiles[k - 1].path);
    return study::read_group(kSet, {kSitesFiles[0].path, kSitesFiles[1].path, kSitesFiles[2].path});
}

// Detrends the store with m = 1 to `runs` RCS curves into slots 1 to runs (one curve: code 1,
// then code 2), calling `after` with m after each run.
template <class F> void curve_runs(int runs, F after) {
    // The options are set once and only the curve count changes between runs. srcno = m sends run
    // m to slot m, so the earlier chronologies survive, while a caller that needs the per-ring
    // indices has to take them inside `after`, before the next detrend.
    study::rcs_options(1, true);
    for (int m = 1; m <= runs; ++m) {
        srcno = m;
        cf = m;
        stand::detrend();
        src = 2;
        after(m);
    }
}

// Entry 46: slots 12 + k, 24 + k, 36 + k from slot k's chronology, position 1 = 1001.
void from_1001(int k) {
    const int hs = 12 + k, hp = 24 + k, ch = 36 + k;
    // The three tables are emptied and given their base year before the early returns below, so a
    // chronology without years from 1001 on leaves empty tables and not those of an earlier study.
    for (int s : {hs, hp, ch}) {
        clear_table(s, kBase);
        cfy(s) = kBase;
    }
    if (cyr(k) < 1 || cly(k) < kBase)
        return;
    // y0 is the first year both tables can hold, r0 its row in slot k and p0 its row in the new
    // tables. A chronology from 1100 gives y0 = 1100, r0 = 1, p0 = 100; one from 950 gives y0 =
    // 1001, r0 = 52, p0 = 1.
    const int y0 = std::max(cfy(k), kBase), r0 = y0 - cfy(k) + 1, p0 = y0 - kBase + 1;
    // The rows to copy end with the source or with the table capacity, whichever comes first.
    const int m = std::min(cyr(k) - r0 + 1, kYearCap - p0 + 1);
    if (m < 1)
        return;
    // The spline is written straight into slot hs from row p0 on, with slot k's presence flags
    // telling it which values are missing. It must come before the loop, which divides by it.
    stand::spline_miss(m, core::Span1<const double>(crn.column(k) + (r0 - 1), m), 30,
                       core::Span1<double>(crn.column(hs) + (p0 - 1), m),
                       core::Span1<const int>(okc.column(k) + (r0 - 1), m));
    for (int i = 0; i < m; ++i) {
        const int r = r0 + i, p = p0 + i;
        const double spline = crn(p, hs);
        for (int s : {hs, hp, ch}) {
            num(p, s) = num(r, k);
            okc(p, s) = okc(r, k);
        }
        // A spline value of exactly zero gives 0.0 in place of a division by zero.
        crn(p, hp) = spline != 0.0 ? crn(r, k) / spline : 0.0;
        crn(p, ch) = crn(r, k);
    }
    for (int s : {hs, hp, ch}) {
        // Both ends count from position 1, not from p0. With p0 = 100 and m = 912 the last year is
        // 1001 + 100 + 912 - 2 = 2011 and the length is 1011, the empty leading rows included.
        cly(s) = cfy(s) + p0 + m - 2;
        cyr(s) = p0 + m - 1;
    }
}

// The correlation of slots a and b over positions 200 to 993 where both hold a value (2.00 with
// fewer than 5 such positions).
double corr(int a, int b) {
    const int n = kCorrTo - kCorrFrom + 1;
    core::Vec1<int> ok(n);
    // Positions 200 to 993 are the years 1200 to 1993. A position counts only when both tables
    // hold a value there, which matters because files begin and end in different years.
    for (int i = 1; i <= n; ++i)
        ok(i) = okc(kCorrFrom + i - 1, a) == 1 && okc(kCorrFrom + i - 1, b) == 1 ? 1 : 0;
    double r = 0.0;
    int flag = 0;
    stand::covmiss(core::Span1<const double>(crn.column(a) + (kCorrFrom - 1), n),
                   core::Span1<const double>(crn.column(b) + (kCorrFrom - 1), n), ok, n, r, flag);
    return r;
}

void correlations() {
    struct Line {
        const char* tag;
        int a, b;
    };
    // a and b are file numbers in kVersions: 2 is chin005m, 5 is chin006m and 7 is dulanm.
    // Reordering that table would change what is correlated.
    const Line lines[6] = {{"H-P", 2, 5}, {"H-P", 2, 7}, {"H-P", 5, 7},
                           {"All", 2, 5}, {"All", 2, 7}, {"All", 5, 7}};
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i) {
        const Line& l = lines[i];
        // The first three lines use the chronologies divided by their splines (slots 24 + k), the
        // last three the chronologies themselves (36 + k). The second line, for files 2 and 7,
        // compares slots 26 and 31.
        const int base = i < 3 ? 24 : 36;
        // Labels are cut as well as padded to 11 characters, which keeps the columns fixed: 3 + 7
        // + 2 + 11 + 2 + 11 = 36 characters a line.
        out.push_back(std::string(l.tag) + core::fmt_f(corr(base + l.a, base + l.b), 7, 2) + "  " +
                      core::pad(core::cut(wnam(20 + l.a), 11), 11) + "  " +
                      core::pad(core::cut(wnam(20 + l.b), 11), 11));
    }
    study::write_lines("zzz.prn", out);
}

// One line of rcsduland: slot s over positions 1 to n against x = x0 + position - 1, its label
// wnam(label) at grl + dx, grt + 30, in colour c.
struct Curve {
    int slot, colour, label, dx;
};

} // namespace

void rcsdulan(int variant) {
    // A variant other than 1 is treated as 2, here and in rcsduland, so the flag value 44 + v
    // agrees between the two.
    const int v = variant == 1 ? 1 : 2;
    data.dulan_ready = 0;
    for (int k = 1; k <= 12; ++k) {
        study::set_path(k, kVersions[k - 1].path);
        study::set_label(20 + k, kVersions[k - 1].label);
    }
    crcsutil::det_default();
    idt = -2;
    for (int s = 13; s <= 24; ++s)
        clear_table(s, 1);
    // The files are read and detrended one at a time, and reading the next replaces the series of
    // the last. Whatever is needed from file k must therefore be copied to its slots before the
    // loop goes on.
    for (int k = 1; k <= 12; ++k) {
        if (!study::read_group(kSet, {kVersions[k - 1].path}))
            return;
        cf = k;
        stand::detrend();
        if (v == 1) {
            // Column 12 of the engine's curve tables holds the curve of the file just detrended.
            // The ages copied stop at the curve's length, the engine's class limit or the table
            // capacity, whichever is smallest.
            const int s = 12 + k, ages = std::min({sly(12), max_classes(), kYearCap});
            for (int a = 1; a <= ages; ++a) {
                crn(a, s) = mval(a, 12);
                num(a, s) = mcnt(a, 12);
                okc(a, s) = mcnt(a, 12) > 0 ? 1 : 0;
            }
            cly(s) = cyr(s) = std::max(ages, 0);
        } else {
            from_1001(k);
        }
    }
    // The report needs files 2, 5 and 7 together, so it waits until the whole loop has succeeded;
    // a missing file returns earlier and writes nothing.
    if (v == 2)
        correlations();
    data.dulan_ready = 44 + v;
}

void rcsduland(int variant) {
    const int v = variant == 1 ? 1 : 2;
    if (data.dulan_ready != 44 + v)
        return;
    study::set_path(40,
                    v == 1 ? "One-Curve, Signal-Free RCS Curves" : "One-Curve Signal-Free RCS Chronologies");
    const int x1 = v == 1 ? 1 : kBase, x2 = v == 1 ? 1200 : 2011, n = x2 - x1 + 1;
    // The slot whose tree counts are drawn as bars in each panel. The 0 leaves the bottom panel
    // without bars, as it compares curves from three different data sets.
    const int bars[4] = {14, 17, 20, 0};
    // Slot 12 + k goes with label 20 + k, so the two numbers in an entry must differ by 8: slot 15
    // and label 23 are both file 3.
    const std::vector<Curve> panels[4] = {
        {{15, 9, 23, 580}, {13, 15, 21, 1080}, {14, 12, 22, 1580}},
        {{18, 9, 26, 580}, {16, 15, 24, 1080}, {17, 12, 25, 1580}},
        {{20, 9, 28, 580}, {19, 12, 27, 1080}},
        {{14, 9, 22, 580}, {17, 15, 25, 1080}, {19, 12, 27, 1580}},
    };
    grl = 200;
    grr = 2000;
    // The frame starts one step of 410 too high because the loop moves it down before drawing. The
    // tops come out at 140, 550, 960 and 1370.
    grt = 140 - 410;
    grb = 540 - 410;
    gfx::name(v == 1 ? "Mean Ring" : "Index", "Y");
    for (int p = 0; p < 4; ++p) {
        grt += 410;
        grb += 410;
        if (p == 3) {
            gfx::labels("FLOAT", "X");
            gfx::name(v == 1 ? "Ring Age" : "Calendar Year", "X");
        } else {
            gfx::labels("NONE", "X");
            gfx::name("", "X");
        }
        if (bars[p] != 0)
            stand::plot_trees(n, core::Span1<const int>(num.column(bars[p]), n));
        frame(x1, x2, v == 1 ? 0.0 : 0.5, v == 1 ? 0.78 : 1.9);
        for (const Curve& c : panels[p]) {
            gfx::setclr(c.colour);
            draw_rows(c.slot, 1, n, x1, c.slot, 6);
            gfx::messag(core::rtrim(wnam(c.label)), grl + c.dx, grt + 30);
        }
        if (p == 0) {
            gfx::setclr(15);
            gfx::messag(core::rtrim(cnam(40)), grl + 150, grt - 45);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

void dulan123() {
    data.dulan_ready = 0;
    if (!read_sites())
        return;
    // Nothing has to be collected between runs, since the six chronologies stay in slots 1 to 6.
    // Smoothing waits until the runs are done.
    curve_runs(6, [](int) {});
    for (int m = 1; m <= 6; ++m)
        smooth_rows(m, 1, cyr(1), 50);
    study::set_path(21, "Dulan Sites: RCS Chronologies with One to Six Curves");
    data.dulan_ready = 47;
}

void dulan123d() {
    if (data.dulan_ready != 47)
        return;
    constexpr int kColour[6] = {6, 9, 2, 12, 11, 15};
    for (int m = 1; m <= 6; ++m)
        study::set_label(29 + m, kCurveLabels[m - 1]);
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 840;
    gfx::name("Mean Index", "Y");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    const int n = std::min(cyr(1), kYearCap);
    if (n >= 1)
        stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
    frame(cfy(1), cly(1), 0.6, 1.5);
    for (int m = 1; m <= 6; ++m) {
        gfx::setclr(kColour[m - 1]);
        // The names stand in a row above the frame, 270 apart: x = 470 for one curve up to 1820
        // for six.
        gfx::messag(core::rtrim(wnam(29 + m)), grl + 270 * m, grt - 45);
        draw_rows(m, 1, n, cfy(1), 1, 999);
    }
    gfx::setclr(15);
    gfx::messag(core::rtrim(cnam(21)), grl + 150, grt + 30);
    gfx::endgrf();
}

void dulans() {
    data.dulan_ready = 0;
    for (int k = 1; k <= 3; ++k)
        study::set_label(20 + k, kSitesFiles[k - 1].label);
    int ns[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kSitesFiles[k - 1].path);
    // The store is emptied once and read_more then appends, so the three files are detrended as
    // one group.
    study::empty_store();
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_more(kSet, {kSitesFiles[k - 1].path}))
            return;
        // ns[k] is the series count after file k, so file k owns series ns[k - 1] + 1 to ns[k].
        // With four series a file the counts are 4, 8 and 12, and file 2 has series 5 to 8.
        ns[k] = nc;
    }
    curve_runs(3, [&](int m) {
        // The tables are cleared in the first run only: cyr(1) belongs to this study once that run
        // is over, and a later clearing would wipe sums already collected. Runs 2 and 3 write
        // slots 2 and 3, below these tables.
        if (m == 1)
            for (int s = 4; s <= 12; ++s)
                clear_table(s, cyr(1) + 1);
        for (int k = 1; k <= 3; ++k) {
            const int s = 3 * m + k;
            for (int i = ns[k - 1] + 1; i <= ns[k]; ++i) {
                // The row of the series' first year, counted from the first year of slot 1: a
                // series from 1151 against a chronology from 1001 starts at row 151.
                const int p = fy(i) - cfy(1) + 1;
                cfy(s) = std::min(cfy(s), p);
                cly(s) = std::max(cly(s), p + yr(i) - 1);
                for (int j = 1; j <= yr(i); ++j) {
                    const int a = ad(i) + j - 1, r = p + j - 1;
                    // Missing rings and rows outside the table add neither to the sum nor to the
                    // count.
                    if (xok(a) != 1 || r < 1 || r > kYearCap)
                        continue;
                    crn(r, s) += dx(a);
                    num(r, s) += 1;
                }
            }
        }
    });
    // Until this call the tables hold sums and counts; it has to come before the smoothing, which
    // works on means.
    for (int s = 4; s <= 12; ++s)
        finish_table(s);
    for (int m = 1; m <= 3; ++m)
        smooth_rows(m, 1, cyr(1), 50);
    // cfy and cly of these slots are row positions, not calendar years, so they can be passed
    // directly as the row range.
    for (int s = 4; s <= 12; ++s)
        smooth_rows(s, cfy(s), cly(s), 50);
    data.dulan_ready = 48;
}

void dulansd() {
    if (data.dulan_ready != 48)
        return;
    // Indexed from 1, by site for the curves and by panel for the count caption; entry 0 is a
    // filler.
    constexpr int kColour[4] = {0, 15, 9, 12};
    for (int m = 1; m <= 3; ++m)
        study::set_label(30 + m, kCurveLabels[m - 1]);
    const int n = std::min(cyr(1), kYearCap);
    grl = 200;
    grr = 2400;
    gfx::name("Index", "Y");
    gfx::name("", "X");
    gfx::labels("FLOAT", "Y");
    // Year labels under the bottom panel only. Each panel's names stand above its frame, where no
    // curve or grid line runs: the panels stand 70 apart, the names under the ticks of the one
    // before; the site names above the first panel's.
    gfx::labels("NONE", "X");
    for (int m = 1; m <= 3; ++m) {
        grt = 140 + 470 * (m - 1);
        grb = grt + 400;
        if (m == 3) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        // The bars in panel m are the counts of site m (slot 3 + m, from the one-curve run), not
        // of all sites. Panel 2 shows those of chin006m, and the "(count)" caption below names the
        // site in its own curve colour.
        if (n >= 1)
            stand::plot_treesq(n, core::Span1<const int>(num.column(3 + m), n), 150);
        frame(cfy(1), cly(1), 0.6, 1.5);
        for (int k = 1; k <= 3; ++k) {
            gfx::setclr(kColour[k]);
            if (m == 1)
                gfx::messag(core::rtrim(wnam(20 + k)), 500 * k, grt - 80);
            // Panel m shows the three sites under m curves; panel 2 draws slots 7, 8 and 9.
            draw_rows(3 * m + k, 1, n, cfy(1), 3 * m + k, 6);
        }
        gfx::setclr(kColour[m]);
        gfx::messag(core::rtrim(wnam(20 + m)) + "(count)", 2000, grt - 40);
        gfx::setclr(15);
        gfx::messag(core::rtrim(wnam(30 + m)), grl + 150, grt - 40);
        gfx::endgrf();
    }
}

} // namespace china
