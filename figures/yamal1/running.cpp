#include "figures/yamal1/running.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

const char* const kRunningLabels[4] = {"a) Yamal TRW", "b) Polar TRW", "c) Polar MXD", "d) Yamalia TRW"};
constexpr int kRunningLastYear = 2005; // the correlations' last year

// One window length: `back` rows before the centre and `ahead` after it; the running slots of
// chronology k are mean + k and sd + k; extremes are reported beyond +-threshold.
struct Window {
    int length, back, ahead, mean, sd;
    double threshold;
};
constexpr Window kWindows[3] = {
    {25, 12, 12, 8, 12, 0.3}, {50, 25, 24, 16, 20, 0.2}, {100, 50, 49, 24, 28, 0.1}};

int running_rows_of(int s) { return std::clamp(cyr(s), 0, kYearCap); }

void clear(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
}

void span(int s, int first, int last) {
    cfy(s) = first;
    cly(s) = last;
    cyr(s) = std::max(last - first + 1, 0);
}

// Pearson's r of slots 1 and 4 over the years lo..hi that both hold, and the line that reports it.
std::string correlation(int lo, int hi) {
    lo = std::max({lo, cfy(1), cfy(4)});
    hi = std::min({hi, cfy(1) + running_rows_of(1) - 1, cfy(4) + running_rows_of(4) - 1});
    const int n = std::max(hi - lo + 1, 0);
    double r = 0.0;
    if (n > 0)
        stand::cov(core::Span1<const double>(crn.column(1) + (lo - cfy(1)), n),
                   core::Span1<const double>(crn.column(4) + (lo - cfy(4)), n), n, r);
    return "Correlation Yam-Yamalia" + core::fmt_i(lo, 5, core::Ovf::stars) +
           core::fmt_i(hi, 5, core::Ovf::stars) + core::fmt_f(r, 8, 3, core::Ovf::stars);
}

// The highest (sign 1) or lowest (sign -1) running mean of window w of chronology k in the rows
// lo..hi, the earliest of equal ones, as "(I6,2F6.2)" year, mean, deviation when it lies beyond
// the window's threshold; else 18 blanks.
std::string extreme(int k, const Window& w, int lo, int hi, int sign) {
    const int m = w.mean + k;
    int at = 0;
    for (int r = lo; r <= hi; ++r)
        if (at == 0 || sign * crn(r, m) > sign * crn(at, m))
            at = r;
    if (at == 0 || !(sign * crn(at, m) > w.threshold))
        return std::string(18, ' ');
    return core::fmt_i(cfy(k) + at - 1, 6, core::Ovf::stars) +
           core::fmt_f(crn(at, m), 6, 2, core::Ovf::stars) +
           core::fmt_f(crn(at, w.sd + k), 6, 2, core::Ovf::stars);
}

// The four panels from the running slots whose offsets are `offsets` (25, 50, 100 years), each
// drawn from its slot's first row to the last row of the matching mean slot; each title beside
// its panel.
void panels(const int (&offsets)[3], const char* yname, const double (&range)[4][2],
            const char* const (&legends)[3]) {
    const int colours[3] = {9, 12, 15};
    gfx::labels("FLOAT", "XY");
    gfx::name(yname, "Y");
    gfx::name("", "X");
    for (int k = 1; k <= 4; ++k) {
        grl = 200;
        grr = 2000;
        grt = 110 + 370 * (k - 1);
        grb = grt + 300;
        if (k == 4)
            gfx::name("Calendar Year", "X");
        const int n = running_rows_of(k);
        stand::plot_trees(n, core::Span1<const int>(num.column(k), kYearCap));
        crcsutil::zibbox(cfy(k), std::max(cly(k), cfy(k) + 1), range[k - 1][0], range[k - 1][1]);
        study::panel_grid(1);
        for (int j = 0; j < 3; ++j) {
            const int s = offsets[j] + k;
            const int from = std::max(cfy(s), 1), to = std::min(cly(kWindows[j].mean + k), kYearCap);
            gfx::setclr(colours[j]);
            if (from <= to) {
                std::vector<double> x;
                for (int r = from; r <= to; ++r)
                    x.push_back(cfy(k) + r - 1);
                gfx::curve(x.data(), crn.column(s) + (from - 1), to - from + 1);
            }
            if (k == 1) // over the top panel, right of the status box (150 to 400)
                gfx::messag(legends[j], grl + 250 + 600 * j, grt - 45);
        }
        // The title beside the frame: the running means reach the top of the fixed range and the
        // sample-depth area fills the floor.
        study::text_beside(core::rtrim(wnam(20 + k)), 15);
        gfx::endgrf();
    }
}

} // namespace

