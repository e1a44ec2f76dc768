// The Scandinavian method set's demo data: the merged Finnish pine file of the step and slope
// studies and its start-period subsets, under raw/ of the sets folder (the Yamal file those
// studies also read comes from the Yamal module).
//
// Driver: a common growth signal, AR(1) with a slow part, for 1550-2010. Each tree grows by a
// negative-exponential age trend times exp(0.2 x 0.35 x signal + its own AR(1) noise), at 0.6 of
// the level of the other modules' trees; widths 0.05-5 mm. So the mean widths and chronologies
// stay within the step and slope figures' fixed frames (mean widths below 1.2 mm, chronologies
// below 1.7): the two trees of the first 30 years, which stand alone or in pairs there, were 41-60
// years old at their first ring, so no young tree's wide rings lead the file; the six trees
// beginning in 1655-1730, which lead finn250.raw, have 0.7 of the others' young growth. Random
// numbers: core::Rng seeded with the generator's seed + 11000.
//
// Raw files (Tucson decadal, thousandths, each with a pith file of its stem and ".pth"; the pith
// year lies 1-20 years before the first ring, 41-60 for trees 1 and 2; no ring is missing):
//   raw/finnmrg.raw        28 trees "FIN01" .. "FIN28" over 1550-2010 (461 years): trees 1 to 24
//                          begin every 15 years from 1550 to 1895 and are living trees sampled
//                          in 2010, so that a quarter to a half of every subset's rings (below)
//                          lie after the step year 1920 and its step ratios stay within 0.6-1.3;
//                          tree 25 ends in 1900 (before the step year), tree 26 in 1920, tree
//                          27 in 1921 and tree 28 begins in 1925 and ends in 1999
//   raw/RCS/finnK.raw      for K = 100, 150, ..., 350: the trees 1 to 24 of finnmrg.raw that
//                          begin in 1900 - K .. 1899 (finn100.raw 7 trees from 1805, finn350.raw
//                          24 from 1550), so each subset lies inside finn350.raw's years and
//                          every subset reaches past the step year 1920
//
// The measured-data studies' files:
//   raw/torn/torn-liv.raw  the living trees of the Tornetrask module's raw/torn/alltrw.raw (read
//                          back: those ending in 1990 or later), as measured, with its pith file
//   raw/EAoak/<code>.raw   23 East Anglian oak sites (bli, fel, ... eastanglia), 4 trees each of
//                          100-180 years within 1300-2000; site 3 (fox.raw) has every ring of
//                          1700 missing. Driver: an own signal (seed + 11100) for 1001-2009.
//   raw/euroak/germ1000.raw  German oaks -2300 to 2000: a tree begins every 40 years and lives
//                          150-300 years (to 2000 at most), 5 to 8 trees a year (seed + 11200)
//
// The long northern records (seed + 11300; one common signal for -400 to 2002):
//   raw/advance.raw        Finnish Lapland pines -400 to 1999: a tree begins every 20 years and
//                          lives 120-260 years, so most years hold 5 to 13 trees
//   raw/tornetrask.raw     Tornetrask pines 100 to 1999 on the same plan, 25 years apart
//   clim/swetemp.raw       Tornedalen monthly temperature 1802-2002, tenths of a degree C:
//                          monthly normals, the signal in summer (0.8 C a unit) and station noise
//                          of 1.5 C held to 2 standard deviations; 1850 has July alone, 1870 June
//                          and August, 1900 no summer month at all
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kScandY0 = 1550, kScandY1 = 2010, kScandStep = 1920;
// The Finnish trees' width level and the share of the common signal they follow (see above).
constexpr double kFinnLevel = 0.6, kFinnSignal = 0.35;
// The trees beginning in the file's first kFinnOldSpan years stand alone or in pairs there: their
// piths lie kFinnOlder years further back, so that no young tree's wide rings carry the first
// decades' mean width or chronology over the figures' tops.
constexpr int kFinnOldSpan = 30, kFinnOlder = 40;
// The trees beginning in kFinnLeadFrom..kFinnLeadTo lead raw/RCS/finn250.raw (one tree alone for
// 15 years, at most six until 1730): their young growth (the age trend above its floor) is
// kFinnLeadYouth of the others', so that the signal-free chronology of the 1920+ rings *0.4 run,
// lifted before 1920 by that run's lower RCS curve, stays under the figure's fixed 1.8.
constexpr int kFinnLeadFrom = 1650, kFinnLeadTo = 1730;
constexpr double kFinnLeadYouth = 0.7;

