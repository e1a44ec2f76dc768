/*
 * Three studies of one ring-width file, each split into a calculation and a drawing. A calculation
 * lowers its ready flag, reads the file, standardises the rings, leaves its results in the shared
 * slot bank and raises the flag; the drawing returns at once while the flag is down. Two studies
 * gather the indices into yearly spreads, the third counts them into histograms. Options, ring
 * pool and slots are common to all three, so a drawing must follow its own calculation before
 * another study refills the slots.
 */
#include "figures/scand/yamal_indices.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/index_hist.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/common/year_spread.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

namespace {

using namespace detdata;

constexpr std::string_view kYamalYamal = "../../raw/yam/yml-all.raw";
constexpr study::CountRule kRule{4, 2}; // the grid from the first year of 4 or more rings
constexpr int kBins = study::kHistBins;
constexpr int kYamalSmooth = 60; // histogram smoothing, bins

// Row count for the drawing loops, held between 0 and the year capacity so that no loop leaves the
// bank.
int rows() { return std::clamp(cyr(1), 0, kYearCap); }

// Values of slot s as vertical bars from `base` at the years of slot 1, colour 7.
void yamal_bars(int s, int n, double base, int width) {
    gfx::linwid(width);
    gfx::setclr(7);
    for (int r = 1; r <= n; ++r)
        if (okc(r, s) == 1)
            gfx::rline(cfy(1) + r - 1, base, cfy(1) + r - 1, crn(r, s));
    // Back to the thin line, since the width would otherwise carry over to whatever is drawn next.
    gfx::linwid(1);
}

} // namespace

void yam_ptdev() {
    // Lowered before the read, so a failed read cannot leave the drawing enabled on old slots.
    data.ptdev_ready = false;
    study::set_path(1, kYamalYamal);
    study::set_label(21, "Yamal TRW");
    if (!study::read_group(kScandSet, {kYamalYamal}))
        return;
    study::rcs_options(1, true);
    // These follow rcs_options because they alter its setup: entry 65 runs the same call without
    // touching itn or ind.
    cf = 1;
    itn = 2;
    ind = 2;
    study::set_path(21, "a) One-curve RCS with Power Transform");
    stand::detrend();
    // Fills the spread slots from the indices in dx and returns the number of grid rows, 0 if no
    // year reaches 4 rings.
    const int n = study::year_spread(core::Span1<const double>(dx), kRule);
    for (int r = 1; r <= n; ++r) { // the ratio of deviation to mean is not part of this study
        crn(r, 5) = 0.0;
        okc(r, 5) = 0;
    }
    // An empty grid is reported but does not end the study; the flag is still raised.
    if (n == 0)
        stand::out_err(study::file_part(kYamalYamal) + " has no year with more than 3 rings");
    data.ptdev_ready = true;
}