void running_windows(int k) {
    const int n = running_rows_of(k);
    for (const Window& w : kWindows) {
        clear(w.mean + k);
        clear(w.sd + k);
    }
    int r0 = n + 1;
    for (int r = 1; r <= n; ++r)
        if (num(r, k) > 3) {
            r0 = r;
            break;
        }
    for (const Window& w : kWindows) {
        const int m = w.mean + k, d = w.sd + k;
        for (int c = w.back + 1; c <= n - w.ahead; ++c) {
            double mean = 0.0, sd = 0.0;
            study::mean_spread(core::Span1<const double>(crn.column(k) + c - w.back - 1, w.length), w.length,
                               mean, sd);
            crn(c, m) = mean;
            crn(c, d) = sd;
        }
        span(m, w.back + 1, n - w.ahead);
        span(d, r0 + w.back + 1, n - w.ahead);
    }
}

std::vector<std::string> extremes_table(int k) {
    std::vector<std::string> lines;
    const std::string label = core::pad(wnam(20 + k), 20);
    lines.push_back(label.substr(3, 10));
    const int n = running_rows_of(k);
    if (n <= 50)
        return lines;
    for (int c = 51; c <= n; c += 10) {
        std::string line =
            core::fmt_i(cfy(k) + c - 1, 5, core::Ovf::stars) + core::fmt_i(num(c, k), 4, core::Ovf::stars);
        std::string highs, lows;
        for (const Window& w : kWindows) {
            line += core::fmt_f(crn(c, w.mean + k), 7, 2, core::Ovf::stars);
            // The search stops at the last row that holds a running mean.
            const int lo = std::max(c - w.back, 1), hi = std::min(c + w.ahead, cly(w.mean + k));
            highs += extreme(k, w, lo, hi, 1);
            lows += extreme(k, w, lo, hi, -1);
        }
        lines.push_back(line + highs + lows);
    }
    return lines;
}

void runmn() {
    data.running_ended = true;
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kRegional[k - 1]);
    for (int k = 1; k <= 4; ++k)
        study::set_label(20 + k, kRunningLabels[k - 1]);
    if (!yamalia_chrons(nullptr))
        return;
    std::vector<std::string> lines = {correlation(-99999, kRunningLastYear),
                                      correlation(900, kRunningLastYear), ""};
    for (int k = 1; k <= 4; ++k)
        running_windows(k);
    idb = 1;
    for (int k = 1; k <= 4; ++k)
        lines.push_back(core::fmt_i(k, 6, core::Ovf::stars) + core::fmt_i(cfy(k), 6, core::Ovf::stars) +
                        core::fmt_i(cly(k), 6, core::Ovf::stars) + core::fmt_i(cyr(k), 6, core::Ovf::stars));
    for (int k = 1; k <= 4; ++k) {
        const auto table = extremes_table(k);
        lines.insert(lines.end(), table.begin(), table.end());
    }
    study::write_lines("zzz.prn", lines);
    data.running_ended = false;
}

void runmnd() {
    if (data.running_ended)
        return;
    panels({8, 16, 24}, "Index", {{-1.2, 1.2}, {-1.2, 1.2}, {-0.8, 0.8}, {-1.2, 1.2}},
           {"25-year Mean Index", "50-year Mean Index", "100-year Mean index"});
}

void runmn1d() {
    if (data.running_ended)
        return;
    panels({12, 20, 28}, "Std. Dev.", {{0.0, 1.2}, {0.0, 1.2}, {0.0, 1.2}, {0.0, 1.2}},
           {"25-year Mean SDev", "50-year Mean SDev", "100-year Mean SDev"});
}

} // namespace yamal1
