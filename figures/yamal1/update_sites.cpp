#include "figures/yamal1/update_sites.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/panel_box.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

const study::SiteFile kWidthSites[6] = {
    {"../../raw/polar/poula/pou_la_mod.raw", "Pou_la_mod"},
    {"../../raw/polar/poula/pou_la_stem.raw", "pou_la_stem"},
    {"../../raw/polar/poula/polustem.raw", "Polustem"},
    {"../../raw/polar/purla/purlasim.raw", "Purlasim"},
    {"../../raw/polar/purla/purlasi_scm.raw", "Purlasi-scm"},
    {"../../raw/ural/russ001.rwl", "Russ001"},
};
const study::SiteFile kDensitySites[5] = {
    {"../../raw/polar/poula/pou_la_modadj.mxd", "Pou_la_mod"},
    {"../../raw/polar/poula/pou_la_stem.mxd", "pou_la_stem"},
    {"../../raw/polar/poula/polurulaxadj.mxd", "Polurula"},
    {"../../raw/polar/purla/purlaxadj1.mxd", "Purlasim"},
    {"../../raw/polar/purla/purlaxadj2.mxd", "Purlasi-scm"},
};

const int kUpdateSitesColours[6] = {1, 2, 3, 4, 5, 12};

int sites_of(int kind) { return kind == 1 ? 6 : 5; }

core::Span1<const int> update_sites_counts_of(int s) {
    return core::Span1<const int>(num.column(s), kYearCap);
}

// The site study of the width or density sites: their reader and number, the tops of the
// by-year and by-age value axes.
constexpr study::SiteTemplate update_template(bool (*read)(int, core::Vec1<int>&), int sites, double year_top,
                                              double age_top) {
    return {
        .set = kSet,
        .read = read,
        .sites = sites,
        .colours = kUpdateSitesColours,
        .first = 1600,
        .last = 2006,
        .table_last = 2006,
        .year_top = year_top,
        .age_top = age_top,
        .label_chars = 12,
        .label_step = 350,
        .two_curve = "c) Two-curve RCS",
        .age_one = "b) One-curve RCS",
        .age_two = "c) Two-curve RCS",
        .site_mean = true,
    };
}
const study::SiteTemplate kWidthTemplate = update_template(read_uu, 6, 2.6, 1.5);
const study::SiteTemplate kDensityTemplate = update_template(read_uum, 5, 1.25, 0.85);

void update_sites_close_panel() {
    gfx::endgrf();
    gfx::linwid(1);
}

std::string label(int k, int chars) { return core::cut(wnam(20 + k), chars); }

} // namespace

bool read_uu(int n, core::Vec1<int>& ns) { return study::read_sites(kSet, kWidthSites, n, ns); }

bool read_uum(int n, core::Vec1<int>& ns) { return study::read_sites(kSet, kDensitySites, n, ns); }

void uu_sep100(int kind) {
    data.update_ended = true;
    const int n = sites_of(kind);
    study::rcs_options(1, true);
    core::Vec1<int> ns;
    if (!(kind == 1 ? read_uu(n, ns) : read_uum(n, ns)))
        return;
    study::set_label(41, kind == 1 ? "TRW" : "MXD");
    int lo = fy(1), hi = ly(1);
    for (int i = 2; i <= nc; ++i) {
        lo = std::min(lo, fy(i));
        hi = std::max(hi, ly(i));
    }
    if (hi - lo + 1 > kYearCap) {
        stand::out_err("Span of the series over " + core::fmt_i(kYearCap, 1) + " years - study ended");
        return;
    }
    const int rcs = 4 * n + 1, spline = 4 * n + 2;
    cf = rcs;
    stand::detrend();
    const int rings = ad(nc) + yr(nc) - 1;
    std::copy(dx.data(), dx.data() + rings, data.zx.data());
    idt = 100;
    cf = spline;
    stand::detrend();
    const study::MeanForm rows{cfy(spline), true};
    for (int k = 1; k <= n; ++k) {
        const int first = k == 1 ? 1 : ns(k - 1) + 1;
        study::group_mean(core::Span1<const double>(dx), first, ns(k), study::By::Year, k, rows);
        study::group_mean(core::Span1<const double>(data.zx.data(), rings), first, ns(k), study::By::Year,
                          n + k, rows);
        smooth_span(k, 2 * n + k, 10);
        smooth_span(n + k, 3 * n + k, 10);
    }
    data.update_ended = false;
}

