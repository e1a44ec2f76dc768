/*
 * Three studies relate tree-ring growth to the altitude of the trees, each with a computing
 * function and a drawing function whose name ends in d. Computing lowers a ready flag, reads raw
 * series into the shared store, detrends them, fills columns by year or by series, and raises the
 * flag as its last step; drawing returns at once while the flag is down. Row r of a yearly column
 * stands for year cfy(1) + r - 1. The studies reuse the same column numbers, so a figure has to be
 * drawn before another study refills them.
 */
#include "figures/china/alt_bands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/altitude.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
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

using namespace detdata;

namespace {

constexpr const char* kDlh = "../../raw/bbb/DLHm.raw";
constexpr const char* kGm = "../../raw/bbb/GMm.raw";
constexpr int kFromYear = -1500; // first year of the figure

// One panel from the row of kFromYear: depth bars of slot `depth`, both group curves, their
// legends above the frame (the yearly indices spike to the top of the fixed range). The frame
// ends at 2800, leaving the depth scale and its "Sample" / "Count" caption room on the page.
void panel(int top, int depth, bool last) {
    grl = 200;
    grr = 2800;
    grt = top;
    grb = top + 400;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // Row of the year -1500: a chronology from -1600 gives -1500 + 1600 + 1 = 101, one that starts
    // later than -1500 gives row 1.
    const int r0 = std::max(kFromYear - cfy(1) + 1, 1);
    // Zero or negative when the chronology ends before -1500; the frame and legends are then still
    // drawn, without bars or curves.
    const int p = n - r0 + 1;
    if (p >= 1)
        stand::plot_trees(p, core::Span1<const int>(num.column(depth) + (r0 - 1), p));
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    gfx::name(last ? "Calendar Year" : "", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("SF Index", "Y");
    frame(kFromYear, cly(1), 0.4, 1.5);
    core::Vec1<double> xs(std::max(p, 1));
    // Point i lies in row r0 + i - 1, whose year is cfy(1) plus that row less 1: with cfy(1) =
    // -1600 and r0 = 101 the first point is -1500.
    for (int i = 1; i <= p; ++i)
        xs(i) = cfy(1) + r0 + i - 2;
    gfx::setclr(12);
    gfx::messag("High Altitude", grl + 300, grt - 40);
    if (p >= 1)
        gfx::curve(&xs(1), crn.column(2) + (r0 - 1), p);
    gfx::setclr(9);
    gfx::messag("Low Altitude", grl + 900, grt - 40);
    if (p >= 1)
        gfx::curve(&xs(1), crn.column(3) + (r0 - 1), p);
    gfx::setclr(15);
    gfx::endgrf();
}

// The order fixes the series numbers in bbb_alt2, which appends the sites one after another; entry
// 0 is also the one file bbb_alt8 reads.
constexpr const char* kSiteFiles[4] = {"../../raw/bbb/DLHm.raw", "../../raw/bbb/HYGm.raw",
                                       "../../raw/bbb/QFm.raw", "../../raw/bbb/ZMSXm.raw"};
constexpr const char* kSiteLabels[4] = {"DLHm", "HYGm", "QFm", "ZMSXm"};
constexpr const char* kClassLabels[4] = {"Low 1", "Low 2", "Low 3", "High"};
constexpr int kClassColour[4] = {9, 6, 2, 12};

// Class slot s (3 to 6) over its rows, thick where more than 6 trees.
void class_curve(int s) {
    // cfy(s) and cly(s) are rows here, not years, and bbb_alt2 stores them unclipped, so they are
    // cut to the store's rows first. An empty class has n + 1 and 0 and leaves through the return
    // below.
    const int r0 = std::max(cfy(s), 1), r1 = std::min(cly(s), kYearCap);
    if (r1 < r0)
        return;
    const int m = r1 - r0 + 1;
    core::Vec1<double> xs(m), ys(m);
    core::Vec1<int> c(m);
    for (int i = 1; i <= m; ++i) {
        xs(i) = cfy(1) + r0 + i - 2;
        ys(i) = crn(r0 + i - 1, s);
        c(i) = num(r0 + i - 1, s);
    }
    gfx::setclr(kClassColour[s - 3]);
    crcsutil::thickthin(m, xs, ys, c, 6);
}

// Class slot s's name above the panel's frame.
void class_label(int s) {
    gfx::setclr(kClassColour[s - 3]);
    gfx::messag(core::rtrim(wnam(s)), grl + 300 * (s - 2), grt - 40);
}

} // namespace

// Integer division makes each step start on a multiple of 400: 399 gives 1, 400 gives 2, and 2000
// or more stays at 6. Ages below 1 have to be dropped by the caller, as -400 would give 0.
int age_class(int age) { return std::min(age / 400, 5) + 1; }

void bbb_alt8() {
    data.alt8_ready = false;
    study::set_path(1, kSiteFiles[0]);
    study::set_label(5, "DLH");
    if (!study::read_group(kSet, {kSiteFiles[0]}))
        return;
    // Emptied only once the group is read: a refused run leaves an earlier report.
    study::write_lines("zzz.prn", {});
    // These options have to stand before stand::detrend runs; idt is -2 here where the other two
    // studies use 60.
    sfo = 2;
    idt = -2;
    src = 2;
    srcno = 4;
    cf = 1;
    stand::detrend();
    core::Vec1<int> alt(kSeriesCap), has(kSeriesCap);
    read_alt(kSiteFiles[0], 1, nc, alt, has);
    int without = 0, ageless = 0;
    for (int i = 1; i <= nc; ++i) {
        okc(i, 20) = has(i);
        crn(i, 20) = has(i) == 1 ? alt(i) : 0.0;
        without += 1 - has(i);
        ageless += ly(i) - pth(i) < 1;
    }
    if (without > 0)
        stand::out_err(core::fmt_i(without, 1) + " trees without altitude are left out");
    if (ageless > 0)
        stand::out_err(core::fmt_i(ageless, 1) + " trees of no age are left out");
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // The spline is written over its own input, so slot 1 holds the smoothed curve from here on
    // and the yearly values are gone.
    if (n > 0)
        stand::splinet(n, core::Span1<const double>(crn.column(1), n), 100,
                       core::Span1<double>(crn.column(1), n));
    const char* ages[6] = {"Age 1-399",     "Age 400-799",   "Age 800-1199",
                           "Age 1200-1599", "Age 1600-1999", "Age 2000+"};
    for (int c = 1; c <= 6; ++c)
        study::set_label(19 + c, ages[c - 1]);
    data.alt8_ready = true;
}

void bbb_alt8d() {
    if (!data.alt8_ready)
        return;
    constexpr int kFrom = -2000, kTo = 2000;
    constexpr int kAgeColour[7] = {0, 15, 10, 2, 9, 12, 5};
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 840;
    gfx::name("Altitude", "Y");
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    gfx::labels("FLOAT", "Y");
    // The slot's rows within -2000 to 2000.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    const int r0 = std::max(kFrom - cfy(1) + 1, 1), r1 = std::min(kTo - cfy(1) + 1, n);
    const int p = r1 - r0 + 1;
    if (p >= 1)
        stand::plot_trees(p, core::Span1<const int>(num.column(1) + (r0 - 1), p));
    crcsutil::zibbox(kFrom, kTo, 3550, 4200);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::linwid(1);
    gfx::height(22);
    gfx::setclr(15);
    if (p >= 1) {
        core::Vec1<double> xs(p), ys(p);
        for (int i = 1; i <= p; ++i) {
            xs(i) = cfy(1) + r0 + i - 2;
            // Puts the index on the altitude axis of 3550 to 4200: an index of 1.0 is drawn at
            // 3650, 1.5 at 3800.
            ys(i) = 300.0 * crn(r0 + i - 1, 1) + 3350.0;
        }
        gfx::curve(&xs(1), &ys(1), p);
    }
    for (int i = 1; i <= nc; ++i) {
        const int age = ly(i) - pth(i);
        if (okc(i, 20) != 1 || age < 1)
            continue;
        gfx::setclr(kAgeColour[age_class(age)]);
        // A pith before the figure's first year is drawn on the left edge: -2150 goes to -2000.
        gfx::rlcirc(std::max(pth(i), kFrom), crn(i, 20), 8.0);
    }
    for (int c = 1; c <= 6; ++c) {
        gfx::setclr(kAgeColour[c]);
        gfx::messag(core::rtrim(wnam(19 + c)), grl + 300 * c, grt - 45);
    }
    gfx::endgrf();
    gfx::setclr(15);
}

// The divisor is n / 4 rounded up, so the last class takes the shortfall: 101 trees give 26, 26,
// 26 and 23, and 9 give 3, 3, 3 and 0. n has to be at least 1, or the divisor is 0; bbb_alt2 calls
// this only inside its loop over ranked trees.
int alt_class(int j, int n) { return (j - 1) / ((n + 3) / 4) + 1; }

void bbb_alt2() {
    data.alt2_ready = false;
    std::vector<std::string> report;
    for (int k = 1; k <= 4; ++k) {
        study::set_path(k, kSiteFiles[k - 1]);
        study::set_label(k + 4, kSiteLabels[k - 1]);
        report.push_back(core::rtrim(cnam(k)) + "  " + kSiteLabels[k - 1]);
    }
    // read_more adds to what the store holds, so it starts empty here.
    study::empty_store();
    core::Vec1<int> alt(kSeriesCap), has(kSeriesCap);
    for (int k = 1; k <= 4; ++k) {
        const int first = nc + 1;
        if (!study::read_more(kSet, {kSiteFiles[k - 1]}))
            return;
        read_alt(kSiteFiles[k - 1], first, nc, alt, has);
    }
    crcsutil::det_default();
    sfo = 2;
    idt = 60;
    cf = 1;
    stand::detrend();
    const int n = std::clamp(cyr(1), 0, kYearCap);
    int ranked = 0;
    for (int i = 1; i <= nc; ++i) {
        okc(i, 20) = has(i);
        crn(i, 20) = has(i) == 1 ? alt(i) : 0.0;
        // Trees with an altitude are packed into rows 1 to ranked of slot 21, each with its series
        // number, since the sort works on a gapless run.
        if (has(i) == 1) {
            ++ranked;
            crn(ranked, 21) = alt(i);
            num(ranked, 21) = i;
        }
    }
    if (ranked < nc)
        stand::out_err(core::fmt_i(nc - ranked, 1) + " trees without altitude are left out");
    core::Vec1<int> at(ranked), series(ranked);
    stand::pair_sort(ranked, core::Span1<double>(crn.column(21), ranked), at);
    // at(j) is the packed position of the tree now ranked j: altitudes 3812, 3900, 3300 give 3, 1,
    // 2. The series numbers go through a copy, as writing straight into slot 21 would overwrite
    // entries still to be read.
    for (int j = 1; j <= ranked; ++j)
        series(j) = num(at(j), 21);
    for (int j = 1; j <= ranked; ++j)
        num(j, 21) = series(j);
    for (int s = 3; s <= 6; ++s) {
        for (int j = 1; j <= n; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
        cfy(s) = n + 1; // none yet
        cly(s) = 0;
    }
    const int q = (ranked + 3) / 4;
    for (int j = 1; j <= ranked; ++j) {
        const int t = num(j, 21), s = alt_class(j, ranked) + 2;
        const int r0 = fy(t) - cfy(1) + 1, r1 = r0 + yr(t) - 1;
        for (int k = 1; k <= yr(t); ++k) {
            const int r = r0 + k - 1, a = ad(t) + k - 1;
            if (r < 1 || r > n || xok(a) != 1)
                continue;
            // Where the chronology is 0 the ring adds 0 but is still counted. dx itself stays
            // undivided, unlike in bbb_alt9.
            crn(r, s) += crn(r, 1) != 0.0 ? dx(a) / crn(r, 1) : 0.0;
            num(r, s) += 1;
        }
        cfy(s) = std::min(cfy(s), r0);
        cly(s) = std::max(cly(s), r1);
        report.push_back(core::pad(core::cut(nam(t), 8), 8) + core::fmt_i(t, 5) + core::fmt_i(s, 5) +
                         core::fmt_i(q, 5) + core::fmt_i(j, 5) + core::fmt_i(alt(t), 8));
    }
    // A count of 1 is already its own mean and 0 must not divide.
    for (int s = 3; s <= 6; ++s)
        for (int j = 1; j <= n; ++j)
            if (num(j, s) > 1)
                crn(j, s) /= num(j, s);
    report.push_back("  year   num     CRN    SDev");
    for (int j = 1; j <= n; ++j) {
        std::string line = core::fmt_i(cfy(1) + j - 1, 6) + core::fmt_i(num(j, 1), 6) +
                           core::fmt_f(crn(j, 1), 9, 3) + core::fmt_f(xcsd(j, 12), 9, 3);
        for (int s = 3; s <= 6; ++s)
            line += core::fmt_f(crn(j, s), 9, 3);
        report.push_back(line);
    }
    study::write_lines("zzz.prn", report);
    data.alt2_ready = true;
}

void bbb_alt2d() {
    if (!data.alt2_ready)
        return;
    for (int c = 0; c < 4; ++c)
        study::set_label(c + 3, kClassLabels[c]);
    const int n = std::clamp(cyr(1), 0, kYearCap);
    grl = 200;
    grr = 2700;
    // Each panel's class names above its frame, where no curve or grid line runs: the panels
    // stand 70 apart, the names under the ticks of the one before.
    for (int p = 1; p <= 5; ++p) {
        grt = 140 + 350 * (p - 1);
        grb = grt + 280;
        const bool last = p == 5;
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels("FLOAT", "Y");
        gfx::name("Index Values", "Y");
        const int depth = p == 1 ? 1 : p + 1;
        if (n > 0)
            stand::plot_trees(n, core::Span1<const int>(num.column(depth), n));
        frame(cfy(1), cly(1), 0.3, 1.7);
        for (int s = 3; s <= 6; ++s)
            if (p == 1 || s == p + 1) {
                class_curve(s);
                class_label(s);
            }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

void bbb_alt9() {
    data.alt9_ready = false;
    study::set_path(1, kDlh);
    study::set_path(2, kGm);
    crcsutil::det_default();
    if (!study::read_group(kSet, {kDlh}))
        return;
    // Series 1 to m are DLH; those read after it are GM and get their altitude from the constant.
    const int m = nc;
    core::Vec1<int> alt(kSeriesCap), has(kSeriesCap);
    read_alt(kDlh, 1, m, alt, has);
    if (!study::read_more(kSet, {kGm}))
        return;
    int without = 0;
    for (int i = 1; i <= nc; ++i) {
        if (i > m) {
            alt(i) = kGmAltitude;
            has(i) = 1;
        }
        without += 1 - has(i);
    }
    if (without > 0)
        stand::out_err(core::fmt_i(without, 1) + " trees without altitude are left out");
    sfo = 2;
    idt = 60;
    cf = 1;
    stand::detrend();
    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (int s : {2, 3})
        for (int j = 1; j <= n; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
    for (int i = 1; i <= nc; ++i) {
        // Exactly 3800 counts as low. A tree without altitude gets a slot too, but the has test
        // below keeps it out of the sums.
        const int s = alt(i) > kHighAbove ? 2 : 3, r0 = fy(i) - cfy(1) + 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int r = r0 + k - 1, a = ad(i) + k - 1;
            if (r < 1 || r > n || xok(a) != 1)
                continue;
            // The index replaces the value in dx because the correlations below read it from
            // there; a second pass would divide twice.
            dx(a) = crn(r, 1) != 0.0 ? dx(a) / crn(r, 1) : 0.0;
            if (has(i) == 1) {
                crn(r, s) += dx(a);
                num(r, s) += 1;
            }
        }
    }
    for (int s : {2, 3})
        for (int j = 1; j <= n; ++j)
            if (num(j, s) > 1)
                crn(j, s) /= num(j, s);
    std::vector<std::string> report = {"  year   num     CRN    SDev"};
    for (int i = 1; i <= nc; ++i) {
        okc(i, 20) = has(i);
        crn(i, 20) = crn(i, 21) = 0.0;
        const int r0 = fy(i) - cfy(1) + 1;
        // stand::cov walks yr(i) consecutive rows, so a tree has to lie wholly within the
        // chronology to be correlated and reported.
        if (has(i) != 1 || r0 < 1 || r0 + yr(i) - 1 > n)
            continue;
        double r = 0.0;
        // A high tree is part of the mean it is compared with; its own share is not taken out.
        stand::cov(core::Span1<const double>(&dx(ad(i)), yr(i)),
                   core::Span1<const double>(crn.column(2) + (r0 - 1), yr(i)), yr(i), r);
        crn(i, alt(i) > kHighAbove ? 20 : 21) = r;
        report.push_back(core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(alt(i), 6) +
                         core::fmt_f(crn(i, 20), 7, 2) + core::fmt_f(crn(i, 21), 7, 2));
    }
    study::write_lines("zzz.prn", report);
    data.alt9_ready = true;
}

void bbb_alt9d() {
    if (!data.alt9_ready)
        return;
    panel(140, 2, false);
    panel(610, 3, true); // 70 below the first: its legends under the first panel's ticks
}

} // namespace china
