/*
 * Compares RCS chronologies made with one curve and with four, and splits the trees into four
 * growth groups to show how their widths and indices differ by age and by year. The work is three
 * pairs of routines: one reads the sites, detrends and leaves its tables in the shared slots, the
 * other draws them. A flag in data is raised as the last step of the computation, and the draw
 * routine returns at once without it. The studies reuse the same slots and engine arrays, so a
 * page has to be drawn before another study runs.
 */
#include "figures/china/growth.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/china/sites.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"

namespace china {

using namespace detdata;

namespace {

// Indexed directly by the growth group, 1 to 4; entry 0 only fills the place before them.
constexpr int kGroupColour[5] = {0, 15, 12, 9, 11};

// The seven sites read and "zzz.prn" left empty; false when a file is missing.
bool growth_start() {
    SiteCounts ns{};
    if (!read_bbb(ns, kSites))
        return false;
    study::write_lines("zzz.prn", {});
    return true;
}

// A panel's box, moved down by `step` from the previous one.
void move(int step) {
    // Both edges shift by the same amount, so the panels of a page keep one height.
    grt += step;
    grb += step;
}

// The parameter dx is an offset from the left edge and hides the index array of that name here.
// Colour 15 stays set afterwards, and the single-curve panels rely on it for the line they draw
// next.
void title(const char* text, int dx) {
    gfx::setclr(15);
    gfx::messag(text, grl + dx, grt + 30);
}

void end_panel() {
    gfx::setclr(15);
    gfx::endgrf();
}

// Sample-depth bars of rows from..to of slot s's counts.
void bars(int s, int from, int to) {
    // The range is clipped to the rows of a column, and nothing is drawn if none are left, as for
    // an empty table.
    from = std::max(from, 1);
    to = std::min(to, kYearCap);
    if (to >= from)
        stand::plot_trees(to - from + 1, core::Span1<const int>(num.column(s) + (from - 1), to - from + 1));
}

} // namespace

// Splits the places 1 to n of the sorted trees into four groups of nearly equal size. Dividing by
// n + 1 keeps the last place in group 4: for n = 7 the places 1 to 7 give 1, 2, 2, 3, 3, 4, 4. i
// has to lie within 1 to n.
int growth_group(int i, int n) { return 1 + 4 * i / (n + 1); }

// Fills one set of tables by ring number (slots 2 to 5 per group, 10 for all trees) from the raw
// widths, and one by position in slot 1 (slots 6 to 9 per group) from the indices. Slot 11 takes
// only the count of present indices per position.
void bbb_fs() {
    data.fs_ready = false;
    if (!growth_start())
        return;
    study::rcs_options(1, true);
    cf = 1;
    stand::detrend();
    // The sort has to come before the grouping: tre(i) gives the series at place i, and that
    // place, not the store number, decides the group.
    tst = 4;
    stand::tree_sort();
    for (int s = 2; s <= 5; ++s)
        clear_table(s, 1);
    // These tables start with a first row one past the end of slot 1, so that the min in the loop
    // can bring it down to the earliest series of the group.
    for (int s = 6; s <= 9; ++s)
        clear_table(s, cyr(1) + 1);
    clear_table(10, 1);
    clear_table(11, 1);
    for (int i = 1; i <= nc; ++i) {
        const int s = tre(i), q = growth_group(i, nc);
        // p is the row of the first ring in slot 1: with cfy(1) = 1890, a series from 1898 starts
        // at row 9. The ring number k does not depend on it.
        const int n = yr(s), p = fy(s) - cfy(1) + 1;
        cly(q + 1) = std::max(cly(q + 1), std::min(n, kYearCap));
        cfy(q + 5) = std::min(cfy(q + 5), p);
        cly(q + 5) = std::max(cly(q + 5), p + n - 1);
        cly(10) = std::max(cly(10), std::min(n, kYearCap));
        for (int k = 1; k <= n; ++k) {
            const int a = ad(s) + k - 1, r = p + k - 1;
            if (xok(a) != 1)
                continue;
            // The two sets of tables have separate limits, so a ring whose position falls outside
            // the rows still counts by ring number.
            if (k <= kYearCap) {
                crn(k, q + 1) += x(a);
                num(k, q + 1) += 1;
                crn(k, 10) += x(a);
                num(k, 10) += 1;
            }
            if (r < 1 || r > kYearCap)
                continue;
            crn(r, q + 5) += dx(a);
            num(r, q + 5) += 1;
            num(r, 11) += 1;
        }
    }
    for (int s = 2; s <= 10; ++s)
        finish_table(s);
    // Slot 11 has counts but no sums, so it skips finish_table and gets its range from slot 1 by
    // hand.
    cfy(11) = 1;
    cly(11) = cyr(11) = cyr(1);
    // Only the tables by position are smoothed; the curves by ring number stay plain means.
    for (int s = 6; s <= 9; ++s)
        smooth_rows(s, cfy(s), cly(s), 50);
    smooth_rows(1, 1, cyr(1), 50);
    data.fs_ready = true;
}

void bbb_fsd() {
    if (!data.fs_ready)
        return;
    grl = 200;
    grr = 2400;
    // The box starts above the page so that the first panel is placed by a move like the others:
    // tops at 200, 600, 1100 and 1500, each 380 high. The wider step before the third leaves room
    // for the age axis.
    grt = -200;
    grb = 180;
    // 1: the raw widths of all trees by ring number.
    move(400);
    gfx::name("Mean Ring", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    bars(10, 1, cyr(2));
    // The same end, cyr(2), is used in the next panel, so the two age axes line up.
    frame(1, cyr(2), 0.0, 0.8);
    title("Single RCS Curve", 400);
    draw_rows(10, 1, cyr(2), 1, 10, 6);
    end_panel();
    // 2: the raw widths of each growth group.
    move(400);
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    frame(1, cyr(2), 0.0, 0.8);
    title("4 RCS curves by Growth Rate", 400);
    for (int q = 1; q <= 4; ++q) {
        gfx::setclr(kGroupColour[q]);
        draw_rows(q + 1, 1, cyr(q + 1), 1, q + 1, 6);
    }
    end_panel();
    // 3: the chronology over the count of present indices.
    move(500);
    gfx::name("Mean Index", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    bars(11, 1, cyr(1));
    frame(cfy(1), cly(1), 0.3, 2.0);
    title("Single RCS Chronology", 400);
    draw_rows(1, 1, cyr(1), cfy(1), 1, 6);
    end_panel();
    // 4: the mean indices of each growth group.
    move(400);
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    frame(cfy(1), cly(1), 0.3, 2.0);
    title("One RCS curve indices averaged by Growth Rate", 300);
    for (int q = 1; q <= 4; ++q) {
        gfx::setclr(kGroupColour[q]);
        const int s = q + 5;
        // Rows of these slots are positions, so the first x value is turned back into a year:
        // cfy(1) = 1890 and cfy(s) = 9 give 1898.
        draw_rows(s, cfy(s), cly(s), cfy(1) + cfy(s) - 1, s, 6);
    }
    end_panel();
}

// Detrends the same store twice, with one curve into slot 1 and with four into slot 2. The
// four-curve run has to be the last, because bbb_fs2d also draws the curves and group chronologies
// that the engine holds after it. Slot 2 is smoothed and drawn over the rows and years of slot 1.
void bbb_fs2() {
    data.fs2_ready = false;
    if (!growth_start())
        return;
    study::rcs_options(1, true);
    cf = 1;
    stand::detrend();
    src = 2;
    srcno = 4;
    cf = 2;
    stand::detrend();
    smooth_rows(1, 1, cyr(1), 50);
    smooth_rows(2, 1, cyr(1), 50);
    data.fs2_ready = true;
}

void bbb_fs2d() {
    if (!data.fs2_ready)
        return;
    grl = 200;
    grr = 2400;
    grt = -200;
    grb = 250;
    // 1: the engine's four RCS curves over the count of all series.
    move(400);
    gfx::name("Mean Ring", "Y");
    gfx::name("Ring Age", "X");
    gfx::labels("FLOAT", "X");
    const int ages = std::min(sly(12), max_classes());
    if (ages >= 1)
        stand::plot_trees(ages, core::Span1<const int>(mcnt.column(12), ages));
    frame(1, ages, 0.0, 0.8);
    title("Four RCS curves based on Growth Rate", 500);
    for (int q = 1; q <= 4; ++q)
        draw_curve(q, max_classes(), kGroupColour[q], 6);
    end_panel();
    // 2: the four curve-group chronologies.
    move(600);
    gfx::name("Mean Index", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    frame(cfy(1), cly(1), 0.3, 1.8);
    title("Four Chronologies - Means 1.0", 100);
    for (int q = 1; q <= 4; ++q) {
        // The group's rows are clipped to those the engine and the tables hold; a group with none
        // left is skipped before its arrays are sized.
        const int r0 = std::max(xfa(q), 1), r1 = std::min({xla(q), xyr, kYearCap});
        if (r1 < r0)
            continue;
        const int n = r1 - r0 + 1;
        core::Vec1<double> xs(n), ys(n);
        core::Vec1<int> c(n);
        for (int i = 1; i <= n; ++i) {
            // Row r of the engine's table is the year xfy + r - 1: with xfy = 1000 and r0 = 51 the
            // first x value is 1050.
            xs(i) = xfy + r0 + i - 2;
            ys(i) = xcsm(r0 + i - 1, q);
            c(i) = xnum(r0 + i - 1, q);
        }
        gfx::setclr(kGroupColour[q]);
        crcsutil::thickthin(n, xs, ys, c, 6);
    }
    end_panel();
    // 3: both final chronologies over the sample depth.
    move(470);
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    bars(1, 1, cyr(1));
    frame(cfy(1), cly(1), 0.3, 1.8);
    // Written out instead of using title() because each caption takes the colour of its own curve,
    // which is drawn right after it.
    gfx::setclr(15);
    gfx::messag("Single RCS curve chronology", grl + 100, grt + 30);
    draw_rows(1, 1, cyr(1), cfy(1), 1, 6);
    gfx::setclr(12);
    gfx::messag("Four RCS curve chronology", grl + 1000, grt + 30);
    draw_rows(2, 1, cyr(1), cfy(1), 1, 6);
    end_panel();
}

// Groups the trees as bbb_fs does but sorts their rings by age: slots 4 to 7 take the indices of
// each group, 8 the raw widths and 9 the indices of all trees.
void bbb_fs3() {
    data.fs3_ready = false;
    if (!growth_start())
        return;
    study::rcs_options(1, false);
    cf = 1;
    stand::detrend();
    tst = 4;
    stand::tree_sort();
    // A first row beyond the last possible age lets the min below find the youngest age; a table
    // that gets no series keeps an empty range.
    for (int s = 4; s <= 9; ++s)
        clear_table(s, kYearCap + 1);
    int out = 0;
    for (int i = 1; i <= nc; ++i) {
        const int s = tre(i), q = growth_group(i, nc);
        // A ring in the pith year has age 1 here: pth 1900, fy 1910 and 100 rings give ages 11 to
        // 110.
        const int a = fy(s) - pth(s) + 1, last = a + yr(s) - 1;
        if (yr(s) < 1)
            continue;
        // A series is taken whole or not at all, so the ring loop can use g as a row without
        // another check. Empty series were passed over before this and are not counted in the
        // message.
        if (a < 1 || last > kYearCap) {
            ++out;
            continue;
        }
        // Each series widens its group's table and both tables of all trees, so slots 8 and 9 span
        // the ages of every group.
        for (int t : {q + 3, 8, 9}) {
            cfy(t) = std::min(cfy(t), a);
            cly(t) = std::max(cly(t), last);
        }
        for (int k = 1; k <= yr(s); ++k) {
            const int p = ad(s) + k - 1, g = a + k - 1;
            if (xok(p) != 1)
                continue;
            crn(g, q + 3) += dx(p);
            num(g, q + 3) += 1;
            crn(g, 9) += dx(p);
            num(g, 9) += 1;
            crn(g, 8) += x(p);
            num(g, 8) += 1;
        }
    }
    if (out > 0)
        stand::out_err(core::fmt_i(out, 1) + " series with ring ages outside 1 to " +
                       core::fmt_i(kYearCap, 1) + " left out");
    for (int s = 4; s <= 9; ++s)
        finish_table(s);
    for (int s = 4; s <= 8; ++s)
        smooth_rows(s, cfy(s), cly(s), 50);
    data.fs3_ready = true;
}

void bbb_fs3d() {
    if (!data.fs3_ready)
        return;
    // Slot 8 reaches the oldest age in any group, so this one limit serves all three panels; 0
    // stands for no series.
    const int last = std::max(cly(8), 0);
    grl = 200;
    grr = 2400;
    grt = -200;
    grb = 280;
    // 1: the raw widths of all trees by age. The three panels share the age axis and stand 20
    // units apart: the bottom panel labels and names it, as age labels here would run into the
    // title of the panel below.
    move(400);
    gfx::name("Mean Ring", "Y");
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    bars(8, 1, last);
    frame(1, last, 0.0, 0.6);
    title("Single RCS Curve", 400);
    draw_rows(8, 1, last, 1, 8, 6);
    end_panel();
    // 2: the mean indices of all trees by age.
    move(500);
    gfx::name("Mean Indices", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    bars(9, 1, last);
    frame(1, last, 0.2, 2.0);
    title("Chronology Indices by Age", 100);
    draw_rows(9, 1, last, 1, 9, 6);
    end_panel();
    // 3: the mean indices of each growth group by age.
    move(500);
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    frame(1, last, 0.2, 2.0);
    title("Growth-rate Chronologies by Age", 100);
    for (int q = 1; q <= 4; ++q) {
        gfx::setclr(kGroupColour[q]);
        draw_rows(q + 3, 1, cly(q + 3), 1, q + 3, 6);
    }
    end_panel();
}

} // namespace china
