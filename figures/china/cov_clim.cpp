/*
 * Correlates a detrended chronology with 17 monthly and seasonal climate series per climate file,
 * and draws the results. covclim reads and detrends the raw group, cuts calendar-year windows from
 * slot 1 into slots 2 to 5, then builds the climate series for temperature and after it for
 * precipitation, storing the correlations in slots 97 and 98. covclimd works from those shared
 * arrays and needs a completed covclim run, which data.cov_ready records. The second pass replaces
 * the climate series of the first, so the curves drawn are those of precipitation.
 */
#include "figures/china/cov_clim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/china_data.h"
#include "figures/common/spread.h"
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

constexpr int kFirst = 1956, kLast = 2011; // calendar years of the study
constexpr int kYears = kLast - kFirst + 1; // 56
// Only a marker in met; presence is decided by the okm flags.
constexpr int kMissing = -999;
// Indexed by s - 13 for series 13 to 29, so the order must match the month selection in covclim.
// The report header takes four characters of a label, so the last two appear there as " Apr" and
// "pJul".
const std::array<const char*, 17> kLabels = {"pJul", "pAug", "pSep", "pOct",     "pNov",    "pDec",
                                             " Jan", " Feb", " Mar", " Apr",     " May",    " Jun",
                                             " Jul", " Aug", " Sep", " Apr-Jun", "pJul-Jun"};

// Value of climate series s for calendar year y, when present.
bool cov_clim_climate_at(int s, int y, double& v) {
    // Row 1 is the series' first year: 1956 in a series from 1951 is row 6. The bounds are tested
    // before okm is read, and v stays untouched when the result is false.
    const long r = static_cast<long>(y) - mfy(s) + 1;
    if (r < 1 || r > myr(s) || r > kMetYears || okm(static_cast<int>(r), s) != 1)
        return false;
    v = met(static_cast<int>(r), s);
    return true;
}

// z-scores over the present values (divisor count - 1); no spread (values equal up to rounding
// included) leaves 0.
void zscores(core::Vec1<double>& v, const core::Vec1<int>& ok) {
    std::vector<double> in;
    for (int i = 1; i <= v.size(); ++i)
        if (ok(i) == 1)
            in.push_back(v(i));
    // With fewer than two present values v is left as it came in.
    if (in.size() < 2)
        return;
    double mean = 0.0, sd = 0.0;
    const bool spread = study::mean_sd(in, mean, sd);
    // Absent years get 0, which equals the mean of the scores, so callers must go on consulting
    // ok.
    for (int i = 1; i <= v.size(); ++i)
        v(i) = ok(i) == 1 && spread ? (v(i) - mean) / sd : 0.0;
}

// v minus its least-squares line over the present values (0 where absent or too few).
core::Vec1<double> less_line(const core::Vec1<double>& v, const core::Vec1<int>& ok) {
    const int n = v.size();
    core::Vec1<double> g(n), r(n);
    int present = 0;
    for (int i = 1; i <= n; ++i)
        present += ok(i) == 1 ? 1 : 0;
    double slope = 0.0, icpt = 0.0, x0 = 0.0;
    // A line needs two points. Of the results only the fitted values in g are used here.
    if (present >= 2)
        stand::trendmiss(n, v, g, ok, slope, icpt, x0);
    for (int i = 1; i <= n; ++i)
        r(i) = ok(i) == 1 && present >= 2 ? v(i) - g(i) : 0.0;
    return r;
}

// A series of calendar years from `first`, its values and flags.
struct Yearly {
    // Position t stands for year first + t - 1. Whoever changes first must also reset n and resize
    // both arrays, as chron_from does.
    int first = kFirst;
    core::Vec1<double> v{kYears};
    core::Vec1<int> ok{kYears};
    int n = kYears;
};

