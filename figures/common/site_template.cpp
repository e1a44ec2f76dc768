#include "figures/common/site_template.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace study {

namespace {

using namespace detdata;

constexpr int kThick = 3; // curves are thick where more rings than this stand behind a point

int clamp_sites(const SiteTemplate& t, int n) { return std::clamp(n, 1, std::max(t.sites, 1)); }

int colour(const SiteTemplate& t, int k) {
    return k <= static_cast<int>(t.colours.size()) ? t.colours[static_cast<std::size_t>(k - 1)] : k;
}

// The rows cfy(span)..cly(span) of a position slot, within the slot's rows; false when empty.
bool span_rows(int span, int& lo, int& hi) {
    lo = std::max(cfy(span), 1);
    hi = std::min(cly(span), kYearCap);
    return cyr(span) >= 1 && lo <= hi;
}

// Rows lo..hi of slot `values` against x = x0 + row - 1, thick and thin by slot `counts`.
void depth_line(int lo, int hi, int x0, int values, int counts) {
    depth_rows(lo, hi, x0, slot_values(values), core::Span1<const int>(num.column(counts), kYearCap), kThick);
}

// The three panels, one under the other; the x labels each sets (nullptr: as before).
struct Panel {
    int top, bottom;
    const char* xlabels;
};
constexpr Panel kPanels[3] = {{120, 470, "NONE"}, {480, 830, nullptr}, {840, 1190, "FLOAT"}};

// A panel's axis texts (nullptr: as before), its frame and grid, then line width `width`.
void frame(const Panel& p, const char* yname, const char* xname, int x1, int x2, double ytop, int width) {
    grl = 200;
    grr = 2400;
    grt = p.top;
    grb = p.bottom;
    if (p.xlabels != nullptr)
        gfx::labels(p.xlabels, "X");
    if (xname != nullptr)
        gfx::name(xname, "X");
    if (yname != nullptr)
        gfx::name(yname, "Y");
    // Panels 2 and 3 stand 10 under the one before: a top label would touch its floor.
    crcsutil::zibbox(x1, x2, 0.0, ytop, 0.0, p.top == kPanels[0].top ? 0.0 : crcsutil::kBoxLabel);
    panel_grid(width);
}

// Slot 82 += chronology slot s by year on slot 80's axis, weighted by its sample depth.
void add_weighted(int s) {
    const int o = cfy(s) - cfy(kSiteOneCurve);
    for (int r = 1; r <= std::min(cyr(s), kYearCap); ++r) {
        const int q = o + r;
        if (q < 1 || q > kYearCap)
            continue;
        crn(q, kSiteMean) += num(r, s) * crn(r, s);
        num(q, kSiteMean) += num(r, s);
    }
}

// The panel's title, at its top or along its floor, then the end of its graph.
void close_panel(std::string_view title, bool floor = false) {
    gfx::setclr(15);
    gfx::messag(title, grl + 500, floor ? grb - 45 : grt + 30);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace

bool read_sites(std::string_view set, std::span<const SiteFile> files, int n, core::Vec1<int>& count) {
    const int sites = static_cast<int>(files.size());
    n = std::clamp(n, 1, sites);
    for (int k = 1; k <= sites; ++k) {
        set_path(k, files[static_cast<std::size_t>(k - 1)].file);
        set_label(20 + k, files[static_cast<std::size_t>(k - 1)].label);
    }
    empty_store();
    count = core::Vec1<int>(n, 0);
    for (int k = 1; k <= n; ++k) {
        if (!read_more(set, {cnam(k)}))
            return false;
        count(k) = nc;
    }
    return true;
}

void smooth_ages(int span, std::initializer_list<int> slots) {
    int lo = 0, hi = 0;
    if (!span_rows(span, lo, hi))
        return;
    const int n = hi - lo + 1;
    const core::Span1<const int> counts(num.column(span) + lo - 1, n);
    for (int s : slots) {
        const core::Span1<double> v(crn.column(s) + lo - 1, n);
        stand::spline3(n, v, counts, 10, v, 0);
    }
}

void smooth_years(int span, std::initializer_list<int> slots, int years) {
    int lo = 0, hi = 0;
    if (!span_rows(span, lo, hi))
        return;
    const int n = hi - lo + 1;
    const core::Span1<const int> ok(okc.column(span) + lo - 1, n);
    for (int s : slots) {
        const core::Span1<double> v(crn.column(s) + lo - 1, n);
        stand::spline_miss(n, v, years, v, ok);
    }
}

void depth_rows(int lo, int hi, int x0, core::Span1<const double> values, core::Span1<const int> counts,
                int threshold) {
    lo = std::max(lo, 1);
    hi = std::min(hi, kYearCap);
    if (lo > hi)
        return;
    const int n = hi - lo + 1;
    core::Vec1<double> x(n);
    for (int i = 1; i <= n; ++i)
        x(i) = x0 + lo + i - 2;
    crcsutil::thickthin(n, core::Span1<const double>(x.data(), n), core::Span1<const double>(&values(lo), n),
                        core::Span1<const int>(&counts(lo), n), threshold);
}

void site_study(const SiteTemplate& t, int n) {
    n = clamp_sites(t, n);
    site_data.ended = true;
    core::Vec1<int> ns;
    if (!t.read(n, ns))
        return;

    // One curve, then two: the one-curve indices and signal-free values kept aside.
    rcs_options(1, true);
    cf = kSiteOneCurve;
    stand::detrend();
    const int rings = nc >= 1 ? ad(nc) + yr(nc) - 1 : 0;
    std::copy(dx.data(), dx.data() + rings, site_data.yx.data());
    std::copy(fx.data(), fx.data() + rings, site_data.qx.data());
    rcs_options(2, true);
    cf = kSiteTwoCurve;
    stand::detrend();

    const MeanForm by_age{std::nullopt, true, true}, by_row{cfy(kSiteTwoCurve), true};
    const core::Span1<const double> yx(site_data.yx.data(), std::max(rings, 1));
    const core::Span1<const double> qx(site_data.qx.data(), std::max(rings, 1));
    for (int k = 1; k <= n; ++k) {
        const std::vector<int> s = range(k == 1 ? 1 : ns(k - 1) + 1, ns(k));
        group_mean(qx, s, By::Age, k, by_age);
        group_mean(core::Span1<const double>(fx), s, By::Age, 2 * n + k, by_age);
        group_mean(yx, s, By::Year, n + k, by_row);
        group_mean(core::Span1<const double>(dx), s, By::Year, 3 * n + k, by_row);
        smooth_ages(k, {k, 2 * n + k});
        smooth_years(n + k, {n + k, 3 * n + k});
    }
    set_path(40, "a) Separate Chronologies");
    set_path(41, "a) Separate RCS Curves");
    set_path(42, "b) One-curve RCS");
    set_path(43, t.two_curve);

    // Each site file alone under one curve: its RCS curve by age and its chronology.
    rcs_options(1, true);
    if (t.site_mean)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, kSiteMean) = 0.0;
            num(r, kSiteMean) = 0;
            okc(r, kSiteMean) = 0;
        }
    for (int k = 1; k <= n; ++k) {
        const std::string path = core::rtrim(cnam(k));
        empty_store();
        if (!read_more(t.set, {path}))
            return;
        const int c = 4 * n + k, s = 5 * n + k;
        cf = s;
        stand::detrend();
        const int last = std::min({sly(kCols), kYearCap, kClassCap});
        for (int a = 1; a <= kYearCap; ++a) {
            const bool in = a <= last && a >= 1;
            crn(a, c) = in ? msmo(a, kCols) : 0.0;
            num(a, c) = in ? mcnt(a, kCols) : 0;
            okc(a, c) = in && mcnt(a, kCols) > 0 ? 1 : 0;
        }
        cfy(c) = sfy(kCols);
        cly(c) = last;
        cyr(c) = last - sfy(kCols) + 1;
        if (t.site_mean)
            add_weighted(s);
        smooth_slot(s, s, 20);
    }
    if (t.site_mean) {
        cfy(kSiteMean) = cfy(kSiteOneCurve);
        cly(kSiteMean) = cly(kSiteOneCurve);
        cyr(kSiteMean) = cyr(kSiteOneCurve);
        for (int r = 1; r <= kYearCap; ++r)
            if (num(r, kSiteMean) > 0) {
                crn(r, kSiteMean) /= num(r, kSiteMean);
                okc(r, kSiteMean) = 1;
            }
        for (int c : {kSiteOneCurve, kSiteTwoCurve, kSiteMean})
            smooth_slot(c, c, 50);
    }
    cf = kSiteOneCurve;
    site_data.ended = false;
}

