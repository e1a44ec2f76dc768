/*
 * Puts bootstrap confidence limits round a chronology in the detdata bank, year by year, then
 * smooths and draws them. For each year boots gathers the indices, bootstrap turns them into
 * replicate means, and monte picks two of these by the ranks biasad derives through ppnd and
 * alnorm. Data passes between the stages in crn, so boots has to fill the limit slots before
 * bootadjust or plot_boot reads them.
 */
#include "utils/bootstrap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "engine/curvefit.h"
#include "engine/stats.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace crcsutil {

namespace {

constexpr double kTiny = 1e-15; // stands in for zero in the normal routines

// Whether slot cf has the two slots after it for its limits within the user's bank; says so
// when not.
bool limit_slots() {
    const int cf = detdata::cf;
    if (cf >= 1 && cf + 2 <= detdata::kBankLimit)
        return true;
    stand::out_err("Boots - slot " + core::fmt_i(cf, 1) + " has no slots after it for its limits");
    return false;
}

// Rows of slot cf held in the bank.
int slot_rows() { return std::clamp(detdata::cyr(detdata::cf), 0, detdata::kYearCap); }

} // namespace

// One generator, built at the first call and shared by its callers; boots reseeds it, which cuts
// short any sequence a caller had under way.
core::Rng& rng() {
    static core::Rng g;
    return g;
}

void boots() {
    using namespace detdata;
    if (!limit_slots())
        return;
    // Draws run on from year to year, so a year's limits depend on how many values the earlier
    // years drew.
    rng().reseed(kBootSeed);
    const int c = cf;
    core::Vec1<double> w(std::max(nc, 1));
    core::Vec1<double> means(kBoot);
    const int first = cfy(c);
    const int last = std::min(cly(c), first + kYearCap - 1);
    bool failed = false;
    for (int y = first; y <= last; ++y) {
        const int row = y - first + 1;
        int m = 0;
        if (!failed)
            for (int i = 1; i <= nc; ++i)
                if (fy(i) <= y && y <= ly(i)) {
                    ++m;
                    // ad(i) is the position of the series' first year: with fy(i) 1900, year 1902
                    // is read at ad(i) + 2.
                    w(m) = dx(ad(i) + y - fy(i));
                }
        if (failed || m < kBootMin) {
            crn(row, c + 1) = crn(row, c + 2) = crn(row, c);
            continue;
        }
        const core::Span1<const double> ws(w, 1, m);
        bootstrap(ws, means, m, kBoot);
        double mean = 0;
        for (int i = 1; i <= m; ++i)
            mean += ws(i);
        mean /= m;
        // Sums of squared and cubed deviations. For the indices 0, 0, 0, 0, 0, 6 the mean is 1, s2
        // is 30, s3 is 120 and the acceleration 120 / (6 x 164.3), about 0.12.
        double s2 = 0, s3 = 0;
        for (int i = 1; i <= m; ++i) {
            const double d = ws(i) - mean;
            s2 += d * d;
            s3 += d * d * d;
        }
        // Acceleration; 0 for a year whose indices are all equal.
        const double a = s2 > 0 ? s3 / (6.0 * std::pow(s2, 1.5)) : 0.0;
        double low = 0, high = 0;
        // monte overwrites means, which is harmless here because bootstrap refills it for the next
        // year.
        if (!monte(mean, kBoot, a, means, low, high)) {
            failed = true;
            crn(row, c + 1) = crn(row, c + 2) = crn(row, c);
            continue;
        }
        crn(row, c + 1) = low;
        crn(row, c + 2) = high;
    }
}

void bootstrap(core::Span1<const double> x, core::Span1<double> means, int n, int nboot) {
    core::Rng& g = rng();
    for (int b = 1; b <= nboot; ++b) {
        double s = 0;
        for (int j = 1; j <= n; ++j) {
            // Truncation gives 0 .. n - 1 and the 1 added makes it an index; min holds a draw that
            // comes out at n itself.
            const int k = std::min(static_cast<int>(n * g.uniform()) + 1, n);
            s += x(k);
        }
        means(b) = n > 0 ? s / n : 0.0;
    }
}

