/*
 * Subtracts regional age curves from ring measurements and averages the rescaled differences into
 * yearly chronologies. detdiff drives the work: it checks the span, copies x into tx and fx, has
 * multi_diff set up the groups and then repeats det_sf_rcsdiff. Each pass hands its results on
 * through the shared store: curves to cx, cx to dx, dx to xcrn, so the steps can't be reordered.
 * Between passes detdiff rewrites fx, from which the next curves are built.
 */
#include "figures/tornetrask/diffrcs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/program.h"
#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/rcs_curves.h"
#include "engine/rcs_detrend.h"
#include "figures/tornetrask/vantle_data.h"
#include "series/options.h"
#include "series/store.h"

namespace vantle {

namespace {

using namespace detdata;
using core::Span1;

constexpr double kSettled = 0.001; // largest change of column 12 that ends the passes
// The last column holds the final chronology, so groups may use the columns before it.
constexpr int kGroups = kCols - 1;

int& passes_run = data.diffrcs_passes_run;
core::Vec1<double>& changes = data.diffrcs_changes; // changes(q) for pass q >= 2

// The tree adjustment "Mean Single": gtr 4 in Kesta, 3 in Sylvor.
bool mean_single() { return gtr == (core::sylvor() ? 3 : 4); }

// Smooths rows first..first + n - 1 of column c of xcrn into xcsm.
void smooth_column(int c, int first, int n) {
    // A group without years has nothing to smooth, and a range past the column's end would touch
    // other memory.
    if (n < 1 || first < 1 || first + n - 1 > kYearCap)
        return;
    // Rows count from 1 but column pointers from 0: first 12 with n 62 covers rows 12 to 73,
    // starting at offset 11.
    stand::splinet(n, Span1<const double>(xcrn.column(c) + (first - 1), n), cdsp,
                   Span1<double>(xcsm.column(c) + (first - 1), n));
}

void smooth_groups(int upto) {
    for (int g = 1; g <= std::min(upto, kGroups); ++g)
        smooth_column(g, xfa(g), xaa(g));
}

} // namespace

namespace detail {
int detdiff_passes() { return passes_run; }
// Gives -1 for pass 1, which has no predecessor to compare with, and for passes outside the list.
double detdiff_change(int q) { return q >= 2 && q <= changes.size() ? changes(q) : -1.0; }
} // namespace detail

bool multi_diff() {
    if (src == 3) {
        core::message("Difference indices take one or srcno RCS curves (src 1 or 2), not chosen curves: not "
                      "standardised");
        return false;
    }
    stand::multi_alloc();
    return true;
}

void rcs_detdiff() {
    const int cap = max_classes();
    for (int i = 1; i <= nc; ++i) {
        int g = trm(i);
        // A tree with an invalid group number, or a group whose curve has no first row, falls back
        // to the overall curve.
        if (g < 1 || g > kCols || sfy(g) < 1)
            g = kCols;
        const long a0 = stand::first_age(i);
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ad(i) + k - 1;
            // Even the overall curve may be empty. The zero written here also keeps the ring out
            // of the level in det_sf_rcsdiff, which needs cx above 0.
            if (sfy(g) < 1) {
                cx(pos) = 0.0;
                continue;
            }
            // With a curve on rows 3 to 61, a ring of age 2 reads row 3 and one of age 70 reads
            // row 61.
            const int a = std::clamp(stand::table_row(a0 + k - 1, cap), sfy(g), sly(g));
            cx(pos) = msmo(a, g);
        }
    }
}

void tree_inddiff() {
    const int n = pool_used();
    for (int k = 1; k <= n; ++k)
        dx(k) = tx(k) - cx(k);
}

void rcs_crndiff() {
    stand::arith_means();
    if (stand::curve_count_kind() == 1) {
        for (int p = 1; p <= std::clamp(xyr, 0, kYearCap); ++p) {
            xcrn(p, kCols) = xcrn(p, 1);
            xcsd(p, kCols) = xcsd(p, 1);
        }
    } else {
        stand::arith_mean(dx);
    }
}

