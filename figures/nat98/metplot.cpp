/*
 * Builds and draws, for each grid box of a region, a seasonal temperature series and three
 * smoothed versions with a progressively shortened end. met_plot loads the monthly series,
 * averages them into one slot per box, has variant fill the version slots, and writes a text
 * report. met_plotd then draws straight from those slots, so met_plot must finish first and the
 * shared store must stay untouched in between. The entry number is not stored, so both calls need
 * the same one: it picks months and smoothing in the first, axis and caption in the second.
 */
#include "figures/nat98/metplot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/nat98/gridmean.h"
#include "figures/nat98/nat98_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace nat98 {

namespace {

using namespace detdata;

constexpr int kMetplotRows = kMetYears; // rows of a box series
constexpr int kMaxBoxes = kMetFiles;

bool summer(int entry) { return entry == 61 || entry == 63; }
bool residual(int entry) { return entry == 63 || entry == 64; }

// Twelve monthly series make one box, so an incomplete last dozen is dropped: mcf = 40 gives 3
// boxes.
int boxes() { return std::clamp(mcf / 12, 0, kMaxBoxes); }

// Box j's seasonal mean into slot j over the span of its January series.
void metplot_box_season(int j, int m1, int m2) {
    // Box 3's January is series 25; it alone sets the slot's span, and months outside that span
    // are ignored below.
    const int jan = 12 * (j - 1) + 1;
    cfy(j) = mfy(jan);
    cly(j) = mly(jan);
    cyr(j) = std::clamp(myr(jan), 0, kMetplotRows);
    for (int m = m1; m <= m2; ++m) {
        const int i = 12 * (j - 1) + m;
        for (int k = 1; k <= std::min(myr(i), kMetplotRows); ++k) {
            // Aligns by calendar year, not by position: with a box starting in 1880, the first
            // value of an April series starting in 1890 lands in row 11.
            const int row = mfy(i) + k - 1 - cfy(j) + 1;
            if (okm(k, i) > 0 && row >= 1 && row <= cyr(j)) {
                crn(row, j) += met(k, i);
                ++num(row, j);
            }
        }
    }
    for (int r = 1; r <= kMetplotRows; ++r)
        if (num(r, j) > 0) {
            // Rows with no month present keep flag 0 and value 0. The divisor turns a sum of
            // hundredths into a mean in degrees.
            okc(r, j) = 1;
            crn(r, j) /= 100.0 * num(r, j);
        }
}

// Mean and SD (divisor count - 1) of values(1..n) over the rows box j flags; the SD is 0 without
// spread. True when there is spread.
bool metplot_moments(core::Span1<const double> v, int j, int n, double& mean, double& sd) {
    std::vector<double> x;
    for (int r = 1; r <= n; ++r)
        if (okc(r, j) == 1)
            x.push_back(v(r));
    const int c = static_cast<int>(x.size());
    return study::mean_spread(core::Span1<const double>(x.data(), c), c, mean, sd);
}

// Variant k (cut c years) of box j into slot s.
void variant(int entry, int j, int s, int c) {
    // A 100-row box cut by 20 years uses rows 1 to 80. If the cut leaves nothing, the slot gets
    // length 0 and its values stay cleared.
    const int len = cyr(j), n = len - c;
    cfy(s) = cfy(j);
    cly(s) = cly(j) - c;
    cyr(s) = std::max(n, 0);
    if (n < 1)
        return;
    const auto box = study::slot_values(j);
    const auto flags = study::slot_flags(j);
    const auto out = study::slot_values(s);
    if (!residual(entry)) {
        stand::spline_miss(n, box, 10, out, flags);
        return;
    }
    double m0 = 0, s0 = 0, m1 = 0, s1 = 0;
    metplot_moments(box, j, n, m0, s0);
    // Integer division truncates the stiffness: 100, 90 and 80 rows give 125, 112 and 100 years.
    stand::spline_miss(n, box, (10 * n) / 8, out, flags);
    for (int r = 1; r <= n; ++r)
        out(r) = box(r) - out(r);
    const bool spread = metplot_moments(out, j, n, m1, s1);
    // A residual without spread rescales to the box's mean.
    for (int r = 1; r <= n; ++r)
        out(r) = spread ? (out(r) - m1) * s0 / s1 + m0 : m0;
    stand::spline_miss(n, out, 10, out, flags);
}

} // namespace

