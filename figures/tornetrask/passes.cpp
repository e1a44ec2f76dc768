/*
 * Builds a chronology for each of two data sets, splits the detrended indices into a smooth part
 * and its remainder, and turns means and errors into units of the chronology's spread. torn_complp
 * drives this: for each set it reads, detrends, calls torn_comlp, for the second set also
 * torn_relative, and then rescales the slots in place. The order is fixed because the later steps
 * overwrite what the earlier ones read. torn_complpd draws from the finished slots and depends on
 * passes_ready.
 */
#include "figures/tornetrask/passes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

// The slots hold the results of a finished run (a run ended by missing data leaves none).
bool& passes_ready = data.passes_ready;

constexpr const char* kPassesTable = "S17.col";
constexpr const char* kPassesPaths[2] = {"../../raw/torn/S88G1112A.mxd", "../../raw/torn/alltrw.raw"};
constexpr const char* kNames[2] = {"S88G1112A.mxd", "alltrw.raw"};
// Panel titles: cnam(b + 20) chronology, cnam(b + 21) low pass, cnam(b + 22) high pass.
constexpr const char* kTitles[2][3] = {
    {"a) Torn Adjusted MXD Chronology", "c) MXD 10-year Low pass", "d) MXD 10-year High pass"},
    {"b) Torn 650 TRW Chronology", "e) TRW 10-year Low pass", "f) TRW 10-year High pass"},
};

// Returning 0 for a zero divisor means that a chronology without any spread gives zero columns
// instead of infinities.
double passes_ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// Mean and standard deviation (divisor m - 1) of slot s over the rows 1..n that hold rings
// (N = num(t, b) > 0); a spread of fewer than two rows is 0.
void mean_sd(int s, int b, int n, double& mean, double& sd) {
    // Years without rings hold 0 in the slots and would pull the mean towards 0, so they are left
    // out.
    std::vector<double> v;
    for (int t = 1; t <= n; ++t)
        if (num(t, b) > 0)
            v.push_back(crn(t, s));
    study::mean_spread(core::Span1<const double>(v.data(), static_cast<int>(v.size())),
                       static_cast<int>(v.size()), mean, sd);
}

} // namespace

void torn_comlp() {
    const int c = cf;
    // The split writes up to slot cf + 8, so a base too close to kSlots is refused before anything
    // changes.
    if (c < 1 || c + 8 > kSlots)
        return;
    const int n = std::min(cyr(c), kYearCap);
    // Clears the accumulators for the slot's own rows; later rows keep their old content.
    for (int s = c + 1; s <= c + 6; ++s)
        for (int t = 1; t <= n; ++t)
            crn(t, s) = 0.0;
    for (int i = 1; i <= nc; ++i) {
        // r0 is the row of the series' first ring: a start in 1832 against a slot starting in 1780
        // gives row 53.
        const int a = ad(i), m = yr(i), r0 = fy(i) - cfy(c) + 1;
        if (m < 1)
            continue;
        // The spline needs an unbroken run, so it takes all m positions, missing rings included;
        // those are kept out of the sums further down.
        stand::splinet(m, core::Span1<const double>(dx, a, m), 10, core::Span1<double>(ax, a, m));
        for (int j = 0; j < m; ++j) {
            const int p = a + j;
            fx(p) = dx(p) - ax(p);
            const int r = r0 + j;
            if (xok(p) != 1 || r < 1 || r > n)
                continue;
            // Slots c + 3 to c + 6 first collect sums and sums of squares. The loop over the years
            // then replaces c + 3 and c + 4 by spreads.
            crn(r, c + 3) += ax(p);
            crn(r, c + 4) += fx(p);
            crn(r, c + 5) += ax(p) * ax(p);
            crn(r, c + 6) += fx(p) * fx(p);
        }
    }
    for (int t = 1; t <= n; ++t) {
        // N is the count stored with the chronology, not one taken here, so it must agree with the
        // present rings just summed.
        const int N = num(t, c);
        crn(t, c + 7) = N;
        crn(t, c + 8) = N - 1;
        // All four sums are copied before c + 3 and c + 4 are overwritten with the spreads.
        const double sl = crn(t, c + 3), sh = crn(t, c + 4), ql = crn(t, c + 5), qh = crn(t, c + 6);
        if (N > 0) {
            crn(t, c + 1) = sl / N;
            crn(t, c + 2) = sh / N;
        }
        // Rows of up to three series get 0. The spread has a floor: five equal values give
        // sqrt(0.001 / 4), about 0.016, not 0.
        crn(t, c + 3) = N > 3 ? study::spread(sl, ql, N) : 0.0;
        crn(t, c + 4) = N > 3 ? study::spread(sh, qh, N) : 0.0;
    }
}

