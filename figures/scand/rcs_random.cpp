/*
 * Builds a synthetic tree population that carries a known sine, standardises it in several ways
 * and draws how much of the sine comes back. A study (rcs_fig12 or rcs_fig14) has prepare detrend
 * the Yamal trees and write the signal, has rcs_randsf replace the stored trees, then calls run
 * once per chronology. Data passes between the steps through the global store: bank slots, curve
 * tables and frame edges. data.sine_ready links a study to its drawings: it is 0 until the study
 * succeeds, then 12 or 14, and a drawing routine returns at once unless it finds its own number.
 */
#include "figures/scand/rcs_random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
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

namespace {

using namespace detdata;

constexpr std::string_view kRcsRandomYamal = "../../raw/yam/yml-all.raw";
constexpr double kPi = 3.1415926535897936;
constexpr int kNoAdjust = 1, kMeanSingle = 3; // tree adjustment codes (gtr)

// The Yamal trees with their signal-free values, the signal in slots 99 and 100; the variant's
// tree adjustment and title. False when the Yamal file could not be read.
bool prepare(int variant) {
    // The defaults go in first so that the settings after them stand. The detrending below
    // supplies the signal-free values in fx that rcs_randsf copies, so it has to run before the
    // population replaces the trees.
    crcsutil::det_default();
    idt = -2;
    sfo = 2;
    src = 1;
    srcno = 2;
    if (!study::read_group(kScandSet, {kRcsRandomYamal}))
        return false;
    cf = 2;
    stand::detrend();
    for (int t = 1; t <= kPopYears; ++t) {
        // One cycle takes 2000 years and swings 0.2 about 1: t = 500 gives 1.2, t = 1000 gives 1.0
        // and t = 1500 gives 0.8.
        crn(t, 99) = 1.0 + std::sin(t * kPi / 1000.0) / 5.0;
        crn(t, 100) = crn(t, 99);
    }
    // Variant 0, passed by rcs_fig14, skips this block, so slot 20 keeps its earlier title.
    if (variant == 1 || variant == 2) {
        gtr = variant == 1 ? kNoAdjust : kMeanSingle;
        study::set_path(20, variant == 1 ? "Sine Wave and Ratios with Mean Loss"
                                         : "Sine Wave and Ratios with Mean Single");
    }
    return true;
}

// cf selects the bank slot that receives the chronology; src, srcno, idt and idb have to be set
// before the call.
void run(int slot) {
    cf = slot;
    stand::detrend();
}

int rows9() { return std::clamp(cyr(9), 0, kYearCap); }

// The x values of a curve panel: the years of slot 9, or ages 1..n.
core::Vec1<double> axis(int first, int n) {
    core::Vec1<double> xs(std::max(n, 1));
    for (int r = 1; r <= n; ++r)
        xs(r) = first + r - 1;
    return xs;
}

void curve(const core::Vec1<double>& xs, core::Span1<const double> y, int n) {
    if (n >= 2)
        gfx::curve(xs.data(), y.data(), n);
}

// A calendar-year panel from grt to grb: depths of slot 9 when asked, the frame and grid.
void year_frame(int top, int bottom, bool numbered, bool depths, double lo, double hi,
                std::string_view yname) {
    const int n = rows9();
    // These edges are globals that signal_and and the captions read later, so the frame has to be
    // set up before the curves.
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
    if (depths)
        stand::plot_trees(n, core::Span1<const int>(num.column(9), std::max(n, 1)));
    gfx::labels(numbered ? "FLOAT" : "NONE", "X");
    gfx::name(numbered ? "Calendar Year" : "", "X");
    gfx::name(yname, "Y");
    // The right edge lies at least one year past the left, so a one-year slot still gives the axis
    // some width.
    crcsutil::zibbox(cfy(9), std::max(cly(9), cfy(9) + 1), lo, hi);
    study::panel_grid(1);
}

// The signal in colour 12 and slot s in colour 15 over slot 9's rows; the panel's caption.
void signal_and(int s, const char* caption) {
    const int n = rows9();
    const core::Vec1<double> xs = axis(cfy(9), n);
    gfx::setclr(12);
    core::Vec1<double> sig(std::max(n, 1));
    // The signal has row t for year t, while slot s is drawn with its row 1 at year cfy(9). With
    // cfy(9) = 501, point 1 takes signal row 501.
    for (int r = 1; r <= n; ++r)
        sig(r) = crn(std::clamp(cfy(9) + r - 1, 1, kYearCap), kSignalSlot);
    curve(xs, sig, n);
    gfx::setclr(15);
    curve(xs, study::slot_values(s), n);
    gfx::messag(caption, grl + 600, grt + 30);
}

// The age panel of the three RCS curves: counts of curve 12, then curves in the given colours.
void age_panel(int top, int bottom, const int (&colours)[3]) {
    const int n = std::clamp(sly(12), 0, kClassCap);
    grl = 200;
    grr = 2000;
    grt = top;
    grb = bottom;
    stand::plot_trees(n, core::Span1<const int>(mcnt.column(12), std::max(n, 1)));
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    gfx::name("Ring Width", "Y");
    crcsutil::zibbox(1, std::max(n, 2), 0.0, 1.8);
    study::panel_grid(1);
    const core::Vec1<double> xs = axis(1, n);
    for (int c = 1; c <= 3; ++c) {
        gfx::setclr(colours[c - 1]);
        curve(xs, core::Span1<const double>(mval.column(c), std::max(n, 1)), n);
    }
    gfx::setclr(15);
}

} // namespace

