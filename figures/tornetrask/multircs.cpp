/*
 * Detrends one raw data set several times with a growing number of RCS curves, writes the curves
 * and chronologies as a table and draws them in three panels. All results pass through the shared
 * store: crn keeps one slot for each run, while the curves (mval, mcnt) and group chronologies
 * (xcrn, xnum) are those of the last run, so the order of the runs decides what the table and
 * panels show. The study raises multircs_ready once the smoothed values are in place, and the
 * drawing returns at once without it.
 */
#include "figures/tornetrask/multircs.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

// Tells that results exist but not of which variant, so irv_12rcsd must be given the variant that
// was last run.
bool& multircs_ready = data.multircs_ready;

constexpr const char* kMultircsPaths[3] = {"../../raw/torn/S88G1112A.mxd", "../../raw/torn/S88G0812.raw",
                                           "../../raw/torn/alltrw.raw"};
// wnam(20) to wnam(27) of each variant.
constexpr const char* kMultircsLabels[3][8] = {
    {"Adjusted MXD", "Low MXD Values", "High MXD Values", "All Samples mean", "Low Chronology",
     "High Chronology", "Mean Chronology", "Fig3.col"},
    {"TRW 130 Trees", "Slow Growing", "Fast Growing", "All Samples mean", "Slow Chronology",
     "Fast Chronology", "Mean Chronology", "S10.col"},
    {"TRW 650 Trees", "Slow Growth Rate", "Medium Growth Rate", "Fast Growth Rate", "Slow Chronology",
     "Medium Chronology", "Fast Chronology", "S11.col"},
};

// 1570 years from 441 end in 2010, the right edge of the year panels; 580 is the last age on the
// axis of panel a.
constexpr int kFirstYear = 441, kYears = 1570, kAges = 580, kMaxAge = 1000;

// Keeps v - 1 a valid index into the path and label tables: 0 becomes 1 and 7 becomes 3.
int clamp_variant(int v) { return std::clamp(v, 1, 3); }

std::string pair(int count, double value) {
    // Without series the value prints as 0.000, whatever the store holds there. Each pair is 13
    // characters wide, which the table columns rely on.
    return core::fmt_i(count, 5) + core::fmt_f(count > 0 ? value : 0.0, 8, 3);
}

// RCS curve k by ring age, ages sfy(k) to sly(k) up to 1000, drawn thick over 4 series.
void age_curve(int k) {
    const int a0 = std::max(sfy(k), 1), a1 = std::min({sly(k), kMaxAge, max_classes()});
    const int n = a1 - a0 + 1;
    if (n < 1)
        return;
    core::Vec1<double> xs(n), ys(n);
    core::Vec1<int> cnt(n);
    for (int i = 1; i <= n; ++i) {
        xs(i) = a0 + i - 1;
        ys(i) = mval(a0 + i - 1, k);
        cnt(i) = mcnt(a0 + i - 1, k);
    }
    crcsutil::thickthin(n, xs, ys, cnt, 4);
}

// A chronology by year from the year 441 to the last row of slot 1: values of column `col` of
// `values` with the counts of column `ccol` of `counts`, against the years of slot 1.
template <class V, class C> void year_curve(const V& values, int col, const C& counts, int ccol) {
    // Row of the year 441: with a first year of 430 it is 12, as 430 + 12 - 1 = 441. A chronology
    // that starts after 441 begins at row 1.
    const int r0 = std::max(1, kFirstYear + 1 - cfy(1)), r1 = std::min(cyr(1), kYearCap);
    const int n = r1 - r0 + 1;
    if (n < 1)
        return;
    core::Vec1<double> xs(n), ys(n);
    core::Vec1<int> cnt(n);
    for (int i = 1; i <= n; ++i) {
        const int r = r0 + i - 1;
        xs(i) = cfy(1) + r - 1;
        ys(i) = values(r, col);
        cnt(i) = counts(r, ccol);
    }
    crcsutil::thickthin(n, xs, ys, cnt, 4);
}

// The sample counts of the years 441 to 2010 from column `col` of a count matrix whose row 1 is
// the year `first`, as bars under the panel.
template <class C> void year_bars(const C& counts, int col, int first, int rows) {
    core::Vec1<int> c(kYears);
    for (int j = 1; j <= kYears; ++j) {
        // Years outside the matrix count zero, so there is one bar for each year of the axis. With
        // first = 430, j = 1 reads row 12, the year 441.
        const int r = kFirstYear + j - first;
        c(j) = r >= 1 && r <= std::min(rows, kYearCap) ? counts(r, col) : 0;
    }
    stand::plot_trees(kYears, c);
}

} // namespace

