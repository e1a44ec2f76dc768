// The standardisation driver and the curve-fit detrending (see detrend.h).
#include "engine/detrend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/row.h"
#include "engine/armodel.h"
#include "engine/chron_mean.h"
#include "engine/curvefit.h"
#include "engine/engine_data.h"
#include "engine/parallel.h"
#include "engine/rcs_detrend.h"
#include "engine/stabilise.h"
#include "engine/stats.h"
#include "series/options.h"
#include "series/sort.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;
using core::Span1;
using core::Vec1;

constexpr int kMaxPasses = kSfPassCap;            // signal-free passes after pass 0
constexpr double kDetrendPi = 3.1415926535897936; // pi as the basal area increments take it
constexpr double kTiny = 1e-9;                    // smallest accepted rate, level, end value or slope
constexpr int kShortExp = 19;                     // the negative exponential needs 20 values
constexpr double kSettled = 0.0001;               // change measure that ends the signal-free passes

// Work data of the signal-free iteration (engine_data.h).
Vec1<int>& valid = engine_data.sf_valid;
Vec1<double>& prev = engine_data.sf_prev;
Vec1<int>& period = engine_data.sf_period;
Vec1<double>& change = engine_data.sf_change;
Vec1<double>& change_smooth = engine_data.sf_change_smooth;
Vec1<long long>& cover = engine_data.sf_cover;
Vec1<int>& hist_prev = engine_data.sf_hist_prev;
Vec1<int>& hist_cur = engine_data.sf_hist_cur;
Vec1<int>& too_short = engine_data.sf_too_short;
Vec1<double>& pass_change = engine_data.sf_pass_change;
int& passes_run = engine_data.sf_passes_run;

// ---- curves of one series (rings 1..n of fx into cx; jdt records fallbacks)

// The mean of fx over all rings.
void fit_mean(int i) {
    const auto f = rings(fx, i);
    auto c = rings(cx, i);
    double s = 0.0;
    for (int k = 1; k <= f.size(); ++k)
        s += f(k);
    const double m = s / f.size();
    for (int k = 1; k <= c.size(); ++k)
        c(k) = m;
    jdt(i) = 5;
}

// The least-squares line; true when neither end value is below 1e-9 (a degenerate fit has
// -999 there).
bool fit_line(int i, double& slope) {
    const auto f = rings(fx, i);
    auto c = rings(cx, i);
    double intercept = 0.0, x0 = 0.0;
    trend(f.size(), f, c, slope, intercept, x0);
    return c(1) >= kTiny && c(c.size()) >= kTiny;
}

// The negative exponential; true when accepted (rate above 1e-9, level 1e-9 or more). A series
// too short for it is only noted: the run reports those once.
bool fit_exp(int i) {
    const int n = yr(i);
    if (n <= kShortExp) {
        too_short(i) = 1;
        return false;
    }
    double par[7] = {0, 0, 0, 0, 0, 0, 0};
    curvet(n, rings(fx, i), rings(cx, i), Span1<double>(par, 7));
    return par[1] > kTiny && par[4] >= kTiny;
}

// Negative exponential, else a line of slope 1e-9 or less (jdt 4), else the mean.
void exp_or_falling_line(int i) {
    if (fit_exp(i))
        return;
    double slope = 0.0;
    if (fit_line(i, slope) && slope <= kTiny)
        jdt(i) = 4;
    else
        fit_mean(i);
}

// The curve of series i by its method c = jdt(i).
void fit_series(int i) {
    const int n = yr(i);
    const int c = jdt(i);
    auto cv = rings(cx, i);
    double slope = 0.0;
    if (c == 0) {
        for (int k = 1; k <= n; ++k)
            cv(k) = 1.0;
    } else if (c == 1) {
        if (!fit_exp(i)) {
            if (fit_line(i, slope))
                jdt(i) = 3;
            else
                fit_mean(i);
        }
    } else if (c == 3) {
        if (!fit_line(i, slope))
            fit_mean(i);
    } else if (c == 4) {
        if (!(fit_line(i, slope) && slope < kTiny))
            fit_mean(i);
    } else if (c == 5) {
        fit_mean(i);
    } else if (c == 6) {
        double par[3] = {0, 0, 0};
        const int a1 = poo == 2 ? 1 : fy(i) - pth(i);
        hughdi(rings(fx, i), n, cv, Span1<double>(par, 3), rings(xok, i), a1);
        if (!(par[1] > kTiny)) {
            jdt(i) = 2;
            exp_or_falling_line(i);
        }
    } else if (c == 7) {
        double a = 0.0, b = 0.0;
        gexp(rings(fx, i), n, cv, a, b, rings(xok, i));
        if (!(b > kTiny)) {
            jdt(i) = 3;
            if (!(fit_line(i, slope) && slope < kTiny))
                fit_mean(i);
        }
    } else if (c >= 9) {
        splinet(n, rings(fx, i), c, cv);
    } else if (c <= -10) {
        const long s = static_cast<long>(n) * -static_cast<long>(c) / 100;
        splinet(n, rings(fx, i), static_cast<int>(s), cv);
    } else {
        // 2, and the codes no method has (8, -1, -3 .. -9): the negative exponential with a
        // falling line as its fallback, as an invalid code is replaced in a batch list.
        jdt(i) = 2;
        exp_or_falling_line(i);
    }
    // Floors: never below 0.02 nor below a quarter of the transformed value, so every ratio
    // is defined and at most 4.
    const auto t = rings(tx, i);
    for (int k = 1; k <= n; ++k) {
        if (!(cv(k) >= 0.02) || !std::isfinite(cv(k)))
            cv(k) = 0.02;
        const double q = t(k) / 4.0;
        if (q > cv(k))
            cv(k) = q;
    }
}

