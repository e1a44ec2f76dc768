/*
 * Draws pairs of temperature files month by month, and correlates seven station files with a
 * chronology. bbbdeli1 to bbbdeli3 load a pair into the shared climate store, and bbbdelid draws
 * it in twelve stacked panels once data.deli_ready is set. bbb_clim loads its files into the same
 * store, detrends a raw group, derives two versions of the chronology in slots 2 and 3 and writes
 * a table of correlations. Each load empties the store first, so it holds the latest load alone.
 */
#include "figures/china/delingha.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/china_data.h"
#include "figures/china/sites.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

namespace {

using namespace detdata;
using core::Ovf;

const std::string kStation = "../../raw/bbb/clim/stat/T_Delingha.met";
const std::string kHom = "../../raw/bbb/clim/DelinghaHom.met";
const std::string kPrev = "../../raw/bbb/clim/Tdelingha.dat";
constexpr int kFrom = 1951;    // first year of the station study
constexpr int kMinPresent = 5; // fewest years a correlation is reported on
// Outside -1 to 1, so it cannot be taken for a correlation in the report.
constexpr double kNoCorr = -2.0;

// Empties the climate store and reads the files in order; each value becomes degrees C. False
// (after the set's message) when a file gave no series.
bool load_tenths(const std::vector<std::string>& files) {
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        metn(static_cast<int>(f) + 1) = files[f];
        const int before = mcf;
        crcsutil::read_metf(files[f]);
        // Each file must add exactly twelve series, because month m of the file at index f (from
        // 0) is looked up as series 12 * f + m.
        if (mcf != before + 12) {
            study::data_missing(kSet);
            return false;
        }
    }
    // Runs once after all files are in, so no series is divided twice. Absent rows are divided
    // too, so presence must be read from okm and not from the value.
    for (int s = 1; s <= mcf; ++s)
        for (int r = 1; r <= kMetYears; ++r)
            met(r, s) /= 10.0;
    mfil = static_cast<int>(files.size());
    // fm and lm become the earliest first year and the latest last year of the series loaded.
    fm = mfy(1);
    lm = mly(1);
    for (int s = 2; s <= mcf; ++s) {
        fm = std::min(fm, mfy(s));
        lm = std::max(lm, mly(s));
    }
    chs = 1;
    chc(1) = 1;
    return true;
}

void deli(const std::string& a, const char* la, const std::string& b, const char* lb) {
    // Cleared before loading, so a failed load leaves nothing for bbbdelid to draw.
    data.deli_ready = false;
    study::set_path(8, la);
    study::set_path(9, lb);
    data.deli_ready = load_tenths({a, b});
}

} // namespace

// The first file of a pair becomes series 1 to 12, drawn in colour 12, the second series 13 to 24,
// drawn in colour 9.
void bbbdeli1() { deli(kStation, "Delingha Station", kHom, "Delingha Homogenised"); }
void bbbdeli2() { deli(kStation, "Delingha Station", kPrev, "Previous Delingha"); }
void bbbdeli3() { deli(kHom, "Delingha Homogenised", kPrev, "Previous Delingha"); }

// Finds one value range for month m over both files, so that their curves share a scale. Without
// any present value it is -1 to 1. Values from -12 to -8 give -11.9 to -8.1; pulling in a spread
// of 0.2 or less would leave no range, so that is widened instead: a constant 5 gives 4.9 to 5.1.
void deli_range(int m, double& low, double& high) {
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (int s : {m, m + 12})
        for (int r = 1; r <= std::min(myr(s), kMetYears); ++r)
            if (okm(r, s) == 1) {
                // The first present value starts both extremes, so the initial zeros never enter
                // the range.
                lo = any ? std::min(lo, met(r, s)) : met(r, s);
                hi = any ? std::max(hi, met(r, s)) : met(r, s);
                any = true;
            }
    if (!any) {
        low = -1.0;
        high = 1.0;
    } else if (hi - lo <= 0.2) {
        low = lo - 0.1;
        high = hi + 0.1;
    } else {
        low = lo + 0.1;
        high = hi - 0.1;
    }
}

