// The Polar Urals uncertainty set's own demo data: the Urals and Polar Urals sets with and
// without their root samples, a second Urals file, and a stored replicate file of the Urals set.
//
// Ring widths (mm) follow the June-July mean of the Yamal grid-box temperature (yamal_grid), with
// each tree's age trend (pith year before its first ring), growth rate and AR(1) noise. Random
// numbers: core::Rng seeded with the generator's seed + 9001. Tucson layout, each with its
// pith file (".pth").
//   raw/ural/urals.raw         URS01.. six lanes of stem series of 60-147 rings over 1850-1996,
//                              then the root series URR01..URR04: 6 or more series every year
//   raw/ural/urals_nor.raw     urals.raw less its root series (URS.. only)
//   raw/ural/polarmav.raw      PMS01.. four lanes of 100-300 rings over 1400-1996, then the root
//                              series PMR01..PMR04
//   raw/ural/polarmav_nor.raw  polarmav.raw less its root series
//   raw/siberia/urals.raw      SIB01.. eight lanes of 80-250 rings over 1600-1996: 8 or more
//                              series every year
//   raw/polar/polar.mxd, raw/polar/polarx.mxd  the densities of the trees of polar.raw: the
//                              bytes of the Yamal module's polarxs.mxd under the names the
//                              set's density studies read (polarx.pth holds polar.pth's lines)
//   raw/yam/supp/urals.boot    the 1001 replicates (all series first, then 1000 resampled; seed
//                              12848) of the one-curve RCS chronology of raw/ural/urals.raw, as
//                              entry 18 writes them: years 1850-1996, ages 1 to the oldest ring
// Sizes (seed 1): about 2,900 rings in urals.raw, 5,000 in polarmav.raw, 6,500 in the Siberian
// file; the replicate file about 2.5 MB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rng.h"
#include "figures/common/boot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kLast = 1996; // last year of every set: the replicate file's years end here

double normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

struct Tree {
    int fy, n, pith;
};

// `count` lanes of overlapping trees of lmin..lmax rings from first to kLast; each lane's last
// tree ends in kLast.
std::vector<Tree> lanes(int count, int first, int lmin, int lmax, core::Rng& rng) {
    std::vector<Tree> t;
    for (int lane = 0; lane < count; ++lane) {
        int fy = first + rng.between(0, 5);
        for (;;) {
            const int n = rng.between(lmin, lmax);
            if (kLast - fy + 1 <= lmax) {
                const int m = std::max(kLast - fy + 1, lmin);
                t.push_back({kLast - m + 1, m, kLast - m - rng.between(0, 15)});
                break;
            }
            t.push_back({fy, n, fy - 1 - rng.between(0, 15)});
            fy = fy + n - rng.between(10, 30);
        }
    }
    std::sort(t.begin(), t.end(), [](const Tree& a, const Tree& b) { return a.fy < b.fy; });
    return t;
}

Set grow(const std::string& prefix, const std::vector<Tree>& trees, const core::Mat1<double>& grid,
         core::Rng& rng) {
    Set s;
    int k = 0;
    for (const Tree& t : trees) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), ++k);
        Series r;
        r.name = name;
        r.fy = t.fy;
        r.pith = t.pith;
        r.pthr = 0.5 + 10.0 * rng.uniform();
        const double level = 0.5 + 0.8 * rng.uniform(), rate = 0.01 + 0.03 * rng.uniform(),
                     floor = 0.15 + 0.2 * rng.uniform(), growth = 0.6 + 0.8 * rng.uniform();
        double own = 0.0;
        for (int j = 0; j < t.n; ++j) {
            const int y = t.fy + j, age = y - t.pith;
            const double jj = 0.5 * (grid(y - kGridFirst + 1, 6) + grid(y - kGridFirst + 1, 7)) - 10.5;
            own = 0.5 * own + 0.2 * normal(rng);
            r.v.push_back(std::clamp(
                (level * std::exp(-rate * age) + floor) * growth * std::exp(0.25 * jj + own), 0.01, 6.0));
        }
        r.ok.assign(r.v.size(), 1);
        s.push_back(std::move(r));
    }
    return s;
}

