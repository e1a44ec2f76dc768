#include "figures/tornetrask/std_error.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

const char* const kStdErrorFiles[] = {"../../raw/torn/alltrw.raw", "../../raw/torn/S88G0812.raw",
                                      "../../raw/torn/S88G1112A.mxd"};
const char* const kStdErrorLabels[] = {"a) TRW 650 trees", "b) TRW 130 trees", "c) Adjusted MXD"};
// The panels are 275 high, 65 apart: room for each panel's title above it, under the ticks of
// the panel before (24 units).
constexpr int kStdErrorStep = 340;

// Spread and standard error of every row of slot s from the detrending just run; ratio: the
// spread is taken relative to the chronology's value (ring widths).
void errors(int s, bool ratio) {
    for (int r = 1; r <= cyr(s); ++r) {
        double spread = 0.0, se = 0.0;
        if (num(r, s) > 0) {
            spread = xcsd(r, 12);
            if (ratio)
                spread = crn(r, s) != 0.0 ? spread / crn(r, s) : 0.0;
            se = spread / std::sqrt(static_cast<double>(num(r, s)));
        }
        crn(r, s + 1) = spread;
        crn(r, s + 2) = se;
    }
}

// Mean and sample standard deviation of the present rows of slot s; false for fewer than two
// rows or no spread (the engine's rule: equal values up to rounding have none).
bool std_error_mean_sd(int s, double& m, double& d) {
    std::vector<double> v;
    for (int r = 1; r <= cyr(s); ++r)
        if (okc(r, s) == 1)
            v.push_back(crn(r, s));
    return study::mean_sd(v, m, d);
}

void std_error_write_table() {
    const std::string name = core::rtrim(wnam(30));
    stand::OutFile out;
    if (!study::open_table(out, name))
        return;
    if (!study::put(out, name, "  Year Count  Zscore  StdDev   Error"))
        return;
    for (int k = 1; k <= 3; ++k) {
        const int s = 3 * k - 2;
        if (!study::put(out, name, core::cut(wnam(20 + k), 20)))
            return;
        if (!tcomp_done[static_cast<std::size_t>(k)])
            continue;
        for (int r = 1; r <= cyr(s); ++r)
            if (!study::put(
                    out, name,
                    study::year_row(cfy(s) + r - 1, num(r, s), {crn(r, s), crn(r, s + 1), crn(r, s + 2)})))
                return;
    }
    out.close("Close", name);
}

} // namespace

void tcompx() {
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kStdErrorFiles[k - 1]);
        study::set_label(20 + k, kStdErrorLabels[k - 1]);
    }
}

bool tcompc(int variant) {
    tcomp_ready = false;
    tcomp_done.fill(false);
    tcompx();
    const bool one = variant == 1;
    study::rcs_options(one ? 1 : 2, true);
    study::set_path(40, one ? "One-curve RCS Chronologies" : "Two-curve RCS Chronologies");
    study::set_label(30, one ? "S15.col" : "S16.col");

    for (int k = 1; k <= 3; ++k) {
        const int s = 3 * k - 2;
        if (!study::read_group({cnam(k)}))
            return false;
        study::detrend_into(s);
        errors(s, k < 3);
        double m = 0.0, d = 0.0;
        const bool ok = std_error_mean_sd(s, m, d);
        for (int r = 1; r <= cyr(s); ++r) {
            if (okc(r, s) != 1) {
                crn(r, s) = crn(r, s + 1) = crn(r, s + 2) = 0.0;
            } else if (ok) {
                crn(r, s) = (crn(r, s) - m) / d;
                crn(r, s + 1) /= d;
                crn(r, s + 2) = 2.0 * crn(r, s + 2) / d;
            }
        }
        if (!ok)
            stand::out_err(core::rtrim(wnam(20 + k)) + " - fewer than 2 years or no spread, not z-scored");
        tcomp_done[static_cast<std::size_t>(k)] = ok;
    }
    std_error_write_table();
    tcomp_ready = true;
    return true;
}

void tcompcd() {
    if (!tcomp_ready)
        return;
    grl = 200;
    grr = 2800;
    grt = 150;
    grb = 425;
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::ticks(0, "Y");
    gfx::name("z-score", "Y");
    for (int k = 1; k <= 3; ++k) {
        const int s = 3 * k - 2;
        if (k == 3) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        crcsutil::zibbox(400, 2010, -2.9, 2.9);
        study::panel_grid(4);
        gfx::setclr(7);
        int from = 0, to = 0;
        if (tcomp_done[static_cast<std::size_t>(k)] && study::rows_in(cfy(s), cyr(s), 400, 2010, from, to)) {
            core::Vec1<double> low(to);
            for (int r = from; r <= to; ++r)
                low(r) = -crn(r, s + 2);
            const core::Span1<const int> ok(okc.column(s), kYearCap);
            study::error_band(cfy(s), from, to, study::slot_values(s + 2), low, ok);
            gfx::linwid(1);
            gfx::setclr(15);
            study::rows_line(cfy(s), from, to, study::slot_values(s), ok);
        }
        gfx::linwid(1);
        gfx::setclr(15);
        // The panel's title above its frame, in the gap to the panel before: the yearly z-scores
        // fill the fixed range from its floor to its top. The figure's title and legend stand
        // a line higher over the first panel.
        gfx::messag(core::pad(wnam(20 + k), 20), grl + 600, grt - 35);
        if (k == 1) {
            gfx::messag(core::pad(cnam(40), 60), grl + 200, grt - 80);
            gfx::messag("2 Standard Errors", grl + 1400, grt - 80);
        }
        gfx::endgrf();
        gfx::linwid(1);
        grt += kStdErrorStep;
        grb += kStdErrorStep;
    }
    gfx::ticks(5, "Y");
}

} // namespace vantle
