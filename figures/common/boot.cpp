/*
 * Bootstraps a chronology built on an age curve. A replicate averages the widths of a list of
 * series by age, smooths that curve, and averages each ring's ratio to it by year. boot_replicate
 * leaves both results in the store's slots b.c and b.r, where the next replicate overwrites them,
 * so boot_limits ranks and boot_sums adds up each one before drawing again. boot_moments turns
 * those sums into means and deviations. error_bands works apart from these, through
 * crcsutil::boots with cf set first.
 */
#include "figures/common/boot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/bootstrap.h"

namespace plot {

namespace {

constexpr int kPerLine = 26;

// x 1000 to the nearest integer, halves away from zero, kept within the int range.
int thousandths(double v) { return static_cast<int>(std::lround(std::clamp(v * 1000.0, -1e9, 1e9))); }

std::string header(int count, int first, const char* tag, int rep) {
    return core::fmt_i(count, 8, core::Ovf::stars) + "=N" + core::fmt_i(first, 8, core::Ovf::stars) + "=I " +
           tag + core::fmt_i(rep, 4, core::Ovf::stars) + std::string(42, ' ') + "(26I4)";
}

// Rows 1..n of a count column in lines of 26 (I4).
void values(BootFile& f, core::Span1<const int> v, int n, const char* label) {
    std::string line;
    for (int i = 1; i <= n; ++i) {
        const int x = v(i);
        // I4 holds -999 to 9999. Anything else is still written, as stars, and counted for the one
        // message boot_close gives.
        if (x < -999 || x > 9999)
            ++f.stars;
        line += core::fmt_i(x, 4, core::Ovf::stars);
        if (i % kPerLine == 0 || i == n) {
            if (!f.out.put(line, label, f.name))
                return;
            line.clear();
        }
    }
}

void block(BootFile& f, int count, int first, const char* tag, int rep, const char* hlabel, int slot,
           const char* vlabel) {
    if (!f.out.put(header(count, first, tag, rep), hlabel, f.name))
        return;
    values(f, core::Span1<const int>::column(detdata::num, slot, count), count, vlabel);
}

} // namespace

bool boot_open(BootFile& f, std::string_view name) {
    f.name = core::trim(name);
    f.stars = 0;
    return f.out.open(f.name, false, "Open");
}

void boot_close(BootFile& f) {
    if (!f.out.is_open())
        return;
    f.out.close("Close", f.name);
    if (f.stars > 0)
        stand::out_err(core::fmt_i(f.stars, 1) + " values outside -999..9999 written as **** in " + f.name);
}

void boot_write(BootFile& f, int rep, int first, int n, int nage) {
    using namespace detdata;
    // The curve goes into the counts of slot 4 before the file is looked at, so that column is
    // overwritten even when the write is skipped.
    for (int a = 1; a <= nage; ++a)
        num(a, 4) = thousandths(crn(a, 2));
    if (!f.out.ok())
        return;
    block(f, n, first, " CRN", rep, "write2", 3, "write3");
    block(f, n, first, " Num", rep, "write4", 1, "write5");
    block(f, nage, 1, " RCS", rep, "write6", 4, "write7");
    block(f, nage, 1, " RCS", rep, "write4", 2, "write5");
}

} // namespace plot

