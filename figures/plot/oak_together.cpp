// The four oak groups in one multi-curve RCS, run without and with the "Mean Single" tree
// adjustment, their indices averaged group by group on the positions of the run-1 chronology
// (slot 30; position p = the year cfy(30) + p - 1) and rescaled to common means, and its figure.
//
// Reports: "zzz.prn", per slot 1 to 24 (4I6): slot, first, last, length. "Col.prn", three blocks
// of 8 header lines (I2,2X,A10,2X,A20: column, block title, group label) and rows
// (I5,8(I6,F8.3)): 1 "Mean 1.0"/"Mean 1RCS" per position, count and value of slots 1 to 8;
// 2 "Group RCS"/"Growth RCS" per ring number or age, slots 9 to 16; 3 "2 Common"/"4 Common" per
// position, the counts of slots 1 to 4 with the values of slots 17 to 20, then with 21 to 24.
// A slot without a value at a row gives 0 and 0.000.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/slot_ops.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "figures/plot/site_studies.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

using namespace detdata;

namespace {

// Run 1's index of every ring of the pool, kept while run 2 overwrites the pool.
core::Vec1<double>& run1_index() {
    static core::Vec1<double> v(kRingCap);
    return v;
}

bool tog_has(int s, int r) {
    return r >= std::max(cfy(s), 1) && r <= std::min(cly(s), kYearCap) && okc(r, s) == 1;
}
// The count of slot c (0 outside its span) and the value of slot v (0.000 where it has none).
std::string cells(int c, int v, int r) {
    const bool in = r >= std::max(cfy(c), 1) && r <= std::min(cly(c), kYearCap);
    return core::fmt_i(in ? num(r, c) : 0, 6) + core::fmt_f(tog_has(v, r) ? crn(r, v) : 0.0, 8, 3);
}

// Over positions f..l, the mean of the values of each (value slot, count slot) part weighted by
// the count; false when the weights sum to 0.
bool weighted_mean(std::initializer_list<std::pair<int, int>> parts, int f, int l, double& mean) {
    double sum = 0.0;
    long weight = 0;
    for (int p = std::max(f, 1); p <= std::min(l, kYearCap); ++p)
        for (const auto& [s, c] : parts)
            if (tog_has(s, p) && num(p, c) > 0) {
                sum += num(p, c) * crn(p, s);
                weight += num(p, c);
            }
    if (weight == 0)
        return false;
    mean = sum / static_cast<double>(weight);
    return true;
}

// Slot `to` := slot `from` divided by m over from's span (left unscaled when its mean had no
// weight), with from's extents and flags; counts left 0.
void scaled_copy(int to, int from, bool scaled, double m) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, to) = 0.0;
        num(r, to) = 0;
        okc(r, to) = 0;
    }
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
    for (int p = std::max(cfy(from), 1); p <= std::min(cly(from), kYearCap); ++p) {
        crn(p, to) = scaled && m != 0.0 ? crn(p, from) / m : crn(p, from);
        okc(p, to) = okc(p, from);
    }
}

void pair_scale(int a, int b, int to) {
    const int f = std::max(cfy(a), cfy(b)), l = std::min(cly(a), cly(b));
    double ma = 0.0, mb = 0.0;
    const bool ok_a = weighted_mean({{a, a}}, f, l, ma), ok_b = weighted_mean({{b, b}}, f, l, mb);
    scaled_copy(to, a, ok_a, ma);
    scaled_copy(to + 1, b, ok_b, mb);
}

std::vector<std::string> oak_zzz_lines() {
    std::vector<std::string> lines;
    for (int k = 1; k <= 24; ++k)
        lines.push_back(core::fmt_i(k, 6) + core::fmt_i(cfy(k), 6) + core::fmt_i(cly(k), 6) +
                        core::fmt_i(cyr(k), 6));
    return lines;
}

void tog_headers(std::vector<std::string>& lines, const char* first, const char* second) {
    for (int c = 1; c <= 8; ++c)
        lines.push_back(core::fmt_i(c, 2) + "  " + core::pad(c <= 4 ? first : second, 10) + "  " +
                        core::pad(core::rtrim(wnam((c - 1) % 4 + 1)), 20));
}

std::vector<std::string> oak_col_lines() {
    std::vector<std::string> lines;
    int e = 0, last = 0;
    bool any = false;
    for (int s = 1; s <= 4; ++s)
        if (cyr(s) >= 1) {
            e = any ? std::min(e, cfy(s)) : cfy(s);
            last = any ? std::max(last, cly(s)) : cly(s);
            any = true;
        }
    const int rows = any ? std::min(last, kYearCap) - e + 1 : 0;
    tog_headers(lines, "Mean 1.0", "Mean 1RCS");
    for (int row = 1; row <= rows; ++row) {
        const int p = e - 1 + row;
        std::string line = core::fmt_i(p, 5);
        for (int s = 1; s <= 8; ++s)
            line += cells(s, s, p);
        lines.push_back(line);
    }
    tog_headers(lines, "Group RCS", "Growth RCS");
    int ages = 0;
    for (int s = 9; s <= 12; ++s)
        ages = std::max(ages, cyr(s));
    for (int a = 1; a <= std::min(ages, kYearCap); ++a) {
        std::string line = core::fmt_i(a, 5);
        for (int s = 9; s <= 16; ++s)
            line += cells(s, s, a);
        lines.push_back(line);
    }
    tog_headers(lines, "2 Common", "4 Common");
    for (int row = 1; row <= rows; ++row) {
        const int p = e - 1 + row;
        std::string line = core::fmt_i(p, 5);
        for (int base : {16, 20})
            for (int j = 1; j <= 4; ++j)
                line += cells(j, base + j, p);
        lines.push_back(line);
    }
    return lines;
}

} // namespace

