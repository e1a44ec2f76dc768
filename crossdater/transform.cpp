/*
 * Turns ring widths into indices and averages these by year into a chronology. For each core,
 * data_man() carries the values from x through tx to ax; a spline or autoregressive step that is
 * switched off copies its input on, so the next step finds its data either way. The autoregressive
 * step lets memcof2() choose and fit the model and albino2() take the residuals. std_crn() then
 * averages ax and rescales it in place, so it has to run after data_man() has filled ax for all
 * cores. The switches, core positions and year ranges are shared state in vimodata.
 */
#include "crossdater/transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fields.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "engine/curvefit.h"

namespace vimoutil {

namespace {

using core::Span1;
using core::Vec1;

double mean_of(int n, Span1<const double> y) {
    double s = 0.0;
    for (int t = 1; t <= n; ++t)
        s += y(t);
    return n > 0 ? s / n : 0.0;
}

} // namespace

void spline(int n, Span1<const double> y, int period, Span1<double> out) {
    // The engine's smoothing spline of one period: the same penalty and five-band system.
    stand::splinet(n, y, period, out);
}

int memcof2(int n, Span1<const double> y, int m, Span1<double> d) {
    if (n < 1)
        return 0;
    // The criterion's last term needs n - k - 2 > 0.
    const int top = std::min(m, n - 3);
    const double mu = mean_of(n, y);
    Vec1<double> w1(std::max(n, 1)), w2(std::max(n, 1)), s(std::max(top, 1));
    double pw = 0.0;
    for (int t = 1; t <= n; ++t)
        pw += (y(t) - mu) * (y(t) - mu);
    pw /= n;
    // Pairs each deviation with the next year's; these are the two error series whose correlation
    // gives the first coefficient.
    for (int j = 1; j <= n - 1; ++j) {
        w1(j) = y(j) - mu;
        w2(j) = y(j + 1) - mu;
    }
    const double crit0 = n * std::log(pw) + 2.0;
    double prev = crit0;
    for (int k = 1; k <= top; ++k) {
        double num = 0.0, den = 0.0;
        for (int j = 1; j <= n - k; ++j) {
            num += w1(j) * w2(j);
            den += w1(j) * w1(j) + w2(j) * w2(j);
        }
        // A zero denominator (no variation left) or a worse criterion ends the search at order k - 1.
        bool stop = !(den > 0.0);
        double crit = prev;
        if (!stop) {
            d(k) = 2.0 * num / den;
            // The error variance shrinks with each order: a coefficient of 0.5 leaves 0.75 of it.
            pw *= 1.0 - d(k) * d(k);
            crit =
                n * std::log(pw) + 2.0 * (k + 1) + 2.0 * (k + 1) * (k + 2) / static_cast<double>(n - k - 2);
            // Reads the former fit from the copy s, because updating d in place would overwrite
            // values that d(k - i) still needs.
            for (int i = 1; i <= k - 1; ++i)
                d(i) = s(i) - d(k) * s(k - i);
            stop = k > 1 && crit > prev;
        }
        if (stop) {
            for (int i = 1; i <= k - 1; ++i)
                d(i) = s(i);
            // Order 1 is accepted without a comparison, so a fit worse than no model at all is
            // caught only here.
            return prev > crit0 ? 0 : k - 1;
        }
        for (int i = 1; i <= k; ++i)
            s(i) = d(i);
        // Runs upwards and sets w1(j) first: w2(j) needs the old w1(j + 1), and w1(j) the old
        // w2(j).
        for (int j = 1; j <= n - k - 1; ++j) {
            w1(j) = w1(j) - s(k) * w2(j);
            w2(j) = w2(j + 1) - s(k) * w1(j + 1);
        }
        prev = crit;
    }
    // The search ran to the highest order: the model takes the first top - 1 of its coefficients.
    return std::max(top - 1, 0);
}

void albino2(int n, Span1<const double> y, int order, Span1<const double> d, Span1<double> out) {
    const int m = std::max(order, 0);
    const double mu = mean_of(n, y);
    Vec1<double> w(std::max(n + m, 1));
    for (int t = 1; t <= n; ++t)
        w(m + t) = y(t) - mu;
    // Goes backwards in time, as each backcast uses the m values after it. This needs order <= n.
    for (int i = m; i >= 1; --i) {
        double s = 0.0;
        for (int j = 1; j <= m; ++j)
            s += d(j) * w(i + j);
        w(i) = s;
    }
    for (int t = 1; t <= n; ++t) {
        double r = w(m + t);
        for (int j = 1; j <= m; ++j)
            r -= d(j) * w(m + t - j);
        out(t) = r + mu;
    }
}

void armod2(int n, Span1<const double> y, int jpr, Span1<double> out) {
    Vec1<double> d(std::max(jpr, 1));
    const int order = memcof2(n, y, jpr, d);
    albino2(n, y, order, d, out);
    for (int t = 1; t <= n; ++t) {
        const double v = 1.0 + out(t);
        out(t) = v >= 0.0 ? v : 0.0; // not a number fails the test too
    }
}

void data_man(int k) {
    using namespace vimodata;
    const int n = yr(k);
    if (n < 1)
        return;
    auto w = rings(x, k);
    auto t = rings(tx, k);
    auto a = rings(ax, k);
    if (splineon != 0) {
        spline(n, w, ss, t);
        for (int i = 1; i <= n; ++i) {
            const double curve = t(i) >= 0.1 ? t(i) : 0.1; // not a number fails the test too
            t(i) = w(i) / curve;
        }
    } else {
        std::copy(w.begin(), w.end(), t.begin());
    }
    if (aron != 0)
        armod2(n, t, jpr, a);
    else
        std::copy(t.begin(), t.end(), a.begin());
    if (logon != 0) {
        double sum = 0.0;
        for (int i = 1; i <= n; ++i)
            sum += a(i);
        // A sixth of the mean index keeps the logarithm finite for a zero ring: with a mean of
        // 1.2, a 0 becomes log(0.2).
        const double m = sum / (6.0 * n);
        if (m > 0.0)
            for (int i = 1; i <= n; ++i)
                a(i) = std::log(std::max(a(i), 0.0) + m);
    }
}

bool std_crn() {
    using namespace vimodata;
    const int c = cf;
    int first = 0, last = -1;
    for (int k = 1; k <= nc; ++k) {
        first = k == 1 ? fy(k) : std::min(first, fy(k));
        last = k == 1 ? ly(k) : std::max(last, ly(k));
    }
    const long span = nc > 0 ? static_cast<long>(last) - first + 1 : 0;
    // Tested before the column is touched; under data_man2(), tx and ax have already been
    // rewritten by then.
    if (span > kYears) {
        out_err("Chronology too long, max=" + core::fmt_i(kYears, 6) + ", age=" + core::fmt_i(span, 6));
        return false;
    }
    // Clears the full column, so no years of an earlier, longer chronology remain past the new
    // end.
    for (int j = 1; j <= kYears; ++j) {
        crn(j, c) = 0.0;
        num(j, c) = 0;
    }
    cfy(c) = first;
    cly(c) = last;
    cyr(c) = static_cast<int>(span);
    double total = 0.0;
    long count = 0;
    for (int k = 1; k <= nc; ++k) {
        for (int j = 1; j <= yr(k); ++j) {
            const int p = ring_pos(k, j);
            if (xok(p) != 1)
                continue;
            // With first = 1900, the second ring of a core starting in 1902 falls in row 4.
            const int row = fy(k) + j - 1 - first + 1;
            crn(row, c) += ax(p);
            ++num(row, c);
            total += ax(p);
            ++count;
        }
    }
    // G, the mean of all measured indices, rescales the indices to a mean of 1.
    const double g = count > 0 ? total / count : 0.0;
    const bool scale = g > 0.0;
    // Also rescales rings left out of the mean. The sums in crn were taken before this, so they
    // are divided by G separately below.
    if (scale)
        for (int p = ad(1); p < ad(nc + 1); ++p)
            ax(p) /= g;
    for (int j = 1; j <= cyr(c); ++j) {
        if (num(j, c) > 0)
            crn(j, c) = (scale ? crn(j, c) / g : crn(j, c)) / num(j, c);
        else
            crn(j, c) = 1.0;
    }
    return true;
}

bool data_man2() {
    for (int k = 1; k <= vimodata::nc; ++k)
        data_man(k);
    return std_crn();
}

} // namespace vimoutil