namespace study {

void boot_ages(int& first, int& m) {
    using namespace detdata;
    first = 0;
    m = 0;
    for (int s = 1; s <= nc; ++s) {
        // Age 1 falls in year pth(s): with pth 1800, rings 1810-1900 have ages 11 to 101. Series 1
        // sets the minimum outright, so the starting 0 never competes with a real age.
        const int a1 = fy(s) - pth(s) + 1;
        const int an = ly(s) - pth(s) + 1;
        if (s == 1 || a1 < first)
            first = a1;
        m = std::max(m, an);
    }
}

void boot_draw(core::Rng& rng, int nc, std::vector<int>& drawn) {
    drawn.resize(static_cast<std::size_t>(std::max(nc, 0)));
    // The product is cut to a whole number and raised by 1: 0.5 with 5 trees gives tree 3. The min
    // holds the number at nc, and a tree may be drawn more than once.
    for (int& s : drawn)
        s = std::min(static_cast<int>(rng.uniform() * nc), nc - 1) + 1;
}

void boot_all(int nc, std::vector<int>& drawn) {
    drawn.resize(static_cast<std::size_t>(std::max(nc, 0)));
    std::iota(drawn.begin(), drawn.end(), 1);
}

void boot_replicate(const Boot& b, const std::vector<int>& drawn) {
    using namespace detdata;
    using core::Span1;
    const auto cv = Span1<double>::column(crn, b.c, b.n);
    const auto cn = Span1<int>::column(num, b.c, b.n);
    const auto rv = Span1<double>::column(crn, b.r, b.m);
    const auto rn = Span1<int>::column(num, b.r, b.m);
    for (int i = 1; i <= b.n; ++i) {
        cv(i) = 0.0;
        cn(i) = 0;
    }
    for (int a = 1; a <= b.m; ++a) {
        rv(a) = 0.0;
        rn(a) = 0;
    }
    // Mean ring width by age.
    for (int s : drawn) {
        // age0 + j is the age of ring j. Rings below age 1 are passed over: age0 = -3 starts j at
        // 4, which is age 1. b.m must reach the oldest ring drawn, as nothing here cuts the age
        // off.
        const int age0 = b.age_from_first ? 0 : fy(s) - pth(s);
        const int p0 = ad(s) - 1;
        for (int j = std::max(1, 1 - age0); j <= yr(s); ++j) {
            if (xok(p0 + j) != 1)
                continue;
            rv(age0 + j) += x(p0 + j);
            rn(age0 + j) += 1;
        }
    }
    // Smoothing starts at the first age with a ring, so the empty ages before it stay out unless
    // from_age1 takes them in. With no ring and no from_age1 a0 stays 0 and nothing is smoothed.
    int a0 = 0;
    for (int a = 1; a <= b.m; ++a)
        if (rn(a) > 0) {
            rv(a) /= rn(a);
            if (a0 == 0)
                a0 = a;
        }
    if (b.from_age1 && b.m > 0)
        a0 = 1;
    if (a0 > 0) {
        const int len = b.m - a0 + 1;
        stand::spline3(len, Span1<const double>(&crn(a0, b.r), len), Span1<const int>(&num(a0, b.r), len), 4,
                       Span1<double>(&crn(a0, b.r), len), 0);
    }
    // Chronology of the ratios to the curve.
    for (int s : drawn) {
        const int age0 = b.age_from_first ? 0 : fy(s) - pth(s);
        const int y0 = fy(s) - b.first;
        const int p0 = ad(s) - 1;
        for (int j = std::max(1, 1 - age0); j <= yr(s); ++j) {
            if (xok(p0 + j) != 1)
                continue;
            // Row y0 + j is the ring's year: with b.first 1800 a series from 1850 puts ring 1 in
            // row 51. kCurveFloor is the least divisor, however low the smoothed curve runs.
            cv(y0 + j) += x(p0 + j) / std::max(rv(age0 + j), kCurveFloor);
            cn(y0 + j) += 1;
        }
    }
    for (int i = 1; i <= b.n; ++i)
        if (cn(i) > 0)
            cv(i) /= cn(i);
}

void boot_emit(const Boot& b, plot::BootFile& f, int rep) {
    using namespace detdata;
    // Slots 1 and 2 are read here and in boot_write whatever b.c and b.r are, so with a file those
    // must be 1 and 2. The counts of slots 3 and 4 are overwritten at every replicate and cannot
    // hold the counts of boot_sums.
    for (int i = 1; i <= b.n; ++i)
        num(i, 3) = static_cast<int>(std::lround(std::clamp(crn(i, 1) * 1000.0, -1e9, 1e9)));
    plot::boot_write(f, rep, b.first, b.n, b.m);
}

Extremes::Extremes(int keys)
    : keys_(keys), count_(keys), high_(kBootList, keys, std::numeric_limits<double>::lowest()),
      low_(kBootList, keys, std::numeric_limits<double>::max()) {}

void Extremes::offer(int key, double v) {
    count_(key) += 1;
    // high_ rises from place 1, the least value kept and so the one to beat. With three places 3,
    // 5, 8 an offered 6 stops at p = 3, moves 5 down to place 1 and lands in place 2: 5, 6, 8.
    if (v > high_(1, key)) {
        // The first entry above v (none: one past the end); those below it move down one place.
        int p = 2;
        while (p <= kBootList && high_(p, key) <= v)
            ++p;
        for (int j = 2; j < p; ++j)
            high_(j - 1, key) = high_(j, key);
        high_(p - 1, key) = v;
    }
    // The mirror image: place 1 holds the greatest of the low values kept.
    if (v < low_(1, key)) {
        int p = 2;
        while (p <= kBootList && low_(p, key) >= v)
            ++p;
        for (int j = 2; j < p; ++j)
            low_(j - 1, key) = low_(j, key);
        low_(p - 1, key) = v;
    }
}

int Extremes::rank(int count) {
    // The limit stands a 40th of the count, 2.5 percent, in from the extreme: 1000 values give 25
    // before the cut at kBootList, and fewer than 60 give 1, the extreme itself.
    return std::clamp(static_cast<int>(std::lround(count / 40.0)), 1, kBootList);
}

double Extremes::upper(int key) const { return high(key, kBootList + 1 - rank(count(key))); }
double Extremes::lower(int key) const { return low(key, kBootList + 1 - rank(count(key))); }

void boot_limits(const Boot& b, core::Rng& rng, plot::BootFile* file, Extremes& years, Extremes& ages) {
    using namespace detdata;
    years = Extremes(b.n);
    ages = Extremes(b.m);
    std::vector<int> drawn;
    for (int rep = 1; rep <= kBootReps + 1; ++rep) {
        const bool resampled = rep <= kBootReps;
        if (resampled)
            boot_draw(rng, nc, drawn);
        else
            boot_all(nc, drawn);
        boot_replicate(b, drawn);
        if (file != nullptr)
            boot_emit(b, *file, rep);
        // The last round takes every tree once and is not offered, so slots b.c and b.r end with
        // the chronology and curve of all the trees.
        if (!resampled)
            break;
        for (int i = 1; i <= b.n; ++i)
            if (num(i, b.c) > 0)
                years.offer(i, crn(i, b.c));
        for (int a = 1; a <= b.m; ++a)
            if (num(a, b.r) > 0)
                ages.offer(a, crn(a, b.r));
    }
    for (int i = 1; i <= b.n; ++i) {
        const bool any = years.count(i) > 0;
        // Without a replicate value both limits fall on the chronology itself instead of the
        // list's starting values.
        crn(i, b.c + 2) = any ? years.lower(i) : crn(i, b.c);
        crn(i, b.c + 3) = any ? years.upper(i) : crn(i, b.c);
    }
    for (int a = 1; a <= b.m; ++a) {
        const bool any = ages.count(a) > 0;
        crn(a, b.c + 4) = any ? ages.lower(a) : crn(a, b.r);
        crn(a, b.c + 5) = any ? ages.upper(a) : crn(a, b.r);
    }
    for (int s : {b.c + 2, b.c + 3}) {
        cfy(s) = b.first;
        cly(s) = b.first + b.n - 1;
        cyr(s) = b.n;
    }
    for (int s : {b.c + 4, b.c + 5}) {
        cfy(s) = cfy(b.r);
        cly(s) = cly(b.r);
        cyr(s) = cyr(b.r);
    }
}

void boot_sums(const Boot& b, core::Rng& rng, plot::BootFile* file, int sums) {
    boot_sums(b, rng, file, BootSlots{sums, sums + 1, sums + 2, sums + 3});
}

void boot_sums(const Boot& b, core::Rng& rng, plot::BootFile* file, const BootSlots& to) {
    using namespace detdata;
    const bool env = to.low > 0;
    for (int s : {to.chron, to.curve, to.chron_sq, to.curve_sq})
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
        }
    if (env)
        for (int s : {to.low, to.high, to.curve_low, to.curve_high})
            for (int r = 1; r <= kYearCap; ++r)
                crn(r, s) = 0.0;
    std::vector<int> drawn;
    Boot rb = b;
    for (int rep = 0; rep <= kBootReps; ++rep) {
        if (rep == 0)
            boot_all(nc, drawn);
        else
            boot_draw(rng, nc, drawn);
        // The curve ends at the longest series drawn. yr counts rings, so this fits ages taken
        // from the first ring.
        if (b.longest) {
            rb.m = 0;
            for (int s : drawn)
                rb.m = std::max(rb.m, yr(s));
            rb.m = std::min(rb.m, b.m);
        }
        boot_replicate(rb, drawn);
        if (file != nullptr)
            boot_emit(rb, *file, rep);
        for (int i = 1; i <= b.n; ++i) {
            const double v = crn(i, b.c);
            // Round 0 holds every tree, so a row empty here is empty in each resample, and its
            // value can start both ends of the envelope.
            if (env && rep == 0) {
                crn(i, to.low) = v;
                crn(i, to.high) = v;
            }
            if (num(i, b.c) > 0) {
                crn(i, to.chron) += v;
                crn(i, to.chron_sq) += v * v;
                num(i, to.chron) += 1;
                if (env) {
                    crn(i, to.low) = std::min(crn(i, to.low), v);
                    crn(i, to.high) = std::max(crn(i, to.high), v);
                }
            }
        }
        // Stops at rb.m, not b.m: boot_replicate clears only rb.m rows, and those above may still
        // hold an earlier replicate.
        for (int a = 1; a <= rb.m; ++a) {
            const double v = crn(a, b.r);
            if (env && rep == 0) {
                crn(a, to.curve_low) = v;
                crn(a, to.curve_high) = v;
            }
            if (num(a, b.r) > 0) {
                crn(a, to.curve) += v;
                crn(a, to.curve_sq) += v * v;
                num(a, to.curve) += 1;
                if (env) {
                    crn(a, to.curve_low) = std::min(crn(a, to.curve_low), v);
                    crn(a, to.curve_high) = std::max(crn(a, to.curve_high), v);
                }
            }
        }
    }
}