bool rcs_randsf(int ntree, int nyear, int slot, core::Rng& rng) {
    const int sources = nc;
    // ntree + 1 is tested because the yearly accumulator below starts at 1 and can yield one extra
    // tree.
    if (sources < 1 || ntree < 0 || ntree + 1 > kSeriesCap || nyear < 1 || nyear > kYearCap || slot < 1 ||
        slot > kSlots) {
        stand::out_err("No source trees or too many trees or years for the synthetic population");
        return false;
    }
    // Work copies: the population overwrites the store they come from.
    core::Vec1<int> sfy(sources), syr(sources), spth(sources), sad(sources);
    core::Vec1<double> spr(sources);
    for (int i = 1; i <= sources; ++i) {
        sfy(i) = fy(i);
        syr(i) = yr(i);
        spth(i) = pth(i);
        spr(i) = pthr(i);
        sad(i) = ad(i);
    }
    // Copied at full length because sad(s) keeps pointing at a source's old position in fx.
    core::Vec1<double> sfx(kRingCap);
    for (int i = 1; i <= kRingCap; ++i)
        sfx(i) = fx(i);

    core::Vec1<double> u(ntree + 1);
    for (int k = 1; k <= ntree + 1; ++k)
        u(k) = rng.uniform();
    // Rounding gives the first and last source half the share of the others. With 5 sources, u =
    // 0.1 gives lround(0.4) = 0, so source 1; u = 0.3 gives lround(1.2) = 1, so source 2.
    core::Vec1<int> source(ntree + 1);
    for (int k = 1; k <= ntree + 1; ++k)
        source(k) = 1 + static_cast<int>(std::lround(u(k) * (sources - 1)));

    // Check the count and the rings before the store is touched.
    const double rate = static_cast<double>(ntree) / nyear;
    // Carries the fraction of a tree from year to year. With 4400 trees over 4000 years the rate
    // is 1.1: year 1 reaches 2.1 and starts 2 trees, year 2 reaches 1.2 and starts 1. No tree
    // starts in the last 60 years, so 4335 are made.
    double a = 1.0;
    long long rings = 0;
    int made = 0;
    core::Vec1<int> per_year(std::max(nyear - 60, 0));
    for (int t = 1; t <= nyear - 60; ++t) {
        a += rate;
        const int m = static_cast<int>(a);
        a -= m;
        per_year(t) = m;
        for (int j = 0; j < m; ++j) {
            // Stops before source(made) is read past its end; made stays over the limit, so the
            // check after the loops refuses the population.
            if (++made > ntree + 1 || made > kSeriesCap)
                break;
            rings += syr(source(made));
        }
    }
    if (made > ntree + 1 || made > kSeriesCap || rings + 1 > kRingCap) {
        stand::out_err("The synthetic population exceeds the store: " + core::fmt_i(made, 0) + " trees, " +
                       core::fmt_i(rings, 0) + " rings");
        return false;
    }

    nc = 0;
    int at = 1;
    for (int t = 1; t <= nyear - 60; ++t)
        for (int j = 0; j < per_year(t); ++j) {
            const int k = ++nc, s = source(k);
            yr(k) = syr(s);
            // A tree too long for the years left is moved back to end in nyear: 300 rings in 4000
            // years start no later than 3701.
            fy(k) = std::min(t, nyear - yr(k) + 1);
            ly(k) = fy(k) + yr(k) - 1;
            // Keeps the source's gap between pith and first ring: 1010 and 1003 become 501 and 494
            // for a new start in 501.
            pth(k) = fy(k) - sfy(s) + spth(s);
            pthr(k) = spr(s);
            ad(k) = at;
            for (int r = 0; r < yr(k); ++r) {
                const int y = std::clamp(fy(k) + r, 1, kYearCap);
                x(at + r) = crn(y, slot) * sfx(sad(s) + r);
                xok(at + r) = 1;
            }
            at += yr(k);
        }
    // Closing offset, one past the last ring, so that ad(k + 1) - ad(k) equals yr(k) for the last
    // tree too.
    ad(nc + 1) = at;
    return true;
}

