#include "figures/yamal1/regional_rcs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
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

constexpr int kMean = 31, kSd = 32, kSquares = 33;
constexpr int kRegionalRcsThick = 5; // thick where more trees than this

core::Span1<const int> regional_rcs_counts_of(int s) {
    return core::Span1<const int>(num.column(s), kYearCap);
}

// Reads each set and runs the engine with `curves`[j] curves into slot k + 6 j, copying its
// smoothed chronology into slot k + 6 j + 3 over the one-curve slot's rows; `after` runs at the
// end of each set. False when the study ended on missing input.
template <class After> bool regional_runs(const int (&curves)[3], After after) {
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group("Yamal", {kRegional[k - 1]}))
            return false;
        for (int j = 0; j < 3; ++j) {
            src = curves[j] == 1 ? 1 : 2;
            srcno = curves[j];
            const int s = k + 6 * j;
            cf = s;
            stand::detrend();
            const int n = std::clamp(cyr(k), 0, kYearCap);
            for (int r = 1; r <= kYearCap; ++r) {
                crn(r, s + 3) = r <= n ? xcsm(r, kCols) : 0.0;
                num(r, s + 3) = r <= n ? num(r, k) : 0;
                okc(r, s + 3) = r <= n ? okc(r, k) : 0;
            }
            cfy(s + 3) = cfy(k);
            cly(s + 3) = cly(k);
            cyr(s + 3) = cyr(k);
        }
        after(k);
    }
    return true;
}

// Two standard errors of set k's trees' 50-year smoothed indices by row of its two-curve slot
// s: sums in slots 32, 33, mean in 31, then the deviation in 32 and 2 sd / sqrt(N) in k + 33
// where more than 3 trees stand; 0 and 1.99 elsewhere.
void standard_errors(int k, int s, std::vector<std::string>& lines) {
    const int n = std::clamp(cyr(s), 0, kYearCap);
    for (int c : {kMean, kSd, kSquares, k + 33})
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, c) = 0.0;
    for (int i = 1; i <= nc; ++i) {
        const int m = yr(i);
        if (m < 1)
            continue;
        stand::splinet(m, core::Span1<const double>(dx.data() + ad(i) - 1, m), 50,
                       core::Span1<double>(ax.data() + ad(i) - 1, m));
        for (int j = 0; j < m; ++j) {
            const int r = fy(i) - cfy(s) + 1 + j;
            if (xok(ad(i) + j) != 1 || r < 1 || r > n)
                continue;
            const double v = ax(ad(i) + j);
            crn(r, kSd) += v;
            crn(r, kSquares) += v * v;
        }
    }
    for (int r = 1; r <= n; ++r) {
        const int trees = num(r, s);
        if (trees > 0)
            crn(r, kMean) = crn(r, kSd) / trees;
        if (trees > 3) {
            crn(r, kSd) = study::spread(crn(r, kSd), crn(r, kSquares), trees);
            crn(r, k + 33) = 2.0 * crn(r, kSd) / std::sqrt(static_cast<double>(trees));
        } else {
            crn(r, kSd) = 0.0;
            crn(r, k + 33) = 1.99;
        }
        lines.push_back(
            study::year_row(cfy(s) + r - 1, trees,
                            {crn(r, k + 15), crn(r, kMean), crn(r, kSd), crn(r, kSquares), crn(r, k + 33)}));
    }
    lines.emplace_back();
}

void set_names(const char* const (&legends)[3], std::initializer_list<const char*> titles) {
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kRegional[k - 1]);
    for (int j = 0; j < 3; ++j)
        study::set_path(40 + j, legends[j]);
    int w = 20;
    for (const char* t : titles)
        study::set_label(w++, t);
}

// Counts of slot s for the years first..last, 0 where the slot has no row.
core::Vec1<int> regional_rcs_counts(int s, int first, int last) {
    const int n = std::max(last - first + 1, 0);
    core::Vec1<int> c(n);
    for (int i = 1; i <= n; ++i) {
        const int r = first + i - 1 - cfy(s) + 1;
        c(i) = r >= 1 && r <= std::min(cyr(s), kYearCap) ? num(r, s) : 0;
    }
    return c;
}

void regional_rcs_box(int left, int right, int top, int bottom) {
    grl = left;
    grr = right;
    grt = top;
    grb = bottom;
}