void bbbdelid() {
    if (!data.deli_ready)
        return;
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = grt + 135;
    gfx::ticks(0, "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("DegC", "Y");
    for (int m = 1; m <= 12; ++m) {
        // Set just before the last panel, so the year axis is labelled once, at the bottom of the
        // stack.
        if (m == 12) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        double low = 0.0, high = 0.0;
        deli_range(m, low, high);
        // The panels stand 5 units apart: the labels at the bottom of all but the last are left out.
        if (m < 12)
            crcsutil::zibbox(1951, 2012, low, high, crcsutil::kBoxLabel);
        else
            crcsutil::zibbox(1951, 2012, low, high);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(1);
        gfx::height(22);
        for (int half = 0; half <= 1; ++half) {
            const int s = m + 12 * half;
            // Keeps the row count within the column handed to rows_line, and at 0 for an empty
            // series.
            const int n = std::clamp(myr(s), 0, kMetYears);
            gfx::setclr(half == 0 ? 12 : 9);
            study::rows_line(mfy(s), 1, n, core::Span1<const double>(met.column(s), kMetYears),
                             core::Span1<const int>(okm.column(s), kMetYears));
            // The legend is written with the first panel only, above the stack.
            if (m == 1)
                gfx::messag(core::rtrim(cnam(8 + half)), grl + (half == 0 ? 200 : 1200), grt - 40);
        }
        // The month beside its panel, right of the frame: inside it the curves fill the panel.
        gfx::setclr(9);
        gfx::messag(mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3), grr + 20, grt + 30);
        gfx::endgrf();
        // Moves the shared frame down for the next month, after the captions that depend on it.
        grt += 140;
        grb += 140;
    }
    // Undoes the setting of 0 made before the panels.
    gfx::ticks(5, "Y");
}

bool read_ctemp(int kind) {
    static const std::array<const char*, 7> kOne = {"T_Chaka.met",   "T_Delingha.met", "T_Dulan.met",
                                                    "T_Jiuquan.met", "T_Qilian.met",   "T_Yeniugou.met",
                                                    "T_Zhangye.met"};
    // A file's position in its list fixes its series numbers and its block in the report.
    static const std::array<const char*, 7> kTwo = {"Tchaka.dat",   "Tdelingha.dat", "Tdulan.dat",
                                                    "Tjiuquan.dat", "Tbabao.dat",    "Tyeniugou.dat",
                                                    "Tzhangye.dat"};
    if (kind != 1 && kind != 2) {
        stand::out_err("Station temperatures: no file kind " + core::fmt_i(kind, 1));
        return false;
    }
    std::vector<std::string> files;
    for (int f = 0; f < 7; ++f)
        files.push_back(kind == 1
                            ? std::string("../../raw/bbb/clim/stat/") + kOne[static_cast<std::size_t>(f)]
                            : std::string("../../raw/bbb/clim/") + kTwo[static_cast<std::size_t>(f)]);
    return load_tenths(files);
}