void det_sf_rcsdiff() {
    stand::rcs_age();
    if (mean_single())
        stand::single_mean();
    rcs_detdiff();
    tree_inddiff();
    if (src > 1 && mean_single())
        stand::rcs_single();
    // Common level: the mean ratio of measurement to curve over the present rings.
    const int n = pool_used();
    double s = 0.0;
    long cnt = 0;
    // Missing rings and zero expectations are left out, so the division is defined. Four equally
    // long trees at 0.7, 0.9, 1.1 and 1.3 times the curve give r = 1.
    for (int k = 1; k <= n; ++k)
        if (xok(k) == 1 && cx(k) > 0.0) {
            s += tx(k) / cx(k);
            ++cnt;
        }
    // With no usable ring r is 0 and the differences stay unscaled.
    const double r = cnt > 0 ? s / static_cast<double>(cnt) : 0.0;
    if (r > 0.0 && std::isfinite(r))
        for (int k = 1; k <= n; ++k)
            dx(k) /= r;
    // Has to follow the rescaling, because it averages dx as it stands.
    rcs_crndiff();
}

void detdiff() {
    // Reset before the early returns, so a refused run reports no passes.
    passes_run = 0;
    changes.resize(0);
    if (nc < 1)
        return;
    int first = fy(1), last = ly(1);
    for (int i = 2; i <= nc; ++i) {
        first = std::min(first, fy(i));
        last = std::max(last, ly(i));
    }
    // Both end years count: -8010 to 1989 is 10000 years and passes, one more is refused. The test
    // precedes the writes to the working arrays.
    const long span = static_cast<long>(last) - first + 1;
    if (span > kYearCap) {
        core::message("Chronology span " + core::fmt_i(span, 1) + " years, over " + core::fmt_i(kYearCap, 1) +
                      ": not detrended");
        return;
    }
    const int n = pool_used();
    for (int k = 1; k <= n; ++k)
        fx(k) = tx(k) = x(k);
    if (!multi_diff())
        return;

    const int years = std::clamp(xyr, 0, kYearCap);
    // sfo 2 with sfono 10 allows 11 passes; a negative sfono counts as 0.
    const int passes = 1 + (sfo == 2 ? std::max(sfono, 0) : 0);
    core::Vec1<double> prev(std::max(years, 1));
    changes.resize(passes, -1.0);
    for (int q = 1; q <= passes; ++q) {
        if (q > 1)
            for (int i = 1; i <= nc; ++i)
                for (int k = 1; k <= yr(i); ++k) {
                    const int pos = ad(i) + k - 1;
                    // Subtracting from tx, not from the last fx, keeps the passes from piling up.
                    // A tree from 1910 in a chronology from 1900 has its first ring in row 11.
                    if (xok(pos) == 1)
                        fx(pos) = tx(pos) - xcrn(fy(i) - xfy + k, kCols);
                }
        det_sf_rcsdiff();
        passes_run = q;
        if (q > 1) {
            double largest = 0.0;
            for (int p = 1; p <= years; ++p)
                largest = std::max(largest, std::abs(xcrn(p, kCols) - prev(p)));
            changes(q) = largest;
            if (largest < kSettled)
                break;
        }
        for (int p = 1; p <= years; ++p)
            prev(p) = xcrn(p, kCols);
    }
    stand::rcs_sdev();
    smooth_groups(srcno);
    smooth_column(kCols, 1, years);
    stand::crn_sdev();
    // The slot takes the unsmoothed values, since smoothing writes to xcsm. A cf outside the bank
    // stores nothing.
    if (cf >= 1 && cf <= kSlots)
        for (int p = 1; p <= years; ++p)
            crn(p, cf) = xcrn(p, kCols);
    smooth_column(kCols, 1, years);
    if (idt == -2)
        smooth_groups(stand::curve_count_kind() == 1 ? 1 : srcno);
}

} // namespace vantle
