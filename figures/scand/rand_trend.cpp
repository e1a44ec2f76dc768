/*
 * Builds four synthetic tree sets around a known linear trend, standardises each one twice and
 * draws how much of the trend survives. rcfig04 does the computing: for each variant hb_rand
 * overwrites the tree store, two detrend runs follow, and their chronologies and curves are kept
 * in separate slots of the shared bank. The store holds only the last set afterwards, so rcfig04d
 * and rcsm04d work from the slots alone. Both draw nothing until rcfig04 has finished and set
 * rand_ready.
 */
#include "figures/scand/rand_trend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "core/rng.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

namespace {

using namespace detdata;

constexpr unsigned kSeed = 10;
constexpr int kAges = 500; // the age axis table of the curve figure

struct Variant {
    int trees, span;
    double amplitude;
    const char* name;
};
// Variants 1 and 2, like 3 and 4, differ only in the sign of the amplitude. The living pair
// carries the same two names as the sub-fossil pair, so the name alone does not identify a
// variant.
const Variant kVariants[] = {{81, 1000, 0.5, "randb81dn.raw"},
                             {81, 1000, -0.5, "randb81up.raw"},
                             {30, 400, 0.5, "randb81dn.raw"},
                             {30, 400, -0.5, "randb81up.raw"}};

// The midpoint uses integer division: span 1000 gives 500, so with amplitude 0.5 the trend is
// 1.2495 in year 1, exactly 1 in year 500 and 0.75 in year 1000.
double trend(const Variant& v, int t) { return 1.0 + ((v.span + 1) / 2 - t) * v.amplitude / v.span; }

// Rows 1..n of slot s against xs(1..n), from row `from`.
void slot_curve(const core::Vec1<double>& xs, int s, int from, int n) {
    // A line needs two points, so a slot with fewer rows from `from` on draws nothing; this also
    // covers n = 0.
    if (n >= from + 1)
        gfx::curve(xs.data() + (from - 1), crn.column(s) + (from - 1), n - from + 1);
}

// The range of an RCS-curve panel: 0.7 to 1.3, widened in steps of 0.1 to hold rows from..n of
// slots s and s + 1 3 page units clear of the edges of its `height`.
study::YRange curve_range(int s, int from, int n, int height) {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (const int k : {s, s + 1})
        for (int r = from; r <= n; ++r)
            if (std::isfinite(crn(r, k))) {
                lo = any ? std::min(lo, crn(r, k)) : crn(r, k);
                hi = any ? std::max(hi, crn(r, k)) : crn(r, k);
                any = true;
            }
    return any ? study::fit_range({0.7, 1.3}, lo, hi, 0.1, 3.0 / height) : study::YRange{0.7, 1.3};
}

const int kTops[] = {140, 500, 920, 1280};
const int kBottoms[] = {490, 850, 1270, 1630};
const char* const kTitles[] = {"a) Sub-Fossil Negative Slope", "b) Sub-Fossil Positive Slope",
                               "c) Living Tree Negative Slope", "d) Living Tree Positive Slope"};

// Frame of panel p (0 to 3) over x1..x2, depths first on panels a and c.
void rand_trend_frame(int p, int x1, int x2, double lo, double hi, const char* yname, const char* xname,
                      int depth_slot, int n) {
    grl = 200;
    grr = 2000;
    grt = kTops[p];
    grb = kBottoms[p];
    if (depth_slot > 0)
        stand::plot_trees(n, core::Span1<const int>(num.column(depth_slot), std::max(n, 1)));
    // Only the lower panel of each pair carries year or age numbers; the 70 units between panels b
    // and c leave room for them.
    const bool numbered = p == 1 || p == 3;
    gfx::labels(numbered ? "FLOAT" : "NONE", "X");
    gfx::name(p == 3 ? xname : "", "X");
    // An axis of at least one unit keeps the box from having zero width when the slot has one row
    // or none.
    gfx::name(p == 0 ? yname : "", "Y");
    // Panels b and d stand 10 under a and c: their top labels would touch those floors.
    crcsutil::zibbox(x1, std::max(x2, x1 + 1), lo, hi, 0.0, numbered ? crcsutil::kBoxLabel : 0.0);
    study::panel_grid(1);
}

} // namespace

void hb_rand(int v) {
    if (v < 1 || v > 4)
        return;
    const Variant& w = kVariants[v - 1];
    core::Rng rng(kSeed);
    nc = w.trees;
    study::set_label(20, w.name);
    for (int t = 1; t <= w.span; ++t)
        crn(t, v) = trend(w, t);
    int at = 1;
    for (int i = 1; i <= nc; ++i) {
        fy(i) = 10 * (i - 1) + 1;
        // Sub-fossil trees have 200 rings each, the last of 81 covering years 801 to 1000. Living
        // trees all end in the final year, so they shorten from 400 rings to 110 for tree 30.
        ly(i) = v <= 2 ? fy(i) + 199 : w.span;
        yr(i) = ly(i) - fy(i) + 1;
        // With the pith in the year before the first ring, that ring has age 2, so a 200-ring tree
        // reaches age 201 and no ring has age 1.
        pth(i) = fy(i) - 1;
        nam(i) = core::pad("Tree" + core::fmt_i(i, 2), 12);
        pthr(i) = 0.1;
        tre(i) = i;
        ad(i) = at;
        for (int j = 1; j <= yr(i); ++j) {
            // The trend follows the calendar year, not ring age, so it is common to all trees.
            // Tree 2 of variant 1 starts in year 11 at 1.2445, and noise of up to 5 % puts that
            // ring between about 1.182 and 1.307.
            x(at + j - 1) = trend(w, fy(i) + j - 1) * (9.5 + rng.uniform()) / 10.0;
            xok(at + j - 1) = 1;
        }
        at += yr(i);
    }
    // One entry past the last tree marks the end of the ring data.
    ad(nc + 1) = at;
}

