// RCS detrending and its chronologies (see rcs_detrend.h).
#include "engine/rcs_detrend.h"

#include <algorithm>
#include <cmath>

#include "core/array.h"
#include "core/program.h"
#include "core/row.h"
#include "engine/bestfit.h"
#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/engine_data.h"
#include "engine/parallel.h"
#include "engine/rcs_curves.h"
#include "series/options.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;
using core::Span1;

constexpr double kRcsSettled = 0.001; // largest change of the chronology that ends the passes
constexpr double kLeastCrn = 0.01;    // a chronology value below this divides nothing
constexpr double kLeastCurve = 0.02;  // a curve value that is not positive counts as this
constexpr int kRcsGroups = kCols - 1;

// Work data of the iteration, rewritten by every run (engine_data.h): the valid rows (two or
// more present rings), the previous pass's final chronology and the largest change of every
// pass 2 .. kRecorded (test and benchmark view; later passes of a very long run are not recorded).
core::Vec1<int>& rcs_valid = engine_data.rcs_valid;
core::Vec1<double>& rcs_prev = engine_data.rcs_prev;
constexpr int kRecorded = kRcsChangesCap;
core::Vec1<double>& rcs_changes = engine_data.rcs_changes;
int& rcs_passes_run = engine_data.rcs_passes_run;

// Smoothed value of curve j at row a, the row forced into the curve's range; a curve without
// rings reads curve 12, and with no curve at all the value is 0.
double curve_at(const core::Mat1<double>& smo, const core::Vec1<int>& first, const core::Vec1<int>& last,
                int a, int j) {
    if (first(j) < 1) {
        if (j == kCols || first(kCols) < 1)
            return 0.0;
        j = kCols;
    }
    return smo(std::clamp(a, first(j), last(j)), j);
}

double positive(double v) { return v > 0.0 && std::isfinite(v) ? v : kLeastCurve; }

// Calls f(pool position, curve value) for every ring of series i on curve j by the curve kind.
template <class F> void each_curve_value(int i, int j, F f) {
    const int kind = curve_kind();
    const int cap = max_classes();
    const long a0 = first_age(i);
    double radius = first_radius(i);
    for (int k = 1; k <= yr(i); ++k) {
        const int pos = ad(i) + k - 1;
        double v = 0.0;
        if (kind == 1) {
            v = curve_at(msmo, sfy, sly, table_row(a0 + k - 1, cap), j);
        } else {
            const double d = curve_at(dsmo, dfy, dly, class_row(radius, cap), j);
            radius += x(pos);
            v = kind == 2 ? d : (curve_at(msmo, sfy, sly, table_row(a0 + k - 1, cap), j) + d) / 2.0;
        }
        f(pos, positive(v));
    }
}

// fx = tx divided by the previous pass's final chronology for present rings in valid rows
// where it is 0.01 or more; tx elsewhere.
void rcs_signal_free() {
    for (int i = 1; i <= nc; ++i) {
        const long p0 = static_cast<long>(fy(i)) - xfy;
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ad(i) + k - 1;
            const long p = p0 + k;
            fx(pos) = tx(pos);
            if (xok(pos) == 1 && p >= 1 && p <= kYearCap && rcs_valid(static_cast<int>(p)) == 1) {
                const double c = xcrn(static_cast<int>(p), kCols);
                if (c >= kLeastCrn)
                    fx(pos) = tx(pos) / c;
            }
        }
    }
}

// Indices divided by the mean ratio tx / cx of all present rings of the pool.
void common_level() {
    const int n = pool_used();
    double s = 0.0;
    long cnt = 0;
    for (int k = 1; k <= n; ++k)
        if (xok(k) == 1) {
            s += tx(k) / cx(k);
            ++cnt;
        }
    const double m = cnt > 0 ? s / static_cast<double>(cnt) : 0.0;
    if (!(m > 0.0) || !std::isfinite(m))
        return;
    for (int k = 1; k <= n; ++k)
        dx(k) /= m;
}

// Column 12 as the mean of the group chronologies with data in each row where it has data,
// 1.0 in the other rows.
void mean_of_groups(int years) {
    for (int p = 1; p <= years; ++p) {
        double s = 0.0;
        for (int g = 1; g <= cur; ++g)
            if (cok(p, g) == 1)
                s += xcrn(p, g);
        xcrn(p, kCols) = cok(p, kCols) == 1 && ccnt(p) > 0 ? s / ccnt(p) : 1.0;
    }
}

// Each group chronology scaled to mean 1 over its rows with data, its series' indices divided
// by the same factor; then column 12 as the mean of the groups.
void groups_to_one(int years) {
    double m[kCols + 1];
    for (int g = 1; g <= cur; ++g) {
        double s = 0.0;
        int n = 0;
        for (int p = 1; p <= years; ++p)
            if (cok(p, g) == 1) {
                s += xcrn(p, g);
                ++n;
            }
        m[g] = n > 0 && s > 0.0 && std::isfinite(s) ? s / n : 1.0;
        for (int p = 1; p <= years; ++p)
            xcrn(p, g) /= m[g];
    }
    mean_of_groups(years);
    for (int i = 1; i <= nc; ++i) {
        const double f = m[trm(i)];
        for (int k = ad(i); k < ad(i) + yr(i); ++k)
            dx(k) /= f;
    }
}

