// RCS groups and regional curves (see rcs_curves.h).
#include "engine/rcs_curves.h"

#include <algorithm>
#include <cmath>

#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/row.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "series/options.h"
#include "series/sort.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;
using core::Span1;

constexpr double kAgeFloor = 0.02;   // least value of a smoothed age curve
constexpr double kClassFloor = 0.01; // least value of a spline-smoothed radius-class curve
constexpr double kCurveTiny = 1e-9;  // least accepted rate (and level) of the negative exponential
constexpr int kPeriodOffset = 10;    // age-dependent spline: period 10 + position
constexpr int kFewRings = 3;         // the fitted part of a curve has more rings than this
constexpr int kRingsForTransform = 10;
constexpr int kGroups = kCols - 1; // curve groups 1..11; column 12 is the all-series curve

// The tables of one kind of curve: by cambial age or by radius class.
struct Curves {
    core::Mat1<double>& val;
    core::Mat1<int>& cnt;
    core::Mat1<int>& ok;
    core::Mat1<double>& smo;
    core::Vec1<int>& first;
    core::Vec1<int>& last;
    bool by_age;
};

Curves age_curves() { return {mval, mcnt, mok, msmo, sfy, sly, true}; }
Curves class_curves() { return {dval, dcnt, dok, dsmo, dfy, dly, false}; }

// ok from the counts over the whole table; first and last row with rings of groups 1..cur, and
// of curve 12 the smallest and largest of those (0 for a curve without rings).
void ranges(const Curves& c) {
    const int cap = max_classes();
    for (int j = 1; j <= kCols; ++j)
        for (int a = 1; a <= cap; ++a)
            c.ok(a, j) = c.cnt(a, j) > 0 ? 1 : 0;
    c.first(kCols) = c.last(kCols) = 0;
    for (int g = 1; g <= kGroups; ++g) {
        c.first(g) = c.last(g) = 0;
        if (g > cur)
            continue;
        for (int a = 1; a <= cap; ++a)
            if (c.ok(a, g) == 1) {
                if (c.first(g) == 0)
                    c.first(g) = a;
                c.last(g) = a;
            }
        if (c.first(g) == 0)
            continue;
        c.first(kCols) = c.first(kCols) == 0 ? c.first(g) : std::min(c.first(kCols), c.first(g));
        c.last(kCols) = std::max(c.last(kCols), c.last(g));
    }
}

// Means of curve j over its range; a row without rings takes the mean of the row before it.
void average(const Curves& c, int j) {
    const int a1 = c.first(j), a2 = c.last(j);
    if (a1 < 1)
        return;
    for (int a = a1; a <= a2; ++a)
        if (c.ok(a, j) == 1)
            c.val(a, j) /= c.cnt(a, j);
    for (int a = a1 + 1; a <= a2; ++a)
        if (c.ok(a, j) != 1)
            c.val(a, j) = c.val(a - 1, j);
}