void uu_sepd(int kind) {
    if (data.update_ended)
        return;
    const int n = sites_of(kind);
    const double y1 = kind == 1 ? 0.0 : 0.51, y2 = kind == 1 ? 3.0 : 1.4;
    const int axis = cfy(4 * n + 2);
    struct Panel {
        int top, bottom, first;
        const char* title;
    };
    const Panel panels[4] = {{150, 500, 0, "a) 100-year Spline, Signal Free"},
                             {510, 860, 2 * n, "b) 10-year Low-Pass Smoothed"},
                             {870, 1220, n, "c) One-curve Signal-free RCS"},
                             {1230, 1580, 3 * n, "d) 10-year Low-Pass Smoothed"}};
    for (int p = 0; p < 4; ++p) {
        const Panel& q = panels[p];
        if (p == 0)
            panel_box(2000, q.top, q.bottom, "NONE", "", "Index Value");
        else if (p == 2)
            panel_box(2000, q.top, q.bottom, nullptr, nullptr, "Index Value");
        else if (p == 3)
            panel_box(2000, q.top, q.bottom, "FLOAT", "Calendar Year", nullptr);
        else
            panel_box(2000, q.top, q.bottom, nullptr, nullptr, nullptr);
        crcsutil::zibbox(1601, 2005, y1, y2);
        study::panel_grid(2);
        for (int k = 1; k <= n; ++k) {
            gfx::setclr(kUpdateSitesColours[k - 1]);
            if (cyr(k) >= 1) {
                const int s = std::max(1602 - axis, cfy(k)), e = std::min(2006 - axis, cly(k));
                study::depth_rows(s, e, axis, study::slot_values(q.first + k), update_sites_counts_of(k), 3);
            }
            if (p == 0)
                gfx::messag(label(k, 12), grl + 300 * k - 280, grt - 45);
        }
        gfx::setclr(15);
        gfx::messag(q.title, grl + 500, grt + 30);
        if (p == 0)
            gfx::messag(core::rtrim(wnam(41)), grl + 250, grt + 30);
        update_sites_close_panel();
    }
}

void figuu(int kind) {
    const int n = sites_of(kind);
    study::site_study(kind == 1 ? kWidthTemplate : kDensityTemplate, n);
    if (study::site_data.ended)
        return;
    study::set_path(41, kind == 1 ? "a) TRW Separate Chronologies" : "a) MXD Separate Chronologies");
    study::set_path(42, "b) One-curve RCS");
    study::set_path(43, "c) Two-curve RCS");
    study::set_path(44, kind == 1 ? "d) TRW Chronologies" : "d) MXD Chronologies");
}

void figuurd(int kind) {
    if (study::site_data.ended)
        return;
    const int n = sites_of(kind);
    const double y1 = kind == 1 ? 0.0 : 0.55, y2 = kind == 1 ? 1.5 : 0.85;
    const int slots[3] = {4 * n, 0, 2 * n};
    panel_box(2400, 120, 470, "NONE", "", "Ring Width");
    for (int p = 1; p <= 3; ++p) {
        const int top = 120 + 360 * (p - 1);
        if (p == 3)
            panel_box(2400, top, top + 350, "FLOAT", "Ring Age", nullptr);
        else
            panel_box(2400, top, top + 350, nullptr, nullptr, nullptr);
        crcsutil::zibbox(1, 400, y1, y2);
        study::panel_grid(2);
        for (int k = 1; k <= n; ++k) {
            gfx::setclr(kUpdateSitesColours[k - 1]);
            if (cyr(k) >= 1)
                study::depth_rows(cfy(k), cly(k), 1, study::slot_values(slots[p - 1] + k),
                                  update_sites_counts_of(k), 3);
            if (p == 1)
                gfx::messag(label(k, 12), grl + 350 * k - 300, grt - 45);
        }
        panel_text(15, core::rtrim(cnam(40 + p)), grl + 1000, grt + 30);
        update_sites_close_panel();
    }
}

