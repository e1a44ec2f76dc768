// The Scandinavian method set's demo data: the merged Finnish pine file of the step and slope
// studies and its start-period subsets, under raw/ of the sets folder (the Yamal file those
// studies also read comes from the Yamal module).
//
// Driver: a common growth signal, AR(1) with a slow part, for 1550-1999. Each tree grows by a
// negative-exponential age trend times exp(0.2 x signal + its own AR(1) noise); widths 0.05-5 mm.
// Random numbers: core::Rng seeded with the generator's seed + 11000.
//
// Raw files (Tucson decadal, thousandths, each with a pith file of its stem and ".pth"; the pith
// year lies 1-20 years before the first ring; no ring is missing):
//   raw/finnmrg.raw        28 trees "FIN01" .. "FIN28" over 1550-1999 (450 years): trees 1 to 24
//                          begin every 15 years from 1550 to 1895 and live 150-330 years (to
//                          1999 at most); tree 25 ends in 1900 (before the step year 1920),
//                          tree 26 in 1920, tree 27 in 1921 and tree 28 begins in 1925
//   raw/RCS/finnK.raw      for K = 100, 150, ..., 350: the trees 1 to 24 of finnmrg.raw that
//                          begin in 1900 - K .. 1899 (finn100.raw 7 trees from 1805, finn350.raw
//                          24 from 1550), so each subset lies inside finn350.raw's years and
//                          every subset reaches past the step year 1920
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kY0 = 1550, kY1 = 1999;

double gauss(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

std::vector<double> signal(core::Rng& rng) {
    std::vector<double> s;
    double slow = 0.0, fast = 0.0;
    for (int y = kY0; y <= kY1; ++y) {
        slow = 0.95 * slow + 0.15 * gauss(rng);
        fast = 0.3 * fast + 0.9 * gauss(rng);
        s.push_back(slow + fast);
    }
    return s;
}

Series grow(const std::string& name, int fy, int ly, const std::vector<double>& sig, core::Rng& rng) {
    const int pith = fy - rng.between(1, 20);
    const double a = 0.8 + 1.2 * rng.uniform(), rate = 0.01 + 0.02 * rng.uniform();
    const double floor = 0.3 + 0.3 * rng.uniform();
    std::vector<double> w;
    double own = 0.0;
    for (int y = fy; y <= ly; ++y) {
        own = 0.5 * own + 0.15 * gauss(rng);
        const double trend = a * std::exp(-rate * (y - pith)) + floor;
        w.push_back(
            std::clamp(trend * std::exp(0.2 * sig[static_cast<std::size_t>(y - kY0)] + own), 0.05, 5.0));
    }
    return Series{name, fy, pith, 0.1, w, std::vector<int>(w.size(), 1)};
}

} // namespace

void write_scand(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 11000);
    const std::vector<double> sig = signal(rng);
    Set trees;
    char name[16];
    for (int t = 1; t <= 24; ++t) {
        std::snprintf(name, sizeof name, "FIN%02d", t);
        const int fy = kY0 + 15 * (t - 1);
        trees.push_back(grow(name, fy, std::min(fy + rng.between(150, 330), kY1), sig, rng));
    }
    const int special[4][2] = {{1750, 1900}, {1760, 1920}, {1770, 1921}, {1925, 1999}};
    for (int t = 25; t <= 28; ++t) {
        std::snprintf(name, sizeof name, "FIN%02d", t);
        trees.push_back(grow(name, special[t - 25][0], special[t - 25][1], sig, rng));
    }
    sink.raw("raw/finnmrg.raw", trees);
    for (int k = 100; k <= 350; k += 50) {
        Set sub;
        for (int t = 0; t < 24; ++t)
            if (trees[static_cast<std::size_t>(t)].fy >= 1900 - k)
                sub.push_back(trees[static_cast<std::size_t>(t)]);
        sink.raw("raw/RCS/finn" + std::to_string(k) + ".raw", sub);
    }
}

} // namespace demosets
