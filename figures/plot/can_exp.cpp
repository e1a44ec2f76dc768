// Trees whose negative-exponential fit falls back to a horizontal line against those that keep a
// sloping curve: their mean indices under the negative exponential and under a 66% spline of
// each series' length (entries 61, 62), and the count of final curve types over every list file
// (entry 63).
//
// "Col.prn": a blank, the signal-free label (14) and the file name (60); an empty line; six
// column titles; then per year of slot 1 (I5,6(I6,F8.3)): the year, count and value of slot 1,
// column 4, column 5, slot 11, column 14, column 15 (0 and 0.000 where a column has no value).
// Columns 4 and 14 hold the sloping group (final type not 5) by year of slot 1, 5 and 15 the
// horizontal group (type 5); slots 2 and 3 column 4 and 5 from the group's first year.
//
// "DivStats.prn": ("Cores    Neg   Line  Horiz"); per list file (I5,3I7,2X,A20) its series and
// their counts of types 2, 4, 5 with its label; a blank; per series (A8,4I5,F7.2,I4) name, file,
// first and last year, rings, mean raw width (mm), type; a blank, ("Detrend       Trees   Mn Age
// Mn Ring") and per type 2, 4, 5 (A10,2I9,F9.2): trees, mean ring count, mean of mean widths.
#include <algorithm>
#include <string>
#include <vector>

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
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

// The spline run's index of every ring of the pool, kept while the second run overwrites it.
core::Vec1<double>& spline_index() {
    static core::Vec1<double> v(kRingCap);
    return v;
}

int slot_rows() { return std::clamp(cyr(1), 0, kYearCap); }

// Whether row t of bank column c holds a value.
bool has(int c, int t) { return t >= 1 && t <= slot_rows() && okc(t, c) == 1; }
std::string cell(int c, int t) {
    return core::fmt_i(has(c, t) ? num(t, c) : 0, 6) + core::fmt_f(has(c, t) ? crn(t, c) : 0.0, 8, 3);
}

// The group's rows of slot 1: s..e from slot g's years; false for a group without members.
bool group_rows(int g, int& s, int& e) {
    s = cfy(g) - cfy(1) + 1;
    e = cly(g) - cfy(1) + 1;
    return cyr(g) >= 1;
}

// Divides column c by its counts over rows s..e (a row without members is missing) and smooths
// it there at 20 years over the rows with members.
void mean_and_smooth(int c, int s, int e) {
    for (int t = s; t <= e; ++t) {
        okc(t, c) = num(t, c) > 0 ? 1 : 0;
        if (okc(t, c) == 1)
            crn(t, c) /= num(t, c);
    }
    const int n = e - s + 1;
    stand::spline_miss(n, core::Span1<const double>(crn.column(c) + s - 1, n), 20,
                       core::Span1<double>(crn.column(c) + s - 1, n),
                       core::Span1<const int>(okc.column(c) + s - 1, n));
}

std::vector<std::string> col_lines() {
    std::vector<std::string> lines;
    std::string head(1, ' ');
    head += core::pad(sfolab(sfo == 2 ? 2 : 1), 14);
    head += core::pad(data.can_exp_file, 60);
    lines.push_back(head);
    lines.emplace_back();
    for (const char* title :
         {"1st All trees", "2nd Sloping Detrend", "3rd Horizontal Detrend", "4th Spline All trees",
          "5th Spline Sloping Detrend", "6th Spline Horizontal Detrend"})
        lines.emplace_back(title);
    for (int t = 1; t <= slot_rows(); ++t) {
        std::string row = core::fmt_i(cfy(1) + t - 1, 5);
        for (int c : {1, 4, 5, 11, 14, 15})
            row += cell(c, t);
        lines.push_back(row);
    }
    return lines;
}

// Panel p's box (grl 200, grr 2600) and axes; the frame, grid, width 4 and height 22.
void panel_box(int p) {
    grl = 200;
    grr = 2600;
    grt = 150 + 320 * (p - 1);
    grb = grt + 310;
}

void frame(int p) {
    const bool last = p == 5;
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    gfx::name(last ? "Calendar Year" : "", "X");
    gfx::name("Index Values", "Y");
    crcsutil::zibbox(1551, std::max(cly(1), 1552), 0.5, 2.0);
    study::panel_grid(4);
}

