// The Polar Urals uncertainty set's own demo data: the Urals and Polar Urals sets with and
// without their root samples, a second Urals file, and a stored replicate file of a long Urals set.
//
// Ring widths (mm) follow the June-July mean of the Yamal grid-box temperature (yamal_grid), with
// each tree's age trend (pith year before its first ring), growth rate and AR(1) noise (0.2 a
// year unless said). Random numbers: core::Rng seeded with the generator's seed + 9001. Tucson
// layout, each with its pith file (".pth").
//   raw/ural/urals.raw         URS01.. ten lanes of stem series of 60-147 rings over 1850-1996
//                              (the last four lanes from seed + 9006), then the root series
//                              URR01..URR04: 6 or more series every year; widths at half the
//                              level of the other files and noise at 0.17 in place of 0.2 (also
//                              polarmav.raw), so that the windowed EPS of the sets with and
//                              without roots stays above 0.7 and their RBar below 0.8
//   raw/ural/urals_nor.raw     urals.raw less its root series (URS.. only)
//   raw/ural/polarmav.raw      PMS01.. eight lanes of 100-300 rings over 1400-1996 (the last
//                              four from seed + 9006), then the root series PMR01..PMR04; the
//                              trees' growth factors lie within 0.8-1.2 (0.6-1.4 in the other
//                              files), so that the adjusted effective EPS of the set without
//                              roots stays above 0.7 where its trees replace each other
//   raw/ural/polarmav_nor.raw  polarmav.raw less its root series
//   raw/siberia/urals.raw      SIB01.. eight lanes of 80-250 rings over 1600-1996: 8 or more
//                              series every year; a milder response to the temperature (0.17
//                              in place of 0.25 per degree), so that its bootstrap RCS
//                              chronologies stay under 2.0 in the warm twentieth century
//   raw/polar/polar.mxd, raw/polar/polarx.mxd  the densities of the trees of polar.raw: the
//                              bytes of the Yamal module's polarxs.mxd under the names the
//                              set's density studies read (polarx.pth holds polar.pth's lines)
//   raw/polar/poula/poluroot.raw/.mxd (PLR..), polurulax.raw/.mxd (PLX..), poupolux.raw/.mxd
//                              (PPX..) and raw/polar/purla/purlax.raw/.mxd (PUX..): the sample
//                              groups of the rescaling entries, widths at 0.8, 1.15, 1 and 0.9 times
//                              the mean of their references; polustem.mxd, purlasim.mxd and purlasi_scm.mxd:
//                              the densities of the Yamal module's width files of those names (seed + 9002)
//   raw/ural/NONBLASI.raw .. KHEYLANA.raw, russ002.rwl, PLL.rwl, PLR.rwl, PDP.rwl, PLO.rwl and
//                              raw/polar/poula/pou_la.raw: the Urals sites of the
//                              cross-correlation table, six trees over each site's years; all
//                              pairs overlap by 100 years or more but PLR-PDP, 99 (seed + 9003)
//   raw/yam/yamaladm.raw, raw/polar/spruce/pou_pc.raw and pou_pcm.raw (PPC..),
//                              raw/polar/poula/pou_la_modc.raw (PMC..), pou_la_subc.raw (PBC..),
//                              larch.raw and larchm.raw (LAR..): the cores and mean trees of the
//                              sample-count figure; mean trees are every second tree, cores two
//                              per tree of the Yamal module's files (seed + 9004)
//   raw/yam/supp/urals.boot    the 1001 replicates (all series first, then 1000 resampled; seed
//                              12848) of the one-curve RCS chronology of the long Urals set
//                              (urals_long, not written as a raw file), as entry 18 writes them:
//                              years 598-1996 (every year entry 17 draws), ages 1-488
//                              (seed + 9005)
// Sizes (seed 1): about 1,800 rings in urals.raw, 5,600 in polarmav.raw, 6,500 in the Siberian
// file, 14,700 in the long Urals set; the replicate file about 15.6 MB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/portable_sort.h"
#include "core/rng.h"
#include "core/text.h"
#include "figures/common/boot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "tools/demosets.h"
#include "tools/demosets_urals.h"

