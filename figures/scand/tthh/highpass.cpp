// The TTHH high-pass fit: the 10-year high-pass of the mean-tree negative-exponential
// chronology and of the CHTD June-July mean, as z-scores over their common years, and their
// 30-year running correlations, each window labelled by its centre year.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

namespace {

using namespace detdata;

constexpr int kWindow = 30, kWindows = 73;

// Slot 2 and climate column 2 as z-scores, each with its mean and deviation over the years
// lo..hi where both are present; without two such years or spread, a message and neither is
// drawn (their flags cleared).
bool zscores(int lo, int hi) {
    std::vector<double> v1, v2;
    for (int year = lo; year <= hi; ++year) {
        double a = 0.0, c = 0.0;
        if (!tthh::slot_at(2, year, a) || !tthh::met_at(2, year, c))
            continue;
        v1.push_back(a);
        v2.push_back(c);
    }
    const int n = static_cast<int>(v1.size());
    double m1 = 0.0, d1 = 0.0, m2 = 0.0, d2 = 0.0;
    const bool ok1 = study::mean_sd(v1, m1, d1), ok2 = study::mean_sd(v2, m2, d2);
    if (!ok1 || !ok2) {
        stand::out_err(std::string("TTHH high-pass chronology and temperature: ") +
                       (n < 2 ? "fewer than two common years" : "no spread"));
        for (int r = 1; r <= std::min(cyr(1), kYearCap); ++r)
            okc(r, 2) = 0;
        for (int r = 1; r <= std::min(myr(2), kMetYears); ++r)
            okm(r, 2) = 0;
        return false;
    }
    for (int r = 1; r <= std::min(cyr(1), kYearCap); ++r)
        if (okc(r, 2) == 1)
            crn(r, 2) = (crn(r, 2) - m1) / d1;
    for (int r = 1; r <= std::min(myr(2), kMetYears); ++r)
        if (okm(r, 2) == 1)
            met(r, 2) = (met(r, 2) - m2) / d2;
    return true;
}

} // namespace

void tthh_hp() {
    data.tthh_ready = TthhReady::none;
    metn(1) = core::pad(tthh::kChtd, 60);
    for (int k = 1; k <= kMetSeries; ++k)
        for (int r = 1; r <= kMetYears; ++r) {
            met(r, k) = 0.0;
            okm(r, k) = 0;
        }
    mcf = 0;
    if (!tthh::read_climate(tthh::kChtd))
        return;
    study::season_mean(1, 6, 7, 1);
    tthh::highpass_met(1, 2, 10);

    crcsutil::det_default();
    if (!tthh::read_set(tthh::kMeanTrees))
        return;
    cf = 1;
    idt = 2;
    stand::detrend();
    const int n = std::min(cyr(1), kYearCap);
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, 2) = r <= n ? crn(r, 1) : 0.0;
        okc(r, 2) = r <= n ? okc(r, 1) : 0;
        num(r, 2) = r <= n ? num(r, 1) : 0;
    }
    cfy(2) = cfy(1);
    cly(2) = cly(1);
    cyr(2) = cyr(1);
    tthh::highpass_slot(2, n, 10);

    // Window i covers the record's years mfy + i - 1 .. mfy + i + 28 and is labelled by
    // mfy + 14 + i; only windows inside the years both series have are taken.
    const int lo = std::max(mfy(1), cfy(1)), hi = std::min(mly(1), cly(1));
    const int i1 = std::max(1, lo - mfy(1) + 1), i2 = std::min(kWindows, hi - kWindow - mfy(1) + 2);
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, 11) = 0.0;
        okc(r, 11) = 0;
        num(r, 11) = 0;
    }
    if (myr(1) < 1 || hi - lo + 1 < kWindow || i1 > i2) {
        stand::out_err("TTHH high-pass fit: fewer than 30 common years, no running correlations");
        cfy(10) = cly(10) = cyr(10) = 0;
    } else {
        cfy(10) = mfy(1) + 14 + i1;
        cly(10) = mfy(1) + 14 + i2;
        cyr(10) = i2 - i1 + 1;
        for (int i = i1; i <= i2; ++i) {
            const int start = mfy(1) + i - 1;
            tthh::correlate(2, 2, start, start + kWindow - 1, 0, 11, i - i1 + 1);
        }
    }
    zscores(lo, hi);
    data.tthh_ready = TthhReady::hp;
}

void tthh_hpd() {
    if (data.tthh_ready != TthhReady::hp)
        return;
    grl = 200;
    grr = 2000;
    grt = 150;
    grb = 600;
    gfx::name("z-score", "Y");
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    crcsutil::zibbox(1897, 2000, -2.8, 2.8);
    study::panel_grid(1);
    gfx::setclr(12);
    study::rows_line(cfy(1), 1, std::min(cyr(1), kYearCap), study::slot_values(2), study::slot_flags(2));
    gfx::setclr(15);
    const int m = std::min(myr(2), kMetYears);
    study::rows_line(mfy(2), 1, m, core::Span1<const double>(&met(1, 2), m),
                     core::Span1<const int>(&okm(1, 2), m));
    gfx::setclr(12);
    gfx::messag("NEXP Chronology", grl + 550, grt - 40);
    gfx::setclr(15);
    gfx::messag("CHTD Dawson June-July Temperature", grl + 1000, grt - 40);
    gfx::messag("a) 10-year High-pass", grl + 5, grt - 40);
    gfx::endgrf();

    grt = 610;
    grb = 1010;
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::name("Correlation", "Y");
    crcsutil::zibbox(1897, 2000, 0.3, 0.65);
    study::panel_grid(1);
    gfx::setclr(15);
    study::rows_line(cfy(10), 1, std::min(cyr(10), kYearCap), study::slot_values(11), study::slot_flags(11));
    gfx::messag("b) Running Correlations", grl + 55, grt + 28);
    gfx::endgrf();
}

} // namespace scand