bool biasad(double value, int nboot, double a, core::Span1<const double> sims, int& ilow, int& ihigh) {
    const double za = -ppnd(0.025);
    int less = 0, atmost = 0;
    for (int i = 1; i <= nboot; ++i) {
        if (sims(i) < value)
            ++less;
        if (sims(i) <= value)
            ++atmost;
    }
    // Averages the two counts so that ties count half. If all 1000 replicates equal value, less is
    // 0, atmost 1000 and c 500, which makes z0 zero.
    const int c = (less + atmost + 1) / 2;
    if (c <= 0 || c >= nboot) {
        stand::out_err("Biasad - Sim values below/above average ??");
        return false;
    }
    const double z0 = ppnd(static_cast<double>(c) / nboot);
    // With c = 300 of 1000 and a = 0, z0 is about -0.524, zl -3.01 and zh 0.91, so the ranks are 1
    // and 820 instead of 25 and 976.
    const double zl = z0 + (z0 - za) / (1.0 - a * (z0 - za));
    const double zh = z0 + (z0 + za) / (1.0 - a * (z0 + za));
    ilow = static_cast<int>(core::nint(alnorm(zl, false) * (nboot + 1)));
    ihigh = static_cast<int>(core::nint(alnorm(zh, false) * (nboot + 1)));
    return true;
}

bool monte(double value, int nboot, double a, core::Span1<double> sims, double& low, double& high) {
    int ilow = 0, ihigh = 0;
    // The nboot test comes first so that an empty set fails without biasad's message.
    if (nboot < 1 || !biasad(value, nboot, a, sims, ilow, ihigh))
        return false;
    // Ranks beyond the replicates take the extreme replicate.
    ilow = std::clamp(ilow, 1, nboot);
    ihigh = std::clamp(ihigh, 1, nboot);
    // The ilow-th smallest: take the smallest (the first on ties) ilow times, putting value in
    // its place each time.
    for (int t = 1; t <= ilow; ++t) {
        int k = 1;
        for (int i = 2; i <= nboot; ++i)
            if (sims(i) < sims(k))
                k = i;
        low = sims(k);
        // Once the replicates below value are used up, value itself is the smallest, so low never
        // rises above it.
        sims(k) = value;
    }
    // The ihigh-th smallest: take the largest from the top down to rank ihigh.
    for (int t = nboot; t >= ihigh; --t) {
        // The first loop replaced replicates no larger than value, so those above it are all still
        // here. Rank 976 of 1000 takes 25 passes.
        int k = 1;
        for (int i = 2; i <= nboot; ++i)
            if (sims(i) > sims(k))
                k = i;
        high = sims(k);
        sims(k) = value;
    }
    return true;
}

// Algorithm AS 66 (Hill 1973).
double alnorm(double z, bool upper) {
    constexpr double ltone = 7.0, utzero = 18.66, con = 1.28;
    constexpr double p = 0.398942280444, q = 0.39990348504, r = 0.398942280385;
    constexpr double a1 = 5.75885480458, a2 = 2.62433121679, a3 = 5.92885724438;
    constexpr double b1 = -29.8213557807, b2 = 48.6959930692;
    constexpr double c1 = -3.8052e-8, c2 = 3.98064794e-4, c3 = -0.151679116635;
    constexpr double c4 = 4.8385912808, c5 = 0.742380924027, c6 = 3.99019417011;
    constexpr double d1 = 1.00000615302, d2 = 1.98615381364, d3 = 5.29330324926;
    constexpr double d4 = -15.1508972451, d5 = 30.789933034;
    bool up = upper;
    // Folds z onto the positive side by symmetry: P(Z < -1) becomes P(Z > 1). From here fn is the
    // upper tail area of z.
    if (z < kTiny) {
        up = !up;
        z = -z;
    }
    // This value stays when z is past the range computed below, which keeps the result off exactly
    // 0 and 1.
    double fn = kTiny;
    if (z <= ltone || (up && z <= utzero)) {
        const double y = 0.5 * z * z;
        if (z > con)
            fn = r * std::exp(-y) /
                 (z + c1 + d1 / (z + c2 + d2 / (z + c3 + d3 / (z + c4 + d4 / (z + c5 + d5 / (z + c6))))));
        else
            fn = 0.5 - z * (p - q * y / (y + a1 + b1 / (y + a2 + b2 / (y + a3))));
    }
    return up ? fn : 1.0 - fn;
}

