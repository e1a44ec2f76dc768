// Which trees of a site share its common signal: each tree's indices divided by the site
// chronology (signal-free tree indices), principal components of the trees covering F-2000, and
// for each of the first four components the mean signal-free index of the quarter of trees least
// and of the quarter most correlated with it.
//
// Bank columns, rows not years unless said: crn 4-7 (component k in 3 + k) the chosen trees'
// correlations with the component, sorted ascending, num 4-7 the permutation (row m: chosen-list
// place of the m-th lowest); crn and num 10-13 the lowest quarters' mean and count by year row of
// slot 1, 14-17 the highest; 20-23 and 24-27 per period year (row 1 = F) the sums of the
// component-run weight times the trees' standardised indices; num 50 the chosen list.
//
// "zzz.prn": per chosen tree (A8,4I5) name, series, first and last year, rings; the headings
// "Cross correlations", "Cross correlation of correlations" and "First few sorted PC
// correlations", each after a blank; per component ("PC",I1," low  ",5I9) / (9X,5(1X,A8)) /
// (9X,5F9.3) the five lowest places, names and correlations, then the same for the five highest
// (" high "); a blank and per quarter rank and component a low and a high line (A8,5I4,2F8.3):
// name, rank, component, series, first and last row in slot 1, correlation, the sum of its
// signal-free indices; a blank and per column 10-17 (I3,10F8.3) / (I3,10I8) its means and counts
// at the ten years from the last year of slot 1 - 100; then per quarter rank and component
// (A8,3I4,F8.3) name, rank, component, series and the weighted sum over the period.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kSfLast = 2000;
// Fewer trees leave the five-tree lists short.
constexpr int kFewest = 5;
constexpr const char* kPcLabel[4] = {"1st PC", "2nd PC", "3rd PC", "4th PC"};

int first_year(int kind) { return kind == 1 ? 1800 : 1900; }
int sf_slot_rows() { return std::clamp(cyr(1), 0, kYearCap); }

void clear_column(int c) {
    for (int t = 1; t <= kYearCap; ++t) {
        crn(t, c) = 0.0;
        num(t, c) = 0;
        okc(t, c) = 0;
    }
}

std::string name8(int i) { return core::pad(core::cut(nam(i), 8), 8); }
std::string met8(int k) { return core::pad(core::cut(mnam(k), 8), 8); }

// The detrending as the figure names it, 14 characters.
std::string detrend_text() {
    std::string s;
    if (idt > 9)
        s = std::to_string(idt) + "yr Spline";
    else if (idt < -9)
        s = std::to_string(idt) + "% Spline";
    else
        s = idtlab(idt_entry(idt));
    return core::pad(core::cut(s, 14), 14);
}

} // namespace

