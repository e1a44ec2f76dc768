#include "figures/yamal1/polar_trees.h"

#include <algorithm>
#include <fstream>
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
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kPolarTreesChron = 1, kPolarTreesCounts = 2, kClass = 3;
constexpr int kStem = 80, kStemCounts = 82, kStemGroups = 83, kStemSmooth = 86;
constexpr int kPolarTreesThick = 3; // thick where more trees than this stand behind a year

constexpr const char* kHeader = "../../raw/polar/poula/polurula.prn";
const char* const kWidthFiles[3] = {"../../raw/polar/poula/pou_la_mod.raw",
                                    "../../raw/polar/poula/pou_la_sub.raw",
                                    "../../raw/polar/poula/polurula.raw"};
const char* const kDensityFiles[3] = {"../../raw/polar/poula/pou_la_mod.mxd",
                                      "../../raw/polar/poula/pou_la_sub.mxd",
                                      "../../raw/polar/poula/polurula.mxd"};
const char* const kStemFiles[3] = {"../../raw/polar/poula/pou_la_stem.raw",
                                   "../../raw/polar/poula/polustem.raw",
                                   "../../raw/polar/poula/pou_la_mod.raw"};

// Classes (and colours) of the trees.
constexpr int kPolarTreesModern = 11, kSubfossil = 2, kRoot = 5, kUpdateStem = 9, kUpdateRoot = 12;

core::Span1<const int> polar_trees_counts_of(int s) {
    return core::Span1<const int>(num.column(s), kYearCap);
}

// Reads the header file and classes every tree of the store in num(i, 3). False when the
// study ended (a missing or short file).
bool class_trees() {
    const int c1 = num(1, kPolarTreesCounts), c2 = num(2, kPolarTreesCounts);
    for (int i = 1; i <= nc; ++i)
        num(i, kClass) = i <= c1 ? kPolarTreesModern : i <= c2 ? kSubfossil : 0;
    for (int i = std::max(c2 - 2, c1 + 1); i <= c2; ++i)
        num(i, kClass) = kRoot;
    std::ifstream in;
    if (!stand::read_open(in, kHeader)) {
        study::data_missing(kSet);
        return false;
    }
    std::string line;
    for (int h = 1; h <= 4; ++h)
        if (!stand::read_line(in, line)) {
            stand::out_err(std::string("Read Headers ") + kHeader + " ends before line " + core::fmt_i(h, 1));
            study::data_missing(kSet);
            return false;
        }
    for (int i = c2 + 1; i <= nc; ++i) {
        if (!stand::read_line(in, line)) {
            stand::out_err(std::string("Read 2 ") + kHeader + " has no line for " + core::rtrim(nam(i)));
            study::data_missing(kSet);
            return false;
        }
        const std::string name = core::pad(core::cut(line, 8), 8);
        const std::string type = line.size() > 59 ? line.substr(59, 4) : std::string();
        const std::string own = core::pad(core::cut(nam(i), 8), 8);
        if (name != own)
            stand::out_err("fail " + name + own);
        num(i, kClass) = type == "stem" ? kUpdateStem : kUpdateRoot;
    }
    return true;
}

// Each tree's mean index over its present rings into ax (0 without present rings), then its
// indices replaced by their 100-year spline.
void tree_means() {
    for (int i = 1; i <= nc; ++i) {
        const int a = ad(i), n = yr(i);
        double s = 0.0;
        int m = 0;
        for (int p = a; p < a + n; ++p)
            if (xok(p) == 1) {
                s += dx(p);
                ++m;
            }
        const double mean = m > 0 ? s / m : 0.0;
        for (int p = a; p < a + n; ++p)
            ax(p) = mean;
        if (n >= 1) {
            const core::Span1<double> v(dx.data() + a - 1, n);
            stand::splinet(n, v, 100, v);
        }
    }
}