void bax4rcs(int) {
    data.bax4rcs_ready = false;
    int ns[5] = {0, 0, 0, 0, 0};
    if (!read_oaks(ns))
        return;
    // Run 1: four RCS curves (four equal groups in growth-rate order), no tree adjustment.
    study::rcs_options(4, true);
    gtr = 1;
    cf = 30;
    stand::detrend();
    const int rings = ad(nc) + yr(nc) - 1;
    core::Vec1<double>& run1 = run1_index();
    for (int p = 1; p <= rings; ++p)
        run1(p) = dx(p);
    // Run 2: the same with each tree rescaled to its mean index against the all-series curve.
    gtr = core::sylvor() ? 3 : 4;
    cf = 31;
    stand::detrend();
    study::MeanForm axis;
    axis.axis = cfy(30);
    axis.series_rows = true;
    study::MeanForm by_ring;
    by_ring.series_rows = true;
    for (int k = 1; k <= 4; ++k) {
        study::group_mean(run1, ns[k - 1] + 1, ns[k], study::By::Year, k, axis);
        study::group_mean(dx, ns[k - 1] + 1, ns[k], study::By::Year, k + 4, axis);
        study::group_mean(fx, ns[k - 1] + 1, ns[k], study::By::Ring, k + 8, by_ring);
        study::curve_into_slot(12 + k, k);
        cfy(12 + k) = sfy(k);
        cly(12 + k) = std::min(sly(k), std::min(kClassCap, kYearCap));
        cyr(12 + k) = cly(12 + k) - cfy(12 + k) + 1;
    }
    pair_scale(5, 6, 17);
    pair_scale(7, 8, 19);
    // One mean for the historic pair and one for the living pair, over the positions both spans share.
    const int f = std::max(std::min(cfy(5), cfy(6)), std::min(cfy(7), cfy(8)));
    const int l = std::min(std::max(cly(5), cly(6)), std::max(cly(7), cly(8)));
    double mh = 0.0, mv = 0.0;
    const bool ok_h = weighted_mean({{17, 1}, {18, 2}}, f, l, mh),
               ok_v = weighted_mean({{19, 3}, {20, 4}}, f, l, mv);
    for (int j = 0; j < 4; ++j)
        scaled_copy(21 + j, 17 + j, j < 2 ? ok_h : ok_v, j < 2 ? mh : mv);
    for (int k = 1; k <= 8; ++k) {
        smooth_positions(k, 40);
        smooth_positions(k + 16, 40);
    }
    study::write_lines("zzz.prn", oak_zzz_lines());
    study::write_lines("Col.prn", oak_col_lines());
    data.bax4rcs_ready = true;
}

void bax4rcsd(int) {
    if (!data.bax4rcs_ready)
        return;
    // Panels 5 and 6 stand 70 units under panel 4, whose year labels (36 to 54 under its floor)
    // stay clear of their frames.
    const OakPanel panels[6] = {
        {200, 1390, 120, 550, 1, 300, 0.5, 3.6, 9, "Group RCS curves"},
        {1410, 2600, 120, 550, 1, 300, 0.5, 3.6, 13, "Growth rate RCS curves", true},
        {200, 2600, 670, 1070, 1200, 2009, 0.5, 1.8, 1, "Mean = 1.0 Chronologies"},
        {200, 2600, 1080, 1480, 1200, 2009, 0.5, 1.8, 5, "Mean as 1 RCS Chronologies"},
        {200, 1390, 1550, 1930, 1601, 2009, 0.5, 1.8, 17, "2 Common Chronologies"},
        {1410, 2600, 1550, 1930, 1601, 2009, 0.5, 1.8, 21, "4 Common Chronologies", true},
    };
    const auto axes = [](int p) {
        switch (p) {
        case 1:
            gfx::name("Mean Ring", "Y");
            gfx::name("Ring Age", "X");
            break;
        case 3:
            gfx::name("Mean Index", "Y");
            gfx::labels("NONE", "X");
            gfx::name("", "X");
            break;
        case 4:
            gfx::labels("FLOAT", "X");
            break;
        case 5:
            gfx::name("Mean Index", "Y");
            gfx::name("Calendar Year", "X");
            break;
        default: // panels 2 and 6 share the y axis of the panel to their left
            break;
        }
    };
    oak_panels(panels, axes, [](int p, int g, int s) {
        oak_curve(s, kOakColour[g - 1], cfy(s), cly(s), p <= 2 ? 1 : cfy(30), p >= 5 ? g : 0);
    });
}

} // namespace plot
