// Standard versus signal-free chronologies of one site by final curve type: "kqlcm.raw" detrended
// by the negative exponential (idt 2), every series' indices averaged by year of slot 1 into
// the current-chronology columns, all series (column 1) and each final type apart.
//
// Report "zzz.prn", over every series of the store: ("jdt=5 ",I4," of",I4) the count of type 5
// and the series count, then ("jdt=j ",I4) for j = 4, 3, 2, 1.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

// Series ending in this year or before are not modern (entries 89, 90).
constexpr int kModernAfter = 1970;
// Panel labels by column, 12 characters.
constexpr const char* kColumnLabel[5] = {"Mean of All ", "NEXP Curve  ", "Sloping Line", "Horizontal  ",
                                         "Fitted Lines"};

// The column of a final curve type: 2 -> 2, 4 -> 3, 5 -> 4; any other type has none (0).
int type_column(int type) {
    switch (type) {
    case 2:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 0;
    }
}

// The five count lines of "zzz.prn".
std::vector<std::string> count_lines() {
    int count[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= nc; ++i)
        if (jdt(i) >= 1 && jdt(i) <= 5)
            ++count[jdt(i)];
    std::vector<std::string> lines;
    lines.push_back("jdt=5 " + core::fmt_i(count[5], 4) + " of" + core::fmt_i(nc, 4));
    for (int j = 4; j >= 1; --j)
        lines.push_back("jdt=" + std::to_string(j) + " " + core::fmt_i(count[j], 4));
    return lines;
}

// The rows of the current chronology (xyr, bounded by the array).
int rows() { return std::clamp(xyr, 0, kYearCap); }

// Clears columns 1..ncol (values, counts, flags, smoothing).
void clear_columns(int ncol) {
    for (int k = 1; k <= ncol; ++k)
        for (int t = 1; t <= kYearCap; ++t) {
            xcrn(t, k) = 0.0;
            xcsm(t, k) = 0.0;
            xnum(t, k) = 0;
            cok(t, k) = 0;
        }
}

// Adds series i's present indices to column k by year row of slot 1.
void add_series(int i, int k) {
    const int n = rows();
    for (int r = 1; r <= yr(i); ++r) {
        const int t = fy(i) - cfy(1) + r;
        const int p = ring_pos(i, r);
        if (t < 1 || t > n || xok(p) != 1)
            continue;
        xcrn(t, k) += dx(p);
        ++xnum(t, k);
    }
}

// Divides column k by its counts (a row without members stays missing) and smooths rows
// from..rows() at 20 years over the rows with members.
void finish_column(int k, int from) {
    const int n = rows();
    for (int t = 1; t <= n; ++t) {
        cok(t, k) = xnum(t, k) > 0 ? 1 : 0;
        if (cok(t, k) == 1)
            xcrn(t, k) /= xnum(t, k);
    }
    from = std::max(from, 1);
    bool any = false;
    for (int t = from; t <= n && !any; ++t)
        any = cok(t, k) == 1;
    if (!any)
        return;
    const int m = n - from + 1;
    stand::spline_miss(m, core::Span1<const double>(xcrn.column(k) + from - 1, m), 20,
                       core::Span1<double>(xcsm.column(k) + from - 1, m),
                       core::Span1<const int>(cok.column(k) + from - 1, m));
}

// Reads "kqlcm.raw" into the emptied store under the negative exponential, slot 1 and the given
// signal-free setting; false when the file is missing (the study has ended).
bool read_site(int sf, int iterations) {
    idt = 2;
    if (!study::read_group(kSet, {kObzrelPath}))
        return false;
    crcsutil::det_default();
    idt = 2;
    cf = 1;
    sfo = sf;
    sfono = iterations;
    return true;
}