// Every tree of the store in its class colour, values over its years, broken at missing rings.
// Level lines (mean indices) of trees without present rings are left out.
void tree_lines(const core::Vec1<double>& values, bool levels) {
    for (int i = 1; i <= nc; ++i) {
        const int a = ad(i), n = yr(i);
        if (n < 1)
            continue;
        const core::Span1<const int> ok(xok.data() + a - 1, n);
        if (levels && std::none_of(ok.data(), ok.data() + n, [](int f) { return f == 1; }))
            continue;
        core::Vec1<double> x(n);
        for (int j = 1; j <= n; ++j)
            x(j) = fy(i) + j - 1;
        gfx::setclr(num(i, kClass));
        crcsutil::line_miss(n, core::Span1<const double>(x.data(), n),
                            core::Span1<const double>(values.data() + a - 1, n), ok);
    }
}

// The chronology's sample counts (before the frame) and, after the frame, its per-year spread in
// colour 12 where more than 3 trees stand behind a year.
void spread_counts() {
    const int n = std::min(cyr(kPolarTreesChron), kYearCap);
    if (n >= 1)
        stand::plot_trees(n, polar_trees_counts_of(kPolarTreesChron));
}
void spread_line() {
    const int n = std::min(cyr(kPolarTreesChron), kYearCap);
    if (n < 1)
        return;
    core::Vec1<double> x(n), y(n);
    core::Vec1<int> ok(n);
    for (int r = 1; r <= n; ++r) {
        x(r) = cfy(kPolarTreesChron) + r - 1;
        y(r) = xcsd(r, kCols);
        ok(r) = num(r, kPolarTreesChron) > 3 ? 1 : 0;
    }
    gfx::setclr(12);
    crcsutil::line_miss(n, core::Span1<const double>(x.data(), n), core::Span1<const double>(y.data(), n),
                        core::Span1<const int>(ok.data(), n));
}

// The count of slot s at row r, 0 outside the rows it holds (a chronology's 1..cyr, a position
// slot's cfy..cly).
int count_at(int s, int r, bool position) {
    const int lo = position ? cfy(s) : 1, hi = position ? cly(s) : cyr(s);
    return r >= lo && r <= hi && r >= 1 && r <= kYearCap ? num(r, s) : 0;
}

std::string i6(int v) { return core::fmt_i(v, 6); }

void write_fig5_col() {
    std::vector<std::string> lines;
    for (int k : {1, 2, 3, 4, 5, 6, 80, 81, 82, 83, 84, 85})
        lines.push_back(i6(k) + i6(cfy(k)) + i6(cly(k)) + i6(cyr(k)));
    for (int y = 778; y <= 1990; ++y) {
        const int r = y - cfy(kPolarTreesChron) + 1;
        std::string l = i6(y) + i6(count_at(kPolarTreesChron, r, false));
        for (int k = 4; k <= 6; ++k)
            l += i6(count_at(k, r, true));
        if (y >= 872) {
            const int q = y - cfy(kStem) + 1;
            l += i6(count_at(kStem, q, false));
            for (int k = kStemGroups; k <= kStemGroups + 2; ++k)
                l += i6(count_at(k, q, true));
        }
        lines.push_back(l);
    }
    study::write_lines("Fig5.col", lines);
}

// A position slot's values over the rows and counts of slot `span`, its row 1 being year x0.
void polar_trees_group_line(int values, int span, int x0) {
    if (cyr(span) >= 1)
        study::depth_rows(cfy(span), cly(span), x0, study::slot_values(values), polar_trees_counts_of(span),
                          kPolarTreesThick);
}

} // namespace

