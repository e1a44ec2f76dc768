// The odds set's demo data: the Polar Urals stem and living collections its stem study reads
// beside the regional file raw/polar/polar.raw (written by the Yamal module), under raw/polar/
// of the sets folder.
//
// Ring widths (mm, Tucson layout, each file with its pith file of the same stem, ".pth") are a
// negative-exponential age trend from the tree's pith year, times a growth rate of the tree's
// own (half the trees slow growers, half fast), a common signal shared by both collections
// (AR(1), lognormal) and the tree's own autocorrelated noise. Random numbers: core::Rng seeded
// with the generator's seed + 9000.
//   raw/polar/stem.rwl    STM01.. stem samples: four lanes of overlapping trees of 150-350
//     rings from 795 to 1990 (every year 4 or more series; the first trees begin before 801).
//   raw/polar/living.rwl  LIV01.. living trees: four lanes of 100-300 rings from 1700 to 2012
//     (each lane's last tree ends in 2012).
// Sizes (seed 1): about 5,000 rings in stem.rwl, 1,400 in living.rwl; about 50 kB in all.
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

constexpr int kFirst = 795, kLast = 2012; // span of the common signal

double normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// The common signal by year kFirst..kLast (log units).
std::vector<double> signal(core::Rng& rng) {
    std::vector<double> s;
    double a = 0.0;
    for (int y = kFirst; y <= kLast; ++y) {
        a = 0.6 * a + 0.2 * normal(rng);
        s.push_back(a);
    }
    return s;
}

// Four lanes of overlapping trees of lmin..lmax rings from first to last, each lane's last tree
// ending in `last`; series named prefix01...
Set lanes(const std::string& prefix, int first, int last, int lmin, int lmax,
          const std::vector<double>& common, core::Rng& rng) {
    struct Place {
        int fy, n;
    };
    std::vector<Place> places;
    for (int lane = 0; lane < 4; ++lane) {
        int fy = first + lane * 3;
        for (;;) {
            if (last - fy + 1 <= lmax) {
                const int m = std::max(last - fy + 1, lmin);
                places.push_back({last - m + 1, m});
                break;
            }
            const int n = rng.between(lmin, lmax);
            places.push_back({fy, n});
            fy = fy + n - rng.between(10, 40);
        }
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.fy < b.fy; });
    Set s;
    int k = 0;
    for (const Place& p : places) {
        Series t;
        char b[16];
        std::snprintf(b, sizeof b, "%02d", ++k);
        t.name = prefix + b;
        t.fy = p.fy;
        t.pith = p.fy - 1 - rng.between(0, 30);
        t.pthr = 0.5 + 15.0 * rng.uniform();
        const double growth = rng.uniform() < 0.5 ? 1.3 + 0.6 * rng.uniform() : 0.55 + 0.25 * rng.uniform();
        const double level = 0.6 + 1.0 * rng.uniform(), rate = 0.01 + 0.03 * rng.uniform();
        const double floor = 0.1 + 0.2 * rng.uniform();
        double own = 0.0;
        for (int y = p.fy; y < p.fy + p.n; ++y) {
            own = 0.5 * own + 0.2 * normal(rng);
            const double w = (level * std::exp(-rate * (y - t.pith)) + floor) * growth *
                             std::exp(common[static_cast<std::size_t>(y - kFirst)] + own);
            t.v.push_back(std::clamp(w, 0.005, 9.0));
        }
        t.ok.assign(t.v.size(), 1);
        s.push_back(std::move(t));
    }
    return s;
}

} // namespace

void write_odds(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 9000);
    const std::vector<double> common = signal(rng);
    sink.raw("raw/polar/stem.rwl", lanes("STM", kFirst, 1990, 150, 350, common, rng));
    sink.raw("raw/polar/living.rwl", lanes("LIV", 1700, kLast, 100, 300, common, rng));
}

} // namespace demosets