// Smoothed chronologies, each over its rows with data: groups over their spans, then column 12.
void rcs_smooth_chronologies(int years) {
    for (int g = 1; g <= cur; ++g) {
        const int first = xfa(g), n = xaa(g);
        if (n < 1 || first < 1 || first + n - 1 > kYearCap)
            continue;
        spline_miss(n, Span1<const double>(xcrn.column(g) + (first - 1), n), cdsp,
                    Span1<double>(xcsm.column(g) + (first - 1), n),
                    Span1<const int>(cok.column(g) + (first - 1), n));
    }
    if (years >= 1)
        spline_miss(years, Span1<const double>::column(xcrn, kCols, years), cdsp,
                    Span1<double>::column(xcsm, kCols, years), Span1<const int>::column(cok, kCols, years));
}

} // namespace

namespace detail {
int rcs_passes() { return rcs_passes_run; }
double rcs_change(int q) {
    return q >= 2 && q <= std::min(rcs_passes_run, kRecorded) ? rcs_changes(q) : -1.0;
}
} // namespace detail

void rcs_det() {
    for_each_series(nc, [](int i) { each_curve_value(i, trm(i), [](int pos, double v) { cx(pos) = v; }); });
}

void single_mean() {
    for_each_series(nc, [](int i) {
        double s = 0.0;
        int n = 0;
        each_curve_value(i, kCols, [&](int pos, double v) {
            if (xok(pos) == 1) {
                s += tx(pos) / v;
                ++n;
            }
        });
        bfdx(i) = n > 0 ? s / n : 1.0;
    });
}

void rcs_single() {
    for (int i = 1; i <= nc; ++i) {
        double s = 0.0;
        int n = 0;
        for (int k = ad(i); k < ad(i) + yr(i); ++k)
            if (xok(k) == 1) {
                s += dx(k);
                ++n;
            }
        const double f = bfdx(i) * n / s;
        if (n == 0 || !std::isfinite(f))
            continue;
        for (int k = ad(i); k < ad(i) + yr(i); ++k)
            dx(k) *= f;
    }
}

void rcs_indtran() {
    const bool by_class = curve_kind() == 2;
    const int a = core::clamp_row(gtrno, max_classes());
    for (int i = 1; i <= nc; ++i) {
        const double f =
            positive(by_class ? curve_at(dsmo, dfy, dly, a, trm(i)) : curve_at(msmo, sfy, sly, a, trm(i)));
        for (int k = ad(i); k < ad(i) + yr(i); ++k)
            dx(k) *= f;
    }
}

void rcs_crn() {
    const int years = std::clamp(xyr, 0, kYearCap);
    if (krb == 2) {
        for (int g = 1; g <= kRcsGroups; ++g)
            for (int p = 1; p <= kYearCap; ++p)
                xcrn(p, g) = xcsd(p, g) = 0.0;
        robust_means();
    } else {
        arith_means();
    }
    if (curve_count_kind() == 1) {
        for (int p = 1; p <= years; ++p) {
            xcrn(p, kCols) = xcrn(p, 1);
            xcsd(p, kCols) = xcsd(p, 1);
        }
        return;
    }
    if (bfc == 1) {
        if (krb == 2)
            robust_mean(dx);
        else
            arith_mean(dx);
    } else if (bfc == 2) {
        mean_of_groups(years);
    } else if (bfc == 3) {
        groups_to_one(years);
    } else if ((bfc == 4 || bfc == 5) && !core::sylvor()) {
        bestfit_crn();
    }
}

void det_sf_rcs() {
    const int kind = curve_kind();
    if (kind == 2 || kind == 3)
        rcs_diam();
    if (kind != 2)
        rcs_age();
    // The level against the single curve is gtr 4 in Kesta and 3 in Sylvor, which has no
    // best-fit tree.
    const bool sylvor = core::sylvor();
    const int single = sylvor ? 3 : 4;
    if (gtr == single)
        single_mean();
    rcs_det();
    tree_ind();
    const bool several = curve_count_kind() > 1;
    if (!sylvor && gtr == 3)
        bestfit_tree();
    else if (several && gtr == 2)
        rcs_indtran();
    else if (several && gtr == single)
        rcs_single();
    common_level();
    rcs_crn();
}

void rcs_detrend() {
    multi_alloc();
    const int years = std::clamp(xyr, 0, kYearCap);
    for (int p = 1; p <= kYearCap; ++p)
        rcs_valid(p) = p <= years && xnum(p, kCols) >= 2 ? 1 : 0;
    const int passes = 1 + (sfo == 2 ? std::max(sfono, 0) : 0);
    rcs_passes_run = 0;
    rcs_changes.fill(-1.0);
    for (int q = 1; q <= passes; ++q) {
        if (q > 1)
            rcs_signal_free();
        det_sf_rcs();
        rcs_passes_run = q;
        if (q > 1) {
            double largest = 0.0;
            for (int p = 1; p <= years; ++p)
                largest = std::max(largest, std::abs(xcrn(p, kCols) - rcs_prev(p)));
            if (q <= kRecorded)
                rcs_changes(q) = largest;
            if (largest < kRcsSettled)
                break;
        }
        for (int p = 1; p <= years; ++p)
            rcs_prev(p) = xcrn(p, kCols);
    }
    if (curve_kind() == 2)
        rcs_dsdev();
    else
        rcs_sdev();
    rcs_smooth_chronologies(years);
}

} // namespace stand