// The window is cut before it is standardised, so its mean and spread are those of its own years.
// The windows from 1956 and 1957 can therefore differ in their shared years, which is why both are
// kept.
Yearly chron_from(int first) {
    Yearly c;
    c.first = first;
    c.n = kLast - first + 1;
    c.v = core::Vec1<double>(c.n);
    c.ok = core::Vec1<int>(c.n);
    for (int t = 1; t <= c.n; ++t) {
        // For a chronology starting in 1890, the window year 1956 is row 1956 - 1890 + 1 = 67.
        // Years outside the chronology become absent instead of being read.
        const long r = static_cast<long>(first) + t - 1 - cfy(1) + 1;
        c.ok(t) = r >= 1 && r <= cyr(1) && r <= kYearCap && okc(static_cast<int>(r), 1) == 1 ? 1 : 0;
        c.v(t) = c.ok(t) == 1 ? crn(static_cast<int>(r), 1) : 0.0;
    }
    zscores(c.v, c.ok);
    return c;
}

// The values come separately from y so that a version without its line can be stored under the
// same years and flags; v needs at least y.n elements.
void to_slot(int slot, const Yearly& y, const core::Vec1<double>& v) {
    cfy(slot) = y.first;
    cly(slot) = kLast;
    cyr(slot) = y.n;
    for (int t = 1; t <= y.n; ++t) {
        crn(t, slot) = v(t);
        okc(t, slot) = y.ok(t);
    }
}

void to_series(int s, const Yearly& y, const core::Vec1<double>& v) {
    // The whole column is cleared first, so nothing remains beyond row y.n when the new series is
    // shorter than the old.
    for (int r = 1; r <= kMetYears; ++r) {
        met(r, s) = 0.0;
        okm(r, s) = 0;
    }
    mfy(s) = y.first;
    mly(s) = kLast;
    myr(s) = y.n;
    for (int t = 1; t <= y.n; ++t) {
        // Absent years hold 0 in v, which could pass for a real mean, so the marker replaces it.
        met(t, s) = y.ok(t) == 1 ? v(t) : kMissing;
        okm(t, s) = y.ok(t);
    }
}

// from is 0 for rows 13 to 29 and 17 for rows 30 to 46. The width of 8 lines up with the header's
// four blanks and four characters.
std::string corr_line(int slot, int from) {
    std::string l;
    for (int s = 13; s <= 29; ++s)
        l += core::fmt_f(crn(s + from, slot), 8, 3, Ovf::stars);
    return l;
}

} // namespace

double cov_level(double r1, double r2) {
    const double p = r1 * r2;
    // With r1 = r2 = 0.5, p is 0.25, n is 56 * 0.75 / 1.25 = 33.6 and the level about 0.34. The
    // condition keeps p = -1 from dividing by zero and sends a NaN product to 4.
    double n = 1.0 + p > 0.0 ? 56.0 * (1.0 - p) / (1.0 + p) : 4.0;
    // Written as a negation so that a NaN n is replaced too. The root's argument is then at least
    // 1, and the level at most tanh(1.96), about 0.96.
    if (!(n >= 4.0))
        n = 4.0;
    return std::tanh(1.96 / std::sqrt(n - 3.0));
}