// Root series: single trees of lmin..lmax rings ending between first + lmax and kLast.
std::vector<Tree> roots(int first, int lmin, int lmax, core::Rng& rng) {
    std::vector<Tree> t;
    for (int k = 0; k < 4; ++k) {
        const int n = rng.between(lmin, lmax);
        const int fy = rng.between(first, kLast - n + 1);
        t.push_back({fy, n, fy - 1 - rng.between(0, 10)});
    }
    return t;
}

void need(const Set& s, int first, int depth, const char* what) {
    for (int y = first; y <= kLast; ++y) {
        int d = 0;
        for (const Series& t : s)
            d += t.fy <= y && y <= t.ly() ? 1 : 0;
        if (d < depth)
            throw std::logic_error(std::string(what) + " has a year with fewer series than it needs");
    }
}

// The replicate file of the set in `raw` (written already): the store loaded from it, then the
// spread run that entry 18 makes, into the lines of the file.
std::vector<std::string> replicates(const std::string& raw) {
    using namespace detdata;
    nc = 0;
    if (!stand::read_rft(raw))
        throw std::runtime_error("demo file " + raw + " does not read");
    int first_age = 0, m = 0;
    study::boot_ages(first_age, m);
    int first = fy(1), last = ly(1);
    for (int s = 2; s <= nc; ++s) {
        first = std::min(first, fy(s));
        last = std::max(last, ly(s));
    }
    if (first < -202 || last > 1996 || m > 488 || first_age < 1)
        throw std::logic_error(raw + " does not fit the replicate tables");
    const study::Boot b{first, last - first + 1, m, 1, 2, true};
    const std::string tmp = raw + ".boot-tmp";
    core::Rng rng(study::kBootSeed);
    plot::BootFile f;
    if (!plot::boot_open(f, tmp))
        throw std::runtime_error("demo file " + tmp + " not written");
    study::boot_sums(b, rng, &f, 21);
    plot::boot_close(f);
    std::vector<std::string> lines;
    std::ifstream in(tmp);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    in.close();
    std::filesystem::remove(tmp);
    nc = 0;
    return lines;
}

// The lines of a file the Yamal module has written.
std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::logic_error(path + " is needed from the Yamal module first");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The Polar Urals densities under the names this set reads.
void write_polar_densities(Sink& sink) {
    const std::vector<std::string> mxd = lines_of("raw/polar/polarxs.mxd");
    sink.text("raw/polar/polar.mxd", mxd);
    sink.text("raw/polar/polarx.mxd", mxd);
    sink.text("raw/polar/polarx.pth", lines_of("raw/polar/polarxs.pth"));
}

} // namespace

void write_urals(Sink& sink, std::uint32_t seed) {
    const core::Mat1<double> grid = yamal_grid(seed);
    core::Rng rng(seed + 9001);

    Set urals = grow("URS", lanes(6, 1850, 60, 147, rng), grid, rng);
    const Set ural_roots = grow("URR", roots(1850, 40, 120, rng), grid, rng);
    need(urals, 1856, 6, "urals_nor.raw");
    sink.raw("raw/ural/urals_nor.raw", urals);
    urals.insert(urals.end(), ural_roots.begin(), ural_roots.end());
    sink.raw("raw/ural/urals.raw", urals);

    Set polar = grow("PMS", lanes(4, 1400, 100, 300, rng), grid, rng);
    const Set polar_roots = grow("PMR", roots(1400, 60, 200, rng), grid, rng);
    sink.raw("raw/ural/polarmav_nor.raw", polar);
    polar.insert(polar.end(), polar_roots.begin(), polar_roots.end());
    sink.raw("raw/ural/polarmav.raw", polar);

    const Set siberia = grow("SIB", lanes(8, 1600, 80, 250, rng), grid, rng);
    need(siberia, 1606, 8, "raw/siberia/urals.raw");
    sink.raw("raw/siberia/urals.raw", siberia);

    sink.text("raw/yam/supp/urals.boot", replicates("raw/ural/urals.raw"));
    write_polar_densities(sink);
}

} // namespace demosets