// ---- the signal-free iteration

// Row of ring k of series i on the current chronology (0 outside it).
int row_of(int i, int k) { return core::row(fy(i) + k - 1, xfy, kYearCap); }

// fx = tx divided by the previous chronology on valid rows where it is 0.01 or more, each
// series then rescaled so that its fx and tx sum alike over its valid rows.
void signal_free() {
    for (int i = 1; i <= nc; ++i) {
        const auto t = rings(tx, i);
        auto f = rings(fx, i);
        double st = 0.0, sf = 0.0;
        int nv = 0;
        for (int k = 1; k <= t.size(); ++k) {
            const int r = row_of(i, k);
            const bool ok = r != 0 && valid(r) == 1;
            f(k) = ok && prev(r) >= 0.01 ? t(k) / prev(r) : t(k);
            if (ok) {
                st += t(k);
                sf += f(k);
                ++nv;
            }
        }
        if (nv > 1 && sf != 0.0) {
            const double scale = st / sf;
            for (int k = 1; k <= f.size(); ++k) {
                const int r = row_of(i, k);
                if (r != 0 && valid(r) == 1)
                    f(k) *= scale;
            }
        }
        if (jdt(i) != -66)
            jdt(i) = idt;
    }
}

// The chronology's change since the previous pass: its departures from a smooth of the change
// (each row smoothed with its own period), summed in absolute value over the valid rows and
// divided by their number.
double change_measure(int years, int nvalid) {
    for (int p = 1; p <= years; ++p)
        change(p) = xcrn(p, 12) - prev(p);
    splinec(years, Span1<const double>(change, 1, years), Span1<const int>(period, 1, years),
            Span1<double>(change_smooth, 1, years));
    double s = 0.0;
    for (int p = 1; p <= years; ++p)
        if (valid(p) == 1)
            s += std::abs(change(p) - change_smooth(p));
    return s / nvalid;
}

// Spline period of every row: the mean ring count of the series that cover it (sum over the
// covering series divided by the depth, remainder dropped); rows without rings take the
// smallest ring count of all series.
void set_periods(int years) {
    int shortest = 0;
    for (int p = 1; p <= years + 1; ++p)
        cover(p) = 0;
    for (int i = 1; i <= nc; ++i) {
        if (yr(i) < 1)
            continue;
        shortest = shortest == 0 ? yr(i) : std::min(shortest, yr(i));
        const int a = row_of(i, 1), b = row_of(i, yr(i));
        if (a == 0 || b == 0)
            continue;
        cover(a) += yr(i);
        cover(b + 1) -= yr(i);
    }
    long long run = 0;
    for (int p = 1; p <= years; ++p) {
        run += cover(p);
        period(p) = xnum(p, 12) > 0 ? static_cast<int>(run / xnum(p, 12)) : shortest;
    }
}

// The final chronology smoothed with stiffness cdsp over its rows with data, and, after RCS,
// each curve group's chronology (in Kesta by a spline over the group's span, in Sylvor over the
// group's rows with data; with a single curve group 1 only).
void smooth_chronologies() {
    const int years = std::min(xyr, kYearCap);
    if (years < 1)
        return;
    for (int p = 1; p <= years; ++p)
        xcsm(p, 12) = xcrn(p, 12);
    spline_miss(years, Span1<const double>::column(xcrn, 12, years), cdsp,
                Span1<double>::column(xcsm, 12, years), Span1<const int>::column(cok, 12, years));
    if (idt != -2)
        return;
    const int groups = src == 1 ? std::min(cur, 1) : std::min(cur, kCols - 1);
    for (int g = 1; g <= groups; ++g) {
        if (core::sylvor()) {
            for (int p = 1; p <= years; ++p)
                xcsm(p, g) = xcrn(p, g);
            spline_miss(years, Span1<const double>::column(xcrn, g, years), cdsp,
                        Span1<double>::column(xcsm, g, years), Span1<const int>::column(cok, g, years));
        } else {
            const int first = xfa(g), n = xaa(g);
            if (first < 1 || n < 1 || first + n - 1 > kYearCap)
                continue;
            splinet(n, Span1<const double>(xcrn.column(g) + (first - 1), n), cdsp,
                    Span1<double>(xcsm.column(g) + (first - 1), n));
        }
    }
}