// A common AR(1) signal for the years y0..y1.
std::vector<double> signal_over(core::Rng& rng, int y0, int y1) {
    std::vector<double> s;
    double slow = 0.0;
    for (int y = y0; y <= y1; ++y) {
        slow = 0.9 * slow + 0.2 * normal(rng);
        s.push_back(slow + 0.7 * normal(rng));
    }
    return s;
}

// A tree of fy..ly on the signal `sig` of the years from y0; an age trend towards a floor.
Series oak(const std::string& name, int fy, int ly, const std::vector<double>& sig, int y0, core::Rng& rng) {
    const int pith = fy - rng.between(1, 15);
    const double a = 1.5 + rng.uniform(), rate = 0.01 + 0.02 * rng.uniform(),
                 floor = 0.8 + 0.6 * rng.uniform();
    std::vector<double> w;
    for (int y = fy; y <= ly; ++y) {
        const double trend = a * std::exp(-rate * (y - pith)) + floor;
        w.push_back(std::clamp(trend * std::exp(0.15 * sig[static_cast<std::size_t>(y - y0)]), 0.05, 6.0));
    }
    return Series{name, fy, pith, 0.1, w, std::vector<int>(w.size(), 1)};
}

// The living Tornetrask trees, read back from the Tornetrask module's file.
void write_torn_living(Sink& sink) {
    using namespace detdata;
    nc = 0;
    if (!sink.taken("raw/torn/alltrw.raw") || !stand::read_rft("raw/torn/alltrw.raw"))
        throw std::logic_error("raw/torn/alltrw.raw not written before torn-liv.raw");
    Set living;
    for (int i = 1; i <= nc; ++i) {
        if (ly(i) < 1990)
            continue;
        Series t{core::rtrim(nam(i)), fy(i), pth(i), pthr(i), {}, {}};
        for (int p = ad(i); p < ad(i) + yr(i); ++p) {
            t.v.push_back(x(p));
            t.ok.push_back(xok(p));
        }
        living.push_back(t);
    }
    sink.raw("raw/torn/torn-liv.raw", living);
}

void write_east_anglia(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 11100);
    constexpr int y0 = 1001, y1 = 2009;
    const std::vector<double> sig = signal_over(rng, y0, y1);
    constexpr const char* codes[23] = {"bli", "fel", "fox", "het", "hev", "san",   "cam",       "cas",
                                       "nor", "otl", "pas", "pet", "bab", "kin",   "new",       "fel2",
                                       "oxb", "den", "bal", "bra", "ely", "other", "eastanglia"};
    char name[16];
    for (int k = 1; k <= 23; ++k) {
        Set site;
        // Site 3's trees all cover 1700.
        const int start = k == 3 ? 1620 : 1300 + 25 * (k - 1);
        for (int t = 1; t <= 4; ++t) {
            std::snprintf(name, sizeof name, "EA%02d%02d", k, t);
            const int fy = start + 10 * (t - 1), ly = std::min(fy + rng.between(100, 180), 2000);
            site.push_back(oak(name, fy, ly, sig, y0, rng));
            if (k == 3)
                site.back().ok[static_cast<std::size_t>(1700 - fy)] = 0;
        }
        sink.raw(std::string("raw/EAoak/") + codes[k - 1] + ".raw", site);
    }
}

void write_german_oak(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 11200);
    constexpr int y0 = -2300, y1 = 2000;
    const std::vector<double> sig = signal_over(rng, y0, y1);
    Set trees;
    char name[16];
    int t = 0;
    for (int fy = y0; fy <= 1800; fy += 40) {
        std::snprintf(name, sizeof name, "GER%03d", ++t);
        trees.push_back(oak(name, fy, std::min(fy + rng.between(150, 300), y1), sig, y0, rng));
    }
    sink.raw("raw/euroak/germ1000.raw", trees);
}

