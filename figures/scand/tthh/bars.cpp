// The TTHH monthly correlation bars: the two site chronologies against every month of the two
// Dawson records in 1901-1964 and 1965-1999, as built, trend-free or as 10-year high-pass.
//
// "zzz.prn" of the trend-free variant: per series and period two lines, the slope of its
// least-squares line per year before and after the line's removal: ("CRN 1901-1964 ",I2,F12.6)
// with the slot number for slots 1 and 2 (8 lines), then ("Met 1965-1999 ",I2,F12.6) and the
// like with the climate column (96 lines).
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "engine/curvefit.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "series/options.h"
#include "series/store.h"

namespace scand {

namespace {

using namespace detdata;

enum class BarsVariant { raw, trend_free, high_pass };

struct Period {
    int lo, hi, slot;
    const char* text;
};
constexpr Period kPeriods[] = {{1901, 1964, 10, "1901-1964 "}, {1965, 1999, 11, "1965-1999 "}};

// Values of one series over a period, by year: a slot's rows or a climate column's.
struct Years {
    std::vector<double*> v; // nullptr where the year is missing or outside the series
};

Years slot_years(int s, int lo, int hi) {
    Years y;
    for (int year = lo; year <= hi; ++year) {
        const int r = year - cfy(s) + 1;
        const bool ok = r >= 1 && r <= std::min(cyr(s), kYearCap) && okc(r, s) == 1;
        y.v.push_back(ok ? &crn(r, s) : nullptr);
    }
    return y;
}

Years met_years(int k, int lo, int hi) {
    Years y;
    for (int year = lo; year <= hi; ++year) {
        const int r = tthh::met_row(k, year);
        y.v.push_back(r != 0 && okm(r, k) == 1 ? &met(r, k) : nullptr);
    }
    return y;
}

// The least-squares slope per year over the present values; with `remove`, the line is taken
// off them, keeping their mean. Under two present values the slope is 0 and nothing changes.
double detrend_line(Years& y, bool remove) {
    const int n = static_cast<int>(y.v.size());
    core::Vec1<double> v(n), fit(n);
    core::Vec1<int> ok(n);
    int present = 0;
    for (int i = 1; i <= n; ++i) {
        double* p = y.v[static_cast<std::size_t>(i - 1)];
        ok(i) = p != nullptr;
        v(i) = p != nullptr ? *p : 0.0;
        present += ok(i);
    }
    if (present < 2)
        return 0.0;
    double slope = 0.0, intercept = 0.0, zero = 0.0;
    stand::trendmiss(n, v, fit, ok, slope, intercept, zero);
    if (remove) {
        double mean = 0.0;
        for (int i = 1; i <= n; ++i)
            mean += ok(i) == 1 ? fit(i) : 0.0;
        mean /= present;
        for (int i = 1; i <= n; ++i)
            if (ok(i) == 1)
                *y.v[static_cast<std::size_t>(i - 1)] = v(i) - fit(i) + mean;
    }
    return slope;
}

void slope_lines(std::vector<std::string>& out, const std::string& head, int id, Years y) {
    out.push_back(head + core::fmt_i(id, 2) + core::fmt_f(detrend_line(y, true), 12, 6));
    out.push_back(head + core::fmt_i(id, 2) + core::fmt_f(detrend_line(y, false), 12, 6));
}

} // namespace

namespace tthh {

std::vector<std::string> remove_trends() {
    std::vector<std::string> lines;
    for (const Period& p : kPeriods)
        for (int s = 1; s <= 2; ++s)
            slope_lines(lines, std::string("CRN ") + p.text, s, slot_years(s, p.lo, p.hi));
    for (int m = 1; m <= 12; ++m)
        for (const Period& p : kPeriods)
            for (int k : {m, 12 + m})
                slope_lines(lines, std::string("Met ") + p.text, k, met_years(k, p.lo, p.hi));
    return lines;
}

void highpass_bars() {
    for (int s = 1; s <= 2; ++s)
        highpass_slot(s, cyr(1), 10);
    for (int k = 1; k <= 24; ++k)
        highpass_met(k, k, 10);
}

void bar_correlations() {
    for (const Period& p : kPeriods)
        for (int m = 1; m <= 12; ++m)
            for (int lag = 0; lag <= 1; ++lag) {
                const int at = m + 12 * (1 - lag);
                correlate(1, m, p.lo, p.hi, lag, p.slot, at);
                correlate(1, 12 + m, p.lo, p.hi, lag, p.slot, 24 + at);
                correlate(2, m, p.lo, p.hi, lag, p.slot, 48 + at);
                correlate(2, 12 + m, p.lo, p.hi, lag, p.slot, 72 + at);
            }
}

} // namespace tthh

namespace {

void bars_run(BarsVariant v) {
    data.tthh_ready = TthhReady::none;
    if (!tthh::read_two_climates(tthh::kGhcn, tthh::kChtd) || !tthh::site_chronologies())
        return;
    if (v == BarsVariant::raw)
        sfo = 1;
    std::vector<std::string> report;
    if (v == BarsVariant::trend_free)
        report = tthh::remove_trends();
    if (v == BarsVariant::high_pass)
        tthh::highpass_bars();
    tthh::bar_correlations();
    if (v != BarsVariant::raw)
        study::write_lines("zzz.prn", report);
    data.tthh_ready = TthhReady::bars;
}

void draw(int upper_colour) {
    if (data.tthh_ready != TthhReady::bars)
        return;
    tthh::bar_figure({{"Bax Dawson - TTHH Neg.Exp.", "Keln Dawson - TTHH Neg.Exp.",
                       "Bax Dawson - TTHH Sig.Free", "Keln Dawson - TTHH Sig.Free"},
                      28,
                      0.35,
                      upper_colour});
}

} // namespace

void ttbar() { bars_run(BarsVariant::raw); }
void ttbar2() { bars_run(BarsVariant::trend_free); }
void ttbar3() { bars_run(BarsVariant::high_pass); }
void ttbard() { draw(8); }
void ttbar2d() { draw(8); }
void ttbar3d() { draw(15); }

} // namespace scand
