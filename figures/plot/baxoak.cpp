/*
 * Compares one chronology with a spring climate mean, year by year and in running windows, then
 * draws the result. baxoak reads both inputs, cuts them to their common years, fills numbered work
 * columns of the shared climate store met and writes the report. baxoakd only draws: it takes the
 * columns, the flags in mok column 12 and the period in data as baxoak left them, so baxoak has to
 * finish first and nothing may reuse those columns in between.
 */
#include "figures/plot/baxoak.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"
#include "utils/index_file.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kSlot = 6;

// The climate value of series s in `year`; false when it has none.
bool clim(int s, int year, double& v) {
    const int r = year - mfy(s) + 1;
    // The range tests come first, so okm is not read outside the series' own rows.
    if (r < 1 || r > myr(s) || r > kMetYears || okm(r, s) != 1)
        return false;
    v = met(r, s);
    return true;
}

// Rows 1..n of series `to` := z-scores of series `from` (divisor n - 1; 0 for a series without
// spread, values equal up to rounding included).
void zscore(int from, int to, int n) {
    std::vector<double> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(met(i, from));
    double mean = 0.0, sd = 0.0;
    const bool spread = study::mean_sd(v, mean, sd);
    for (int i = 1; i <= n; ++i)
        met(i, to) = spread ? (met(i, from) - mean) / sd : 0.0;
}

// Rows k = 1..31 of `out` := series `from` on the window t - 15..t + 15 standardised within it
// (divisor 30).
void window_z(int from, int t, int out) {
    double mean = 0.0, sd = 0.0;
    // The column starts at row 1, so the offset t - 16 points to row t - 15. The caller must keep
    // t within 16..n - 15; t = 16 covers rows 1 to 31.
    study::mean_spread(core::Span1<const double>(met.column(from) + t - 16, kWindow), kWindow, mean, sd);
    for (int k = 1; k <= kWindow; ++k)
        met(k, out) = sd > 0 ? (met(t - 16 + k, from) - mean) / sd : 0.0;
}

// The running correlation of series c (climate) and k (chronology) over rows 1..n into the
// series count, mean, wc, wk and r (20 to 24, or 40 to 44).
void running(int c, int k, int n, int count, int mean, int wc, int wk, int r) {
    // At least kWindow rows are cleared, because wc and wk use rows 1..31 whatever n is. With n
    // under 31 the window loop does not run and all five columns stay 0.
    for (int s : {count, mean, wc, wk, r})
        for (int i = 1; i <= std::max(n, kWindow); ++i)
            met(i, s) = 0;
    // Centres with 15 rows on either side: n = 100 gives 16 to 85, n = 31 only 16.
    for (int t = 16; t <= n - 15; ++t) {
        window_z(c, t, wc);
        window_z(k, t, wk);
        double sum = 0;
        for (int j = 1; j <= kWindow; ++j) {
            const double p = met(j, wk) * met(j, wc);
            // Rows near the ends lie in fewer windows, so each row counts its own. With n = 100,
            // row 1 is in one window, row 20 in 20 and row 50 in 31.
            met(t - 16 + j, count) += 1;
            met(t - 16 + j, mean) += p;
            sum += p;
        }
        // The sum is divided by 31 but the values were standardised with 30, so a perfect match
        // gives 30/31, about 0.968, not 1.
        met(t, r) = sum / kWindow;
    }
    for (int i = 1; i <= n; ++i)
        met(i, mean) = met(i, count) > 0 ? met(i, mean) / met(i, count) : 0.0;
}

} // namespace

void baxoak(int) {
    // Lowered first, so that any early return below leaves baxoakd with nothing to draw.
    data.baxoak_ready = false;
    icf = 0;
    crcsutil::read_index("crns.crn");
    if (icf < kSlot) {
        study::data_missing(kSet);
        return;
    }
    mcf = 0;
    crcsutil::read_met();
    // The work columns begin at 13, just above the twelve series asked for here.
    if (mcf < 12) {
        study::data_missing(kSet);
        return;
    }
    // The common period: the years of slot 6 that March to July have.
    int first = cfy(kSlot), last = cly(kSlot);
    for (int s = 3; s <= 7; ++s) {
        first = std::max(first, mfy(s));
        last = std::min(last, mly(s));
    }
    // Periods that do not overlap make this zero or negative, which the test for n < 2 catches.
    const int n = std::min(last - first + 1, kMetYears);
    if (n < 2) {
        stand::out_err("No common years of crns.crn and the climate");
        study::data_missing(kSet);
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const int year = first + i - 1;
        double sum = 0, v = 0;
        int present = 0;
        for (int s = 3; s <= 7; ++s)
            if (clim(s, year, v)) {
                sum += v;
                ++present;
            }
        // Divides by the months that have a value, so a year with four of the five is averaged
        // over 4.
        met(i, 13) = present > 0 ? sum / present : 0.0;
        // Column 15 counts rows from the common first year, crn from the chronology's own. If they
        // are 1900 and 1880, row 1 here is crn row 21.
        met(i, 15) = crn(year - cfy(kSlot) + 1, kSlot);
    }
    zscore(13, 14, n);
    zscore(15, 16, n);
    for (int i = 1; i <= n; ++i)
        met(i, 18) = met(i, 14) * met(i, 16);
    if (n < kWindow)
        stand::out_err("Under " + std::to_string(kWindow) + " common years - no running correlation");
    // Called for a short period too, since it then clears the columns the report reads.
    running(14, 16, n, 20, 21, 22, 23, 24);

    for (int i = 1; i <= n; ++i)
        mok(i, 12) = 1;
    for (int year : kLeftOut)
        if (year >= first && year < first + n)
            mok(year - first + 1, 12) = 0;
    // Kept rows close up, so a window holds 31 kept years and may span more calendar years. For
    // 1880 to 1979, 1900, 1920 and 1960 drop out and m ends at 97.
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (mok(i, 12) == 1) {
            ++m;
            met(m, 34) = met(i, 14);
            met(m, 36) = met(i, 16);
        }
    running(34, 36, m, 40, 41, 42, 43, 44);
    // Unpacks in place from the end. As m never exceeds i, each packed value is read before its
    // row is overwritten; going upwards would destroy values still needed. With n = 100 and m =
    // 97, row 100 takes packed row 97, row 82 takes 79, row 81 (1960) becomes 0 and row 80 takes
    // 78.
    for (int i = n; i >= 1; --i) {
        if (mok(i, 12) == 0) {
            met(i, 34) = met(i, 36) = met(i, 44) = met(i, 41) = 0;
        } else {
            met(i, 44) = met(m, 44);
            met(i, 41) = met(m, 41);
            --m;
        }
    }
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        std::string l = core::fmt_i(first + i - 1, 5);
        for (int s : {14, 16, 18, 24, 21, 44, 41})
            l += core::fmt_f(met(i, s), 8, 3, core::Ovf::stars);
        lines.push_back(l);
    }
    study::write_lines("zzz.prn", lines);
    data.bax_first = first;
    data.bax_rows = n;
    // Raised last, once the columns, the report and the period are complete.
    data.baxoak_ready = true;
}