// The largest value of slot `values` over rows lo..hi that depth_line draws (some rings behind
// it), 0 when none.
double drawn_max(int lo, int hi, int values, int counts) {
    double top = 0.0;
    for (int r = std::max(lo, 1); r <= std::min(hi, kYearCap); ++r)
        if (num(r, counts) > 0)
            top = std::max(top, crn(r, values));
    return top;
}

// The top of the by-year frames: the set's top, raised in steps of 0.5 until every curve drawn on
// them keeps its thick line's ink (2 page units above its value on a panel 350 high) inside.
double years_top(const SiteTemplate& t, int n, int axis) {
    double high = 0.0;
    for (int k = 1; k <= n; ++k) {
        const int s = 5 * n + k;
        if (cyr(s) >= 1)
            high = std::max(high, drawn_max(std::max(t.first, cfy(s)) - cfy(s) + 1,
                                            std::min(cly(s), t.table_last) - cfy(s) + 1, s, s));
        if (cyr(n + k) >= 1)
            for (const int v : {n + k, 3 * n + k})
                high =
                    std::max(high, drawn_max(std::max(cfy(n + k), t.first + 1 - axis), cly(n + k), v, n + k));
    }
    return fit_range({0.0, t.year_top}, std::nullopt, high, 0.5, 3.0 / (kPanels[0].bottom - kPanels[0].top))
        .hi;
}

