/*
 * Chronology slots are used as accumulators: after clear_table the caller adds values and counts
 * to the rows and moves cfy and cly, then finish_table turns sums into means and sets the flags by
 * which smooth_rows fits. The drawing functions copy a clipped range into local vectors for
 * thickthin, leaving the stored rows as they are.
 */
#include "figures/china/rows.h"

#include <algorithm>

#include "core/array.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "utils/graph.h"

namespace china {

using namespace detdata;

void clear_table(int s, int first) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    cfy(s) = first;
    cly(s) = 0;
    cyr(s) = 0;
}

void finish_table(int s) {
    // With cfy 3 and cly 7 this gives 5, yet the filled rows remain 3 to 7, not 1 to 5.
    cyr(s) = std::max(0, cly(s) - cfy(s) + 1);
    // The division is in place, so a second call without clear_table would divide the means again.
    for (int r = std::max(cfy(s), 1); r <= std::min(cly(s), kYearCap); ++r)
        if (num(r, s) > 0) {
            crn(r, s) /= num(r, s);
            okc(r, s) = 1;
        }
}

void smooth_rows(int s, int from, int to, int years) {
    from = std::max(from, 1);
    to = std::min(to, kYearCap);
    const int n = to - from + 1;
    if (n < 1)
        return;
    // The view begins at row `from`, so v(1) is that row; v is input and output alike.
    core::Span1<double> v(crn.column(s) + (from - 1), n);
    stand::spline_miss(n, v, years, v, core::Span1<const int>(okc.column(s) + (from - 1), n));
}

void draw_rows(int s, int from, int to, double x_from, int counts, int threshold) {
    from = std::max(from, 1);
    to = std::min(to, kYearCap);
    const int n = to - from + 1;
    if (n < 1)
        return;
    core::Vec1<double> xs(n), ys(n);
    core::Vec1<int> c(n);
    for (int i = 1; i <= n; ++i) {
        xs(i) = x_from + (i - 1);
        ys(i) = crn(from + i - 1, s);
        c(i) = num(from + i - 1, counts);
    }
    crcsutil::thickthin(n, xs, ys, c, threshold);
}

void draw_curve(int i, int last_age, int colour, int threshold) {
    // Ages 0 to 150 with last_age 100 become 1 to 100.
    const int a0 = std::max(sfy(i), 1), a1 = std::min(sly(i), last_age);
    if (a1 < a0)
        return;
    const int n = a1 - a0 + 1;
    core::Vec1<double> xs(n), ys(n);
    core::Vec1<int> c(n);
    for (int j = 1; j <= n; ++j) {
        xs(j) = a0 + j - 1;
        ys(j) = mval(a0 + j - 1, i);
        c(j) = mcnt(a0 + j - 1, i);
    }
    gfx::setclr(colour);
    crcsutil::thickthin(n, xs, ys, c, threshold);
}

void frame(int x1, int x2, double lo, double hi, double above_clear) {
    crcsutil::zibbox(x1, std::max(x2, x1 + 1), lo, hi, 0.0, above_clear);
    study::panel_grid(1);
}

} // namespace china