void irv_12rcs(int variant) {
    const int v = clamp_variant(variant);
    // Lowered before anything can fail, so a failed read leaves the drawing without effect.
    multircs_ready = false;
    study::rcs_options(1, true);
    for (int k = 20; k <= 27; ++k)
        study::set_label(k, kMultircsLabels[v - 1][k - 20]);
    if (!study::read_group({kMultircsPaths[v - 1]}))
        return;
    // srcno is the number of curves and cf the slot that takes the chronology; the same series are
    // detrended anew each time.
    src = 1;
    srcno = 1;
    cf = 1;
    stand::detrend();
    src = 2;
    srcno = 2;
    cf = 2;
    stand::detrend();
    if (v == 3) {
        // Goes to slot 8, as 3 and 4 take the splines. Being the last run, it leaves the three
        // groups in mval and xcrn.
        srcno = 3;
        cf = 8;
        stand::detrend();
    }
    study::smooth_slot(1, 3, 100);
    study::smooth_slot(2, 4, 100);
    if (v == 3)
        study::smooth_slot(8, 8, 100);
    const int years = std::min(xyr, kYearCap);
    for (int c = 1; c <= kCols; ++c)
        for (int r = 1; r <= years; ++r)
            cok(r, c) = xnum(r, c) > 0 ? 1 : 0;
    // The group columns and the final one in column 12, also smoothed in place; this has to follow
    // the last detrending, which fills xcrn.
    for (int c : {1, 2, 3, 12}) {
        core::Span1<double> col(xcrn.column(c), years);
        stand::spline_miss(years, col, 100, col, core::Span1<const int>(cok.column(c), years));
    }
    multircs_ready = true;

    const std::string table = core::rtrim(wnam(27));
    std::vector<std::string> lines;
    auto put = [&](std::string line) { lines.push_back(std::move(line)); };
    // The third table column is the third group in variant 3, otherwise column 12, the mean of all
    // samples.
    const int third = v == 3 ? 3 : 12;
    for (int k = 21; k <= 23; ++k)
        put(core::pad(wnam(k), 20));
    // Runs to the last age of the all-sample curve; a group that ends sooner shows 0 and 0.000
    // from there on.
    for (int a = 1; a <= std::min(sly(12), max_classes()); ++a)
        put(core::fmt_i(a, 6) + pair(mcnt(a, 1), mval(a, 1)) + pair(mcnt(a, 2), mval(a, 2)) +
            pair(mcnt(a, third), mval(a, third)));
    for (int k = 24; k <= 26; ++k)
        put(core::pad(wnam(k), 20));
    put("1 Curve CRN");
    put("2 Curve CRN");
    if (v == 3)
        put("3 Curve CRN");
    // Row i is read as the same year in xcrn and in slot 1, so both must start in xfy. A line has
    // 6 + 5 * 13 = 71 characters, 84 in variant 3.
    for (int i = 1; i <= std::min(cyr(1), kYearCap); ++i) {
        std::string line = core::fmt_i(xfy + i - 1, 6);
        for (int c : {1, 2, third})
            line += pair(xnum(i, c), xcrn(i, c));
        line += pair(num(i, 1), crn(i, 3)) + pair(num(i, 1), crn(i, 4));
        if (v == 3)
            line += pair(num(i, 1), crn(i, 8));
        put(line);
    }
    study::write_lines(table, lines);
}

void irv_12rcsd(int variant) {
    if (!multircs_ready)
        return;
    const int v = clamp_variant(variant);
    grl = 200;
    grr = 2400;

    // a) the RCS curves by ring age.
    grt = 140;
    grb = 560;
    // Set again here because panel b, or an earlier drawing, may have left the labels at NONE.
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    gfx::name(v == 1 ? "a) Mean MXD" : "a) Mean TRW", "Y");
    stand::plot_trees(kAges, core::Span1<const int>(mcnt.column(12), kAges));
    crcsutil::zibbox(1, kAges, v == 1 ? 0.4 : 0.2, v == 1 ? 0.8 : 1.7);
    study::panel_grid(1);
    gfx::setclr(9);
    age_curve(1);
    gfx::messag(core::pad(wnam(21), 20), grl + 1500, grt + 25);
    gfx::setclr(12);
    age_curve(2);
    gfx::messag(core::pad(wnam(22), 20), grl + 1000, grt + 25);
    gfx::setclr(15);
    age_curve(v == 3 ? 3 : 12);
    gfx::messag(core::pad(wnam(23), 20), grl + 500, grt + 25);
    gfx::messag(core::pad(wnam(20), 20), grl + 100, grt - 45);
    gfx::endgrf();

    // One index range for panels b and c, so that their curves can be compared by height.
    const double lo = v == 1 ? 0.9 : 0.4, hi = v == 1 ? 1.15 : 1.5;
    // b) the group chronologies and the final one.
    grt = 680;
    grb = 1100;
    // No year labels here: panel c, 20 units below, has the same axis and carries them.
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("b) Index", "Y");
    year_bars(xnum, 12, xfy, xyr);
    crcsutil::zibbox(kFirstYear, 2010, lo, hi);
    study::panel_grid(1);
    gfx::setclr(9);
    year_curve(xcrn, 1, xnum, 1);
    gfx::messag(core::pad(wnam(24), 20), grl + 1500, grt + 25);
    gfx::setclr(12);
    year_curve(xcrn, 2, xnum, 2);
    gfx::messag(core::pad(wnam(25), 20), grl + 1000, grt + 25);
    gfx::setclr(15);
    year_curve(xcrn, v == 3 ? 3 : 12, xnum, v == 3 ? 3 : 12);
    gfx::messag(core::pad(wnam(26), 20), grl + 500, grt + 25);
    gfx::endgrf();

    // c) the smoothed one-, two- (and three-) curve chronologies.
    grt = 1120;
    grb = 1540;
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    gfx::name("c) Index", "Y");
    year_bars(num, 1, cfy(1), cyr(1));
    crcsutil::zibbox(kFirstYear, 2010, lo, hi);
    study::panel_grid(1);
    // Variant 3 needs colour 9 for its third curve and gives 12 to the two-curve one; the
    // one-curve chronology comes last and lies on top.
    gfx::setclr(v == 3 ? 12 : 2);
    year_curve(crn, 4, num, 1);
    gfx::messag("Two RCS Chronology", grl + 1000, grt + 25);
    if (v == 3) {
        gfx::setclr(9);
        year_curve(crn, 8, num, 1);
        gfx::messag("Three RCS Chronology", grl + 1500, grt + 25);
    }
    gfx::setclr(15);
    year_curve(crn, 3, num, 1);
    gfx::messag("One RCS Chronology", grl + 500, grt + 25);
    gfx::endgrf();
}

} // namespace vantle
