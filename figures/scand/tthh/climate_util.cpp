/*
 * Lines up chronology slots and climate columns by calendar year, filters them, correlates them
 * and draws the results as bars. The data sit in the shared store: the readers fill it, the
 * high-pass and scaling steps change it, and correlate looks up both sides through slot_at and
 * met_at. It leaves r in crn and its flag in okc at a chosen position, and bar_figure later takes
 * its bars from slots 10 and 11. So reading comes before filtering, filtering before correlating,
 * and correlating before drawing.
 */
#include "figures/scand/tthh/climate_util.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/scand/tthh/common.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand::tthh {

using namespace detdata;

bool read_two_climates(std::string_view first, std::string_view second) {
    metn(1) = core::pad(first, 60);
    metn(2) = core::pad(second, 60);
    mcf = 0;
    return read_climate(first) && read_climate(second);
}

bool site_chronologies() {
    crcsutil::det_default();
    if (!read_set(kSite))
        return false;
    idt = 2;
    cf = 1;
    sfo = 1;
    stand::detrend();
    // The series are still in the store and idt is not set again, so this run differs by its
    // target slot and the signal-free settings.
    cf = 2;
    sfo = 2;
    sfono = 6;
    stand::detrend();
    return true;
}

int met_row(int k, int year) {
    const int r = year - mfy(k) + 1;
    // For a column of 100 years from 1895, the year 1895 gives row 1, 1994 gives row 100, and 1995
    // would be row 101 and becomes 0. Rows start at 1, so 0 cannot be mistaken for one.
    return r >= 1 && r <= std::min(myr(k), kMetYears) ? r : 0;
}

bool met_at(int k, int year, double& v) {
    const int r = met_row(k, year);
    // Row 0 has to be ruled out before okm is indexed; on false v keeps its former value.
    if (r == 0 || okm(r, k) != 1)
        return false;
    v = met(r, k);
    return true;
}

bool slot_at(int s, int year, double& v) {
    const int r = year - cfy(s) + 1;
    if (r < 1 || r > std::min(cyr(s), kYearCap) || okc(r, s) != 1)
        return false;
    v = crn(r, s);
    return true;
}

void highpass_met(int k, int out, int years) {
    const int n = std::min(myr(k), kMetYears);
    if (n >= 1) {
        core::Vec1<double> smooth(n);
        stand::spline_miss(n, core::Span1<const double>(&met(1, k), n), years, smooth,
                           core::Span1<const int>(&okm(1, k), n));
        // The whole spline is already in smooth, and each row is read before it is written, so out
        // may be the same column as k.
        for (int r = 1; r <= n; ++r) {
            okm(r, out) = okm(r, k);
            met(r, out) = okm(r, k) == 1 ? met(r, k) - smooth(r) : -999.0;
        }
    }
    // Clears what an earlier use of the column may have left past the span; with no years at all
    // this starts at row 1.
    for (int r = std::max(n, 0) + 1; r <= kMetYears; ++r) {
        met(r, out) = -999.0;
        okm(r, out) = 0;
    }
    mfy(out) = mfy(k);
    mly(out) = mly(k);
    myr(out) = myr(k);
}

void highpass_slot(int s, int n, int years) {
    n = std::min(n, kYearCap);
    if (n < 1)
        return;
    core::Vec1<double> smooth(n);
    stand::spline_miss(n, core::Span1<const double>(&crn(1, s), n), years, smooth,
                       core::Span1<const int>(&okc(1, s), n));
    for (int r = 1; r <= n; ++r)
        if (okc(r, s) == 1)
            crn(r, s) -= smooth(r);
}

void scale_met(int k, double f) {
    for (int r = 1; r <= std::min(myr(k), kMetYears); ++r)
        if (okm(r, k) == 1)
            met(r, k) *= f;
}

void correlate(int s, int k, int lo, int hi, int lag, int out, int p) {
    const int n = hi - lo + 1;
    core::Vec1<double> a(n), c(n);
    core::Vec1<int> ok(n);
    for (int i = 1; i <= n; ++i) {
        // With lo 1901 and lag 1 the first pair is the slot at 1901 and the climate at 1900.
        const int year = lo + i - 1;
        ok(i) = slot_at(s, year, a(i)) && met_at(k, year - lag, c(i)) ? 1 : 0;
        // slot_at may have filled a(i) before met_at failed, so both halves of an incomplete pair
        // are zeroed.
        if (ok(i) == 0)
            a(i) = c(i) = 0.0;
    }
    double r = 0.0;
    int flag = 0;
    stand::covmiss(a, c, ok, n, r, flag);
    crn(p, out) = flag == 1 ? r : 0.0;
    okc(p, out) = flag;
}

