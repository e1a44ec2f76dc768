/*
 * Compares density and ring-width indices of the same trees, with the last years of each tree set
 * apart. old_div handles the density set first, because the second read replaces the store: it
 * averages signal-free values and expected growth by distance from the last ring, and keeps the
 * indices in density. It then detrends the ring widths into ax and matches the two sets through
 * twin. old_divd draws from ax, density, twin and the averaged columns, and does nothing until
 * old_div has run to its end.
 */
#include "figures/tornetrask/divergence.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/pertree.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kRows = 1000; // end-aligned table: row 1000 = the last ring
constexpr int kShown = 400; // rows 601..1000 go to "S3.col" and panel a
constexpr int kLate = 40;   // the last years of a tree, set off in colour 12
// Columns of crn, num and okc that hold the end-aligned means. They are filled from the density
// set but read after the ring widths are detrended, so nothing in between may overwrite them.
constexpr int kMean = 30, kExpected = 31;
constexpr int kLayoutRows = kYearCap;

bool& divergence_ready = data.divergence_ready;
// Holds the density indices with their own layout, since the store describes the ring-width trees
// by the time they are drawn.
TreeSet& density = data.divergence_density;
core::Vec1<int>& twin = data.divergence_twin;

void divergence_write_table() {
    const std::string name = "S3.col";
    std::vector<std::string> lines = {"Counts", "Signal Free Means", "Expected Growth"};
    for (int r = kRows - kShown + 1; r <= kRows; ++r) {
        // Labels run from -399 to 0, where 0 is the last ring of each tree.
        std::string l = core::fmt_i(r - kRows, 6);
        l += core::fmt_i(num(r, kMean), 6);
        l += core::fmt_f(crn(r, kMean), 8, 3);
        l += core::fmt_f(crn(r, kExpected), 8, 3);
        lines.push_back(l);
    }
    study::write_lines(name, lines, "Close");
}

// One series over calendar years: rings 1..n - 40 in colour 7 or the last 40 in colour 12 (a
// series of 40 rings or fewer is all late).
void piece(int first_year, int n, const double* v, bool late) {
    // For 100 rings the early part is 1 to 60 and the late part 61 to 100. For 30 rings the late
    // part is 1 to 30 and the early one is empty.
    const int from = late ? std::max(1, n - kLate + 1) : 1;
    const int to = late ? n : n - kLate;
    // A line needs two points, so the single early ring of a 41-ring series isn't drawn.
    if (to - from + 1 < 2)
        return;
    std::vector<double> xs;
    for (int k = from; k <= to; ++k)
        xs.push_back(first_year + k - 1);
    gfx::curve(xs.data(), v + (from - 1), static_cast<int>(xs.size()));
}

} // namespace

void old_div(int idt_code) {
    // Results of an earlier run are dropped before either read can fail.
    divergence_ready = false;
    density = TreeSet();
    twin.resize(0);
    crcsutil::det_default();
    idt = idt_code;
    cf = 1;
    if (!study::read_group({"../../raw/torn/S88.mxd"}))
        return;
    stand::detrend();

    // The loop below adds into these columns, so leftovers would distort the sums.
    for (int r = 1; r <= kRows; ++r) {
        crn(r, kMean) = crn(r, kExpected) = 0.0;
        num(r, kMean) = 0;
        okc(r, kMean) = okc(r, kExpected) = 0;
    }
    int long_series = 0;
    for (int i = 1; i <= nc; ++i) {
        const int n = yr(i);
        // Rings that would fall before row 1 are skipped. A series of 1200 rings starts at ring
        // 201, which lands in row 1.
        const int skip = std::max(0, n - kRows);
        long_series += skip > 0;
        for (int k = skip + 1; k <= n; ++k) {
            // Aligns the last rings: with n = 300, ring 1 goes to row 701 and ring 300 to row
            // 1000.
            const int p = ad(i) + k - 1, r = kRows - n + k;
            crn(r, kMean) += fx(p);
            crn(r, kExpected) += cx(p);
            num(r, kMean) += 1;
        }
    }
    if (long_series > 0)
        stand::out_err(fmt::format("{} series of more than {} rings: their last {} rings are aligned",
                                   long_series, kRows, kRows));
    for (int r = 1; r <= kRows; ++r) {
        // One value is already its own mean, and an empty row must not be divided by 0.
        if (num(r, kMean) > 1) {
            crn(r, kMean) /= num(r, kMean);
            crn(r, kExpected) /= num(r, kMean);
        }
        okc(r, kMean) = okc(r, kExpected) = num(r, kMean) > 0 ? 1 : 0;
    }

    core::Vec1<double> w(std::max(pool_used(), 1));
    relative_z(w);
    // The copy has to be taken here, while the store still describes the density trees.
    density = keep_set(w);
    // Notes first year, last year, ring count and pool start of each density series, as far as the
    // column has rows.
    for (int i = 1; i <= std::min(nc, kLayoutRows); ++i) {
        num(i, 6) = fy(i);
        num(i, 7) = ly(i);
        num(i, 8) = yr(i);
        num(i, 9) = ad(i);
    }

    crcsutil::det_default();
    // Same code as for the densities, so both sets are detrended alike.
    idt = idt_code;
    cf = 1;
    if (!study::read_group({"../../raw/torn/S88.raw"}))
        return;
    stand::detrend();
    relative_z(ax);
    // Matches the trees now in the store, the ring widths, with the kept density set, so it must
    // follow the second read.
    twin = twins(density);
    stand::write_rawft("S3_ind.raw", ax, 1, nc);
    divergence_write_table();
    divergence_ready = true;
}