// The chronology of an empty store: no years, nothing in column 12 or in bank slot cf.
void empty_chronology() {
    xfy = xly = xyr = 0;
    for (int p = 1; p <= kYearCap; ++p) {
        xcrn(p, 12) = xcsd(p, 12) = xcsm(p, 12) = 0.0;
        xnum(p, 12) = cok(p, 12) = 0;
    }
    if (cf >= 1 && cf <= kSlots) {
        cfy(cf) = cly(cf) = cyr(cf) = 0;
        for (int p = 1; p <= kYearCap; ++p) {
            crn(p, cf) = 0.0;
            okc(p, cf) = num(p, cf) = 0;
        }
    }
}

} // namespace

namespace detail {
int sf_passes() { return passes_run; }
double sf_change(int q) { return q >= 0 && q < passes_run ? pass_change(q + 1) : -1.0; }
} // namespace detail

void basal() {
    for (int i = 1; i <= nc; ++i) {
        const auto w = rings(x, i);
        auto t = rings(tx, i);
        double r = poo == 1 ? pthr(i) : 0.0;
        double area = kDetrendPi * r * r;
        for (int k = 1; k <= w.size(); ++k) {
            r += w(k);
            const double a = kDetrendPi * r * r;
            t(k) = a - area;
            area = a;
        }
    }
}

void det_crnfy() {
    if (nc < 1) {
        xfy = xly = xyr = 0;
    } else {
        xfy = fy(1);
        xly = ly(1);
        for (int i = 2; i <= nc; ++i) {
            xfy = std::min(xfy, fy(i));
            xly = std::max(xly, ly(i));
        }
        xyr = xly - xfy + 1;
    }
    for (int p = 1; p <= kYearCap; ++p)
        xnum(p, 12) = 0;
    for (int i = 1; i <= nc; ++i) {
        const auto ok = rings(xok, i);
        for (int k = 1; k <= ok.size(); ++k)
            if (ok(k) == 1)
                if (const int r = row_of(i, k))
                    ++xnum(r, 12);
    }
    if (cf >= 1 && cf <= kSlots) {
        cyr(cf) = xyr;
        cfy(cf) = xfy;
        cly(cf) = xly;
        for (int p = 1; p <= std::min(xyr, kYearCap); ++p)
            num(p, cf) = xnum(p, 12);
    }
    for (int p = 1; p <= kYearCap; ++p)
        cok(p, 12) = xnum(p, 12) > 0 ? 1 : 0;
}

void tree_ind() {
    for_each_series(nc, [](int i) {
        const auto t = rings(tx, i);
        const auto c = rings(cx, i);
        const auto ok = rings(xok, i);
        auto d = rings(dx, i);
        const int n = d.size();
        for (int k = 1; k <= n; ++k)
            d(k) = t(k) / c(k);
        if (ind != 2)
            return;
        // Mean and sample standard deviation over the present rings of v(k).
        auto moments = [&](auto v, double& m, double& s) {
            double sum = 0.0, sq = 0.0;
            int cnt = 0;
            for (int k = 1; k <= n; ++k)
                if (ok(k) == 1) {
                    sum += v(k);
                    ++cnt;
                }
            m = cnt > 0 ? sum / cnt : 0.0;
            for (int k = 1; k <= n; ++k)
                if (ok(k) == 1)
                    sq += (v(k) - m) * (v(k) - m);
            s = cnt > 1 ? std::sqrt(sq / (cnt - 1)) : 0.0;
        };
        double m1 = 0.0, s1 = 0.0, m2 = 0.0, s2 = 0.0;
        moments(d, m1, s1);
        moments([&](int k) { return t(k) - c(k); }, m2, s2);
        // Residuals without spread cannot take the ratios' spread: the ratios stay.
        if (!(s2 > 0.0) || !std::isfinite(s1) || !std::isfinite(m1))
            return;
        for (int k = 1; k <= n; ++k)
            d(k) = (t(k) - c(k) - m2) / s2 * s1 + m1;
    });
}

void det_sf_cur() {
    for_each_series(nc, [](int i) {
        if (yr(i) >= 1)
            fit_series(i);
    });
    tree_ind();
    if (krb == 2)
        robust_mean(dx);
    else
        arith_mean(dx);
}