void torn_relative(int b) {
    for (int t = 1; t <= std::min(cyr(b), kYearCap); ++t) {
        // Rows skipped here keep xcsd(t, 12) as an absolute spread, while their low and high
        // spreads are already 0 from torn_comlp.
        if (num(t, b) <= 3)
            continue;
        // Must run while slots b to b + 2 still hold unscaled means. A spread of 0.25 at a
        // low-pass mean of 1.25 becomes 0.2.
        crn(t, b + 3) = passes_ratio(crn(t, b + 3), crn(t, b + 1));
        // The high pass is a remainder that varies about 0, so 1 is added to get a level to divide
        // by: 0.3 / (1 + 0.5) = 0.2.
        crn(t, b + 4) = passes_ratio(crn(t, b + 4), 1.0 + crn(t, b + 2));
        xcsd(t, 12) = passes_ratio(xcsd(t, 12), crn(t, b));
    }
}

void torn_complp() {
    // A set that can't be read returns from the loop below, and the cleared flag then keeps the
    // figure from drawing half-filled slots.
    passes_ready = false;
    for (int k = 1; k <= 2; ++k) {
        study::set_path(k, kPassesPaths[k - 1]);
        study::set_label(7 * k - 6, kNames[k - 1]);
    }
    study::rcs_options(2, true);
    std::string means[2][3];
    for (int k = 1; k <= 2; ++k) {
        // Bases are 1 and 8. The split for base 1 spills N and N - 1 into slots 8 and 9, so the
        // set with base 8 has to come second or it would lose its chronology and low-pass mean.
        const int b = 7 * k - 6;
        if (!study::read_group({kPassesPaths[k - 1]}))
            return;
        // cf tells the detrending where to put the chronology and torn_comlp where to find it.
        cf = b;
        stand::detrend();
        torn_comlp();
        const int n = std::min(cyr(b), kYearCap);
        if (k == 2)
            torn_relative(b);
        for (int t = 1; t <= n; ++t) {
            const int N = num(t, b);
            if (N > 0) {
                // Spread over root N is the standard error of the mean: 0.2 from four series gives
                // 0.1.
                const double root = std::sqrt(static_cast<double>(N));
                crn(t, b + 5) = crn(t, b + 3) / root;
                crn(t, b + 6) = crn(t, b + 4) / root;
                xcsd(t, 12) /= root;
            } else {
                crn(t, b + 5) = crn(t, b + 6) = 0.0;
            }
        }
        // c and s are taken before slot b is rescaled, and s stays the unit for every column
        // below.
        double c = 0.0, s = 0.0;
        mean_sd(b, b, n, c, s);
        means[k - 1][0] = " all mn" + core::fmt_f(c, 8, 3);
        for (int t = 1; t <= n; ++t)
            crn(t, b) = num(t, b) > 0 ? passes_ratio(crn(t, b) - c, s) : 0.0;
        // Low and high pass are centred on their own means but divided by the chronology's s,
        // which keeps their amplitudes comparable with the full curve.
        for (int j = 1; j <= 2; ++j) {
            double m = 0.0, unused = 0.0;
            mean_sd(b + j, b, n, m, unused);
            means[k - 1][j] = (j == 1 ? " low mn" : "high mn") + core::fmt_f(m, 8, 3);
            for (int t = 1; t <= n; ++t)
                crn(t, b + j) = num(t, b) > 0 ? passes_ratio(crn(t, b + j) - m, s) : 0.0;
        }
        // Spreads and errors are widths, so they are scaled without subtracting a mean. An error
        // of 0.1 with s = 0.25 gives a band half-width of 0.8.
        for (int t = 1; t <= n; ++t) {
            crn(t, b + 3) = passes_ratio(crn(t, b + 3), s);
            crn(t, b + 4) = passes_ratio(crn(t, b + 4), s);
            crn(t, b + 5) = passes_ratio(2.0 * crn(t, b + 5), s);
            crn(t, b + 6) = passes_ratio(2.0 * crn(t, b + 6), s);
            // Column 12 of xcsd serves both sets in turn, so its result moves to slot 21 or 22
            // before the next set is processed.
            crn(t, 20 + k) = passes_ratio(2.0 * xcsd(t, 12), s);
        }
    }
    for (int k = 1; k <= 2; ++k)
        for (int j = 0; j < 3; ++j)
            study::set_path(7 * k - 6 + 20 + j, kTitles[k - 1][j]);
    passes_ready = true;

    std::vector<std::string> lines;
    auto put = [&](std::string line) { lines.push_back(std::move(line)); };
    for (const auto& set : means)
        for (const std::string& line : set)
            put(line);
    for (int b : {1, 8}) {
        put(core::pad(wnam(b), 20));
        put("  Year Count   Full    Low   High  LSDev  HSDev    LSE    HSE");
        // Years without rings are printed too, with count 0 and zeros, so the table has no gaps in
        // its years.
        for (int t = 1; t <= std::min(cyr(b), kYearCap); ++t) {
            std::string line = core::fmt_i(cfy(b) + t - 1, 6) + core::fmt_i(num(t, b), 6);
            for (int s = b; s <= b + 6; ++s)
                line += core::fmt_f(crn(t, s), 8, 3);
            put(line);
        }
    }
    study::write_lines(kPassesTable, lines);
}