namespace demosets {

namespace {

constexpr int kUralsLast = 1996; // last year of every set: the replicate file's years end here
// The long Urals set of the replicate file: its first year, its oldest ring age (the last of the
// read-back's age table) and its widths' level, at which its curve by age and the limits about
// it stay inside entry 17's 0-1.5 mm frame.
constexpr int kLongFirst = 598, kLongAges = 488;
constexpr double kLongLevel = 0.5;

double urals_normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

struct UralsTree {
    int fy, n, pith;
};

// `count` lanes of overlapping trees of lmin..lmax rings from first to kUralsLast; each lane's last
// tree ends in kUralsLast.
std::vector<UralsTree> urals_lanes(int count, int first, int lmin, int lmax, core::Rng& rng) {
    std::vector<UralsTree> t;
    for (int lane = 0; lane < count; ++lane) {
        int fy = first + rng.between(0, 5);
        for (;;) {
            const int n = rng.between(lmin, lmax);
            if (kUralsLast - fy + 1 <= lmax) {
                const int m = std::max(kUralsLast - fy + 1, lmin);
                t.push_back({kUralsLast - m + 1, m, kUralsLast - m - rng.between(0, 15)});
                break;
            }
            t.push_back({fy, n, fy - 1 - rng.between(0, 15)});
            fy = fy + n - rng.between(10, 30);
        }
    }
    core::portable_sort(t.begin(), t.end(),
                        [](const UralsTree& a, const UralsTree& b) { return a.fy < b.fy; });
    return t;
}

// How a set's trees grow: the AR(1) noise of each tree, the response to the June-July
// temperature (per degree, on the log of the width), and each tree's growth factor, drawn from
// growth_low to growth_low + growth_span.
struct UralsGrowth {
    double noise = 0.2, response = 0.25, growth_low = 0.6, growth_span = 0.8;
};

Set urals_grow(const std::string& prefix, const std::vector<UralsTree>& trees, const core::Mat1<double>& grid,
               core::Rng& rng, const UralsGrowth& how = {}) {
    Set s;
    int k = 0;
    for (const UralsTree& t : trees) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), ++k);
        Series r;
        r.name = name;
        r.fy = t.fy;
        r.pith = t.pith;
        r.pthr = 0.5 + 10.0 * rng.uniform();
        const double level = 0.5 + 0.8 * rng.uniform(), rate = 0.01 + 0.03 * rng.uniform(),
                     floor = 0.15 + 0.2 * rng.uniform(),
                     growth = how.growth_low + how.growth_span * rng.uniform();
        double own = 0.0;
        for (int j = 0; j < t.n; ++j) {
            const int y = t.fy + j, age = y - t.pith;
            const double jj = 0.5 * (grid(y - kGridFirst + 1, 6) + grid(y - kGridFirst + 1, 7)) - 10.5;
            own = 0.5 * own + how.noise * urals_normal(rng);
            r.v.push_back(std::clamp((level * std::exp(-rate * age) + floor) * growth *
                                         std::exp(how.response * jj + own),
                                     0.01, 6.0));
        }
        r.ok.assign(r.v.size(), 1);
        s.push_back(std::move(r));
    }
    return s;
}

// Root series: single trees of lmin..lmax rings ending between first + lmax and kUralsLast.
std::vector<UralsTree> roots(int first, int lmin, int lmax, core::Rng& rng) {
    std::vector<UralsTree> t;
    for (int k = 0; k < 4; ++k) {
        const int n = rng.between(lmin, lmax);
        const int fy = rng.between(first, kUralsLast - n + 1);
        t.push_back({fy, n, fy - 1 - rng.between(0, 10)});
    }
    return t;
}

void need(const Set& s, int first, int depth, const char* what) {
    for (int y = first; y <= kUralsLast; ++y) {
        int d = 0;
        for (const Series& t : s)
            d += t.fy <= y && y <= t.ly() ? 1 : 0;
        if (d < depth)
            throw std::logic_error(std::string(what) + " has a year with fewer series than it needs");
    }
}