void pu_indiv(int kind) {
    data.indiv_ended = true;
    const bool width = kind == 1;
    const char* const* files = width ? kWidthFiles : kDensityFiles;
    study::set_path(30, "One-curve Sig-free RCS");
    study::set_path(21, width ? "TRW Polar Modern" : "MXD Polar Modern");
    study::set_path(22, width ? "TRW Polar Sub-fossil" : "MXD Polar Sub-fossil");
    study::set_path(23, width ? "TRW Polar Update" : "MXD Polar Update");
    study::rcs_options(1, true);
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, files[k - 1]);
    study::set_path(4, kHeader);
    study::empty_store();
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_more(kSet, {files[k - 1]}))
            return;
        num(k, kPolarTreesCounts) = nc;
    }
    cf = kPolarTreesChron;
    stand::detrend();
    tree_means();
    if (!class_trees())
        return;
    data.indiv_ended = false;
}

void pu_indivd(int kind) {
    if (data.indiv_ended)
        return;
    const bool width = kind == 1;
    panel_box(2400, 150, 650, "NONE", "", "Index Value");
    crcsutil::zibbox(cfy(kPolarTreesChron), cly(kPolarTreesChron), width ? 0.3 : 0.6, width ? 2.3 : 1.3);
    study::panel_grid(1);
    tree_lines(ax, true);
    panel_text(11, core::rtrim(cnam(21)), grl + 20, grt - 40);
    panel_text(2, core::rtrim(cnam(22)), grl + 470, grt - 40);
    panel_text(9, "Update Stem", grl + 1020, grt - 40);
    panel_text(12, "Update Root", grl + 1470, grt - 40);
    panel_text(5, "Sub-fossil Root", grl + 1800, grt - 40);
    panel_text(15, "a) Mean Value", grl + 1560, grt + 30);
    gfx::endgrf();
    panel_box(2400, 660, 1160, nullptr, nullptr, nullptr);
    crcsutil::zibbox(cfy(kPolarTreesChron), cly(kPolarTreesChron), width ? 0.0 : 0.6, width ? 2.9 : 1.3);
    study::panel_grid(1);
    tree_lines(dx, false);
    panel_text(15, "b) 100-year Smoothed", grl + 1600, grt + 30);
    gfx::endgrf();
    panel_box(2400, 1170, 1670, "FLOAT", "Calendar Year", nullptr);
    spread_counts();
    crcsutil::zibbox(cfy(kPolarTreesChron), cly(kPolarTreesChron), 0.0, width ? 1.7 : 0.45);
    study::panel_grid(1);
    spread_line();
    // Between the frame's top and the first grid line below it.
    panel_text(12, "c) Standard Deviation", grl + 1600, grt + 13);
    gfx::endgrf();
}

void fig5() {
    data.fig5_ended = true;
    // Slots 81 and 82 hold no chronology of this study: their spans in "Fig5.col" are 0, not what
    // an earlier entry left.
    for (int s : {81, kStemCounts})
        cfy(s) = cly(s) = cyr(s) = 0;
    // The stem-only files under one signal-free RCS curve.
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kStemFiles[k - 1]);
    study::empty_store();
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_more(kSet, {kStemFiles[k - 1]}))
            return;
        num(k, kStemCounts) = nc;
    }
    study::rcs_options(1, true);
    cf = kStem;
    stand::detrend();
    const study::MeanForm rows{cfy(kStem), true};
    const core::Span1<const double> index(dx);
    study::group_mean(index, 1, num(1, kStemCounts), study::By::Year, kStemGroups, rows);
    study::group_mean(index, num(1, kStemCounts) + 1, num(2, kStemCounts), study::By::Year, kStemGroups + 1,
                      rows);
    study::group_mean(index, num(2, kStemCounts) + 1, nc, study::By::Year, kStemGroups + 2, rows);
    for (int k = 0; k < 3; ++k)
        smooth_span(kStemGroups + k, kStemSmooth + k, 50);

    // The groups under one RCS curve (50-year smooths into 34-36), then under a 100-year spline.
    study::rcs_options(1, true);
    if (!pu_sepx())
        return;
    for (int k = 4; k <= 6; ++k)
        smooth_span(k, k + 30, 50);
    study::spline_options(100);
    sfo = 2;
    if (!pu_sepx())
        return;
    for (int k = 4; k <= 6; ++k)
        smooth_span(k, k, 10);
    pu_indiv(1);
    if (data.indiv_ended)
        return;
    write_fig5_col();
    data.fig5_ended = false;
}

