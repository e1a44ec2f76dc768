#include "figures/yamal1/fig2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kFig2Axis = 40; // span of the all-site spline chronology: the axis of slots 41-64
constexpr int kSpline = 40;   // slots 41-52 the spline site means, 53-64 their smooths
constexpr int kOneCurve = 80; // one-curve RCS chronology: the axis of slots 1-22
constexpr int kTwoCurve = 81; // two-curve RCS chronology
constexpr int kFirstYear = 1600, kFig2LastYear = 2006;
constexpr int kFig2Thick = 3; // curves are thick where more rings than this stand behind a year

// Slot `to` := the `years`-year spline of slot `from` over the rows of slot `span`'s span that
// are flagged in `flags` (a row without a value takes the fit of the next one); values only.
// Nothing for an empty span.
void smooth_span(int from, int to, int span, int flags, int years) {
    const int first = std::max(cfy(span), 1), last = std::min(cly(span), kYearCap);
    if (cyr(span) < 1 || first > last)
        return;
    const int n = last - first + 1;
    stand::spline_miss(n, core::Span1<const double>(crn.column(from) + first - 1, n), years,
                       core::Span1<double>(crn.column(to) + first - 1, n),
                       core::Span1<const int>(okc.column(flags) + first - 1, n));
}

void set_span(int to, int from) {
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
}

// The values of slot `values` against the years of an axis of `axis` rows from the year
// `first`, over its rows lo..hi within 1600-2006: width 4 where slot `counts` has more than 3
// rings, then width 1 where it has any; gaps elsewhere. Leaves width 1.
void depth_curve(int first, int axis, int lo, int hi, int values, int counts) {
    int from = 0, to = 0;
    if (!study::rows_in(first, std::min(axis, kYearCap), kFirstYear, kFig2LastYear, from, to))
        return;
    from = std::max(from, lo);
    to = std::min(to, hi);
    if (from > to)
        return;
    core::Vec1<int> thick(kYearCap), thin(kYearCap);
    for (int r = from; r <= to; ++r) {
        thick(r) = num(r, counts) > kFig2Thick ? 1 : 0;
        thin(r) = num(r, counts) > 0 ? 1 : 0;
    }
    gfx::linwid(4);
    study::rows_line(first, from, to, study::slot_values(values), thick);
    gfx::linwid(1);
    study::rows_line(first, from, to, study::slot_values(values), thin);
}

// A position slot's curve: over the rows of slot `span`'s span (none when it is empty).
void site_curve(int first, int axis, int span, int values, int counts) {
    if (cyr(span) >= 1)
        depth_curve(first, axis, cfy(span), cly(span), values, counts);
}

struct Panel {
    int top, bottom;
    double yhigh;
    const char* xlabels;
    const char* xname;
    const char* yname;
};

void frame(const Panel& p) {
    grl = 200;
    grr = 2200;
    grt = p.top;
    grb = p.bottom;
    gfx::labels(p.xlabels, "X");
    gfx::name(p.xname, "X");
    gfx::name(p.yname, "Y");
    crcsutil::zibbox(kFirstYear, kFig2LastYear, 0.0, p.yhigh);
    study::panel_grid(1);
}

void fig2_title(int k, int dx) {
    gfx::setclr(15);
    gfx::messag(core::rtrim(cnam(k)), grl + dx, grt + 30);
}