// The replicate file of a set: the spread run that entry 18 makes, into the lines of the file.
std::vector<std::string> replicates(const Set& set) {
    using namespace detdata;
    to_store(set);
    int first_age = 0, m = 0;
    study::boot_ages(first_age, m);
    int first = fy(1), last = ly(1);
    for (int s = 2; s <= nc; ++s) {
        first = std::min(first, fy(s));
        last = std::max(last, ly(s));
    }
    if (first < -202 || last > 1996 || m > 488 || first_age < 1)
        throw std::logic_error("the long Urals set does not fit the replicate tables");
    const study::Boot b{first, last - first + 1, m, 1, 2, true};
    const std::string tmp = "raw/yam/supp/urals.boot-tmp";
    std::filesystem::create_directories("raw/yam/supp");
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

// The trees of a raw file written already (with its pith file): names, years, piths and ring
// widths as read.
Set read_trees(const std::string& raw) {
    using namespace detdata;
    nc = 0;
    if (!stand::read_rft(raw))
        throw std::logic_error(raw + " is needed from the Yamal module first");
    Set s;
    for (int i = 1; i <= nc; ++i) {
        Series t;
        t.name = core::rtrim(nam(i));
        t.fy = fy(i);
        t.pith = pth(i);
        t.pthr = pthr(i);
        for (int p = ad(i); p < ad(i) + yr(i); ++p) {
            t.v.push_back(x(p));
            t.ok.push_back(xok(p));
        }
        s.push_back(std::move(t));
    }
    nc = 0;
    return s;
}

// Maximum densities (g/cm3) of the given trees: a level, a slight fall with age, the July-August
// temperature with `spread`, and AR(1) noise; rings missing in the trees stay missing.
Set densities(Set trees, double level, double spread, const core::Mat1<double>& grid, core::Rng& rng) {
    for (Series& t : trees) {
        double own = 0.0;
        for (int j = 0; j < t.n(); ++j) {
            const int y = t.fy + j, age = y - t.pith;
            const double ja = 0.5 * (grid(y - kGridFirst + 1, 7) + grid(y - kGridFirst + 1, 8)) - 10.5;
            own = 0.5 * own + 0.02 * urals_normal(rng);
            t.v[j] = std::clamp(level * (1.0 - 0.1 * std::min(age, 300) / 300.0) + spread * (0.04 * ja + own),
                                0.2, 1.5);
        }
        if (t.ok.size() != t.v.size())
            t.ok.assign(t.v.size(), 1);
    }
    return trees;
}

// Mean of the present rings of a set.
double mean_of(const Set& s) {
    double sum = 0.0;
    int n = 0;
    for (const Series& t : s)
        for (std::size_t j = 0; j < t.v.size(); ++j)
            if (t.ok[j] == 1) {
                sum += t.v[j];
                ++n;
            }
    return n > 0 ? sum / n : 1.0;
}

// The set scaled to `factor` times the mean ring width of `ref`.
Set level_to(Set s, const Set& ref, double factor) {
    const double f = factor * mean_of(ref) / mean_of(s);
    for (Series& t : s)
        for (double& v : t.v)
            v *= f;
    return s;
}

// The sample groups of the rescaling entries that the Yamal module does not write, each set off
// its reference in level (and the densities in spread): widths and densities of the same trees
// share their pith file. The densities of polustem.raw, purlasim.raw and purlasi_scm.raw follow
// the trees the Yamal module wrote.
void write_rescale_groups(Sink& sink, const core::Mat1<double>& grid, std::uint32_t seed) {
    core::Rng rng(seed + 9002);
    const std::string poula = "raw/polar/poula/", purla = "raw/polar/purla/";
    const Set root = urals_grow("PLR", urals_lanes(3, 1700, 60, 200, rng), grid, rng);
    const Set stems = read_trees(poula + "polustem.raw");
    sink.raw(poula + "poluroot.raw", level_to(root, stems, 0.8));
    sink.raw(poula + "poluroot.mxd", densities(root, 0.66, 0.7, grid, rng));
    sink.raw(poula + "polustem.mxd", densities(stems, 0.6, 1.0, grid, rng));
    const Set rulax = urals_grow("PLX", urals_lanes(3, 1650, 80, 250, rng), grid, rng);
    sink.raw(poula + "polurulax.raw", level_to(rulax, read_trees(poula + "pou_la_stem.raw"), 1.15));
    sink.raw(poula + "polurulax.mxd", densities(rulax, 0.56, 1.3, grid, rng));
    const Set polux = urals_grow("PPX", urals_lanes(4, 1600, 80, 250, rng), grid, rng);
    sink.raw(poula + "poupolux.raw", polux);
    sink.raw(poula + "poupolux.mxd", densities(polux, 0.6, 1.0, grid, rng));
    const Set purlax = urals_grow("PUX", urals_lanes(3, 1700, 60, 200, rng), grid, rng);
    sink.raw(purla + "purlax.raw", level_to(purlax, polux, 0.9));
    sink.raw(purla + "purlax.mxd", densities(purlax, 0.64, 0.8, grid, rng));
    sink.raw(purla + "purlasim.mxd", densities(read_trees(purla + "purlasim.raw"), 0.6, 1.0, grid, rng));
    sink.raw(purla + "purlasi_scm.mxd",
             densities(read_trees(purla + "purlasi_scm.raw"), 0.65, 0.8, grid, rng));
}

// The Urals sites of the cross-correlation table that no other module writes: six trees over
// each site's years (pith years before them), so that each site is well replicated over exactly
// its years. Every pair overlaps by 100 years or more, except PLR.rwl (1600-1800) and PDP.rwl
// (from 1702): 99 years.
void write_urals_sites(Sink& sink, const core::Mat1<double>& grid, std::uint32_t seed) {
    core::Rng rng(seed + 9003);
    struct SiteSpan {
        const char* path;
        const char* prefix;
        int first, last;
    };
    const SiteSpan sites[] = {
        {"raw/ural/NONBLASI.raw", "NBL", 1500, kUralsLast},
        {"raw/ural/KEDVLANO.raw", "KED", 1600, kUralsLast},
        {"raw/ural/SHCHLA.raw", "SHC", 1650, kUralsLast},
        {"raw/ural/russ002.rwl", "RUT", 1700, kUralsLast},
        {"raw/ural/KOZHLASI.raw", "KOZ", 1550, kUralsLast},
        {"raw/ural/MUZYLASI.raw", "MUZ", 1690, kUralsLast},
        {"raw/polar/poula/pou_la.raw", "POL", 1600, kUralsLast},
        {"raw/ural/PLL.rwl", "PLL", 1450, kUralsLast},
        {"raw/ural/KHADYTLA.raw", "KHA", 1700, kUralsLast},
        {"raw/ural/PLR.rwl", "PLR", 1600, 1800},
        {"raw/ural/PDP.rwl", "PDP", 1702, kUralsLast},
        {"raw/ural/PLO.rwl", "PLO", 1500, 1990},
        {"raw/ural/NADILASI.raw", "NAD", 1650, kUralsLast},
        {"raw/ural/KHEYLANA.raw", "KHE", 1680, kUralsLast},
    };
    for (const SiteSpan& s : sites) {
        std::vector<UralsTree> trees;
        for (int k = 0; k < 6; ++k)
            trees.push_back({s.first, s.last - s.first + 1, s.first - 1 - rng.between(0, 15)});
        sink.raw(s.path, urals_grow(s.prefix, trees, grid, rng));
    }
}

// Every second tree of a set: the mean trees of a set of cores.
Set every_second(const Set& s) {
    Set m;
    for (std::size_t i = 0; i < s.size(); i += 2)
        m.push_back(s[i]);
    return m;
}

// Two cores of each tree: its widths and a copy 5 % wider, named <prefix>NNNA and <prefix>NNNB.
Set two_cores(const Set& trees, const char* prefix) {
    Set c;
    int k = 0;
    for (const Series& t : trees) {
        ++k;
        for (const char side : {'A', 'B'}) {
            Series r = t;
            char name[16];
            std::snprintf(name, sizeof name, "%s%03d%c", prefix, k, side);
            r.name = name;
            if (side == 'B')
                for (double& v : r.v)
                    v *= 1.05;
            c.push_back(std::move(r));
        }
    }
    return c;
}

// The core and mean-tree files of the sample-count figure that no other module writes.
void write_count_sets(Sink& sink, const core::Mat1<double>& grid, std::uint32_t seed) {
    core::Rng rng(seed + 9004);
    sink.raw("raw/yam/yamaladm.raw", every_second(read_trees("raw/yam/yamalad.raw")));
    const Set spruce = urals_grow("PPC", urals_lanes(6, 1500, 80, 250, rng), grid, rng);
    sink.raw("raw/polar/spruce/pou_pc.raw", spruce);
    sink.raw("raw/polar/spruce/pou_pcm.raw", every_second(spruce));
    sink.raw("raw/polar/poula/pou_la_modc.raw",
             two_cores(read_trees("raw/polar/poula/pou_la_mod.raw"), "PMC"));
    sink.raw("raw/polar/poula/pou_la_subc.raw",
             two_cores(read_trees("raw/polar/poula/pou_la_sub.raw"), "PBC"));
    const Set larch = urals_grow("LAR", urals_lanes(8, 1300, 80, 250, rng), grid, rng);
    sink.raw("raw/polar/poula/larch.raw", larch);
    sink.raw("raw/polar/poula/larchm.raw", every_second(larch));
}

// The widths of a set times `f`.
Set urals_scaled(Set s, double f) {
    for (Series& t : s)
        for (double& w : t.v)
            w *= f;
    return s;
}

// The trees `extra` after those of `set`, named on from its last: <prefix>NN.
void more_stems(Set& set, const char* prefix, Set extra) {
    for (Series& t : extra) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", prefix, static_cast<int>(set.size()) + 1);
        t.name = name;
        set.push_back(std::move(t));
    }
}

} // namespace