void covclim() {
    // Cleared first and set again at the very end, so that after an early return covclimd draws
    // nothing.
    data.cov_ready = false;
    study::set_path(1, "../../raw/bbb/Allm.raw");
    crcsutil::det_default();
    // These follow det_default so that they win over whatever it sets, and precede detrend, which
    // runs with them.
    idt = -2;
    idb = 2;
    sfo = 2;
    src = 2;
    srcno = 4;
    if (!study::read_group(kSet, {"../../raw/bbb/Allm.raw"}))
        return;
    cf = 1;
    stand::detrend();

    // Series that reach back to the previous year start in 1957, the others in 1956; each kind
    // needs a chronology window starting in the same year. Both windows are read from slot 1, so
    // filling slots 2 to 5 does not disturb them.
    const Yearly c2 = chron_from(kFirst + 1), c3 = chron_from(kFirst);
    to_slot(2, c2, c2.v);
    to_slot(3, c3, c3.v);
    to_slot(4, c2, less_line(c2.v, c2.ok));
    to_slot(5, c3, less_line(c3.v, c3.ok));
    for (int s = 13; s <= 29; ++s)
        study::set_label(s, kLabels[static_cast<std::size_t>(s - 13)]);

    std::vector<std::string> lines;
    std::string head;
    for (int s = 13; s <= 29; ++s)
        head += "    " + core::pad(wnam(s), 20).substr(0, 4);
    lines.push_back(head);
    const char* files[2] = {"../../raw/bbb/clim/T_DDCQTY.met", "../../raw/bbb/clim/P_DDCQTY.met"};
    for (int p = 1; p <= 2; ++p) {
        // Emptied in each pass so that the file's months land in series 1 to 12, where the loop
        // below looks for them by month number.
        met.fill(0.0);
        okm.fill(0);
        mcf = 0;
        metn(1) = files[p - 1];
        crcsutil::read_metf(files[p - 1]);
        if (mcf != 12) {
            study::data_missing(kSet);
            return;
        }
        mfil = 1;
        std::array<Yearly, 17> ser;
        for (int s = 13; s <= 29; ++s) {
            Yearly& y = ser[static_cast<std::size_t>(s - 13)];
            const bool growth = s <= 18 || s == 29; // growth years 1957-2011
            y = Yearly{};
            y.first = growth ? kFirst + 1 : kFirst;
            y.n = kLast - y.first + 1;
            y.v = core::Vec1<double>(y.n);
            y.ok = core::Vec1<int>(y.n);
            for (int t = 1; t <= y.n; ++t) {
                const int year = y.first + t - 1;
                double sum = 0.0, x = 0.0;
                int cnt = 0;
                // Absent months are skipped, so a mean is taken over the months present: a growth
                // year without April to June is averaged over nine.
                auto add = [&](int month, int yr) {
                    if (cov_clim_climate_at(month, yr, x)) {
                        sum += x;
                        ++cnt;
                    }
                };
                // Series 13 to 18 map to months 7 to 12 of the year before, series 19 to 27 to
                // months 1 to 9 of the year itself.
                if (s <= 18)
                    add(s - 6, year - 1); // previous July .. December
                else if (s <= 27)
                    add(s - 18, year);
                else if (s == 28)
                    for (int m = 4; m <= 6; ++m)
                        add(m, year);
                else {
                    for (int m = 7; m <= 12; ++m)
                        add(m, year - 1);
                    for (int m = 1; m <= 6; ++m)
                        add(m, year);
                }
                // One present month is enough for a value; num keeps the count for the two
                // multi-month means.
                y.ok(t) = cnt > 0 ? 1 : 0;
                y.v(t) = cnt > 0 ? sum / cnt : 0.0;
                if (s >= 28)
                    num(t, s) = cnt;
            }
            // Done before the line is removed, so series 46, drawn in panel b, is also in z-score
            // units. Shifting and scaling do not alter a correlation, so single months can stay in
            // the file's units.
            if (s >= 28)
                zscores(y.v, y.ok);
            // Output starts at series 13, which keeps months 1 to 12 intact for the series still
            // to be built.
            to_series(s, y, y.v);
            to_series(s + 17, y, less_line(y.v, y.ok));
        }
        const int out = 96 + p;
        for (int s = 13; s <= 29; ++s) {
            const Yearly& y = ser[static_cast<std::size_t>(s - 13)];
            // Choosing the window with the same first year makes position t the same calendar year
            // in both series.
            const Yearly& c = y.first == kFirst ? c3 : c2;
            // Each line is fitted over that series' own present years, before the mask of common
            // years is applied.
            const core::Vec1<double> cd = less_line(c.v, c.ok), yd = less_line(y.v, y.ok);
            core::Vec1<int> both(y.n);
            for (int t = 1; t <= y.n; ++t)
                both(t) = y.ok(t) * c.ok(t);
            int flag = 0;
            stand::covmiss(c.v, y.v, both, y.n, crn(s, out), flag);
            stand::covmiss(cd, yd, both, y.n, crn(s + 17, out), flag);
        }
        // Lag-1 autocorrelations of the chronology (1956-2011) and the April to June mean.
        auto lag1 = [](const Yearly& y) {
            core::Vec1<double> a(y.n - 1), b(y.n - 1);
            core::Vec1<int> ok(y.n - 1);
            // A pair counts when both its years are present: a gap in 1970 removes 1969/1970 and
            // 1970/1971. A result of 0 leaves the level uncorrected for autocorrelation.
            for (int t = 1; t < y.n; ++t) {
                a(t) = y.v(t);
                b(t) = y.v(t + 1);
                ok(t) = y.ok(t) * y.ok(t + 1);
            }
            double r = 0.0;
            int flag = 0;
            stand::covmiss(a, b, ok, y.n - 1, r, flag);
            return flag == 1 ? r : 0.0;
        };
        // ser[15] is series 28. Both passes write this cell, so the value left for drawing comes
        // from the precipitation pass.
        crn(1, 100) = cov_level(lag1(c3), lag1(ser[15]));
        lines.push_back(p == 1 ? "Temperature" : "Precipitation");
        lines.push_back(corr_line(out, 0) + "  With trend");
        lines.push_back(corr_line(out, 17) + "  No trend");
        lines.emplace_back();
    }
    study::write_lines("zzz.prn", lines);
    data.cov_ready = true;
}