void write_north(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 11300);
    constexpr int y0 = -400, y1 = 2002;
    const std::vector<double> sig = growth_signal(rng, y0, y1);
    char name[16];
    auto trees = [&](const char* stem, int first, int step) {
        Set set;
        int t = 0;
        for (int fy = first; fy <= 1880; fy += step) {
            std::snprintf(name, sizeof name, "%s%03d", stem, ++t);
            const int ly = std::min(fy + rng.between(120, 260), 1999);
            set.push_back(grow_tree(name, fy, ly, 1.0, sig, y0, rng));
        }
        return set;
    };
    sink.raw("raw/advance.raw", trees("FL", -400, 20));
    sink.raw("raw/tornetrask.raw", trees("TT", 100, 25));

    constexpr int c0 = 1802, c1 = 2002;
    // The station noise (1.5 C) is held to kStationTails standard deviations, so that no lone cold
    // summer carries the z-score of the summer's 10-year high-pass under the figure's fixed -3.
    constexpr double kStationTails = 2.0;
    // Monthly normals, tenths of a degree C.
    constexpr double normal_t[12] = {-140, -130, -80, -10, 60, 120, 150, 125, 60, 0, -70, -120};
    core::Mat1<double> t(c1 - c0 + 1, 12);
    for (int y = c0; y <= c1; ++y)
        for (int m = 1; m <= 12; ++m) {
            const double noise = std::clamp(normal(rng), -kStationTails, kStationTails);
            const double summer = m >= 6 && m <= 8 ? 8.0 * sig[static_cast<std::size_t>(y - y0)] : 0.0;
            t(y - c0 + 1, m) = std::round(normal_t[m - 1] + summer + 15.0 * noise);
        }
    t(1850 - c0 + 1, 6) = t(1850 - c0 + 1, 8) = -999.0;
    t(1870 - c0 + 1, 7) = -999.0;
    for (int m = 6; m <= 8; ++m)
        t(1900 - c0 + 1, m) = -999.0;
    sink.climate("clim/swetemp.raw", "Tornedalen temperature (0.1 C)", c0, c1, t);
}

} // namespace

void write_scand(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 11000);
    std::vector<double> sig = growth_signal(rng, kScandY0, kScandY1);
    for (double& v : sig)
        v *= kFinnSignal;
    Set trees;
    char name[16];
    for (int t = 1; t <= 24; ++t) {
        std::snprintf(name, sizeof name, "FIN%02d", t);
        const int fy = kScandY0 + 15 * (t - 1);
        const int older = fy < kScandY0 + kFinnOldSpan ? kFinnOlder : 0;
        const double youth = fy >= kFinnLeadFrom && fy <= kFinnLeadTo ? kFinnLeadYouth : 1.0;
        trees.push_back(grow_tree(name, fy, kScandY1, kFinnLevel, sig, kScandY0, rng, older, youth));
    }
    const int special[4][2] = {{1750, 1900}, {1760, 1920}, {1770, 1921}, {1925, 1999}};
    for (int t = 25; t <= 28; ++t) {
        std::snprintf(name, sizeof name, "FIN%02d", t);
        trees.push_back(
            grow_tree(name, special[t - 25][0], special[t - 25][1], kFinnLevel, sig, kScandY0, rng));
    }
    sink.raw("raw/finnmrg.raw", trees);
    for (int k = 100; k <= 350; k += 50) {
        Set sub;
        for (int t = 0; t < 24; ++t)
            if (trees[static_cast<std::size_t>(t)].fy >= 1900 - k)
                sub.push_back(trees[static_cast<std::size_t>(t)]);
        sink.raw("raw/RCS/finn" + std::to_string(k) + ".raw", sub);
    }
    write_torn_living(sink);
    write_east_anglia(sink, seed);
    write_german_oak(sink, seed);
    write_north(sink, seed);
}

} // namespace demosets
