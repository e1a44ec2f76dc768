/*
 * Turns ring values into yearly means, deviations and relative deviations in slots 2 to 5, and
 * draws the means over the ring counts. year_spread uses slots 2 to 4 first for counts and sums,
 * trims the leading years, then overwrites the sums with the results. mean_index_panel reads slot
 * 2 and its counts, so it has to come after year_spread.
 */
#include "figures/common/year_spread.h"

#include <algorithm>

#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"

namespace study {

namespace {

using namespace detdata;

constexpr int kFirstSlot = 1, kLastSlot = 5;

// Moves rows from..from + n - 1 of the values, counts and flags of slots 1 to 5 to rows 1..n
// and clears the rows after them up to `old_n`.
void move_rows(int from, int n, int old_n) {
    // Copying upwards in place works because from is at least 1: each source row is read before it
    // is overwritten. With n 0 all old rows are just cleared.
    for (int s = kFirstSlot; s <= kLastSlot; ++s) {
        for (int r = 1; r <= n; ++r) {
            crn(r, s) = crn(r + from - 1, s);
            num(r, s) = num(r + from - 1, s);
            okc(r, s) = okc(r + from - 1, s);
        }
        for (int r = n + 1; r <= old_n; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    }
}

} // namespace

int year_spread(core::Span1<const double> values, const CountRule& rule) {
    int n = std::clamp(cyr(1), 0, kYearCap);
    for (int s = 2; s <= 8; ++s)
        for (int r = 1; r <= n; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    // Sums of the values (slot 3) and of their squares (slot 4), counts in slot 2.
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1;
            // Row of this ring on slot 1's years: a series from 2003 on a slot from 2000 has its
            // first ring in row 4.
            const int r = fy(i) - cfy(1) + k;
            if (p < 1 || p > values.size() || xok(p) != 1 || r < 1 || r > n)
                continue;
            num(r, 2) += 1;
            crn(r, 3) += values(p);
            crn(r, 4) += values(p) * values(p);
        }

    // Trim the years before the first with rule.first rings or more.
    int j = n + 1;
    // Only leading years are dropped; a later year below rule.first stays. If none qualifies, j
    // remains n + 1 and kept is 0. With 8 rows from 2000 and j 4, 5 rows from 2003 remain.
    for (int r = 1; r <= n; ++r)
        if (num(r, 2) >= rule.first) {
            j = r;
            break;
        }
    const int kept = n - j + 1;
    move_rows(j, kept, n);
    cfy(1) += j - 1;
    n = kept;
    cyr(1) = n;

    for (int r = 1; r <= n; ++r) {
        const int c = num(r, 2);
        // Held in locals because slots 2 and 3 are overwritten below, while slot 3 still holds the
        // sum that both results need.
        double mean = 0.0, sd = 0.0;
        if (c > 0) {
            mean = crn(r, 3) / c;
            sd = c >= rule.spread ? spread(crn(r, 3), crn(r, 4), c) : 0.0;
        }
        crn(r, 2) = mean;
        crn(r, 3) = sd;
        crn(r, 5) = c > 0 && mean != 0.0 ? sd / mean : 0.0;
        okc(r, 2) = okc(r, 3) = okc(r, 5) = c > 0 ? 1 : 0;
        // Slot 4's rows are ranks, not years, so all are flagged; a year without rings takes part
        // with mean 0 and deviation 0.
        okc(r, 4) = 1;
    }
    // Slot 4: the deviations in the order of the ascending means.
    if (n > 0) {
        // The key is a copy, so slot 2 stays in year order. Means 1.2, 0.9, 1.0 put the deviations
        // of rows 2, 3, 1 into slot 4.
        core::Vec1<double> key(n);
        core::Vec1<int> order(n);
        for (int r = 1; r <= n; ++r)
            key(r) = crn(r, 2);
        stand::pair_sort(n, core::Span1<double>(key), core::Span1<int>(order));
        for (int k = 1; k <= n; ++k)
            crn(k, 4) = crn(order(k), 3);
    }
    for (int s = 2; s <= kLastSlot; ++s) {
        cfy(s) = cfy(1);
        cly(s) = cly(1);
        cyr(s) = n;
    }
    return n;
}

void mean_index_panel(const char* ylabel, double bottom, double top) {
    const int n = std::clamp(cyr(1), 0, kYearCap);
    grt = 140;
    grb = 380;
    stand::plot_trees(n, core::Span1<const int>(num.column(2), std::max(n, 1)));
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name(ylabel, "Y");
    // The right end is at least one year after the first, so a single year still gives an axis
    // with some width.
    crcsutil::zibbox(cfy(1), std::max(cly(1), cfy(1) + 1), bottom, top);
    panel_grid(1);
    gfx::setclr(15);
    rows_line(cfy(1), 1, n, slot_values(2), slot_flags(2));
    gfx::messag(core::rtrim(cnam(21)), grl + 900, grt - 45);
    gfx::messag(core::rtrim(wnam(21)), grl + 100, grt - 45);
    gfx::endgrf();
}

} // namespace study