void cur_detrend() {
    det_crnfy();
    for (int i = 1; i <= nc; ++i)
        trr(i) = trm(i) = 1;
    tree_sort();

    const int years = std::min(xyr, kYearCap);
    int nvalid = 0;
    for (int p = 1; p <= kYearCap; ++p) {
        valid(p) = p <= years && xnum(p, 12) >= 2 ? 1 : 0;
        nvalid += valid(p);
        prev(p) = 1.0;
    }
    set_periods(years);

    const int last = sfo <= 1 ? 0 : std::clamp(sfono, 0, kMaxPasses);
    for (int i = 1; i <= max_series(); ++i)
        jdt(i) = idt;
    too_short.fill(0);

    passes_run = 0;
    pass_change.fill(-1.0);
    for (int q = 0; q <= last; ++q) {
        if (q > 0)
            signal_free();
        det_sf_cur();
        for (int i = 1; i <= nc; ++i)
            hist_cur(i) = jdt(i);
        // From pass 5 on, a series whose method changed since the last pass gets a spline of
        // 66 percent of its length for the rest of the run.
        if (q >= 5) {
            bool switched = false;
            for (int i = 1; i <= nc; ++i)
                if (hist_cur(i) != hist_prev(i)) {
                    jdt(i) = -66;
                    switched = true;
                }
            if (switched) {
                det_sf_cur();
                for (int i = 1; i <= nc; ++i)
                    hist_cur(i) = jdt(i);
            }
        }
        passes_run = q + 1;
        // Without a valid row there is no change to measure: pass 0 is all there is.
        if (nvalid == 0)
            break;
        pass_change(q + 1) = change_measure(years, nvalid);
        if (pass_change(q + 1) < kSettled)
            break;
        for (int p = 1; p <= years; ++p)
            prev(p) = xcrn(p, 12);
        for (int i = 1; i <= nc; ++i)
            hist_prev(i) = hist_cur(i);
    }

    int short_series = 0;
    for (int i = 1; i <= nc; ++i)
        short_series += too_short(i);
    if (short_series > 0)
        core::message("CURVE: Only 19 values or fewer in " + core::fmt_i(short_series, 1) +
                      " series, no exp fitted");
}

void detrend() {
    biwgt_rearm(); // the biweight says once per run that it did not settle
    if (nc < 1) {
        empty_chronology();
        return;
    }
    int first = fy(1), lastyr = ly(1);
    for (int i = 2; i <= nc; ++i) {
        first = std::min(first, fy(i));
        lastyr = std::max(lastyr, ly(i));
    }
    const long span = static_cast<long>(lastyr) - first + 1;
    if (span > kYearCap) {
        core::message("Chronology span " + core::fmt_i(span, 1) + " years, over " + core::fmt_i(kYearCap, 1) +
                      ": not detrended");
        return;
    }
    const int n = pool_used();
    if (itn == 3) {
        basal();
    } else if (itn == 2) {
        trnfrm();
    }
    // The copies go series by series (each series' rings from its start to the next one's),
    // shared among threads for large sets, when the starts ascend from 1 and so cover 1 .. n.
    bool ascending = ad(1) == 1;
    for (int i = 1; i <= nc && ascending; ++i)
        ascending = ad(i + 1) >= ad(i);
    const bool plain = itn != 3 && itn != 2;
    if (ascending) {
        for_each_series(nc, [plain](int i) {
            for (int k = ad(i); k < ad(i + 1); ++k) {
                if (plain)
                    tx(k) = x(k);
                fx(k) = tx(k);
            }
        });
    } else {
        if (plain)
            for (int k = 1; k <= n; ++k)
                tx(k) = x(k);
        for (int k = 1; k <= n; ++k)
            fx(k) = tx(k);
    }

    if (idt == -2) {
        rcs_detrend();
        for (int i = 1; i <= nc; ++i)
            jdt(i) = -2;
    } else {
        cur_detrend();
    }

    crn_sdev();
    if (idb == 2)
        norm_distrib();
    // RBAR reads only the indices, which the AR models leave alone; taken first, its work space
    // and the prewhitened indices are not held at once.
    double rb = 0.0;
    if (isb == 2)
        rb = stabvar_rbar();
    else if (isb == 3)
        rb = stabvar2_rbar(30);
    ar_model();
    if (isb == 2)
        stabvar_apply(rb);
    else if (isb == 3)
        stabvar2_apply(30, rb);

    if (cf >= 1 && cf <= kSlots)
        for (int p = 1; p <= std::min(xyr, kYearCap); ++p) {
            crn(p, cf) = xcrn(p, 12);
            okc(p, cf) = cok(p, 12);
        }
    smooth_chronologies();
}

} // namespace stand
