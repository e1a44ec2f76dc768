/*
 * Fits weighted lines through values taken at positions 1 to n, tilts a chronology, standardises
 * values and marks trees by their rank in three sort orders. Most routines work only on the spans
 * passed in and hand results back through reference arguments. Two work on the shared store
 * instead: crn_slope rewrites the chronology in slot cf, and ea_bfmsort sets tst, has tree_sort
 * reorder the trees and reads the order from tre.
 */
#include "utils/slopes.h"

#include <algorithm>
#include <cmath>

#include "core/array.h"
#include "series/options.h"
#include "series/sort.h"
#include "series/store.h"

namespace crcsutil {

void det_slope(int n, core::Span1<const double> y, core::Span1<const int> w, double& slope) {
    long long ws = 0;
    double sxw = 0;
    for (int i = 1; i <= n; ++i) {
        ws += w(i);
        sxw += static_cast<double>(i) * w(i);
    }
    if (ws == 0)
        return;
    // Because positions are measured from their weighted mean, y needs no centring. For y = 1, 3,
    // 5 with weights 1, c is 2, num is 4, den is 2 and the slope is 2.
    const double c = sxw / static_cast<double>(ws);
    double num = 0, den = 0;
    for (int i = 1; i <= n; ++i) {
        const double d = i - c;
        num += w(i) * d * y(i);
        den += w(i) * d * d;
    }
    if (den == 0)
        return;
    slope = num / den;
}

void trendw(int n, core::Span1<const double> y, core::Span1<double> fit, core::Span1<const int> w,
            double& slope, double& intercept, double& zero) {
    long long ws = 0;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 1; i <= n; ++i) {
        const double wi = w(i);
        ws += w(i);
        sx += wi * i;
        sy += wi * y(i);
        sxy += wi * i * y(i);
        sxx += wi * i * i;
    }
    const double W = static_cast<double>(ws);
    // Zero when all the weight sits on one position: weights 0, 4, 0 give 4 * 16 - 8 * 8.
    const double den = W * sxx - sx * sx;
    if (ws == 0 || den == 0)
        return;
    slope = (W * sxy - sx * sy) / den;
    intercept = sy / W - slope * sx / W;
    // Positions of zero weight get a fitted value too.
    for (int i = 1; i <= n; ++i)
        fit(i) = slope * i + intercept;
    if (slope != 0)
        zero = -intercept / slope;
}

void crn_slope(int first, int last, double s) {
    using namespace detdata;
    if (cf < 1 || cf > kSlots)
        return;
    const int c = cf;
    const int n = std::clamp(cyr(c), 0, kYearCap);
    // Years become rows counted from cfy(c), cut to the rows the chronology has.
    const int i1 = std::max(1, first - cfy(c) + 1);
    const int i2 = std::min(n, last - cfy(c) + 1);
    double depth = 0, wsum = 0;
    for (int i = 1; i <= n; ++i)
        depth += num(i, c);
    for (int i = i1; i <= i2; ++i)
        wsum += static_cast<double>(i) * num(i, c);
    if (depth == 0)
        return;
    const double pivot = wsum / depth;
    // The tilted values wait in t, so a zero mean can still leave crn untouched.
    core::Vec1<double> t(n);
    double m = 0;
    for (int i = 1; i <= n; ++i) {
        t(i) = crn(i, c) * (1.0 - (pivot - i) * s);
        m += t(i) * num(i, c);
    }
    m /= depth;
    if (m == 0)
        return;
    for (int i = 1; i <= n; ++i)
        crn(i, c) = t(i) / m;
}

void norm2(int n, core::Span1<const double> sum, core::Span1<const double> sumsq,
           core::Span1<const int> count, core::Span1<double> mean, core::Span1<double> sd) {
    for (int i = 1; i <= n; ++i) {
        const int c1 = std::max(count(i), 1);
        mean(i) = sum(i) / c1;
        const int c2 = std::max(count(i) - 1, 1);
        // Sum 6, sum of squares 14 and count 3 give 14 - 6 * 2 = 2 and a deviation of 1. The floor
        // also keeps a difference rounded below zero out of the square root.
        const double v = std::max(sumsq(i) - sum(i) * mean(i), 0.001);
        sd(i) = std::sqrt(v / c2);
    }
}

void norm1(int n, core::Span1<const double> x, core::Span1<double> z, double& mean, double& sd) {
    if (n < 1)
        return;
    double s = 0;
    for (int i = 1; i <= n; ++i)
        s += x(i);
    mean = s / n;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (x(i) - mean) * (x(i) - mean);
    // Keeps sd above zero, so constant input yields z-scores of 0.
    ss = std::max(ss, 0.001);
    sd = std::sqrt(ss / std::max(n - 1, 1));
    for (int i = 1; i <= n; ++i)
        z(i) = (x(i) - mean) / sd;
}

void ea_bfmsort(core::Mat1<int>& flags) {
    using namespace detdata;
    if (flags.rows() < nc || flags.cols() < kSplitCols)
        flags.resize(kSeriesCap, kSplitCols);
    flags.fill(0);
    const int half = nc / 2;
    // Sort code, column of the first half in the order, column of the last half.
    const int plan[3][3] = {{4, 2, 1}, {2, 3, 4}, {3, 5, 6}};
    for (const auto& p : plan) {
        tst = p[0];
        stand::tree_sort();
        // Rows are tree numbers, not ranks, so the three sorts mark the same row for a tree. With
        // nc = 5, ranks 1 and 2 go to p[1], ranks 5 and 4 to p[2].
        for (int i = 1; i <= half; ++i) {
            flags(tre(i), p[1]) = 1;
            flags(tre(nc + 1 - i), p[2]) = 1;
        }
    }
}

} // namespace crcsutil