void regional_rcs_text(int colour, std::string_view t, int x, int y) {
    gfx::setclr(colour);
    gfx::messag(t, x, y);
}

// The count silhouette (scale at least 159) of set k over the years lo..hi, then the frame.
void counted_frame(int k, int lo, int hi, double ylow, double yhigh) {
    const core::Vec1<int> c = regional_rcs_counts(k, lo, hi);
    stand::plot_treesq(c.size(), core::Span1<const int>(c.data(), c.size()), 159);
    crcsutil::zibbox(lo, std::max(hi, lo + 1), ylow, yhigh);
    study::panel_grid(1);
}

// Rows of set k's slots (on slot k's axis) whose years lie in lo..hi.
bool set_rows(int k, int lo, int hi, int& from, int& to) {
    return study::rows_in(cfy(k), std::min(cyr(k), kYearCap), lo, hi, from, to);
}

// Fig9's panels a to d: set k over the years lo..hi.
void fig9_panel(int k, int top, int bottom, int lo, int hi, double ylim, int kind, int title) {
    regional_rcs_box(200, 2000, top, bottom);
    counted_frame(k, lo, hi, -ylim, ylim);
    int from = 0, to = 0;
    const bool any = set_rows(k, lo, hi, from, to);
    if (any) {
        gfx::setclr(11);
        for (int r = from; r <= to; ++r) {
            const double y = cfy(k) + r - 1, e = crn(r, k + 33);
            const double xs[4] = {y - 0.5, y + 0.5, y + 0.5, y - 0.5}, ys[4] = {-e, -e, e, e};
            gfx::rlarea(xs, ys, 4);
        }
    }
    const bool a = title == 20;
    struct Line {
        int slot, colour, legend, x;
    };
    // Panel a's legends over its top, 400 apart from x 450: right of the status box (150 to 400).
    const Line lines[3] = {{k + 3, 15, 40, 250}, {k + 9, 9, 41, 1050}, {k + 15, 12, 42, 650}};
    for (const Line& l : lines) {
        if (l.legend == 41 && kind != 2)
            continue;
        gfx::setclr(l.colour);
        if (any)
            study::depth_rows(from, to, cfy(k), study::slot_values(l.slot), regional_rcs_counts_of(k),
                              kRegionalRcsThick);
        if (a)
            regional_rcs_text(l.colour, core::rtrim(cnam(l.legend)), grl + l.x, grt - 45);
    }
    if (a)
        regional_rcs_text(11, "Two Std Errors", grl + 1450, grt - 45);
    // The panel's title beside the frame: the curves reach the top of the fixed range and the
    // sample-depth area fills the floor.
    study::text_beside(core::rtrim(wnam(title)), 15);
    gfx::setclr(15);
    gfx::endgrf();
}

// Fig9's detail windows of the Yamal set: 160 years from `first`; the title at the window's top,
// or along its floor where the curves run high under it (`floor`).
void detail(int left, int right, int first, int title, int title_x, bool floor) {
    regional_rcs_box(left, right, 1470, 1770);
    gfx::axspos(grl, grb);
    gfx::axslen(grr - grl, grb - grt);
    gfx::height(18);
    gfx::setclr(15);
    int xlab = 0, xstep = 1;
    double ylab = 0, ystep = 1;
    crcsutil::xticks(first, first + 159, xlab, xstep);
    crcsutil::yticks(-1.99, 1.99, ylab, ystep);
    gfx::graf(first, first + 159, xlab, 40, -1.99, 1.99, ylab, ystep);
    study::panel_grid(1);
    int from = 0, to = 0;
    if (set_rows(1, first, first + 159, from, to)) {
        gfx::setclr(12);
        study::rows_line(cfy(1), from, to, study::slot_values(13), study::slot_flags(1));
        gfx::setclr(15);
        study::rows_line(cfy(1), from, to, study::slot_values(4), study::slot_flags(1));
    }
    regional_rcs_text(15, core::rtrim(wnam(title)), title_x, floor ? grb - 45 : grt + 30);
    gfx::endgrf();
}

} // namespace