// Column c over rows from..to of slot 1 in `colour`, broken where it has no value.
void curve(int c, int colour, int from, int to) {
    gfx::setclr(colour);
    study::rows_line(cfy(1), std::max(from, 1), std::min(to, slot_rows()),
                     core::Span1<const double>(crn.column(c), kYearCap),
                     core::Span1<const int>(okc.column(c), kYearCap));
}

void label(const char* text, int colour, int x, int y) {
    gfx::setclr(colour);
    gfx::messag(text, x, y);
}

} // namespace

void can_exp(int kind) {
    data.can_exp_ready = false;
    crcsutil::det_default();
    sfono = 5;
    sfo = kind == 2 ? 2 : 1;
    idt = 2;
    can_expa();
    if (data.can_exp_ready)
        study::write_lines("Col.prn", col_lines());
}

void can_expa() {
    data.can_exp_ready = false;
    const std::string name = core::rtrim(cf >= 1 && cf <= kListCap ? cnam(cf) : std::string());
    data.can_exp_file = name;
    if (nfil >= 0 && nfil < kListCap)
        cnam(nfil + 1) = core::pad(name, 60);
    if (!study::read_group(kSet, std::vector<std::string>{name}))
        return;
    cf = 11;
    idt = -66;
    stand::detrend();
    core::Vec1<double>& kept = spline_index();
    for (int p = 1; p <= pool_used(); ++p)
        kept(p) = dx(p);
    cf = 1;
    idt = 2;
    stand::detrend();

    const int n = slot_rows();
    for (int c : {2, 3, 4, 5, 14, 15})
        for (int t = 1; t <= kYearCap; ++t) {
            crn(t, c) = 0.0;
            num(t, c) = 0;
            okc(t, c) = 0;
        }
    for (int g : {2, 3}) {
        cfy(g) = 2000;
        cly(g) = 0;
        cyr(g) = 0;
    }
    for (int i = 1; i <= nc; ++i) {
        const int g = jdt(i) == 5 ? 3 : 2; // horizontal or sloping
        for (int r = 1; r <= yr(i); ++r) {
            const int t = fy(i) - cfy(1) + r, p = ring_pos(i, r);
            if (t < 1 || t > n || xok(p) != 1)
                continue;
            crn(t, g + 2) += dx(p);
            ++num(t, g + 2);
            crn(t, g + 12) += kept(p);
            ++num(t, g + 12);
        }
        cfy(g) = std::min(cfy(g), fy(i));
        cly(g) = std::max(cly(g), ly(i));
    }
    study::smooth_slot(1, 1, 20);
    study::smooth_slot(11, 11, 20);
    for (int g : {2, 3}) {
        const int s = std::max(cfy(g) - cfy(1) + 1, 1), e = std::min(cly(g) - cfy(1) + 1, n);
        cyr(g) = std::max(e - s + 1, 0);
        if (cyr(g) < 1) // no members: frames only
            continue;
        mean_and_smooth(g + 2, s, e);
        mean_and_smooth(g + 12, s, e);
        for (int t = s; t <= e; ++t) {
            crn(t - s + 1, g) = crn(t, g + 2);
            num(t - s + 1, g) = num(t, g + 2);
            okc(t - s + 1, g) = okc(t, g + 2);
        }
    }
    data.can_exp_ready = true;
}