// Panels of columns 1..ncol, rows s..cyr(1) of slot 1, each framed from year x0.
void panels(int ncol, int s, int x0) {
    const int n = std::min(cyr(1), kYearCap);
    const int first = cfy(1);
    const int x1 = std::max(cly(1), x0 + 1);
    grl = 200;
    grr = 2400;
    // The sample depth spans the frame's years x0..x1 (the profile fills the box's width), so
    // that each count stands at its year: 0 for the frame's years outside rows s..n.
    const int span = x1 - x0 + 1;
    core::Vec1<int> depth(span);
    for (int k = 1; k <= ncol; ++k) {
        grt = 140 + 240 * (k - 1);
        grb = grt + 230;
        bool counted = false;
        for (int j = 1; j <= span; ++j) {
            const int t = x0 + j - 1 - first + 1;
            depth(j) = t >= s && t <= n ? xnum(t, k) : 0;
            counted = counted || (t >= s && t <= n);
        }
        if (counted)
            stand::plot_trees(span, depth);
        const bool last = k == ncol;
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::name("Index Values", "Y");
        crcsutil::zibbox(x0, x1, 0.5, 1.7);
        study::panel_grid(4);
        const core::Span1<const int> ok(cok.column(k), kYearCap);
        gfx::setclr(9);
        study::rows_line(first, s, n, core::Span1<const double>(xcrn.column(k), kYearCap), ok);
        gfx::setclr(12);
        study::rows_line(first, s, n, core::Span1<const double>(xcsm.column(k), kYearCap), ok);
        gfx::setclr(15);
        // The panel's label right of the frame, past the count scale's labels: the panels stand
        // 10 apart and their grid lines and curves fill the frame.
        gfx::messag(kColumnLabel[k - 1], grr + 130, grt + 30);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace

void obzrel() {
    data.obzrel_ready = false;
    if (!read_site(1, 5))
        return;
    stand::detrend();
    const std::vector<std::string> report = count_lines();
    clear_columns(4);
    for (int i = 1; i <= nc; ++i) {
        add_series(i, 1);
        if (const int k = type_column(jdt(i)); k > 0)
            add_series(i, k);
    }
    for (int k = 1; k <= 4; ++k)
        finish_column(k, 1);
    study::write_lines("zzz.prn", report);
    data.obzrel_ready = true;
}

void obzrel2() {
    data.obzrelx_ready = false;
    if (read_site(1, 5))
        obzrelx();
}

void obzrel3() {
    data.obzrelx_ready = false;
    if (read_site(2, 10))
        obzrelx();
}

void obzrelx() {
    data.obzrelx_ready = false;
    stand::detrend();
    const std::vector<std::string> report = count_lines();
    clear_columns(5);
    const int n = rows();
    for (int k = 1; k <= 5; ++k)
        xfa(k) = n;
    const auto enter = [](int i, int k) {
        add_series(i, k);
        xfa(k) = std::min(xfa(k), std::max(fy(i) - cfy(1) + 1, 1));
    };
    for (int i = 1; i <= nc; ++i) {
        if (ly(i) <= kModernAfter)
            continue;
        enter(i, 1);
        if (const int k = type_column(jdt(i)); k > 0)
            enter(i, k);
    }
    // "Fitted Lines": the sloping and horizontal lines together.
    xfa(5) = std::min(xfa(3), xfa(4));
    for (int t = 1; t <= n; ++t) {
        xcrn(t, 5) = xcrn(t, 3) + xcrn(t, 4);
        xnum(t, 5) = xnum(t, 3) + xnum(t, 4);
    }
    for (int k = 1; k <= 5; ++k)
        finish_column(k, xfa(k));
    study::write_lines("zzz.prn", report);
    data.obzrelx_ready = true;
}

void obzreld() {
    if (!data.obzrel_ready || cyr(1) < 1)
        return;
    panels(4, 1, 1301);
}

void obzrel2d(int kind) {
    if (!data.obzrelx_ready || cyr(1) < 1)
        return;
    // The common start: the latest first row among the groups that have members.
    const int n = std::min(cyr(1), kYearCap);
    int s = 0;
    for (int k = 2; k <= 5; ++k) {
        bool members = false;
        for (int t = 1; t <= n && !members; ++t)
            members = xnum(t, k) > 0;
        if (members)
            s = std::max(s, xfa(k));
    }
    if (s == 0)
        s = std::clamp(xfa(1), 1, n);
    gfx::height(22);
    gfx::linwid(4);
    gfx::setclr(15);
    gfx::messag(kind == 2 ? "Sig Free NEXP" : "Standard NEXP", 200 + 3 * (2400 - 200) / 10, 100);
    panels(5, s, cfy(1) + s - 1);
}

} // namespace plot
