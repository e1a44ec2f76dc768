/*
 * Turns the trees that cover a 50-year window into one row of statistics and, for the first of
 * them, into series a figure can draw. window() takes its trees from trees(), standardises their
 * spline indices, averages the correlations of all pairs and passes that mean to eps_of() and
 * n9_of(); line() formats the result. The trees and their spline indices are read from the shared
 * store, so the spline run must be the last to have filled dx, with the RCS indices copied out
 * before it.
 */
#include "figures/scand/eps_windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fields.h"
#include "figures/common/spread.h"
#include "series/store.h"

namespace scand::epsw {

using namespace detdata;

// Both comparisons are strict: for 700 a tree must start by 699 and end no earlier than 751. The
// 50 positions read from such a tree therefore lie within its own rings.
std::vector<int> trees(int y) {
    std::vector<int> t;
    for (int i = 1; i <= nc; ++i)
        if (fy(i) < y && ly(i) > y + kYears)
            t.push_back(i);
    return t;
}

// With m = 9 and r = 0.5 this is 4.5 / 5 = 0.9. A negative r can bring the divisor to 0, as m = 3
// with r = -0.5 does.
double eps_of(int m, double r) {
    const double d = 1.0 + (m - 1) * r;
    return d == 0.0 ? 0.0 : m * r / d;
}

double n9_of(double r) {
    // 1 - 0.9 in double precision, as the statistic has always been computed.
    const double tenth = 1.0 - 0.9;
    return r == 0.0 ? 0.0 : 0.9 * (1.0 - r) / (tenth * r);
}

double mean_spread(core::Span1<const double> spread, int first, int n, int y) {
    const int r0 = y - first + 1, r1 = r0 + kYears - 1;
    // A window that is only partly inside gives 0, not a mean of fewer years.
    if (r0 < 1 || r1 > std::min(n, static_cast<int>(spread.size())))
        return 0.0;
    double s = 0.0;
    for (int r = r0; r <= r1; ++r)
        s += spread(r);
    return s / kYears;
}

Window window(int y, core::Span1<const double> rcs, double s1, double s2, int b, int keep,
              std::vector<std::string>& left_out) {
    const std::vector<int> found = trees(y);
    const int m = static_cast<int>(found.size()), k = std::min(m, std::max(keep, 0));
    core::Vec1<int> t(m);
    std::copy(found.begin(), found.end(), t.begin());
    // z-scores of each tree's spline indices over its present rings of the window (divisor
    // n - 1); a missing ring, or a tree without spread, has z 0. Row r + 1 = year y + r.
    core::Mat1<double> z(kYears, std::max(m, 1));
    for (int j = 0; j < m; ++j) {
        // p0 is the pool position of year y: a tree that starts in 650 has its ring of 700 at 50
        // past ad(i).
        const int i = t(j + 1), p0 = ad(i) + (y - fy(i));
        std::vector<double> present;
        for (int r = 0; r < kYears; ++r)
            if (xok(p0 + r) == 1)
                present.push_back(dx(p0 + r));
        double a = 0.0, d = 0.0;
        study::mean_sd(present, a, d);
        for (int r = 0; r < kYears; ++r)
            if (xok(p0 + r) == 1 && d > 0.0)
                z(r + 1, j + 1) = (dx(p0 + r) - a) / d;
        if (j < k)
            for (int r = 0; r < kYears; ++r) {
                const int ok = xok(p0 + r);
                // The three blocks are k slots apart, not m, so they stay adjacent when trees are
                // left out. With b = 9 and k = 6, the fourth tree goes to slots 13, 19 and 25.
                const int slots[3] = {b + j + 1, b + k + j + 1, b + 2 * k + j + 1};
                const double v[3] = {z(r + 1, j + 1), ok == 1 ? dx(p0 + r) : 0.0,
                                     ok == 1 ? rcs(p0 + r) : 0.0};
                for (int q = 0; q < 3; ++q) {
                    crn(r + 1, slots[q]) = v[q];
                    // Written for missing rings too, so no flag of an earlier window stays in a
                    // reused slot.
                    okc(r + 1, slots[q]) = ok;
                }
            }
        else
            left_out.push_back(nam(i));
    }
    Window w;
    w.year = y;
    w.m = m;
    w.s1 = s1;
    w.s2 = s2;
    w.v = s2 == 0.0 ? 0.0 : (s1 / s2) * (s1 / s2);
    double total = 0.0;
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j) {
            double sij = 0.0, sii = 0.0, sjj = 0.0;
            for (int r = 1; r <= kYears; ++r) {
                sij += z(r, i + 1) * z(r, j + 1);
                sii += z(r, i + 1) * z(r, i + 1);
                sjj += z(r, j + 1) * z(r, j + 1);
            }
            const double d = std::sqrt(sii * sjj);
            // A pair with a flat tree adds 0 but still counts in the divisor below, so one flat
            // tree among three leaves a third of the other pair's correlation.
            total += d == 0.0 ? 0.0 : sij / d;
        }
    const int pairs = m * (m - 1) / 2;
    // Fewer than two trees make no pair; RBar is then 0, and n9_of turns that into 0 as well.
    w.rbar = pairs > 0 ? total / pairs : 0.0;
    w.eps = pairs > 0 ? eps_of(m, w.rbar) : 0.0;
    w.n9 = n9_of(w.rbar);
    return w;
}

std::string line(const Window& w) {
    std::string s = core::fmt_i(w.year, 6) + core::fmt_i(w.m, 6);
    for (double v : {w.s1, w.s2, w.v, w.rbar, w.eps})
        s += core::fmt_f(v, 8, 3);
    return s + core::fmt_f(w.n9, 8, 1) + core::fmt_f(w.v * w.n9, 8, 1);
}

} // namespace scand::epsw