void baxoakd(int) {
    if (!data.baxoak_ready)
        return;
    const int first = data.bax_first, n = data.bax_rows, last = first + n - 1;
    core::Vec1<double> x(n), y(n);
    core::Vec1<int> ok(n);
    for (int i = 1; i <= n; ++i)
        x(i) = first + i - 1;
    // Refills the one shared y, so each curve must be drawn before the next call.
    const auto column = [&](int s) {
        for (int i = 1; i <= n; ++i)
            y(i) = met(i, s);
    };
    // Places the text from the current grl and grt, so a panel's frame must be set before its
    // labels.
    const auto label = [](const char* text, int colour, int dx) {
        gfx::setclr(colour);
        gfx::messag(text, grl + dx, grt + 25);
    };
    grl = 200;
    grr = 2600;

    // Panel 1: the two z-scores.
    grt = 150;
    grb = 650;
    gfx::name("S.devs", "Y");
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    // Panels 1 and 2 stand 20 units above the next: their bottom labels are left out.
    crcsutil::zibbox(first, last, -3.0, 3.0, crcsutil::kBoxLabel);
    study::panel_grid(4);
    column(14);
    gfx::setclr(15);
    gfx::curve(x.data(), y.data(), n);
    label("MAMJJ Podhole", 15, 15);
    column(16);
    gfx::setclr(11);
    gfx::curve(x.data(), y.data(), n);
    label("100-yr Chronology", 11, 1000);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);

    // Panel 2: the products, every year and as 31-year means.
    grt = 670;
    grb = 1170;
    // The axis names set for panel 1 still hold, so "S.devs" stands beside this panel too.
    crcsutil::zibbox(first, last, -4.0, 4.0, crcsutil::kBoxLabel);
    study::panel_grid(4);
    gfx::setclr(9);
    for (int i = 1; i <= n; ++i)
        gfx::rlcirc(x(i), met(i, 18), 0.5);
    gfx::setclr(12);
    for (int i = 1; i <= n; ++i)
        gfx::rlcirc(x(i), met(i, 21), 0.5);
    // The legends beside the frame: the dots fill the panel's width.
    study::text_beside("Overall", 9, 0);
    study::text_beside("31 year", 12, 1);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);

    // Panel 3: the running correlations at the window centres.
    grt = 1190;
    grb = 1690;
    gfx::name("Correlation", "Y");
    gfx::name("Year", "X");
    gfx::labels("FLOAT", "X");
    crcsutil::zibbox(first, last, -0.2, 0.8);
    study::panel_grid(4);
    // Only window centres are drawn. Under 31 common years k is 0 or less, and the panel keeps its
    // frame and labels without curves.
    const int lo = 16, hi = n - 15, k = hi - lo + 1;
    if (k > 0) {
        core::Span1<const double> xs(x.data() + lo - 1, k);
        for (int i = lo; i <= hi; ++i) {
            y(i) = met(i, 44);
            ok(i) = mok(i, 12);
        }
        gfx::setclr(11);
        // The flags break this line at the left-out years, whose stored 0 is no correlation.
        crcsutil::line_miss(k, xs, core::Span1<const double>(y.data() + lo - 1, k),
                            core::Span1<const int>(ok.data() + lo - 1, k));
        // Overwrites the values of column 44 in y, which is why that line is drawn first.
        column(24);
        gfx::setclr(9);
        gfx::curve(x.data() + lo - 1, y.data() + lo - 1, k);
    }
    label("Running without", 11, 1000);
    label("Running with", 9, 15);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace plot