void bbb_clim(int kind) {
    if (!read_ctemp(kind))
        return;
    SiteCounts ns{};
    if (!read_bbb(ns, 4))
        return;
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    src = 2;
    srcno = 4;
    cf = 1;
    stand::detrend();

    // Slots 2 and 3: position t is the year 1950 + t up to the chronology's last year; years
    // before the chronology's first are not present.
    const int last = cly(1), y0 = std::max(kFrom, cfy(1));
    const int len = std::max(last - kFrom + 1, 0), fit_n = std::max(last - y0 + 1, 0);
    core::Vec1<double> v(std::max(fit_n, 1)), line(std::max(fit_n, 1));
    for (int t = 1; t <= fit_n; ++t)
        v(t) = crn(y0 - cfy(1) + t, 1);
    double slope = 0.0, icpt = 0.0, x0 = 0.0;
    if (fit_n >= 2)
        stand::trend(fit_n, v, line, slope, icpt, x0);
    for (int s = 2; s <= 3; ++s) {
        cfy(s) = kFrom;
        cly(s) = last;
        cyr(s) = len;
    }
    for (int t = 1; t <= len; ++t) {
        // With y0 = 1960, t = 10 is the year 1960 and gives k = 1; earlier positions give k below
        // 1 and are marked absent.
        const int k = kFrom + t - 1 - y0 + 1; // position in the fitted years
        const bool in = k >= 1 && fit_n >= 2;
        crn(t, 2) = in ? v(k) : 0.0;
        // Slot 3 holds the ratio to the fitted line, with 0 where the line itself is 0 and cannot
        // divide.
        crn(t, 3) = in && line(k) != 0.0 ? v(k) / line(k) : 0.0;
        okc(t, 2) = okc(t, 3) = in ? 1 : 0;
    }

    std::vector<std::string> lines;
    for (int f = 1; f <= 7; ++f) {
        lines.push_back(std::string(10, ' ') + "   n  slope   Horiz");
        for (int mo = 1; mo <= 12; ++mo) {
            const int s = 12 * (f - 1) + mo;
            const int lag = mo >= 8 ? 1 : 0; // August to December meet the next year's ring
            const int y1 = std::max(mfy(s), kFrom), y2 = std::min(mly(s), last);
            // first and y2 are chronology years. For climate from 1951 and a chronology up to
            // 2005, August starts at 1952, since it is paired with the year after, and n is 54
            // instead of 55.
            const int first = y1 + lag;
            const int n = std::max(y2 - first + 1, 0);
            double r_raw = kNoCorr, r_trend = kNoCorr;
            if (n > 0) {
                core::Vec1<double> c(n), g(n), res(n), ring(n), ratio(n);
                core::Vec1<int> ok(n);
                double sum = 0.0;
                int present = 0;
                for (int t = 1; t <= n; ++t) {
                    // r is the climate row, p the position in slots 2 and 3. For August with
                    // climate from 1951, t = 1 means ry = 1952, r = 1 (1951) and p = 2 (1952).
                    const int ry = first + t - 1, r = ry - lag - mfy(s) + 1, p = ry - kFrom + 1;
                    ok(t) = r >= 1 && r <= kMetYears && okm(r, s) == 1 && okc(p, 2) == 1 ? 1 : 0;
                    ring(t) = crn(p, 2);
                    ratio(t) = crn(p, 3);
                    // The mean covers years in which both the climate and the chronology are
                    // present.
                    if (ok(t) == 1) {
                        sum += met(r, s);
                        ++present;
                    }
                }
                if (present > 0) {
                    const double mean = sum / present;
                    for (int t = 1; t <= n; ++t) {
                        const int r = first + t - 1 - lag - mfy(s) + 1;
                        // stand::trend is given no flags, so gaps need a neutral value before the
                        // line is fitted. This changes the shared store: met then holds the mean
                        // in those rows, while okm still says absent.
                        if (r >= 1 && r <= kMetYears && okm(r, s) != 1)
                            met(r, s) = mean; // stays marked not present
                        c(t) = r >= 1 && r <= kMetYears ? met(r, s) : mean;
                    }
                    if (n >= 2)
                        stand::trend(n, c, g, slope, icpt, x0);
                    for (int t = 1; t <= n; ++t)
                        res(t) = n >= 2 ? c(t) - g(t) : 0.0;
                }
                // With too few common years both results keep the -2 marker.
                if (present >= kMinPresent) {
                    int flag = 0;
                    stand::covmiss(ring, c, ok, n, r_raw, flag);
                    // Here both sides are freed of their trends, the chronology by ratio and the
                    // climate by difference; the call before uses them with trend. ok keeps the
                    // filled years out of both.
                    stand::covmiss(ratio, res, ok, n, r_trend, flag);
                }
            }
            // n is the length of the span, gaps included, not the number of years correlated.
            lines.push_back(core::fmt_i(first, 5, Ovf::stars) + core::fmt_i(y2, 5, Ovf::stars) +
                            core::fmt_i(n, 4, Ovf::stars) + core::fmt_f(r_raw, 8, 2, Ovf::stars) +
                            core::fmt_f(r_trend, 8, 2, Ovf::stars) + "  " + core::pad(mnam(s), 20));
        }
        lines.emplace_back();
    }
    study::write_lines("zzz.prn", lines);
}

} // namespace china