void can_expd() {
    if (!data.can_exp_ready || cyr(1) < 1)
        return;
    const int n = slot_rows();
    int s2 = 1, e2 = 0, s3 = 1, e3 = 0;
    const bool sloping = group_rows(2, s2, e2), horizontal = group_rows(3, s3, e3);
    for (int p = 1; p <= 5; ++p) {
        panel_box(p);
        if (p == 1)
            stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
        if (p == 2 && sloping)
            stand::plot_trees(cyr(2), core::Span1<const int>(num.column(2), cyr(2)));
        if (p == 3 && horizontal)
            stand::plot_trees(cyr(3), core::Span1<const int>(num.column(3), cyr(3)));
        frame(p);
        switch (p) {
        case 1:
            curve(1, 15, 1, n);
            curve(11, 11, 1, n);
            label("NEXP Chronology", 15, grl + 15, grt + 25);
            label("Spline Chronology", 11, grl + 1000, grt + 25);
            label(sfolab(sfo == 2 ? 2 : 1).c_str(), 15, grl + 15, grt - 40);
            label(data.can_exp_file.c_str(), 15, grl + 2 * (grr - grl) / 10, grt - 40);
            break;
        case 2:
            if (sloping) {
                curve(4, 9, s2, e2);
                curve(14, 2, s2, e2);
            }
            label("Sloping detrend", 9, grl + 15, grt + 25);
            label("Spline Chronology", 2, grl + 1000, grt + 25);
            break;
        case 3:
            if (horizontal) {
                curve(5, 12, s3, e3);
                curve(15, 6, s3, e3);
            }
            label("Horizontal detrend", 12, grl + 15, grt + 25);
            label("Spline Chronology", 6, grl + 1000, grt + 25);
            break;
        case 4:
            curve(11, 11, 1, n);
            if (sloping)
                curve(14, 2, s2, e2);
            if (horizontal)
                curve(15, 6, s3, e3);
            break;
        default:
            curve(1, 15, 1, n);
            if (sloping)
                curve(4, 9, s2, e2);
            if (horizontal)
                curve(5, 12, s3, e3);
            break;
        }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

void div_stats() {
    study::empty_store();
    // Series first_of(k)..last_of(k) came from list file k.
    core::Vec1<int> first_of(kListCap), last_of(kListCap);
    for (int k = 1; k <= nfil && k <= kListCap; ++k) {
        first_of(k) = nc + 1;
        stand::read_rft(core::rtrim(cnam(k)));
        last_of(k) = nc;
    }
    if (nc < 1) {
        study::data_missing(kSet);
        return;
    }
    crcsutil::det_default();
    sfo = 1;
    idt = 2;
    cf = 1;
    stand::detrend();

    std::vector<std::string> lines{"Cores    Neg   Line  Horiz"};
    for (int k = 1; k <= nfil && k <= kListCap; ++k) {
        int n2 = 0, n4 = 0, n5 = 0;
        for (int i = first_of(k); i <= last_of(k); ++i) {
            n2 += jdt(i) == 2;
            n4 += jdt(i) == 4;
            n5 += jdt(i) == 5;
        }
        lines.push_back(core::fmt_i(last_of(k) - first_of(k) + 1, 5) + core::fmt_i(n2, 7) +
                        core::fmt_i(n4, 7) + core::fmt_i(n5, 7) + "  " +
                        core::pad(core::cut(wnam(k), 20), 20));
    }
    // Per type j (1..5): sum of mean widths, trees, rings.
    double width[6] = {0, 0, 0, 0, 0, 0};
    long trees[6] = {0, 0, 0, 0, 0, 0}, rings[6] = {0, 0, 0, 0, 0, 0};
    lines.emplace_back();
    for (int k = 1; k <= nfil && k <= kListCap; ++k)
        for (int i = first_of(k); i <= last_of(k); ++i) {
            double sum = 0.0;
            for (int r = 1; r <= yr(i); ++r)
                sum += x(ring_pos(i, r));
            const double mean = yr(i) > 0 ? sum / yr(i) : 0.0;
            if (jdt(i) >= 1 && jdt(i) <= 5) {
                width[jdt(i)] += mean;
                ++trees[jdt(i)];
                rings[jdt(i)] += yr(i);
            }
            lines.push_back(core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(k, 5) + core::fmt_i(fy(i), 5) +
                            core::fmt_i(ly(i), 5) + core::fmt_i(yr(i), 5) + core::fmt_f(mean, 7, 2) +
                            core::fmt_i(jdt(i), 4));
        }
    lines.emplace_back();
    lines.emplace_back("Detrend       Trees   Mn Age  Mn Ring");
    const std::pair<const char*, int> kinds[3] = {{"NEXP      ", 2}, {"Sloping   ", 4}, {"Horizontal", 5}};
    for (const auto& [title, j] : kinds) {
        const long t = trees[j];
        const long age = t > 0 ? core::nint(static_cast<double>(rings[j]) / static_cast<double>(t)) : 0;
        lines.push_back(title + core::fmt_i(t, 9) + core::fmt_i(age, 9) +
                        core::fmt_f(t > 0 ? width[j] / static_cast<double>(t) : 0.0, 9, 2));
    }
    study::write_lines("DivStats.prn", lines);
}

} // namespace plot