void torn_complpd() {
    if (!passes_ready)
        return;
    // Six panels 240 high, 62 apart: each panel's title stands above its frame, under the ticks
    // of the panel before (24 units), as the yearly and high-pass z-scores fill the fixed range
    // from its floor to its top.
    grl = 200;
    grr = 2800;
    grt = 150;
    grb = 390;
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::ticks(0, "Y");
    gfx::name("z-score", "Y");
    for (int k = 1; k <= 2; ++k) {
        const int b = 7 * k - 6, n = std::min(cyr(b), kYearCap);
        // First row to draw: a chronology from 780 starts at row 21, one that begins after 800 at
        // row 1. If it ends before 800, i1 exceeds n and neither band nor curve is drawn.
        const int i1 = std::max(800, cfy(b)) - cfy(b) + 1;
        for (int j = 0; j <= 2; ++j) {
            // Picks the error slot: 21 or 22 for the chronology, b + 5 for the low pass, b + 6 for
            // the high pass.
            const int e = j == 0 ? 20 + k : b + 4 + j;
            if (k == 2 && j == 2) {
                gfx::labels("FLOAT", "X");
                gfx::name("Calendar Year", "X");
            }
            crcsutil::zibbox(800, 2010, -2.9, 2.99);
            study::panel_grid(4);
            gfx::setclr(7);
            for (int t = i1; t <= n; ++t)
                if (num(t, b) > 0) {
                    const double y = cfy(b) + t - 1;
                    // The band is centred on zero, not on the curve, and is drawn first so that
                    // the curve lies on top.
                    gfx::rline(y, crn(t, e), y, -crn(t, e));
                }
            gfx::setclr(15);
            gfx::linwid(1);
            gfx::messag(core::pad(cnam(b + j + 20), 60), grl + 40, grt - 33);
            const int len = n - i1 + 1;
            if (len > 0) {
                core::Vec1<double> xs(len), ys(len);
                core::Vec1<int> has(len);
                for (int r = 1; r <= len; ++r) {
                    const int t = i1 + r - 1;
                    xs(r) = cfy(b) + t - 1;
                    ys(r) = crn(t, b + j);
                    // Marks years without rings as missing, so their stored zeros aren't taken for
                    // real values.
                    has(r) = num(t, b) > 0 ? 1 : 0;
                }
                crcsutil::line_miss(len, xs, ys, has);
            }
            // The legend stands above the first panel alone; its first entry still uses the
            // curve's colour 15, the second the band's colour 7.
            if (k == 1 && j == 0) {
                gfx::messag("Chronology", grl + 200, grt - 80);
                gfx::setclr(7);
                gfx::messag("2 Standard Errors", grl + 1400, grt - 80);
            }
            gfx::setclr(15);
            gfx::endgrf();
            // Moves the box down after the panel is closed: 240 of height plus a gap of 62.
            grt += 302;
            grb += 302;
        }
    }
    gfx::ticks(5, "Y");
}

} // namespace vantle
