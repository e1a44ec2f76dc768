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
//   raw/div/Yelt2/  the 23 files of the curve-choice table (DP21.raw, DP27.raw, ... TH1.raw;
//     Tucson, with pith files), 5 to 9 series of 40 to 160 rings each, each series built to take
//     one curve of negative-exponential detrending: a decay to a floor (the exponential), a
//     steady fall (a falling line) or a steady rise (the horizontal mean), with a little noise
//     and the common signal. DP21 ends in 1940, DP27 and TM1 before 1950, most files in 2010;
//     TH1 begins in 1935.
// Sizes (seed 1): about 5,000 rings in stem.rwl, 1,400 in living.rwl, 15,000 in Yelt2/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/portable_sort.h"
#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kOddsFirst = 795, kOddsLast = 2012; // span of the common signal

double odds_normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// The common signal by year kOddsFirst..kOddsLast (log units).
std::vector<double> signal(core::Rng& rng) {
    std::vector<double> s;
    double a = 0.0;
    for (int y = kOddsFirst; y <= kOddsLast; ++y) {
        a = 0.6 * a + 0.2 * odds_normal(rng);
        s.push_back(a);
    }
    return s;
}

// Four lanes of overlapping trees of lmin..lmax rings from first to last, each lane's last tree
// ending in `last`; series named prefix01...
// Scale of the stem and living widths: their young rings average about 0.8 mm, so the regional
// curves by ring age stay below 1 mm as the by-age figure's frame expects.
constexpr double kOddsLevel = 0.5;

Set odds_lanes(const std::string& prefix, int first, int last, int lmin, int lmax,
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
    core::portable_sort(places.begin(), places.end(),
                        [](const Place& a, const Place& b) { return a.fy < b.fy; });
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
            own = 0.5 * own + 0.2 * odds_normal(rng);
            const double w = (level * std::exp(-rate * (y - t.pith)) + floor) * growth *
                             std::exp(common[static_cast<std::size_t>(y - kOddsFirst)] + own);
            t.v.push_back(std::clamp(kOddsLevel * w, 0.005, 9.0));
        }
        t.ok.assign(t.v.size(), 1);
        s.push_back(std::move(t));
    }
    return s;
}

// The curve-choice files: name, first and last year of the file.
struct Yelt {
    const char* file;
    int first, last;
};
const Yelt kYelt[23] = {
    {"DP21", 1800, 1940}, {"DP27", 1780, 1945}, {"DP30", 1820, 2010}, {"OC9", 1850, 2010},
    {"OC10", 1830, 2008}, {"OC50", 1800, 2010}, {"OC52", 1860, 2010}, {"OC53", 1840, 2006},
    {"OC54", 1810, 2010}, {"PC18", 1870, 2010}, {"TM1", 1790, 1948},  {"TM2", 1850, 2010},
    {"DP23", 1820, 2010}, {"DP24", 1800, 2009}, {"DP25", 1860, 2010}, {"DP26", 1840, 2010},
    {"DP31", 1830, 2010}, {"JC1", 1880, 2010},  {"OC2", 1820, 2010},  {"OC51", 1850, 2007},
    {"PC17", 1800, 2010}, {"SC1", 1860, 2010},  {"TH1", 1935, 2010},
};

enum class Shape { decay, fall, rise };

// One series of the curve-choice files: its shape over t = 1..n, a little noise of its own and
// the common signal.
Series shaped(const std::string& name, int fy, int n, Shape shape, const std::vector<double>& common,
              core::Rng& rng) {
    Series t;
    t.name = name;
    t.fy = fy;
    t.pith = fy - 1 - rng.between(0, 10);
    t.pthr = 0.5 + 5.0 * rng.uniform();
    const double level = 1.0 + rng.uniform();
    for (int k = 1; k <= n; ++k) {
        double w = 0.0;
        if (shape == Shape::decay)
            w = 2.5 * level * std::exp(-0.04 * k) + 0.4;
        else if (shape == Shape::fall)
            w = level * (1.6 - 1.1 * (k - 1.0) / n);
        else
            w = level * (0.6 + 0.9 * (k - 1.0) / n);
        const double c = common[static_cast<std::size_t>(fy + k - 1 - kOddsFirst)];
        t.v.push_back(std::clamp(w * std::exp(0.3 * c + 0.03 * odds_normal(rng)), 0.01, 9.0));
    }
    t.ok.assign(t.v.size(), 1);
    return t;
}

} // namespace

void write_odds(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 9000);
    const std::vector<double> common = signal(rng);
    sink.raw("raw/polar/stem.rwl", odds_lanes("STM", kOddsFirst, 1990, 150, 350, common, rng));
    sink.raw("raw/polar/living.rwl", odds_lanes("LIV", 1700, kOddsLast, 100, 300, common, rng));

    // The curve-choice files: shapes in turn, decay twice as often as the others.
    const Shape turn[4] = {Shape::decay, Shape::fall, Shape::decay, Shape::rise};
    int next = 0;
    for (const Yelt& f : kYelt) {
        Set s;
        const int count = rng.between(5, 9);
        for (int k = 1; k <= count; ++k) {
            const int span = f.last - f.first + 1;
            const int n = std::min(span, rng.between(40, 160));
            // Series end in the file's last year, or earlier; the first one spans the file's start.
            const int fy = k == 1 ? f.first : f.first + rng.between(0, span - n);
            const int ly = k == 2 ? f.last : fy + n - 1;
            char b[16];
            std::snprintf(b, sizeof b, "%02d", k);
            s.push_back(shaped(std::string(f.file) + b, ly - n + 1, n, turn[next++ % 4], common, rng));
        }
        core::portable_sort(s.begin(), s.end(), [](const Series& a, const Series& b) { return a.fy < b.fy; });
        sink.raw(std::string("raw/div/Yelt2/") + f.file + ".raw", s);
    }
}

} // namespace demosets