// Smooths curve j of the tables c by the smoothing code. The fitted part runs from the first
// row to the last row with more than 3 rings (nf rows); the rows after it take its last value.
// A curve with no such row keeps its means.
void rcs_curves_smooth(const Curves& c, int j) {
    if (j < 1 || j > kCols)
        return;
    const int a1 = c.first(j), a2 = c.last(j);
    if (a1 < 1 || a2 < a1)
        return; // no rings: nothing to smooth
    const int n = a2 - a1 + 1;
    const Span1<const double> y(c.val.column(j) + (a1 - 1), n);
    const Span1<const int> cnt(c.cnt.column(j) + (a1 - 1), n);
    const Span1<const int> ok(c.ok.column(j) + (a1 - 1), n);
    const Span1<double> g(c.smo.column(j) + (a1 - 1), n);
    int nf = 0;
    for (int k = n; k >= 1; --k)
        if (cnt(k) > kFewRings) {
            nf = k;
            break;
        }
    auto means = [&] {
        for (int k = 1; k <= n; ++k)
            g(k) = y(k);
    };
    auto finite_fit = [&] {
        for (int k = 1; k <= nf; ++k)
            if (!std::isfinite(g(k)))
                return false;
        return true;
    };
    auto hold = [&] {
        for (int k = nf + 1; k <= n; ++k)
            g(k) = g(nf);
    };
    const int code = smoothing_kind();
    if (code == 2 || (code >= 3 && nf < 1)) {
        means();
    } else if (code == 1) {
        const bool keep = c.by_age && (itn == 3 || (core::sylvor() && a2 > 1500));
        spline3(n, y, cnt, kPeriodOffset, g, keep ? 1 : 0);
    } else if (code == 3) {
        double par[7] = {0, 0, 0, 0, 0, 0, 0};
        curvet(nf, y, g, Span1<double>(par, 7));
        if (par[1] >= kCurveTiny && (c.by_age || par[4] >= kCurveTiny) && finite_fit()) {
            hold();
        } else {
            core::message("Negative Exp Fit Failed");
            means();
        }
    } else if (code == 4) {
        double slope = 0.0, intercept = 0.0, x0 = HUGE_VAL; // x0 stays when the line is flat
        trend(nf, y, g, slope, intercept, x0);
        const double zero = std::round(x0);
        if (zero >= -5.0 && zero <= nf + 5.0) {
            core::message("Trend line Fit Failed");
            means();
        } else {
            hold();
        }
    } else if (code == 5) {
        double par[3] = {0, 0, 0};
        hughdi(y, nf, g, Span1<double>(par, 3), ok, a1 - 1);
        if (finite_fit())
            hold();
        else
            means(); // too few usable ages for the three parameters
    } else {
        // 6: stiffness rdtno years; 7: -rdtno percent of the fitted part, the fraction dropped.
        const long s = code == 6 ? rdtno : -(static_cast<long>(rdtno) * nf / 100);
        splinet(nf, y, static_cast<int>(s), g);
        if (!c.by_age)
            for (int k = 1; k <= nf; ++k)
                if (g(k) < kClassFloor)
                    g(k) = kClassFloor;
        hold();
    }
    for (int a = a2 + 1; a <= max_classes(); ++a)
        c.smo(a, j) = c.smo(a2, j);
    if (c.by_age)
        for (int k = 1; k <= n; ++k)
            if (!(g(k) >= kAgeFloor))
                g(k) = kAgeFloor;
}

// Means by row of fx over the present rings of the series that build a curve, into their group
// curve and curve 12, then averaged and smoothed (groups 1..cur, then 12).
template <class RowOf> void build(const Curves& c, RowOf row_of, void (*smoother)(int)) {
    c.val.fill(0.0);
    for (int i = 1; i <= nc; ++i) {
        const int g = trr(i);
        if (g < 1 || g > kGroups)
            continue;
        row_of(i, [&](int a, int pos) {
            if (xok(pos) == 1) {
                c.val(a, g) += fx(pos);
                c.val(a, kCols) += fx(pos);
            }
        });
    }
    for (int j = 1; j <= cur; ++j) {
        average(c, j);
        smoother(j);
    }
    average(c, kCols);
    smoother(kCols);
}

// Calls f(age row, pool position) for every ring of series i.
template <class F> void each_age(int i, F f) {
    const int cap = max_classes();
    const long a0 = first_age(i);
    for (int k = 1; k <= yr(i); ++k)
        f(table_row(a0 + k - 1, cap), ad(i) + k - 1);
}

// Calls f(class row, pool position) for every ring of series i, the class taken before the
// radius grows by the ring.
template <class F> void each_class(int i, F f) {
    const int cap = max_classes();
    double radius = first_radius(i);
    for (int k = 1; k <= yr(i); ++k) {
        const int pos = ad(i) + k - 1;
        f(class_row(radius, cap), pos);
        radius += x(pos);
    }
}

// Groups by the option src: one curve; srcno equal groups of the sorted series; or the curves
// chosen per tree, where a tree without a valid curve is detrended by curve 1 and one that
// builds a curve outside 1..cur builds the curve that detrends it.
void assign_groups() {
    const int count = curve_count_kind();
    if (count == 1) {
        cur = 1;
        for (int i = 1; i <= nc; ++i)
            trr(i) = trm(i) = 1;
        return;
    }
    cur = std::clamp(srcno, 1, kGroups);
    if (count == 2) {
        const int per = nc / cur + 1;
        for (int g = 1; g <= cur; ++g)
            for (int pos = (g - 1) * per + 1; pos <= std::min(g * per, nc); ++pos)
                trr(tre(pos)) = trm(tre(pos)) = g;
        return;
    }
    for (int i = 1; i <= nc; ++i) {
        if (trm(i) < 1 || trm(i) > cur)
            trm(i) = 1;
        if (trr(i) < 0 || trr(i) > cur)
            trr(i) = trm(i);
    }
}

} // namespace