void sfindex(int kind) {
    data.sfindex_ready = false;
    const int F = first_year(kind), L = kSfLast, n = L - F + 1;
    const int list_entry = cf;
    const std::string name = cf >= 1 && cf <= kListCap ? core::rtrim(cnam(cf)) : std::string();
    if (!study::read_group(kSet, std::vector<std::string>{name}))
        return;
    cf = 1;
    stand::detrend();
    cf = list_entry;

    // Signal-free tree indices: 1.0 where the chronology rests on fewer than two trees.
    const int rows = sf_slot_rows();
    for (int i = 1; i <= nc; ++i)
        for (int r = 1; r <= yr(i); ++r) {
            const int t = fy(i) - cfy(1) + r, p = ring_pos(i, r);
            const bool relative = t >= 1 && t <= rows && num(t, 1) > 1 && crn(t, 1) != 0.0;
            ax(p) = relative ? dx(p) / crn(t, 1) : 1.0;
        }

    int count = 0;
    for (int i = 1; i <= nc; ++i)
        count += fy(i) <= F && ly(i) >= L;
    if (count < kFewest || count > kPcTrees) {
        core::message("Sig-free indices: " + std::to_string(count) + " trees cover " + std::to_string(F) +
                      "-" + std::to_string(L) + ", the study needs 5 to 180 - study ended");
        return;
    }
    chs = 0;
    std::vector<std::string> lines;
    for (int i = 1; i <= nc; ++i)
        if (fy(i) <= F && ly(i) >= L) {
            chc(++chs) = i;
            lines.push_back(name8(i) + core::fmt_i(i, 5) + core::fmt_i(fy(i), 5) + core::fmt_i(ly(i), 5) +
                            core::fmt_i(yr(i), 5));
        }
    for (const char* h : {"Cross correlations", "Cross correlation of correlations"}) {
        lines.emplace_back();
        lines.emplace_back(h);
    }

    clear_column(50);
    for (int k = 1; k <= chs; ++k)
        num(k, 50) = chc(k);
    pc_div(F, L);
    for (int k = 1; k <= chs; ++k)
        chc(k) = num(k, 50);
    if (mcf != 2 * chs) { // the component run refused (its message shown)
        chs = 1;
        chc(1) = 3;
        return;
    }

    using chrondata::rga;
    using chrondata::rgx;
    lines.emplace_back();
    lines.emplace_back("First few sorted PC correlations");
    for (int k = 1; k <= 4; ++k) {
        const int c = 3 + k;
        clear_column(c);
        for (int i = 1; i <= chs; ++i)
            crn(i, c) = rga(i, k);
        stand::pair_sort(chs, core::Span1<double>(crn.column(c), chs), core::Span1<int>(num.column(c), chs));
        for (const bool high : {false, true}) {
            const int from = high ? chs - 4 : 1;
            std::string places = "PC" + core::fmt_i(k, 1) + (high ? " high " : " low  ");
            std::string names(9, ' '), values(9, ' ');
            for (int m = from; m < from + 5; ++m) {
                places += core::fmt_i(num(m, c), 9);
                names += ' ';
                names += met8(num(m, c));
                values += core::fmt_f(crn(m, c), 9, 3);
            }
            lines.push_back(places);
            lines.push_back(names);
            lines.push_back(values);
        }
    }

    // Quarter means by year row of slot 1.
    const int quarter = chs / 4;
    for (int c = 10; c <= 17; ++c)
        clear_column(c);
    lines.emplace_back();
    const auto tree_line = [&](int m, int k, int place, int c) {
        const int i = chc(place);
        double sum = 0.0;
        for (int r = 1; r <= yr(i); ++r) {
            const int t = fy(i) - cfy(1) + r, p = ring_pos(i, r);
            sum += ax(p);
            if (t >= 1 && t <= rows && xok(p) == 1) {
                crn(t, c) += ax(p);
                ++num(t, c);
            }
        }
        lines.push_back(name8(i) + core::fmt_i(m, 4) + core::fmt_i(k, 4) + core::fmt_i(i, 4) +
                        core::fmt_i(fy(i) - cfy(1) + 1, 4) + core::fmt_i(ly(i) - cfy(1) + 1, 4) +
                        core::fmt_f(rga(place, k), 8, 3) + core::fmt_f(sum, 8, 3));
    };
    for (int m = 1; m <= quarter; ++m)
        for (int k = 1; k <= 4; ++k) {
            tree_line(m, k, num(m, 3 + k), 9 + k);
            tree_line(m, k, num(chs + 1 - m, 3 + k), 13 + k);
        }
    lines.emplace_back();
    for (int c = 10; c <= 17; ++c) {
        for (int t = 1; t <= rows; ++t)
            if (num(t, c) > 0) {
                crn(t, c) /= num(t, c);
                okc(t, c) = 1;
            }
        std::string means = core::fmt_i(c, 3), counts = core::fmt_i(c, 3);
        for (int y = cly(1) - 100; y <= cly(1) - 91; ++y) {
            const int t = y - cfy(1) + 1;
            const bool in = t >= 1 && t <= rows;
            means += core::fmt_f(in ? crn(t, c) : 0.0, 8, 3);
            counts += core::fmt_i(in ? num(t, c) : 0, 8);
        }
        lines.push_back(means);
        lines.push_back(counts);
    }

    // Each chosen tree's indices standardised over the period, weighted by the component run's
    // standardised data.
    for (int k = 1; k <= chs; ++k) {
        const int i = chc(k), p0 = ad(i) + F - fy(i);
        std::vector<double> v;
        for (int y = 0; y < n; ++y)
            v.push_back(dx(p0 + y));
        double mean = 0.0, sd = 0.0;
        study::mean_sd(v, mean, sd);
        for (int y = 0; y < n; ++y)
            ax(p0 + y) = sd > 0.0 ? (dx(p0 + y) - mean) / sd : 0.0;
    }
    for (int c = 20; c <= 27; ++c)
        clear_column(c);
    const auto weighted = [&](int m, int k, int place, int c) {
        const int i = chc(place), p0 = ad(i) + F - fy(i);
        double total = 0.0;
        for (int y = 1; y <= n; ++y) {
            const double v = rgx(y, k) * ax(p0 + y - 1);
            crn(y, c) += v;
            ++num(y, c);
            total += v;
        }
        lines.push_back(name8(i) + core::fmt_i(m, 4) + core::fmt_i(k, 4) + core::fmt_i(i, 4) +
                        core::fmt_f(total, 8, 3));
    };
    for (int m = 1; m <= quarter; ++m)
        for (int k = 1; k <= 4; ++k) {
            weighted(m, k, num(m, 3 + k), 19 + k);
            weighted(m, k, num(chs + 1 - m, 3 + k), 23 + k);
        }
    study::write_lines("zzz.prn", lines);
    chs = 1;
    chc(1) = 3;
    data.sfindex_ready = true;
}

void sfindexd(int kind) {
    if (!data.sfindex_ready || cyr(1) < 1)
        return;
    const int F = first_year(kind);
    const double y0 = kind == 1 ? 0.5 : 0.3, y1 = kind == 1 ? 1.6 : 1.8;
    const auto heading = [] {
        if (cf >= 1 && cf <= kListCap)
            gfx::messag(core::rtrim(cnam(cf)), 215, grt - 40);
        gfx::messag("Sig-free tree indices, sorted on corelation with PC, mean 1/4 highest and lowest "
                    "correlations",
                    215, grt - 100);
        // The options after the title on its line: the 95-character title ends near x 1935 at
        // the text height 22; each option text (at most 14 characters, about 255 units) keeps
        // clear of the next.
        gfx::messag(core::rtrim(detrend_text()), 1960, grt - 100);
        gfx::messag(core::rtrim(sfolab(sfo == 2 ? 2 : 1)), 2220, grt - 100);
        if (idt == -2) {
            const std::string count = src == 2 ? core::fmt_i(srcno, 2) + " " : std::string("   ");
            const int entry = std::clamp(src, 1, 3);
            gfx::messag(core::rtrim(count + core::pad(srclab(entry), 17)), 2460, grt - 100);
        }
    };
    // The labels along the panels' floors: the high group's indices run high from the first years.
    half_panels(kPcLabel, F, kSfLast, y0, y1, 13, "Low correlations", "High correlations", heading, true);
}

} // namespace plot