void met_plot(int entry) {
    data.metplot_ready = false;
    if (cf < 1 || cf > 8) {
        stand::out_err("Slot " + std::to_string(cf) + " names no network region (1 to 8) - study ended");
        return;
    }
    const int m1 = summer(entry) ? 6 : 4, m2 = summer(entry) ? 8 : 9;
    mcf = 0;
    const bool read = read_metn98();
    const int n = boxes();
    if (!read || n < 1) {
        study::data_missing(kSet);
        return;
    }
    // The seasonal sums accumulate in place, so values and counts must start at zero. Version
    // slots keep flag 0 throughout.
    for (int s = 1; s <= 4 * n; ++s)
        for (int r = 1; r <= kMetplotRows; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = okc(r, s) = 0;
        }
    for (int j = 1; j <= n; ++j)
        metplot_box_season(j, m1, m2);
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= n; ++j) {
            variant(entry, j, k * n + j, 10 * (k - 1));
            // Smoothing overwrites the box's own values, so it waits until the third version is
            // done; all three need the unsmoothed series.
            if (k == 3 && residual(entry) && cyr(j) > 0)
                stand::spline_miss(cyr(j), study::slot_values(j), 10, study::slot_values(j),
                                   study::slot_flags(j));
        }
    std::vector<std::string> lines;
    for (int i = 1; i <= 4 * n; ++i)
        lines.push_back(core::fmt_i(i, 6) + core::fmt_i(cfy(i), 6) + core::fmt_i(cly(i), 6) +
                        core::fmt_i(cyr(i), 6) + core::fmt_f(crn(50, i), 8, 3) +
                        core::fmt_f(crn(51, i), 8, 3) + core::fmt_f(crn(52, i), 8, 3));
    study::write_lines("zzz2.prn", lines);
    data.metplot_ready = true;
}

void met_plotd(int entry) {
    const int n = boxes();
    if (!data.metplot_ready || n < 1)
        return;
    int fy = cfy(1), ly = cly(1);
    for (int j = 2; j <= n; ++j) {
        fy = std::min(fy, cfy(j));
        ly = std::max(ly, cly(j));
    }
    const int x1 = residual(entry) ? fy : 1900;
    const int x2 = std::max(ly, x1 + 1);
    const int width = residual(entry) ? 4 : 3;
    const double top = residual(entry) ? 1.9 : 2.9;
    // Three boxes need 2 rows of height 850, the second starting at 150 + 860 = 1010.
    const int rows = (n + 1) / 2, h = 1700 / rows;
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::ticks(0, "Y");
    for (int b = 1; b <= n; ++b) {
        const int row = (b + 1) / 2;
        const bool left = b % 2 == 1;
        grt = 150 + (row - 1) * (h + 10);
        grb = grt + h;
        grl = left ? 200 : 1550;
        grr = left ? 1500 : 2850;
        // The last row's panels name the x axis (box n - 1 on, a single box too).
        if (b == std::max(n - 1, 1)) {
            gfx::name(summer(entry) ? "JUNE-AUGUST Year" : "APRIL-SEPT Year", "X");
            gfx::labels("FLOAT", "X");
        }
        gfx::labels(left ? "FLOAT" : "NONE", "Y");
        gfx::name(left ? "Anomaly" : "", "Y");
        crcsutil::zibbox(x1, x2, -top, top);
        gfx::setclr(7);
        gfx::grid(1, 1);
        gfx::height(22);
        gfx::setclr(15);
        gfx::linwid(width);
        gfx::messag(core::rtrim(core::sub(metn(b), 1, 40)), grl + 100, grt + 30);
        struct Curve {
            int colour, width, slot;
        };
        const Curve curves[] = {{15, width, b}, {12, 4, n + b}, {9, 4, 2 * n + b}, {11, 4, 3 * n + b}};
        for (const Curve& c : curves) {
            gfx::setclr(c.colour);
            gfx::linwid(c.width);
            // The versions share the box's first year and borrow its flags, having none set
            // themselves; each stops at its own shorter length.
            study::rows_line(cfy(b), 1, std::min(cyr(c.slot), kMetplotRows), study::slot_values(c.slot),
                             study::slot_flags(b));
        }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::linwid(1);
    }
    // Restores the Y ticks switched off above, so later plots are unaffected.
    gfx::ticks(2, "Y");
    gfx::setclr(15);
}

} // namespace nat98