void fig5d() {
    if (data.fig5_ended)
        return;
    const int x1 = cfy(kPolarTreesChron), x2 = cly(kPolarTreesChron);
    const int colours[3] = {11, 9, 12};
    // a) the groups of the 100-year spline run.
    panel_box(2000, 120, 400, "NONE", "", "Index Value");
    crcsutil::zibbox(x1, x2, 0.3, 2.0);
    study::panel_grid(1);
    for (int k = 1; k <= 3; ++k) {
        gfx::setclr(colours[k - 1]);
        polar_trees_group_line(3 + k, 3 + k, x1);
        gfx::messag(core::rtrim(std::string(cnam(20 + k)).substr(4, 16)), grl + 400 * k, grt - 45);
    }
    panel_text(15, "a) TRW 100-year Spline", grl + 650, grt + 30);
    gfx::endgrf();
    // b) the groups of the one-curve RCS run.
    panel_box(2000, 410, 690, nullptr, nullptr, nullptr);
    crcsutil::zibbox(x1, x2, 0.2, 2.5);
    study::panel_grid(1);
    for (int k = 1; k <= 3; ++k) {
        gfx::setclr(colours[k - 1]);
        polar_trees_group_line(33 + k, 3 + k, x1);
    }
    panel_text(15, "b) TRW one-curve RCS", grl + 650, grt + 30);
    gfx::endgrf();
    // c) the stem-only files.
    panel_box(2000, 700, 980, nullptr, nullptr, nullptr);
    crcsutil::zibbox(x1, x2, 0.2, 2.5);
    study::panel_grid(1);
    const int stem[3][3] = {{88, 85, 11}, {86, 83, 9}, {87, 84, 12}};
    for (const auto& s : stem) {
        gfx::setclr(s[2]);
        polar_trees_group_line(s[0], s[1], cfy(kStem));
    }
    panel_text(15, "c) One-curve RCS No Root", grl + 650, grt + 30);
    gfx::endgrf();
    // d), e) the trees; f) the spread.
    panel_box(2000, 1050, 1330, nullptr, "", "Index Value");
    crcsutil::zibbox(x1, x2, 0.3, 2.3);
    study::panel_grid(1);
    tree_lines(ax, true);
    panel_text(11, "Polar Modern", grl + 10, grt - 40);
    panel_text(2, "Polar Sub-fossil", grl + 370, grt - 40);
    panel_text(9, "Update Stem", grl + 740, grt - 40);
    panel_text(12, "Update Root", grl + 1110, grt - 40);
    panel_text(5, "Sub-fossil Root", grl + 1470, grt - 40);
    // Between the frame's top and the grid line at 2.0 (42 below it).
    panel_text(15, "d) Mean Value", grl + 1300, grt + 7);
    gfx::endgrf();
    panel_box(2000, 1340, 1620, nullptr, nullptr, nullptr);
    crcsutil::zibbox(x1, x2, 0.0, 2.9);
    study::panel_grid(1);
    tree_lines(dx, false);
    panel_text(15, "e) 100-year Smoothed", grl + 1300, grt + 30);
    gfx::endgrf();
    panel_box(2000, 1630, 1910, "FLOAT", "Calendar Year", nullptr);
    spread_counts();
    crcsutil::zibbox(x1, x2, 0.0, 1.7);
    study::panel_grid(1);
    spread_line();
    // Between the grid lines at 1.5 and 1.0.
    panel_text(15, "f) Standard Deviation", grl + 1300, grt + 60);
    gfx::endgrf();
}

} // namespace yamal1