void yam_ptdevd() {
    if (!data.ptdev_ready)
        return;
    const int n = rows();
    // The axis spans at least one year, even for a one-year chronology: 1715 to 1715 becomes 1715
    // to 1716.
    const int x1 = cfy(1), x2 = std::max(cly(1), cfy(1) + 1);
    grl = 200;
    grr = 2400;

    study::mean_index_panel("Index", 0.0, 1.99);
    gfx::linwid(1);

    struct Panel {
        int top, bottom, slot;
        const char* title;
    };
    const Panel panels[] = {{390, 620, 3, "b) S.Dev. by Calendar Year"},
                            {630, 860, 4, "c) S.Dev. Sorted on Index "}};
    for (const Panel& p : panels) {
        const bool last = p.slot == 4;
        grt = p.top;
        grb = p.bottom;
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::name("", "Y");
        // 10 under the panel before: a top label would touch its floor.
        crcsutil::zibbox(x1, x2, 0.0, 1.5, 0.0, crcsutil::kBoxLabel);
        // Bars are placed by row. For slot 4 the row is a rank, so the year with the lowest mean
        // index stands at the left edge.
        yamal_bars(p.slot, n, 0.0, 4);
        study::panel_grid(1);
        gfx::setclr(15);
        gfx::messag(p.title, grl + 900, grt + 30);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

void rc_fig10() {
    data.ucurve_ready = false;
    study::set_path(1, kYamalYamal);
    cf = 1;
    if (!study::read_group(kScandSet, {kYamalYamal}))
        return;
    // Resets the options before the passes, which set only those that differ from the defaults.
    crcsutil::det_default();
    const int p = pool_used();
    // Cleared one row beyond the bins, to 1001, so nothing from an earlier use of these slots
    // remains beside the new counts.
    for (int s = 10; s <= 15; ++s)
        for (int b = 1; b <= kBins + 1; ++b)
            crn(b, s) = 0.0;
    // Pass k leaves its chronology in slot k and its histogram in slot k + 11, so pass 1 fills
    // slot 12 and pass 4 slot 15. Options carry over from pass to pass: pass 3 keeps the RCS
    // setting of pass 2 and adds the power transform. The order therefore matters.
    for (int k = 1; k <= 4; ++k) {
        cf = k;
        if (k == 4) {
            // Replaces the indices in dx with p normal deviates, so this has to be the last pass.
            // Using the same p gives the normal curve the same total count as the others.
            study::normal_pool(p, core::Span1<double>(dx));
        } else {
            if (k == 1) {
                idt = 30;
            } else {
                idt = -2;
                src = srcno = 1;
            }
            if (k == 3) {
                itn = 2;
                ind = 2;
                sfo = 1;
            }
            stand::detrend();
        }
        study::tucurve_count(p, k + 11, core::Span1<double>(dx));
        core::Span1<double> h = core::Span1<double>::column(crn, k + 11, kBins);
        // Smoothed in place: the same column is input and output, and the raw counts are gone
        // afterwards.
        stand::splinet(kBins, h, kYamalSmooth, h);
    }
    data.ucurve_ready = true;
}

void rc_fig10d() {
    if (!data.ucurve_ready)
        return;
    // Bin centres in z units: bin 501 is 0, bin 1 is -5.0 and bin 1000 is 4.99. The axis from -3
    // to 3 thus shows bins 201 to 801.
    core::Vec1<double> xs(kBins);
    for (int b = 1; b <= kBins; ++b)
        xs(b) = (b - study::kHistZero) / 100.0;
    grl = 200;
    grt = 200;
    grr = 2200;
    grb = 1000;
    gfx::labels("FLOAT", "X");
    gfx::name("z-score", "X");
    gfx::name("Count of Values", "Y");
    // Counts of values: whole numbers on the axis; the range widened to the histograms' tails,
    // which fall to 0 in the empty bins.
    const study::YRange y = study::ucurve_range(xs.data(), kBins, 11, -3.0, 3.0, {1.0, 520.0}, grb - grt);
    gfx::labdig(-1, "Y");
    crcsutil::zibbox(-3, 3, y.lo, y.hi);
    // Restores one decimal for the axes drawn later.
    gfx::labdig(1, "Y");
    study::panel_grid(1);
    struct Curve {
        int slot, colour, at;
        const char* legend;
    };
    const Curve curves[] = {
        {13, 12, 50, "RCS Indices"}, {14, 11, 550, "RCS PTrans"}, {12, 9, 1050, "30yr Spline"}};
    for (const Curve& c : curves) {
        gfx::setclr(c.colour);
        gfx::curve(xs.data(), crn.column(c.slot), kBins);
        gfx::messag(c.legend, grl + c.at, grt - 40);
    }
    // The normal sample dashed: pieces joining bins b to b + 2 from bins 1, 6, ..., 996.
    gfx::setclr(15);
    for (int b = 1; b <= kBins - 4; b += 5)
        gfx::curve(xs.data() + (b - 1), crn.column(15) + (b - 1), 3);
    gfx::messag("RCS Normal", grl + 1550, grt - 40);
    gfx::endgrf();
}

void rc_fig11() {
    data.sdev_ready = false;
    if (!study::read_group(kScandSet, {kYamalYamal}))
        return;
    study::rcs_options(1, true);
    cf = 1;
    stand::detrend();
    const int n = study::year_spread(core::Span1<const double>(dx), kRule);
    const int first = cfy(1);

    // Normal scores: the ring of the i-th smallest index takes the i-th smallest deviate, over
    // every ring of the pool, present or missing.
    const int p = std::clamp(pool_used(), 0, kRingCap);
    study::normal_pool(p, core::Span1<double>(ax));
    if (p > 0) {
        core::Vec1<int> a(p), q(p);
        stand::quicksort(p, core::Span1<const double>(ax), core::Span1<int>(a));
        stand::quicksort(p, core::Span1<const double>(dx), core::Span1<int>(q));
        // a and q hold positions in ascending order of value, and neither source array is moved.
        // With indices 0.9, 1.4, 0.7, q is 3, 1, 2, so the smallest deviate goes to ring 3 and the
        // largest to ring 2.
        for (int i = 1; i <= p; ++i)
            tx(q(i)) = ax(a(i));
    }

    // Slots 11 and 12 start as accumulators for the sums and squares of the scores, so they must
    // be zero here.
    for (int s = 9; s <= 12; ++s)
        for (int r = 1; r <= n; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    for (int j = 1; j <= nc; ++j) {
        // Finds the series' rows on the grid and how many early rings fall before it. For 150
        // rings from 1700 to 1849 and a grid from 1715, rl is 135, rf is 1 and skip is 15, so row
        // 1 reads the 16th ring, that of 1715. A series ending before the grid has rl below 1 and
        // adds nothing.
        const int rl = ly(j) - first + 1;
        const int rf = std::max(1, rl - yr(j) + 1);
        const int skip = yr(j) - (rl - rf + 1);
        for (int r = rf; r <= std::min(rl, n); ++r) {
            const int at = ad(j) + skip + r - rf;
            // Missing rings received a score in the ranking but are left out of the yearly sums.
            if (at < 1 || at > p || xok(at) != 1)
                continue;
            crn(r, 11) += tx(at);
            crn(r, 12) += tx(at) * tx(at);
        }
    }
    for (int r = 1; r <= n; ++r) {
        // The divisor is the ring count year_spread left in slot 2, so the sums above must cover
        // the same present rings.
        const int c = num(r, 2);
        const double mean = c > 0 ? crn(r, 11) / c : 0.0;
        crn(r, 9) = mean;
        crn(r, 10) = c > 3 ? study::spread(crn(r, 11), crn(r, 12), c) : 0.0;
        okc(r, 9) = c > 0 ? 1 : 0;
        // Flagged even where the deviation was set to 0, so bars are drawn for those years too.
        okc(r, 10) = okc(r, 11) = 1;
    }
    if (n > 0) {
        // Sorts a copy of the means, so slot 9 stays in calendar order. order(i) is the row of the
        // i-th smallest mean. Slot 11 is overwritten with the ordered deviations, which is
        // possible only now that its sums have been used.
        core::Vec1<double> key(n);
        core::Vec1<int> order(n);
        for (int r = 1; r <= n; ++r)
            key(r) = crn(r, 9);
        stand::pair_sort(n, core::Span1<double>(key), core::Span1<int>(order));
        for (int i = 1; i <= n; ++i)
            crn(i, 11) = crn(order(i), 10);
    }
    // The drawing and the table take these slots on the same years as slot 1.
    for (int s = 9; s <= 11; ++s) {
        cfy(s) = cfy(1);
        cly(s) = cly(1);
        cyr(s) = n;
    }

    std::vector<std::string> lines;
    for (int r = 1; r <= n; ++r)
        lines.push_back(study::year_row(first + r - 1, num(r, 2), {crn(r, 9), crn(r, 10), crn(r, 11)}));
    study::write_lines("zzz.prn", lines);
    if (n == 0)
        stand::out_err(study::file_part(kYamalYamal) + " has no year with more than 3 rings");
    data.sdev_ready = true;
}

void rc_fig11d() {
    if (!data.sdev_ready)
        return;
    const int n = rows();
    const int x1 = cfy(1), x2 = std::max(cly(1), cfy(1) + 1);
    // At least one element long, even when the grid is empty.
    const core::Span1<const int> depth(num.column(2), std::max(n, 1));
    grl = 200;
    grr = 2000;
    struct Panel {
        int top, bottom, slot;
        double lo, hi, base;
        bool curve;
        const char* title;
    };
    const Panel panels[] = {
        {140, 390, 2, 0.1, 2.49, 0.0, true, "a) One-curve RCS Chronology"},
        {400, 640, 3, 0.0, 1.45, 0.0, false, "b) S.Dev Sorted by Calendar Year"},
        {660, 900, 4, 0.0, 1.45, 0.0, false, "c) S.Dev Sorted on Index"},
        {920, 1160, 5, 0.0, 1.45, 0.0, false, "d) S.Dev Scaled by Index"},
        {1180, 1430, 9, -1.99, 1.99, 0.0, true, "e) One-curve, Normal RCS Chronology"},
        {1440, 1680, 10, 0.0, 1.45, 0.001, false, "f) S.Dev Sorted by Calendar Year"},
        {1700, 1940, 11, 0.0, 1.45, 0.001, false, "g) S.Dev Sorted on Index"},
    };
    // The slot number also selects the axis texts: slot 11, the lowest panel, carries the year
    // axis, and slots 2 and 9 name their vertical axes.
    for (const Panel& p : panels) {
        const bool last = p.slot == 11;
        grt = p.top;
        grb = p.bottom;
        // Curve panels show the sample depth behind the chronology, so it is drawn before the
        // frame and the line.
        if (p.curve)
            stand::plot_trees(n, depth);
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name(last ? "Years" : "", "X");
        gfx::name(p.slot == 2 ? "Index" : p.slot == 9 ? "z-scores" : "", "Y");
        crcsutil::zibbox(x1, x2, p.lo, p.hi);
        if (!p.curve)
            yamal_bars(p.slot, n, p.base, 1);
        study::panel_grid(1);
        gfx::setclr(15);
        if (p.curve)
            study::rows_line(cfy(1), 1, n, study::slot_values(p.slot), study::slot_flags(p.slot));
        const bool padded = p.slot >= 3 && p.slot <= 5;
        // The z-scores fill their fixed range from floor to top, and the spreads' bars rise to
        // the top of theirs: those panels' titles stand right of their frames, beyond the count
        // scale. The chronology's title stands 12 below the top, clear of the grid line at 2.0
        // (51 below it).
        const bool beside = p.slot == 9 || !p.curve;
        gfx::messag(padded ? core::pad(p.title, 32) : std::string(p.title), beside ? grr + 150 : grl + 50,
                    grt + (beside    ? 27
                           : p.curve ? 12
                                     : 30));
        gfx::endgrf();
    }
}

} // namespace scand