void boot_moments(int sums, int sq, int rows, int mean, int sd, bool sample) {
    using namespace detdata;
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, mean) = 0.0;
        crn(r, sd) = 0.0;
    }
    for (int r = 1; r <= rows; ++r) {
        const int c = num(r, sums);
        if (c <= 0)
            continue;
        // The squares less mean times sum are the summed squared deviations: 1, 2, 3 give 14 - 2 x
        // 6 = 2, so the sample deviation is 1 and the other form sqrt(2 / 3) = 0.816. The max
        // keeps a rounding residue below 0 out of the root.
        crn(r, mean) = crn(r, sums) / c;
        if (sample)
            crn(r, sd) =
                std::sqrt(std::max(0.0, (crn(r, sq) - crn(r, mean) * crn(r, sums)) / std::max(c - 1, 1)));
        else if (c >= 3)
            crn(r, sd) = std::sqrt(std::max(0.0, (crn(r, sq) - crn(r, mean) * crn(r, sums)) / c));
    }
}

void error_bands(int b) {
    using namespace detdata;
    cf = b;
    crcsutil::boots();
    // Each series' indices smoothed in place by its 10-year spline.
    for (int s = 1; s <= nc; ++s)
        if (yr(s) > 0) {
            const core::Span1<double> v(&dx(ad(s)), yr(s));
            // The spline writes over dx, so the averages below are of smoothed indices and the
            // unsmoothed ones are gone.
            stand::splinet(yr(s), v, 10, v);
        }
    cf = b + 3;
    stand::det_crnfy();
    const int first = cfy(cf), n = cyr(cf);
    for (int r = 1; r <= n; ++r) {
        crn(r, cf) = 0.0;
        okc(r, cf) = 0;
    }
    core::Vec1<int> present(std::max(n, 0));
    for (int s = 1; s <= nc; ++s)
        for (int j = 1; j <= yr(s); ++j) {
            const int p = ad(s) + j - 1;
            const int r = fy(s) + j - 1 - first + 1;
            if (xok(p) != 1 || r < 1 || r > n)
                continue;
            crn(r, cf) += dx(p);
            present(r) += 1;
        }
    for (int r = 1; r <= n; ++r)
        if (present(r) > 0) {
            crn(r, cf) /= present(r);
            okc(r, cf) = 1;
        }
    crcsutil::boots();
    // Comes after boots(), so that nothing it may put in these two slots remains in a year without
    // a ring.
    for (int r = 1; r <= n; ++r)
        if (okc(r, cf) == 0) {
            crn(r, cf + 1) = 0.0;
            crn(r, cf + 2) = 0.0;
        }
}

} // namespace study