void rcs_fig12(int variant) {
    data.sine_ready = 0;
    if (variant != 1 && variant != 2) {
        stand::out_err("Synthetic population: variant " + core::fmt_i(variant, 0) + " is neither 1 nor 2");
        return;
    }
    if (!prepare(variant))
        return;
    // The fixed seed gives both variants, and rcs_fig14, the same draws and so the same
    // population.
    core::Rng rng(97);
    if (!rcs_randsf(kPopTrees, kPopYears, kSignalSlot, rng))
        return;
    src = 1;
    srcno = 1;
    run(9);
    // The three-curve run has to follow the one- and two-curve runs, because the age panel draws
    // the curves it leaves behind.
    src = 2;
    srcno = 2;
    run(11);
    srcno = 3;
    run(13);
    idb = 1;
    idt = 0;
    run(15);
    // Set last, so a study that stopped early leaves nothing to draw. Both rcs_fig12d and
    // rcs_fig13d accept 12.
    data.sine_ready = 12;
}

void rcs_fig14() {
    data.sine_ready = 0;
    if (!prepare(0))
        return;
    core::Rng rng(97);
    if (!rcs_randsf(kPopTrees, kPopYears, kSignalSlot, rng))
        return;
    src = 2;
    srcno = 3;
    run(13);
    data.sine_ready = 14;
}

void rcs_fig12d() {
    if (data.sine_ready != 12)
        return;
    year_frame(140, 540, false, true, 0.7, 1.35, "Index Value");
    signal_and(9, "a) One_curve RCS");
    gfx::messag(cnam(20), grl + 500, grt - 45);
    gfx::endgrf();
    year_frame(550, 950, false, false, 0.7, 1.35, "Index Value");
    signal_and(11, "b) Two_curve RCS");
    gfx::endgrf();
    year_frame(960, 1360, false, false, 0.7, 1.35, "Index Value");
    signal_and(13, "c) Three_curve RCS");
    gfx::endgrf();
    // The lowest of the stacked panels carries the year labels. Its range differs because it shows
    // ring widths, not indices about 1.
    year_frame(1370, 1770, true, false, 0.3, 1.2, "Ring Width");
    const int n = rows9();
    gfx::setclr(15);
    curve(axis(cfy(9), n), study::slot_values(15), n);
    gfx::messag("d) Mean Ring Width", grl + 600, grt + 30);
    gfx::endgrf();
}

void rcs_fig13d() {
    if (data.sine_ready != 12)
        return;
    year_frame(140, 540, false, true, 0.7, 1.35, "Index");
    signal_and(9, "a) One_curve RCS");
    gfx::messag(cnam(20), grl + 500, grt - 45);
    gfx::endgrf();
    year_frame(550, 950, false, false, 0.7, 1.35, "Index");
    signal_and(11, "b) Two_curve RCS");
    gfx::endgrf();
    year_frame(960, 1360, true, false, 0.7, 1.35, "Index");
    signal_and(13, "c) Three_curve RCS");
    gfx::endgrf();
    age_panel(1500, 1900, {12, 15, 9});
    gfx::messag("d) Three RCS Curves, Signal-free RCS", grl + 600, grt + 30);
    gfx::endgrf();
}

void rcs_fig14d() {
    if (data.sine_ready != 14)
        return;
    // Curves 2 and 3 swap colours compared with rcs_fig13d; this order has to match the legends
    // below.
    age_panel(140, 540, {12, 9, 15});
    const struct {
        int colour, at;
        const char* text;
    } legends[] = {
        {12, 100, "Slowest RCS Curve"}, {9, 700, "Middle RCS Curve"}, {15, 1300, "Fastest RCS Curve"}};
    for (const auto& l : legends) {
        gfx::setclr(l.colour);
        gfx::messag(l.text, grl + l.at, grt - 45);
    }
    gfx::setclr(15);
    gfx::messag("Three RCS Curves, Signal-free RCS", grl + 1000, grt + 30);
    gfx::endgrf();
}

} // namespace scand
