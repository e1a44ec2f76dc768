// The site set's bootstrap inputs: the Scandinavian and Taimyr files of its RCS ensembles (the
// Urals file of the same study is the Polar Urals set's raw/siberia/urals.raw).
//
// Ring widths (mm): each tree's age trend a exp(-age / tau) + c (pith year before its first
// ring; a 0.3-0.7 mm, c 0.25-0.45 mm, so the mean curve stays inside the fixed 0-1.1 mm of the
// ensemble figure), a common yearly signal and noise. Random numbers: core::Rng seeded with the
// generator's seed + 9401. Tucson layout, each with its pith file.
//   raw/scan/scand.raw       SCB01.. 40 trees of 80-260 rings over 1500-2006
//   raw/siberia/taimyr.raw   TMB01.. 30 trees of 60-220 rings over 1600-2000
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

Set site_boot_trees(core::Rng& rng, const char* stem, int count, int first, int last, int lmin, int lmax) {
    std::vector<double> signal(static_cast<std::size_t>(last - first + 1));
    for (double& s : signal)
        s = 0.8 * rng.uniform() - 0.4;
    Set set;
    for (int i = 1; i <= count; ++i) {
        Series t;
        char name[9];
        std::snprintf(name, sizeof name, "%s%02d", stem, i);
        t.name = name;
        const int n = rng.between(lmin, lmax);
        t.fy = rng.between(first, last - n + 1);
        t.pith = t.fy - rng.between(1, 15);
        t.pthr = 0.1;
        const double a = 0.3 + 0.4 * rng.uniform(), tau = 30.0 + 60.0 * rng.uniform(),
                     c = 0.25 + 0.2 * rng.uniform();
        for (int j = 0; j < n; ++j) {
            const int age = t.fy - t.pith + j;
            const double s = signal[static_cast<std::size_t>(t.fy + j - first)];
            const double v = (a * std::exp(-age / tau) + c) * (1.0 + 0.5 * s) + 0.05 * rng.uniform();
            t.v.push_back(std::max(0.05, std::round(v * 1000.0) / 1000.0));
            t.ok.push_back(1);
        }
        set.push_back(std::move(t));
    }
    return set;
}

} // namespace

void write_site_boot(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 9401);
    const Set scand = site_boot_trees(rng, "SCB", 40, 1500, 2006, 80, 260);
    const Set taimyr = site_boot_trees(rng, "TMB", 30, 1600, 2000, 60, 220);
    if (!sink.taken("raw/scan/scand.raw"))
        sink.raw("raw/scan/scand.raw", scand);
    if (!sink.taken("raw/siberia/taimyr.raw"))
        sink.raw("raw/siberia/taimyr.raw", taimyr);
}

} // namespace demosets
