/*
 * Rescales three chronologies to z-scores over the years they share and draws them in two stacked
 * panels. py100_comp builds slots 1 to 3, takes each mean and spread over the common period and
 * fills slots 4 to 6, which py100_compd plots. The two steps meet through the store and
 * data.py100_ended, which stays true unless all three slots were filled, so a failed study draws
 * nothing.
 */
#include "figures/yamal1/py100.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kPy100Labels[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};

int py100_rows_of(int s) { return std::clamp(cyr(s), 0, kYearCap); }

// Slot k's rows from..to against the years of the work array x (row r at x(r)).
void rows_curve(const core::Vec1<double>& x, int s, int from, int to) {
    // An empty range draws nothing; this is how a slot too short for the lower panel is left out.
    if (from <= to)
        gfx::curve(x.data() + (from - 1), crn.column(s) + (from - 1), to - from + 1);
}

} // namespace

void py100_comp() {
    data.py100_ended = true;
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kRegional[k - 1]);
        study::set_label(20 + k, kPy100Labels[k - 1]);
    }
    study::spline_options(100);
    for (int k = 1; k <= 3; ++k)
        if (!regional_chron(k))
            return;
    // The common period F..L of the three chronologies.
    const int first = std::max({cfy(1), cfy(2), cfy(3)});
    // The ends come from row counts, not cly: 900 rows from 1000 end in 1899. The result can lie
    // before first, making n zero or negative.
    const int last =
        std::min({cfy(1) + py100_rows_of(1), cfy(2) + py100_rows_of(2), cfy(3) + py100_rows_of(3)}) - 1;
    const int n = last - first + 1;
    const std::string period = core::fmt_i(first, 1) + "-" + core::fmt_i(last, 1);
    for (int k = 1; k <= 3; ++k) {
        const int s = k + 3, r0 = first - cfy(k) + 1;
        double mean = 0.0, sd = 0.0;
        if (n >= 2)
            study::mean_spread(core::Span1<const double>(crn.column(k) + r0 - 1, n), n, mean, sd);
        // Below two years sd keeps its initial 0, so this one test catches both failures; as a
        // negation it catches NaN too.
        if (!(sd > 0.0)) {
            stand::out_err(kPy100Labels[k - 1] +
                           std::string(n < 2 ? " has fewer than two years in " : " has no spread in ") +
                           period);
            return;
        }
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
        cfy(s) = first;
        cly(s) = cly(k);
        cyr(s) = py100_rows_of(k) - r0 + 1;
        for (int r = 1; r <= cyr(s); ++r) {
            crn(r, s) = (crn(r0 + r - 1, k) - mean) / sd;
            num(r, s) = num(r0 + r - 1, k);
        }
    }
    data.py100_ended = false;
}

void py100_compd() {
    if (data.py100_ended)
        return;
    // For m = 11, h is 6 and the panels take rows 1 to 6 and 6 to 11; for m = 10 they take 1 to 5
    // and 6 to 10.
    const int m = std::max({py100_rows_of(4), py100_rows_of(5), py100_rows_of(6)}), h = (m + 1) / 2;
    core::Vec1<double> x(m);
    // One year axis serves all three slots because py100_comp starts them in the same year.
    for (int r = 1; r <= m; ++r)
        x(r) = cfy(4) + r - 1;
    const int colours[3] = {9, 12, 15};
    const int legend_x[3] = {800, 1250, 1700};
    gfx::labels("FLOAT", "XY");
    gfx::name("z-score", "Y");
    for (int p = 1; p <= 2; ++p) {
        grl = 200;
        grr = 2400;
        grt = p == 1 ? 150 : 930;
        grb = grt + 700;
        gfx::name(p == 1 ? "" : "Calendar Year", "X");
        const int lo = p == 1 ? cfy(4) : cfy(4) + m - h;
        // At least one year wide, so the axis does not collapse when h is 1.
        crcsutil::zibbox(lo, lo + std::max(h - 1, 1), -3.0, 3.0);
        study::panel_grid(1);
        for (int k = 1; k <= 3; ++k) {
            const int s = k + 3;
            gfx::setclr(colours[k - 1]);
            if (p == 1) {
                rows_curve(x, s, 1, std::min(h, py100_rows_of(s)));
                gfx::messag(core::rtrim(wnam(20 + k)), grl + legend_x[k - 1], grt - 45);
            } else {
                rows_curve(x, s, m - h + 1, py100_rows_of(s));
            }
        }
        if (p == 1) {
            gfx::setclr(15);
            gfx::messag("100-yr Spline Chronologies", grl + 40, grt - 45);
        }
        gfx::endgrf();
    }
}

} // namespace yamal1