Set urals_long(std::uint32_t seed) {
    const core::Mat1<double> grid = yamal_grid(seed);
    core::Rng rng(seed + 9005);
    // Ten lanes of overlapping trees of 150-470 rings, every lane from kLongFirst to kUralsLast,
    // pith years 1-16 years before the first ring.
    std::vector<UralsTree> trees;
    for (int lane = 0; lane < 10; ++lane) {
        int fy = kLongFirst;
        for (;;) {
            const int n = rng.between(150, 470);
            const int d = rng.between(1, 16);
            if (kUralsLast - fy + 1 <= 470) {
                const int m = std::max(kUralsLast - fy + 1, 150);
                trees.push_back({kUralsLast - m + 1, m, kUralsLast - m + 1 - d});
                break;
            }
            trees.push_back({fy, n, fy - d});
            fy = fy + n - rng.between(10, 30);
        }
    }
    // The longest tree's pith year so that its last ring is the oldest age the tables hold.
    UralsTree& old = *std::max_element(trees.begin(), trees.end(),
                                       [](const UralsTree& a, const UralsTree& b) { return a.n < b.n; });
    old.pith = old.fy + old.n - kLongAges;
    core::portable_sort(trees.begin(), trees.end(),
                        [](const UralsTree& a, const UralsTree& b) { return a.fy < b.fy; });
    return urals_scaled(urals_grow("URL", trees, grid, rng), kLongLevel);
}