// Algorithm AS 111 (Beasley and Springer 1977).
double ppnd(double p, bool& ok) {
    constexpr double split = 0.42;
    constexpr double a0 = 2.50662823884, a1 = -18.61500062529, a2 = 41.39119773534, a3 = -25.44106049637;
    constexpr double b1 = -8.47351093090, b2 = 23.08336743743, b3 = -21.06224101826, b4 = 3.13082909833;
    constexpr double c0 = -2.78718931138, c1 = -2.29796479134, c2 = 4.85014127135, c3 = 2.32121276858;
    constexpr double d1 = 3.54388924762, d2 = 1.63706781897;
    ok = true;
    const double q = p - 0.5;
    if (std::fabs(q) <= split) {
        const double r = q * q;
        return q * (((a3 * r + a2) * r + a1) * r + a0) / ((((b4 * r + b3) * r + b2) * r + b1) * r + 1.0);
    }
    // r is the distance from p to the nearer end: 0.025 for p = 0.975. The negated test below also
    // catches a p that is not a number.
    double r = q > kTiny ? 1.0 - p : p;
    if (!(r > kTiny)) {
        ok = false;
        stand::out_err("Ppnd - r less than zero ??");
        return 0.0;
    }
    r = std::sqrt(-std::log(r));
    const double v = (((c3 * r + c2) * r + c1) * r + c0) / ((d2 * r + d1) * r + 1.0);
    return q < kTiny ? -v : v;
}

double ppnd(double p) {
    bool ok = true;
    return ppnd(p, ok);
}

void bootadjust() {
    using namespace detdata;
    if (!limit_slots())
        return;
    const int c = cf;
    const int n = slot_rows();
    if (n < 1)
        return;
    // 1000 rows give 25; 600 rows would give 15 and are raised to 20.
    const int m = std::max(n / 40, 20);
    double r1 = 0;
    // Pairs rows 1 .. n - 1 with rows 2 .. n. This has to precede the smoothing loop, which
    // overwrites the chronology in place.
    stand::cov(core::Span1<const double>(crn.column(c), n - 1),
               core::Span1<const double>(crn.column(c) + 1, n - 1), n - 1, r1);
    if (!(1.0 - r1 > 0.0))
        return;
    // With r1 = 0.5 and m = 25 this is sqrt(1.5 / 12.5), about 0.35.
    const double f = std::sqrt((1.0 + r1) / (m * (1.0 - r1)));
    for (int k = c; k <= c + 2; ++k) {
        core::Span1<double> s(crn.column(k), n);
        stand::splinet(n, s, m, s);
    }
    // Runs after all three slots are smoothed, because the limits are scaled about the smoothed
    // chronology.
    for (int k = c + 1; k <= c + 2; ++k)
        for (int row = 1; row <= n; ++row)
            crn(row, k) = f * (crn(row, k) - crn(row, c)) + crn(row, c);
}

void plot_boot(int colour, int first) {
    using namespace detdata;
    if (!limit_slots())
        return;
    const int c = cf;
    gfx::setclr(colour);
    const int last = std::min(cly(c), cfy(c) + kYearCap - 1);
    int start = std::max(first, cfy(c));
    std::vector<double> x, y;
    while (start < last) {
        // end exceeds start here, so the loop advances, and the shared year leaves no gap between
        // polygons. A range of a single year draws nothing.
        const int end = std::min(start + 124, last);
        x.clear();
        y.clear();
        for (int yr = start; yr <= end; ++yr) {
            x.push_back(yr);
            y.push_back(crn(yr - cfy(c) + 1, c + 1));
        }
        // Returns along the upper limits, so the points run round the band as one outline.
        for (int yr = end; yr >= start; --yr) {
            x.push_back(yr);
            y.push_back(crn(yr - cfy(c) + 1, c + 2));
        }
        gfx::rlarea(x.data(), y.data(), static_cast<int>(x.size()));
        start = end;
    }
}

} // namespace crcsutil
