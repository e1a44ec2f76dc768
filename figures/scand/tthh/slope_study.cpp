// TTHH slope study: how far the indices of the site's series spread about their mean in each
// year, with and without signal-free processing. Slots 6 to 15 take slot 1's rows (row r the
// year cfy(1) + r - 1) and span; the counts n(r) are those of slot 1.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;
using core::Ovf;

namespace {

constexpr int kSlopeNegExp = 2;
constexpr int kLeastSeries = 3; // fewer series in a year: deviation 0

// The mean of slot s over the years of series i, divided by its ring count.
double slot_mean(int s, int i) {
    double sum = 0.0;
    for (int y = fy(i); y <= ly(i); ++y)
        sum += tthh::at(s, y);
    return yr(i) > 0 ? sum / yr(i) : 0.0;
}

// The mean of pool array v over the rings of series i (present or not).
double ring_mean(const core::Vec1<double>& v, int i) {
    double sum = 0.0;
    for (int p = ad(i); p < ad(i) + yr(i); ++p)
        sum += v(p);
    return yr(i) > 0 ? sum / yr(i) : 0.0;
}

} // namespace

void ttslope() {
    data.tthh_ready = TthhReady::none;
    metn(1) = core::pad(tthh::kChtd, 60);
    mcf = 0;
    if (!tthh::read_climate(tthh::kChtd))
        return;
    study::season_mean(1, 6, 8, 1);

    crcsutil::det_default();
    cf = 1;
    if (!tthh::read_set(tthh::kSite))
        return;
    idt = kSlopeNegExp;
    sfo = 2;
    sfono = 12;
    stand::detrend();
    for (int p = 1; p < ad(nc + 1); ++p)
        ax(p) = dx(p);
    cf = 2;
    sfo = 1;
    stand::detrend();

    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (int s = 6; s <= 15; ++s) {
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
        cfy(s) = cfy(1);
        cly(s) = cly(1);
        cyr(s) = n;
    }
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1, r = fy(i) - cfy(1) + k;
            if (xok(p) != 1 || r < 1 || r > n)
                continue;
            crn(r, 6) += dx(p);
            crn(r, 7) += dx(p) * dx(p);
            crn(r, 8) += ax(p);
            crn(r, 9) += ax(p) * ax(p);
        }
    for (int r = 1; r <= n; ++r) {
        const int c = num(r, 1);
        for (int s = 6; s <= 15; ++s)
            num(r, s) = c;
        if (c < 1)
            continue;                     // missing in slots 10 to 15
        for (int h = 0; h <= 2; h += 2) { // plain (6, 7 -> 10, 11, 14), signal-free (8, 9 -> 12, 13, 15)
            const double mean = crn(r, 6 + h) / c;
            const double sd = c >= kLeastSeries ? study::spread(crn(r, 6 + h), crn(r, 7 + h), c) : 0.0;
            crn(r, 10 + h) = mean;
            crn(r, 11 + h) = sd;
            crn(r, 14 + h / 2) = mean != 0.0 ? sd / mean : 0.0;
        }
        for (int s = 10; s <= 15; ++s)
            okc(r, s) = 1;
    }

    std::vector<std::string> lines;
    for (int i = 1; i <= nc; ++i)
        lines.push_back(core::cut(core::pad(nam(i), 8), 8) + core::fmt_i(i, 6, Ovf::stars) +
                        core::fmt_f(ring_mean(ax, i), 8, 3, Ovf::stars) +
                        core::fmt_f(ring_mean(dx, i), 8, 3, Ovf::stars) +
                        core::fmt_f(slot_mean(1, i), 8, 3, Ovf::stars) +
                        core::fmt_f(slot_mean(2, i), 8, 3, Ovf::stars));
    study::write_lines("zzz.prn", lines);
    data.tthh_ready = TthhReady::slope;
}

void ttsloped() {
    if (data.tthh_ready != TthhReady::slope)
        return;
    struct Panel {
        int top, bottom;
        int mean, sd, chron, ratio;
        const char* legend;
    };
    constexpr Panel kPanels[] = {{200, 600, 10, 11, 2, 14, "Negative Exponential"},
                                 {680, 1280, 12, 13, 1, 15, "Signal Free"}};
    grl = 200;
    grr = 2400;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (const Panel& p : kPanels) {
        grt = p.top;
        grb = p.bottom;
        const bool last = p.mean == 12;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name("Index Values", "Y");
        crcsutil::zibbox(1601, 2000, 0.0, 2.0);
        study::panel_grid(1);
        // One-deviation bars from 1601 (row 1 at the earliest), none for a year without rings.
        gfx::setclr(7);
        for (int r = tthh::from_1601(1); r <= n; ++r) {
            if (okc(r, p.mean) != 1)
                continue;
            const double y = cfy(1) + r - 1, m = crn(r, p.mean), d = crn(r, p.sd);
            const double xs[4] = {y - 0.5, y + 0.5, y + 0.5, y - 0.5};
            const double ys[4] = {m - d, m - d, m + d, m + d};
            gfx::rlarea(xs, ys, 4);
        }
        gfx::linwid(1);
        gfx::height(22);
        gfx::setclr(15);
        study::rows_line(cfy(1), 1, n, study::slot_values(p.mean), study::slot_flags(p.mean));
        gfx::setclr(12);
        tthh::slot_plain(p.chron, 1);
        gfx::messag(p.legend, grl + (grr - grl) / 10, grt - 40);
        gfx::setclr(9);
        study::rows_line(cfy(1), 1, n, study::slot_values(p.ratio), study::slot_flags(p.ratio));
        gfx::messag("Standard Deviation", grl + 6 * (grr - grl) / 10, grt - 40);
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace scand
