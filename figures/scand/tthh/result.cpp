// The TTHH result figure: the all-tree chronologies without (slot 1) and with (slot 4)
// signal-free processing against the June-July mean temperatures of the two Dawson files, all as
// z-scores over the years each chronology shares with its temperature series.
//
// Climate store after the study: the CHTD file in series 1-12, the GHCN file in 13-24 (read in
// that order, after mcf := 0); series 13 := the GHCN June-July mean, paired with slot 1 (panel
// 1), series 1 := the CHTD June-July mean, paired with slot 4 (panel 2). A June-July value with
// a missing month is missing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/spread.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace scand {

namespace {

using namespace detdata;

// Slot s and climate series c as z-scores, each with its mean and deviation over the years both
// have: every position of the slot, every present row of the series. Without two such years or
// without spread: a message, and neither is drawn (their flags cleared).
void zscore_pair(int s, int c, const char* what) {
    std::vector<double> v1, v2;
    const int rows = std::min(cyr(s), kYearCap);
    for (int r = 1; r <= rows; ++r) {
        const int m = cfy(s) + r - mfy(c);
        if (okc(r, s) != 1 || m < 1 || m > myr(c) || okm(m, c) != 1)
            continue;
        v1.push_back(crn(r, s));
        v2.push_back(met(m, c));
    }
    const int n = static_cast<int>(v1.size());
    double m1 = 0, d1 = 0, m2 = 0, d2 = 0;
    if (!study::mean_sd(v1, m1, d1) || !study::mean_sd(v2, m2, d2)) {
        stand::out_err(std::string(what) + (n < 2 ? ": fewer than two common years" : ": no spread"));
        for (int r = 1; r <= rows; ++r)
            okc(r, s) = 0;
        for (int m = 1; m <= myr(c); ++m)
            okm(m, c) = 0;
        return;
    }
    for (int r = 1; r <= rows; ++r)
        crn(r, s) = (crn(r, s) - m1) / d1;
    for (int m = 1; m <= myr(c); ++m)
        if (okm(m, c) == 1)
            met(m, c) = (met(m, c) - m2) / d2;
}

void series_line(int first, int n, const double* v, const int* ok) {
    if (n < 1)
        return;
    core::Vec1<double> x(n);
    for (int j = 1; j <= n; ++j)
        x(j) = first + j - 1;
    crcsutil::line_miss(n, x, core::Span1<const double>(v, n), core::Span1<const int>(ok, n));
}

} // namespace

void ttresult(int k) {
    if (!ttexample4a(k))
        return;
    tthh::match_window(1, 4);
    metn(1) = core::pad(tthh::kChtd, 60);
    metn(2) = core::pad(tthh::kGhcn, 60);
    mcf = 0;
    if (!tthh::read_climate(tthh::kChtd) || !tthh::read_climate(tthh::kGhcn))
        return;
    study::season_mean(13, 6, 7, 13);
    zscore_pair(1, 13, "NEXP Chronology and GHCN Dawson June-July");
    study::season_mean(1, 6, 7, 1);
    zscore_pair(4, 1, "Signal-Free Chronology and CHTD Dawson June-July");
    data.tthh_ready = TthhReady::result;
}

void ttresultd() {
    if (data.tthh_ready != TthhReady::result)
        return;
    struct Panel {
        int top, bottom, slot, clim;
        const char *chron, *temp;
    };
    constexpr Panel kPanels[] = {{140, 460, 1, 13, "NEXP Chronology", "GHCN Dawson June-July"},
                                 {540, 860, 4, 1, "Signal-Free Chronology", "CHTD Dawson June-July"}};
    gfx::name("Standard Deviation", "Y");
    for (const Panel& p : kPanels) {
        const bool last = p.slot == 4;
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.bottom;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        crcsutil::zibbox(1897, 2000, -2.8, 2.8);
        study::panel_grid(1);
        gfx::setclr(12);
        series_line(cfy(p.slot), std::min(cyr(p.slot), kYearCap), &crn(1, p.slot), &okc(1, p.slot));
        gfx::setclr(9);
        series_line(mfy(p.clim), myr(p.clim), &met(1, p.clim), &okm(1, p.clim));
        gfx::setclr(12);
        gfx::messag(p.chron, 860, grt - 40);
        gfx::setclr(9);
        gfx::messag(p.temp, 1740, grt - 40);
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace scand
