/*
 * Lays out the trees' years and start positions in the shared store, fills the ring array with
 * noise, then multiplies each tree's decay curve into its own stretch and writes the file.
 */
#include "figures/plot/randexp.h"

#include <cmath>

#include "core/fields.h"
#include "core/rng.h"
#include "engine/detrend.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace plot {

namespace {

using namespace detdata;

constexpr int kTrees = 101;
constexpr int kReFirst = 1700, kReLast = 2000, kRandexpGap = 2; // first years kFirst, kFirst + kGap, ...
constexpr unsigned kReSeed = 10;

// 1 + (u - 0.5) / 10: a factor in [0.95, 1.05).
double factor(core::Rng& rng) { return 1.0 + (rng.uniform() - 0.5) / 10.0; }

} // namespace

void randexp() {
    core::Rng rng(kReSeed);
    for (int r = 1; r <= kYearCap; ++r)
        num(r, 1) = 0;
    nc = kTrees;
    int at = 1;
    for (int i = 1; i <= kTrees; ++i) {
        fy(i) = kReFirst + kRandexpGap * (i - 1);
        ly(i) = kReLast;
        yr(i) = kReLast - fy(i) + 1;
        // Trees lie end to end: tree 1 has 301 rings from position 1, so tree 2 starts at 302.
        ad(i) = at;
        tre(i) = i; // written in store order
        pth(i) = fy(i) - 1;
        pthr(i) = 0.1;
        nam(i) = i < 100 ? "RAND" + core::fmt_i(i, 2) + "  " : "RAND" + core::fmt_i(i, 3) + " ";
        at += yr(i);
    }
    ad(kTrees + 1) = at;
    const int total = at - 1;
    stand::det_crnfy();

    // Positions 1..total: ring noise; total + i: the amplitude factor of tree i.
    for (int k = 1; k <= total + kTrees + 1; ++k)
        x(k) = factor(rng);
    for (int i = 1; i <= kTrees; ++i) {
        const int n = yr(i);
        // The factor lies past the last ring, so scaling the rings leaves it intact; 301 rings
        // give about 0.997 before it, 101 rings about 1.663.
        const double amp = x(total + i) * (2.0 - n / 300.0);
        // Integer division: 301 rings give 150.
        const int h = n / 2;
        for (int t = 1; t <= n; ++t) {
            // Each tree overwrites this slot from row 1; the 0.1 stays outside the amplitude as a
            // floor under the decay.
            crn(t, 1) = amp * std::exp(-static_cast<double>(t) / h) + 0.1;
            x(ad(i) + t - 1) *= crn(t, 1);
        }
    }
    for (int k = 1; k <= kRingCap; ++k)
        xok(k) = 1;
    stand::write_raw("randexp.raw", x);
}

} // namespace plot
