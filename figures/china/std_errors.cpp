/*
 * Computes yearly means and spreads of tree-ring indices split into a slow and a fast part, then
 * scales them to a common unit, tabulates and draws them. Control runs from bcomplp, which reads
 * the sites and detrends, to bcomlp, which fills the slots from cf on with sums, means and
 * standard deviations. bcomplp then rewrites the same slots in place, so the order of its steps
 * matters. bcomplpd draws from the finished slots and does nothing unless data.se_ready is set.
 */
#include "figures/china/std_errors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/china/sites.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"

namespace china {

using namespace detdata;

namespace {

// Lower limit of the low pass, which keeps the division by it finite: an index of 0.0005 over the
// floor gives 0.167.
constexpr double kFloor = 0.003;

double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// Standard deviation from a sum of squares q, a sum s and its mean m over n - 1 = d values, the
// sum of squared deviations floored at 0.001.
double spread(double q, double s, double m, double d) {
    // With m = s / n, q - s * m is the sum of squared deviations: 1, 2, 3, 4 give 30 - 10 * 2.5 =
    // 5, and with d = 3 the result is 1.29. The negated test also catches NaN, as well as small
    // negative values from rounding.
    double v = q - s * m;
    if (!(v >= 0.001))
        v = 0.001;
    return d > 0.0 ? std::sqrt(v / d) : 0.0;
}

} // namespace

void bcomlp() {
    const int t = cf, n = std::min(cyr(t), kYearCap);
    // Slot t is not cleared: it is overwritten in years with series, and in the others keeps its
    // value under a flag of 0.
    for (int s = t + 1; s <= t + 12; ++s)
        for (int j = 1; j <= n; ++j)
            crn(j, s) = 0.0;
    core::Vec1<int> count(std::max(n, 1));
    for (int i = 1; i <= nc; ++i) {
        // r0 is the row of the first ring: a series from 1004 in a chronology from 1001 starts in
        // row 4. It falls below 1 for a series that starts earlier.
        const int a = ad(i), m = yr(i), r0 = fy(i) - cfy(t) + 1;
        if (m < 1)
            continue;
        // A view into ax, so the spline writes the low pass straight into the store. The whole
        // series goes in, including rings flagged as missing.
        const core::Span1<double> low(ax, a, m);
        stand::splinet(m, core::Span1<const double>(dx, a, m), 100, low);
        for (int p = a; p < a + m; ++p) {
            if (!(ax(p) >= kFloor) || !std::isfinite(ax(p)))
                ax(p) = kFloor;
            fx(p) = dx(p) / ax(p);
        }
        for (int p = a; p < a + m; ++p) {
            const int r = r0 + (p - a);
            // Missing rings and years outside the capped rows stay out of the sums and the count.
            if (xok(p) != 1 || r < 1 || r > n)
                continue;
            crn(r, t + 6) += dx(p);
            crn(r, t + 7) += ax(p);
            crn(r, t + 8) += fx(p);
            crn(r, t + 9) += dx(p) * dx(p);
            crn(r, t + 10) += ax(p) * ax(p);
            crn(r, t + 11) += fx(p) * fx(p);
            count(r) += 1;
        }
    }
    for (int j = 1; j <= n; ++j) {
        const int N = count(j);
        crn(j, t + 12) = N;
        crn(j, t + 13) = N - 1;
        for (int s = t; s <= t + 2; ++s)
            okc(j, s) = N > 0 ? 1 : 0;
        // The means must come before the standard deviations, since spread takes them as its m.
        if (N > 0)
            for (int k = 0; k < 3; ++k)
                crn(j, t + k) = crn(j, t + 6 + k) / N;
        for (int k = 0; k < 3; ++k)
            crn(j, t + 3 + k) =
                N > 3 ? spread(crn(j, t + 9 + k), crn(j, t + 6 + k), crn(j, t + k), crn(j, t + 13)) : 0.0;
    }
}

void bcomplp(int n) {
    n = std::clamp(n, 1, 4);
    // Cleared first and set again only at the end, so that a failed read leaves nothing for
    // bcomplpd to draw.
    data.se_ready = false;
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return;
    study::rcs_options(n, true);
    study::set_path(40, core::fmt_i(n, 1) + " RCS Chronology");
    // bcomlp takes its first slot from cf, and the fixed slot numbers below hold only for cf = 1.
    cf = 1;
    stand::detrend();
    bcomlp();
    const int rows = std::min(cyr(1), kYearCap);
    for (int j = 1; j <= rows; ++j) {
        const double N = crn(j, 13);
        for (int k = 0; k < 3; ++k) {
            if (N > 3) {
                // The standard deviation becomes a coefficient of variation, and slots 7 to 9
                // change from sums to standard errors. With mean 1, deviation 0.4 and N = 4 these
                // are 0.4 and 0.2.
                crn(j, 4 + k) = ratio(crn(j, 4 + k), crn(j, 1 + k));
                crn(j, 7 + k) = crn(j, 4 + k) / std::sqrt(N);
            } else {
                // Slots 4 to 6 are already 0 here, but 7 to 9 still hold the sums.
                crn(j, 7 + k) = 0.0;
            }
        }
    }
    // Means over the years with series; the index spread s scales all three.
    double mean[3] = {0.0, 0.0, 0.0};
    int present = 0;
    std::vector<double> all;
    for (int j = 1; j <= rows; ++j)
        if (okc(j, 1) == 1) {
            ++present;
            // Collected before zscore changes slot 1, so that mean and s refer to the unscaled
            // index.
            all.push_back(crn(j, 1));
            for (int k = 0; k < 3; ++k)
                mean[k] += crn(j, 1 + k);
        }
    for (double& m : mean)
        m = present > 0 ? m / present : 0.0;
    double mean_all = 0.0, s = 0.0;
    if (study::mean_sd(all, mean_all, s)) {
        study::zscore(study::slot_values(1), study::slot_flags(1), 1, rows, cfy(1), cfy(1), cly(1));
        for (int j = 1; j <= rows; ++j) {
            // Starts at slot 2, because zscore has already scaled slot 1.
            for (int k = 1; k < 3; ++k)
                if (okc(j, 1 + k) == 1)
                    crn(j, 1 + k) = (crn(j, 1 + k) - mean[k]) / s;
            for (int k = 0; k < 3; ++k) {
                // Widths are divided by s but not shifted by a mean. A standard error of 0.2 with
                // s = 0.25 gives 2 * 0.2 / 0.25 = 1.6.
                crn(j, 4 + k) /= s;
                crn(j, 7 + k) = 2.0 * crn(j, 7 + k) / s;
            }
        }
    } else {
        // The scaling would divide by s, so the slots are set to 0 instead; the report and the
        // figure still follow.
        stand::out_err("The mean index has no spread - mean series set to 0");
        for (int j = 1; j <= rows; ++j)
            for (int k = 1; k <= 9; ++k)
                crn(j, k) = 0.0;
    }
    std::vector<std::string> report = {" all mn" + core::fmt_f(mean[0], 8, 3),
                                       " low mn" + core::fmt_f(mean[1], 8, 3),
                                       "high mn" + core::fmt_f(mean[2], 8, 3), " From   To Year    Corr"};
    for (int j = 1; j <= rows; ++j) {
        std::string line = core::fmt_i(cfy(1) + j - 1, 6) + core::fmt_i(num(j, 1), 6);
        for (int k = 1; k <= 10; ++k)
            line += core::fmt_f(crn(j, k), 8, 3);
        report.push_back(line);
    }
    study::write_lines("zzz.prn", report);
    data.se_ready = true;
}

void bcomplpd() {
    if (!data.se_ready)
        return;
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::ticks(0, "Y");
    int r0 = 0, r1 = 0;
    const bool any = study::rows_in(cfy(1), std::min(cyr(1), kYearCap), -1800, cly(1), r0, r1);
    grl = 200;
    grr = 2800;
    for (int p = 1; p <= 3; ++p) {
        // Panel tops lie at 150, 560 and 970, each 400 high with a gap of 10.
        grt = 150 + 410 * (p - 1);
        grb = grt + 400;
        if (p == 3) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        gfx::name("Index", "Y");
        frame(-1800, cly(1), -2.9, 2.9);
        if (any) {
            gfx::setclr(7);
            // Bars are centred on zero, not on the curve, and drawn first so that the curve lies
            // over them.
            for (int j = r0; j <= r1; ++j)
                if (crn(j, 13) > 3) {
                    const double year = cfy(1) + j - 1;
                    gfx::rline(year, crn(j, p + 6), year, -crn(j, p + 6));
                }
            gfx::setclr(12);
            study::rows_line(cfy(1), r0, r1, study::slot_values(p), study::slot_flags(p));
        }
        if (p == 1) {
            gfx::setclr(9);
            gfx::messag(core::rtrim(cnam(40)), grl + 200, grt - 45);
            gfx::setclr(15);
            gfx::messag("2 Standard Errors", grl + 1400, grt - 45);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
    gfx::ticks(5, "Y");
}

} // namespace china