void fig2_close_panel() {
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace

void fig2() {
    data.fig2_ended = true;
    study::set_path(40, "a) 100-year Spline, Sig free ON");
    study::set_path(41, "b) As above but 10-year Smoothed");
    study::spline_options(100);
    sfo = 2;
    if (!yml_sepx(kSites))
        return;
    const int all = kSites + 1;
    set_span(kFig2Axis, all);
    const int rows = std::clamp(cyr(all), 0, kYearCap);
    for (int k = 1; k <= kSites; ++k) {
        const int s = kSpline + k;
        set_span(s, k);
        for (int r = 1; r <= rows; ++r) {
            crn(r, s) = crn(r, k);
            num(r, s) = num(r, k);
            okc(r, s) = okc(r, k);
        }
        smooth_span(s, s + kSites, k, k, 10);
    }

    // The first eleven sites under one- and two-curve RCS: the one-curve indices are kept
    // before the second run replaces them.
    core::Vec1<int> count;
    if (!read_yml(11, count))
        return;
    study::rcs_options(1, true);
    cf = kOneCurve;
    stand::detrend();
    const int rings = nc >= 1 ? ad(nc) + yr(nc) - 1 : 0;
    std::vector<double> one(static_cast<std::size_t>(std::max(rings, 1)));
    std::copy(dx.data(), dx.data() + rings, one.begin());
    study::rcs_options(2, true);
    cf = kTwoCurve;
    stand::detrend();
    const study::MeanForm on_axis{cfy(kOneCurve), true};
    const core::Span1<const double> one_index(one.data(), rings);
    for (int k = 1; k <= 11; ++k) {
        const int a = first_series(count, k), b = count(k);
        study::group_mean(one_index, a, b, study::By::Year, k, on_axis);
        study::group_mean(core::Span1<const double>(dx), a, b, study::By::Year, 11 + k, on_axis);
        smooth_span(k, k, k, k, 20);
        smooth_span(11 + k, 11 + k, k, k, 20);
    }
    study::set_path(42, "c) One-curve RCS");
    study::set_path(43, "d) Two-curve RCS");
    study::set_path(44, "e) One_curve Chronology");
    study::set_path(45, "Two_curve Chronology");
    data.fig2_ended = false;
}

void fig2d() {
    if (data.fig2_ended)
        return;
    const Panel panels[5] = {{150, 450, 3.0, "NONE", "", "Index Value"},
                             {460, 760, 2.7, "NONE", "", "Index Value"},
                             {770, 1070, 2.7, "NONE", "", "Index Values"},
                             {1080, 1380, 2.7, "NONE", "", "Index Values"},
                             {1390, 1690, 2.7, "FLOAT", "Calendar Year", "Index Values"}};
    // a) and b): the twelve sites on the spline chronology's axis, the site codes above a).
    for (int p = 0; p < 2; ++p) {
        frame(panels[p]);
        for (int k = 1; k <= kSites; ++k) {
            gfx::setclr(k);
            site_curve(cfy(kFig2Axis), cyr(kFig2Axis), kSpline + k, kSpline + k + (p == 0 ? 0 : kSites),
                       kSpline + k);
            if (p == 0)
                gfx::messag(core::cut(wnam(20 + k), 3), grl + 50 + 150 * (k - 1), grt - 45);
        }
        fig2_title(40 + p, 500);
        fig2_close_panel();
    }
    // c) and d): the eleven sites on the one-curve chronology's axis.
    for (int p = 2; p < 4; ++p) {
        frame(panels[p]);
        for (int k = 1; k <= 11; ++k) {
            gfx::setclr(k);
            site_curve(cfy(kOneCurve), cyr(kOneCurve), k, p == 2 ? k : 11 + k, k);
        }
        fig2_title(40 + p, 500);
        fig2_close_panel();
    }
    // e): both chronologies on the one-curve chronology's axis, each with its legend.
    frame(panels[4]);
    gfx::setclr(9);
    depth_curve(cfy(kOneCurve), cyr(kOneCurve), 1, cyr(kOneCurve), kOneCurve, kOneCurve);
    gfx::messag(core::rtrim(cnam(44)), grl + 500, grt + 30);
    gfx::setclr(12);
    depth_curve(cfy(kOneCurve), cyr(kOneCurve), 1, cyr(kOneCurve), kTwoCurve, kTwoCurve);
    gfx::messag(core::rtrim(cnam(45)), grl + 1100, grt + 30);
    fig2_close_panel();
}

} // namespace yamal1