void rcfig04() {
    data.rand_ready = false;
    crcsutil::det_default();
    idt = -2;
    cf = 4;
    for (int v = 1; v <= 4; ++v) {
        hb_rand(v);
        for (int pass = 1; pass <= 2; ++pass) {
            // Starting from 4, the counter gives variant v slots 3 + 2v and 4 + 2v: 5 and 6 for
            // the first, 11 and 12 for the last.
            ++cf;
            sfo = pass;
            stand::detrend();
            // The next run overwrites the curve table, so its column 12 is copied at once, cut to
            // the rows both tables can hold.
            const int s = cf + 20, ages = std::clamp(sly(12), 0, std::min(kClassCap, kYearCap));
            for (int a = 1; a <= ages; ++a) {
                crn(a, s) = mval(a, 12);
                num(a, s) = mcnt(a, 12);
            }
            if (pass == 1)
                cyr(s) = ages;
        }
        // The trend rescaled to a mean of 1 weighted by the signal-free chronology's depth.
        double sum = 0.0, weight = 0.0;
        // cf still names the signal-free run here. In a living set depth grows towards the end, so
        // a falling trend has a weighted mean below 1 and the division raises it.
        for (int t = 1; t <= std::clamp(cyr(cf), 0, kYearCap); ++t) {
            sum += num(t, cf) * crn(t, v);
            weight += num(t, cf);
        }
        if (weight > 0.0 && sum != 0.0)
            for (int t = 1; t <= std::clamp(cyr(cf), 0, kYearCap); ++t)
                crn(t, v) /= sum / weight;
    }
    data.rand_ready = true;
}

void rcfig04d() {
    if (!data.rand_ready)
        return;
    struct Look {
        int years, trend, simple;
        double lo, hi;
    };
    // Panels b and d take their years from slots 5 and 9 because both variants of a pair cover the
    // same years.
    const Look looks[] = {
        {5, 1, 5, 0.7, 1.3}, {5, 2, 7, 0.7, 1.3}, {9, 3, 9, 0.8, 1.4}, {9, 4, 11, 0.65, 1.2}};
    for (int p = 0; p < 4; ++p) {
        const Look& l = looks[p];
        const int n = std::clamp(cyr(l.years), 0, kYearCap);
        core::Vec1<double> xs(std::max(n, 1));
        for (int r = 1; r <= n; ++r)
            xs(r) = cfy(l.years) + r - 1;
        rand_trend_frame(p, cfy(l.years), cfy(l.years) + n - 1, l.lo, l.hi, "Index Value",
                         "Nominal Calendar Year", p == 0 || p == 2 ? l.years : 0, n);
        gfx::setclr(15);
        slot_curve(xs, l.trend, 1, n);
        gfx::setclr(9);
        slot_curve(xs, l.simple, 1, n);
        gfx::setclr(12);
        slot_curve(xs, l.simple + 1, 1, n);
        if (p == 0) {
            gfx::setclr(15);
            gfx::messag("Expected Trend", grl + 1450, grt - 45);
            gfx::setclr(9);
            gfx::messag("Simple RCS Chronology", grl + 20, grt - 45);
            gfx::setclr(12);
            gfx::messag("Signal-free RCS Chronology", grl + 720, grt - 45);
        }
        gfx::setclr(15);
        gfx::messag(kTitles[p], grl + 600, grt + 30);
        gfx::endgrf();
    }
}

void rcsm04d() {
    if (!data.rand_ready)
        return;
    core::Vec1<double> ages(kAges + 1);
    for (int a = 1; a <= kAges + 1; ++a)
        ages(a) = a;
    for (int p = 0; p < 4; ++p) {
        const int s = 25 + 2 * p;
        const int n = std::clamp(cyr(s), 0, kAges);
        // Row 2 is the first age with rings, so range and curves both start there.
        const study::YRange y = curve_range(s, 2, n, kBottoms[p] - kTops[p]);
        rand_trend_frame(p, 1, p == 3 ? n + 1 : n, y.lo, y.hi, "Ring Width", "Ring Age",
                         p == 0 || p == 2 ? s : 0, n);
        gfx::setclr(9);
        slot_curve(ages, s, 2, n);
        gfx::setclr(12);
        slot_curve(ages, s + 1, 2, n);
        if (p == 0) {
            gfx::setclr(9);
            gfx::messag("Simple RCS Curve", grl + 100, grt - 45);
            gfx::setclr(12);
            gfx::messag("Signal-free RCS Curve", grl + 800, grt - 45);
        }
        gfx::setclr(15);
        gfx::messag(kTitles[p], grl + 600, grt + 30);
        gfx::endgrf();
    }
}

} // namespace scand
