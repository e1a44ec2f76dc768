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
//
// Curve types (same signal, random numbers after the oak groups):
//   raw/div/Obzrel/kqlcm.raw   16 trees "KQ01" .. "KQ16", 1780-2005: exponentially declining,
//                              rising and ever faster declining widths (final negative-exponential
//                              types 2, 5 and 4), ending before, in and after 1970
//   a/b/slow_sit.raw           12 trees "SL01" .. "SL12" in the working folder, 9 of them covering
//                              1875-1980, one from 1876 and two ending in 1979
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

// A tree of the years fy..ly whose age trend has the given shape: 'e' exponential decline,
// 'u' rising, 'a' ever faster decline; times exp(0.2 x signal + its own noise); pith the year
// before fy.
Series shaped_tree(const std::string& name, int fy, int ly, char shape, const std::vector<double>& sig,
                   core::Rng& rng) {
    Series s;
    s.name = name;
    s.fy = fy;
    s.pith = fy - 1;
    const double n = ly - fy + 1;
    for (int y = fy; y <= ly; ++y) {
        const double t = y - fy;
        double trend = 0.0;
        switch (shape) {
        case 'e':
            trend = 0.6 + 2.4 * std::exp(-t / 25.0);
            break;
        case 'u':
            trend = 0.8 + 1.2 * t / n;
            break;
        default:
            trend = 2.6 - 2.0 * (t / n) * (t / n) * (t / n);
            break;
        }
        const double w = trend * std::exp(0.2 * sig[static_cast<std::size_t>(y - kY0)] + 0.05 * normal(rng));
        s.v.push_back(std::clamp(w, 0.05, 5.0));
        s.ok.push_back(1);
    }
    return s;
}

void write_divergence(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    struct Span {
        int fy, ly;
        char shape;
    } const kq[] = {{1780, 1950, 'e'}, {1800, 1969, 'u'}, {1820, 1970, 'e'}, {1850, 1970, 'a'},
                    {1790, 2005, 'e'}, {1810, 2005, 'e'}, {1830, 2000, 'e'}, {1860, 2005, 'e'},
                    {1800, 2005, 'u'}, {1840, 2005, 'u'}, {1880, 1998, 'u'}, {1900, 2005, 'u'},
                    {1820, 2005, 'a'}, {1850, 2002, 'a'}, {1870, 2005, 'a'}, {1910, 2005, 'a'}};
    Set s;
    char name[16];
    int k = 0;
    for (const Span& t : kq) {
        std::snprintf(name, sizeof name, "KQ%02d", ++k);
        s.push_back(shaped_tree(name, t.fy, t.ly, t.shape, sig, rng));
    }
    sink.raw("raw/div/Obzrel/kqlcm.raw", s);
    sink.raw("a/b/slow_sit.raw", group("SL",
                                       {{1800, 2000},
                                        {1810, 1995},
                                        {1820, 2005},
                                        {1830, 1990},
                                        {1840, 2009},
                                        {1850, 1985},
                                        {1860, 2000},
                                        {1870, 1981},
                                        {1875, 1980},
                                        {1876, 2009},
                                        {1790, 1979},
                                        {1860, 1979}},
                                       1.2, sig, rng));
}

} // namespace

void write_site(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 12000);
    const std::vector<double> sig = growth_signal(rng, kY0, kY1);
    write_bax_oak(sink, sig, rng);
    write_divergence(sink, sig, rng);
}

} // namespace demosets
