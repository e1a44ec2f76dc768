/*
 * Builds a synthetic population in the shared series store, then writes its rings as a raw file.
 * Sizes and year spans come first, since they fix each series' place in the ring pool and the rows
 * of the signal. The signal in slot cf is filled next, because the growth loop multiplies every
 * trend value by it. Random numbers are drawn in the order lengths, trend, noise, so moving a draw
 * changes the data of every set that makes a later one.
 */
#include "utils/randgen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/bootstrap.h"

namespace crcsutil {

void randgen(int k) {
    using namespace detdata;
    // Refused before anything is written, so a bad k or slot leaves the store as it was.
    if (k < 1 || k > 128 || cf < 1 || cf > kSlots) {
        stand::out_err("Randgen - no data set " + core::fmt_i(k, 1) + " for slot " + core::fmt_i(cf, 1));
        return;
    }
    // Values in v: 1 and 2 pick the signal kind, 4 noise, 8 varied lengths, 16 the large size, 32
    // the exponential trend, 64 a signal at the start. k = 128 gives 127, all of them set.
    const int v = k - 1;
    std::string code(10, ' ');
    core::Rng& g = rng();
    g.reseed(11);
    ad(1) = 1;
    cly(cf) = 2000;

    // Size of the population.
    const bool big = v % 32 >= 16;
    nc = big ? 301 : 101;
    cfy(cf) = big ? 1300 : 1700;
    cyr(cf) = big ? 701 : 301;
    code[2] = big ? 'S' : 'M';

    // Names, years and lengths.
    const bool same = v % 16 < 8;
    code[3] = same ? 'S' : 'V';
    for (int i = 1; i <= nc; ++i) {
        nam(i) = "RAND" + (i <= 99 ? core::fmt_i(i, 2) : core::fmt_i(i, 3));
        // The two-column number has a blank before a single digit; "RAND 7" becomes "RAND07".
        if (i <= 9)
            nam(i)[4] = '0';
        fy(i) = cfy(cf) + 2 * (i - 1);
    }
    for (int i = 1; i <= nc; ++i) {
        int len = 0;
        if (same) {
            len = 301;
            // The last 101 series share one first year so that they end in 2000: with 301 series,
            // fy(201) = 1700 and 1700 + 301 - 1 = 2000.
            if (i > nc - 101)
                fy(i) = fy(nc - 100);
        } else {
            // A random length is 100 to 300 rings. In the large set, series 200 starts in 1698 and
            // so ends by 1997, inside the signal's rows.
            len = i > nc - 101 ? 2001 - fy(i) : static_cast<int>(201 * g.uniform()) + 100;
        }
        yr(i) = len;
        ly(i) = fy(i) + len - 1;
        ad(i + 1) = ad(i) + len;
        pth(i) = fy(i) - 1;
        pthr(i) = 0.1;
        tre(i) = i;
    }

    // The common signal in slot cf.
    const int c = cf;
    for (int r = 1; r <= cyr(c); ++r)
        crn(r, c) = 1.0;
    const bool at_start = v % 128 >= 64;
    const char* const codes[2][4] = {{"EUstep", "EUslop", "EDstep", "EDslop"},
                                     {"SUstep", "SUslop", "SDstep", "SDslop"}};
    const int kind = v % 4;
    code.replace(4, 6, codes[at_start ? 1 : 0][kind]);
    auto row = [&](int year) { return year - cfy(c) + 1; };
    if (at_start) {
        const int rows = kind % 2 == 0 ? 50 : 100;
        for (int r = 1; r <= rows; ++r) {
            switch (kind) {
            case 0:
                crn(r, c) = 1.2;
                break;
            case 1:
                // Falls from 1.2 in row 1 to 1.002 in row 100, then meets the baseline of 1.0.
                crn(r, c) = 1.2 - 0.002 * (r - 1);
                break;
            case 2:
                crn(r, c) = 0.8;
                break;
            default:
                crn(r, c) = 0.8 + 0.002 * (r - 1);
                break;
            }
        }
    } else {
        const int from = kind % 2 == 0 ? 1950 : 1900;
        for (int y = from; y <= 2000; ++y) {
            switch (kind) {
            case 0:
                crn(row(y), c) = 1.2;
                break;
            case 1:
                crn(row(y), c) = 1.0 + (y - 1899) / 500.0;
                break;
            case 2:
                crn(row(y), c) = 0.8;
                break;
            default:
                crn(row(y), c) = 1.0 - (y - 1899) / 500.0;
                break;
            }
        }
    }

    // Growth trend times the signal.
    const bool expo = v % 64 >= 32;
    code[1] = expo ? 'E' : 'L';
    double s = 0, e = 0;
    if (!expo) {
        const double u1 = g.uniform(), u2 = g.uniform();
        s = (u1 - 0.5) / 2.5 + 1.2;
        e = (u2 - 0.5) / 2.5 + 0.5;
    }
    for (int i = 1; i <= nc; ++i) {
        const int len = yr(i);
        if (expo) {
            const double u1 = g.uniform(), u2 = g.uniform();
            const double a = (u2 - 0.5) / 2.5 + 1.2;
            const double b = (len / 2) * u1 + len + 1;
            for (int j = 1; j <= len; ++j)
                x(ring_pos(i, j)) = (a * std::exp(-j / b) + 0.1) * crn(row(fy(i) + j - 1), c);
        } else {
            double value = s;
            for (int j = 1; j <= len; ++j) {
                x(ring_pos(i, j)) = value * crn(row(fy(i) + j - 1), c);
                // Ring 1 has s and the last ring stops one step short of e, whatever the series'
                // length.
                value -= (s - e) / len;
            }
        }
    }

    // Noise.
    const bool noise = v % 8 >= 4;
    code[0] = noise ? 'Y' : 'N';
    if (noise)
        for (int p = 1; p <= pool_used(); ++p)
            x(p) *= (g.uniform() - 0.5) / 2.5 + 1.0;

    // Covers the whole pool, not only the rings in use.
    for (int p = 1; p <= max_rings(); ++p)
        xok(p) = 1;
    stand::det_crnfy();
    wnam(1) = code + ".raw";
    stand::write_raw("Rand" + core::fmt_i(k, 3) + ".raw", x);
}

} // namespace crcsutil