void write_urals(Sink& sink, std::uint32_t seed) {
    const core::Mat1<double> grid = yamal_grid(seed);
    core::Rng rng(seed + 9001);

    // The with- and without-root sets at half the common level: their RCS curves by ring age and
    // the bootstrap limits about them, highest in the first ages where few trees have rings, lie
    // inside the 0-1.2 mm frames of the set's curve figure.
    constexpr double kRootSetsLevel = 0.5;
    // Ten and eight lanes of stems and less noise than the other files: the EPS and RBar of the
    // sets with and without roots stay inside the 0.7-1.0 and 0.1-0.8 frames of the EPS entries.
    constexpr UralsGrowth kRootSets{.noise = 0.17};
    core::Rng more(seed + 9006);
    Set urals = urals_scaled(urals_grow("URS", urals_lanes(6, 1850, 60, 147, rng), grid, rng, kRootSets),
                             kRootSetsLevel);
    more_stems(urals, "URS",
               urals_scaled(urals_grow("URS", urals_lanes(4, 1850, 60, 147, more), grid, more, kRootSets),
                            kRootSetsLevel));
    const Set ural_roots =
        urals_scaled(urals_grow("URR", roots(1850, 40, 120, rng), grid, rng, kRootSets), kRootSetsLevel);
    need(urals, 1856, 6, "urals_nor.raw");
    sink.raw("raw/ural/urals_nor.raw", urals);
    urals.insert(urals.end(), ural_roots.begin(), ural_roots.end());
    sink.raw("raw/ural/urals.raw", urals);

    // The Polar Urals stems and roots grow alike (growth factors 0.8-1.2): where the trees of its
    // lanes replace each other, their RCS indices differ little in level, so that the adjusted
    // effective EPS of the set without roots stays above the fixed 0.7.
    constexpr UralsGrowth kPolar{.noise = kRootSets.noise, .growth_low = 0.8, .growth_span = 0.4};
    Set polar = urals_scaled(urals_grow("PMS", urals_lanes(4, 1400, 100, 300, rng), grid, rng, kPolar),
                             kRootSetsLevel);
    more_stems(polar, "PMS",
               urals_scaled(urals_grow("PMS", urals_lanes(4, 1400, 100, 300, more), grid, more, kPolar),
                            kRootSetsLevel));
    const Set polar_roots =
        urals_scaled(urals_grow("PMR", roots(1400, 60, 200, rng), grid, rng, kPolar), kRootSetsLevel);
    sink.raw("raw/ural/polarmav_nor.raw", polar);
    polar.insert(polar.end(), polar_roots.begin(), polar_roots.end());
    sink.raw("raw/ural/polarmav.raw", polar);

    // A milder response to the temperature than the other files': the RCS chronologies of the
    // site set's bootstrap entry stay inside its fixed 0-2 in the warm twentieth century.
    constexpr UralsGrowth kSiberia{.response = 0.17};
    const Set siberia = urals_grow("SIB", urals_lanes(8, 1600, 80, 250, rng), grid, rng, kSiberia);
    need(siberia, 1606, 8, "raw/siberia/urals.raw");
    sink.raw("raw/siberia/urals.raw", siberia);

    sink.text("raw/yam/supp/urals.boot", replicates(urals_long(seed)));
    write_polar_densities(sink);
    write_rescale_groups(sink, grid, seed);
    write_urals_sites(sink, grid, seed);
    write_count_sets(sink, grid, seed);
}

} // namespace demosets