int curve_kind() { return trc >= 1 && trc <= 3 ? trc : 1; }
int smoothing_kind() { return rdt >= 1 && rdt <= 7 ? rdt : 1; }
int curve_count_kind() { return src >= 1 && src <= 3 ? src : 1; }

long first_age(int i) { return poo == 1 ? static_cast<long>(fy(i)) - pth(i) + 1 : 1L; }

double first_radius(int i) { return poo == 1 ? pthr(i) : 1.0; }

void multi_alloc() {
    det_crnfy();
    if (tst < 1 || tst > 4)
        tst = 4;
    tree_sort();
    assign_groups();

    mcnt.fill(0);
    ccnt.fill(0);
    for (int g = 1; g <= kGroups; ++g)
        for (int p = 1; p <= kYearCap; ++p)
            xnum(p, g) = 0;
    for (int i = 1; i <= nc; ++i) {
        const int g = trm(i), b = trr(i);
        each_age(i, [&](int a, int pos) {
            if (xok(pos) != 1)
                return;
            if (const int p = core::row(fy(i) + (pos - ad(i)), xfy, kYearCap))
                ++xnum(p, g);
            if (b > 0) {
                ++mcnt(a, b);
                ++mcnt(a, kCols);
            }
        });
    }
    for (int j = 1; j <= kCols; ++j)
        for (int p = 1; p <= kYearCap; ++p)
            cok(p, j) = xnum(p, j) > 0 ? 1 : 0;

    const int years = std::clamp(xyr, 0, kYearCap);
    for (int g = 1; g <= kGroups; ++g) {
        xfa(g) = 1;
        xla(g) = xaa(g) = 0;
        if (g > cur)
            continue;
        bool any = false;
        for (int i = 1; i <= nc; ++i)
            if (trm(i) == g) {
                xfa(g) = any ? std::min(xfa(g), fy(i) - xfy + 1) : fy(i) - xfy + 1;
                xla(g) = any ? std::max(xla(g), ly(i) - xfy + 1) : ly(i) - xfy + 1;
                any = true;
            }
        if (any)
            xaa(g) = xla(g) - xfa(g) + 1;
        for (int p = 1; p <= years; ++p)
            ccnt(p) += cok(p, g);
    }
    ranges(age_curves());

    if (curve_kind() == 2 || curve_kind() == 3) {
        dcnt.fill(0);
        for (int i = 1; i <= nc; ++i) {
            const int b = trr(i);
            if (b < 1)
                continue;
            each_class(i, [&](int d, int pos) {
                if (xok(pos) == 1) {
                    ++dcnt(d, b);
                    ++dcnt(d, kCols);
                }
            });
        }
        ranges(class_curves());
    }
}

void rcs_age() {
    build(
        age_curves(), [](int i, auto f) { each_age(i, f); }, rcs_asmooth);
}

void rcs_asmooth(int j) { rcs_curves_smooth(age_curves(), j); }

void rcs_diam() {
    build(
        class_curves(), [](int i, auto f) { each_class(i, f); }, rcs_dsmooth);
}

void rcs_dsmooth(int j) { rcs_curves_smooth(class_curves(), j); }

void gtrrange(int& first, int& last) {
    const bool by_class = curve_kind() == 2;
    const core::Mat1<int>& cnt = by_class ? dcnt : mcnt;
    const int top = std::min(by_class ? dly(kCols) : sly(kCols), max_classes());
    const int groups = std::clamp(srcno, 0, kGroups);
    auto enough = [&](int a) {
        for (int g = 1; g <= groups; ++g)
            if (cnt(a, g) < kRingsForTransform)
                return false;
        return true;
    };
    first = top < 1 ? 1 : top + 1;
    for (int a = 1; a <= top; ++a)
        if (enough(a)) {
            first = a;
            break;
        }
    last = 0;
    for (int a = top; a >= 1; --a)
        if (enough(a)) {
            last = a;
            break;
        }
    if (last < first) {
        core::message("Insufficient trees for Ring transform");
        gtr = 1;
    }
}

} // namespace stand
