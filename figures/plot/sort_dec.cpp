// Decade-sorted tree indices: "slow_sit.raw" by signal-free multi-curve RCS; the trees covering
// 1875-1980 ranked by their mean index in each of three 11-year decades, and for each decade the
// mean index chronology of the lower and of the upper half of the ranking by year of slot 1.
//
// Bank columns, rows not years: crn 4-6 (decade d in 3 + d) the chosen trees' decade means,
// sorted ascending, num 4-6 the permutation (row m: chosen-list place of the m-th lowest);
// crn and num 10-12 the lower halves' mean and count by year row of slot 1, 13-15 the upper.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

// First years of the three test decades, 11 years each; the chosen trees cover all of them.
constexpr int kDecade[3] = {1875, 1920, 1970};
constexpr int kDecadeYears = 11;
constexpr int kCoverFirst = 1875, kCoverLast = 1980;
constexpr const char* kDecadeLabel[3] = {"1875-1885", "1920-1930", "1970-1980"};

int sort_dec_slot_rows() { return std::clamp(cyr(1), 0, kYearCap); }

void sd_clear_column(int c) {
    for (int t = 1; t <= kYearCap; ++t) {
        crn(t, c) = 0.0;
        num(t, c) = 0;
        okc(t, c) = 0;
    }
}

// Mean of series i's present indices over the years first..first + 10 (0 without one).
double decade_mean(int i, int first) {
    double sum = 0.0;
    int n = 0;
    for (int y = first; y < first + kDecadeYears; ++y) {
        const int p = ad(i) + y - fy(i);
        if (y >= fy(i) && y <= ly(i) && xok(p) == 1) {
            sum += dx(p);
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

// Adds all of series i's present indices to column c by year row of slot 1.
void add_tree(int i, int c) {
    const int n = sort_dec_slot_rows();
    for (int r = 1; r <= yr(i); ++r) {
        const int t = fy(i) - cfy(1) + r, p = ring_pos(i, r);
        if (t >= 1 && t <= n && xok(p) == 1) {
            crn(t, c) += dx(p);
            ++num(t, c);
        }
    }
}

} // namespace

void sort_dec() {
    data.sort_dec_ready = false;
    crcsutil::det_default();
    idt = -2;
    src = 2;
    srcno = 5;
    sfo = 2;
    if (!study::read_group(kSet, {kSlowPath}))
        return;
    cf = 1;
    stand::detrend();

    for (int c = 4; c <= 6; ++c)
        sd_clear_column(c);
    chs = 0;
    for (int i = 1; i <= nc; ++i) {
        if (fy(i) > kCoverFirst || ly(i) < kCoverLast)
            continue;
        chc(++chs) = i;
        for (int d = 1; d <= 3; ++d)
            crn(chs, 3 + d) = decade_mean(i, kDecade[d - 1]);
    }
    for (int d = 1; d <= 3; ++d)
        stand::pair_sort(chs, core::Span1<double>(crn.column(3 + d), chs),
                         core::Span1<int>(num.column(3 + d), chs));

    for (int c = 10; c <= 15; ++c)
        sd_clear_column(c);
    for (int m = 1; m <= chs / 2; ++m)
        for (int d = 1; d <= 3; ++d) {
            add_tree(chc(num(m, 3 + d)), 9 + d);
            add_tree(chc(num(chs + 1 - m, 3 + d)), 12 + d);
        }
    for (int c = 10; c <= 15; ++c)
        for (int t = 1; t <= sort_dec_slot_rows(); ++t)
            if (num(t, c) > 0) {
                crn(t, c) /= num(t, c);
                okc(t, c) = 1;
            }
    study::write_lines("zzz.prn", {});
    chs = 1;
    chc(1) = 3;
    data.sort_dec_ready = true;
}

void half_panels(std::span<const char* const> labels, int first, int last, double y0, double y1, int high,
                 const char* low_text, const char* high_text, const std::function<void()>& heading,
                 bool floor) {
    const int n = sort_dec_slot_rows(), count = static_cast<int>(labels.size());
    grl = 200;
    grr = 2600;
    for (int k = 1; k <= count; ++k) {
        grt = 200 + 320 * (k - 1);
        grb = grt + 310;
        const bool bottom = k == count;
        gfx::labels(bottom ? "FLOAT" : "NONE", "X");
        gfx::name(bottom ? "Calendar Year" : "", "X");
        gfx::name("Index Values", "Y");
        crcsutil::zibbox(first, last, y0, y1);
        study::panel_grid(4);
        for (const auto& [c, colour] : {std::pair{9 + k, 12}, std::pair{high + k, 9}}) {
            gfx::setclr(colour);
            study::rows_line(cfy(1), 1, n, core::Span1<const double>(crn.column(c), kYearCap),
                             core::Span1<const int>(okc.column(c), kYearCap));
        }
        gfx::setclr(15);
        // On the floor, between the bottom edge and the lowest grid line (0.5, 41 above the floor
        // of the frames from 0.3 to 1.8).
        gfx::messag(labels[k - 1], grl + 15, floor ? grb - 33 : grt + 25);
        if (k == 1) {
            gfx::setclr(12);
            gfx::messag(low_text, grl + 6 * (grr - grl) / 10, grt - 40);
            gfx::setclr(9);
            gfx::messag(high_text, grl + 3 * (grr - grl) / 10, grt - 40);
            gfx::setclr(15);
            heading();
        }
        gfx::endgrf();
        gfx::linwid(1);
    }
}

void sort_decd() {
    if (!data.sort_dec_ready || cyr(1) < 1)
        return;
    const auto heading = [] {
        gfx::messag("Sig-free tree indices, sorted on period, mean 1/2 highest and lowest chronologies", 215,
                    100);
    };
    half_panels(kDecadeLabel, 1800, 2000, 0.5, 2.0, 12, "Low chronology", "High chronology", heading, false);
}

} // namespace plot