void covclimd() {
    if (!data.cov_ready)
        return;
    auto panel_end = [](int gx, int gy) {
        gfx::setclr(8);
        gfx::grid(gx, gy);
        gfx::linwid(1);
        gfx::height(22);
    };
    // Years 1957-2011 of chronology slot `slot` (colour 9) and climate series s (colour 12).
    auto pair = [](int slot, int s) {
        // 55 years. Row 1 must be 1957, which holds for slots 2 and 4 and series 29 and 46, but
        // not for those starting in 1956.
        const int n = kLast - kFirst;
        core::Vec1<double> x(n), y(n), z(n);
        core::Vec1<int> oky(n), okz(n);
        for (int t = 1; t <= n; ++t) {
            x(t) = kFirst + t;
            y(t) = crn(t, slot);
            oky(t) = okc(t, slot);
            z(t) = met(t, s);
            okz(t) = okm(t, s);
        }
        gfx::setclr(9);
        crcsutil::line_miss(n, x, y, oky);
        gfx::setclr(12);
        crcsutil::line_miss(n, x, z, okz);
    };
    auto text = [](const std::string& t, int x, int y, int colour) {
        gfx::setclr(colour);
        gfx::messag(t, x, y);
    };

    // The frame edges are shared settings that the text positions are computed from, so a panel's
    // captions must be written before the next panel moves them.
    grl = 190;
    grr = 1090;
    grt = 190;
    grb = 590;
    gfx::ticks(5, "X");
    gfx::labels("FLOAT", "XY");
    gfx::name("Calendar Year", "X");
    gfx::ticks(0, "Y");
    gfx::name("z-score", "Y");
    crcsutil::zibbox(1956, 2012, -2.5, 2.8);
    panel_end(1, 1);
    pair(2, 29);
    // The panels' titles above their frames, the legend a line higher: the z-scores reach the
    // top of the fixed range.
    text("Chronology", grl + 200, grt - 80, 9);
    // 190 + 1200 = 1390 lies above panel b: the legend spans both upper panels.
    text("Annual precipitation", grl + 1200, grt - 80, 12);
    text("a) All frequencies", grl + 300, grt - 40, 15);
    gfx::endgrf();

    grl = 1100;
    grr = 2000;
    // Panel b has the same value range as panel a, so its Y labels are left out.
    gfx::labels("NONE", "Y");
    gfx::name("", "Y");
    crcsutil::zibbox(1956, 2012, -2.5, 2.8);
    panel_end(1, 1);
    pair(4, 46);
    text("b) Without Trend", grl + 300, grt - 40, 15);
    gfx::endgrf();

    // Axis settings carry over between panels: the Y labels switched off for panel b are turned on
    // again, and the X labels go because the months are written by hand.
    grl = 190;
    grr = 2000;
    grt = 720;
    grb = 1120;
    gfx::ticks(0, "X");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("Correlation", "Y");
    // Correlations reach 1 at most: the band above it holds the panel's title and legend, clear
    // of the bars and group separators; the month labels stand under the frame.
    constexpr double kTop = 1.0;
    // 884 is 17 groups of 52 units; the group step, the separators and the label positions below
    // depend on it.
    crcsutil::zibbox(0, 884, -0.5, 1.2);
    panel_end(0, 1);
    const double level = crn(1, 100);
    gfx::setclr(7);
    for (int i = 1; i <= 873; i += 8) {
        gfx::rline(i, -level, i + 4, -level);
        gfx::rline(i, level, i + 4, level);
    }
    struct Bar {
        int from, to, slot, row, colour, pattern;
    };
    for (int s = 13; s <= 29; ++s) {
        // Group 0 has bars between 2 and 50 and ends at 52; the next starts at 54. Precipitation
        // comes first, then temperature, each with trend before without.
        const int g = s - 13, b = 2 + 52 * g;
        const Bar bars[4] = {{b, b + 10, 98, s, 12, 16},
                             {b + 12, b + 22, 98, s + 17, 12, 0},
                             {b + 26, b + 34, 97, s, 9, 16},
                             {b + 38, b + 48, 97, s + 17, 9, 0}};
        for (const Bar& r : bars) {
            const double v = crn(r.row, r.slot);
            const double xs[4] = {static_cast<double>(r.from), static_cast<double>(r.to),
                                  static_cast<double>(r.to), static_cast<double>(r.from)};
            const double ys[4] = {0.0, 0.0, v, v};
            gfx::setclr(r.colour);
            gfx::shdpat(r.pattern);
            gfx::rlarea(xs, ys, 4);
        }
        // Bars use axis units but text needs page units: group 0 gives 190 + nint(1810 * 8 / 884)
        // = 206.
        const int x = grl + static_cast<int>(core::nint((grr - grl) * (52.0 * g + 8.0) / 884.0));
        if (s <= 27) {
            // mth holds three letters per month, so July (m = 7) starts at offset 18.
            const int m = s <= 18 ? s - 6 : s - 18;
            std::string label(1, s <= 18 ? 'p' : 'c');
            label.append(mth, static_cast<std::size_t>(3 * (m - 1)), 3);
            text(label, x, grb + 15, 15);
        } else {
            // April to June, and the previous July to June.
            text(s == 28 ? "cApr-" : "pJul-", s == 28 ? x - 3 : x, grb + 15, 15);
            text(" cJun", x, grb + 45, 15);
        }
        // The last group needs no separator, since it would fall on the frame at 884.
        if (s < 29) {
            gfx::setclr(15);
            gfx::rline(52 * (g + 1), -0.5, 52 * (g + 1), kTop);
        }
    }
    text("Precipitation", grl + 800, grt + 12, 12);
    text("Temperature", grl + 1400, grt + 12, 9);
    text("c) With Trend(Solid) No Trend (Outline)", grl + 20, grt + 12, 15);
    gfx::endgrf();
    // The last bar leaves pattern 0 set; later shading starts from 16 again.
    gfx::shdpat(16);
}

} // namespace china