void site_years(const SiteTemplate& t, int n) {
    if (site_data.ended)
        return;
    n = clamp_sites(t, n);
    const int axis = cfy(kSiteOneCurve);
    const int step = t.label_step;
    const double top = years_top(t, n, axis);
    // a) each site file's own chronology, from the year table first..table_last.
    frame(kPanels[0], "Index Values", "", t.first, t.last, top, 2);
    for (int k = 1; k <= n; ++k) {
        const int s = 5 * n + k;
        gfx::setclr(colour(t, k));
        if (cyr(s) >= 1) {
            const int y1 = std::max(t.first, cfy(s)), y2 = std::min(cly(s), t.table_last);
            depth_line(y1 - cfy(s) + 1, y2 - cfy(s) + 1, cfy(s), s, s);
        }
        gfx::messag(core::cut(wnam(20 + k), t.label_chars), grl + step * k + 100, grt - 45);
    }
    // The year panels' titles along their floors: the chronologies' peaks reach the top of the
    // fixed range.
    close_panel(core::rtrim(cnam(40)), true);
    // b), c) the site chronologies of the combined runs, from the row of the first year.
    for (int p = 0; p < 2; ++p) {
        if (p == 0)
            frame(kPanels[1], "Index Value", nullptr, t.first, t.last, top, 2);
        else
            frame(kPanels[2], nullptr, "Calendar Year", t.first, t.last, top, 2);
        for (int k = 1; k <= n; ++k) {
            gfx::setclr(colour(t, k));
            if (cyr(n + k) >= 1)
                depth_line(std::max(cfy(n + k), t.first + 1 - axis), cly(n + k), axis,
                           p == 0 ? n + k : 3 * n + k, n + k);
        }
        close_panel(core::rtrim(cnam(p == 0 ? 42 : 43)), true);
    }
}

void site_ages(const SiteTemplate& t, int n) {
    if (site_data.ended)
        return;
    n = clamp_sites(t, n);
    int oldest = 2; // a frame of at least two ages
    for (int k = 1; k <= n; ++k)
        if (cyr(k) >= 1)
            oldest = std::max(oldest, std::min(cly(k), kYearCap));
    const int step = t.label_step;
    frame(kPanels[0], "Ring Width", "", 1, oldest, t.age_top, 1);
    for (int k = 1; k <= n; ++k) {
        const int s = 4 * n + k;
        gfx::setclr(colour(t, k));
        if (cyr(s) >= 1)
            depth_line(cfy(s), cly(s), 1, s, s);
        gfx::messag(core::cut(wnam(20 + k), t.label_chars), grl + step * k - 100, grt - 45);
    }
    close_panel(core::rtrim(cnam(41)));
    for (int p = 0; p < 2; ++p) {
        if (p == 0)
            frame(kPanels[1], nullptr, nullptr, 1, oldest, t.age_top, 1);
        else
            frame(kPanels[2], nullptr, "Ring Age", 1, oldest, t.age_top, 1);
        for (int k = 1; k <= n; ++k) {
            gfx::setclr(colour(t, k));
            if (cyr(k) >= 1)
                depth_line(cfy(k), cly(k), 1, p == 0 ? k : 2 * n + k, k);
        }
        close_panel(p == 0 ? t.age_one : t.age_two);
    }
}

} // namespace study