namespace {

constexpr int kLines = 401, kFirst = 1600;

// "<path> line <i>" in the read error box, with status ios.
bool read_failed(int line, int status) {
    ios = status;
    stand::io_err("READ ", std::string(kOutside) + " line " + std::to_string(line));
    return false;
}

} // namespace

bool read_outside(int s, std::string_view mismatch, Mismatch form) {
    std::ifstream in;
    if (!stand::read_open(in, kOutside)) {
        data_missing();
        return false;
    }
    int wrong = 0;
    std::string line;
    for (int i = 1; i <= kLines; ++i) {
        if (!stand::read_line(in, line))
            return read_failed(i, ios == 0 ? -1 : ios);
        int year = 0;
        double v = 0.0;
        if (!core::try_int_field(line, 1, 10, year) || !core::try_real_field(line, 11, 10, v, 3))
            return read_failed(i, EINVAL);
        crn(i, s) = v;
        okc(i, s) = 1;
        num(i, s) = 0;
        if (year == kFirst - 1 + i)
            continue;
        // Counting goes on after the fifth message: seven wrong years give five messages and then
        // one line saying 7, while exactly five give no closing line.
        if (++wrong > 5)
            continue;
        if (form == Mismatch::years)
            stand::out_err(std::string(mismatch) +
                           core::cut(core::fmt_i(year, 6) + core::fmt_i(kFirst - 1 + i, 6), 12));
        else
            stand::out_err(mismatch);
    }
    if (wrong > 5)
        stand::out_err(std::string(mismatch) + " on " + std::to_string(wrong) + " lines");
    for (int r = kLines + 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        okc(r, s) = 0;
        num(r, s) = 0;
    }
    cfy(s) = kFirst;
    cly(s) = kFirst + kLines - 1;
    cyr(s) = kLines;
    return true;
}

void bar_figure(const BarPanels& f) {
    constexpr int kUpper[] = {140, 570, 1000, 1430};
    constexpr int kYearsX = 2420; // the frames' years, right of the frames (grr 2400)
    grl = 200;
    grr = 2400;
    gfx::labels("NONE", "X");
    gfx::name("", "Y");
    gfx::name("", "X");
    for (std::size_t k = 0; k < f.legends.size() && k < 4; ++k) {
        for (int lower = 0; lower <= 1; ++lower) {
            // The first panel's frames run from 140 to 300 and from 310 to 470, which leaves 100
            // before the next panel at 570.
            grt = kUpper[k] + 170 * lower;
            grb = grt + 160;
            // The upper panel of a pair stands 10 above the lower: its label -0.5 by its floor is
            // left out.
            crcsutil::zibbox(0, 24, -0.6, 0.7, lower == 0 ? crcsutil::kBoxLabel : 0.0);
            gfx::setclr(8);
            gfx::grid(10, 1);
            gfx::linwid(1);
            gfx::height(lower == 1 ? 18 : 22);
            if (lower == 0)
                gfx::setclr(f.upper_colour);
            const int slot = 10 + lower;
            for (int j = 1; j <= 24; ++j) {
                // Bar 5 of the third panel (k 2) is position 53.
                const int p = 24 * static_cast<int>(k) + j;
                if (okc(p, slot) == 1) {
                    // In axis units bar 1 runs from 0.1 to 0.9 and bar 24 from 23.1 to 23.9, with
                    // a gap of 0.2 between neighbours. A negative r is drawn down from the zero
                    // line.
                    const double x[4] = {j - 0.9, j - 0.1, j - 0.1, j - 0.9};
                    const double y[4] = {0.0, 0.0, crn(p, slot), crn(p, slot)};
                    gfx::rlarea(x, y, 4);
                }
                if (lower == 1)
                    gfx::messag(mth.substr(static_cast<std::size_t>(3 * ((j - 1) % 12)), 3),
                                grl + (grr - grl) * (j - 1) / 24, grb + 15);
            }
            if (lower == 0) {
                gfx::messag("1901 to 1964", kYearsX, grt + 25);
                gfx::messag(core::pad(f.legends[k], f.legend_width),
                            grl + static_cast<int>(f.legend_at * (grr - grl)), grt - 30);
            } else {
                gfx::height(22);
                gfx::messag("1965 to 1999", kYearsX, grt + 25);
            }
            gfx::endgrf();
        }
    }
}

} // namespace scand::tthh
