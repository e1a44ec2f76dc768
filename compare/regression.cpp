/*
 * Solves a least-squares fit through the normal equations and then tests it by refitting shuffled
 * predictands. The path is fixed: cross forms X'X, invert replaces it by its inverse, operator_a
 * turns that into the matrix A, and apply multiplies A by a predictand to get coefficients and
 * fitted values. A depends on the design alone, so a shuffled arrangement needs just a shuffle and
 * an apply, not a new inversion. These steps share the static arrays of work(), while data,
 * options and residuals pass through chrondata, so two fits must not overlap.
 */
#include "compare/regression.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "compare/chrondata.h"
#include "core/message.h"

namespace chron {

namespace {

// These bounds size the work arrays and RegFit; regression refuses more years or columns, and
// gaussj a larger m.
constexpr int kCols = chrondata::kTable;
constexpr int kRows = chrondata::kRegYears;

// Work arrays of the fit, taken once and kept between calls.
struct Work {
    core::Mat1<double> xtx{kCols, kCols}; // X'X, then its inverse
    core::Mat1<double> a{kCols, kRows};   // A = (X'X)^-1 X', m by rows: coefficients of v are A v
    core::Vec1<int> order{kRows};         // permutation order
    core::Vec1<double> v{kRows};          // arranged predictand
    core::Vec1<double> fs{kRows};         // fitted values of an arrangement
    core::Vec1<double> bs{kCols};         // coefficients of an arrangement
    core::Vec1<double> sq{kCols};         // sqrt of the inverse's diagonal
    core::Vec1<int> cnt{kCols};           // column counters
};
// The arrays are built on the first call at full size and are not cleared between fits, so each
// step must fill the part it uses.
Work& work() {
    static Work w;
    return w;
}

// The flush puts the line on standard output before core::message is entered.
void say(const char* text) {
    std::puts(text);
    std::fflush(stdout);
    core::message(text);
}

// X'X over rows 1..rows of the first m columns of rgx.
void cross(int rows, int m) {
    Work& w = work();
    for (int i = 1; i <= m; ++i) {
        const double* xi = chrondata::rgx.column(i);
        // X'X is symmetric, so just j >= i is summed and then mirrored: six sums instead of nine
        // for m = 3.
        for (int j = i; j <= m; ++j) {
            const double* xj = chrondata::rgx.column(j);
            double s = 0.0;
            for (int k = 0; k < rows; ++k)
                s += xi[k] * xj[k];
            w.xtx(i, j) = w.xtx(j, i) = s;
        }
    }
}

// Inverts X'X in place: one element by its reciprocal, more by Gauss-Jordan.
bool invert(int m) {
    Work& w = work();
    // A single column is tested against exact zero, not against the 1e-8 limit of gaussj, so a sum
    // of squares of 1e-10 still inverts. An m below 1 falls through to gaussj, which reports it.
    if (m == 1) {
        if (w.xtx(1, 1) == 0.0 || !std::isfinite(w.xtx(1, 1))) {
            say("Singular matrix");
            return false;
        }
        w.xtx(1, 1) = 1.0 / w.xtx(1, 1);
        return true;
    }
    int flag = 0;
    gaussj(m, w.xtx, flag);
    return flag == 0;
}

// A = (X'X)^-1 X' over rows 1..rows.
void operator_a(int rows, int m) {
    Work& w = work();
    for (int k = 1; k <= rows; ++k) {
        // Column k of A holds the weights of year k, built from row k of X and the columns of the
        // inverse, so the inner loops run over contiguous memory.
        double* ak = w.a.column(k);
        for (int j = 0; j < m; ++j)
            ak[j] = 0.0;
        for (int i = 1; i <= m; ++i) {
            const double xki = chrondata::rgx(k, i);
            const double* ci = w.xtx.column(i);
            for (int j = 0; j < m; ++j)
                ak[j] += xki * ci[j];
        }
    }
    // Multiplied by the residual standard error, these roots give the standard errors of the
    // coefficients. They are renewed together with A so that both belong to the same rows.
    for (int j = 1; j <= m; ++j)
        w.sq(j) = std::sqrt(w.xtx(j, j));
}

// b = A v and the fitted values X b over rows 1..rows.
void apply(int rows, int m, const double* v, double* b, double* f) {
    Work& w = work();
    for (int j = 0; j < m; ++j)
        b[j] = 0.0;
    // The coefficients must be complete before the second half uses them for the fitted values.
    // The pointers count from 0, the columns of A and rgx from 1.
    for (int k = 0; k < rows; ++k) {
        const double vk = v[k];
        const double* ak = w.a.column(k + 1);
        for (int j = 0; j < m; ++j)
            b[j] += vk * ak[j];
    }
    for (int k = 0; k < rows; ++k)
        f[k] = 0.0;
    for (int j = 0; j < m; ++j) {
        const double bj = b[j];
        const double* xj = chrondata::rgx.column(j + 1);
        for (int k = 0; k < rows; ++k)
            f[k] += bj * xj[k];
    }
}

// Whether a shuffled statistic is at least as extreme as the observed one (ties count). An
// observed statistic that is not a number gives no evidence: every arrangement reaches it.
bool reaches(double ts, double t, bool two) {
    if (std::isnan(t))
        return true;
    if (two)
        return std::fabs(ts) >= std::fabs(t);
    // One-tailed, the side is that of the observed t: for t = -2 a shuffled -2.5 counts and 2.5
    // does not.
    return t >= 0.0 ? ts >= t : ts <= t;
}

} // namespace

RegFit::RegFit() : b(kCols), t(kCols), p(kCols), q(kCols) {}

core::Rng& perm_rng() { return chrondata::data.perm_gen; }

void gaussj(int m, core::Mat1<double>& a, int& flag) {
    // ipiv marks the columns already pivoted, indxr and indxc record where each pivot was found,
    // and e holds the row multipliers of one step.
    static core::Vec1<int> ipiv(kCols), indxr(kCols), indxc(kCols);
    static core::Vec1<double> e(kCols);
    flag = 0;
    if (m < 1 || m > a.rows() || m > a.cols() || m > kCols) {
        flag = 1;
        say("illogical m in Gaussj.");
        return;
    }
    for (int j = 1; j <= m; ++j)
        ipiv(j) = 0;
    for (int i = 1; i <= m; ++i) {
        double big = 0.0;
        int irow = 1, icol = 1;
        for (int j = 1; j <= m; ++j) {
            if (ipiv(j) == 1)
                continue;
            for (int k = 1; k <= m; ++k) {
                if (ipiv(k) == 0) {
                    // With >= and a start of 0, a pivot is chosen even when the remaining elements
                    // are all zero; the limit test below then rejects it.
                    if (std::fabs(a(j, k)) >= big) {
                        big = std::fabs(a(j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv(k) > 1) {
                    core::message("singular matrix");
                }
            }
        }
        ++ipiv(icol);
        // The exchange brings the pivot onto the diagonal. Exchanging rows of the matrix exchanges
        // columns of its inverse, which the last loop puts back.
        if (irow != icol)
            for (int l = 1; l <= m; ++l)
                std::swap(a(irow, l), a(icol, l));
        indxr(i) = irow;
        indxc(i) = icol;
        const int c = icol;
        // The negated comparison also catches a pivot that is not a number.
        if (!(std::fabs(a(c, c)) > 1e-8)) {
            flag = 1;
            say("Singular matrix");
            return;
        }
        const double p = 1.0 / a(c, c);
        // Writing 1 before the scaling lets the inverse grow in the storage of the matrix: this
        // element ends as 1 / pivot.
        a(c, c) = 1.0;
        for (int l = 1; l <= m; ++l)
            a(c, l) *= p;
        // Subtract multiples of the pivot row, column by column (columns are contiguous).
        for (int r = 1; r <= m; ++r) {
            // The multiplier is saved before its element is cleared, and the 0 for the pivot row
            // keeps that row from being subtracted from itself.
            e(r) = r == c ? 0.0 : a(r, c);
            if (r != c)
                a(r, c) = 0.0;
        }
        for (int l = 1; l <= m; ++l) {
            const double pv = a(c, l);
            if (pv == 0.0)
                continue;
            double* col = a.column(l);
            const double* ee = e.data();
            for (int r = 0; r < m; ++r)
                col[r] -= ee[r] * pv;
        }
    }
    // The exchanges must be undone last to first, since later ones were made on top of earlier
    // ones.
    for (int l = m; l >= 1; --l)
        if (indxr(l) != indxc(l))
            for (int k = 1; k <= m; ++k)
                std::swap(a(k, indxr(l)), a(k, indxc(l)));
}

double pof(double f, int m1, int m2) {
    if (f < 1e-6 || m1 < 1 || m2 < 1)
        return 1.0;
    if (std::isinf(f))
        return 0.0;
    const double pi = std::numbers::pi;
    // a and c are the smallest degrees of the same parity as m1 and m2. A closed form starts
    // there, and the loops climb by two to the real degrees, with p as the lower tail and y as the
    // running term.
    const int a = m1 % 2 == 1 ? 1 : 2;
    const int c = m2 % 2 == 1 ? 1 : 2;
    const double w = m1 * f / m2;
    const double z = 1.0 / (1.0 + w);
    double p = 0.0, y = 0.0;
    if (a == 1 && c == 1) {
        p = 2.0 / pi * std::atan(std::sqrt(w));
        y = z / (pi * std::sqrt(w));
    } else if (a == 1) {
        p = std::sqrt(w * z);
        y = p * z / (2.0 * w);
    } else if (c == 1) {
        const double r = std::sqrt(z);
        y = z * r / 2.0;
        p = 1.0 - r;
    } else {
        y = z * z;
        p = w * z;
    }
    // The climb in m2 comes first, because the m1 loop uses the full m2. For m1 = 2 and m2 = 4, p
    // starts at w z = 1 - z and one step makes it 1 - z * z.
    for (int k = c + 2; k <= m2; k += 2) {
        y = (static_cast<double>(a) / (k - 2) + 1.0) * z * y;
        if (a == 1)
            p += y * (2.0 * w / z) / (k - 1);
        else
            p = (p + w) * z;
    }
    for (int k = a + 2; k <= m1; k += 2) {
        y = ((m2 + k - 2) * w * z / (k - 2)) * y;
        p -= (2.0 / z) * y / (m2 + k - 2);
    }
    // Besides rounding below zero this catches a p that is not a number, so an f that is not a
    // number returns 1.
    if (!(p >= 0.0))
        p = 0.0;
    if (p > 1.0)
        p = 1.0;
    return 1.0 - p;
}

void permute(int n, core::Vec1<int>& order) {
    core::Rng& g = perm_rng();
    for (int k = n; k >= 2; --k) {
        const double u = g.uniform();
        // For u in [0, 1) j lies in 1..k, so an element may stay in place; k = 5 and u = 0.5 give
        // j = 3.
        const int j = 1 + static_cast<int>(k * u);
        std::swap(order(k), order(j));
    }
}

bool regression(int n, int m, RegFit& fit) {
    using namespace chrondata;
    Work& w = work();
    core::Rng& g = perm_rng();
    // Reseeding on each call makes a repeated fit of the same data give the same permutation
    // probabilities.
    g.reseed(12);
    if (n < 1 || n > kRows || m > kCols) {
        core::message("Regression: too many years or columns");
        return false;
    }
    const bool cons = rgconst == 1;
    const bool two = itail == 1;
    // With the constant, column 1 is left out of the permutation counts and its q stays 1.
    const int c0 = cons ? 2 : 1;
    const int d = n - m;
    double sy = 0.0, syy = 0.0;
    for (int k = 1; k <= n; ++k) {
        sy += rgy(k);
        syy += rgy(k) * rgy(k);
    }
    // The total is taken about the mean with the constant and about zero without it; R squared
    // below follows the same choice.
    const double sst = cons ? syy - sy * sy / n : syy;

    cross(n, m);
    // A failure here leaves before any field of fit is written.
    if (!invert(m))
        return false;
    operator_a(n, m);
    apply(n, m, rgy.data(), fit.b.data(), w.fs.data());
    double s1 = 0.0, s2 = 0.0, sse = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double f = w.fs(k);
        s1 += f;
        s2 += f * f;
        rgr(k) = rgy(k) - f;
        sse += rgr(k) * rgr(k);
    }
    const double s = std::sqrt(sse / d);
    for (int j = 1; j <= m; ++j)
        fit.t(j) = fit.b(j) / (w.sq(j) * s);
    if (cons) {
        fit.rsq = (s2 - s1 * s1 / n) / sst;
        // the constant alone has no F
        fit.f = m > 1 ? fit.rsq * d / ((m - 1) * (1.0 - fit.rsq)) : std::nan("");
        fit.pf = pof(fit.f, m - 1, d);
    } else {
        fit.rsq = s2 / sst;
        fit.f = fit.rsq * d / (m * (1.0 - fit.rsq));
        fit.pf = pof(fit.f, m, d);
    }
    fit.pfp = 1.0;
    for (int j = 1; j <= m; ++j)
        fit.q(j) = 1.0;

    // Doubled data without the constant need 2n rows.
    const bool perm = rgmod > 0 && (cons || 2 * n <= kRows);
    if (perm) {
        for (int k = 1; k <= n; ++k)
            w.order(k) = k;
        for (int j = 1; j <= m; ++j)
            w.cnt(j) = 1;
        int fcnt = 1;
        int rows = n;
        if (!cons) {
            // The mirrored rows double X'X and X'v, so coefficients stay those of n rows. The
            // doubled error sum and the smaller roots in sq cancel, so t remains comparable with
            // the observed one and d is not changed. The observed t must be computed before sq is
            // renewed here.
            rows = 2 * n;
            for (int k = 1; k <= n; ++k)
                rgy(n + k) = -rgy(k);
            for (int j = 1; j <= m; ++j)
                for (int k = 1; k <= n; ++k)
                    rgx(n + k, j) = -rgx(k, j);
            cross(rows, m);
            if (!invert(m))
                return false;
            operator_a(rows, m);
        }
        // One arrangement: shuffle, arrange, fit; counts F (count_f) or the columns.
        auto arrangement = [&](bool resid, bool count_f) {
            // The order is not reset, so each shuffle starts from the previous one. The draws are
            // n - 1 for the shuffle and then, without the constant, one sign per year; changing
            // that sequence changes the probabilities.
            permute(n, w.order);
            if (cons) {
                const core::Vec1<double>& src = resid ? rgr : rgy;
                for (int k = 1; k <= n; ++k)
                    w.v(k) = src(w.order(k));
            } else {
                for (int k = 1; k <= n; ++k) {
                    const double sign = g.uniform() >= 0.5 ? 1.0 : -1.0;
                    w.v(k) = sign * rgy(w.order(k));
                    w.v(n + k) = -w.v(k);
                }
            }
            apply(rows, m, w.v.data(), w.bs.data(), w.fs.data());
            double a1 = 0.0, a2 = 0.0, ae = 0.0;
            const double* v = w.v.data();
            const double* f = w.fs.data();
            for (int k = 0; k < rows; ++k) {
                a1 += f[k];
                a2 += f[k] * f[k];
                ae += (v[k] - f[k]) * (v[k] - f[k]);
            }
            if (count_f) {
                double fs = 0.0;
                if (cons) {
                    // Shuffling or changing signs leaves the total sum of squares as it was, so
                    // the observed sst serves again, doubled for the mirrored rows.
                    const double r = (a2 - a1 * a1 / n) / sst;
                    fs = r * d / ((m - 1) * (1.0 - r));
                } else {
                    const double r = a2 / (2.0 * sst);
                    fs = r * d / (m * (1.0 - r));
                }
                // When the observed F is not a number each arrangement counts, which brings pfp to
                // 1.
                if (std::isnan(fit.f) || fs >= fit.f)
                    ++fcnt;
            }
            // Mode 1 takes F and t from the same arrangements; the other modes make a second pass
            // for t.
            if (!count_f || rgmod == 1) {
                const double ss = std::sqrt(ae / d);
                for (int j = c0; j <= m; ++j)
                    if (reaches(w.bs(j) / (w.sq(j) * ss), fit.t(j), two))
                        ++w.cnt(j);
            }
        };
        if (rgmod == 1) {
            for (int i = 1; i <= nperm; ++i)
                arrangement(false, true);
        } else {
            for (int i = 1; i <= nperm; ++i)
                arrangement(false, true);
            for (int i = 1; i <= nperm; ++i)
                arrangement(true, false);
        }
        // The counters started at 1 for the observed arrangement, so the probability cannot be 0:
        // with nperm = 999 and none reaching F it is 1 / 1000.
        fit.pfp = static_cast<double>(fcnt) / (nperm + 1);
        for (int j = c0; j <= m; ++j)
            fit.q(j) = static_cast<double>(w.cnt(j)) / (nperm + 1);
    }
    for (int j = 1; j <= m; ++j) {
        // The square of t is an F with 1 and d degrees of freedom, whose upper tail covers both
        // tails of t; one tail is half of it.
        fit.p(j) = pof(fit.t(j) * fit.t(j), 1, d);
        if (!two)
            fit.p(j) /= 2.0;
    }
    return true;
}

} // namespace chron