void figuucd(int kind) {
    if (study::site_data.ended)
        return;
    const int n = sites_of(kind);
    const double y1 = kind == 1 ? 0.0 : 0.7, y2 = kind == 1 ? 2.6 : 1.25;
    const int axis = cfy(study::kSiteOneCurve);
    panel_box(2400, 120, 470, "NONE", "", "Index Values");
    for (int p = 1; p <= 3; ++p) {
        const int top = 120 + 360 * (p - 1);
        if (p == 3)
            panel_box(2400, top, top + 350, "FLOAT", "Calendar Year", nullptr);
        else
            panel_box(2400, top, top + 350, nullptr, nullptr, nullptr);
        crcsutil::zibbox(1600, 2006, y1, y2);
        study::panel_grid(2);
        for (int k = 1; k <= n; ++k) {
            gfx::setclr(kUpdateSitesColours[k - 1]);
            if (p == 1) {
                const int s = 5 * n + k;
                if (cyr(s) >= 1)
                    study::depth_rows(std::max(1600, cfy(s)) - cfy(s) + 1, cyr(s), cfy(s),
                                      study::slot_values(s), update_sites_counts_of(s), 3);
                gfx::messag(label(k, 12), grl + 350 * k - 300, grt - 45);
            } else if (cyr(n + k) >= 1) {
                study::depth_rows(std::max(cfy(n + k), 1601 - axis), cly(n + k), axis,
                                  study::slot_values(p == 2 ? n + k : 3 * n + k),
                                  update_sites_counts_of(n + k), 3);
            }
        }
        // Between two grid lines: 2.5 and 2.0 for widths, 1.2 and 1.0 for densities.
        panel_text(15, core::rtrim(cnam(40 + p)), grl + 500, grt + (kind == 1 ? 30 : 60));
        update_sites_close_panel();
    }
    // d) the three chronologies of all sites.
    panel_box(2400, 1320, 1720, "FLOAT", "Calendar Year", nullptr);
    crcsutil::zibbox(axis, 2006, kind == 1 ? 0.3 : 0.8, kind == 1 ? 2.3 : 1.2);
    study::panel_grid(1);
    struct Line {
        int colour, slot, x;
        const char* legend;
    };
    const Line lines[3] = {{12, study::kSiteMean, 600, "Separate Sites mean"},
                           {9, study::kSiteOneCurve, 1100, "One RCS curve"},
                           {15, study::kSiteTwoCurve, 1600, "Two RCS curves"}};
    for (const Line& l : lines) {
        gfx::setclr(l.colour);
        study::depth_rows(1, cyr(study::kSiteOneCurve), axis, study::slot_values(l.slot),
                          update_sites_counts_of(study::kSiteOneCurve), 6);
        gfx::messag(l.legend, grl + l.x, grt + 30);
    }
    panel_text(15, core::rtrim(cnam(44)), grl + 40, grt + 30);
    update_sites_close_panel();
}

void figuuz() {
    figuu(2);
    if (study::site_data.ended)
        return;
    std::vector<std::string> lines;
    for (int j = 1; j <= 5; ++j)
        lines.push_back(core::pad(label(j, 8), 8) + core::fmt_i(cfy(j), 6) + core::fmt_i(cly(j), 6) +
                        core::fmt_i(cyr(j), 6));
    lines.emplace_back();
    const int axis = cfy(study::kSiteOneCurve);
    for (int j = 1; j <= 5; ++j)
        lines.push_back(core::pad(wnam(20 + j), 20) + core::fmt_i(axis + cfy(5 + j) - 1, 6) +
                        core::fmt_i(axis + cly(5 + j) - 1, 6) + core::fmt_i(cyr(5 + j), 6));
    study::write_lines("zzz.prn", lines);
}

void figuuzd() {
    if (study::site_data.ended)
        return;
    const int axis = cfy(study::kSiteOneCurve);
    const int sites[3] = {1, 4, 5};
    panel_box(2400, 120, 470, "NONE", "", "Index Values");
    for (int p = 1; p <= 3; ++p) {
        const int top = 120 + 360 * (p - 1), j = sites[p - 1];
        if (p == 3)
            panel_box(2400, top, top + 350, "FLOAT", "Calendar Year", nullptr);
        else
            panel_box(2400, top, top + 350, nullptr, nullptr, nullptr);
        if (p == 1) {
            panel_text(12, "One-curve RCS", grl + 40, grt - 45);
            panel_text(9, "Two-curve RCS", grl + 640, grt - 45);
            panel_text(15, "Separate RCS Curves", grl + 1240, grt - 45);
        }
        crcsutil::zibbox(1600, 2006, 0.701, 1.2);
        study::panel_grid(2);
        const int site = 5 + j;
        if (cyr(site) >= 1) {
            const int s = std::max(1, p == 3 ? cfy(site) : std::max(cfy(site), 1601 - axis));
            const int e = std::min(cly(site), kYearCap);
            gfx::setclr(12);
            study::depth_rows(s, e, axis, study::slot_values(site), update_sites_counts_of(site), 6);
            gfx::setclr(9);
            study::depth_rows(s, e, axis, study::slot_values(15 + j), update_sites_counts_of(site), 6);
            // The site file's own chronology at the same years, a gap where it has no row.
            const int own = 25 + j;
            core::Vec1<double> v(kYearCap, 0.0);
            core::Vec1<int> c(kYearCap, 0);
            for (int r = s; r <= e; ++r) {
                const int q = axis + r - 1 - cfy(own) + 1;
                if (q >= 1 && q <= std::min(cyr(own), kYearCap)) {
                    v(r) = crn(q, own);
                    c(r) = num(r, site);
                }
            }
            gfx::setclr(15);
            study::depth_rows(s, e, axis, core::Span1<const double>(v.data(), kYearCap),
                              core::Span1<const int>(c.data(), kYearCap), 6);
        }
        panel_text(15, core::cut(wnam(20 + j), 20), grl + 40, grt + 30);
        update_sites_close_panel();
    }
}

} // namespace yamal1