void fig9() {
    data.regional_ended = true;
    const char* const legends[3] = {"One-curve Normal", "Three-curve Normal", "Two-curve Normal"};
    set_names(legends, {"a) Yamal TRW", "b) Yamal TRW", "c) Polar TRW", "d) Polar MXD", "e) Yamal TRW",
                        "f) Yamal TRW", "g) Yamal TRW"});
    study::rcs_options(1, true);
    cdsp = 50;
    idb = 2;
    std::vector<std::string> lines;
    const bool read = regional_runs({1, 3, 2}, [&](int k) { standard_errors(k, k + 12, lines); });
    idb = 1;
    if (!read)
        return;
    for (int k = 1; k <= 3; ++k)
        lines.push_back(core::fmt_i(cfy(k), 6, core::Ovf::stars) + core::fmt_i(cly(k), 6, core::Ovf::stars) +
                        core::fmt_i(cyr(k), 6, core::Ovf::stars));
    study::write_lines("zzz.prn", lines);
    data.regional_ended = false;
}

void fig9d(int kind) {
    if (data.regional_ended)
        return;
    gfx::name("", "X");
    gfx::name("Indices", "Y");
    fig9_panel(1, 110, 410, -500, cfy(2) - 1, 1.2, kind, 20);
    gfx::labels("NONE", "X");
    fig9_panel(1, 480, 780, cfy(2), cly(2), 1.2, kind, 21);
    fig9_panel(2, 790, 1090, cfy(2), cly(2), 1.2, kind, 22);
    gfx::labels("FLOAT", "X");
    fig9_panel(3, 1100, 1400, cfy(2), cly(2), 0.8, kind, 23);
    gfx::ticks(0, "X");
    gfx::name("", "X");
    gfx::name("z-score", "Y");
    detail(200, 790, 200, 24, 500, true);
    gfx::labels("NONE", "Y");
    gfx::name("", "Y");
    gfx::name("Calendar Year", "X");
    detail(805, 1395, 960, 25, 1105, true);
    gfx::name("", "X");
    detail(1410, 2000, 1846, 26, 1460, false);
    gfx::labels("FLOAT", "Y");
    gfx::ticks(10, "X");
}

void pol_comp() {
    data.regional_ended = true;
    const char* const legends[3] = {"One-curve RCS, Ratio", "Two-curve RCS, Ratio", "Three-curve RCS, Ratio"};
    set_names(legends, {"a) Yamal TRW", "b) Yamal TRW", "c) Polar TRW", "d) Polar MXD"});
    study::rcs_options(1, true);
    cdsp = 50;
    if (!regional_runs({1, 2, 3}, [](int) {}))
        return;
    data.regional_ended = false;
}

void pol_compd() {
    if (data.regional_ended)
        return;
    struct Panel {
        int set, top, bottom, lo, hi;
        double ylow, yhigh;
    };
    const int axis2 = cfy(2), last2 = cly(2);
    const Panel panels[4] = {{1, 150, 550, cfy(1), axis2 - 1, 0.25, 1.9},
                             {1, 620, 1020, axis2, last2, 0.25, 1.9},
                             {2, 1030, 1430, axis2, last2, 0.25, 1.9},
                             {3, 1440, 1840, axis2, last2, 0.85, 1.18}};
    for (int p = 0; p < 4; ++p) {
        const Panel& q = panels[p];
        regional_rcs_box(200, 2400, q.top, q.bottom);
        if (p == 0)
            gfx::name("", "X");
        if (p == 1)
            gfx::labels("NONE", "X");
        if (p == 3) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        gfx::name("Index Values", "Y");
        counted_frame(q.set, q.lo, q.hi, q.ylow, q.yhigh);
        int from = 0, to = 0;
        const bool any = set_rows(q.set, q.lo, q.hi, from, to);
        const int colours[3] = {15, 9, 12};
        for (int j = 0; j < 3; ++j) {
            gfx::setclr(colours[j]);
            if (any)
                study::depth_rows(from, to, cfy(q.set), study::slot_values(q.set + 6 * j + 3),
                                  regional_rcs_counts_of(q.set), kRegionalRcsThick);
            if (p == 0)
                regional_rcs_text(colours[j], core::rtrim(cnam(40 + j)), grl + 200 + 600 * j, grt - 45);
        }
        regional_rcs_text(15, core::rtrim(wnam(20 + p)), grl + 700, grt + 30);
        gfx::endgrf();
    }
}

} // namespace yamal1