void old_divd() {
    if (!divergence_ready)
        return;
    grl = 200;
    grr = 2400;

    // a) end-aligned means.
    grt = 140;
    grb = 500;
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    gfx::name("a) Mean SF MXD", "Y");
    const int r0 = kRows - kShown + 1;
    // Offset 600 in the column is row 601, the first of the 400 rows shown.
    stand::plot_trees(kShown, core::Span1<const int>(num.column(kMean) + (r0 - 1), kShown));
    crcsutil::zibbox(-kShown + 1, 0, 0.5, 0.7);
    study::panel_grid(1);
    core::Vec1<double> xs(kShown);
    for (int k = 1; k <= kShown; ++k)
        xs(k) = k - kShown;
    const core::Span1<const double> at(xs);
    // One mask serves both curves, because old_div sets the two okc columns to the same value.
    const core::Span1<const int> ok(okc.column(kMean) + (r0 - 1), kShown);
    gfx::setclr(9);
    crcsutil::line_miss(kShown, at, core::Span1<const double>(crn.column(kExpected) + (r0 - 1), kShown), ok);
    gfx::messag("Expected Growth", grl + 1400, grt - 30);
    gfx::setclr(12);
    gfx::messag("SF Measurements", grl + 800, grt - 30);
    crcsutil::line_miss(kShown, at, core::Span1<const double>(crn.column(kMean) + (r0 - 1), kShown), ok);
    gfx::setclr(15);
    gfx::messag("End-Aligned Trees", grl + 50, grt - 30);
    gfx::endgrf();

    // b) ring-width indices over calendar years.
    grt = 650;
    grb = 1000;
    gfx::name("", "X");
    // Panel c lies just below with the same year axis and carries the labels for both.
    gfx::labels("NONE", "X");
    gfx::name("b) TRW SF Index", "Y");
    crcsutil::zibbox(601, 1980, -3.7, 3.9);
    study::panel_grid(1);
    // All early parts are drawn before any late part, so the late years of one tree aren't hidden
    // under the early rings of another.
    for (int late = 0; late <= 1; ++late) {
        gfx::setclr(late ? 12 : 7);
        for (int i = 1; i <= nc; ++i)
            piece(fy(i), yr(i), ax.data() + (ad(i) - 1), late == 1);
    }
    gfx::setclr(15);
    gfx::messag("SF Indices", grl + 800, grt - 30);
    gfx::endgrf();

    // c) the density twin of each ring-width tree; the number of trees without one.
    grt = 1010;
    grb = 1370;
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::name("c) MXD SF Index", "Y");
    crcsutil::zibbox(601, 1980, -3.7, 3.9);
    study::panel_grid(1);
    for (int i = 1; i <= nc; ++i) {
        const int d = twin(i);
        // A tree without a density match has twin 0 and is counted in the note below instead.
        if (d < 1)
            continue;
        // start(d) counts from 1, hence the step back to reach the first ring of the series.
        const double* v = density.v.data() + (density.start(d) - 1);
        gfx::setclr(7);
        piece(density.first(d), density.rings(d), v, false);
        gfx::setclr(12);
        piece(density.first(d), density.rings(d), v, true);
    }
    gfx::setclr(15);
    const long alone = std::count(twin.begin(), twin.end(), 0);
    if (alone > 0)
        gfx::messag(fmt::format("{} trees without MXD", alone), grl + 50, grt + 30);
    gfx::endgrf();
}

} // namespace vantle
