// The site-study set's demo data, under raw/ of the sets folder.
//
// Oak groups: four raw files of the group studies, historic and living trees, each in a high
// and a low set. Driver: a common growth signal, AR(1) with a slow part, for 1150-2009. Each tree
// grows by a negative-exponential age trend times exp(0.2 x signal + its own AR(1) noise); the
// high groups grow about 1.6 times as wide as the low ones; widths 0.05-5 mm.
// Random numbers: core::Rng seeded with the generator's seed + 12000.
//
// Raw files (Tucson decadal, thousandths, each with a pith file of its stem and ".pth"; the pith
// year lies 1-20 years before the first ring):
//   raw/bax_oak/histhigh.raw   8 trees "HH01" .. "HH08", 1200-1790; no tree covers 1400-1409
//                              (a gap year run inside the group's span), HH02 has one ring not
//                              measured (1300)
//   raw/bax_oak/histlow.raw    8 trees "HL01" .. "HL08", 1230-1800
//   raw/bax_oak/livhigh.raw    6 trees "LH01" .. "LH06", 1780-2009 (every tree living to 2009)
//   raw/bax_oak/livlow.raw     6 trees "LL01" .. "LL06", 1800-2009 (every tree living to 2009)
// The historic groups overlap the living ones in 1780-1800 (the years the four-group means share).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kY0 = 1150, kY1 = 2009;

// A group of trees with the given first and last years.
Set group(const char* prefix, const std::vector<std::pair<int, int>>& spans, double level,
          const std::vector<double>& sig, core::Rng& rng) {
    Set s;
    char name[16];
    int t = 0;
    for (const auto& [fy, ly] : spans) {
        std::snprintf(name, sizeof name, "%s%02d", prefix, ++t);
        s.push_back(grow_tree(name, fy, ly, level, sig, kY0, rng));
    }
    return s;
}

void write_bax_oak(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    Set hh = group("HH",
                   {{1200, 1399},
                    {1210, 1390},
                    {1250, 1395},
                    {1280, 1399},
                    {1410, 1600},
                    {1420, 1640},
                    {1450, 1620},
                    {1600, 1790}},
                   1.6, sig, rng);
    hh[1].ok[static_cast<std::size_t>(1300 - hh[1].fy)] = 0;
    sink.raw("raw/bax_oak/histhigh.raw", hh);
    sink.raw("raw/bax_oak/histlow.raw", group("HL",
                                              {{1230, 1420},
                                               {1260, 1450},
                                               {1300, 1500},
                                               {1350, 1520},
                                               {1380, 1560},
                                               {1420, 1600},
                                               {1470, 1650},
                                               {1620, 1800}},
                                              1.0, sig, rng));
    sink.raw("raw/bax_oak/livhigh.raw",
             group("LH", {{1780, 2009}, {1800, 2009}, {1820, 2009}, {1850, 2009}, {1870, 2009}, {1900, 2009}},
                   1.6, sig, rng));
    sink.raw("raw/bax_oak/livlow.raw",
             group("LL", {{1800, 2009}, {1810, 2009}, {1830, 2009}, {1860, 2009}, {1880, 2009}, {1910, 2009}},
                   1.0, sig, rng));
}

} // namespace

void write_site(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 12000);
    const std::vector<double> sig = growth_signal(rng, kY0, kY1);
    write_bax_oak(sink, sig, rng);
}

} // namespace demosets
